// Finding a field in a page and writing it, as plain lines for a text
// editor, into the edit file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "page/markers.h"

struct FieldExtraction {
    std::vector<std::string> editLines;  // the lines of the edit file
    std::string fieldsPresent = "@";     // highest marker character, "@" for none
    std::string fieldIndent;
    bool found = false;         // a start marker of the field is in the page
    bool unterminated = false;  // one of them has no end marker after it
};

// The extraction of field `fieldId` from the page's lines.
FieldExtraction extractFieldLines(const std::vector<std::string>& page, const std::string& fieldId);

// What the extraction into a file found.
struct FieldFile {
    enum class Status {
        NoPage,          // the page cannot be read or is empty: the fetch brought nothing
        Found,           // the field is in the edit file
        NotFound,        // no start marker of the field
        Unterminated,    // the field has no end marker: it is not edited at all, nothing
                         // could be put back without cutting the rest of the page off
        EditFileFailed,  // the edit file could not be written whole
    };
    Status status = Status::NoPage;
    std::string fieldsPresent = "@";  // highest marker character, "@" for none
    std::string fieldIndent;
};

// Reads `page` a line at a time and writes the edit lines of field
// `fieldId` into `editFile` (left empty for an unterminated field).
FieldFile extractFieldToFile(const std::filesystem::path& page, const std::string& fieldId,
                             const std::filesystem::path& editFile);
