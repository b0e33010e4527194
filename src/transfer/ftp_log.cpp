/*
 * Turns an FTP run into a text log and picks two replies back out of such a log. ftpLogLines
 * echoes the script and puts each outcome line directly below the command it answers, and
 * readFetchLog relies on that position: it stores whatever line follows a match in AppState.
 * loginWasRefused then looks only at the stored text, so readFetchLog has to run before it.
 */
#include "transfer/ftp_log.h"

#include <string_view>

#include "core/app_state.h"
#include "core/line_io.h"
#include "platform/files.h"
#include "transfer/ftp_script.h"
#include "transfer/work_files.h"

namespace {

bool contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

}  // namespace

std::vector<std::string> ftpLogLines(const std::vector<std::string>& scriptLines,
                                     FtpOutcome outcome, const std::string& detail)
{
    std::vector<std::string> log;
    std::string host;
    for (const std::string& line : scriptLines) {
        const std::string_view text = line;
        // The host is remembered here for the connection messages below, so the "open" line has to
        // come before the "Get" or "Put" line.
        if (text.starts_with("open "))
            host = line.substr(5);
        if (text.starts_with("USER ")) {
            const std::string_view rest = text.substr(5);
            // Cuts at the first blank after the name: "USER jan secret" is logged as "USER jan".
            // Without a blank, find gives npos and the whole rest is kept.
            log.push_back("USER " + std::string(rest.substr(0, rest.find(' '))));
            if (outcome == FtpOutcome::LoginRefused)
                log.push_back("Login failed.");
            continue;
        }
        log.push_back(line);
        if (text.starts_with("Get ") || text.starts_with("Put ")) {
            switch (outcome) {
            case FtpOutcome::Done: break;
            case FtpOutcome::LoginRefused: log.push_back("Not connected."); break;
            case FtpOutcome::FileMissing:
                // For Get "a.html" this gives "550 a.html: No such file or directory (...)". The
                // wording matches kFileMissingText in the header; change both together.
                log.push_back("550 " + unquoteFileName(text.substr(4)) +
                              ": No such file or directory (" + detail + ")");
                break;
            case FtpOutcome::Failed:
            case FtpOutcome::CertificateNotTrusted:
            case FtpOutcome::TlsNotOffered:
                log.push_back("I won't open a connection to " + host + " (" + detail + ")");
                break;
            case FtpOutcome::PageChanged:
                log.push_back("Page changed on the server; nothing sent.");
                break;
            case FtpOutcome::PageReadOnly:
                log.push_back("Page is read-only on the server; nothing sent.");
                break;
            case FtpOutcome::UploadCut:
                log.push_back("Upload of the page itself broke off (" + detail + ")");
                break;
            }
        }
    }
    return log;
}

void writeFtpLog(const std::filesystem::path& logFile, const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    OutputFile out;
    out.open(logFile, OutputFile::Mode::Create, FileAccess::OwnerOnly, Durability::WorkFile);
    out.write(text.data(), text.size());
    out.close();
}

void readFetchLog(AppState& st)
{
    LineReader log;
    if (log.open(workFile(st, kFtpLogName)) != 0)
        return;
    while (!log.atEnd()) {
        // The reply is read inside the loop, so it is used up and not searched for a command
        // itself. After an accepted login the line below "USER" is simply the next echoed one,
        // such as "type ascii".
        const std::string line = log.readLine();
        if (contains(line, "USER "))
            st.loginReply = log.readLine();
        if (contains(line, "Get "))
            st.getReply = log.readLine();
    }
}

bool loginWasRefused(const AppState& st)
{
    return contains(st.loginReply, "Login") && contains(st.loginReply, "failed");
}
