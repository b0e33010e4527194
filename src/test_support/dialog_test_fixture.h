// For unit tests of the dialogs drawn over the form: a fresh state, a
// headless screen and a temporary folder of its own, in colour scheme 1.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/app_state.h"
#include "dialogs/profile_view.h"
#include "screen/color_schemes.h"
#include "screen/form.h"
#include "screen/text_screen.h"
#include "settings/profile_store.h"
#include "settings/settings_file.h"
#include "test_support/test_folder.h"

class DialogTest : public ::testing::Test {
  protected:
    DialogTest()
    {
        state.screen = &screen;
        state.tempFolder = folder.path();
        state.appDataFolder = folder.path() / "appdata";
        std::filesystem::create_directory(state.appDataFolder);
        state.colorScheme = 1;
        applyColorScheme(state);
    }

    // The characters of a row, columns `first` to `last`.
    std::string rowText(int row, int first = 1, int last = kScreenColumns) const
    {
        std::string text;
        for (int column = first; column <= last; ++column)
            text += static_cast<char>(screen.charAt(row, column));
        return text;
    }

    void queueKeys(std::initializer_list<std::string> keys)
    {
        for (const std::string& key : keys)
            screen.queueKey(key);
    }

    std::filesystem::path settingsPath() const { return folder / "wexel.ini"; }
    std::string settingsText() const { return readWholeFile(settingsPath()); }
    std::string appDataSettingsText() const
    {
        return readWholeFile(state.appDataFolder / "wexel.ini");
    }

    // The form as it stands when the form's keys are read: drawn, with the
    // current profile of `settings` loaded and the cursor in the server box.
    void showForm(const std::string& settings)
    {
        writeWholeFile(settingsPath(), settings);
        screen.moveCursor(1, 1);
        drawForm(state);
        countProfileLines(state);
        showCurrentProfile(state);
        state.profileEdited = 0;
    }

    TestFolder folder;
    TextScreen screen;
    AppState state;
};
