// The small document of copyable HTML character codes that the
// special-characters help page opens.
#pragma once

#include <filesystem>

class TextScreen;

// Writes the document to `path`: fifteen lines with CR LF, in UTF-8 (it is
// meant for the desktop's text editor, not for the screen). False when the
// file could not be written.
bool writeCodesDocument(const std::filesystem::path& path);

// Its name in the temporary folder.
inline constexpr const char* kCodesDocumentName = "codes.txt";

// Writes "codes.txt" in `tempFolder` and opens it with the desktop's program
// for text files. The file stays until the shutdown: a viewer that starts
// slowly must still find it.
void openCodesDocument(const std::filesystem::path& tempFolder);
