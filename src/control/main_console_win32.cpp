// wexel.com: the console companion of wexel.exe. A window program returns
// to cmd at once, so "wexel b" typed at a prompt lost its outcome; cmd runs
// a .com before an .exe of the same name, so a bare "wexel" lands here. It
// runs wexel.exe from its own folder with the same command line, waits for
// it and ends with its exit code. The output needs no copying: wexel.exe
// writes to the handles it is given, or attaches to this console.
#include <windows.h>

#include <string>

namespace {

// The command line after the program's own name, as it was typed: handed on
// untouched, so quoting and blanks reach wexel.exe exactly.
const wchar_t* argumentsPart(const wchar_t* line)
{
    if (*line == L'"') {
        ++line;
        while (*line != L'\0' && *line != L'"')
            ++line;
        if (*line == L'"')
            ++line;
    } else {
        while (*line != L'\0' && *line != L' ' && *line != L'\t')
            ++line;
    }
    return line;
}

std::wstring programBesideThis()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::size_t dot = path.find_last_of(L".\\/");
    if (dot != std::wstring::npos && path[dot] == L'.')
        path.resize(dot);
    return path + L".exe";
}

// A console handle is not passed on: wexel.exe attaches to this console
// itself (a window program cannot write to a console it is not attached
// to). Files and pipes are passed as they are.
HANDLE handedOn(DWORD which)
{
    HANDLE handle = GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return nullptr;
    DWORD mode = 0;
    if (GetFileType(handle) == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode))
        return nullptr;
    return handle;
}

// Ctrl+C reaches wexel.exe through the shared console and ends it there;
// this program stays to pass its exit code on. (A handler, not "ignore":
// ignoring would be inherited by wexel.exe.)
BOOL WINAPI waitForTheProgram(DWORD event)
{
    return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
}

}  // namespace

int main()
{
    const std::wstring program = programBesideThis();
    if (program.empty() || GetFileAttributesW(program.c_str()) == INVALID_FILE_ATTRIBUTES) {
        WriteFile(GetStdHandle(STD_ERROR_HANDLE), "wexel: wexel.exe niet gevonden\r\n", 32, nullptr,
                  nullptr);
        return 1;
    }
    std::wstring commandLine = L"\"" + program + L"\"" + argumentsPart(GetCommandLineW());

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = handedOn(STD_INPUT_HANDLE);
    startup.hStdOutput = handedOn(STD_OUTPUT_HANDLE);
    startup.hStdError = handedOn(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    SetConsoleCtrlHandler(waitForTheProgram, TRUE);
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        nullptr, &startup, &process)) {
        WriteFile(GetStdHandle(STD_ERROR_HANDLE), "wexel: wexel.exe start niet\r\n", 29, nullptr,
                  nullptr);
        return 1;
    }
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hProcess);
    return static_cast<int>(exitCode);
}
