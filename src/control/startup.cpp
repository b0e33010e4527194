#include "control/startup.h"

#include "core/app_state.h"
#include "core/exit_codes.h"
#include "core/form_layout.h"
#include "control/account_password.h"
#include "control/command_line_mode.h"
#include "control/desktop_contrast_start.h"
#include "control/main_loop.h"
#include "control/own_files_move.h"
#include "control/settings_takeover.h"
#include "core/messages.h"
#include "help/codes_document.h"
#include "platform/file_compare.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/front_request.h"
#include "platform/instance_lock.h"
#include "platform/local_time.h"
#include "platform/process.h"
#include "platform/process_hardening.h"
#include "platform/window_module.h"
#include "screen/text_screen.h"
#include "screen/window_zoom.h"
#include "settings/contrast_choice.h"
#include "settings/page_previews.h"
#include "settings/settings_file.h"
#include "cycle/work_files.h"
#include "settings/settings_keeper.h"

#include <cstring>
#include <iostream>

namespace fs = std::filesystem;

void setArguments(AppState& st, std::vector<std::string> arguments)
{
    // "--voorbeeld" first: the cycle shows the page before it sends it.
    st.previewBeforeSending = !arguments.empty() && arguments.front() == kPreviewOption;
    if (st.previewBeforeSending)
        arguments.erase(arguments.begin());
    st.argumentText.clear();
    for (const std::string& argument : arguments) {
        if (!st.argumentText.empty())
            st.argumentText += ' ';
        st.argumentText += argument;
    }
    st.arguments = std::move(arguments);
}

bool isUsageRequest(const AppState& st)
{
    return st.argumentText == "-h" || st.argumentText == "/h" || st.argumentText == "/?";
}

// An option the program does not know: taken for a field letter it would
// log in and fetch. No server or field starts with "-"; a password may,
// so only the first argument counts.
bool isUnknownOption(const AppState& st)
{
    return !st.arguments.empty() && st.arguments[0].starts_with("-") && !isUsageRequest(st);
}

void writeUsageText(std::ostream& console)
{
    console << "\n"
            << "  Alleen wexel geeft de gebruikersinterface, wexel b geeft het\n"
            << "  2e veld van het actuele profiel, of anders alles invullen:\n"
            << "\n"
            << "  wexel ftp.voorbeeld.nl user pass file.ext a\n"
            << "\n"
            << "  a staat voor het 1e veld, b voor het 2e, enz.\n";
    console.flush();
}

void writeHelpText(std::ostream& console)
{
    writeUsageText(console);
    console << "\n"
            << "  wexel --voorbeeld b   (of met alles ingevuld): de pagina eerst in de\n"
            << "                    webbrowser, dan de vraag Versturen? (j/n)\n"
            << "  wexel --help      deze tekst, met de afsluitcodes\n"
            << "  wexel --version   het versienummer\n"
            << "\n"
            << "  Voor scripts: - als wachtwoord neemt het uit WEXEL_PASSWORD, of anders\n"
            << "  de eerste regel van de standaardinvoer (niet op de opdrachtregel, die\n"
            << "  iedereen kan lezen):  wexel ftp.voorbeeld.nl user - file.ext a\n"
            << "\n"
            << "  SFTP: zet sftp:// voor de server (sftp://ssh.voorbeeld.nl). De sleutel\n"
            << "  van de server wordt getoond en gevraagd (j/n) voordat er iets wordt\n"
            << "  verstuurd; zonder terminal stopt Wexel dan met afsluitcode 11.\n"
            << "\n"
            << "  Afsluitcode van wexel b of wexel met alles ingevuld:\n";
    for (const ExitCodeLine& line : kExitCodes) {
        const std::string code = std::to_string(line.code);
        console << std::string(4 - code.size(), ' ') << code << "  " << line.help << "\n";
    }
    std::string error;
    const fs::path appDataFolder = appDataFolderLocation(error);
    if (!appDataFolder.empty())
        writeFileLocations(console, appDataFolder);
    console.flush();
}

void writeFileLocations(std::ostream& console, const fs::path& appDataFolder)
{
    const fs::path own = ownFilesFolder(appDataFolder);
    console << "\n"
            << "  Instellingen en profielen:  " << (appDataFolder / kSettingsFileName).string()
            << "\n"
            << "  Bewaarde teksten:           " << (own / "bewaard").string() << "\n"
            << "  Eerdere versies:            " << (own / "versies").string() << "\n"
            << "  Zoomstand van het venster:  " << (own / kZoomFileName).string() << "\n"
            << "  Kleur bij hoog contrast:    " << (own / kContrastChoiceFileName).string() << "\n"
            << "  Voorbeeld per profiel:      " << pagePreviewsFile(appDataFolder).string() << "\n";
}

