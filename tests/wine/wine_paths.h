// Linux paths to Windows paths and back, inside Wine: Wine's own
// conversions when it offers them, else its Z: drive (the Linux root).
#pragma once

#include <windows.h>

#include <string>

#include "platform/win32_command_line.h"

// Each direction asks kernel32 at run time for a Wine export, so nothing here needs it at link
// time, and rewrites the string by hand if the export is absent or returns null.
inline std::wstring dosPathOf(const std::string& unixPath)
{
    using Convert = WCHAR* (*)(const char*);
    // The static keeps the lookup result, null included, so it runs only on the first call.
    static const auto convert = reinterpret_cast<Convert>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_dos_file_name")));
    if (convert != nullptr) {
        if (WCHAR* dos = convert(unixPath.c_str())) {
            std::wstring result = dos;
            // Wine allocates the returned string on the process heap, hence HeapFree after
            // copying.
            HeapFree(GetProcessHeap(), 0, dos);
            return result;
        }
    }
    std::wstring result = L"Z:";
    // Going through unsigned char stops bytes above 0x7F from sign-extending; "/tmp/a" becomes
    // "Z:\tmp\a".
    for (char c : unixPath)
        result.push_back(c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return result;
}

inline std::string unixPathOf(const std::wstring& dosPath)
{
    using Convert = char* (*)(const WCHAR*);
    static const auto convert = reinterpret_cast<Convert>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
    if (convert != nullptr) {
        if (char* unixPath = convert(dosPath.c_str())) {
            std::string result = unixPath;
            HeapFree(GetProcessHeap(), 0, unixPath);
            return result;
        }
    }
    std::string result;
    // The size test guards the index, and paths without a drive prefix keep their full length;
    // "Z:\tmp\a" becomes "/tmp/a".
    for (wchar_t c : dosPath.substr(dosPath.size() >= 2 && dosPath[1] == L':' ? 2 : 0))
        result.push_back(c == L'\\' ? '/' : static_cast<char>(c));
    return result;
}
