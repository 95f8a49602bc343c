// Stands in until the map view, the fire code, the unit displays and the battle screens land.
#include "game/standins/helpline_needs.h"

#include "game/map/mapdata.h"
#include "game/shell/layout.h"

// Until the map view with its zoom and scrolling lands: square 40-pixel cells over pane 0 from its
// top-left corner, no offset rows, the view at hex (0, 0).
bool PixelToHex(int32_t px, int32_t py, int16_t& x, int16_t& y, int16_t& percent) {
    constexpr int kCell = 40;
    x = y = -1;
    percent = 0;
    int32_t lx = px - gPaneRects[0][0], ly = py - gPaneRects[0][1];
    if (lx < 0 || ly < 0 || px >= gPaneRects[0][2] || py >= gPaneRects[0][3]) return false;
    if (lx / kCell >= gMaxX || ly / kCell >= gMaxY) return false;
    x = int16_t(lx / kCell);
    y = int16_t(ly / kCell);
    percent = int16_t((ly % kCell) * 100 / kCell);
    return true;
}

// Until the formations module links into the shell.
const char* UnitFormationLetters(int16_t) {
    return "";
}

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
int16_t gCurrentPlayer = 0;
uint8_t gEditorMode = 0;
