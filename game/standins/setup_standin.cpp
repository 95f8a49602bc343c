// Stands in for battle setup and force purchase until it lands.
#include "game/standins/setup.h"

#include "game/common/battlestate.h"
#include "game/common/upcalls.h"
#include "game/files/opfire.h"
#include "game/standins/notices.h"

void ScenarioEditorSetupScreen() {
    StandInNotice("ScenarioEditorSetupScreen");
}

bool gStandInPurchaseAnswer = true;

void ChangeUnitScreen(int16_t unit) {
    StandInLog("ChangeUnitScreen", unit);
}
bool PurchaseScreen(int16_t side) {
    StandInLog("PurchaseScreen", side);
    return gStandInPurchaseAnswer;
}
void UnitListPanel(int16_t, int16_t, int16_t, int16_t, int16_t) {
    StandInLog("UnitListPanel");
}
