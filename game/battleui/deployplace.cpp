/*
 * Decides which columns a side may deploy on and turns map clicks into placing, picking, turning
 * or inspecting a unit. HandleDeployClicks is the way in: it looks at the cursor hex and the units
 * there, and either changes the unit in hand or passes the hex to Place. The deployment line comes
 * from the side's mission, map side and stored limit in gScenario, and MayPlaceOnColumn checks it
 * before a unit is put down. The caller owns the DeployHand, while the current player, formation
 * and picked unit are shared globals.
 */
#include "game/battleui/deployplace.h"

#include "game/battleui/facing.h"
#include "game/common/battlestate.h"
#include "game/common/gamemodes.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/common/upcalls.h"
#include "game/forces/mapobjects.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitorder.h"
#include "game/map/mapview.h"
#include "game/shell/arith.h"
#include "game/shell/datapaths.h"
#include "game/shell/hexgeom.h"
#include "game/shell/input.h"
#include "game/campaign/auxiliary.h"
#include "game/unitinfo/unitdatascreen.h"
#include "game/turn/pathfind.h"

namespace {

// Tests both the live count and the array size, so an index that passes can be used on gUnit and
// gLoc. The -1 of an empty hand fails.
bool Valid(int16_t u) {
    return u >= 0 && u < gUnitCount && u < kUnitSlots;
}

// Assault and advance count as attacking. This moves the deployment line and lets the side place
// units on water in a beach battle.
bool Attacks(int16_t side) {
    const uint8_t m = gScenario.mission[side];
    return m == kMissionAssault || m == kMissionAdvance;
}

// Any stored value but 1 counts as 0, the side that deploys from the low columns.
int16_t MapSide(int16_t side) {
    return gScenario.mapSide[side] == 1 ? 1 : 0;
}

// Such a unit can be neither placed nor turned on turn 0; the editor is exempt.
bool FixedAtStart(int16_t unit) {
    return gUnit[unit].auxStatus == 2 && gScenario.turn == 0 && !gEditorMode;
}

// The unit in hand after a placement: the next one, riding with its carrier when carried.
int16_t HandAfter(int16_t unit, int16_t side) {
    // Place does nothing with a carried unit, so the carrier is taken in its stead; otherwise the
    // hand would hold a unit that cannot be put down.
    int16_t next = NextUnitInFormationOrder(unit, side, false);
    if (Valid(next) && gUnit[next].carriedBy >= 0 && Valid(gUnit[next].carriedBy))
        next = gUnit[next].carriedBy;
    return next;
}

bool BlockedByWater(int16_t unit, int16_t side, bool bridge, int16_t x, int16_t y) {
    if (gTerId[HexIndex(x, y)] != 40 || bridge) return false;
    if (gBeach == 1 && Attacks(side)) return false;
    const uint8_t move = classMoveClass[gUnit[unit].unitClass];
    if (move >= kMoveBoat && move <= kMoveAir) return false;
    if (gUnit[unit].swimSpeed != 0) return false;
    // Water on the outermost rows and columns does not block: with gMaxX 50 the test holds for
    // columns 1 to 48, not for 0 and 49.
    return x >= 1 && x <= gMaxX - 2 && y >= 1 && y <= gMaxY - 2;
}

// Turns hull and turret bearings alike whatever the unit's speed, unlike TurnUnitTowardHex. The
// caller has already ruled out the unit's own hex, which has no direction to turn to.
void TurnToCursor(int16_t unit) {
    UnitRecord& u = gUnit[unit];
    MapObjectRecord& o = gLoc[unit];
    const int16_t d = HexDirection(o.x, o.y, gCursorX, gCursorY);
    o.direction0 = d;
    if (classCategory[u.unitClass] != kCategoryInfantry) o.direction1 = d;
    const int16_t b = HexBearing(o.x, o.y, gCursorX, gCursorY);
    u.hullBearing = uint16_t(b);
    u.turretBearing = uint16_t(b);
    MarkFacingArcView(unit);
}

// Puts the unit in hand on the cursor hex if every test passes; apart from the message for a fixed
// unit, a refusal is silent and keeps the hand. With shift the same unit also stays in hand after
// it is placed.
void Place(DeployHand& hand, bool shift) {
    const int16_t unit = hand.unit;
    UnitRecord& u = gUnit[unit];
    if (FixedAtStart(unit)) {
        ShowAuxiliaryMessage(3);
        return;
    }
    if (u.carriedBy >= 0) return;
    const HexRecord* h = HexAt(gCursorX, gCursorY);
    if (!h) return;
    // Only foot units may be placed in a building hex.
    if ((h->flags & (kHexBuilding | kHexWoodenBuilding)) != 0 && classMoveClass[u.unitClass] != kMoveFoot)
        return;
    if (!MayPlaceOnColumn(hand.side, unit, gCursorX)) return;
    if (u.offMap != 0 || u.status >= kStatusAbandoned) return;
    PlaceObject(unit, gCursorX, gCursorY);
    if (!shift) TakeDeployUnit(hand, HandAfter(unit, hand.side));
}

} // namespace

