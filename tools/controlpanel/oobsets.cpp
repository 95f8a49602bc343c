/*
 * Lists, checks and copies sets of OOB files, and keeps the state behind the manager window.
 * Control runs from a pick or a restore, which sets source, through ActionSelectFiles, which fills
 * files from it, to ActionCopyFiles, which hands both to CopyOobSet and reports the result in
 * message boxes. Listing is looser than copying, so misnamed or wrongly sized files show up in the
 * list and are then reported as skipped. FormShow has to run before an install, since it sets the
 * destination.
 */
#include "tools/controlpanel/oobsets.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <strings.h>
#include <system_error>

#include "game/forces/ooblayout.h"
#include "platform/forms/messages.h"
#include "platform/winsys/files.h"

namespace controlpanel {

namespace fs = std::filesystem;

namespace {

bool StartsWithBlind(const std::string& s, const char* head) {
    const size_t n = std::char_traits<char>::length(head);
    return s.size() >= n && strncasecmp(s.c_str(), head, n) == 0;
}

bool EndsWithBlind(const std::string& s, const char* tail) {
    const size_t n = std::char_traits<char>::length(tail);
    // The length test must come first: for a name shorter than the tail, the pointer would land
    // before the start of the string.
    return s.size() >= n && strcasecmp(s.c_str() + s.size() - n, tail) == 0;
}

// Reads at most limit bytes; false when the file cannot be read.
bool ReadAtMost(const std::string& path, size_t limit, std::vector<uint8_t>& bytes) {
    bytes.clear();
    FILE* f = winsys::OpenFile(path, "rb");
    if (!f) return false;
    bytes.resize(limit);
    const size_t n = std::fread(bytes.data(), 1, limit, f);
    // Reaching the end of the file early is no error, so a short file succeeds with fewer bytes;
    // only a read error gives false.
    const bool ok = !std::ferror(f);
    std::fclose(f);
    bytes.resize(n);
    return ok;
}

// The first free "backup N" under the root, made; empty when none can be made.
std::string MakeBackupSet(const std::string& backupRoot) {
    std::error_code ec;
    for (int n = 1; n <= kMaxBackupSets; ++n) {
        const std::string folder = winsys::PathIn(backupRoot, "backup " + std::to_string(n));
        // Gaps are reused: with "backup 1" and "backup 3" present, the new set is "backup 2".
        if (fs::exists(folder, ec)) continue;
        if (fs::create_directories(folder, ec) && !ec) return folder;
        return {};
    }
    return {};
}

} // namespace

std::vector<std::string> ListOobSetFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code forms keep a missing or unreadable folder from throwing; ec is set and the
    // loop does not start, or ends where it is.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        // Digits are not checked here, so "obat12.obf" is listed and OobFileRefusal later gives
        // the reason it isn't copied.
        if (!StartsWithBlind(name, "obat") || !EndsWithBlind(name, ".obf") || name.size() < 8) continue;
        std::error_code st;
        if (!it->is_regular_file(st)) continue;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int c = strcasecmp(a.c_str(), b.c_str());
        // Names equal but for case, such as "OBAT001.OBF" and "obat001.obf", fall back to byte
        // order, so the result doesn't depend on the order the folder was read in.
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

std::string OobFileRefusal(const std::string& name, unsigned long long size) {
    // 4 + 3 + 4 = 11 characters. The size test guards the iterators behind it, which reach up to
    // position 7.
    const bool named =
        name.size() == 11 && StartsWithBlind(name, "obat") && EndsWithBlind(name, ".obf") &&
        std::all_of(name.begin() + 4, name.begin() + 7, [](char c) { return c >= '0' && c <= '9'; });
    if (!named) return "not named obat, three digits and .obf";
    if (size != kOobFileSize) return std::to_string(size) + " bytes, not " + std::to_string(kOobFileSize);
    return {};
}

SetCopyResult CopyOobSet(const std::string& source, const std::vector<std::string>& names,
                         const std::string& destination, const std::string& backupRoot,
                         const std::function<void(const std::string&)>& progress,
                         const std::function<void(const std::string&)>& failure) {
    SetCopyResult r;
    int keptFiles = 0;
    for (const std::string& name : names) {
        if (progress) progress(name);
        const std::string from = winsys::PathIn(source, name);
        // The failure box gives the system's reason: errno as the failing call left it, 0 for a
        // file refused for its size.
        errno = 0;
        auto fail = [&] {
            // errno is saved around push_back, which may allocate and change it before the failure
            // callback reads it.
            const int error = errno;
            r.failed.push_back(from);
            errno = error;
            if (failure) failure(from);
        };
        // One byte more than an OOB file tells a longer file from a whole one.
        std::vector<uint8_t> bytes;
        if (!ReadAtMost(from, kOobFileSize + 1, bytes)) {
            fail();
            continue;
        }
        std::error_code ec;
        // The read stops one byte past a whole file, so for a longer one the true size is asked of
        // the file system, for the refusal text. If that fails, the bytes read, kOobFileSize + 1,
        // still get it refused.
        const unsigned long long size = bytes.size() > kOobFileSize ? fs::file_size(from, ec) : bytes.size();
        const std::string refusal = OobFileRefusal(name, ec ? bytes.size() : size);
        if (!refusal.empty()) {
            r.skipped.push_back(name + ": " + refusal);
            continue;
        }
        const std::string to = winsys::PathIn(destination, name);
        // For a missing file, status returns "not found" instead of throwing, and both checks
        // below are passed over straight to the write.
        const fs::file_status there = fs::status(to, ec);
        if (fs::exists(there) && !fs::is_regular_file(there)) {
            errno = fs::is_directory(there) ? EISDIR : EEXIST; // what a write over it would meet
            fail();
            continue;
        }
        if (fs::exists(there)) {
            std::vector<uint8_t> old;
            // An existing file that can't be read counts as different, so it must be backed up
            // before it may be replaced.
            const bool same = ReadAtMost(to, kOobFileSize + 1, old) && old == bytes;
            if (!same) {
                // Made at the first file that needs keeping and shared by the later ones, so a run
                // that replaces nothing different creates no folder.
                if (r.backupFolder.empty()) r.backupFolder = MakeBackupSet(backupRoot);
                const std::string kept =
                    r.backupFolder.empty() ? std::string() : winsys::PathIn(r.backupFolder, name);
                // Without a kept copy the old file is not overwritten; the name counts as failed
                // and the loop goes on.
                if (kept.empty() || !winsys::CopyFile(to, kept, true)) {
                    fail();
                    continue;
                }
                ++keptFiles;
            }
        }
        // Identical files are written and counted too, so copied is the number of files put in
        // place, not of files changed.
        if (!winsys::WriteFileAtomic(to, bytes.data(), bytes.size())) {
            fail();
            continue;
        }
        ++r.copied;
    }
    // A backup set that kept nothing is no set.
    if (!r.backupFolder.empty() && keptFiles == 0) {
        std::error_code ec;
        // Clearing the path as well keeps the closing message from naming a set that holds
        // nothing.
        fs::remove(r.backupFolder, ec);
        r.backupFolder.clear();
    }
    return r;
}

OobSetManager::OobSetManager(std::string gameFolder) : gameFolder_(std::move(gameFolder)) {}

void OobSetManager::FormShow() {
    lastListed = kDefaultOobSet;
    dialogFolder = winsys::PathIn(gameFolder_, kDefaultOobSet);
    destination = winsys::PathIn(gameFolder_, kOobFolder);
    source = dialogFolder;
    ActionSelectFiles();
    // Install is for picked sets; the default set just listed goes in through the restore action.
    installEnabled = false;
}

void OobSetManager::ActionSelectFiles() {
    files = ListOobSetFiles(source);
    lastListed = source;
    sourceText = "Source Dir: " + source;
}

void OobSetManager::BeginPickFolder() {
    dialogFolder = winsys::PathIn(gameFolder_, kCustomOobSets);
    source = dialogFolder;
}

void OobSetManager::PickedFile(const std::string& path) {
    if (path.empty()) return;
    // The chosen file only points at its folder: the whole set there is listed, whichever file was
    // picked.
    source = fs::path(path).parent_path().string();
    ActionSelectFiles();
    installEnabled = true;
}

bool OobSetManager::BitBtnInstallClick() {
    if (!forms::ConfirmYesNo("Install these Custom OOBs?", "Install")) return false;
    ActionCopyFiles();
    return true;
}

bool OobSetManager::ActionRestoreDefaultOOBS() {
    if (!forms::ConfirmYesNo("Restore the default OOB set?", "Restore")) return false;
    ActionSetFactoryDefaults();
    return true;
}

// Sets source and destination itself, so a custom set picked earlier has no effect. The list must
// be rebuilt between setting source and copying, because ActionCopyFiles takes the names from
// files.
void OobSetManager::ActionSetFactoryDefaults() {
    installEnabled = false;
    source = winsys::PathIn(gameFolder_, kDefaultOobSet);
    dialogFolder = source;
    destination = winsys::PathIn(gameFolder_, kOobFolder);
    ActionSelectFiles();
    ActionCopyFiles();
}

// Boxes appear in a fixed order: one per failure while copying, then one for the skipped files if
// there are any, then the total, shown even for 0 files. Backups go beside the custom sets, where
// the pick dialog opens.
void OobSetManager::ActionCopyFiles() {
    lastCopy = CopyOobSet(
        source, files, destination, winsys::PathIn(gameFolder_, kCustomOobSets),
        [this](const std::string& name) {
            sourceText = "Copying File : " + name;
            if (onProgress) onProgress(sourceText);
        },
        [](const std::string& from) {
            forms::ShowMessageBox(forms::WithReason("Error copying " + from, errno), "ERROR!",
                                  forms::BoxIcon::Error, forms::BoxButtons::Ok);
        });
    if (!lastCopy.skipped.empty()) {
        std::string text = "These files are no OOB files of this game and were not copied:";
        for (const std::string& s : lastCopy.skipped)
            text += "\n" + s;
        forms::WarningBox(text, "Files Skipped");
    }
    std::string done = std::to_string(lastCopy.copied) + " Files copied to " + destination;
    if (!lastCopy.backupFolder.empty())
        done += "\nThe files they replaced are kept in " + lastCopy.backupFolder;
    forms::ShowMessageBox(done, "Files Copied");
}

} // namespace controlpanel
