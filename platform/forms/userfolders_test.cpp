/*
 * Checks the folder functions through the environment variables they read, comparing the paths
 * they return and then the files and folders left on disk. Each test that depends on HOME or an
 * XDG variable sets it through Env, which puts the old value back at the end of its scope. Disk
 * work stays below a temporary folder.
 */
#include "platform/forms/userfolders.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

#include "testkit/testkit.h"

namespace forms {
namespace {

// Sets or clears an environment variable for the test's life.
class Env {
  public:
    Env(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied into a string before the change, since setenv may invalidate the pointer getenv
        // gave. An unset variable leaves old_ empty, which the destructor tells apart from one set
        // to "".
        if (const char* v = std::getenv(name)) old_ = v;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~Env() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // Kept as a bare pointer and used again in the destructor, so the name must outlive the
    // object; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(UserFolders, TheBaseDirectoriesOrTheirFallbacksUnderHome) {
    Env home("HOME", "/home/player");
    struct Case {
        std::optional<std::string> config, data;
        std::string configFolder, dataFolder;
    };
    const std::vector<Case> cases = {
        {"/cfg", "/dat", "/cfg/vasktrv", "/dat/vasktrv/spritewright"},
        {"/cfg/", "/dat/", "/cfg/vasktrv", "/dat/vasktrv/spritewright"},
        {std::nullopt, std::nullopt, "/home/player/.config/vasktrv",
         "/home/player/.local/share/vasktrv/spritewright"},
        {"", "", "/home/player/.config/vasktrv", "/home/player/.local/share/vasktrv/spritewright"},
        // A relative path is no base directory and is ignored.
        {"cfg", "dat", "/home/player/.config/vasktrv", "/home/player/.local/share/vasktrv/spritewright"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configFolder + " " + c.dataFolder);
        // Scoped to one row, so each row starts again from the outer environment.
        Env config("XDG_CONFIG_HOME", c.config), data("XDG_DATA_HOME", c.data);
        EXPECT_EQ(UserConfigFolder(), c.configFolder);
        EXPECT_EQ(UserDataFolder("spritewright"), c.dataFolder);
    }
}

TEST(UserFolders, AFirstStartSeedsTheUsersFileFromTheOneBesideTheProgram) {
    testkit::TempGameFolder folder;
    const std::string root = folder.Path();
    // The test makes no home folder itself, so the call below has to create every level down to
    // vasktrv.
    Env home("HOME", root + "/home");
    Env config("XDG_CONFIG_HOME", std::nullopt);
    ASSERT_TRUE(folder.Write("prefix/bin/Tool.INI", "[Form]\r\nKey=beside\r\n"));

    const std::string path = UserSettingsFile("Tool.INI", root + "/prefix/bin/Tool.INI");
    EXPECT_EQ(path, root + "/home/.config/vasktrv/Tool.INI");
    EXPECT_EQ(folder.Read("home/.config/vasktrv/Tool.INI"), "[Form]\r\nKey=beside\r\n");
    struct stat st;
    ASSERT_EQ(::stat((root + "/home/.config/vasktrv").c_str(), &st), 0);
    // The mask drops the file type bits; 0700 leaves access to the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // From then on the user's file holds: a later start does not copy over it.
    ASSERT_TRUE(folder.Write("home/.config/vasktrv/Tool.INI", "[Form]\r\nKey=mine\r\n"));
    UserSettingsFile("Tool.INI", root + "/prefix/bin/Tool.INI");
    EXPECT_EQ(folder.Read("home/.config/vasktrv/Tool.INI"), "[Form]\r\nKey=mine\r\n");
    // Without a file beside the program there is nothing to seed, and none is made up.
    EXPECT_EQ(UserSettingsFile("Other.INI", root + "/prefix/bin/Other.INI"),
              root + "/home/.config/vasktrv/Other.INI");
    EXPECT_FALSE(std::filesystem::exists(root + "/home/.config/vasktrv/Other.INI"));
    // Seeding copies: the file beside the program stays where it was, unchanged.
    EXPECT_EQ(folder.Read("prefix/bin/Tool.INI"), "[Form]\r\nKey=beside\r\n");
}

TEST(UserFolders, MakeFoldersMakesEveryMissingLevel) {
    testkit::TempGameFolder folder;
    EXPECT_TRUE(MakeFolders(folder.Path() + "/a/b/c"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() + "/a/b/c"));
    // Folders that already exist count as success.
    EXPECT_TRUE(MakeFolders(folder.Path() + "/a/b/c"));
    ASSERT_TRUE(folder.Write("file", "x"));
    // A plain file blocks the path, both as a parent and, next, as the final name, so existing is
    // not enough: it must be a folder.
    EXPECT_FALSE(MakeFolders(folder.Path() + "/file/d"));
    EXPECT_FALSE(MakeFolders(folder.Path() + "/file"));
}

} // namespace
} // namespace forms