uint16_t DeploymentLimitColumn(int16_t side) {
    return side == 1 ? gScenario.userCampaignB : side == 0 ? gScenario.userCampaignA : 0;
}

void SetDeploymentLimitColumn(int16_t side, uint16_t column) {
    if (side == 0) gScenario.userCampaignA = column;
    if (side == 1) gScenario.userCampaignB = column;
}

int16_t DeploymentLineColumn(int16_t side) {
    if (side < 0 || side > 1) return -1;
    const int16_t half = int16_t(gMaxX / 2);
    const int16_t offset = Attacks(side) ? int16_t(MulFactor(half, 0.4)) : int16_t(0);
    int16_t line = int16_t(MapSide(side) == 0 ? half - offset : half + offset);
    const uint16_t limit = DeploymentLimitColumn(side);
    if (gCampNum == 3 && limit != 0) line = int16_t(limit);
    return line;
}

bool InDeploymentZone(int16_t side, int16_t column) {
    const int16_t line = DeploymentLineColumn(side);
    return MapSide(side) == 0 ? column < line : column > line;
}

void MarkDeploymentLine(int16_t side) {
    const int16_t line = DeploymentLineColumn(side);
    if (line < 0 || line >= gMaxX) return;
    for (int16_t y = 0; y < gMaxY; ++y)
        if (HexRecord* h = HexAt(line, y)) h->displayMark = 1;
}

bool MayPlaceOnColumn(int16_t side, int16_t unit, int16_t column) {
    if (gEditorMode || InDeploymentZone(side, column)) return true;
    if (!Valid(unit) || gUnit[unit].unitClass != kClassDemolition) return false;
    // A demolition charge may go up to and including the middle column. With gMaxX 100 an attacker
    // on map side 0 can put it on column 50, while its other units stop at 29.
    const int16_t half = int16_t(gMaxX / 2);
    return MapSide(side) == 0 ? column <= half : column >= half;
}

// An invalid unit leaves the hand as it was, so running out of next units keeps the last one in
// hand.
void TakeDeployUnit(DeployHand& hand, int16_t unit) {
    if (!Valid(unit)) return;
    hand.unit = unit;
    gSelectedFormation = int16_t(gUnit[unit].formation);
}

// A right click turns the unit in hand toward the hex, or opens its data screen on the unit's own
// hex. A left click first tries to pick a unit there and then to place the one in hand.
bool HandleDeployClicks(DeployHand& hand) {
    bool left = HandleMapLeftClick();
    if (!left && !HandleMapRightClick(gCurrentPlayer)) return false;
    hand.redraw = true;
    const bool side2 = hand.side > 1;
    const int16_t unit = hand.unit;
    const bool have = Valid(unit);
    const bool onOwnHex = have && gLoc[unit].x == gCursorX && gLoc[unit].y == gCursorY;
    // The plain map view moves only the cursor, except for the editor's pick of a unit below.
    if (!left && !onOwnHex) {
        if (!have || side2) return true;
        if (FixedAtStart(unit)) {
            ShowAuxiliaryMessage(4);
            return true;
        }
        TurnToCursor(unit);
        return true;
    }
    BuildOccupancyMap(gCurrentPlayer);
    const int16_t count = CountAllUnitsAtHex(gCursorX, gCursorY);
    const HexRecord* h = HexAt(gCursorX, gCursorY);
    // A bridge carries land units over water whether or not a unit stands on it already.
    const bool bridge = h && (h->flags & (kHexWoodBridge | kHexStoneBridge)) != 0;
    // Clears an older pick, so a click on an empty hex cannot select a unit chosen earlier.
    if (count == 0 || !left) gSelectedUnit = -1;
    if (left) {
        const int16_t picked = gSelectedUnit;
        // The editor may pick a unit of either side; the hand and gCurrentPlayer then switch to
        // that unit's side.
        if (gEditorMode && picked >= 0 && picked < kUnitSlots && picked != unit && gUnit[picked].inUse) {
            hand.side = int16_t(gUnit[picked].side == 1 ? 1 : 0);
            gCurrentPlayer = hand.side;
            SaveUndoMove(picked);
            TakeDeployUnit(hand, picked);
            return true;
        }
        if (!side2 && Valid(picked) && picked != unit && gUnit[picked].side == hand.side) {
            SaveUndoMove(picked);
            TakeDeployUnit(hand, picked);
            return true;
        }
    } else {
        UnitDataScreen(unit);
        return true;
    }
    if (side2 || !have) return true;
    if (BlockedByWater(unit, hand.side, bridge, gCursorX, gCursorY)) return true;
    const bool shift = IsShiftKeyDown();
    // Without shift a click on an occupied hex places nothing. With shift the unit in hand can
    // join the units already there.
    if (count > 0 && !shift) return true;
    Place(hand, shift);
    return true;
}
