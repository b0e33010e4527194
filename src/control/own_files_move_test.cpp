#include "control/own_files_move.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "test_support/test_folder.h"

namespace fs = std::filesystem;

namespace {

using Files = std::map<std::string, std::string>;  // path with "/" -> content

void makeFiles(const fs::path& folder, const Files& files)
{
    for (const auto& [name, content] : files) {
        const fs::path path = folder / fs::path(name).make_preferred();
        fs::create_directories(path.parent_path());
        if (content == "<folder>")
            fs::create_directories(path);
        else
            writeWholeFile(path, content);
    }
}

Files filesIn(const fs::path& folder)
{
    Files files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_regular_file())
            files[fs::relative(it->path(), folder).generic_string()] = readWholeFile(it->path());
    }
    return files;
}

}  // namespace

TEST(OwnFilesMove, OldFoldersMoveIntoTheProgramsFolderAndNothingIsLost)
{
    struct Case {
        const char* what;
        Files appData;  // before
        Files own;      // before
        bool allMoved;
        Files appDataAfter;
        Files ownAfter;
    } cases[] = {
        {"nothing to move", {{"wexel.ini", "ini"}}, {}, true, {{"wexel.ini", "ini"}}, {}},
        {"both folders, nested",
         {{"wexel.ini", "ini"},
          {"bewaard/p.html-20250101-120000", "pagina"},
          {"versies/srv/p.html/20250101-120000", "v1"}},
         {},
         true,
         {{"wexel.ini", "ini"}},
         {{"bewaard/p.html-20250101-120000", "pagina"},
          {"versies/srv/p.html/20250101-120000", "v1"}}},
        {"merged with what is there already",
         {{"versies/srv/p.html/1", "oud"}, {"versies/srv/q.html/1", "q"}},
         {{"versies/srv/p.html/2", "nieuw"}},
         true,
         {},
         {{"versies/srv/p.html/1", "oud"},
          {"versies/srv/p.html/2", "nieuw"},
          {"versies/srv/q.html/1", "q"}}},
        {"a file of the same name is never overwritten",
         {{"bewaard/p.html-1", "oud"}, {"bewaard/p.html-2", "twee"}},
         {{"bewaard/p.html-1", "nieuw"}},
         false,
         {{"bewaard/p.html-1", "oud"}},
         {{"bewaard/p.html-1", "nieuw"}, {"bewaard/p.html-2", "twee"}}},
        {"a file where the folder should go",
         {{"versies/srv/p.html/1", "v1"}},
         {{"versies", "een bestand"}},
         false,
         {{"versies/srv/p.html/1", "v1"}},
         {{"versies", "een bestand"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolder folder;
        const fs::path appData = folder / "appdata";
        const fs::path own = appData / "Wexel";
        fs::create_directories(appData);
        makeFiles(appData, c.appData);
        makeFiles(own, c.own);
        std::ostringstream errors;
        EXPECT_EQ(moveOwnFilesIntoPlace(appData, own, errors), c.allMoved);
        EXPECT_EQ(errors.str().empty(), c.allMoved) << errors.str();
        Files appDataAfter = filesIn(appData);
        std::erase_if(appDataAfter,
                      [](const auto& file) { return file.first.starts_with("Wexel/"); });
        EXPECT_EQ(appDataAfter, c.appDataAfter);
        EXPECT_EQ(filesIn(own), c.ownAfter);
        // A folder that moved whole leaves nothing behind, not even empty.
        if (c.allMoved) {
            EXPECT_FALSE(fs::exists(appData / "bewaard"));
            EXPECT_FALSE(fs::exists(appData / "versies"));
        }
    }
}

TEST(OwnFilesMove, NothingMovesWhenTheProgramsFolderIsTheSettingsFolder)
{
    TestFolder folder;
    makeFiles(folder.path(), {{"bewaard/p.html-1", "pagina"}});
    std::ostringstream errors;
    EXPECT_TRUE(moveOwnFilesIntoPlace(folder.path(), folder.path(), errors));
    EXPECT_EQ(filesIn(folder.path()), (Files{{"bewaard/p.html-1", "pagina"}}));
    EXPECT_EQ(errors.str(), "");
}
