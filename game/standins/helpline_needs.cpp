// Stands in until the map view, the unit records, the fire code and the unit displays land: no
// point is over the map and no unit is in use.
#include "game/standins/helpline_needs.h"

bool PixelToHex(int32_t, int32_t, int16_t& x, int16_t& y, int16_t& percent) {
    x = y = -1;
    percent = 0;
    return false;
}

int16_t HelpUnitCount() {
    return 0;
}
bool HelpUnitInUse(int16_t) {
    return false;
}
const char* HelpUnitName(int16_t) {
    return "";
}
int16_t HelpUnitStatus(int16_t) {
    return 0;
}
const char* HelpUnitDesignator(int16_t) {
    return "";
}
int16_t HelpUnitFormationPlace(int16_t) {
    return 0;
}
int16_t HelpUnitVisionRange(int16_t) {
    return 0;
}

int16_t SightRange(int16_t, int16_t, int16_t) {
    return 999;
}
int16_t MaxFireRangeToward(int16_t, int16_t, int16_t) {
    return 0;
}
int16_t BestHitChance(int16_t, int16_t) {
    return 0;
}

void DrawHexTerrainInfo(int16_t, int16_t) {}
const char* UnitStatusDetailText(int16_t, int16_t) {
    return "Ready";
}
void DrawUnitTypePanel(int16_t, int16_t, int16_t) {}

uint8_t gAirApproachFire = 0;
int16_t gOrdersUnit = 0;
uint8_t gOrdersUnitCanFire = 0;
uint8_t gTargetPointer = 0;
uint8_t gTargetRangeCheck = 0;
uint8_t gFireRangeMode = 0;
int16_t gCurrentPlayer = 0;
uint8_t gEditorMode = 0;
