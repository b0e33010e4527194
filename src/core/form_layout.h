// Where things stand on the profile form (rows and columns count from 1).
// Every file that draws on the form or reads back from it takes its places
// from here.
#pragma once

#include <cstddef>

// The form: 25 rows of 80 columns.
constexpr int kFormRows = 25;
constexpr int kFormColumns = 80;

// The five input boxes: their values start in column 21, 48 wide, on rows
// 3, 5, 7, 9 and 11 (server, user name, password, page file, field).
constexpr int kValueColumn = 21;
constexpr int kValueWidth = 48;
constexpr int kFirstValueRow = 3;

// The profile number, left of the server box.
constexpr int kNumberRow = 3;
constexpr int kNumberColumn = 5;

// The message area: row 11, columns 25 to 68, where every status message
// (44 characters) is written.
constexpr int kMessageRow = 11;
constexpr int kMessageColumn = 25;
constexpr int kMessageWidth = 44;
