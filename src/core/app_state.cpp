/*
 * Maps a form entry number to the string holding its value; any number outside 1 to 4 gives the
 * field letter.
 */
#include "core/app_state.h"

std::string& AppState::profileEntry(int index)
{
    switch (index) {
    case 1: return server;
    case 2: return userName;
    case 3: return password;
    case 4: return pageFile;
    default: return fieldId;
    }
}
