/*
 * Turns mouse clicks on the orders map into selection, movement, turning and fire for the unit in
 * gOrdersUnit. Both click handlers first let the map code resolve the click, which leaves a hex in
 * gCursorX/gCursorY and a unit in gSelectedUnit, and then choose an action by comparing that unit
 * with the current one. Moves rebuild the occupancy map, ask FindPath for a route in gPathSteps
 * and walk it one hex at a time, until the goal, a failed step or gCombatOccurred ends the walk.
 * The current unit can change during a move, so code after a step must not assume it is still the
 * same one.
 */
#include "game/battleui/mapclicks.h"

#include <algorithm>

#include "game/battleui/bartext.h"
#include "game/battleui/facing.h"
#include "game/battleui/fireorders.h"
#include "game/combat/hitchance.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/common/upcalls.h"
#include "game/forces/formations.h"
#include "game/forces/mapobjects.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitorder.h"
#include "game/forces/unitrules.h"
#include "game/map/mapdraw.h"
#include "game/map/mapview.h"
#include "game/map/overview.h"
#include "game/shell/datapaths.h"
#include "game/shell/hexgeom.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/screenloop.h"
#include "game/shell/sound.h"
#include "game/shell/text.h"
#include "game/turn/movestep.h"
#include "game/turn/pathfind.h"
#include "game/turn/radius.h"
#include "game/turn/retreat.h"
#include "game/unitinfo/infopanel.h"
#include "game/unitinfo/unitdatascreen.h"
#include "game/unitinfo/statusline.h"

namespace {

// Offsets (column, row) from the clicked hex by place, for map sides 0 and 1.
constexpr int8_t kPattern[2][10][2] = {
    {{0, 0}, {0, -1}, {0, 1}, {0, -2}, {-1, 0}, {-1, -1}, {-1, 1}, {-1, -2}, {0, 2}, {-1, 2}},
    {{0, 0}, {0, -1}, {0, 1}, {0, -2}, {1, 0}, {1, -1}, {1, 1}, {1, -2}, {0, 2}, {1, 2}},
};

// Rejects -1 (no unit) and caps the index by both the unit count and the table size, so it must
// pass before gUnit or gLoc is indexed.
bool Valid(int16_t u) {
    return u >= 0 && u < gUnitCount && u < kUnitSlots;
}

bool OnHex(int16_t u, int16_t x, int16_t y) {
    return gLoc[u].x == x && gLoc[u].y == y;
}

// The unit that takes over when the mover boarded a carrier or was lost; true when the move stops.
bool HandOver(int16_t& unit) {
    // Being carried is tested first, so a boarded unit hands over to its carrier whatever its
    // inUse value.
    if (gUnit[unit].carriedBy >= 0) {
        unit = gUnit[unit].carriedBy;
    } else if (gUnit[unit].inUse != 1) {
        unit = NextUnitOfSide(gCurrentPlayer, unit, false);
    } else {
        return false;
    }
    // gOrdersUnit is written even when no valid unit was found; the click handlers then see an
    // invalid index and treat the side as having no current unit.
    if (Valid(unit)) SelectOrdersUnit(unit);
    gOrdersUnit = unit;
    return true;
}

// The preview flag is raised just around the HitChance call and must be lowered again before
// anything else asks for a chance. A negative result is shown as 0%.
void ShowEnemyOdds(int16_t unit, int16_t enemy) {
    const int16_t r = UnitDistance(unit, enemy);
    gHitChancePreview = 1;
    int16_t chance = HitChance(unit, gUnit[unit].weapon[0], enemy, r, 0);
    gHitChancePreview = 0;
    if (chance < 0) chance = 0;
    ClearMessageBar();
    DrawUnitStatusLine(enemy, 1);
    gCurrentPane = kMessageBarPane;
    PrintAt(200, 2, "RANGE: %u", unsigned(r));
    PrintAt(200, 12, "HIT CHANCE: %d%%", chance);
    RefreshScreen();
}

} // namespace

// The place must not be negative, as it indexes the table. Place 53 on map side 0 around (10, 10)
// becomes 3, whose offset (0, -2) gives (10, 8); place 14 on side 1 becomes 4, and (1, 0) gives
// (11, 10). The goal is not clipped to the map.
void FormationPatternGoal(int16_t place, int16_t mapSide, int16_t x, int16_t y, int16_t& gx, int16_t& gy) {
    if (place >= 50) place = int16_t(place - 50);
    const int p = place % 10, s = mapSide == 1 ? 1 : 0;
    gx = int16_t(x + kPattern[s][p][0]);
    gy = int16_t(y + kPattern[s][p][1]);
}

void SelectOrdersUnit(int16_t unit) {
    if (!Valid(unit)) return;
    gOrdersUnit = unit;
    SaveUndoMove(unit);
    gSelectedFormation = int16_t(gUnit[unit].formation);
    MarkMovementRadius(unit);
}

