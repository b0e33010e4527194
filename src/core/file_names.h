// Names of the program's own files in the temporary folder, which the
// settings and the work files both have to know.
#pragma once

#include <string_view>

inline constexpr std::string_view kSettingsFileName = "wexel.ini";
inline constexpr std::string_view kSettingsRewriteName = "wexel.tmp";
