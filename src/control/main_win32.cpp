// main() of the Windows program. It is a window program (no console of its
// own); command-line mode writes to the console it was started from, or to
// whatever its standard output was handed.
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "control/desktop_outcome.h"
#include "control/startup.h"
#include "platform/win32_text.h"
#include "platform/cp437.h"

namespace {

bool hasUsableHandle(DWORD which)
{
    HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

// Returns false when there is nowhere to write: started from the desktop
// (a shortcut) rather than from a console, a pipe or a file.
bool attachToParentConsole()
{
    const bool hasOutput = hasUsableHandle(STD_OUTPUT_HANDLE);
    const bool hasErrors = hasUsableHandle(STD_ERROR_HANDLE);
    if (hasOutput && hasErrors)
        return true;  // redirected to a file or pipe: the C run-time has it already
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return hasOutput || hasErrors;
    // Each stream that was not handed over goes to the console.
    if (!hasOutput)
        std::freopen("CONOUT$", "w", stdout);
    if (!hasErrors)
        std::freopen("CONOUT$", "w", stderr);
    // The echo is UTF-8 with VT sequences, as on Linux.
    SetConsoleOutputCP(CP_UTF8);
    HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(console, &mode))
        SetConsoleMode(console,
                       mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    return true;
}

// A run with arguments but nowhere to write (a shortcut to "wexel.exe b"):
// what it would have written is shown in a message box when it ends.
int runWithOutcomeBox(int count, char** argv)
{
    std::ostringstream output;
    std::ostringstream errors;
    std::streambuf* const outputBuffer = std::cout.rdbuf(output.rdbuf());
    std::streambuf* const errorsBuffer = std::cerr.rdbuf(errors.rdbuf());
    const int exitCode = runWexel(count, argv);
    std::cout.rdbuf(outputBuffer);
    std::cerr.rdbuf(errorsBuffer);
    const std::wstring text =
        wideFromUtf8(desktopOutcomeText(output.str(), errors.str(), exitCode));
    MessageBoxW(nullptr, text.c_str(), L"Wexel",
                MB_OK | MB_SETFOREGROUND | (exitCode == 0 ? MB_ICONINFORMATION : MB_ICONWARNING));
    return exitCode;
}

// The account form carries the password on the command line, which other
// programs can read from this process. Once the arguments are taken, the
// password's characters there are overwritten (as the Linux program does
// with its argv).
void hidePasswordInCommandLine(int count, wchar_t** arguments)
{
    if (count < 6 || std::wcslen(arguments[5]) != 1 || arguments[3][0] == L'\0')
        return;
    wchar_t* line = GetCommandLineW();
    wchar_t* from = line;
    for (int i = 1; i <= 2 && from != nullptr; ++i) {
        from = std::wcsstr(from, arguments[i]);
        if (from != nullptr)
            from += std::wcslen(arguments[i]);
    }
    if (from == nullptr)
        return;
    if (wchar_t* password = std::wcsstr(from, arguments[3]))
        std::wmemset(password, L'*', std::wcslen(arguments[3]));
}

}  // namespace

int main()
{
    const bool canWrite = attachToParentConsole();
    // No line-end translation: the console echo is the same bytes as on Linux.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);

    // The arguments in the program's own 8-bit set (as typed in the window).
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr)
        return 1;
    std::vector<std::string> bytes;
    for (int i = 0; i < count; ++i)
        bytes.push_back(i == 0 ? utf8FromWide(wide[i]) : utf8ToCp437(utf8FromWide(wide[i]), false));
    hidePasswordInCommandLine(count, wide);
    LocalFree(wide);

    std::vector<char*> argv;
    for (std::string& argument : bytes)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    if (count > 1 && !canWrite)
        return runWithOutcomeBox(count, argv.data());
    return runWexel(count, argv.data());
}
