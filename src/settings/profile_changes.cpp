/*
 * Compares the profiles in two settings files, given as bytes. Each text is cut into lines, the
 * records after "[profiles]" become StoredProfile values, and each current profile is looked up
 * among the incoming ones. One without an exact equal is reported as dropped or as having another
 * password; profiles found only in the incoming file are not reported.
 */
#include "settings/profile_changes.h"

#include <algorithm>
#include <tuple>

#include "settings/settings_file.h"

namespace {

struct StoredProfile {
    std::string server;
    std::string userName;
    std::string password;  // as stored
    std::string pageFile;
    std::string fieldId;
    bool operator==(const StoredProfile&) const = default;
};

// Leaves out the password, so a profile that differs in nothing else is still recognised.
bool sameAccountAndField(const StoredProfile& a, const StoredProfile& b)
{
    return std::tie(a.server, a.userName, a.pageFile, a.fieldId) ==
           std::tie(b.server, b.userName, b.pageFile, b.fieldId);
}

// Lines end at CR LF, LF or CR, as the settings reader reads them.
std::vector<std::string> linesOf(std::string_view bytes)
{
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            // A moved-from string has no certain content, so it is cleared before the next line is
            // gathered.
            lines.push_back(std::move(line));
            line.clear();
        } else {
            line += c;
        }
    }
    // Text after the last line end still counts as a line; when nothing follows, no empty line is
    // added.
    if (!line.empty())
        lines.push_back(std::move(line));
    return lines;
}

std::vector<StoredProfile> profilesOf(std::string_view bytes)
{
    const std::vector<std::string> lines = linesOf(bytes);
    auto at = std::find(lines.begin(), lines.end(), kProfilesHeader);
    std::vector<StoredProfile> profiles;
    if (at == lines.end())
        return profiles;
    std::size_t first = static_cast<std::size_t>(at - lines.begin()) + 1;
    // `first` is the record's flag line, which is skipped; server, user, password and page follow
    // at 1 to 4. A record needs its page line to count, but a missing field line at the very end
    // reads as empty.
    for (; first + 4 < lines.size(); first += static_cast<std::size_t>(kRecordLines))
        profiles.push_back({lines[first + 1], lines[first + 2], lines[first + 3], lines[first + 4],
                            first + 5 < lines.size() ? lines[first + 5] : ""});
    return profiles;
}

}  // namespace

std::vector<ProfileChange> profilesLostOrChanged(std::string_view current,
                                                 std::string_view incoming)
{
    const std::vector<StoredProfile> now = profilesOf(current);
    const std::vector<StoredProfile> then = profilesOf(incoming);
    std::vector<ProfileChange> changes;
    std::vector<StoredProfile> told;
    for (const StoredProfile& profile : now) {
        // `told` holds whole profiles, so an exact double is reported once, while two that differ
        // in password are each reported.
        if (std::find(then.begin(), then.end(), profile) != then.end() ||
            std::find(told.begin(), told.end(), profile) != told.end())
            continue;
        told.push_back(profile);
        // An exact equal was ruled out above, so a match here can differ only in the password.
        const bool keptWithOtherPassword =
            std::any_of(then.begin(), then.end(), [&](const StoredProfile& other) {
                return sameAccountAndField(profile, other);
            });
        changes.push_back({keptWithOtherPassword ? ProfileChange::Kind::PasswordChanged
                                                 : ProfileChange::Kind::Dropped,
                           profile.server, profile.userName, profile.pageFile, profile.fieldId});
    }
    return changes;
}

std::string profileChangeText(const ProfileChange& change)
{
    const std::string what =
        change.kind == ProfileChange::Kind::Dropped ? "vervalt: " : "ander wachtwoord: ";
    // ProfileChange carries no password, so none can end up in this text.
    return what + change.userName + "@" + change.server + " " + change.pageFile + " " +
           change.fieldId;
}
