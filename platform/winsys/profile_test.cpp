/*
 * Exercises the INI reader and writer through real files in a temporary game folder, which each
 * test makes first because the relative names it uses resolve there. Reads go through the public
 * getters, and most writes are checked against the whole text of the file, so a changed line end
 * or a misplaced blank line fails just as a wrong value does. One sample text serves the read,
 * single-write and batch tests.
 */
#include "platform/winsys/files.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace {

using namespace winsys;

// The uneven lines are the cases: a key twice in one section under different case and again in
// another, digits followed by letters, an empty value, a quoted one, and a blank line before the
// second section that shows where an added key lands.
const char* kIni = "; settings\r\n"
                   "[Display]\r\n"
                   "ScreenWidth = 1024\r\n"
                   "Speed=12abc\r\n"
                   "Offset=-5\r\n"
                   "Word=abc\r\n"
                   "Empty=\r\n"
                   "Quoted=\"two words\"\r\n"
                   "screenwidth=99\r\n"
                   "\r\n"
                   "[Other]\r\n"
                   "ScreenWidth=7\r\n";

TEST(Profile, ReadsWithSystemSemantics) {
    testkit::TempGameFolder folder;
    ASSERT_TRUE(folder.Write("game data/VASKGAME.INI", kIni));
    // Backslashes and another case than the name on disk, so the read succeeds only if the path is
    // resolved on the way to the open.
    const std::string path = "\\game data\\vaskgame.ini";
    struct Case {
        const char* section;
        const char* key;
        int32_t expected;
    } cases[] = {
        {"Display", "ScreenWidth", 1024}, // first of two spellings wins
        {"DISPLAY", "screenWIDTH", 1024}, {"display", "Speed", 12},    {"Display", "Offset", -5},
        {"Display", "Word", 0},           {"Display", "Empty", -1},    {"Display", "Missing", -1},
        {"Nowhere", "ScreenWidth", -1},   {"other", "screenwidth", 7},
    };
    // The default passed is -1, so an expected -1 means the default came back: for a missing
    // section, a missing key and an empty value alike. "abc" is a value without leading digits and
    // gives 0 instead, and "12abc" stops at the first letter with 12.
    for (const Case& c : cases)
        EXPECT_EQ(GetPrivateProfileInt(c.section, c.key, -1, path), c.expected) << c.section << "/" << c.key;
    EXPECT_EQ(GetPrivateProfileInt("Display", "ScreenWidth", 3, "missing.ini"), 3);
    EXPECT_EQ(GetPrivateProfileString("Display", "Quoted", "", path), "two words");
    EXPECT_EQ(GetPrivateProfileString("Display", "Word", "", path), "abc");
    EXPECT_EQ(GetPrivateProfileString("Display", "Nope", "dflt", path), "dflt");
}

TEST(Profile, ByteOrderMarkAndLfLinesAreRead) {
    testkit::TempGameFolder folder;
    // Were the three mark bytes not skipped, the first line would not begin with '[' and section S
    // would not be found.
    ASSERT_TRUE(folder.Write("a.ini", "\xEF\xBB\xBF[S]\n  K  =  42  \n"));
    EXPECT_EQ(GetPrivateProfileInt("s", "k", 0, "a.ini"), 42);
    EXPECT_EQ(GetPrivateProfileString("S", "K", "", "a.ini"), "42");
}

