#include "platform/process_hardening.h"

#include <windows.h>

#include <cstdlib>
#include <string>

#include "platform/cp437.h"
#include "platform/process.h"
#include "platform/win32_text.h"

namespace {

// A crash ends the process here, before Windows Error Reporting can write
// a report or a dump of its memory.
LONG WINAPI endAtOnce(EXCEPTION_POINTERS*)
{
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

// Other processes of the same user can still open this one and read its
// memory: Windows gives its owner that right, and the program cannot take
// it away for good.
bool forbidCoreDumps()
{
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(endAtOnce);
    return true;
}

std::optional<std::string> takeSecretFromEnvironment(const char* name)
{
    const std::wstring wideName = wideFromUtf8(name);
    const DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (size == 0)
        return std::nullopt;
    std::wstring value(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(wideName.c_str(), value.data(), size);
    value.resize(length < size ? length : 0);
    // Gone from the block that programs started later inherit, and from the
    // C run-time's copy.
    SetEnvironmentVariableW(wideName.c_str(), nullptr);
    _putenv((std::string(name) + "=").c_str());
    std::string secret = utf8ToCp437(utf8FromWide(value), false);
    SecureZeroMemory(value.data(), value.size() * sizeof(wchar_t));
    return secret;
}

std::optional<std::string> readSecretLine()
{
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    const bool console = GetConsoleMode(input, &mode) != 0;
    if (console)
        SetConsoleMode(input, mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
    std::optional<std::string> line = readConsoleLine();
    if (console) {
        SetConsoleMode(input, mode);
        DWORD written = 0;
        WriteFile(GetStdHandle(STD_ERROR_HANDLE), "\r\n", 2, &written, nullptr);
    }
    return line;
}
