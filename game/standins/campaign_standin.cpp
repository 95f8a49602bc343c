// Stands in for campaigns and game modes until they land.
#include "game/standins/campaign.h"

#include "game/common/upcalls.h"
#include "game/shell/datapaths.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"
#include "game/standins/notices.h"

void ShowLeaderChange(int16_t, int16_t, int16_t, int16_t) {}
void NoOpUnitHook() {}

void ClearOrphanTrenchFlags() {}

void UserCampaignEditorScreen(int16_t slot) {
    StandInNotice("UserCampaignEditorScreen", slot);
}
void RunGeneratedCampaign() {
    StandInNotice("RunGeneratedCampaign");
}
void RunPbemCampaign() {
    StandInNotice("RunPbemCampaign");
}
void RunLongCampaign() {
    StandInNotice("RunLongCampaign");
}
void RunUserCampaign(int16_t number) {
    StandInNotice("RunUserCampaign", number);
}

void ShowAuxiliaryMessage(int16_t code) {
    StandInLog("ShowAuxiliaryMessage", code);
    if (code != 1) return;
    ClearMessageBar();
    PrintAt(16, 8, "Loading/unloading is not available for 'Fixed Auxiliary' units in deployment");
    RefreshScreen();
    Delay(1000);
}
void CycleAuxiliaryStatus(int16_t unit) {
    StandInLog("CycleAuxiliaryStatus", unit);
}

uint8_t gRebuildActive = 0;
uint8_t gUserCampaignFixedCore = 0;
