/*
 * Finds the next, previous or first matching unit by scanning gUnit up to the clamped unit count,
 * comparing formation and slot instead of keeping a sorted list. Unit stepping filters candidates
 * through IsSteppableUnit unless the caller asks for all units, and ties keep the lower index
 * because a later candidate must beat the best one strictly. The undo pair shares gUndoMove:
 * SaveUndoMove has to run before the unit moves, and RestoreUndoMove copies the same fields back.
 */
#include "game/forces/unitorder.h"

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/forces/mapobjects.h"

namespace {

int16_t UnitCount() {
    return int16_t(gUnitCount < kUnitSlots ? gUnitCount : kUnitSlots);
}

bool Valid(int16_t unit) {
    return unit >= 0 && unit < UnitCount();
}

// Formation order key: formation, then slot, then index.
int32_t OrderKey(int16_t u) {
    // The formation outweighs the slot as long as slots stay below 256: formation 2, slot 3 gives
    // 515, and formation 3, slot 0 gives 768.
    return int32_t(gUnit[u].formation) * 256 + gUnit[u].formationSlot;
}

} // namespace

bool IsSteppableUnit(int16_t u, int16_t side) {
    if (!Valid(u)) return false;
    const UnitRecord& r = gUnit[u];
    if (r.inUse != 1 || r.side != side || r.carriedBy >= 0) return false;
    // In the editor the status, finished, off-map and reinforcement tests do not apply, so units
    // still waiting to enter can be reached.
    if (gEditorMode) return true;
    return r.status <= kStatusRouted && r.finished != 1 && r.offMap != 1 && r.reinforceTurn == 0;
}

// One pass keeps three candidates: the lowest key further on in the same formation, in a higher
// formation and in a lower one. They are tried in that order, so after the last slot of formation
// 3 comes formation 4, and formation 1 only when nothing higher qualifies.
int16_t NextUnitInFormationOrder(int16_t unit, int16_t side, bool all) {
    const bool known = Valid(unit);
    // For an unknown unit, -1 lies below each formation number, so candidates land in later and
    // the lowest key wins.
    const int32_t f = known ? gUnit[unit].formation : -1;
    const int32_t s = known ? gUnit[unit].formationSlot : -1;
    int16_t sameForm = -1, later = -1, wrap = -1;
    for (int16_t u = 0; u < UnitCount(); ++u) {
        const UnitRecord& r = gUnit[u];
        if (r.inUse != 1 || r.side != side) continue;
        if (!all && !IsSteppableUnit(u, side)) continue;
        const int32_t key = OrderKey(u);
        if (r.formation == f) {
            if (r.formationSlot > s && (sameForm < 0 || key < OrderKey(sameForm))) sameForm = u;
        } else if (r.formation > f) {
            if (later < 0 || key < OrderKey(later)) later = u;
        } else if (wrap < 0 || key < OrderKey(wrap)) {
            wrap = u;
        }
    }
    if (sameForm >= 0) return sameForm;
    if (later >= 0) return later;
    if (wrap >= 0) return wrap;
    return unit;
}

// Mirrors the forward search with the largest keys, but takes the side from the map object's owner
// and offers no way past IsSteppableUnit.
int16_t PreviousUnitInFormationOrder(int16_t unit) {
    if (!Valid(unit)) return unit;
    const int16_t side = int16_t(gLoc[unit].owner);
    const int32_t f = gUnit[unit].formation, s = gUnit[unit].formationSlot;
    int16_t sameForm = -1, earlier = -1, wrap = -1;
    // The largest key wins; on equal keys the lower index, as in the forward order.
    auto better = [](int16_t cand, int16_t best) {
        return best < 0 || OrderKey(cand) > OrderKey(best);
    };
    for (int16_t u = 0; u < UnitCount(); ++u) {
        if (!IsSteppableUnit(u, side)) continue;
        const UnitRecord& r = gUnit[u];
        if (r.formation == f) {
            if (r.formationSlot < s && better(u, sameForm)) sameForm = u;
        } else if (r.formation < f) {
            if (better(u, earlier)) earlier = u;
        } else if (better(u, wrap)) {
            wrap = u;
        }
    }
    if (sameForm >= 0) return sameForm;
    if (earlier >= 0) return earlier;
    if (wrap >= 0) return wrap;
    return unit;
}

