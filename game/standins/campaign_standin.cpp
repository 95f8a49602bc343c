// Stands in for the campaign drivers and the campaign editor until they land. A new PBEM campaign
// gets as far as its set-up screen and a user campaign as far as reading its record;
// then a notice says that campaign battles are not here yet.
#include "game/standins/campaign.h"

#include <string>

#include "game/campaign/campaignsetup.h"
#include "game/campaign/gamemodes.h"
#include "game/campaign/usercampaign.h"
#include "game/common/saveglobals.h"
#include "game/common/scenario.h"
#include "game/standins/notices.h"

namespace {

// With notices off (tests of the callers) a stand-in only logs its call.
bool Silent(const char* name, int a = -32768) {
    if (gStandInNotices) return false;
    StandInLog(name, a);
    return true;
}

void TakeNationsFromSetup() {
    gScenario.nation[0] = uint8_t(gScenario.campaignNations[0]);
    gScenario.nation[1] = uint8_t(gScenario.campaignNations[1]);
}

} // namespace

void RunPbemCampaign() {
    if (Silent("RunPbemCampaign")) return;
    if (gScenario.setupDone == 0) {
        if (!PbemCampaignSetupScreen()) return;
        TakeNationsFromSetup();
    }
    StandInNotice("RunPbemCampaign");
}

uint8_t gUserCampaignFixedCore = 0;
