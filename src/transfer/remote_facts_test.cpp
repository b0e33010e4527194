/*
 * Feeds literal reply lines to factsFromReplies() and compares the parsed facts with expected
 * values, without a server or a session. The first test runs a table of whole reply texts, the
 * second picks one file out of a folder's listing by name, and the third merges two sets of facts
 * with addFacts(). The tests share kTime, the moment the MLST and MDTM times in the replies stand
 * for.
 */
#include "transfer/remote_facts.h"

#include <gtest/gtest.h>

namespace {

// 2026-12-15 12:05:33 UTC in seconds since 1970.
constexpr long long kTime = 1797336333;

// One reply text and the facts expected from it. A size, time or mode of -1 and an empty group or
// linkTarget mean that the replies did not say, so a row also checks that nothing was made up.
struct Case {
    const char* name;
    const char* replies;
    long long size;
    long long time;
    int mode;
    const char* group;
    bool link;
    const char* linkTarget;
    bool readOnly;
};

// Replies as vsftpd, proftpd and pure-ftpd give them.
const Case kCases[] = {
    {"MLST and STAT, proftpd",
     "250-Start of list for g.html\r\n"
     " modify=20261215120533;perm=adfrw;size=1;type=file;UNIX.group=33;UNIX.mode=0640; "
     "/home/g.html\r\n250 End of list\r\n"
     "213-Status of g.html:\r\n -rw-r-----   1 wexelftp www-data        1 Dec 15 12:05 "
     "g.html\r\n213 End of status\r\n",
     1, kTime, 0640, "www-data", false, "", false},
    {"read-only by MLST's perm", " modify=20261215120533;perm=r;size=5;type=file; a\r\n", 5, kTime,
     -1, "", false, "", true},
    {"read-only by mode, pure-ftpd",
     " type=file;size=5;modify=20261215120533;UNIX.mode=0444;UNIX.gid=1001; a b.html\r\n", 5, kTime,
     0444, "gid 1001", false, "", true},
    {"link, pure-ftpd MLST and STAT",
     " type=OS.unix=slink:;size=11;modify=20261215120533;UNIX.mode=0777; p.html\r\n"
     "213-STAT\r\nlrwxrwxrwx    1 jan   jan    11 Dec 15 12:05 p.html -> echt/p.html\r\n"
     "213 End.\r\n",
     11, kTime, 0777, "jan", true, "echt/p.html", false},
    {"no MLST, vsftpd SIZE MDTM and STAT",
     "500 Unknown command.\r\n213-Status follows:\r\n"
     "-r--r--r--    1 1001     33    203 Dec 15 12:05 p.html\r\n213 End of status\r\n"
     "213 203\r\n213 20261215120533\r\n",
     203, kTime, 0444, "33", false, "", true},
    // A server without SIZE and MLST still shows the size in its listing.
    {"STAT alone, pyftpdlib",
     "500 Command \"SIZE\" not understood.\r\n500 Command \"MLST\" not understood.\r\n"
     "213-Status of \"/a.html\":\r\n-rw-r--r--   1 jan      jan          2900 Dec 15 12:05 "
     "a.html\r\n213 End of status.\r\n",
     2900, -1, 0644, "jan", false, "", false},
    {"a LIST line", "-rw-rw-r--   1 jan   www   77 Dec 15  2025 a b.html\r\n", 77, -1, 0664, "www",
     false, "", false},
    {"a link's listing gives no size",
     "lrwxrwxrwx    1 jan   jan    11 Dec 15 12:05 p.html -> echt/p.html\r\n", -1, -1, 0777, "jan",
     true, "echt/p.html", false},
    {"SIZE before a listing that differs",
     "213 40\r\n-rw-r--r--    1 jan   jan    41 Dec 15 12:05 p.html\r\n", 40, -1, 0644, "jan",
     false, "", false},
    {"a time with a fraction", "213 20261215120533.250\r\n", -1, kTime, -1, "", false, "", false},
    {"all refused", "500 Unknown command.\r\n550 Permission denied.\r\n", -1, -1, -1, "", false, "",
     false},
    {"a bad date", "213 20261345120533\r\n", -1, -1, -1, "", false, "", false},
};

// Each row checks one rule of precedence or one fallback. In "SIZE before a listing that differs"
// the replies say 40 and 41, and 40 must win.
TEST(RemoteFactsTest, RepliesOfTheThreeServers)
{
    for (const Case& c : kCases) {
        // EXPECT_EQ goes on after a failure, so the trace is what tells which row a message
        // belongs to.
        SCOPED_TRACE(c.name);
        const RemoteFacts facts = factsFromReplies(c.replies);
        EXPECT_EQ(facts.stamp.size, c.size);
        // A listing's date does not count as a time: the LIST row shows Dec 15 2025 and still
        // expects -1.
        EXPECT_EQ(facts.stamp.time, c.time);
        EXPECT_EQ(facts.mode, c.mode);
        // The first row has UNIX.group=33 in MLST and www-data in the listing, and expects
        // www-data. Where MLST gives a bare UNIX.gid and no listing follows, the group reads "gid
        // 1001".
        EXPECT_EQ(facts.group, c.group);
        EXPECT_EQ(facts.link, c.link);
        EXPECT_EQ(facts.linkTarget, c.linkTarget);
        // Read-only can come from MLST's perm without a "w" (perm=r) or from a mode without write
        // bits (0444).
        EXPECT_EQ(facts.readOnly, c.readOnly);
    }
}

// Looks up names in one listing that holds a folder, a link, a name with a space and a plain file.
TEST(RemoteFactsTest, AListingLineCountsForTheNamedFileOnly)
{
    // vsftpd's STAT of a link's target lists the link too; a folder's
    // listing lists every file.
    const char* listing =
        "213-Status follows:\r\n"
        "drwxr-xr-x    3 1002     1002         4096 Dec 15 12:05 .\r\n"
        "lrwxrwxrwx    1 1002     1002            9 Dec 15 12:05 a.html -> p.html\r\n"
        "-r--r--r--    1 1002     33            203 Dec 15 12:05 een pagina.html\r\n"
        "-rw-r--r--    1 1002     1002          203 Dec 15 12:05 p.html\r\n"
        "213 End of status\r\n";
    struct Named {
        const char* name;
        int mode;
        bool link;
        const char* linkTarget;
        bool readOnly;
    };
    // "p.html" is also the target of the link a.html, so a match on the end of the line would give
    // 0777 instead of 0644. "html" ends several names but is none of them, and must find nothing.
    const Named cases[] = {
        {"p.html", 0644, false, "", false},
        {"a.html", 0777, true, "p.html", false},
        {"een pagina.html", 0444, false, "", true},
        {"html", -1, false, "", false},
    };
    for (const Named& c : cases) {
        SCOPED_TRACE(c.name);
        const RemoteFacts facts = factsFromReplies(listing, c.name);
        EXPECT_EQ(facts.mode, c.mode);
        EXPECT_EQ(facts.link, c.link);
        EXPECT_EQ(facts.linkTarget, c.linkTarget);
        EXPECT_EQ(facts.readOnly, c.readOnly);
        // The "html" row is the one with mode -1, so the mode doubles as the expected value of
        // found.
        EXPECT_EQ(facts.found, c.mode >= 0);
    }
}

// The link's own reply says size 11 and kTime, the later one 203 and a second more. With
// preferStamp the later stamp wins, while the link flag of the first reply must survive the merge.
TEST(RemoteFactsTest, ALinksStampComesFromWhatFollowsTheLink)
{
    RemoteFacts facts =
        factsFromReplies(" type=OS.unix=slink:;size=11;modify=20261215120533; p\r\n");
    addFacts(facts, factsFromReplies("213 203\r\n213 20261215120534\r\n"), true);
    EXPECT_EQ(facts.stamp, (RemoteStamp{203, kTime + 1}));
    EXPECT_TRUE(facts.link);
}

}  // namespace