TEST(Profile, WritesCreateAndChangeOneLineKeepingTheRest) {
    testkit::TempGameFolder folder;
    // A missing file is created with the section and key.
    ASSERT_TRUE(WritePrivateProfileString("Game", "Speed", "3", "new.ini"));
    // With no file to copy the style from, the line ends are CRLF, and the first section gets no
    // blank line before it.
    EXPECT_EQ(folder.Read("new.ini"), "[Game]\r\nSpeed=3\r\n");

    ASSERT_TRUE(folder.Write("s.ini", kIni));
    // The whole line is replaced, so the key takes the spelling of this call and the letters after
    // the old number go too.
    ASSERT_TRUE(WritePrivateProfileString("display", "SPEED", "8", "s.ini"));   // an existing key
    ASSERT_TRUE(WritePrivateProfileString("Display", "Added", "x y", "s.ini")); // a new key
    ASSERT_TRUE(WritePrivateProfileString("Third", "K", "1", "s.ini"));         // a new section
    // "Added" goes after the last non-blank line of its section, ahead of the blank line. [Third]
    // gets a blank line of its own because the file ended on a non-blank one.
    EXPECT_EQ(folder.Read("s.ini"), "; settings\r\n"
                                    "[Display]\r\n"
                                    "ScreenWidth = 1024\r\n"
                                    "SPEED=8\r\n"
                                    "Offset=-5\r\n"
                                    "Word=abc\r\n"
                                    "Empty=\r\n"
                                    "Quoted=\"two words\"\r\n"
                                    "screenwidth=99\r\n"
                                    "Added=x y\r\n"
                                    "\r\n"
                                    "[Other]\r\n"
                                    "ScreenWidth=7\r\n"
                                    "\r\n"
                                    "[Third]\r\n"
                                    "K=1\r\n");
    EXPECT_EQ(GetPrivateProfileInt("Display", "Speed", 0, "s.ini"), 8);

    // An LF file with a byte-order mark keeps both.
    ASSERT_TRUE(folder.Write("lf.ini", "\xEF\xBB\xBF[A]\nk=1\n"));
    ASSERT_TRUE(WritePrivateProfileString("A", "k", "2", "lf.ini"));
    EXPECT_EQ(folder.Read("lf.ini"), "\xEF\xBB\xBF[A]\nk=2\n");
}

// A settings file that is there but cannot be read (the process's own memory reads as an I/O error
// at its start, even for root) is left as it is: a write fails rather than put a file of the new keys
// alone in its place.
TEST(Profile, AFileThatCannotBeReadIsNeverReplacedByTheNewKeysAlone) {
    testkit::TempGameFolder folder;
    const std::string link = folder.Path() + "/s.ini";
    ASSERT_EQ(::symlink("/proc/self/mem", link.c_str()), 0);
    const struct {
        const char* what;
        bool (*write)();
    } writes[] = {
        {"one key", [] { return WritePrivateProfileString("Game", "Speed", "3", "s.ini"); }},
        {"keys of a section", [] { return WritePrivateProfileStrings("Game", {{"Speed", "3"}}, "s.ini"); }},
        {"keys of sections", [] { return WritePrivateProfileEntries({{"Game", "Speed", "3"}}, "s.ini"); }},
    };
    for (const auto& w : writes) {
        // Cleared so that the EIO below can only come from this write. ENOENT there would mean a
        // missing file, which a write is allowed to create.
        errno = 0;
        EXPECT_FALSE(w.write()) << w.what;
        EXPECT_EQ(errno, EIO) << w.what;
        std::error_code ec;
        EXPECT_TRUE(std::filesystem::is_symlink(link, ec)) << w.what << ": the file was replaced";
    }
}

TEST(Profile, BatchWriteGivesTheFileOfOneWritePerKey) {
    testkit::TempGameFolder folder;
    // The last entry names the second one again in another case. It must find the line that the
    // second has just added and overwrite it, spelling included, rather than add another.
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"SPEED", "8"}, {"Added", "x y"}, {"Offset", "1"}, {"added", "z"}};
    ASSERT_TRUE(folder.Write("one.ini", kIni));
    for (const auto& e : entries)
        ASSERT_TRUE(WritePrivateProfileString("Display", e.first, e.second, "one.ini"));
    ASSERT_TRUE(folder.Write("batch.ini", kIni));
    ASSERT_TRUE(WritePrivateProfileStrings("Display", entries, "batch.ini"));
    EXPECT_EQ(folder.Read("batch.ini"), folder.Read("one.ini"));

    ASSERT_TRUE(WritePrivateProfileStrings("New", entries, "fresh.ini"));
    // "added=z" stands second, where "Added=x y" was put first: a repeated key changes its line
    // but not its place.
    EXPECT_EQ(folder.Read("fresh.ini"), "[New]\r\nSPEED=8\r\nadded=z\r\nOffset=1\r\n");
    // An empty key refuses the whole write.
    EXPECT_FALSE(WritePrivateProfileStrings("New", {{"k", "1"}, {"", "2"}}, "fresh.ini"));
    // The valid key came before the empty one, yet it is absent: entries are checked before the
    // file is touched.
    EXPECT_EQ(GetPrivateProfileInt("New", "k", -1, "fresh.ini"), -1);
}

} // namespace
