// Stands in for the unit data displays and the encyclopaedia until they land.
#include "game/standins/unitinfo.h"

#include "game/common/records.h"
#include "game/common/upcalls.h"
#include "game/standins/notices.h"

void DrawUnitStatusLine(int16_t, int16_t) {}
void DrawHexTerrainInfo(int16_t, int16_t) {}
const char* UnitStatusDetailText(int16_t, int16_t) {
    return "Ready";
}
void DrawUnitTypePanel(int16_t, int16_t, int16_t) {}
void EncyclopaediaScreen() {
    StandInNotice("EncyclopaediaScreen");
}
void DrawMapHeader() {}
bool UnitDataScreen(int16_t unit) {
    StandInLog("UnitDataScreen", unit);
    return false;
}
void DrawUnitInfoPanel(int16_t unit) {
    StandInLog("DrawUnitInfoPanel", unit);
}
void RemountCrews(int16_t unit) {
    StandInLog("RemountCrews", unit);
}
const char* UnitConditionText(int16_t unit, bool) {
    static const char* const kWords[] = {"Ready", "Pinned", "Retreating", "Routed", "Abandoned", "Destroyed",
                                         "Destroyed-Burning"};
    if (unit < 0 || unit >= kUnitSlots || gUnit[unit].status > 6) return "";
    return kWords[gUnit[unit].status];
}
void ShowUnitDataSheet(int16_t entry, int16_t) {
    StandInLog("ShowUnitDataSheet", entry);
}
