// A Windows command line built from an argument vector. Header only, with
// nothing but the standard library, so the Wine test helpers use it too.
#pragma once

#include <string>

// One argument as the C run-time of the started program splits it again
// (CommandLineToArgvW rules): quoted when it holds blanks or quotes, with
// backslashes doubled only before a quote.
inline std::wstring quotedArgument(const std::wstring& argument)
{
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return argument;
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted.push_back(c);
    }
    quoted.append(backslashes * 2, L'\\');
    quoted.push_back(L'"');
    return quoted;
}
