#include "tools/camputil/renumber.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <vector>

#include "game/campaign/usercampaign.h"
#include "game/common/scenario.h"
#include "game/files/pbem.h"
#include "game/files/saveblock.h"
#include "platform/forms/messages.h"
#include "platform/winsys/files.h"

namespace camputil {

namespace {

std::string Lower(std::string s) {
    for (char& c : s)
        c = char(std::tolower(uint8_t(c)));
    return s;
}

// The names of one folder, found case-blind by one look at it instead of a search per name.
class FolderNames {
  public:
    explicit FolderNames(const std::string& folder) : folder_(folder) {
        std::error_code ec;
        for (std::filesystem::directory_iterator it(winsys::PathIn(folder, ""), ec), end; !ec && it != end;
             it.increment(ec)) {
            const std::string name = it->path().filename().string();
            names_.emplace(Lower(name), name);
        }
    }
    bool Has(const std::string& name) const { return names_.count(Lower(name)) != 0; }
    // The path of the name on disk (its case as found, or as given when it is not there).
    std::string PathOf(const std::string& name) const {
        auto it = names_.find(Lower(name));
        return winsys::PathIn(folder_, it == names_.end() ? name : it->second);
    }
    void Renamed(const std::string& from, const std::string& to) {
        const std::string kept = names_.count(Lower(to)) ? names_[Lower(to)] : to;
        names_.erase(Lower(from));
        names_[Lower(to)] = kept;
    }

