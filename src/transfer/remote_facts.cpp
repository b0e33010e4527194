#include "transfer/remote_facts.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <optional>
#include <string_view>
#include <vector>

namespace {

bool allDigits(std::string_view text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::string lowered(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// "YYYYMMDDHHMMSS" (UTC, any fraction after it ignored) in seconds since
// 1970; nothing for anything else.
std::optional<long long> ftpTime(std::string_view text)
{
    if (text.size() < 14 || !allDigits(text.substr(0, 14)))
        return std::nullopt;
    const auto number = [&](std::size_t from, std::size_t length) {
        return std::stoi(std::string(text.substr(from, length)));
    };
    using namespace std::chrono;
    const year_month_day day{year{number(0, 4)}, month{static_cast<unsigned>(number(4, 2))},
                             std::chrono::day{static_cast<unsigned>(number(6, 2))}};
    if (!day.ok())
        return std::nullopt;
    const long long seconds = number(8, 2) * 3600LL + number(10, 2) * 60LL + number(12, 2);
    return sys_days{day}.time_since_epoch() / std::chrono::seconds(1) + seconds;
}

std::optional<long long> byteCount(std::string_view text)
{
    if (!allDigits(text) || text.size() > 18)
        return std::nullopt;
    return std::stoll(std::string(text));
}

std::vector<std::string_view> words(std::string_view line)
{
    std::vector<std::string_view> out;
    while (!line.empty()) {
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string_view::npos)
            break;
        line.remove_prefix(start);
        const auto end = std::min(line.find_first_of(" \t"), line.size());
        out.push_back(line.substr(0, end));
        line.remove_prefix(end);
    }
    return out;
}

// "-rw-r-----" and the like: the type letter and nine permission letters.
bool isModeText(std::string_view text)
{
    if (text.size() != 10 || std::string_view("-dlbcps").find(text[0]) == std::string_view::npos)
        return false;
    return std::all_of(text.begin() + 1, text.end(), [](char c) {
        return std::string_view("rwxsStTl-").find(c) != std::string_view::npos;
    });
}

int modeOf(std::string_view text)
{
    int mode = 0;
    for (std::size_t i = 0; i < 9; ++i) {
        const char c = text[1 + i];
        const int bit = 1 << (8 - i);
        if (c == 'r' || c == 'w' || c == 'x' || c == 's' || c == 't')
            mode |= bit;
    }
    return mode;
}

struct Parsed {
    std::string_view name;  // the file whose listing line counts; "" for the first one
    RemoteFacts mlst;       // from an MLST fact line
    bool mlstSeen = false;
    RemoteFacts listing;  // from a listing line (STAT)
    bool listingSeen = false;
    std::optional<std::string> perm;
    long long size = -1;  // from "213 N"
    long long time = -1;  // from "213 YYYYMMDDHHMMSS"
};

void readFactLine(std::string_view line, Parsed& parsed)
{
    const std::size_t nameStart = line.find(' ');
    line = line.substr(0, nameStart);
    RemoteFacts& facts = parsed.mlst;
    while (!line.empty()) {
        const std::size_t factEnd = std::min(line.find(';'), line.size());
        const std::string_view fact = line.substr(0, factEnd);
        line.remove_prefix(std::min(factEnd + 1, line.size()));
        const std::size_t equals = fact.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string key = lowered(fact.substr(0, equals));
        const std::string_view value = fact.substr(equals + 1);
        if (key == "size") {
            facts.stamp.size = byteCount(value).value_or(-1);
        } else if (key == "modify") {
            facts.stamp.time = ftpTime(value).value_or(-1);
        } else if (key == "type") {
            const std::string type = lowered(value);
            facts.link = type.find("link") != std::string::npos;
        } else if (key == "unix.mode") {
            if (!value.empty() && value.size() <= 5 &&
                std::all_of(value.begin(), value.end(),
                            [](char c) { return c >= '0' && c <= '7'; }))
                facts.mode = std::stoi(std::string(value), nullptr, 8) & 0777;
        } else if (key == "unix.group" || key == "unix.gid") {
            if (allDigits(value))
                facts.group = "gid " + std::string(value);
        } else if (key == "perm") {
            parsed.perm = lowered(value);
        }
    }
    parsed.mlstSeen = true;
}

void readListingLine(std::string_view line, Parsed& parsed)
{
    const std::vector<std::string_view> fields = words(line);
    if (fields.size() < 8 || !isModeText(fields[0]) || parsed.listingSeen)
        return;
    // The name is all after the time or year; a link's ends before its arrow.
    const bool link = fields[0][0] == 'l';
    std::string_view name =
        line.substr(static_cast<std::size_t>(fields[7].data() + fields[7].size() - line.data()));
    name.remove_prefix(std::min(name.find_first_not_of(' '), name.size()));
    constexpr std::string_view arrow = " -> ";
    const std::size_t at = link ? name.find(arrow) : std::string_view::npos;
    // A listing may show other files: vsftpd's STAT of a file also lists the
    // links that point to it.
    if (!parsed.name.empty() && name.substr(0, at) != parsed.name)
        return;
    RemoteFacts& facts = parsed.listing;
    facts.mode = modeOf(fields[0]);
    facts.link = link;
    facts.group = std::string(fields[3]);
    // A plain file's size; a link's is the length of where it points.
    if (fields[0][0] == '-')
        facts.stamp.size = byteCount(fields[4]).value_or(-1);
    if (at != std::string_view::npos)
        facts.linkTarget = std::string(name.substr(at + arrow.size()));
    parsed.listingSeen = true;
}

void readLine(std::string_view line, Parsed& parsed)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    if (line.starts_with("213 ")) {
        const std::string_view value = line.substr(4);
        if (value.size() >= 14 && allDigits(value.substr(0, 14)) &&
            (value.size() == 14 || value[14] == '.'))
            parsed.time = ftpTime(value).value_or(-1);
        else if (const auto size = byteCount(value))
            parsed.size = *size;
        return;
    }
    // A fact line starts with one blank and has "name=value;" facts.
    if (line.starts_with(" ") && line.find('=') < line.find(' ', 1) &&
        line.find(';') != std::string_view::npos) {
        readFactLine(line.substr(1), parsed);
        return;
    }
    readListingLine(line, parsed);
}

}  // namespace

