#include "platform/winsys/files.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>
#include <dlfcn.h>
#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

// The test program's own fsync and rename, which note what they were given (the file an fsync'd
// descriptor names) and pass the call on: the atomic write's order of calls is seen as it happens.
namespace {
std::vector<std::string> gCalls;
bool gNoting = false;
std::string FdPath(int fd) {
    char link[PATH_MAX] = {};
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), link, sizeof link - 1);
    return n > 0 ? std::string(link, size_t(n)) : std::string();
}
} // namespace

extern "C" int fsync(int fd) {
    using Real = int (*)(int);
    static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "fsync"));
    if (gNoting) gCalls.push_back("fsync " + FdPath(fd));
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept {
    using Real = int (*)(const char*, const char*);
    static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "rename"));
    if (gNoting) gCalls.push_back(std::string("rename ") + from + " " + to);
    return real(from, to);
}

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

// The new bytes reach the disk before the new name does, and the folder's entry after that: the file
// is flushed, renamed over the target, then the folder is flushed.
TEST(Files, AtomicWriteFlushesTheFileBeforeTheRenameAndTheFolderAfter) {
    testkit::TempGameFolder folder;
    ASSERT_TRUE(folder.Write("a.bin", "old"));
    const std::string dir = std::filesystem::canonical(folder.Path()).string();
    gCalls.clear();
    gNoting = true;
    const bool written = WriteFileAtomic("a.bin", "new", 3);
    gNoting = false;
    ASSERT_TRUE(written);
    ASSERT_EQ(gCalls.size(), 3u) << ::testing::PrintToString(gCalls);
    // The rename names the files as the write resolved them, here in the current folder.
    const std::string renamed = "rename ";
    const std::string temporary =
        gCalls[1].substr(renamed.size(), gCalls[1].find(' ', renamed.size()) - renamed.size());
    EXPECT_EQ(temporary.rfind("a.bin.tmp", 0), 0u) << temporary;
    EXPECT_EQ(gCalls[0], "fsync " + dir + "/" + temporary) << "the temporary file, before its rename";
    EXPECT_EQ(gCalls[1], renamed + temporary + " a.bin");
    EXPECT_EQ(gCalls[2], "fsync " + dir);
    EXPECT_EQ(folder.Read("a.bin"), "new");
}

// A rewrite keeps the file's permission bits, whatever they were; a new file gets 0644.
TEST(Files, AtomicWriteKeepsThePermissionBitsOfTheFileItReplaces) {
    testkit::TempGameFolder folder;
    const auto bits = [&](const char* name) {
        struct stat st {};
        return ::stat((folder.Path() + "/" + name).c_str(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    ASSERT_TRUE(WriteFileAtomic("new.bin", "1", 1));
    EXPECT_EQ(bits("new.bin"), 0644);
    for (const int mode : {0600, 0640, 0755}) {
        ASSERT_TRUE(folder.Write("a.bin", "old"));
        ASSERT_EQ(::chmod((folder.Path() + "/a.bin").c_str(), mode_t(mode)), 0);
        ASSERT_TRUE(WriteFileAtomic("a.bin", "new", 3));
        EXPECT_EQ(bits("a.bin"), mode) << std::oct << mode;
        EXPECT_EQ(folder.Read("a.bin"), "new");
    }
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
