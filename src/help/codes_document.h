// The small document of copyable HTML character codes that the
// special-characters help page opens.
#pragma once

#include <filesystem>

class TextScreen;

// Writes the document to `path`: fifteen lines with CR LF, in UTF-8 (it is
// meant for the desktop's text editor, not for the screen). False when the
// file could not be written.
bool writeCodesDocument(const std::filesystem::path& path);

// Writes "codes.txt" in `tempFolder`, opens it with the desktop's program
// for text files, waits half a second (less when a key comes) and deletes it
// again: the viewer keeps what it has loaded.
void openCodesDocument(TextScreen& screen, const std::filesystem::path& tempFolder);