void writeVersion(std::ostream& console)
{
    console << "wexel " WEXEL_VERSION "\n";
    console.flush();
}

void writeLastMessage(const std::string& message, int exitCode, std::ostream& console,
                      std::ostream& errors)
{
    if (message.empty())
        return;
    std::ostream& out = exitCode == 0 ? console : errors;
    out << "wexel: " << message << "\n";
    out.flush();
}

bool settleSettingsFile(AppState& st)
{
    const fs::path appDataCopy = appDataSettingsFile(st);
    const fs::path workingCopy = settingsFile(st);
    if (!canOpenForReading(appDataCopy)) {
        const bool made = canOpenForReading(workingCopy)
                              ? copyFile(workingCopy, appDataCopy)
                              : writeFileAtomically(appDataCopy, kDefaultSettings);
        if (!made)
            return false;
    }
    // It holds passwords, also when it came from elsewhere.
    restrictToOwner(appDataCopy);
    // An older working copy left in place would go back over the settings
    // at the end.
    return copyFile(appDataCopy, workingCopy);
}

void setStartValues(AppState& st)
{
    st.profile.fieldsPresent.clear();
    st.lastCycle.outcomeForStatusLine.reset();
}

namespace {

// Nothing when the lock is ours; else the exit code of a run that ends here.
std::optional<int> takeLock(const AppState& st, InstanceLock& lock, const fs::path& folder,
                            const char* what, std::ostream& errors)
{
    switch (lock.acquire(folder)) {
    case InstanceLock::Result::Acquired: return std::nullopt;
    case InstanceLock::Result::HeldElsewhere:
        // Another copy runs: end at once; a cycle asked for on the command
        // line did not run, and its exit code says so. A start of the
        // window (or a cycle) brings the running window to the front, so a
        // second double-click is not lost.
        if (isUsageRequest(st))
            return 0;
        if (bringRunningWindowToFront(folder))
            errors << "wexel: Wexel draait al; het venster is naar voren gehaald\n";
        else
            errors << "wexel: Wexel draait al\n";
        errors.flush();
        return st.commandLineMode() ? kExitAnotherCopyRuns : 0;
    case InstanceLock::Result::Failed: break;
    }
    errors << "wexel: " << what << " " << folder.string() << " kan niet worden gebruikt\n";
    return 1;
}

}  // namespace

std::optional<int> startUp(AppState& st, const std::vector<std::string>& arguments, RunLocks& locks,
                           std::ostream& console, std::ostream& errors)
{
    setArguments(st, arguments);
    if (st.argumentText == "--help") {
        writeHelpText(console);
        return 0;
    }
    if (st.argumentText == "--version") {
        writeVersion(console);
        return 0;
    }
    // Before anything is read or fetched: the person meant something else.
    if (isUnknownOption(st)) {
        writeUsageText(errors);
        return kExitUsageError;
    }

    std::string error;
    st.tempFolder = resolveTempFolder(error);
    if (st.tempFolder.empty()) {
        errors << "wexel: " << error << "\n";
        return 1;
    }
    if (std::optional<int> exitCode =
            takeLock(st, locks.tempFolder, st.tempFolder, "de tijdelijke map", errors))
        return exitCode;
    st.appDataFolder = resolveAppDataFolder(error);
    if (st.appDataFolder.empty()) {
        errors << "wexel: " << error << "\n";
        return 1;
    }
    // Copies with different temporary folders still share the settings
    // file: the last to end would undo the other's profile changes. One
    // folder for both is guarded by its one lock already.
    std::error_code sameFolder;
    if (!fs::equivalent(st.appDataFolder, st.tempFolder, sameFolder)) {
        if (std::optional<int> exitCode =
                takeLock(st, locks.appDataFolder, st.appDataFolder, "de map", errors))
            return exitCode;
    }

    std::error_code ec;
    st.startFolder = fs::current_path(ec).string();
    moveOwnFilesIntoPlace(st.appDataFolder, ownFilesFolder(st.appDataFolder), errors);
    // A usage request changes no settings. What the take-over has to say is
    // shown on the form, or after the cycle.
    if (!isUsageRequest(st))
        settleBroughtAlongSettings(st, errors);
    if (!settleSettingsFile(st)) {
        errors << "wexel: de instellingen kunnen niet worden gekopieerd tussen "
               << appDataSettingsFile(st).string() << " en " << settingsFile(st).string()
               << "; controleer of beide mappen beschrijfbaar zijn\n";
        return kExitCannotStart;
    }
    fs::current_path(st.tempFolder, ec);
    setStartValues(st);

    if (isUsageRequest(st)) {
        writeUsageText(console);
        return 0;
    }
    readEditorAndScheme(st);
    return std::nullopt;
}