  private:
    std::string folder_;
    std::map<std::string, std::string> names_;
};

std::string Format(const char* format, int a, int b = 0) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// The move rule of the texts: an old name that is not there is no line; a new name that is there
// is replaced by the rename itself, so it is gone only once the moved text has taken its place.
void MoveText(const std::string& folder, FolderNames& names, const std::string& oldName,
              const std::string& newName, const LogLine& log) {
    if (!names.Has(oldName)) return;
    const bool moved = winsys::RenameFile(names.PathOf(oldName), names.PathOf(newName));
    log((moved ? "MOVED text file " : "UNABLE to move text file ") + folder + oldName + " to " + folder +
        newName);
    if (moved) names.Renamed(oldName, newName);
}

// Deletes a file, but never one outside the game's campaigns folder.
bool RemoveCampaignFile(const std::string& path) {
    if (!winsys::PathIsInside(path, GameCampaignsFolder())) {
        errno = EPERM; // the utility removes nothing outside the campaigns folder
        return false;
    }
    return winsys::RemoveFile(path);
}

std::string BattlePath(int campaign, int node) {
    char name[64];
    if (!BuildSaveFileName(name, sizeof name, kSaveCampaignBattle, int16_t(campaign), int16_t(node)))
        return {};
    return winsys::ResolvePath(name);
}

} // namespace

std::string GameCampaignsFolder() {
    std::filesystem::path p = winsys::ResolvePath("campaigns");
    if (p.is_relative()) p = std::filesystem::path(winsys::GetCurrentDirectory()) / p;
    return p.lexically_normal().string();
}

bool IsGameCampaignsFolder(const std::string& folder) {
    std::error_code ec;
    return std::filesystem::equivalent(winsys::PathIn(folder, ""), GameCampaignsFolder(), ec) && !ec;
}

bool RenumberCampaign(const std::string& folder, const SlotChoice& source, const SlotChoice& target,
                      const LogLine& log) {
    if (source.row < 0 || source.row >= kCampaignSlots || IsUnusedRow(source.text)) {
        forms::ShowMessageBox("Please select a user campaign to renumber!", kAppTitle);
        return false;
    }
    if (target.row < 0 || target.row >= kCampaignSlots || !IsUnusedRow(target.text)) {
        forms::ShowMessageBox("Please select a target slot!", kAppTitle);
        return false;
    }
    if (!IsGameCampaignsFolder(folder)) {
        forms::ErrorBox("Campaigns are renumbered in the game's campaigns folder only:\n" +
                            GameCampaignsFolder() + "\nPlease select it as the source directory!",
                        kAppTitle);
        return false;
    }
    if (!forms::ConfirmOkCancel("Renumber Campaign \n" + source.text + "\nto slot " +
                                    std::to_string(target.row) + " ? ",
                                "Proceed?"))
        return true;
    const int s = source.row, t = target.row;

    const std::string header = folder + CampaignFileName(s);
    log("Loading file header " + header);
    int64_t size = 0;
    if (!LoadCampaignHeader(winsys::PathIn(folder, CampaignFileName(s)), size)) {
        forms::ShowMessageBox("File Load Error!", kAppTitle);
        return false;
    }
    // The header is moved byte for byte: a longer file would lose its tail.
    if (size > int64_t(kUserCampaignSize)) {
        forms::ShowMessageBox("File Load Error!\n" + header + " holds " + std::to_string(size) +
                                  " bytes, more than a campaign's " + std::to_string(kUserCampaignSize) + ".",
                              kAppTitle);
        return false;
    }
    std::vector<int> nodes;
    for (int j = 0; j < kCampaignNodes; ++j)
        if (UcGet(kUcLinked, j) != 0) nodes.push_back(j);

    // The list may be older than the folder: the target must be free where it is written.
    std::vector<std::string> taken;
    if (winsys::FileExists(winsys::ResolvePath(UserCampaignPath(t)))) taken.push_back(UserCampaignPath(t));
    for (int j : nodes)
        if (winsys::FileExists(BattlePath(t, j))) taken.push_back(CampaignBattlePath(t, j));
    if (!taken.empty()) {
        forms::ShowMessageBox("Slot " + std::to_string(t) + " is not free: " + taken.front() +
                                  " exists.\nPlease select a target slot!",
                              kAppTitle);
        return true;
    }

    log("Saving new file header to slot " + std::to_string(t));
    if (!WriteUserCampaignFile(int16_t(t))) {
        forms::ShowMessageBox(forms::WithReason("File header Write Error!", errno), kAppTitle);
        return false;
    }
    log("Deleting OLD file header " + header);
    if (!RemoveCampaignFile(winsys::PathIn(folder, CampaignFileName(s)))) {
        forms::ShowMessageBox(forms::WithReason("Unable to delete old file header!", errno), kAppTitle);
        return false;
    }

    log("");
    log("Moving text files");
    FolderNames names(folder);
    MoveText(folder, names, Format("ucamp%3.3d.txt", s), Format("ucamp%3.3d.txt", t), log);
    for (int k = 0; k <= 999; ++k)
        for (const char letter : {'i', 'a', 'b', 'c', 'd', 'e'}) {
            const std::string format = std::string("U%3.3d") + letter + "%3.3d.txt";
            MoveText(folder, names, Format(format.c_str(), s, k), Format(format.c_str(), t, k), log);
        }

    for (int j : nodes) {
        if (!ReadSaveFile(kSaveCampaignBattle, int16_t(s), int16_t(j), nullptr)) {
            log("UNABLE to find scenario " + std::to_string(j));
            continue;
        }
        gScenario.userCampaign = uint16_t(t);
        // The game's writer refuses a battle with a PBEM password after a key wait, which this
        // program has no screen for: such a battle is a failed write without asking the writer.
        if (AnyPbemPassword() || !WriteSaveFile(kSaveCampaignBattle, int16_t(t), int16_t(j), nullptr)) {
            log("UNABLE to save scenario " + std::to_string(j));
            continue;
        }
        log("Moved scenario " + std::to_string(j));
        if (!RemoveCampaignFile(BattlePath(s, j)))
            log("Unable to delete old scenario file " + folder + Format("c%3.3ds%3.3d.dat", s, j));
    }
    return true;
}

} // namespace camputil
