#include "platform/process.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlwapi.h>

#include <string>
#include <string_view>

#include "platform/win32_command_line.h"
#include "platform/win32_text.h"

namespace fs = std::filesystem;

namespace {

bool isFile(const fs::path& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<fs::path> findProgram(const std::wstring& name)
{
    if (name.empty())
        return std::nullopt;
    const bool hasExtension = fs::path(name).has_extension();
    const auto candidate = [&](const fs::path& path) -> std::optional<fs::path> {
        if (isFile(path))
            return path;
        if (!hasExtension && isFile(fs::path(path) += L".exe"))
            return fs::path(path) += L".exe";
        return std::nullopt;
    };
    if (name.find_first_of(L"\\/:") != std::wstring::npos)
        return candidate(name);
    // The system folders, then PATH; never the current folder, which is the
    // temporary folder.
    std::vector<fs::path> folders;
    wchar_t buffer[MAX_PATH];
    if (UINT length = GetSystemDirectoryW(buffer, MAX_PATH); length > 0 && length < MAX_PATH)
        folders.emplace_back(std::wstring(buffer, length));
    if (UINT length = GetWindowsDirectoryW(buffer, MAX_PATH); length > 0 && length < MAX_PATH)
        folders.emplace_back(std::wstring(buffer, length));
    const DWORD size = GetEnvironmentVariableW(L"PATH", nullptr, 0);
    std::wstring path(size, L'\0');
    path.resize(size > 0 ? GetEnvironmentVariableW(L"PATH", path.data(), size) : 0);
    std::wstring_view rest = path;
    while (!rest.empty()) {
        const std::size_t end = rest.find(L';');
        std::wstring folder(rest.substr(0, end));
        if (folder.size() >= 2 && folder.front() == L'"' && folder.back() == L'"')
            folder = folder.substr(1, folder.size() - 2);
        if (!folder.empty())
            folders.emplace_back(folder);
        if (end == std::wstring_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    for (const fs::path& folder : folders) {
        if (auto found = candidate(folder / name))
            return found;
    }
    return std::nullopt;
}

std::optional<int> startAndWait(const std::vector<std::string>& arguments, bool quiet)
{
    if (arguments.empty() || arguments[0].empty())
        return std::nullopt;
    const std::optional<fs::path> program = findProgram(wideFromProgramText(arguments[0]));
    if (!program)
        return std::nullopt;
    std::wstring commandLine = quotedArgument(program->wstring());
    for (std::size_t i = 1; i < arguments.size(); ++i)
        commandLine += L" " + quotedArgument(wideFromProgramText(arguments[i]));

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const DWORD flags = CREATE_UNICODE_ENVIRONMENT | (quiet ? CREATE_NO_WINDOW : 0);
    if (!CreateProcessW(program->c_str(), commandLine.data(), nullptr, nullptr, FALSE, flags,
                        nullptr, nullptr, &startup, &process))
        return std::nullopt;
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    const bool known = GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hProcess);
    if (!known)
        return std::nullopt;
    return static_cast<int>(exitCode);
}

}  // namespace

std::optional<int> runProgram(const std::vector<std::string>& arguments)
{
    return startAndWait(arguments, false);
}

std::optional<int> runProgramQuietly(const std::vector<std::string>& arguments)
{
    return startAndWait(arguments, true);
}

std::optional<fs::path> findOnPath(const std::string& name)
{
    return findProgram(wideFromProgramText(name));
}

bool openWithDesktop(const std::string& target)
{
    if (target.empty())
        return false;
    // Some shell handlers need COM on the calling thread; a second call on
    // the same thread only counts up.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const std::wstring wide = wideFromProgramText(target);
    const HINSTANCE result =
        ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    if (SUCCEEDED(com))
        CoUninitialize();
    return reinterpret_cast<INT_PTR>(result) > 32;
}

namespace {

// ASSOCF_IS_PROTOCOL (Windows 8 on) is hidden by the headers of the Windows
// 7 target; where the system does not know it, the query fails and the
// address goes to ShellExecuteW.
constexpr ASSOCF kAssocIsProtocol = static_cast<ASSOCF>(0x00001000);

// The command line registered to open https addresses, with `address` in
// the place of its %1 (or after it); nothing when none is registered.
std::optional<std::wstring> httpsHandlerCommand(const std::wstring& address)
{
    DWORD size = 0;
    if (AssocQueryStringW(kAssocIsProtocol, ASSOCSTR_COMMAND, L"https", L"open", nullptr, &size) !=
            S_FALSE ||
        size == 0)
        return std::nullopt;
    std::wstring registered(size, L'\0');
    if (AssocQueryStringW(kAssocIsProtocol, ASSOCSTR_COMMAND, L"https", L"open", registered.data(),
                          &size) != S_OK)
        return std::nullopt;
    registered.resize(wcslen(registered.c_str()));
    const DWORD expandedSize = ExpandEnvironmentStringsW(registered.c_str(), nullptr, 0);
    std::wstring command(expandedSize, L'\0');
    command.resize(ExpandEnvironmentStringsW(registered.c_str(), command.data(), expandedSize));
    command.resize(wcslen(command.c_str()));
    if (command.empty())
        return std::nullopt;
    bool placed = false;
    for (std::size_t at = command.find(L'%'); at != std::wstring::npos && at + 1 < command.size();
         at = command.find(L'%', at + 1)) {
        const wchar_t which = command[at + 1];
        if (which == L'1' || which == L'L' || which == L'l') {
            command.replace(at, 2, address);
            at += address.size() - 1;
            placed = true;
        }
    }
    if (!placed)
        command += L" \"" + address + L"\"";
    return command;
}

}  // namespace

bool openInWebBrowser(const std::string& address)
{
    // The address is ours (http://127.0.0.1:port/hex/): nothing in it can
    // break out of the quotes of a registered command line.
    const std::wstring wide = wideFromProgramText(address);
    if (const std::optional<std::wstring> command = httpsHandlerCommand(wide)) {
        std::wstring commandLine = *command;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE,
                           CREATE_UNICODE_ENVIRONMENT, nullptr, nullptr, &startup, &process)) {
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
            return true;
        }
    }
    // A browser registered without a command line (a delegate): the shell
    // opens web addresses with the browser, never with a file's editor.
    return openWithDesktop(address);
}

// ShellExecuteW hands the target over and returns: no opener of ours stays.
int desktopOpenersRunning()
{
    return 0;
}

bool standardOutputIsTerminal()
{
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

bool standardInputIsTerminal()
{
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

// Read byte by byte from the handle itself: the C runtime of a windowed
// program has no standard input of its own.
std::optional<std::string> readConsoleLine()
{
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    std::string line;
    for (;;) {
        char c = 0;
        DWORD read = 0;
        if (!ReadFile(input, &c, 1, &read, nullptr) || read == 0)
            return line.empty() ? std::nullopt : std::optional<std::string>(line);
        if (c == '\n')
            break;
        if (c != '\r')
            line += c;
    }
    return line;
}
