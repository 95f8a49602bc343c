/*
 * Works out the user's settings and data folders from the XDG variables, the home folder or fixed
 * fallbacks. The two folder functions only build paths; UserSettingsFile also makes its folder and
 * copies in a seed file the first time.
 */
#include "platform/forms/userfolders.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/winsys/files.h"

namespace forms {

namespace {

constexpr const char* kSuite = "vasktrv";

// An unset or empty HOME falls back to the user's entry in the password database; the result is
// empty when that fails too.
std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    std::vector<char> buffer(16384);
    passwd entry{}, *found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && *found->pw_dir)
        return found->pw_dir;
    return {};
}

// The variable's folder when it is an absolute path (relative ones are invalid and ignored), else
// the fallback under the home folder.
std::string BaseFolder(const char* variable, const char* underHome) {
    if (const char* v = std::getenv(variable); v && v[0] == '/') return v;
    const std::string home = HomeFolder();
    // With no home folder the path stays relative, such as ".config", and depends on the current
    // folder.
    return home.empty() ? std::string(underHome) : home + "/" + underHome;
}

std::string Join(const std::string& folder, const std::string& name) {
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

} // namespace

std::string UserConfigFolder() {
    return Join(BaseFolder("XDG_CONFIG_HOME", ".config"), kSuite);
}

std::string UserDataFolder(const std::string& program) {
    return Join(Join(BaseFolder("XDG_DATA_HOME", ".local/share"), kSuite), program);
}

bool MakeFolders(const std::string& folder) {
    if (folder.empty()) return false;
    struct stat st;
    // Starts at 1 to pass over the root slash: "/a/b" makes "/a", then "/a/b".
    for (size_t at = folder.find('/', 1);; at = folder.find('/', at + 1)) {
        const std::string part = at == std::string::npos ? folder : folder.substr(0, at);
        // EEXIST is accepted because another process may make the folder between the two calls.
        if (::stat(part.c_str(), &st) != 0 && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (at == std::string::npos) break;
    }
    // The loop also accepts a plain file of that name, so only this check proves it is a folder.
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Returns the path even when the folder or the copy fails, so the caller learns of it on opening
// the file. A file already there is left as it is.
std::string UserSettingsFile(const std::string& name, const std::string& seed) {
    const std::string folder = UserConfigFolder();
    const std::string path = Join(folder, name);
    if (winsys::FileExists(path) || !MakeFolders(folder)) return path;
    if (!seed.empty() && winsys::FileExists(seed)) winsys::CopyFile(seed, path, true);
    return path;
}

} // namespace forms
