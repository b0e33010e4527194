// Whether a file from outside the program's own folders is the person's own:
// only such a file may be read as settings, since its editor line is run.
#pragma once

#include <filesystem>

enum class FileTrust {
    Own,                   // the person's, and nobody else can change it or its folder
    Missing,               // no such file
    NotOwn,                // another owner, a link, or not a plain file
    OthersCanWrite,        // others may write the file
    FolderOthersCanWrite,  // others may write its folder (and so replace the file)
};

// Looks at `file` and the folder it lies in. On Linux: the owner and the
// mode bits (a folder may also belong to root); on Windows: the owner and
// the access lists, where the system, the administrators and the
// installer's own account are not counted as others.
FileTrust trustOfFile(const std::filesystem::path& file);
