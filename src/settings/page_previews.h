// Per profile: whether the rebuilt page is shown before it is sent, and the
// web address the page is seen at. A file of the program's own beside the
// settings (the settings file keeps its layout), one line per profile,
// owner-only; deleting a line forgets that profile's choice.
#pragma once

#include <filesystem>
#include <string>

// What names a profile here: its server, user, page and field (the field
// letter in either case).
struct PreviewProfileKey {
    std::string server;
    std::string userName;
    std::string pageFile;
    std::string fieldId;
    bool operator==(const PreviewProfileKey&) const = default;
};

struct PagePreview {
    bool on = false;
    std::string publicAddress;  // in the program's bytes; empty until asked
    bool operator==(const PagePreview&) const = default;
};

// The file in the program's own folder.
std::filesystem::path pagePreviewsFile(const std::filesystem::path& appDataFolder);

// The profile's choice; off and no address when the file has none (or
// cannot be read).
PagePreview readPagePreview(const std::filesystem::path& file, const PreviewProfileKey& profile);

// Keeps the profile's choice, the other lines as they were. False when the
// file could not be written.
bool writePagePreview(const std::filesystem::path& file, const PreviewProfileKey& profile,
                      const PagePreview& preview);
