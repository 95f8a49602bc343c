#include "platform/winsys/files.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

using namespace winsys;

TEST(Paths, DataPathsFindFilesWhateverTheirCaseAndSeparators) {
    testkit::TempGameFolder folder;
    ASSERT_TRUE(folder.Write("Game Data/Graphics/Mouse.SHP", "m"));
    ASSERT_TRUE(folder.Write("Game Data/Readme.txt", "r"));
    ASSERT_TRUE(folder.Write("Game Data/README.TXT", "R"));
    struct Case {
        const char* given;
        const char* resolved;
    } cases[] = {
        {"Game Data/Graphics/Mouse.SHP", "Game Data/Graphics/Mouse.SHP"},
        {"game data/graphics/mouse.shp", "Game Data/Graphics/Mouse.SHP"},
        {"\\game data\\graphics\\MOUSE.shp", "Game Data/Graphics/Mouse.SHP"},
        {"./GAME DATA//Graphics/./mouse.shp", "Game Data/Graphics/Mouse.SHP"},
        // Exact names win over case-blind ones when both exist.
        {"game data\\README.TXT", "Game Data/README.TXT"},
        {"game data\\Readme.txt", "Game Data/Readme.txt"},
        // A new file takes the case of the folders that exist and keeps its own.
        {"\\GAME DATA\\graphics\\New.Shp", "Game Data/Graphics/New.Shp"},
        {"game data/Missing/Deeper/x.txt", "Game Data/Missing/Deeper/x.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolvePath(c.given), c.resolved) << c.given;

    // The game's own form: the game folder followed by a backslashed data path.
    std::string full = GetCurrentDirectory() + "\\game data\\graphics\\mouse.shp";
    EXPECT_EQ(ResolvePath(full), folder.Path() + "/Game Data/Graphics/Mouse.SHP");
    EXPECT_EQ(GetCurrentDirectory(), folder.Path());
    // An absolute path elsewhere whose first folder exists stays where it is, even for a new file.
    std::string tmp = std::filesystem::temp_directory_path().string();
    EXPECT_EQ(ResolvePath(tmp + "/no-such-file-here"), tmp + "/no-such-file-here");

    FILE* f = OpenFile("GAME DATA\\GRAPHICS\\MOUSE.SHP", "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::fgetc(f), 'm');
    std::fclose(f);
    EXPECT_TRUE(FileExists("game data/graphics/mouse.shp"));
    EXPECT_FALSE(FileExists("game data/graphics")); // a folder is no file
}

TEST(Paths, PathIsInsideRefusesWaysOut) {
    testkit::TempGameFolder folder;
    ASSERT_TRUE(folder.Write("Game Data/saves/a.sav", "x"));
    std::filesystem::create_directory_symlink("/tmp", folder.Path() + "/Game Data/out");
    std::string game = folder.Path();
    struct Case {
        const char* path;
        bool inside;
    } cases[] = {
        {"game data/saves/a.sav", true},
        {"game data\\saves\\new.sav", true},
        {"game data/../../etc/passwd", false},
        {"..\\x", false},
        {"game data/saves/..", false},
        {"game data/out/x", false}, // through a link that leaves the folder
        {"/etc/passwd", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PathIsInside(c.path, game), c.inside) << c.path;
    EXPECT_TRUE(PathIsInside(game + "/Game Data/saves/a.sav", game));
    EXPECT_FALSE(PathIsInside(game + "x/a", game)); // a sibling sharing the prefix
}

TEST(Files, AtomicWriteReplacesAndLeavesNoTemporaryFile) {
    testkit::TempGameFolder folder;
    ASSERT_TRUE(WriteFileAtomic("a.bin", "one", 3));
    ASSERT_TRUE(WriteFileAtomic("A.BIN", "second", 6)); // the existing file, by its other case
    EXPECT_EQ(folder.Read("a.bin"), "second");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
    EXPECT_FALSE(WriteFileAtomic("no such folder/a.bin", "x", 1));
}

TEST(Files, CopyKeepsTimeAndHonoursFailIfExists) {
    testkit::TempGameFolder folder;
    ASSERT_TRUE(folder.Write("src.txt", "data"));
    uint64_t t = 133000000000000000ull; // a 2022 time, in whole seconds
    ASSERT_TRUE(SetFileTime("src.txt", t));
    uint64_t got = 0;
    ASSERT_TRUE(GetFileTime("SRC.TXT", got));
    EXPECT_EQ(got, t);
    EXPECT_FALSE(GetFileTime("missing.txt", got));

    ASSERT_TRUE(CopyFile("src.txt", "dst.txt", true));
    EXPECT_EQ(folder.Read("dst.txt"), "data");
    ASSERT_TRUE(GetFileTime("dst.txt", got));
    EXPECT_EQ(got, t);
    ASSERT_TRUE(folder.Write("src.txt", "new"));
    EXPECT_FALSE(CopyFile("src.txt", "dst.txt", true));
    EXPECT_EQ(folder.Read("dst.txt"), "data");
    EXPECT_TRUE(CopyFile("src.txt", "dst.txt", false));
    EXPECT_EQ(folder.Read("dst.txt"), "new");
    EXPECT_FALSE(CopyFile("missing.txt", "x.txt", false));
}

TEST(Files, DirectoryRenameRemove) {
    testkit::TempGameFolder folder;
    EXPECT_TRUE(CreateDirectory("Saves"));
    EXPECT_TRUE(CreateDirectory("saves")); // already there
    ASSERT_TRUE(WriteFileAtomic("saves/a", "1", 1));
    EXPECT_TRUE(RenameFile("SAVES/A", "saves/b"));
    EXPECT_EQ(folder.Read("Saves/b"), "1");
    EXPECT_TRUE(RemoveFile("saves/B"));
    EXPECT_FALSE(RemoveFile("saves/B"));
}

TEST(Programs, StartsWithoutAShellAndReportsAMissingProgram) {
    testkit::TempGameFolder folder;
    // The argument would do harm through a shell; as an argument vector it is only a file name.
    ASSERT_TRUE(StartProgram("touch", {"made; touch bad"}));
    for (int i = 0; i < 200 && !std::filesystem::exists(folder.Path() + "/made; touch bad"); ++i)
        usleep(10000);
    EXPECT_TRUE(std::filesystem::exists(folder.Path() + "/made; touch bad"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/bad"));
    EXPECT_FALSE(StartProgram("no-such-program-for-this-test", {}));
    EXPECT_FALSE(StartProgram("", {}));
}

} // namespace
