// The work files of one cycle, one path per role, and the local copy of the
// page. Everything lies in the temporary folder; the page's remote name may
// hold folders, its local copy never leaves that folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct WorkFiles {
    std::filesystem::path pageCopy;       // the page as fetched, then as it goes up
    std::filesystem::path fetchedPage;    // wexel.bak: the page as fetched, for the checks
    std::filesystem::path editFile;       // wexel.001: the field's text, in the editor
    std::filesystem::path rebuiltPage;    // wexel.002: the page rebuilt around the edit
    std::filesystem::path uneditedCopy;   // wexel.003: the field as extracted
    std::filesystem::path refetchedPage;  // wexel.005: the page fetched again before an upload
    std::filesystem::path keptBase;       // wexel.006: the page a reopened kept edit was on
};

// The work files of a cycle on the page `pageFile`.
WorkFiles workFilesFor(const std::filesystem::path& tempFolder, std::string_view pageFile);

// The names of the work files, for the clearing at shutdown (also names
// that earlier versions of the program left).
std::vector<std::string_view> workFileNames();

// The local file name for a remote page name: its last path component, or a
// fixed name when that component could not be a plain file name of its own
// ("", ".", "..") or would take the place of one of the program's files.
std::string localPageName(std::string_view pageFile);
