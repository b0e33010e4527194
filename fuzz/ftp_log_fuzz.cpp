// The FTP log: written by the program's FTP client, read by the fetch.
// Any bytes as a log: the replies are the lines the rules name, as a plain
// reading of the log finds them. A log the client writes for any script
// and outcome: the password never appears in it, and the fetch reads the
// outcome back from it.

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "test_support/test_folder.h"
#include "core/app_state.h"
#include "fuzz_support.h"
#include "page_text.h"
#include "transfer/fetch.h"
#include "transfer/ftp_client.h"
#include "transfer/work_files.h"

namespace fs = std::filesystem;

namespace {

bool contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

// A value as a profile can hold it: no line break, no password mark.
std::string value(FuzzInput& input, std::size_t most)
{
    std::string text;
    for (char ch : input.text(most))
        if (ch != '\r' && ch != '\n' && ch != '\x7f')
            text += ch;
    return text;
}

bool holdsSearchWords(const std::string& text)
{
    return contains(text, "USER ") || contains(text, "Get ");
}

void checkAnyLog(const fs::path& folder, const std::string& log)
{
    writeWholeFile(folder / "wexel.004", log);
    AppState st;
    st.tempFolder = folder;
    st.loginReply = "earlier login";
    st.getReply = "earlier get";
    readFetchLog(st);

    std::string login = "earlier login";
    std::string get = "earlier get";
    const std::vector<SplitLine> lines = splitPage(log);
    std::size_t i = 0;
    auto next = [&]() { return i < lines.size() ? lines[i++].text : std::string(); };
    while (i < lines.size()) {
        const std::string line = next();
        if (contains(line, "USER "))
            login = next();
        if (contains(line, "Get "))
            get = next();
    }
    FUZZ_CHECK(st.loginReply == login, "login reply is not the line after USER");
    FUZZ_CHECK(st.getReply == get, "get reply is not the line after Get");
}

void checkClientLog(const fs::path& folder, FuzzInput& input)
{
    const std::string host = value(input, 20);
    const std::string user = value(input, 20);
    const std::string password = "\x7f" + value(input, 20);
    const std::string page = value(input, 30);
    const std::string detail = value(input, 40);
    std::vector<std::string> script = {"open " + host, "USER " + user + " " + password,
                                       "type ascii"};
    for (int folders = input.byte() % 4; folders > 0; --folders)
        script.push_back("cd " + value(input, 10));
    script.push_back("Get \"" + page + "\"");
    script.push_back("quit");
    const auto outcome = static_cast<FtpOutcome>(input.byte() % 4);

    const std::vector<std::string> log = ftpLogLines(script, outcome, detail);
    std::string text;
    for (const std::string& line : log) {
        FUZZ_CHECK(line.find(password) == std::string::npos, "the password is in the log");
        FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos, "a log line holds a line end");
        text += line + "\n";
    }
    writeWholeFile(folder / "wexel.004", text);
    AppState st;
    st.tempFolder = folder;
    readFetchLog(st);

    bool plain = !holdsSearchWords(host) && !holdsSearchWords(user) && !holdsSearchWords(page);
    for (std::size_t i = 3; i + 2 < script.size(); ++i)
        plain = plain && !holdsSearchWords(script[i]);
    if (!plain)
        return;  // a name that holds "USER " or "Get " makes its own line look like one
    switch (outcome) {
    case FtpOutcome::Done:
        FUZZ_CHECK(st.getReply == "quit", "a fetch that worked does not read as one");
        break;
    case FtpOutcome::LoginRefused:
        FUZZ_CHECK(contains(st.loginReply, "Login") && contains(st.loginReply, "failed"),
                   "a refused login does not read as one");
        break;
    case FtpOutcome::FileMissing:
        FUZZ_CHECK(contains(st.getReply, kFileMissingText), "a missing file does not read as one");
        break;
    case FtpOutcome::Failed:
        FUZZ_CHECK(contains(st.getReply, kFetchFailedText), "a failed fetch does not read as one");
        break;
    case FtpOutcome::PageChanged: break;  // only an upload's check ends so
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const fs::path folder = fuzzFolder();
    clearFolder(folder);
    FuzzInput input(data, size);
    if (input.byte() & 1) {
        checkClientLog(folder, input);
    } else {
        checkAnyLog(folder, input.rest());
    }
    return 0;
}
