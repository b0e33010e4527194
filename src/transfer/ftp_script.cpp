/*
 * Writes the FTP command script from the fields of AppState and parses such a script back into an
 * FtpScript. On the way out, splitServer cuts the server field, the folders pass through AppState
 * to ftpScriptLines, and joinServer puts the field together again. On the way in, readBytes and
 * splitLines deliver lines that readFtpScript sorts by their first word. Both directions depend on
 * the same prefixes, including case and the blank after them.
 */
#include "transfer/ftp_script.h"

#include <filesystem>
#include <vector>

#include "core/app_state.h"
#include "core/server_page_name.h"
#include "platform/files.h"
#include "transfer/work_files.h"

namespace {

std::string readBytes(const std::filesystem::path& file)
{
    std::string bytes;
    InputFile in;
    if (in.open(file) != 0)
        return bytes;
    char buffer[8192];
    // A read of 0 bytes ends the loop. A file that can't be opened has already returned the empty
    // string, which gives no lines further on.
    while (std::size_t got = in.read(buffer, sizeof buffer))
        bytes.append(buffer, got);
    return bytes;
}

// Lines end at CR LF, LF or CR.
std::vector<std::string> splitLines(std::string_view bytes)
{
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            // CR LF counts as one line end, so the LF is skipped; otherwise "a\r\nb" would give an
            // empty line between "a" and "b".
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    // Keeps a last line that has no line end. Text that does end in one gets no extra empty line.
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

}  // namespace

ServerParts splitServer(std::string_view server)
{
    ServerParts parts;
    // Each round takes the text up to the next "/" for one target; when no slash is left, the
    // remainder goes to the current target and the later parts stay empty. "host/a/b/c/d" uses up
    // three slashes, and "c/d" is left for folder3.
    std::string* targets[] = {&parts.host, &parts.folder1, &parts.folder2};
    for (std::string* target : targets) {
        const auto slash = server.find('/');
        if (slash == std::string_view::npos) {
            *target = std::string(server);
            return parts;
        }
        *target = std::string(server.substr(0, slash));
        server.remove_prefix(slash + 1);
    }
    parts.folder3 = std::string(server);
    return parts;
}

std::string joinServer(const ServerParts& parts)
{
    std::string joined = parts.host;
    for (const std::string* folder : {&parts.folder1, &parts.folder2, &parts.folder3}) {
        // Skipping empty parts moves later folders forward: "host//a" has "a" in folder2 but is
        // joined as "host/a", which splits into folder1 the next time.
        if (!folder->empty())
            joined += "/" + *folder;
    }
    return joined;
}

namespace {

// Reads the folder parts from `st`, where writeFtpScript has just put them.
std::vector<std::string> ftpScriptLines(const AppState& st, const std::string& host,
                                        std::string_view verb)
{
    std::vector<std::string> lines;
    lines.push_back("open " + host);
    lines.push_back("USER " + st.userName + " " + st.password);
    lines.push_back("type ascii");
    for (const std::string* folder : {&st.folder1, &st.folder2, &st.folder3}) {
        if (!folder->empty())
            lines.push_back("cd " + *folder);
    }
    // The quotes keep a page name with blanks recognisable as one name; unquoteFileName takes them
    // off again.
    lines.push_back(std::string(verb) + " \"" + serverPageName(st.pageFile) + "\"");
    lines.push_back("quit");
    return lines;
}

}  // namespace

void writeFtpScript(AppState& st, std::string_view verb)
{
    ServerParts parts = splitServer(st.server);
    // ftpScriptLines takes the folders from `st`, so they must be set before it is called. They
    // are cleared again at the end and hold values only during this call.
    st.folder1 = parts.folder1;
    st.folder2 = parts.folder2;
    st.folder3 = parts.folder3;

    // The script holds the password: created readable by its owner only.
    std::string script;
    for (const std::string& line : ftpScriptLines(st, parts.host, verb))
        script += line + "\r\n";
    const std::filesystem::path scriptFile = workFile(st, kFtpScriptName);
    // An earlier script is removed first, so that the new one doesn't take over the permissions of
    // an existing file.
    removeFile(scriptFile);
    OutputFile out;
    out.open(scriptFile, OutputFile::Mode::Create, FileAccess::OwnerOnly, Durability::WorkFile);
    out.write(script.data(), script.size());
    out.close();

    st.server = joinServer(parts);
    st.folder1.clear();
    st.folder2.clear();
    st.folder3.clear();
}

// --- Reading a script (the FTP client) ----------------------------------------

std::string unquoteFileName(std::string_view text)
{
    const auto first = text.find('"');
    const auto last = text.rfind('"');
    // With a single quote, first and last are the same position and the text comes back whole.
    // Quotes inside the outer pair stay: "a"b" gives a"b.
    if (first != std::string_view::npos && last > first)
        return std::string(text.substr(first + 1, last - first - 1));
    return std::string(text);
}

FtpScript readFtpScript(const std::filesystem::path& scriptFile)
{
    FtpScript script;
    script.lines = splitLines(readBytes(scriptFile));
    // Lines that match no prefix, such as "type ascii" and "quit", stay only in `lines`. A
    // repeated "open", "USER" or "Get" replaces the earlier value, while "cd" folders add up in
    // the order they are to be entered.
    for (const std::string& line : script.lines) {
        const std::string_view text = line;
        if (text.starts_with("open ")) {
            script.host = std::string(text.substr(5));
        } else if (text.starts_with("USER ")) {
            // The user name ends at the first blank; the password is the rest.
            const std::string_view rest = text.substr(5);
            const auto blank = rest.find(' ');
            // "USER jan geheim wachtwoord" gives user "jan" and password "geheim wachtwoord".
            // "USER jan " gives an empty password, and so does a line without the second blank.
            script.user = std::string(rest.substr(0, blank));
            if (blank != std::string_view::npos)
                script.password = std::string(rest.substr(blank + 1));
        } else if (text.starts_with("cd ")) {
            script.folders.push_back(std::string(text.substr(3)));
        } else if (text.starts_with("Get ") || text.starts_with("Put ")) {
            script.verb = std::string(text.substr(0, 3));
            script.fileName = unquoteFileName(text.substr(4));
        }
    }
    return script;
}
