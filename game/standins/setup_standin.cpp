// Stands in for battle setup and force purchase until it lands.
#include "game/standins/setup.h"

#include "game/common/battlestate.h"
#include "game/common/upcalls.h"
#include "game/files/opfire.h"
#include "game/standins/notices.h"

void SetSideColours() {}

void ScenarioEditorSetupScreen() {
    StandInNotice("ScenarioEditorSetupScreen");
}
void RebuildMapObjectsAfterLoad() {
    StandInLog("RebuildMapObjectsAfterLoad");
}

bool gStandInPurchaseAnswer = true;

void BattleSetupScreen() {
    StandInLog("BattleSetupScreen");
}
void SetUpBattleLocation() {
    StandInLog("SetUpBattleLocation");
}
int16_t ComputeExtraTurns(int16_t) {
    return 0;
}
bool PurchaseScreen(int16_t side) {
    StandInLog("PurchaseScreen", side);
    return gStandInPurchaseAnswer;
}
void UnitListPanel(int16_t, int16_t, int16_t, int16_t, int16_t) {
    StandInLog("UnitListPanel");
}
uint8_t NationColour(int16_t) {
    return 0;
}
