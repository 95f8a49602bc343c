#include "platform/forms/desktop.h"

#include <cerrno>
#include <cstdlib>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace forms {

namespace {

bool IsExecutable(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

} // namespace

std::string FindDesktopOpener() {
    const char* path = std::getenv("PATH");
    const std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t at = 0;
    while (at <= folders.size()) {
        size_t end = folders.find(':', at);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = folders.substr(at, end - at);
        // An empty entry is the current folder, the game folder: never a place to take a program from.
        if (!folder.empty() && folder[0] == '/') {
            const std::string candidate = folder + "/" + kDesktopOpener;
            if (IsExecutable(candidate)) return candidate;
        }
        at = end + 1;
    }
    return {};
}

OpenResult OpenWithDesktop(const std::string& target) {
    const std::string opener = FindDesktopOpener();
    if (opener.empty()) return OpenResult::NoOpener;
    std::vector<std::string> owned = {opener, target};
    std::vector<char*> argv = {owned[0].data(), owned[1].data(), nullptr};
    // posix_spawn reports an opener that cannot be started at once; what the opener does then is
    // its own business and is never waited for here, so the caller's window keeps repainting.
    pid_t pid;
    if (::posix_spawn(&pid, opener.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return OpenResult::Failed;
    std::thread([pid] {
        int status;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return OpenResult::Opened;
}

std::string DesktopOpenError(OpenResult result, const std::string& target) {
    switch (result) {
    case OpenResult::NoOpener:
        return target + " cannot be opened: no desktop opener is installed (" + kDesktopOpener +
               ", from the package xdg-utils).";
    case OpenResult::Failed:
        return std::string("The desktop opener ") + kDesktopOpener + " could not open " + target +
               ": no program to show it may be set up.";
    case OpenResult::Opened:
        break;
    }
    return {};
}

} // namespace forms
