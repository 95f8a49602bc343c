/*
 * Starts, resumes and checks campaign games through shared globals: gCampNum holds the mode, gCamp
 * the purchase stage and gScenario the saved state. The start functions set these up and then call
 * a driver, while DispatchCampaignMode picks the driver from the mode already in place. It makes
 * no test of its own, so a caller that wants a bad game refused must ask CampaignStateProblem
 * first. That function only reads the state.
 */
#include "game/campaign/gamemodes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/battleui/security.h"
#include "game/campaign/gendriver.h"
#include "game/campaign/pbemdriver.h"
#include "game/campaign/usercampaign.h"
#include "game/campaign/userdriver.h"
#include "game/common/battlestate.h"
#include "game/common/gamemodes.h"
#include "game/common/gamestate.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/files/prefs.h"

void (*gGeneratedCampaignDriver)() = RunGeneratedCampaign;
void (*gLongCampaignDriver)() = RunLongCampaign;
void (*gRunUserCampaignCall)(int16_t slot) = RunUserCampaign;

void ResetGameMode() {
    gCampNum = kModeSingleBattle;
    gCamp = kStageNone;
    gScenario.keepCore = 0;
    gScenario.startFlag = 0;
    gScenario.mapBattleNumber = 0;
    gScenario.userCampaignA = 0;
    gScenario.userCampaignB = 0;
    std::memset(gUserCampaignImage, 0, sizeof gUserCampaignImage);
    gUserCampaignWord = 0;
    gUsrCampNum = 0;
}

void StartCampaignMode(uint8_t mode) {
    // The drivers take no arguments here, so stage and mode must be in the globals before the
    // call.
    gCamp = kStageCore;
    gCampNum = mode;
    gScenario.phase = 0;
    gScenario.setupDone = 0;
    std::memset(gUserCampaignImage, 0, sizeof gUserCampaignImage);
    gUsrCampNum = 0;
    ReadPreferencesFile();
    // Every mode other than PBEM ends in the generated driver, so a long campaign cannot be
    // started here, only resumed by DispatchCampaignMode.
    if (mode == kModePbemCampaign)
        RunPbemCampaign();
    else
        gGeneratedCampaignDriver();
}

void StartUserCampaign(int16_t slot) {
    gScenario.setupDone = 0;
    gScenario.phase = 0;
    gRunUserCampaignCall(slot);
    // Cleared after the driver returns, so no stage it set outlives the campaign.
    gCamp = kStageNone;
}

void DispatchCampaignMode() {
    switch (gCampNum) {
    case kModeGeneratedCampaign:
        gGeneratedCampaignDriver();
        break;
    case kModeLongCampaign:
        gLongCampaignDriver();
        break;
    case kModeUserCampaign:
        // The loaded number goes into the global first, so the driver's argument and gUsrCampNum
        // agree.
        gUsrCampNum = int16_t(gScenario.userCampaign);
        gRunUserCampaignCall(gUsrCampNum);
        break;
    case kModePbemCampaign:
        RunPbemCampaign();
        break;
    default:
        break;
    }
}

std::string CampaignStateProblem() {
    const ScenarioRecord& s = gScenario;
    char text[96];
    // Each refusal returns at once, so only the first problem found is reported. The text is
    // copied out of the local buffer.
    auto problem = [&text](const char* what, int value) {
        std::snprintf(text, sizeof text, "Saved campaign refused: %s %d", what, value);
        return std::string(text);
    };
    const uint8_t mode = gCampNum;
    const bool pbem = mode == kModePbemCampaign;
    if (mode != kModeGeneratedCampaign && mode != kModeUserCampaign && mode != kModeLongCampaign && !pbem)
        return problem("game mode", mode);
    if (s.setupDone != 1 && !(pbem && s.setupDone == 5)) return problem("campaign mark", s.setupDone);
    // Listed one by one because the PBEM phases have gaps: 5 to 7, 9 and 10 are refused.
    static constexpr uint8_t kPbemPhases[] = {0, 1, 2, 3, 4, 8, 11, 12, 13};
    const bool phaseKnown =
        pbem ? std::find(std::begin(kPbemPhases), std::end(kPbemPhases), s.phase) != std::end(kPbemPhases)
             : s.phase <= 5;
    if (!phaseKnown) return problem("phase", s.phase);
    // A battle counts to one turn past its length; 99 marks a battle left or ended.
    if (s.turn != 99 && s.length != 0 && s.turn > s.length + 1) return problem("turn", s.turn);
    // Catches what the length test lets by: with length 0, turn 60 passes and turn 100 is refused.
    if (s.turn > 99) return problem("turn", s.turn);
    if (mode == kModeUserCampaign) {
        if (s.userCampaign > uint16_t(kHighestCampaignSlot)) return problem("campaign", s.userCampaign);
        // After a battle the next node is already in place, and it may end the campaign.
        const int last = s.phase == 5 ? kEditorEndNode : kCampaignNodes - 1;
        if (s.campaignBattle > last) return problem("battle node", s.campaignBattle);
    }
    for (int side = 0; side < 2; ++side) {
        if (s.nation[side] > 99) return problem("nation", s.nation[side]);
        if (s.mission[side] > 3) return problem("mission", s.mission[side]);
    }
    if (mode != kModeUserCampaign)
        for (int i = 0; i < 4; ++i) {
            // Only the low byte is tested: 0x0C0C gives 12 and passes, 200 is refused.
            const int nation = s.campaignNations[i] & 0xFF;
            if (nation > 99) return problem("nation", nation);
        }
    // The after-battle steps dissolve the support formations: a core unit must not stand in one, nor
    // a formation carry a stage that no purchase writes.
    for (int f = 0; f < kFormationSlots; ++f)
        if (gForm[f].inUse == 1 && gForm[f].campaignMode > kStageSupport)
            return problem("formation stage", gForm[f].campaignMode);
    for (int u = 0; u < kUnitSlots; ++u) {
        const UnitRecord& r = gUnit[u];
        // The slot test comes before the lookup, so a number past the last formation never indexes
        // gForm.
        if (r.inUse == 1 && r.campaignCore == 1 && r.formation < kFormationSlots &&
            gForm[r.formation].campaignMode > kStageCore)
            return problem("core unit in a support formation, unit", u);
    }
    return {};
}
