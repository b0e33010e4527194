// Whether a fetched page lost its end: for a server that never says how
// large a page is, a page cut short on the way still arrives with a success
// reply. The last kept version of the page shows what its end looked like.
#pragma once

#include <filesystem>
#include <string>

// True when `lastVersion` holds the end marker of field `fieldId` (none when
// it is empty) or "</html>", and `page` does not. Case does not count. A
// version that cannot be read shows nothing.
bool lacksEndOfVersion(const std::filesystem::path& page, const std::filesystem::path& lastVersion,
                       const std::string& fieldId);
