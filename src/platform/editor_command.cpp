/*
 * Turns the editor entry of the settings into the words that start the editor. An entry that is a
 * program as a whole is taken as it stands; otherwise it is split by POSIX or Windows rules and
 * its first word must exist. If only the program remains, its file name is looked up in a table
 * for options that keep it running until the file is closed. The existence test comes from the
 * caller, so nothing here touches the disk.
 */
#include "platform/editor_command.h"

#include <algorithm>
#include <filesystem>

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t';
}

// Cuts the line in one pass. `inWord` is kept apart from `word` because a pair of quotes starts a
// word even when it holds nothing: "ed '' x" gives three words, the middle one empty.
std::vector<std::string> splitPosix(std::string_view line)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (isSpace(c)) {
            if (inWord)
                words.push_back(std::move(word));
            // A moved-from string has no defined content, so it is cleared before the next word.
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == '\'') {
            const std::size_t end = line.find('\'', i + 1);
            word.append(line.substr(i + 1, end == std::string_view::npos ? end : end - i - 1));
            // Leaves `i` on the closing quote, which the loop then steps over; without one, the
            // rest of the line is already taken and the loop ends.
            i = end == std::string_view::npos ? line.size() : end;
        } else if (c == '"') {
            for (++i; i < line.size() && line[i] != '"'; ++i) {
                // Inside double quotes a backslash vanishes only before one of these four
                // characters; before others it stays in the word.
                if (line[i] == '\\' && i + 1 < line.size() &&
                    std::string_view("\"\\$`").find(line[i + 1]) != std::string_view::npos)
                    ++i;
                word.push_back(line[i]);
            }
        } else if (c == '\\' && i + 1 < line.size()) {
            word.push_back(line[++i]);
        } else {
            word.push_back(c);
        }
    }
    if (inWord)
        words.push_back(std::move(word));
    return words;
}

// The program's name: up to a blank outside quotes, quotes dropped, and
// backslashes are path separators only.
std::size_t splitWindowsProgram(std::string_view line, std::vector<std::string>& words)
{
    std::string program;
    bool quoted = false;
    std::size_t i = 0;
    for (; i < line.size() && (quoted || !isSpace(line[i])); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else
            program.push_back(line[i]);
    }
    words.push_back(std::move(program));
    return i;
}

// The program word and the arguments follow different rules: backslashes before a quote are
// special only in the arguments. Leading blanks are skipped first, so a blank line gives no words
// instead of an empty program.
std::vector<std::string> splitWindows(std::string_view line)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size() && isSpace(line[i]))
        ++i;
    if (i == line.size())
        return words;
    // The returned index counts from the start of the substring, so the skipped blanks are added
    // back.
    i = splitWindowsProgram(line.substr(i), words) + i;

    std::string word;
    bool inWord = false;
    bool quoted = false;
    while (i < line.size()) {
        const char c = line[i];
        if (isSpace(c) && !quoted) {
            if (inWord)
                words.push_back(std::move(word));
            word.clear();
            inWord = false;
            ++i;
            continue;
        }
        inWord = true;
        if (c == '\\') {
            std::size_t backslashes = 0;
            while (i < line.size() && line[i] == '\\') {
                ++backslashes;
                ++i;
            }
            if (i < line.size() && line[i] == '"') {
                // Each pair of backslashes before a quote becomes one. With an odd count the quote
                // is literal and consumed here; with an even count it is left for the next pass,
                // which opens or closes quoting. So \" gives a quote, and \\" gives one backslash
                // and then a delimiter.
                word.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1) {
                    word.push_back('"');
                    ++i;
                }
            } else {
                word.append(backslashes, '\\');
            }
        } else if (c == '"') {
            // Within quotes, a doubled quote is one literal quote and quoting goes on: "a""b"
            // becomes a"b.
            if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                word.push_back('"');
                i += 2;
            } else {
                quoted = !quoted;
                ++i;
            }
        } else {
            word.push_back(c);
            ++i;
        }
    }
    if (inWord)
        words.push_back(std::move(word));
    return words;
}

std::string lowerAscii(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        // Only A to Z change, so the result does not depend on the locale and other bytes of the
        // name are kept.
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    });
    return text;
}

// The file name of a path written with either slash, without ".exe".
std::string programName(const std::string& program)
{
    const std::size_t slash = program.find_last_of("/\\");
    std::string name = lowerAscii(slash == std::string::npos ? program : program.substr(slash + 1));
    // A name that is just ".exe" is left alone and does not become empty.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".exe") == 0)
        name.resize(name.size() - 4);
    return name;
}

// `name` must be written in lower case and without ".exe", because it is compared with the result
// of programName().
struct KnownEditor {
    const char* name;
    std::vector<std::string> options;
};

// Editors that hand a file to a copy already running and end at once,
// with the options that make them stay until the person closes the file.
const std::vector<KnownEditor> kSingleInstanceEditors = {
    {"notepad++", {"-multiInst", "-nosession"}},
    {"code", {"--wait", "--new-window"}},
    {"code-insiders", {"--wait", "--new-window"}},
    {"codium", {"--wait", "--new-window"}},
    {"subl", {"--wait"}},
    {"gedit", {"--wait"}},
    {"xed", {"--wait"}},
    {"kate", {"--block"}},
    {"kwrite", {"--block"}},
    {"mousepad", {"--disable-server"}},
    {"gnome-text-editor", {"--standalone"}},
    {"geany", {"--new-instance"}},
    {"gvim", {"--nofork"}},
};

}  // namespace

std::vector<std::string> splitCommandLine(std::string_view line, CommandLineRules rules)
{
    return rules == CommandLineRules::Windows ? splitWindows(line) : splitPosix(line);
}

std::vector<std::string> blockingOptions(const std::string& program)
{
    const std::string name = programName(program);
    for (const KnownEditor& editor : kSingleInstanceEditors) {
        if (name == editor.name)
            return editor.options;
    }
    return {};
}

std::vector<std::string>
editorCommandWords(const std::string& entry,
                   const std::function<bool(const std::string&)>& programExists,
                   CommandLineRules rules)
{
    std::vector<std::string> words;
    // The whole entry is tried first so that a path with blanks works without quotes.
    if (!entry.empty() && programExists(entry)) {
        words = {entry};
    } else {
        words = splitCommandLine(entry, rules);
        if (words.empty() || words.front().empty() || !programExists(words.front()))
            return {};
    }
    // Options written by the person switch the table off entirely: "code --wait" does not gain
    // "--new-window".
    if (words.size() == 1) {
        std::vector<std::string> options = blockingOptions(words.front());
        words.insert(words.end(), options.begin(), options.end());
    }
    return words;
}
