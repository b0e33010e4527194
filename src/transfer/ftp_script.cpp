#include "transfer/ftp_script.h"

#include <vector>

#include "core/app_state.h"
#include "platform/files.h"
#include "transfer/work_files.h"

ServerParts splitServer(std::string_view server)
{
    ServerParts parts;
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
    lines.push_back(std::string(verb) + " \"" + st.pageFile + "\"");
    lines.push_back("quit");
    return lines;
}

}  // namespace

void writeFtpScript(AppState& st, std::string_view verb)
{
    ServerParts parts = splitServer(st.server);
    st.folder1 = parts.folder1;
    st.folder2 = parts.folder2;
    st.folder3 = parts.folder3;

    // The script holds the password: created readable by its owner only.
    std::string script;
    for (const std::string& line : ftpScriptLines(st, parts.host, verb))
        script += line + "\r\n";
    const std::filesystem::path scriptFile = workFile(st, "wexel.ans");
    removeFile(scriptFile);
    OutputFile out;
    out.open(scriptFile, OutputFile::Mode::Create, FileAccess::OwnerOnly);
    out.write(script.data(), script.size());
    out.close();

    st.server = joinServer(parts);
    st.folder1.clear();
    st.folder2.clear();
    st.folder3.clear();
}