// Members move one after another from the highest unit index down, and combat during one member's
// walk ends the order for the rest.
void FormationMove(int16_t formation, int16_t x, int16_t y) {
    for (int16_t u = 0; u < gUnitCount && u < kUnitSlots; ++u)
        if (gUnit[u].inUse == 1 && gUnit[u].formation == uint16_t(formation)) gUnit[u].moveDirection = 9;
    // Cleared first, or combat left over from an earlier move would stop the loop before its first
    // unit.
    gCombatOccurred = 0;
    const int16_t mapSide = gCurrentPlayer >= 0 && gCurrentPlayer < 2 ? gScenario.mapSide[gCurrentPlayer] : 0;
    for (int16_t u = int16_t(std::min<int>(gUnitCount, kUnitSlots) - 1); u >= 0 && gCombatOccurred != 1; --u) {
        UnitRecord& r = gUnit[u];
        int16_t gx = x, gy = y;
        // A clicked hex that costs this unit less than 2 is the goal itself; otherwise the unit
        // goes to its own place in the pattern.
        if (MoveCost(x, y, u, 0) >= 2) FormationPatternGoal(r.formationSlot, mapSide, x, y, gx, gy);
        const uint8_t move = classMoveClass[r.unitClass];
        // Able means moves left, ready (or pinned with a move class from wheeled armoured up), not
        // a landing barge without a passenger, and not already at the goal.
        const bool able = r.inUse == 1 && r.formation == uint16_t(formation) && r.movesUsed < r.speed &&
                          (r.status == kStatusReady || (r.status == kStatusPinned && move >= kMoveWheeledArmoured)) &&
                          !(r.unitClass == kClassLandingBarge && r.firstPassenger < 0) && !OnHex(u, gx, gy);
        if (!able) continue;
        // Rebuilt for each member, because those before it have changed hexes.
        BuildOccupancyMap(gCurrentPlayer);
        int16_t n = FindPath(u, kPathSearchPoints, gLoc[u].x, gLoc[u].y, gx, gy);
        if (n <= 0) continue;
        gMoveStepCount = 0;
        int16_t step;
        do {
            // The path is stored backwards: the next step is at n - 1 and n counts down to 0.
            step = MoveUnitOneHex(gPathSteps[n - 1].x, gPathSteps[n - 1].y, u, 2, 1, 1, 0);
            --n;
            // The count rises on successful steps alone, so the sound plays once, at the first hex
            // entered.
            if (step == 1 && ++gMoveStepCount == 1) PlayUnitMoveSound(u);
            if (r.status < kStatusDestroyed) KeepHexInView(gLoc[u].x, gLoc[u].y);
        } while (gCombatOccurred != 1 && step == 1 && n > 0 && !OnHex(u, gx, gy));
        ClearHexMarks();
        KeepHexInView(gLoc[u].x, gLoc[u].y);
    }
}

// Moves the whole formation instead when formation mode is on. After the walk it may also take a
// unit off the map at the side edges.
void MoveOrder() {
    int16_t unit = gOrdersUnit;
    if (!Valid(unit)) return;
    UnitRecord* r = &gUnit[unit];
    if (r->movesUsed > 199) return;
    const int16_t tx = gCursorX, ty = gCursorY;
    if (gFormationMode == 1) {
        gSelectedFormation = int16_t(r->formation);
        PlayUnitMoveSound(unit);
        FormationMove(int16_t(r->formation), tx, ty);
        return;
    }
    if (r->movesUsed == 0 && r->status < kStatusRetreating) r->moveDirection = 9;
    ClearMessageBar();
    DrawUnitStatusLine(unit, 1);
    DrawMapHeader();
    RefreshScreen();
    gCombatOccurred = 0;
    BuildOccupancyMap(gCurrentPlayer);
    int16_t n = FindPath(unit, kPathSearchPoints, gLoc[unit].x, gLoc[unit].y, tx, ty);
    const int16_t d = HexDistance(gLoc[unit].x, gLoc[unit].y, tx, ty);
    // Without a path the order still goes on for a hex at distance 1, which is tried directly;
    // from distance 2 it is dropped.
    if (n <= 0 && d >= 2) return;
    // Saved before the first step, so the undo record holds the starting position.
    SaveUndoMove(unit);
    gMoveStepCount = 0;
    int16_t step;
    // At most a path's length of steps: steps that cost nothing would never end the walk.
    int guard = 0;
    do {
        // Steps straight at the goal when it was adjacent at the start or the path has run out;
        // this also keeps n - 1 from going below 0.
        const bool direct = d <= 1 || n <= 0;
        const int16_t sx = direct ? tx : gPathSteps[n - 1].x, sy = direct ? ty : gPathSteps[n - 1].y;
        step = MoveUnitOneHex(sx, sy, unit, 2, 1, 0, 0);
        --n;
        if (step == 1 && ++gMoveStepCount == 1) PlayUnitMoveSound(unit);
        // Must follow the step at once: it may replace unit with the carrier, the side's next unit
        // or an invalid index, and the lines below index by it.
        if (HandOver(unit)) break;
        if (gUnit[unit].status < kStatusDestroyed) KeepHexInView(gLoc[unit].x, gLoc[unit].y);
        if (gCombatOccurred == 1) break;
    } while (step == 1 && !OnHex(unit, tx, ty) && ++guard < kPathStepCount);
    if (!Valid(unit)) return;
    // Fetched again because the hand-over may have changed the unit.
    r = &gUnit[unit];
    const uint8_t category = classCategory[r->unitClass];
    if ((category == kCategoryInfantry || category == kCategoryTeam || r->unitClass == 42) && r->carriedBy >= 0)
        PlaySoundEffect(1);
    // With gMaxX at 40, columns 0, 1 and 39 count as the edge. A unit there leaves the map for
    // good if its status is worse than pinned.
    if ((gLoc[unit].x < 2 || gLoc[unit].x >= gMaxX - 1) && r->status > kStatusPinned) {
        RemoveObject(unit);
        r->finished = 1;
        ClearMessageBar();
        PrintAt(18, 4, "%.15s EXITS MAP", r->name);
        RefreshScreen();
        MessagePause();
    }
    if (gPref.PREF_MOVE_RADIUS == 1) MarkMovementRadius(unit);
}

