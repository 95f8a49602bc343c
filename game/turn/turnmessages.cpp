/*
 * Small display steps for the turn rules, built on the shared message bar, cursor and map object
 * tables. Text is printed between OpenMessageBar and ShowMessageBar; the ink set by the first
 * stays in force until CloseMessageBar, so a caller that leaves that out colours later text.
 */
#include "game/turn/turnmessages.h"

#include "game/combat/messages.h"
#include "game/common/battlestate.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/upcalls.h"
#include "game/forces/mapobjects.h"
#include "game/map/mapview.h"
#include "game/shell/datapaths.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"
#include "game/turn/movecost.h"

namespace {
constexpr int16_t kViewBothSides = 2;
} // namespace

void OpenMessageBar(uint8_t ink) {
    ClearMessageBar();
    SetTextInk(ink);
}

void ShowMessageBar() {
    RefreshScreenForPane(kMessageBarPane);
}

void CloseMessageBar() {
    SetTextInk(kNormalInk);
}

bool ComputerIsMoving() {
    return IsComputerSide(gCurrentPlayer);
}

void CentreTurnView(int16_t x, int16_t y) {
    gCursorX = x;
    gCursorY = y;
    CentreViewOnHex(x, y, true, ComputerIsMoving() ? kViewBothSides : int16_t(gViewSide));
}

// Each unit has one marker slot, so a second call for the same unit replaces its earlier marker.
// Units out of range are ignored.
void PlaceMarkerObject(int16_t unit, uint16_t shape0, uint16_t shape1, int16_t x, int16_t y) {
    if (unit < 0 || unit >= kObjUnitCount) return;
    MapObjectRecord& o = gLoc[kObjWreckFirst + unit];
    o.shape0 = shape0;
    o.shape1 = shape1;
    o.direction0 = 5;
    o.direction1 = 5;
    o.hidden = 0;
    o.owner = 2;
    PlaceObject(int16_t(kObjWreckFirst + unit), x, y);
}