// With formations 1, 4 and 6 on the map, a unit of 4 leads to 6 and a unit of 6 back to 1. The
// strict comparisons keep the lowest index within the chosen formation.
int16_t NextFormationUnit(int16_t unit) {
    if (!Valid(unit)) return unit;
    const int16_t side = int16_t(gLoc[unit].owner);
    const int32_t f = gUnit[unit].formation;
    int16_t next = -1, lowest = -1;
    for (int16_t u = 0; u < UnitCount(); ++u) {
        const UnitRecord& r = gUnit[u];
        if (r.inUse != 1 || r.side != side || gLoc[u].x < 0 || gLoc[u].x >= gMaxX) continue;
        if (r.formation > f && (next < 0 || r.formation < gUnit[next].formation)) next = u;
        if (lowest < 0 || r.formation < gUnit[lowest].formation) lowest = u;
    }
    if (next >= 0) return next;
    if (lowest >= 0) return lowest;
    return unit;
}

int16_t CountAllUnitsAtHex(int16_t x, int16_t y) {
    int16_t n = 0;
    for (int16_t u = 0; u < UnitCount(); ++u)
        if (gUnit[u].inUse == 1 && gLoc[u].x == x && gLoc[u].y == y) ++n;
    return n;
}

int16_t CountUnitsAtHex(int16_t x, int16_t y) {
    int16_t n = 0;
    // The walk ends at the first index outside the unit count; hidden units are stepped over
    // without being counted.
    for (int16_t u = NextUnitOnHex(x, y, -1); u >= 0 && u < UnitCount(); u = NextUnitOnHex(x, y, u))
        if (gUnit[u].inUse == 1 && gLoc[u].hidden == 0) ++n;
    return n;
}

namespace {
int16_t FirstUnitAtHex(int16_t x, int16_t y, bool wrecksToo) {
    if (x < 0 || x >= gMaxX || x >= kMapColumns || y < 0 || y >= gMaxY || y >= kMapRows) return -1;
    for (int16_t u = 0; u < UnitCount(); ++u)
        if (gUnit[u].inUse == 1 && gLoc[u].x == x && gLoc[u].y == y &&
            (wrecksToo || gUnit[u].status < kStatusDestroyed))
            return u;
    return -1;
}
} // namespace

int16_t FindUnitAtHex(int16_t x, int16_t y) {
    return FirstUnitAtHex(x, y, false);
}

int16_t FindUnitOrWreckAtHex(int16_t x, int16_t y) {
    return FirstUnitAtHex(x, y, true);
}

FormationList gFormationList;

void BuildFormationList(uint16_t side) {
    gFormationList.count = 0;
    for (FormationListRow& row : gFormationList.rows)
        row = {-1, -1};
    for (int16_t f = 0; f < kFormationSlots; ++f) {
        if (gForm[f].inUse != 1 || gForm[f].side != side) continue;
        for (int16_t u = 0; u < UnitCount(); ++u) {
            if (gUnit[u].formation != uint16_t(f) || gUnit[u].side != side) continue;
            // A full table ends the build and keeps the rows gathered so far.
            if (gFormationList.count >= kFormationListRows) return;
            gFormationList.rows[gFormationList.count++] = {f, u};
        }
    }
}


void SaveUndoMove(int16_t unit) {
    if (!Valid(unit)) return;
    const UnitRecord& r = gUnit[unit];
    // An off-map -1 is stored as 65535 and becomes -1 again through the int16_t cast on restore.
    gUndoMove = {uint16_t(unit),      uint16_t(gLoc[unit].x), uint16_t(gLoc[unit].y), r.movesUsed, r.status,
                 r.hexesMoved,        r.hullBearing,          r.turretBearing};
    // A sighting update that reveals a hidden enemy empties the record again.
    UpdateUnitSighting(unit, 3, 1);
}

int16_t RestoreUndoMove() {
    const UndoMoveRecord m = gUndoMove;
    // The comparison is unsigned, so 65535 is rejected along with indices past the count.
    if (m.unit >= uint16_t(UnitCount())) return -1;
    const int16_t u = int16_t(m.unit);
    PlaceObject(u, int16_t(m.x), int16_t(m.y));
    UnitRecord& r = gUnit[u];
    r.status = uint8_t(m.status);
    r.movesUsed = uint8_t(m.movesUsed);
    r.hexesMoved = uint8_t(m.hexesMoved);
    r.hullBearing = m.hullBearing;
    r.turretBearing = m.turretBearing;
    return u;
}