void shutDown(AppState& st)
{
    removeFile(workFilesFor(st.tempFolder, st.profile.pageFile).pageCopy);
    // That of a page fetched before the profile was changed, too.
    if (!st.lastCycle.fetchedPageFile.empty())
        removeFile(workFilesFor(st.tempFolder, st.lastCycle.fetchedPageFile).pageCopy);
    for (std::string_view name : workFileNames())
        removeFile(st.tempFolder / name);
    removeFile(st.tempFolder / kCodesDocumentName);

    // The application-data file is replaced in one step, never deleted
    // first: if the copy fails, the working copy stays for the next start.
    const fs::path workingCopy = settingsFile(st);
    if (canOpenForReading(workingCopy) && !st.appDataFolder.empty()) {
        // Unchanged settings are already on the disk there: no rename, no flush.
        if (sameFileBytes(workingCopy, appDataSettingsFile(st)))
            removeFile(workingCopy);
        else if (moveFile(workingCopy, appDataSettingsFile(st)))
            restrictToOwner(appDataSettingsFile(st));
    }

    // The window is cleared; a terminal keeps the cycle's messages in view
    // and the outcome line comes below them.
    if (st.screen && st.commandLineMode())
        st.screen->moveCursor(kMessageRow + 1, 1);
    else if (st.screen)
        st.screen->clearScreen();
}

namespace {

// A message of the message area without the blanks around it.
std::string withoutPadding(const std::string& message)
{
    const auto first = message.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return message.substr(first, message.find_last_not_of(' ') - first + 1);
}

// The account form ("wexel server user password page a") carries the
// password on the command line, which every user of the machine can read
// (ps). Once the arguments are copied, its bytes there are overwritten.
void hidePasswordArgument(int argc, char** argv)
{
    const int first = argc >= 2 && argv[1] == std::string_view(kPreviewOption) ? 2 : 1;
    if (argc >= first + 5 && std::strlen(argv[first + 4]) == 1)
        std::memset(argv[first + 2], '*', std::strlen(argv[first + 2]));
}

}  // namespace

int runWexel(int argc, char** argv)
{
    // Passwords are in memory from here to the end: a core dump would hold
    // them in clear.
    forbidCoreDumps();
    AppState st;
    RunLocks locks;
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    hidePasswordArgument(argc, argv);
    if (!takeAccountPassword(arguments, std::cerr))
        return 1;
    if (std::optional<int> exitCode = startUp(st, arguments, locks, std::cout, std::cerr))
        return *exitCode;

    TextScreen screen;
    st.screen = &screen;
    if (st.commandLineMode()) {
        screen.attachConsole(&std::cout, standardOutputIsTerminal()
                                             ? TextScreen::ConsoleKind::Terminal
                                             : TextScreen::ConsoleKind::PlainText);
        // A clean terminal for the cycle's messages, which stay in view.
        screen.clearScreen();
        const std::string startNotice = withoutPadding(st.lastCycle.outcomeMessage);
        runCommandLineMode(st);
        const int exitCode = exitCodeFor(st.lastCycle.outcome);
        const std::string message = lastMessage(st);
        shutDown(st);
        screen.attachConsole(nullptr);  // the terminal's own colours again
        writeLastMessage(message, exitCode, std::cout, std::cerr);
        writeLastMessage(startNotice, 0, std::cout, std::cerr);
        return exitCode;
    }
    // The program runs on a second thread; the window's events on this one.
    WindowOptions options;
    options.zoomFile = ownFilesFolder(st.appDataFolder) / kZoomFileName;
    if (runInWindowModule(screen, options, [&st, &screen] {
            // A second start pokes this copy to bring the window forward.
            FrontRequestListener frontRequests;
            frontRequests.start(st.tempFolder, [&screen] { screen.requestFront(); });
            askAboutBroughtAlongSettings(st);
            followDesktopContrast(st, readDesktopContrast());
            runWindowMode(st);
            frontRequests.stop();
            shutDown(st);
        }) != 0) {
        shutDown(st);
        std::cerr << "wexel: er kan geen venster worden geopend; zonder venster werkt bijvoorbeeld "
                     "\"wexel b\"\n";
        return 1;
    }
    return 0;
}
