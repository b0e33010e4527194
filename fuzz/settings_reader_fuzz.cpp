// The settings file as anyone may have left it: every reader and every
// change of the form run over it. Checked: nothing hangs or crashes; a
// selection changes flag lines only; the colour switch and the editor
// choice leave every profile line alone; a save keeps every record before
// it and its own record reads back; the copy in the application-data
// folder follows every change.

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "test_support/test_folder.h"
#include "core/app_state.h"
#include "fuzz_support.h"
#include "screen/color_schemes.h"
#include "dialogs/color_switch.h"
#include "dialogs/editor_chooser.h"
#include "screen/form.h"
#include "screen/text_screen.h"
#include "settings/password_codec.h"
#include "dialogs/profile_deletion.h"
#include "dialogs/profile_view.h"
#include "settings/profile_store.h"
#include "settings/settings_file.h"

namespace fs = std::filesystem;

namespace {

// Lines as the program reads them: ended by CR LF, LF or CR.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos) {
            lines.push_back(text.substr(at));
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

// The lines after the first "[profiles]".
std::vector<std::string> recordLines(const std::string& text)
{
    std::vector<std::string> lines = splitLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == "[profiles]")
            return std::vector<std::string>(lines.begin() + static_cast<long>(i) + 1, lines.end());
    return {};
}

struct Fixture {
    fs::path temp;
    fs::path appData;
    TextScreen& screen = freshScreen();
    AppState st;

    fs::path working() const { return temp / "wexel.ini"; }
    std::string records() const { return readWholeFile(working()); }

    void checkAppDataFollows(const char* after)
    {
        FUZZ_CHECK(readWholeFile(appData / "wexel.ini") == readWholeFile(working()),
                   std::string("application-data copy differs after ") + after);
    }
};

void checkOnlyFlagsChanged(const std::vector<std::string>& before,
                           const std::vector<std::string>& after)
{
    FUZZ_CHECK(before.size() == after.size(), "a selection changed the number of lines");
    for (std::size_t i = 0; i < before.size(); ++i) {
        const bool flagLine = i % 7 == 0 && (before[i] == "0" || before[i] == "1");
        if (flagLine)
            FUZZ_CHECK(after[i] == "0" || after[i] == "1", "a flag became something else");
        else
            FUZZ_CHECK(after[i] == before[i], "a selection changed a profile line");
    }
}

void checkSaved(const std::vector<std::string>& before, const std::vector<std::string>& after,
                AppState& st)
{
    const std::size_t kept = (before.size() + 6) / 7 * 7;
    FUZZ_CHECK(after.size() == kept + 7, "a save lost or added lines");
    for (std::size_t i = 0; i < before.size(); ++i) {
        const bool wasCurrent = i % 7 == 0 && before[i] == "1";
        FUZZ_CHECK(after[i] == (wasCurrent ? "0" : before[i]), "a save changed an older record");
    }
    for (std::size_t i = before.size(); i < kept; ++i)
        FUZZ_CHECK(after[i].empty(), "a short record filled with something");
    const std::vector<std::string> record(after.end() - 7, after.end());
    const std::vector<std::string> wanted = {
        "1", "ftp.voorbeeld.nl/www", "piet", encodedPassword("geheim \xE9"), "index.html", "a", ""};
    FUZZ_CHECK(record == wanted, "the saved record is not as saved");

    loadCurrentProfile(st);
    FUZZ_CHECK(st.profile.server == "ftp.voorbeeld.nl/www" && st.profile.userName == "piet" &&
                   st.profile.password == "geheim \xE9" && st.profile.pageFile == "index.html" &&
                   st.profile.fieldId == "a",
               "the saved profile does not read back as current");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const uint8_t operations = input.byte();

    const fs::path folder = fuzzFolder();
    clearFolder(folder);
    Fixture f;
    f.temp = folder / "temp";
    f.appData = folder / "appdata";
    fs::create_directory(f.temp);
    fs::create_directory(f.appData);
    writeWholeFile(f.working(), input.rest());

    AppState& st = f.st;
    st.screen = &f.screen;
    st.tempFolder = f.temp;
    st.appDataFolder = f.appData;
    setPauseHook([] {});

    readEditorAndScheme(st);
    FUZZ_CHECK(!st.editorCommand.empty(), "no editor");
    FUZZ_CHECK(st.colorScheme >= 1, "no colour scheme");
    applyColorScheme(st);
    drawForm(st);
    countProfileLines(st);
    showCurrentProfile(st);

    if (operations & 1) {
        const auto before = recordLines(f.records());
        selectNextProfile(st);
        checkOnlyFlagsChanged(before, recordLines(f.records()));
        selectPreviousProfile(st);
        checkOnlyFlagsChanged(before, recordLines(f.records()));
        f.checkAppDataFollows("a selection");
    }
    if (operations & 2) {
        const auto before = recordLines(f.records());
        nextColorScheme(st);
        FUZZ_CHECK(recordLines(f.records()) == before, "the colour switch changed a profile");
        f.checkAppDataFollows("the colour switch");
    }
    if (operations & 4) {
        const auto before = recordLines(f.records());
        for (char ch : std::string("vim"))
            f.screen.queueKey(std::string(1, ch));
        f.screen.queueKey(Key::Enter);
        chooseEditor(st);
        FUZZ_CHECK(recordLines(f.records()) == before, "the editor choice changed a profile");
        FUZZ_CHECK(st.editorCommand == "vim", "the editor typed is not the one in use");
        readEditorAndScheme(st);
        FUZZ_CHECK(st.editorCommand == "vim", "the editor chosen is not the one stored");
        f.checkAppDataFollows("the editor choice");
    }
    if (operations & 8) {
        rewriteFieldsPresent(st, "C");
        countProfileLines(st);
    }
    if (operations & 16) {
        const auto before = recordLines(f.records());
        st.profile.server = "ftp.voorbeeld.nl/www";
        st.profile.userName = "piet";
        st.passwordClear = "geheim \xE9";
        st.profile.pageFile = "index.html";
        st.profile.fieldId = "a";
        saveProfileAsNew(st, profileOnForm(st));
        checkSaved(before, recordLines(f.records()), st);
        f.checkAppDataFollows("a save");
    }
    if (operations & 32) {
        const auto before = recordLines(f.records());
        f.screen.queueKey("j");
        deleteCurrentProfile(st);
        const auto after = recordLines(f.records());
        FUZZ_CHECK(after.size() <= before.size() && after.size() + 7 >= before.size(),
                   "a deletion removed more than one record");
    }
    setPauseHook(nullptr);
    return 0;
}
