// Files of the game folder: path resolution, profile (INI) functions, file times, file copy and
// the shell's open and explore verbs.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace winsys {

// The current directory with no trailing separator (at most 259 characters are kept by callers).
std::string GetCurrentDirectory();

// The longest path the system opens.
inline constexpr size_t kLongestFolderPath = 4095;
// The longest game folder the programs' own files can be written in: every file they write has a
// name of at most 64 characters below the folder, and is written under a temporary name 10
// characters longer, all within kLongestFolderPath.
inline constexpr size_t kOwnFileNameRoom = 1 + 64 + 10;
inline constexpr size_t kLongestUsableFolder = kLongestFolderPath - kOwnFileNameRoom; // 4020
// Whether a folder path is known (not empty) and no longer than kLongestUsableFolder.
bool IsUsableFolderPath(const std::string& folder);
// What every program tells when its game folder's path is not usable.
std::string FolderPathRefusal(const std::string& folder);

// Turns a path as the data writes it ("\game data\VASKGAME.INI", "Game Data/Graphics/x.shp") into
// the path on disk: backslashes become slashes, a leading separator means the current directory
// unless the path already lies under it or is an absolute path that exists, and each component is
// matched case-insensitively against what is on disk (the exact name first). Components that do
// not exist keep their given case, so a new file inside an existing folder takes that folder's case.
std::string ResolvePath(const std::string& path);

// A path given relative to a folder ("\game data\oobs", "Pm00012.lbm"), joined to it and resolved
// as ResolvePath does, without the current directory playing any part: the companion programs
// address the game folder and the folders a user picks this way and never change folder.
std::string PathIn(const std::string& folder, const std::string& relative);
// The folder that holds the running program's file, without a trailing separator.
std::string ProgramFolder();

// True when the path, resolved, lies inside the folder (no "..", no symbolic way out).
bool PathIsInside(const std::string& path, const std::string& folder);

// fopen on the resolved path.
FILE* OpenFile(const std::string& path, const char* mode);
// Called by OpenFile with the resolved path and the mode, opened or not; null turns it off. Tests
// list with it the files a screen opens.
using OpenTrace = void (*)(const std::string& resolved, const char* mode);
void SetOpenTrace(OpenTrace trace);
bool FileExists(const std::string& path);
bool RemoveFile(const std::string& path);
// Renames over an existing file (atomic on one file system).
bool RenameFile(const std::string& from, const std::string& to);
bool CreateDirectory(const std::string& path);
// Writes the bytes to a temporary file beside the target, then renames it over the target, so a
// failed write leaves the old file as it was. On failure errno tells why.
bool WriteFileAtomic(const std::string& path, const void* data, size_t size);
// For tests of what the programs do when a write fails: from now on every atomic write and every
// rename whose target, resolved, ends in nameEnd (compared without regard to case; "" is every
// file) fails with the error, as on a full disk: half the bytes reach the temporary file, which is
// then removed, and the target keeps what it held. An error of 0 ends it.
void FailWrites(const std::string& nameEnd, int error);

// Profile functions with Windows semantics: sections and keys compared case-blind; a missing file,
// section or key gives the default; the integer is the leading number of the value (sign allowed,
// 0 when it starts with no digit); a write creates the file, the section or the key as needed and
// keeps every other line.
int32_t GetPrivateProfileInt(const std::string& section, const std::string& key, int32_t defaultValue,
                             const std::string& path);
std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, const std::string& path);
bool WritePrivateProfileString(const std::string& section, const std::string& key, const std::string& value,
                               const std::string& path);
// Several keys of one section in one atomic write, with the result of one write per key in order.
bool WritePrivateProfileStrings(const std::string& section,
                                const std::vector<std::pair<std::string, std::string>>& entries,
                                const std::string& path);
// Keys of any sections in one atomic write, as one write per key in order would leave the file.
struct ProfileEntry {
    std::string section, key, value;
};
bool WritePrivateProfileEntries(const std::vector<ProfileEntry>& entries, const std::string& path);

// File times as Windows FILETIME values (100 ns since 1601-01-01 UTC); false when the file is missing.
bool GetFileTime(const std::string& path, uint64_t& lastWrite);
bool SetFileTime(const std::string& path, uint64_t lastWrite);

// Copies a file; with failIfExists an existing target is left alone and false returned.
bool CopyFile(const std::string& from, const std::string& to, bool failIfExists);

// The shell's verbs: open a document with its default program, explore a folder. The program is
// started with an argument vector, never through a shell, and the call does not wait for it.
bool ShellOpen(const std::string& path);
bool ShellExplore(const std::string& folder);
// Starts a program with arguments (no shell), not waiting. False when it cannot be started.
bool StartProgram(const std::string& program, const std::vector<std::string>& args);

} // namespace winsys
