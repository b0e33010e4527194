// What taking over another settings file would do to the profiles held now.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct ProfileChange {
    enum class Kind {
        Dropped,          // no profile for that server, user, page and field there
        PasswordChanged,  // there, but with another password
    };
    Kind kind = Kind::Dropped;
    std::string server;
    std::string userName;
    std::string pageFile;
    std::string fieldId;
};

// The profiles of `current` (a settings file's bytes) that `incoming` would
// drop or change, each once, in the order of `current`. The current flag and
// the fields-present line are not counted: a fetch rewrites them.
std::vector<ProfileChange> profilesLostOrChanged(std::string_view current,
                                                 std::string_view incoming);

// One line for the person: "vervalt: jan@ftp.voorbeeld.nl index.html a", or
// "ander wachtwoord: ...".
std::string profileChangeText(const ProfileChange& change);
