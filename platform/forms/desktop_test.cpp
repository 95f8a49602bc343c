#include "platform/forms/desktop.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

#include "testkit/testkit.h"

namespace forms {
namespace {

// The opener found on a search path of the test's own: a script that writes down its argument and
// ends with the given code, or none at all.
class Opener : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const char* p = std::getenv("PATH")) oldPath_ = p;
        setenv("PATH", (folder.Path() + "/bin:/usr/bin:/bin").c_str(), 1);
    }
    void TearDown() override { setenv("PATH", oldPath_.c_str(), 1); }
    void Script(const std::string& body) {
        ASSERT_TRUE(folder.Write("bin/xdg-open", "#!/bin/sh\n" + body + "\n"));
        std::filesystem::permissions(folder.Path() + "/bin/xdg-open", std::filesystem::perms::owner_all);
    }
    std::string Opened() {
        for (int i = 0; i < 100 && folder.Read("opened").empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return folder.Read("opened");
    }

    testkit::TempGameFolder folder;
    std::string oldPath_;
};

TEST_F(Opener, TheTargetIsTheOpenersOneArgument) {
    Script("printf '%s|%s' \"$1\" \"$#\" > '" + folder.Path() + "/opened'");
    EXPECT_EQ(FindDesktopOpener(), folder.Path() + "/bin/xdg-open");
    EXPECT_EQ(OpenWithDesktop(folder.Path() + "/a page; rm -rf x.htm"), OpenResult::Opened);
    EXPECT_EQ(Opened(), folder.Path() + "/a page; rm -rf x.htm|1");
}

TEST_F(Opener, AMissingOrFailingOpenerIsSaidPlainly) {
    // None on the path (the system's own folders on this path hold none either, or the test is moot).
    setenv("PATH", (folder.Path() + "/bin").c_str(), 1);
    EXPECT_EQ(FindDesktopOpener(), "");
    EXPECT_EQ(OpenWithDesktop("/tmp/guide.htm"), OpenResult::NoOpener);
    EXPECT_EQ(DesktopOpenError(OpenResult::NoOpener, "/tmp/guide.htm"),
              "/tmp/guide.htm cannot be opened: no desktop opener is installed (xdg-open, from the package "
              "xdg-utils).");
    // One that is not executable is none either; one that ends with a failure failed.
    ASSERT_TRUE(folder.Write("bin/xdg-open", "#!/bin/sh\nexit 0\n"));
    EXPECT_EQ(OpenWithDesktop("/tmp/guide.htm"), OpenResult::NoOpener);
    // One that cannot be started (its interpreter is missing) failed, and says so at once.
    ASSERT_TRUE(folder.Write("bin/xdg-open", "#!/no/such/shell\nexit 0\n"));
    std::filesystem::permissions(folder.Path() + "/bin/xdg-open", std::filesystem::perms::owner_all);
    EXPECT_EQ(OpenWithDesktop("/tmp/guide.htm"), OpenResult::Failed);
    EXPECT_NE(DesktopOpenError(OpenResult::Failed, "/tmp/guide.htm").find("could not open /tmp/guide.htm"),
              std::string::npos);
    // The current folder (the game folder) on the path is never searched.
    ASSERT_TRUE(folder.Write("xdg-open", "#!/bin/sh\nexit 0\n"));
    std::filesystem::permissions(folder.Path() + "/xdg-open", std::filesystem::perms::owner_all);
    setenv("PATH", ":.", 1);
    EXPECT_EQ(FindDesktopOpener(), "");
}

TEST_F(Opener, TheOpenerIsNeverWaitedFor) {
    // Busy with a viewer, or failing later on its own: the caller is back at once either way.
    for (const char* body : {"sleep 2", "sleep 1; exit 3"}) {
        Script(body);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(OpenWithDesktop("/tmp/guide.htm"), OpenResult::Opened) << body;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100)) << body;
    }
}

} // namespace
} // namespace forms
