// Game-folder files: data paths written for a case-blind file system with backslashes are mapped
// onto what is on disk, and every write goes through a temporary file and a rename.
#include "platform/winsys/files.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace winsys {
namespace {

namespace fs = std::filesystem;

bool SameBlind(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x += 32;
        if (y >= 'A' && y <= 'Z') y += 32;
        if (x != y) return false;
    }
    return true;
}

bool Exists(const std::string& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

std::vector<std::string> Split(const std::string& p) {
    std::vector<std::string> parts;
    size_t i = 0;
    while (i <= p.size()) {
        size_t j = p.find('/', i);
        if (j == std::string::npos) j = p.size();
        std::string c = p.substr(i, j - i);
        if (!c.empty() && c != ".") parts.push_back(c);
        i = j + 1;
    }
    return parts;
}

// The on-disk name in dir matching name: the exact name first, then the first case-blind match.
bool MatchComponent(const std::string& dir, const std::string& name, std::string& found) {
    std::string base = dir.empty() ? "." : dir;
    std::string exact = dir.empty() ? name : (dir == "/" ? "/" + name : dir + "/" + name);
    if (Exists(exact)) {
        found = name;
        return true;
    }
    DIR* d = ::opendir(base.c_str());
    if (!d) return false;
    bool ok = false;
    while (dirent* ent = ::readdir(d)) {
        if (SameBlind(ent->d_name, name)) {
            found = ent->d_name;
            ok = true;
            break;
        }
    }
    ::closedir(d);
    return ok;
}

std::string Join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir == "/") return "/" + name;
    return dir + "/" + name;
}

// Each component matched case-blind in turn from dir ("" the current directory, "/" the root).
std::string ResolveComponents(std::string dir, const std::vector<std::string>& parts) {
    bool matching = true;
    for (const std::string& c : parts) {
        std::string found = c;
        if (c == "..")
            matching = matching && Exists(Join(dir, c));
        else if (matching && !MatchComponent(dir, c, found))
            matching = false, found = c;
        dir = Join(dir, found);
    }
    return dir.empty() ? "." : dir;
}

} // namespace

std::string GetCurrentDirectory() {
    std::error_code ec;
    std::string cwd = fs::current_path(ec).string();
    while (cwd.size() > 1 && cwd.back() == '/')
        cwd.pop_back();
    return cwd;
}

bool IsUsableFolderPath(const std::string& folder) {
    return !folder.empty() && folder.size() <= kLongestUsableFolder && folder.find('\0') == std::string::npos;
}

std::string FolderPathRefusal(const std::string& folder) {
    if (folder.empty()) return "The current folder cannot be read, so it cannot be the game folder.";
    return "The game folder's path is " + std::to_string(folder.size()) +
           " characters long; a game folder's path may have at most " + std::to_string(kLongestUsableFolder) +
           ". Move the game folder higher up and start again from inside it:\n" + folder.substr(0, 100) +
           "..."; // a box shows so much of an unbroken path on one line
}

std::string ResolvePath(const std::string& path) {
    std::string p = path;
    for (char& c : p)
        if (c == '\\') c = '/';
    if (p.empty()) return p;

    std::vector<std::string> parts = Split(p);
    std::string dir;
    if (p[0] == '/') {
        // Absolute when it lies under the current directory or its first folder exists at the root
        // (so a new file in an existing folder elsewhere stays there); otherwise the data's
        // "\game data\..." form, which means the current directory.
        std::string cwd = GetCurrentDirectory();
        std::string found;
        bool underCwd = p.size() > cwd.size() && p.compare(0, cwd.size(), cwd) == 0 && p[cwd.size()] == '/';
        // A move, not a copy of "/": GCC 12 misreads that copy's overlap.
        if (underCwd || parts.empty() || MatchComponent("/", parts[0], found)) dir = std::string(1, '/');
    }

    return ResolveComponents(dir, parts);
}

std::string PathIn(const std::string& folder, const std::string& relative) {
    std::string p = folder + "/" + relative;
    for (char& c : p)
        if (c == '\\') c = '/';
    // An absolute folder stays absolute whether or not it exists yet; a relative one is taken from
    // the current directory, as any relative path is.
    std::string dir;
    if (!folder.empty() && (folder[0] == '/' || folder[0] == '\\')) dir = std::string(1, '/');
    return ResolveComponents(dir, Split(p));
}

std::string ProgramFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return GetCurrentDirectory();
    std::string folder = exe.parent_path().string();
    return folder.empty() ? std::string(1, '/') : folder;
}

bool PathIsInside(const std::string& path, const std::string& folder) {
    if (path.empty() || folder.empty()) return false;
    std::string p = path;
    for (char& c : p)
        if (c == '\\') c = '/';
    for (const std::string& c : Split(p))
        if (c == "..") return false;
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    auto canon = [&](const std::string& s) {
        fs::path r = ResolvePath(s);
        if (r.is_relative()) r = cwd / r;
        return fs::weakly_canonical(r, ec).lexically_normal();
    };
    fs::path inner = canon(p);
    if (ec) return false;
    fs::path outer = canon(folder);
    if (ec) return false;
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (o->empty()) continue; // the trailing "" of a path ending in a separator
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}

