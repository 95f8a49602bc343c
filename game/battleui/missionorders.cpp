/*
 * Turns the planner's choices into mission orders written straight into the unit records.
 * BeginPlannerVisit must run first: its snapshot of targets lets GiveSupportMission tell a
 * retasked mission from a new one. Cancelling and shifting work on the same visit record. The two
 * air zones are globals that the Choose functions keep apart and that a bombardment order copies
 * into the unit.
 */
#include "game/battleui/missionorders.h"

#include "game/battleui/firelist.h"
#include "game/combat/artydelay.h"
#include "game/combat/sighting.h"
#include "game/common/battlestate.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/scenario.h"
#include "game/common/special.h"
#include "game/shell/hexgeom.h"

int16_t gAirEntryZone = 2;
int16_t gAirExitZone = 6;

namespace {

bool Valid(int16_t u) {
    return u >= 0 && u < kUnitSlots;
}

bool IsSpotterClass(uint8_t cls) {
    return ClassNamed(cls, {"Forward Observer", "Para FO", "Marine FO", "FO Vehicle", "Light Helicopter", "HQ",
                            "Light Aircraft"});
}

// The zones form a ring of eight, so 7 and 0 are neighbours too: for a = 7, a + 1 wraps round to
// 0.
bool NextTo(int16_t a, int16_t b) {
    return a == b || WrapIndex(int16_t(a - 1), 8) == b || WrapIndex(int16_t(a + 1), 8) == b;
}

} // namespace

void BeginPlannerVisit(PlannerVisit& v, int16_t spotter) {
    v.spotter = spotter;
    v.shiftUnit = -1;
    v.lastListUnit = -1;
    for (int u = 0; u < kUnitSlots; ++u) {
        v.savedX[u] = gUnit[u].targetX;
        v.savedY[u] = gUnit[u].targetY;
        v.cancelled[u] = 0;
    }
    v.designatedX = Valid(spotter) ? gUnit[spotter].targetX : 0;
    v.designatedY = Valid(spotter) ? gUnit[spotter].targetY : 0;
}

bool GiveSupportMission(PlannerVisit& v, int16_t unit, uint16_t order) {
    if (!Valid(unit)) return false;
    UnitRecord& u = gUnit[unit];
    // Each order has its own permission table. An order outside these three gets no table and is
    // refused before anything is written.
    const uint8_t* allowed = order == kOrderClusterMission ? gClusterAllowed
                             : order == kOrderSmokeMission ? gSmokeAllowed
                             : order == kOrderMission      ? gBombardAllowed
                                                           : nullptr;
    if (!allowed || !allowed[unit]) return false;
    u.fireOrder = order;
    if (order == kOrderMission) {
        u.airEntry = uint8_t(gAirEntryZone);
        u.airExit = uint8_t(gAirExitZone);
    }
    // The shorter retask case needs the cursor on the target the unit had when the visit began,
    // with no cancellation since.
    const bool same = gCursorX == v.savedX[unit] && gCursorY == v.savedY[unit] && !v.cancelled[unit];
    u.missionTimer = uint8_t(ArtilleryResponseDelay(unit, v.spotter, same ? kRetaskedMission : kNewMission));
    u.targetX = uint8_t(v.designatedX);
    u.targetY = uint8_t(v.designatedY);
    u.spotter = uint16_t(v.spotter);
    // Before the battle the planned turn replaces the delay just computed, at six timer steps a
    // turn. The latest turn, 42, gives 252, which still fits the byte.
    if (gScenario.turn == 0) {
        const bool air = ClassNamed(u.unitClass, {"Glider", "Paratroop Transport", "Transport Aircraft",
                                                  "Light Aircraft", "Off-map Minelet MRL", "Off-map Minelet Arty"});
        u.missionTimer = uint8_t(6 * (air ? gAirArrivalTurn : gBombardmentTurn));
    }
    u.rangingCount = 0;
    return true;
}

void CancelSupportMission(PlannerVisit& v, int16_t unit) {
    if (!Valid(unit)) return;
    UnitRecord& u = gUnit[unit];
    u.fireOrder = kNoFireOrder;
    if (gScenario.turn > 0) v.cancelled[unit] = 1;
    // Clearing the saved target along with the live one keeps the old hex from later counting as a
    // retask.
    if (u.rangingCount == 0) {
        u.targetX = u.targetY = 0;
        v.savedX[unit] = v.savedY[unit] = 0;
    }
}

uint8_t ShiftFirePenalty(int16_t spotter, int16_t x, int16_t y) {
    if (!Valid(spotter)) return 1;
    const bool observer = IsSpotterClass(gUnit[spotter].unitClass);
    // The non-observer's extra step is counted once, seen or not: 1 to 4.
    int penalty = 1;
    if (!observer) ++penalty;
    if (!CanSeeAtRange(SightRange(spotter, int16_t(-x), int16_t(-y)))) penalty += 2;
    return uint8_t(penalty);
}

bool ShiftSupportMission(PlannerVisit& v, int16_t x, int16_t y) {
    const int16_t s = v.shiftUnit;
    if (!Valid(s)) return false;
    UnitRecord& u = gUnit[s];
    if (HexDistance(u.targetX, u.targetY, x, y) >= 3) return false;
    u.targetX = uint8_t(x);
    u.targetY = uint8_t(y);
    // The penalty adds to the time still to run. The cap matters because 254 + 4 would wrap to 2
    // in the byte and bring the fire in early.
    const int delay = u.missionTimer + ShiftFirePenalty(v.spotter, x, y);
    u.missionTimer = uint8_t(delay > 255 ? 255 : delay);
    u.spotter = uint16_t(v.spotter);
    v.shiftUnit = -1;
    if (u.fireOrder == kNoFireOrder) {
        if (u.ammo[0][kAmmoHE] > 0)
            u.fireOrder = kOrderMission;
        else if (u.smokeAmmo > 0)
            u.fireOrder = kOrderSmokeMission;
        else
            return true;
    }
    v.designatedX = x;
    v.designatedY = y;
    // The spotter's own target follows the shift, since the next visit reads its designated hex
    // from there.
    if (Valid(v.spotter)) {
        gUnit[v.spotter].targetX = uint8_t(x);
        gUnit[v.spotter].targetY = uint8_t(y);
    }
    return true;
}

void ChooseAirEntryZone(int16_t k) {
    gAirEntryZone = k;
    // With the exit at 6, choosing entry 5 moves the exit to 5 + 4 = 9, which wraps to 1.
    if (NextTo(k, gAirExitZone)) gAirExitZone = WrapIndex(int16_t(k + 4), 8);
}

void ChooseAirExitZone(int16_t k) {
    gAirExitZone = k;
    if (NextTo(k, gAirEntryZone)) gAirEntryZone = WrapIndex(int16_t(k + 4), 8);
}