RemoteFacts factsFromReplies(const std::string& replies, std::string_view name)
{
    Parsed parsed;
    parsed.name = name;
    std::size_t lineStart = 0;
    while (lineStart < replies.size()) {
        std::size_t lineEnd = replies.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = replies.size();
        readLine(std::string_view(replies).substr(lineStart, lineEnd - lineStart), parsed);
        lineStart = lineEnd + 1;
    }

    RemoteFacts facts = parsed.mlst;
    if (facts.stamp.size < 0)
        facts.stamp.size = parsed.size;
    if (facts.stamp.size < 0 && parsed.listingSeen)
        facts.stamp.size = parsed.listing.stamp.size;
    if (facts.stamp.time < 0)
        facts.stamp.time = parsed.time;
    if (parsed.listingSeen) {
        if (facts.mode < 0)
            facts.mode = parsed.listing.mode;
        facts.link = facts.link || parsed.listing.link;
        facts.linkTarget = parsed.listing.linkTarget;
        facts.group = parsed.listing.group;
    }
    facts.found =
        parsed.mlstSeen || parsed.listingSeen || facts.stamp.size >= 0 || facts.stamp.time >= 0;
    // MLST's "perm" says what this user may do; without it the owner's
    // write permission is the best sign. A link's own mode says nothing.
    if (parsed.perm)
        facts.readOnly = parsed.perm->find('w') == std::string::npos;
    else if (facts.mode >= 0 && !facts.link)
        facts.readOnly = (facts.mode & 0200) == 0;
    return facts;
}

void addFacts(RemoteFacts& facts, const RemoteFacts& more, bool preferStamp)
{
    if (preferStamp || facts.stamp.size < 0)
        facts.stamp.size = more.stamp.size >= 0 || preferStamp ? more.stamp.size : facts.stamp.size;
    if (preferStamp || facts.stamp.time < 0)
        facts.stamp.time = more.stamp.time >= 0 || preferStamp ? more.stamp.time : facts.stamp.time;
    if (facts.mode < 0)
        facts.mode = more.mode;
    if (facts.group.empty())
        facts.group = more.group;
    facts.link = facts.link || more.link;
    facts.readOnly = facts.readOnly || more.readOnly;
    if (facts.linkTarget.empty())
        facts.linkTarget = more.linkTarget;
    facts.found = facts.found || more.found;
}
