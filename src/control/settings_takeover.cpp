#include "control/settings_takeover.h"

#include <ostream>
#include <sstream>
#include <string>

#include "control/cycle_questions.h"
#include "core/app_state.h"
#include "core/messages.h"
#include "dialogs/settings_copy_memory.h"
#include "dialogs/settings_takeover_question.h"
#include "platform/file_compare.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/local_time.h"
#include "platform/process.h"
#include "screen/color_schemes.h"
#include "settings/settings_file.h"
#include "settings/settings_keeper.h"

namespace fs = std::filesystem;

namespace {

fs::path keptSettingsFolder(const AppState& st)
{
    return ownFilesFolder(st.appDataFolder) / kKeptSettingsFolderName;
}

const char* whyNotTrusted(FileTrust trust)
{
    switch (trust) {
    case FileTrust::OthersCanWrite: return "anderen kunnen erin schrijven";
    case FileTrust::FolderOthersCanWrite: return "anderen kunnen in de map schrijven";
    default: return "het is niet van u";
    }
}

std::vector<std::string> changeTexts(const std::vector<ProfileChange>& changes)
{
    std::vector<std::string> texts;
    for (const ProfileChange& change : changes)
        texts.push_back(profileChangeText(change));
    return texts;
}

// The message area's word, and the line with the folders on `errors`.
void tellTakeOver(AppState& st, TakeOverResult result, const fs::path& file, std::ostream& errors)
{
    switch (result) {
    case TakeOverResult::Taken: return;
    case TakeOverResult::TakenPreviousKept:
        st.lastCycle.outcomeMessage = kMessageSettingsKept;
        errors << "wexel: instellingen uit " << file.string() << " overgenomen; de vorige staan in "
               << keptSettingsFolder(st).string() << "\n";
        return;
    case TakeOverResult::Failed:
        st.lastCycle.outcomeMessage = kMessageSettingsNotTakenOver;
        errors << "wexel: instellingen uit " << file.string()
               << " konden niet worden overgenomen; er is niets veranderd\n";
        return;
    }
}

}  // namespace

BroughtAlongSettings lookAtBroughtAlongSettings(const AppState& st)
{
    BroughtAlongSettings found;
    if (st.startFolder.empty())
        return found;
    found.file = fs::path(st.startFolder) / kSettingsFileName;
    const fs::path appDataCopy = appDataSettingsFile(st);
    found.trust = trustOfFile(found.file);
    // Started in the settings folder or the temporary one: the file is ours.
    if (found.trust == FileTrust::Missing || isSameFile(found.file, appDataCopy) ||
        isSameFile(found.file, settingsFile(st)))
        return found;
    if (found.trust != FileTrust::Own) {
        found.kind = BroughtAlongSettings::Kind::NotTrusted;
        return found;
    }
    const std::optional<std::string> brought = readFileBytes(found.file);
    if (!brought)
        return found;
    if (wasWrittenByThisProgram(ownFilesFolder(st.appDataFolder), *brought)) {
        found.kind = BroughtAlongSettings::Kind::OwnCopy;
        return found;
    }
    const std::optional<std::string> current = readFileBytes(appDataCopy);
    if (current)
        found.changes = profilesLostOrChanged(*current, *brought);
    found.kind = found.changes.empty() ? BroughtAlongSettings::Kind::Safe
                                       : BroughtAlongSettings::Kind::ChangesProfiles;
    return found;
}

TakeOverResult takeOverSettings(const AppState& st, const fs::path& file)
{
    const fs::path appDataCopy = appDataSettingsFile(st);
    bool kept = false;
    if (canOpenForReading(appDataCopy) && !sameFileBytes(file, appDataCopy)) {
        // Never replaced without a copy: when none can be made, they stay.
        if (keepDatedSettingsCopy(appDataCopy, keptSettingsFolder(st), localTimeStamp()).empty())
            return TakeOverResult::Failed;
        kept = true;
    }
    if (!moveFile(file, appDataCopy))
        return TakeOverResult::Failed;
    // It holds passwords.
    restrictToOwner(appDataCopy);
    return kept ? TakeOverResult::TakenPreviousKept : TakeOverResult::Taken;
}

void settleBroughtAlongSettings(AppState& st, std::ostream& errors)
{
    const BroughtAlongSettings found = lookAtBroughtAlongSettings(st);
    switch (found.kind) {
    case BroughtAlongSettings::Kind::None:
    case BroughtAlongSettings::Kind::OwnCopy: return;
    case BroughtAlongSettings::Kind::NotTrusted:
        st.lastCycle.outcomeMessage = kMessageSettingsNotTrusted;
        errors << "wexel: " << found.file.string()
               << " niet overgenomen: " << whyNotTrusted(found.trust)
               << "; alleen een eigen wexel.ini in een map waarin niemand anders kan schrijven "
                  "wordt overgenomen\n";
        return;
    case BroughtAlongSettings::Kind::Safe:
        tellTakeOver(st, takeOverSettings(st, found.file), found.file, errors);
        return;
    case BroughtAlongSettings::Kind::ChangesProfiles: break;
    }
    if (!st.commandLineMode()) {
        st.settingsAwaitingConsent = found.file;
        return;
    }
    errors << "wexel: de instellingen in " << found.file.string()
           << " zouden profielen laten vervallen of wijzigen:\n";
    for (const std::string& text : changeTexts(found.changes))
        errors << "  " << cp437ToUtf8(text) << "\n";
    errors.flush();
    const std::optional<bool> yes =
        askOnConsole("Instellingen uit " + st.startFolder + " overnemen? (j/n) ");
    if (yes && *yes) {
        tellTakeOver(st, takeOverSettings(st, found.file), found.file, errors);
        return;
    }
    st.lastCycle.outcomeMessage = kMessageSettingsNotTakenOver;
    errors << "wexel: niet overgenomen; "
           << (yes ? "het bestand blijft staan"
                   : "zonder terminal wordt niets gevraagd: start wexel zonder argumenten om te "
                     "kiezen")
           << "\n";
}

void askAboutBroughtAlongSettings(AppState& st)
{
    if (st.settingsAwaitingConsent.empty())
        return;
    st.settingsAwaitingConsent.clear();
    // Looked at again: it may have changed while the window opened.
    const BroughtAlongSettings found = lookAtBroughtAlongSettings(st);
    if (found.kind != BroughtAlongSettings::Kind::ChangesProfiles &&
        found.kind != BroughtAlongSettings::Kind::Safe)
        return;
    applyColorScheme(st);
    if (found.kind == BroughtAlongSettings::Kind::ChangesProfiles &&
        !askToTakeOverSettings(st, utf8ToCp437(st.startFolder, false),
                               changeTexts(found.changes))) {
        st.lastCycle.outcomeMessage = kMessageSettingsNotTakenOver;
        return;
    }
    std::ostringstream ignored;
    const TakeOverResult result = takeOverSettings(st, found.file);
    tellTakeOver(st, result, found.file, ignored);
    if (result != TakeOverResult::Failed) {
        // The working copy goes back over it at the end: without the new
        // one there, the take-over does not last.
        if (!copyFile(appDataSettingsFile(st), settingsFile(st)))
            st.lastCycle.outcomeMessage = kMessageSettingsNotTakenOver;
        readEditorAndScheme(st);
    }
}
