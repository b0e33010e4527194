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

// `text` with its ASCII letters in upper case.
std::string upperCase(std::string text);
