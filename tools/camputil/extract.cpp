#include "tools/camputil/extract.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "game/campaign/usercampaign.h"
#include "game/files/pbem.h"
#include "game/files/saveblock.h"
#include "platform/forms/messages.h"
#include "platform/winsys/files.h"

namespace camputil {

char gExtractComment[kScenarioCommentSize];

namespace {

std::string ScenarioPath(int slot, const char* extension) {
    char name[64];
    std::snprintf(name, sizeof name, "scenarios/kfscn%3.3d.%s", slot, extension);
    return winsys::ResolvePath(name);
}

// The node's name as stored, up to its terminator and never beyond its field.
std::string NodeName(int node) {
    const char* p = reinterpret_cast<const char*>(gUserCampaignImage + kUcScenarioName +
                                                  uint32_t(node) * kUserCampaignNameSize);
    return std::string(p, strnlen(p, kUserCampaignNameSize));
}

bool WriteExtractComment(int slot) {
    return winsys::WriteFileAtomic(ScenarioPath(slot, "cmt"), gExtractComment, sizeof gExtractComment);
}

std::string SlotList(const std::vector<int>& slots) {
    std::string text;
    for (size_t i = 0; i < slots.size() && i < 20; ++i)
        text += (i ? ", " : "") + std::to_string(slots[i]);
    if (slots.size() > 20) text += ", ...";
    return text;
}

} // namespace

void ExtractCampaign(const std::string& folder, const SlotChoice& campaign, int start, const LogLine& log) {
    if (campaign.row < 0 || campaign.row >= kCampaignSlots || IsUnusedRow(campaign.text)) {
        forms::ShowMessageBox("Please select a user campaign to extract scenarios from!", kAppTitle);
        return;
    }
    const int c = campaign.row;
    log("Loading file header " + folder + CampaignFileName(c));
    int64_t size = 0;
    // A longer file gives its first 140,905 bytes, as the game reads it; nothing is written back.
    if (!LoadCampaignHeader(winsys::PathIn(folder, CampaignFileName(c)), size)) {
        log("File Header Load Error!");
        forms::ShowMessageBox("File Header Load Error!", kAppTitle);
        return;
    }

    std::vector<int> nodes, occupied;
    for (int j = 0; j < kCampaignNodes; ++j) {
        if (UcGet(kUcLinked, j) == 0) continue;
        nodes.push_back(j);
        const int slot = start + j;
        if (slot <= kHighestScenarioSlot && winsys::FileExists(ScenarioPath(slot, "dat")))
            occupied.push_back(slot);
    }
    bool overwrite = true;
    if (!occupied.empty())
        overwrite = forms::ConfirmYesNo(
            occupied.size() == 1
                ? "Scenario slot " + SlotList(occupied) + " already holds a scenario.\nOverwrite it?"
                : "Scenario slots " + SlotList(occupied) + " already hold scenarios.\nOverwrite them?",
            kAppTitle);

    for (int j : nodes) {
        const int slot = start + j;
        const std::string node = std::to_string(j);
        if (slot > kHighestScenarioSlot) {
            log("UNABLE to extract scenario " + node + ": slot " + std::to_string(slot) + " is past " +
                std::to_string(kHighestScenarioSlot));
            continue;
        }
        if (!overwrite && winsys::FileExists(ScenarioPath(slot, "dat"))) {
            log("Skipped scenario " + node + ": slot " + std::to_string(slot) + " holds a scenario");
            continue;
        }
        if (!ReadSaveFile(kSaveCampaignBattle, int16_t(c), int16_t(j), nullptr)) {
            log("UNABLE to find scenario " + node);
            continue;
        }
        std::string comment = NodeName(j);
        if (comment.empty()) {
            char text[64];
            std::snprintf(text, sizeof text, "SCEN %d FROM CAMP %d", j, c);
            comment = text;
        }
        std::memset(gExtractComment, 0, sizeof gExtractComment);
        std::memcpy(gExtractComment, comment.data(), comment.size());
        // The game's writer refuses a battle with a PBEM password after a key wait, which this
        // program has no screen for: such a battle is a failed write without asking the writer.
        if (AnyPbemPassword() || !WriteSaveFile(kSaveScenario, int16_t(slot), 0, nullptr)) {
            log("UNABLE to extract scenario " + node);
            continue;
        }
        log("Extracted scenario " + node + " " + comment + " To Slot " + std::to_string(slot));
        if (!WriteExtractComment(slot)) log("UNABLE to write the comment of slot " + std::to_string(slot));
    }
}

} // namespace camputil
