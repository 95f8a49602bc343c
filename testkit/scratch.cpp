#include "testkit/scratch.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <mutex>
#include <signal.h>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace testkit {

namespace fs = std::filesystem;

namespace {

// The folders this process made and has not removed. Its destructor runs when the process ends
// through exit(), also in a death test's child; a forked child inherits the parent's entries and
// leaves them, as they are the parent's.
struct MadeFolders {
    std::mutex lock;
    std::vector<std::pair<fs::path, pid_t>> folders;
    ~MadeFolders() {
        const pid_t self = ::getpid();
        std::error_code ec;
        for (const auto& [folder, owner] : folders)
            if (owner == self) fs::remove_all(folder, ec);
    }
};

MadeFolders& Made() {
    static MadeFolders made;
    return made;
}

// The process in <name>.<pid>.<serial>; 0 when the name is not a scratch folder's.
pid_t OwnerOf(std::string_view entry) {
    const size_t serialDot = entry.rfind('.');
    if (serialDot == std::string_view::npos || serialDot == 0) return 0;
    const size_t pidDot = entry.rfind('.', serialDot - 1);
    if (pidDot == std::string_view::npos) return 0;
    long pid = 0;
    const char* first = entry.data() + pidDot + 1;
    const char* last = entry.data() + serialDot;
    const auto [end, error] = std::from_chars(first, last, pid);
    if (error != std::errc() || end != last || pid <= 0) return 0;
    return pid_t(pid);
}

bool Alive(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

bool MadeHere(const fs::path& folder) {
    MadeFolders& made = Made();
    std::lock_guard guard(made.lock);
    for (const auto& entry : made.folders)
        if (entry.first == folder) return true;
    return false;
}

} // namespace

fs::path ScratchRoot() {
    // Whole, so that a path the tests compare or chdir to is the one made.
    return fs::weakly_canonical(fs::temp_directory_path()) / "vask-tests" / program_invocation_short_name;
}

size_t RemoveAbandonedScratchFolders() {
    std::error_code ec;
    const fs::path root = ScratchRoot();
    const pid_t self = ::getpid();
    size_t removed = 0;
    std::vector<fs::path> abandoned;
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const pid_t owner = OwnerOf(it->path().filename().native());
        if (owner == 0) continue;
        // A folder named with this process's number that it did not make is an earlier process's
        // that had the same number.
        if (owner == self ? !MadeHere(it->path()) : !Alive(owner)) abandoned.push_back(it->path());
    }
    for (const fs::path& folder : abandoned)
        if (fs::remove_all(folder, ec) > 0 && !ec) ++removed;
    return removed;
}

fs::path NewScratchFolder(const std::string& name) {
    static std::atomic<unsigned> serial{0};
    RemoveAbandonedScratchFolders();
    const fs::path folder =
        ScratchRoot() / (name + "." + std::to_string(::getpid()) + "." + std::to_string(++serial));
    fs::remove_all(folder);
    fs::create_directories(folder);
    MadeFolders& made = Made();
    std::lock_guard guard(made.lock);
    made.folders.emplace_back(folder, ::getpid());
    return folder;
}

void RemoveScratchFolder(const fs::path& folder) {
    std::error_code ec;
    fs::remove_all(folder, ec);
    {
        MadeFolders& made = Made();
        std::lock_guard guard(made.lock);
        std::erase_if(made.folders, [&](const auto& entry) { return entry.first == folder; });
    }
    // A death test's child that ended at once is gone by the time its parent tears down.
    RemoveAbandonedScratchFolders();
}

} // namespace testkit
