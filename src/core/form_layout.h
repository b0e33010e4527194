// Where things stand on the profile form, which fills the 72 x 22 window
// (rows and columns count from 1). Every file that draws on the form or
// reads back from it takes its places from here.
#pragma once

#include <string>

#include "core/profile.h"

// The five input boxes, one on every second row from row 3: server, user
// name, password, page file and field letter. Their values start in column
// 21 and are 48 wide; the field-letter box holds one letter and shares its
// row with the message area.
constexpr int kValueColumn = 21;
constexpr int kValueWidth = 48;
constexpr int kLastValueColumn = kValueColumn + kValueWidth - 1;  // 68
constexpr int kServerRow = 3;
constexpr int kUserNameRow = 5;
constexpr int kPasswordRow = 7;
constexpr int kPageFileRow = 9;
constexpr int kFieldLetterRow = 11;
constexpr int kFirstValueRow = kServerRow;
constexpr int kLastValueRow = kFieldLetterRow;
constexpr int kValueRowStep = 2;

// The value of `profile` the box on `row` edits (the field letter for any
// row below the page file's).
inline std::string& valueOfRow(Profile& profile, int row)
{
    switch (row) {
    case kServerRow: return profile.server;
    case kUserNameRow: return profile.userName;
    case kPasswordRow: return profile.password;
    case kPageFileRow: return profile.pageFile;
    default: return profile.fieldId;
    }
}

// The profile number, left of the server box.
constexpr int kNumberRow = 3;
constexpr int kNumberColumn = 5;

// The message area: row 11, columns 25 to 68, where every status message
// (44 characters) is written.
constexpr int kMessageRow = 11;
constexpr int kMessageColumn = 25;
constexpr int kMessageWidth = 44;

// The footer row with the key help; the editor chooser's line replaces it.
constexpr int kFooterRow = 20;
// The keys on it, from column 5; the editor chooser puts them back.
inline constexpr const char* kFooterKeys =
    "Teksteditor: End toets.  F1 = help.  F2 = kleur.  F3 = voorbeeld.";
