// Stands in for the unit data screens until they land.
#include "game/standins/unitinfo.h"

#include "game/standins/notices.h"

bool UnitDataScreen(int16_t unit) {
    StandInLog("UnitDataScreen", unit);
    return false;
}
uint8_t CoreUnitDataScreen(int16_t unit) {
    StandInLog("CoreUnitDataScreen", unit);
    return 0;
}
void DrawUnitInfoPanel(int16_t unit) {
    StandInLog("DrawUnitInfoPanel", unit);
}
