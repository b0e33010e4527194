// One profile: the account, the page and the field a cycle works on, as
// the form edits it and the profile store keeps it.
#pragma once

#include <string>

struct Profile {
    std::string server;  // host, with up to three folders after it
    std::string userName;
    std::string password;  // clear text in memory
    std::string pageFile;
    std::string fieldId;  // the field letter
    // The highest field letter the last fetch found on the page: "@" for
    // none, "" when not known.
    std::string fieldsPresent;

    bool operator==(const Profile&) const = default;
};

// The fields present as the message area says them: the hint when none is
// known, "Geen ID gevonden" for a page without markers (when the last fetch
// brought the page), else the range of field letters. Empty for anything
// else. The profile load and the end of a field cycle show it.
std::string fieldsPresentText(const std::string& fieldsPresent, bool pageFetched);

// `text` with its ASCII letters in upper case.
std::string upperCase(std::string text);
