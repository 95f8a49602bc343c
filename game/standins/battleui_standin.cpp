// Stands in for the battle map interface until it lands.
#include "game/standins/battleui.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapviewvars.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/common/saveglobals.h"
#include "game/common/scenario.h"
#include "game/common/special.h"
#include "game/common/upcalls.h"
#include "game/common/battlestate.h"
#include "game/files/pbem.h"
#include "game/files/saveblock.h"
#include "game/map/mapdraw.h"
#include "game/map/mapview.h"
#include "game/shell/hexgeom.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/screenloop.h"
#include "game/standins/notices.h"




int16_t HqMenu(int16_t formation) {
    StandInLog("HqMenu", formation);
    return formation;
}

void RallyPointScreen(int16_t& unit) {
    StandInLog("RallyPointScreen", unit);
}

void OpFireFilterScreen(int16_t unit) {
    StandInLog("OpFireFilterScreen", unit);
}

void MarkUnitSightHexes(int16_t unit) {
    StandInLog("MarkUnitSightHexes", unit);
}

// The hex picker only: a left click on the map picks the hex, Escape leaves without one.
int16_t SupportPlannerScreen(int16_t unit, int16_t mode) {
    StandInLog("SupportPlannerScreen", mode);
    if (mode != 0 || unit < 0 || unit >= gUnitCount || unit >= kUnitSlots) return 2000;
    ClearMouseButtons();
    gKeyCode = 0;
    for (;;) {
        ServeMessageQueue();
        if (gKeyCode == kEscapeId || gKeyCode == 27) {
            gKeyCode = 0;
            return 2000;
        }
        gKeyCode = 0;
        if (ScrollViewByKeysOrEdge()) DrawMapView(true, gCurrentPlayer);
        if (HandleMapLeftClick()) {
            gUnit[unit].targetX = uint8_t(gCursorX);
            gUnit[unit].targetY = uint8_t(gCursorY);
            return HexDistance(gLoc[unit].x, gLoc[unit].y, gCursorX, gCursorY);
        }
        PresentFrame();
    }
}

void BuildMenuScreen() {
    StandInLog("BuildMenuScreen");
}
