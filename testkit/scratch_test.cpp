/*
 * Follows scratch folders through their whole life: made empty, removed by the test, removed at
 * exit(), and swept once their process is gone. One helper forks a child that makes a folder and
 * sends its path back through a pipe; the parent then looks on disk for what the child's way of
 * ending left behind. The tests share one root folder on disk, so each clears away what it made
 * there.
 */
#include "testkit/scratch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Runs body in a forked child that makes a scratch folder, writes its path to a pipe, and ends as
// body says; returns the folder's path.
template <typename End>
fs::path FolderOfAChildThat(End end) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        const std::string made = testkit::NewScratchFolder("child").string();
        std::ofstream(fs::path(made) / "file") << "bytes";
        if (::write(fds[1], made.data(), made.size()) != ssize_t(made.size())) std::_Exit(9);
        ::close(fds[1]);
        // Must end the process: a child that returned from here would run on into the parent's
        // half of the function.
        end();
    }
    ::close(fds[1]);
    // Reading stops only when no write end is open, which is why the parent closes its own copy
    // first.
    std::string path;
    char buffer[256];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        path.append(buffer, size_t(n));
    ::close(fds[0]);
    // The child must be reaped before the path is returned: an unreaped one still answers
    // kill(pid, 0) and would count as alive in the next sweep.
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 4) << status;
    return path;
}

TEST(ScratchFolder, IsMadeEmptyUnderTheProgramsFolderAndRemovedWithItsFiles) {
    const fs::path a = testkit::NewScratchFolder("fixture"), b = testkit::NewScratchFolder("fixture");
    EXPECT_NE(a, b) << "two folders of one name in one process";
    EXPECT_EQ(a.parent_path(), testkit::ScratchRoot());
    EXPECT_EQ(testkit::ScratchRoot().filename(), "testkit_test");
    EXPECT_TRUE(fs::is_directory(a));
    EXPECT_TRUE(fs::is_empty(a));
    std::ofstream(a / "inner") << "x";
    testkit::RemoveScratchFolder(a);
    testkit::RemoveScratchFolder(a); // already gone
    EXPECT_FALSE(fs::exists(a));
    EXPECT_TRUE(fs::exists(b)) << "another folder of this process stays";
    EXPECT_EQ(testkit::RemoveAbandonedScratchFolders(), 0u) << "a live process's folder is not abandoned";
    EXPECT_TRUE(fs::exists(b));
    testkit::RemoveScratchFolder(b);
}

TEST(ScratchFolder, AChildThatEndsThroughExitLeavesNothing) {
    const fs::path made = FolderOfAChildThat([] { std::exit(4); });
    ASSERT_FALSE(made.empty());
    EXPECT_FALSE(fs::exists(made));
}

TEST(ScratchFolder, AChildThatEndsAtOnceLeavesItsFolderForTheNextOneToClear) {
    const fs::path made = FolderOfAChildThat([] { std::_Exit(4); });
    ASSERT_FALSE(made.empty());
    EXPECT_TRUE(fs::exists(made / "file")) << "no exit handler ran in the child";
    const fs::path next = testkit::NewScratchFolder("next");
    EXPECT_FALSE(fs::exists(made)) << "its process is gone";
    testkit::RemoveScratchFolder(next);
}

TEST(ScratchFolder, AForkedChildLeavesItsParentsFolders) {
    const fs::path mine = testkit::NewScratchFolder("parent");
    // The child inherits the list entry for the parent's folder, but with the parent's process
    // number, so its exit passes over it.
    const fs::path made = FolderOfAChildThat([] { std::exit(4); });
    EXPECT_FALSE(fs::exists(made));
    EXPECT_TRUE(fs::is_directory(mine)) << "the child's exit removes only what the child made";
    testkit::RemoveScratchFolder(mine);
}

TEST(ScratchFolder, OnlyFoldersNamedWithAGoneProcessAreCleared) {
    // A process number past the system's limit is never alive.
    const fs::path root = testkit::ScratchRoot();
    fs::create_directories(root);
    // The first name parses to an owner that no process has; "notes" has no dots, so its owner is
    // 0 and it is skipped; for process 1 the probe succeeds or is refused with EPERM, and both
    // count as alive.
    const fs::path gone = root / "fixture.2147483647.1", odd = root / "notes", live = root / "x.1.1";
    for (const fs::path& f : {gone, odd, live})
        fs::create_directories(f);
    EXPECT_EQ(testkit::RemoveAbandonedScratchFolders(), 1u);
    EXPECT_FALSE(fs::exists(gone));
    EXPECT_TRUE(fs::exists(odd)) << "not a scratch folder's name";
    EXPECT_TRUE(fs::exists(live)) << "process 1 is alive";
    fs::remove_all(odd);
    fs::remove_all(live);
}

} // namespace
