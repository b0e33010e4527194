// Text conversions of the Windows platform files: Windows speaks UTF-16,
// the program keeps code page 437 bytes, and std::filesystem gives UTF-8.
// Included by the *_win32.cpp files only.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/cp437.h"

inline std::wstring wideFromCodePage(std::string_view bytes, UINT codePage)
{
    if (bytes.empty())
        return {};
    const int size =
        MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0)
        MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(),
                            size);
    return wide;
}

inline std::wstring wideFromUtf8(std::string_view utf8)
{
    return wideFromCodePage(utf8, CP_UTF8);
}

inline std::string utf8FromWide(std::wstring_view wide)
{
    if (wide.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(),
                            size, nullptr, nullptr);
    return utf8;
}

// Code page 437 bytes through the program's own table, so the result does
// not depend on the code pages the system has installed.
inline std::wstring wideFromCp437(std::string_view bytes)
{
    return wideFromUtf8(cp437ToUtf8(std::string(bytes)));
}

inline bool isValidUtf8(std::string_view bytes)
{
    return bytes.empty() || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(),
                                                static_cast<int>(bytes.size()), nullptr, 0) > 0;
}

// A program argument: paths reach the platform layer as UTF-8 (from
// std::filesystem), typed text such as an editor command as code page 437
// bytes. Valid UTF-8 is taken as UTF-8, anything else as code page 437.
inline std::wstring wideFromProgramText(std::string_view bytes)
{
    return isValidUtf8(bytes) ? wideFromUtf8(bytes) : wideFromCp437(bytes);
}
