// The fixed texts of the help screens and the two web addresses they link to.
// Screen texts are code page 437 bytes, every row exactly 72 characters.
#pragma once

#include <array>
#include <string_view>

// The maker's site: row 20 from column 53; the click area ends at column 68,
// so the address must stay 16 characters long.
inline constexpr std::string_view kMakerAddress = "https://wexel.nl";
static_assert(kMakerAddress.size() == 16);

// A public page listing HTML character codes: row 11, columns 35 to 67.
inline constexpr std::string_view kCodeListAddress = "https://oinam.github.io/entities/";
static_assert(kCodeListAddress.size() == 33);

// "    Wexel Updater 1.8  ", the ownership notice up to column 49, " - ", the
// maker's address from column 53, blanks up to 72.
extern const std::string_view kProgramLine;

// Rows 3 to 19 of the help index (row 20 is the program line).
extern const std::array<std::string_view, 17> kHelpIndexRows;

// The eight lines of a page, for rows 3, 5, ..., 17.
using HelpPageText = std::array<std::string_view, 8>;

extern const HelpPageText kIntroductionText;
extern const HelpPageText kProfileText;
extern const HelpPageText kFetchingText;
extern const HelpPageText kSwitchingText;
extern const HelpPageText kEditorText;
extern const HelpPageText kSpecialCharactersText;
extern const HelpPageText kKeysText;
extern const HelpPageText kTechnicalText;

// The six lines of the character-code document, in UTF-8.
extern const std::array<std::string_view, 6> kCodeLines;
