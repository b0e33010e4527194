// The lost-update decision: what goes up when the page on the server may no
// longer be the page that was fetched.
#pragma once

// What may happen to a page that changed on the server meanwhile.
enum class ChangedPage {
    PutFieldIntoNewPage,  // the edited field goes into the new page when its text there is
                          // unchanged
    Refuse,               // nothing goes up
};

// What the check before the upload found on the server.
enum class PageOnServer {
    AsFetched,       // its size and time are those of the fetch
    SameBytes,       // fetched again: the same bytes as at the fetch
    FieldUnchanged,  // fetched again: changed, but not in the edited field
    Changed,         // fetched again: changed in the field too, or gone
};

enum class LostUpdateAction {
    UploadAsIs,           // the page goes up as it is
    PutFieldIntoNewPage,  // the edit goes into the page now on the server, which then goes up
    Refuse,               // nothing goes up
};

LostUpdateAction decideLostUpdate(PageOnServer page, ChangedPage policy);
