/*
 * Calls reportSettingsExport alone, on files laid down by hand. The message must follow from the
 * bytes in the start folder, so no copy is made first and a failed or partial one can be staged as
 * plain text.
 */
#include "dialogs/settings_export.h"

#include <gtest/gtest.h>

#include "core/messages.h"
#include "test_support/headless_screen.h"

TEST(SettingsExport, SaysWhetherTheStartFolderHoldsTheSettings)
{
    struct Case {
        const char* name;
        const char* inStart;  // nullptr: no file there
        bool startFolderKnown;
        const char* message;
    };
    const Case cases[] = {
        {"written", "-vi\r\n", true, kMessageSettingsExported},
        {"not written", nullptr, true, kMessageSettingsNotExported},
        {"half written", "-v", true, kMessageSettingsNotExported},
        {"no start folder", nullptr, false, kMessageSettingsNotExported},
    };
    for (const Case& c : cases) {
        HeadlessState h;
        TestFolder start;
        // Five bytes to match: the half-written case holds only the first two.
        writeWholeFile(h.temp / "wexel.ini", "-vi\r\n");
        if (c.inStart)
            writeWholeFile(start / "wexel.ini", c.inStart);
        if (c.startFolderKnown)
            h.st.startFolder = start.path().string();
        reportSettingsExport(h.st);
        EXPECT_EQ(h.message(), c.message) << c.name;
    }
}
