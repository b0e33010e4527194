/*
 * Compares two settings texts, the one in use and an incoming one, and checks the texts told about
 * profiles that would be lost or changed. Each case builds both from the same seven-line records,
 * hands them to profilesLostOrChanged and turns every change into its text. A different field
 * letter makes another profile, whereas a different password is told as a change of the same one.
 */
#include "settings/profile_changes.h"

#include <gtest/gtest.h>

namespace {

// An empty argument gives a file with the "[profiles]" header and no record, which differs from
// the "rommel" case, where the header is absent too.
std::string settings(const std::string& records)
{
    return "-vi\r\n[colors]\r\n1\r\n[profiles]\r\n" + records;
}

// The password goes in as given, without encoding, so the cases depend only on whether two stored
// passwords are equal.
std::string record(const char* flag, const char* server, const char* password, const char* page,
                   const char* field, const char* present = "")
{
    return std::string(flag) + "\r\n" + server + "\r\njan\r\n" + password + "\r\n" + page + "\r\n" +
           field + "\r\n" + present + "\r\n";
}

}  // namespace

TEST(ProfileChanges, WhatATakeOverWouldDropOrChange)
{
    const std::string a = record("1", "ftp.a.nl", "pw", "a.html", "a");
    const std::string b = record("0", "ftp.b.nl", "pw", "b.html", "b");
    struct Case {
        const char* name;
        std::string current, incoming;
        std::vector<std::string> texts;
    } cases[] = {
        {"the same", settings(a + b), settings(a + b), {}},
        {"flag and fields present differ",
         settings(a),
         settings(record("0", "ftp.a.nl", "pw", "a.html", "a", "C")),
         {}},
        {"one more there", settings(a), settings(a + b), {}},
        {"in another order", settings(a + b), settings(b + a), {}},
        {"one dropped", settings(a + b), settings(b), {"vervalt: jan@ftp.a.nl a.html a"}},
        {"all dropped",
         settings(a + b),
         settings(""),
         {"vervalt: jan@ftp.a.nl a.html a", "vervalt: jan@ftp.b.nl b.html b"}},
        {"another password",
         settings(a),
         settings(record("1", "ftp.a.nl", "other", "a.html", "a")),
         {"ander wachtwoord: jan@ftp.a.nl a.html a"}},
        {"another field is another profile",
         settings(a),
         settings(record("1", "ftp.a.nl", "pw", "a.html", "b")),
         {"vervalt: jan@ftp.a.nl a.html a"}},
        {"a profile saved twice is told once",
         settings(a + a),
         settings(b),
         {"vervalt: jan@ftp.a.nl a.html a"}},
        {"LF line ends read as CR LF",
         settings(a),
         "-vi\n[colors]\n1\n[profiles]\n1\nftp.a.nl\njan\npw\na.html\na\n\n",
         {}},
        {"nothing held now", settings(""), settings(a), {}},
        {"a file without profiles header",
         settings(a),
         "rommel",
         {"vervalt: jan@ftp.a.nl a.html a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> texts;
        for (const ProfileChange& change : profilesLostOrChanged(c.current, c.incoming))
            texts.push_back(profileChangeText(change));
        // Whole lists are compared, so the order counts, and a text too many fails as much as one
        // that is absent.
        EXPECT_EQ(texts, c.texts);
    }
}
