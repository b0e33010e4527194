// The platform's half of the file operations in files.cpp: what the files
// of files_posix.cpp and files_win32.cpp do with a descriptor. Used by those
// three files alone.
#pragma once

#include <cstddef>
#include <filesystem>

#include "platform/files.h"

namespace file_descriptors {

// A new, empty, uniquely named file beside `target`; its name goes into
// `name`. Returns the open descriptor or -1.
int createSiblingFile(const std::filesystem::path& target, FileAccess access,
                      std::filesystem::path& name);

// Writes all `size` bytes; false on any error.
bool writeAll(int fd, const char* data, std::size_t size);

// Flushes to the disk (not for a work file) and closes; false when either
// failed.
bool closeFile(int fd, Durability durability);

}  // namespace file_descriptors
