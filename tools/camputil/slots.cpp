/*
 * Locates the utility's settings file, lists which numbered campaign files a folder holds and
 * reads one campaign file into the shared record gUserCampaignImage. CampaignFilesIn scans a
 * folder once, and SlotRows turns its flags into display rows. LoadCampaignHeader overwrites the
 * record on each call, even a failing one, so data still needed must be taken out before the next
 * load.
 */
#include "tools/camputil/slots.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "game/common/gamestate.h"
#include "platform/forms/userfolders.h"
#include "platform/winsys/files.h"

namespace camputil {

std::string ProgramPath() {
    // If the link cannot be read, the bare name is returned, and a settings path built from it is
    // relative to the working folder.
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("MarchwrightTRV") : exe.string();
}

std::string ToolIniPath(const std::string& programPath) {
    // "/bin/tool" gives "/bin/tool.INI"; an extension already there is replaced.
    return std::filesystem::path(programPath).replace_extension(".INI").string();
}

std::string UserToolIniPath(const std::string& programPath) {
    const std::string beside = ToolIniPath(programPath);
    return forms::UserSettingsFile(std::filesystem::path(beside).filename().string(), beside);
}

std::string ReadFolderSetting(const std::string& iniPath, const std::string& key) {
    std::string folder = winsys::GetPrivateProfileString(kFormSection, key, "Default", iniPath);
    // "Default" is also the fallback of the read, so a missing key and a stored "Default" take the
    // same branch. The folder is returned whether or not the write succeeds.
    if (folder == "Default") {
        folder = kDefaultFolder;
        WriteFolderSetting(iniPath, key, folder);
    }
    return folder;
}

bool WriteFolderSetting(const std::string& iniPath, const std::string& key, const std::string& folder) {
    return winsys::WritePrivateProfileString(kFormSection, key, folder, iniPath);
}

std::string ListedCampaignName(int n) {
    char name[32];
    // Pads with zeros to three digits: 7 gives "UCAMP007.DAT".
    std::snprintf(name, sizeof name, "UCAMP%3.3d.DAT", n);
    return name;
}

std::string CampaignFileName(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "ucamp%3.3d.dat", n);
    return name;
}

std::vector<bool> CampaignFilesIn(const std::string& folder) {
    // One look at the folder instead of a case-blind search per number.
    std::vector<bool> present(kCampaignSlots, false);
    std::error_code ec;
    // A folder that is missing or cannot be opened sets ec, so the loop does not run and all flags
    // stay false.
    for (std::filesystem::directory_iterator it(winsys::PathIn(folder, ""), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string name = it->path().filename().string();
        // The cast matters: tolower is undefined for negative values, which a plain char can hold
        // for non-ASCII bytes.
        for (char& c : name)
            c = char(std::tolower(uint8_t(c)));
        // Twelve characters are "ucamp", three digits and ".dat". The length is tested first, so
        // the fixed positions below exist.
        if (name.size() != 12 || name.compare(0, 5, "ucamp") != 0 || name.compare(8, 4, ".dat") != 0 ||
            !std::isdigit(uint8_t(name[5])) || !std::isdigit(uint8_t(name[6])) ||
            !std::isdigit(uint8_t(name[7])))
            continue;
        // Three digits give 0 to 999, so n always fits the kCampaignSlots entries.
        const int n = std::stoi(name.substr(5, 3));
        std::error_code fileEc;
        if (it->is_regular_file(fileEc)) present[size_t(n)] = true;
    }
    return present;
}

std::string SlotRow(int n, bool present) {
    char number[8];
    std::snprintf(number, sizeof number, "%3.3d", n);
    if (present) return std::string(number) + " " + ListedCampaignName(n);
    // Two spaces follow the number, one as separator and one from the text. kUnusedMark has no
    // leading space and is still found by IsUnusedRow.
    return std::string(number) + " " + " - UNUSED -";
}

std::vector<std::string> SlotRows(const std::string& folder) {
    const std::vector<bool> present = CampaignFilesIn(folder);
    std::vector<std::string> rows;
    rows.reserve(kCampaignSlots);
    for (int n = 0; n < kCampaignSlots; ++n)
        rows.push_back(SlotRow(n, present[size_t(n)]));
    return rows;
}

bool IsUnusedRow(const std::string& row) {
    return row.find(kUnusedMark) != std::string::npos;
}

bool LoadCampaignHeader(const std::string& path, int64_t& size) {
    std::memset(gUserCampaignImage, 0, sizeof gUserCampaignImage);
    size = 0;
    FILE* f = winsys::OpenFile(path, "rb");
    if (!f) return false;
    const size_t got = std::fread(gUserCampaignImage, 1, sizeof gUserCampaignImage, f);
    uint8_t more = 0;
    // A full buffer does not tell whether the file ends there, so one more byte is tried.
    const bool longer = got == sizeof gUserCampaignImage && std::fread(&more, 1, 1, f) == 1;
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    // If the file's size cannot be asked below, a longer file still reports one byte more than the
    // record holds.
    size = int64_t(got) + (longer ? 1 : 0);
    if (longer) {
        std::error_code ec;
        const auto whole = std::filesystem::file_size(winsys::ResolvePath(path), ec);
        if (!ec) size = int64_t(whole);
    }
    // A read that fails midway has already filled part of the record, so it is cleared again.
    if (failed || got == 0) {
        std::memset(gUserCampaignImage, 0, sizeof gUserCampaignImage);
        return false;
    }
    return true;
}

} // namespace camputil
