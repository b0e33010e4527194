// Test helper: starts a Windows program under Wine with the folders the
// tests chose. Wine overwrites "appdata" and "temp" from its registry in
// every process started from Linux, but not in processes started from
// Windows, so this launcher sets them and then starts the program:
//   wine wexel_wine_launcher.exe <program.exe as a Linux path> [arguments...]
// with WEXEL_WINE_APPDATA / WEXEL_WINE_TEMP holding Linux paths. The
// program gets this launcher's standard handles and its exit code is
// returned; the program ends with the launcher (a job that kills on close).
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "wine_paths.h"

namespace {

void setFolderVariable(const char* source, std::initializer_list<const wchar_t*> names)
{
    const char* value = std::getenv(source);
    if (value == nullptr || *value == '\0')
        return;
    const std::wstring path = dosPathOf(value);
    for (const wchar_t* name : names)
        SetEnvironmentVariableW(name, path.c_str());
}

}  // namespace

int main()
{
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr || count < 2) {
        std::fprintf(stderr, "usage: wexel_wine_launcher <program> [arguments]\n");
        return 125;
    }
    setFolderVariable("WEXEL_WINE_APPDATA", {L"appdata"});
    setFolderVariable("WEXEL_WINE_TEMP", {L"temp", L"tmp"});

    std::string programUnix;
    for (const wchar_t* c = arguments[1]; *c; ++c)
        programUnix.push_back(static_cast<char>(*c));
    const std::wstring program =
        arguments[1][0] == L'/' ? dosPathOf(programUnix) : std::wstring(arguments[1]);
    std::wstring commandLine = quotedArgument(program);
    for (int i = 2; i < count; ++i)
        commandLine += L" " + quotedArgument(arguments[i]);

    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                        CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT, nullptr, nullptr, &startup,
                        &process)) {
        std::fprintf(stderr, "wexel_wine_launcher: cannot start the program (error %lu)\n",
                     GetLastError());
        return 126;
    }
    AssignProcessToJobObject(job, process.hProcess);
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hProcess);
    return static_cast<int>(exitCode);
}
