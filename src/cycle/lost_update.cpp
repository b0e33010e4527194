/*
 * Turns what the check found and the policy for changed pages into one action; every case that is
 * not expressly let through ends in Refuse.
 */
#include "cycle/lost_update.h"

LostUpdateAction decideLostUpdate(PageOnServer page, ChangedPage policy)
{
    switch (page) {
    case PageOnServer::AsFetched:
    case PageOnServer::SameBytes: return LostUpdateAction::UploadAsIs;
    case PageOnServer::FieldUnchanged:
        return policy == ChangedPage::PutFieldIntoNewPage ? LostUpdateAction::PutFieldIntoNewPage
                                                          : LostUpdateAction::Refuse;
    case PageOnServer::Changed: break;
    }
    return LostUpdateAction::Refuse;
}
