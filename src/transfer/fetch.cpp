#include "transfer/fetch.h"

#include <string>

#include "control/app_state.h"
#include "platform/files.h"
#include "screen/message_area.h"
#include "settings/line_io.h"
#include "transfer/ftp_client.h"
#include "transfer/ftp_script.h"
#include "transfer/work_files.h"

namespace {

bool contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

}  // namespace

void readFetchLog(AppState& st)
{
    LineReader log;
    if (log.open(workFile(st, "wexel.004")) != 0)
        return;
    while (!log.atEnd()) {
        const std::string line = log.readLine();
        if (contains(line, "USER "))
            st.loginReply = log.readLine();
        if (contains(line, "Get "))
            st.getReply = log.readLine();
    }
}

void fetchPage(AppState& st)
{
    removeFile(localPageCopy(st));
    removeFile(workFile(st, "wexel.001"));
    writeFtpScript(st, "Get");
    blankMessageArea(st);

    runFtpScript(workFile(st, "wexel.ans"), st.tempFolder, workFile(st, "wexel.004"));
    removeFile(workFile(st, "wexel.ans"));

    readFetchLog(st);
    removeFile(workFile(st, "wexel.004"));
}

bool uploadPage(AppState& st)
{
    writeFtpScript(st, "Put");
    const FtpOutcome outcome = runFtpScript(workFile(st, "wexel.ans"), st.tempFolder, {});
    removeFile(workFile(st, "wexel.ans"));
    return outcome == FtpOutcome::Done;
}

void reportFetchFailure(AppState& st)
{
    if (contains(st.getReply, kFetchFailedText))
        showMessage(st, kMessageFetchFailed);
    if (contains(st.getReply, kFileMissingText))
        showMessage(st, kMessageFileMissing);
    st.fetchStatus = 1;
}
