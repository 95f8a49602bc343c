// The screens a campaign driver opens beside the battle's own, as they were when the guard was made,
// put back when it goes: a test of a driver fills every one of them with its doubles.
#pragma once

#include <cstdint>

#include "game/campaign/gendriver.h"
#include "game/campaign/refit.h"
#include "game/campaign/specialbattle.h"
#include "game/setup/newbattle.h"

namespace campaign_test {

class ScreenHooksGuard {
  public:
    ScreenHooksGuard() = default;
    ScreenHooksGuard(const ScreenHooksGuard&) = delete;
    ScreenHooksGuard& operator=(const ScreenHooksGuard&) = delete;
    ~ScreenHooksGuard() {
        gCampaignSetupCall = setup_;
        gCampaignRebuildCall = rebuild_;
        gCampaignSummaryCall = summary_;
        gCampaignSaveListCall = saveList_;
        gCampaignScoreCall = score_;
        gCampaignReportCall = report_;
        gSpecialBattleScreenCall = special_;
        gCampaignPurchaseScreen = support_;
        gCampaignComputerPurchase = computerPurchase_;
        gPurchaseScreenCall = purchase_;
        gComputerTurnCall = computerTurn_;
    }

  private:
    bool (*setup_)() = gCampaignSetupCall;
    void (*rebuild_)(int16_t) = gCampaignRebuildCall;
    void (*summary_)(bool) = gCampaignSummaryCall;
    void (*saveList_)() = gCampaignSaveListCall;
    void (*score_)() = gCampaignScoreCall;
    void (*report_)() = gCampaignReportCall;
    int16_t (*special_)(int16_t) = gSpecialBattleScreenCall;
    bool (*support_)(int16_t) = gCampaignPurchaseScreen;
    void (*computerPurchase_)(int16_t) = gCampaignComputerPurchase;
    bool (*purchase_)(int16_t) = gPurchaseScreenCall;
    void (*computerTurn_)(int16_t) = gComputerTurnCall;
};

} // namespace campaign_test
