/*
 * Gives back the start folder as it is, even when empty.
 */
#include "platform/settings_copy_place.h"

std::filesystem::path settingsCopyFolder(const std::filesystem::path& startFolder)
{
    return startFolder;
}
