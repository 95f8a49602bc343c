// Stands in for the unit data screens and the encyclopaedia until they land.
#include "game/standins/unitinfo.h"

#include "game/common/upcalls.h"
#include "game/standins/notices.h"

void DrawUnitTypePanel(int16_t, int16_t, int16_t) {}
void EncyclopaediaScreen() {
    StandInNotice("EncyclopaediaScreen");
}
bool UnitDataScreen(int16_t unit) {
    StandInLog("UnitDataScreen", unit);
    return false;
}
void DrawUnitInfoPanel(int16_t unit) {
    StandInLog("DrawUnitInfoPanel", unit);
}
void ShowUnitDataSheet(int16_t entry, int16_t) {
    StandInLog("ShowUnitDataSheet", entry);
}
