// Stands in until the fire code, the unit displays and the battle screens land.
#include "game/standins/helpline_needs.h"

// Until the fire code lands: nothing is in sight or in range.
int16_t SightRange(int16_t, int16_t, int16_t) {
    return 999;
}
int16_t MaxFireRangeToward(int16_t, int16_t, int16_t) {
    return 0;
}
int16_t BestHitChance(int16_t, int16_t) {
    return 0;
}

// Until the unit displays land.
void DrawHexTerrainInfo(int16_t, int16_t) {}
const char* UnitStatusDetailText(int16_t, int16_t) {
    return "Ready";
}
void DrawUnitTypePanel(int16_t, int16_t, int16_t) {}

// Until the battle screens and turn execution land.
uint8_t gAirApproachFire = 0;
int16_t gOrdersUnit = 0;
uint8_t gOrdersUnitCanFire = 0;
uint8_t gTargetPointer = 0;
uint8_t gTargetRangeCheck = 0;
uint8_t gFireRangeMode = 0;
uint8_t gEditorMode = 0;