namespace {
OpenTrace gOpenTrace = nullptr;
}

void SetOpenTrace(OpenTrace trace) {
    gOpenTrace = trace;
}

FILE* OpenFile(const std::string& path, const char* mode) {
    const std::string resolved = ResolvePath(path);
    if (gOpenTrace) gOpenTrace(resolved, mode);
    return std::fopen(resolved.c_str(), mode);
}

bool FileExists(const std::string& path) {
    struct stat st;
    return ::stat(ResolvePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool RemoveFile(const std::string& path) {
    return ::unlink(ResolvePath(path).c_str()) == 0;
}

namespace {

std::string gFailingName;
int gFailingError = 0;

// True, with errno set, when the test's failing writes take this target.
bool WriteFails(const std::string& resolved) {
    if (gFailingError == 0 || resolved.size() < gFailingName.size()) return false;
    if (strncasecmp(resolved.c_str() + resolved.size() - gFailingName.size(), gFailingName.c_str(),
                    gFailingName.size()) != 0)
        return false;
    errno = gFailingError;
    return true;
}

} // namespace

void FailWrites(const std::string& nameEnd, int error) {
    gFailingName = nameEnd;
    gFailingError = error;
}

bool RenameFile(const std::string& from, const std::string& to) {
    const std::string target = ResolvePath(to);
    if (WriteFails(target)) return false;
    return ::rename(ResolvePath(from).c_str(), target.c_str()) == 0;
}

bool CreateDirectory(const std::string& path) {
    std::string p = ResolvePath(path);
    if (::mkdir(p.c_str(), 0755) == 0) return true;
    struct stat st;
    return errno == EEXIST && ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool WriteFileAtomic(const std::string& path, const void* data, size_t size) {
    std::string target = ResolvePath(path);
    std::string tmpl = target + ".tmpXXXXXX";
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0) return false;
    struct stat st;
    mode_t mode = 0644;
    if (::stat(target.c_str(), &st) == 0) mode = st.st_mode & 07777;
    ::fchmod(fd, mode);
    const uint8_t* p = static_cast<const uint8_t*>(data);
    const bool failing = WriteFails(target);
    size_t left = failing ? size / 2 : size;
    bool ok = true;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            ok = false;
            break;
        }
        p += n, left -= size_t(n);
    }
    if (ok && failing) {
        ok = false;
        WriteFails(target);
    }
    // The data reaches the disk before the name does, and the folder's new entry after it, so a
    // power loss leaves the old file or the whole new one, never an empty or torn one.
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (!ok || ::rename(tmpl.c_str(), target.c_str()) != 0) {
        // The caller tells the reason: errno is the failure's, not the clean-up's.
        const int error = errno;
        ::unlink(tmpl.c_str());
        errno = error;
        return false;
    }
    std::string folder = std::filesystem::path(target).parent_path().string();
    if (folder.empty()) folder = std::string(1, '.'); // a move: GCC 12 misreads a copy of "."
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir); // the file is in place either way; this only makes its entry durable
        ::close(dir);
    }
    return true;
}

namespace {
constexpr int64_t kEpochDifference = 11644473600LL; // seconds from 1601-01-01 to 1970-01-01
}

bool GetFileTime(const std::string& path, uint64_t& lastWrite) {
    struct stat st;
    if (::stat(ResolvePath(path).c_str(), &st) != 0) return false;
    lastWrite = uint64_t(int64_t(st.st_mtim.tv_sec) + kEpochDifference) * 10000000ull +
                uint64_t(st.st_mtim.tv_nsec / 100);
    return true;
}

bool SetFileTime(const std::string& path, uint64_t lastWrite) {
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = time_t(int64_t(lastWrite / 10000000ull) - kEpochDifference);
    times[1].tv_nsec = long(lastWrite % 10000000ull) * 100;
    return ::utimensat(AT_FDCWD, ResolvePath(path).c_str(), times, 0) == 0;
}

bool CopyFile(const std::string& from, const std::string& to, bool failIfExists) {
    if (failIfExists && Exists(ResolvePath(to))) return false;
    FILE* in = OpenFile(from, "rb");
    if (!in) return false;
    std::vector<uint8_t> bytes;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, in)) > 0)
        bytes.insert(bytes.end(), buf, buf + n);
    bool readOk = !std::ferror(in);
    std::fclose(in);
    if (!readOk || !WriteFileAtomic(to, bytes.data(), bytes.size())) return false;
    // A copy keeps the source's last-write time, as the system's copy does.
    uint64_t t;
    if (GetFileTime(from, t)) SetFileTime(to, t);
    return true;
}

bool StartProgram(const std::string& program, const std::vector<std::string>& args) {
    if (program.empty()) return false;
    std::vector<std::string> owned;
    owned.push_back(program);
    owned.insert(owned.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : owned)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    pid_t pid;
    if (::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    // Reap it when it ends, without waiting here and without touching the process's SIGCHLD.
    std::thread([pid] {
        int status;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

bool ShellOpen(const std::string& path) {
    return StartProgram("xdg-open", {ResolvePath(path)});
}

bool ShellExplore(const std::string& folder) {
    return StartProgram("xdg-open", {ResolvePath(folder)});
}

} // namespace winsys
