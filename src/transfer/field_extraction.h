// Finding a field in the fetched page and writing it, as plain lines for a
// text editor, into the edit file wexel.001.
#pragma once

#include "core/messages.h"

#include <cstdint>
#include <string>
#include <vector>

struct AppState;

// The marker pair of field `fieldId` ("A" for field a).
std::string fieldStartMarker(const std::string& fieldId);
std::string fieldEndMarker(const std::string& fieldId);

// The character after the first "8746575538" of a line that holds a marker
// opening ("<!-- 8746575538"); nothing for other lines. `code` is -1 when
// the line ends right after the number.
bool markerCharacter(const std::string& line, int& code);

struct FieldExtraction {
    std::vector<std::string> editLines;  // the lines of the edit file
    std::string fieldsPresent = "@";     // highest marker character, "@" for none
    std::string fieldIndent;
    bool found = false;         // a start marker of the field is in the page
    bool unterminated = false;  // one of them has no end marker after it
};

// The extraction of field `fieldId` from the page's lines.
FieldExtraction extractFieldLines(const std::vector<std::string>& page, const std::string& fieldId);

// Reads the local copy of the page, writes wexel.001, sets fieldsPresent
// and fieldIndent, and gives the length of wexel.001 (0: not found). A page
// that cannot be read or is empty is a failed fetch. A field whose end
// marker is missing is not edited at all: nothing could be put back without
// cutting the rest of the page off, so it is reported and gives 0.
std::uintmax_t extractField(AppState& st);

// Stores what the extraction found in the current profile ("@" as "").
void recordFieldsPresent(AppState& st);

// The message for a page in which the field was not found.
void reportMissingField(AppState& st);