bool HandleOrdersRightClick() {
    if (!HandleMapRightClick(gCurrentPlayer)) return false;
    const int16_t unit = gOrdersUnit;
    BuildOccupancyMap(gCurrentPlayer);
    const int16_t all = CountAllUnitsAtHex(gCursorX, gCursorY);
    const int16_t shown = CountUnitsAtHex(gCursorX, gCursorY);
    // Drops an old selection on an empty hex, so that it is not taken below for an enemy standing
    // there.
    if (all == 0) gSelectedUnit = -1;
    if (!Valid(unit)) return true;
    if (OnHex(unit, gCursorX, gCursorY)) {
        if (UnitDataScreen(unit)) {
            ClearScreen(0);
            DrawMapView(false, gCurrentPlayer);
            UpdateUnitSighting(unit, 1, 0);
        }
        return true;
    }
    const int16_t e = gSelectedUnit;
    // An enemy in view on the hex: the unit turns to face it, and the odds follow if it has a line
    // of sight.
    if (shown > 0 && Valid(e) && gUnit[e].side != gUnit[unit].side) {
        UnitRecord& u = gUnit[unit];
        const int16_t b = HexBearing(gLoc[unit].x, gLoc[unit].y, gLoc[e].x, gLoc[e].y);
        const int16_t d = HexDirection(gLoc[unit].x, gLoc[unit].y, gLoc[e].x, gLoc[e].y);
        const uint8_t category = classCategory[u.unitClass];
        gLoc[unit].direction0 = d;
        // A unit without speed keeps its hull bearing unless it is a gun; the turret bearing turns
        // in either case.
        if (category == kCategoryGun || u.speed > 0) u.hullBearing = uint16_t(b);
        if (category != kCategoryInfantry) gLoc[unit].direction1 = d;
        u.turretBearing = uint16_t(b);
        UpdateUnitSighting(unit, 3, 1);
        MarkFacingArcView(unit);
        // The turn and its new sighting end the chance to take back the move before it.
        ClearUndoMove();
        if (gLosList[unit][e] == 1) ShowEnemyOdds(unit, e);
        DrawUnitInfoPanel(e);
        return true;
    }
    TurnUnitTowardHex(unit, gCursorX, gCursorY);
    UpdateUnitSighting(unit, 3, 1);
    MarkFacingArcView(unit);
    ClearUndoMove();
    return true;
}

bool HandleOrdersLeftClick() {
    if (gLeftButton && HandleOverviewClick(gCurrentPlayer, true)) {
        // The click is consumed here, so later code in the pass does not handle it again.
        gLeftButton = 0;
        return true;
    }
    if (!HandleMapLeftClick()) return false;
    BuildOccupancyMap(gCurrentPlayer);
    if (CountAllUnitsAtHex(gCursorX, gCursorY) == 0) gSelectedUnit = -1;
    const int16_t unit = gOrdersUnit, picked = gSelectedUnit;
    // With no current unit, a click can do no more than pick one of the player's own whose status
    // is routed or better.
    if (!Valid(unit)) {
        if (Valid(picked) && gUnit[picked].side == gCurrentPlayer && gUnit[picked].status <= kStatusRouted) {
            SelectOrdersUnit(picked);
            gHqMenuPick = picked;
        }
        return true;
    }
    const UnitRecord& u = gUnit[unit];
    if (picked == unit) {
        if (u.status < kStatusRetreating && gPref.PREF_MOVE_RADIUS == 1) MarkMovementRadius(unit);
    } else if (Valid(picked) && gUnit[picked].side == gCurrentPlayer && gUnit[picked].status <= kStatusRouted) {
        SelectOrdersUnit(picked);
        gHqMenuPick = picked;
    } else if (!Valid(picked) &&
               (u.status == kStatusReady || (u.status == kStatusPinned && classMoveClass[u.unitClass] != kMoveFoot))) {
        MoveOrder();
    } else if (Valid(picked) && gUnit[picked].side != u.side) {
        FireByClick(unit, picked);
    }
    return true;
}
