// Keeping an edit that could not be uploaded. The temporary folder is
// cleared by the next fetch and at shutdown, so the page as it should have
// gone up, and the edited text, are kept in the folder "bewaard" of the
// program's own folder (ownFilesFolder: on Windows %APPDATA%\Wexel), under
// the page's name and the time:
//   <own>/bewaard/<page>-<yyyymmdd-hhmmss><.ext>  the whole page
//   <own>/bewaard/<page>-<yyyymmdd-hhmmss>.txt    the edited text
// (<.ext> the page's own extension, ".pagina.txt" when that is ".txt" or
// not a plain one).
// An edited text not yet offered back has a note of its field, under the
// same name, in <own>/open-bewerkingen: server, page file and field letter,
// a line each; beside the note, as <name>.basis, the page the edit was made
// on, against which the lost-update decision is made when it is sent later.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The folder where kept edits go.
std::filesystem::path keptEditsFolder(const std::filesystem::path& appDataFolder);

// The field an edit was made of.
struct EditedField {
    std::string server;
    std::string pageFile;
    std::string fieldId;
    bool operator==(const EditedField&) const = default;
};

// What keeping a failed upload achieved.
struct [[nodiscard]] KeptEdit {
    bool page = false;             // the page as it should have gone up is kept
    bool text = false;             // the edited text is kept
    bool offeredNextTime = false;  // the text is noted to be offered back
    bool any() const { return page || text; }
};

// Copies `page` and, when there is one, the edit file `editFile` into the
// kept-edits folder, named after the page's local name `pageName`. A kept
// edit file is noted as not yet offered back for `field`, with `base` (the
// page it was made on, when there is one).
KeptEdit keepFailedUpload(const std::filesystem::path& appDataFolder, const std::string& pageName,
                          const std::filesystem::path& page, const std::filesystem::path& editFile,
                          const EditedField& field, const std::filesystem::path& base = {});

// The newest kept edited text of `field` not yet offered back.
std::optional<std::filesystem::path> keptEditFor(const std::filesystem::path& appDataFolder,
                                                 const EditedField& field);

// The page the kept text `keptText` was made on (the file may be missing:
// an edit kept by an earlier version has none).
std::filesystem::path keptEditBase(const std::filesystem::path& appDataFolder,
                                   const std::filesystem::path& keptText);

// The kept text has been offered: it is not offered again, and stays kept;
// its note and base go.
void forgetKeptEdit(const std::filesystem::path& appDataFolder,
                    const std::filesystem::path& keptText);
