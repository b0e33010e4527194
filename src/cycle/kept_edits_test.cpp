#include "cycle/kept_edits.h"

#include <gtest/gtest.h>

#include "test_support/test_folder.h"

namespace fs = std::filesystem;

// A kept text is offered for its own field only, the newest first, and
// once: after it was offered it stays in the folder but is not offered again.
TEST(KeptEditsTest, AKeptTextIsOfferedOnceForItsOwnField)
{
    TestFolder folder;
    const fs::path appData = folder / "appdata";
    fs::create_directory(appData);
    writeWholeFile(folder / "pagina.html", "pagina\n");
    const EditedField field{"ftp.example.nl", "pagina.html", "A"};

    writeWholeFile(folder / "wexel.001", "eerste\n");
    ASSERT_TRUE(keepFailedUpload(appData, "pagina.html", folder / "pagina.html",
                                 folder / "wexel.001", field)
                    .offeredNextTime);
    writeWholeFile(folder / "wexel.001", "tweede\n");
    ASSERT_TRUE(keepFailedUpload(appData, "pagina.html", folder / "pagina.html",
                                 folder / "wexel.001", field)
                    .offeredNextTime);

    for (const EditedField& other : {EditedField{"ftp.example.nl", "pagina.html", "B"},
                                     EditedField{"ftp.example.nl", "andere.html", "A"},
                                     EditedField{"ftp.ander.nl", "pagina.html", "A"}})
        EXPECT_FALSE(keptEditFor(appData, other)) << other.server << other.pageFile;

    const std::optional<fs::path> newest = keptEditFor(appData, field);
    ASSERT_TRUE(newest);
    EXPECT_EQ(readWholeFile(*newest), "tweede\n");
    forgetKeptEdit(appData, *newest);
    const std::optional<fs::path> older = keptEditFor(appData, field);
    ASSERT_TRUE(older);
    EXPECT_EQ(readWholeFile(*older), "eerste\n");
    forgetKeptEdit(appData, *older);
    EXPECT_FALSE(keptEditFor(appData, field));
    EXPECT_TRUE(fs::exists(*newest));

    // The whole page's cycle keeps no edited text: nothing to offer.
    const KeptEdit page =
        keepFailedUpload(appData, "pagina.html", folder / "pagina.html", folder / "weg.001", field);
    EXPECT_TRUE(page.page);
    EXPECT_FALSE(page.text || page.offeredNextTime);

    // A text kept with the page it was made on carries that page until it
    // is offered; the base is no kept text of its own.
    writeWholeFile(folder / "basis.html", "basis\n");
    ASSERT_TRUE(keepFailedUpload(appData, "pagina.html", folder / "pagina.html",
                                 folder / "wexel.001", field, folder / "basis.html")
                    .offeredNextTime);
    const std::optional<fs::path> withBase = keptEditFor(appData, field);
    ASSERT_TRUE(withBase);
    EXPECT_EQ(readWholeFile(*withBase), "tweede\n");
    EXPECT_EQ(readWholeFile(keptEditBase(appData, *withBase)), "basis\n");
    forgetKeptEdit(appData, *withBase);
    EXPECT_FALSE(fs::exists(keptEditBase(appData, *withBase)));
    EXPECT_FALSE(keptEditFor(appData, field));
}
