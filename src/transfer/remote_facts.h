// What an FTP server says of one file in its replies to MLST, STAT, SIZE and
// MDTM: the stamp the lost-update check compares, and what an upload must
// keep of the file (its mode, group and being a link).
#pragma once

#include <string>
#include <string_view>

#include "transfer/ftp_session.h"

struct RemoteFacts {
    RemoteStamp stamp;
    int mode = -1;           // the permission bits (0777), -1 when not said
    std::string group;       // as the server shows it; "" when not said
    bool link = false;       // a symbolic link
    std::string linkTarget;  // where a link points, as a listing shows it; "" when not said
    bool readOnly = false;   // the server shows it cannot be written
    bool found = false;      // the server said anything of the file at all
};

// The facts in `replies`, the reply lines of MLST and STAT or LIST (a
// listing line) for one file, and of SIZE and MDTM ("213 ..."). MLST's
// facts win over the others, and SIZE's size over a listing's; a group is
// taken from the listing where there is one, so that two files' groups
// compare alike. With `name`, only a listing line of a file of that name
// counts.
RemoteFacts factsFromReplies(const std::string& replies, std::string_view name = {});

// Fills what `facts` does not know from `more`; with `preferStamp`, the stamp
// of `more` wins (SIZE and MDTM follow a link, MLST may not).
void addFacts(RemoteFacts& facts, const RemoteFacts& more, bool preferStamp);
