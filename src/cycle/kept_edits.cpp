#include "cycle/kept_edits.h"

#include <algorithm>
#include <vector>

#include "core/line_io.h"
#include "cycle/page_versions.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/local_time.h"

namespace fs = std::filesystem;

fs::path keptEditsFolder(const fs::path& appDataFolder)
{
    return ownFilesFolder(appDataFolder) / "bewaard";
}

namespace {

fs::path openEditsFolder(const fs::path& appDataFolder)
{
    return ownFilesFolder(appDataFolder) / "open-bewerkingen";
}

std::string noteText(const EditedField& field)
{
    return field.server + "\n" + field.pageFile + "\n" + field.fieldId + "\n";
}

EditedField readNote(const fs::path& note)
{
    LineReader reader(note);
    EditedField field;
    field.server = reader.readLine();
    field.pageFile = reader.readLine();
    field.fieldId = reader.readLine();
    return field;
}

}  // namespace

KeptEdit keepFailedUpload(const fs::path& appDataFolder, const std::string& pageName,
                          const fs::path& page, const fs::path& editFile, const EditedField& field,
                          const fs::path& base)
{
    const fs::path folder = keptEditsFolder(appDataFolder);
    makeOwnerOnlyFolder(folder);

    // The edit is "<name>.txt"; the page it was made on ends in the page's
    // own extension, so that both open with a program when opened by hand.
    const std::string extension = openableExtension(pageName);
    const std::string pageSuffix = extension == ".txt" ? ".pagina.txt" : extension;
    const std::string stem = pageName + "-" + localTimeStamp();
    std::string name = stem;
    for (int count = 2; fs::exists(fileInFolder(folder, name + pageSuffix)) ||
                        fs::exists(fileInFolder(folder, name + ".txt"));
         ++count)
        name = stem + "-" + std::to_string(count);

    KeptEdit kept;
    kept.page = copyFile(page, fileInFolder(folder, name + pageSuffix));
    // The whole page's cycle has no edited text of its own.
    if (!fs::exists(editFile))
        return kept;
    kept.text = copyFile(editFile, fileInFolder(folder, name + ".txt"));
    if (!kept.text)
        return kept;
    makeOwnerOnlyFolder(openEditsFolder(appDataFolder));
    const fs::path keptText = fileInFolder(folder, name + ".txt");
    // Without its base (it could not be copied) the text is still offered;
    // sending it then always asks first.
    if (!base.empty())
        (void)copyFile(base, keptEditBase(appDataFolder, keptText));
    kept.offeredNextTime = writeFileAtomically(
        fileInFolder(openEditsFolder(appDataFolder), name + ".txt"), noteText(field));
    return kept;
}

std::optional<fs::path> keptEditFor(const fs::path& appDataFolder, const EditedField& field)
{
    std::vector<fs::path> matches;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(openEditsFolder(appDataFolder), error)) {
        if (entry.path().extension() != ".txt")
            continue;  // a base
        const fs::path text = keptEditsFolder(appDataFolder) / entry.path().filename();
        if (readNote(entry.path()) == field && fs::is_regular_file(text, error))
            matches.push_back(text);
    }
    if (matches.empty())
        return std::nullopt;
    // Newest first by the time it was kept; within a second a later one has
    // a longer name ("-2", "-3", ...).
    const auto older = [](const fs::path& a, const fs::path& b) {
        std::error_code ignored;
        const auto timeA = fs::last_write_time(a, ignored), timeB = fs::last_write_time(b, ignored);
        if (timeA != timeB)
            return timeA < timeB;
        const std::string x = a.filename().string(), y = b.filename().string();
        return x.size() != y.size() ? x.size() < y.size() : x < y;
    };
    return *std::max_element(matches.begin(), matches.end(), older);
}

fs::path keptEditBase(const fs::path& appDataFolder, const fs::path& keptText)
{
    fs::path name = keptText.filename();
    name.replace_extension(".basis");
    return openEditsFolder(appDataFolder) / name;
}

void forgetKeptEdit(const fs::path& appDataFolder, const fs::path& keptText)
{
    removeFile(openEditsFolder(appDataFolder) / keptText.filename());
    removeFile(keptEditBase(appDataFolder, keptText));
}
