// Test helper: a Windows stand-in for a Linux editor script. Wine does not
// wait for a Linux program started from Windows, so the test wrapper
// (scripts/wexel-wine) puts this program in the script's place for the run
// and the script beside it as "<name>.linux-editor". It runs that script on
// the editor's options and the edit file (the last argument) through
// /bin/sh, which leaves the exit status in a marker file, and waits for the
// marker.
#include <windows.h>
#include <shellapi.h>

#include <fstream>
#include <string>

#include "wine_paths.h"

int main()
{
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr || count < 2)
        return 125;
    wchar_t self[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH * 4);
    if (length == 0 || length >= MAX_PATH * 4)
        return 125;
    const std::string script = unixPathOf(std::wstring(self, length)) + ".linux-editor";
    const std::string marker = script + "." + std::to_string(GetCurrentProcessId()) + ".done";
    DeleteFileW(dosPathOf(marker).c_str());

    const std::string shellLine =
        "s=\"$1\"; m=\"$2\"; shift 2; \"$s\" \"$@\"; echo $? > \"$m.part\"; mv \"$m.part\" \"$m\"";
    std::wstring commandLine =
        L"/bin/sh -c " + quotedArgument(std::wstring(shellLine.begin(), shellLine.end()));
    for (const std::string& word : {std::string("bridge"), script, marker})
        commandLine += L" " + quotedArgument(std::wstring(word.begin(), word.end()));
    // The options as they came (ASCII), the edit file as a Linux path.
    for (int i = 1; i < count; ++i) {
        std::wstring word = arguments[i];
        if (i == count - 1) {
            const std::string file = unixPathOf(word);
            word.assign(file.begin(), file.end());
        }
        commandLine += L" " + quotedArgument(word);
    }

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return 126;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    const std::wstring markerPath = dosPathOf(marker);
    for (;;) {
        std::ifstream in(markerPath.c_str());
        int status = 0;
        if (in >> status) {
            in.close();
            DeleteFileW(markerPath.c_str());
            return status;
        }
        Sleep(20);
    }
}
