/*
 * Judges a file by its own owner and mode bits first and by its folder's second, stopping at the
 * first failure.
 */
#include "platform/file_trust.h"

#include <sys/stat.h>
#include <unistd.h>

FileTrust trustOfFile(const std::filesystem::path& file)
{
    struct stat info {};
    // lstat looks at a link itself, so a link is no regular file below and gives NotOwn.
    if (lstat(file.c_str(), &info) != 0)
        return FileTrust::Missing;
    if (!S_ISREG(info.st_mode) || info.st_uid != geteuid())
        return FileTrust::NotOwn;
    // Mode 0644 passes, 0664 does not.
    if (info.st_mode & (S_IWGRP | S_IWOTH))
        return FileTrust::OthersCanWrite;
    // The folder as it is reached: the name's folder part, links followed.
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    struct stat folderInfo {};
    if (stat(folder.c_str(), &folderInfo) != 0)
        return FileTrust::FolderOthersCanWrite;
    const bool ownerIsUs = folderInfo.st_uid == geteuid() || folderInfo.st_uid == 0;
    if (!ownerIsUs || (folderInfo.st_mode & (S_IWGRP | S_IWOTH)))
        return FileTrust::FolderOthersCanWrite;
    return FileTrust::Own;
}
