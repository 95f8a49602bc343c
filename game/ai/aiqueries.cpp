#include "game/ai/aiqueries.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "game/combat/fireorder.h"
#include "game/combat/sightupdate.h"
#include "game/common/battlestate.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/common/typerecords.h"
#include "game/forces/classset.h"
#include "game/forces/mapobjects.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitkind.h"
#include "game/forces/unitrules.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"
#include "game/turn/engineers.h"

int16_t gNearestSeenEnemy = -1;

namespace {

bool InUse(int16_t u) {
    return u >= 0 && u < kUnitSlots && gUnit[u].inUse == 1;
}

// Whether the unit (or the carrier it rides in) stands on the map: a unit waiting off the map is
// nowhere near anyone.
bool Placed(int16_t u) {
    const int16_t c = gUnit[u].carriedBy;
    const MapObjectRecord& o = (c >= 0 && c < kUnitSlots) ? gLoc[c] : gLoc[u];
    return o.x >= 0 && o.y >= 0;
}

int16_t Limit() {
    return gUnitCount < kUnitSlots ? gUnitCount : int16_t(kUnitSlots);
}

// The unit's hex, its carrier's when carried (as UnitDistance measures).
const MapObjectRecord& Position(int16_t u) {
    const int16_t c = gUnit[u].carriedBy;
    return (c >= 0 && c < kUnitSlots) ? gLoc[c] : gLoc[u];
}

// HexDistance inline: the nearest-enemy scans ask it for every pair of units many times a turn.
inline int HexDistanceInline(int x1, int y1, int x2, int y2) {
    const int dX = std::abs((2 * x2 + (y2 & 1)) - (2 * x1 + (y1 & 1)));
    const int dY2 = std::abs(2 * (y2 - y1));
    const int r = dY2 / 2;
    if (2 * dX < dY2) return r;
    return r + (dX - r) / 2;
}

// The smallest distance from the unit to an enemy of the side that passes the test, 999 for none;
// the lowest index of the nearest goes to nearest.
template <class Counts> int16_t NearestOf(int16_t unit, int16_t enemySide, Counts counts, int16_t& nearest) {
    const MapObjectRecord& at = Position(unit);
    const int ux = at.x, uy = at.y;
    int best = 999;
    nearest = -1;
    for (int16_t e = 0; e < Limit(); ++e) {
        const UnitRecord& r = gUnit[e];
        if (r.inUse != 1 || r.side != enemySide || !counts(e, r)) continue;
        const MapObjectRecord& p = Position(e);
        if (p.x < 0 || p.y < 0) continue;
        const int d = (ux == -1 && uy == -1) ? HexDistance(int16_t(ux), int16_t(uy), p.x, p.y)
                                             : HexDistanceInline(ux, uy, p.x, p.y);
        if (d < best) {
            best = d;
            nearest = e;
        }
    }
    return int16_t(best);
}

// NearestOf through the units kept by block: the blocks in rings around the unit's block, nearest
// first, until no block further out can hold an enemy as near as the nearest found. A passenger
// stands where its carrier does, so each unit found also brings the head of its chain; a carried
// unit is met only so. False when the blocks cannot answer (no scope, the unit not on the tables).
template <class Counts>
bool NearestByBlocks(int16_t unit, int16_t enemySide, Counts counts, int16_t& best, int16_t& nearest) {
    if (!UnitsByBlockKept()) return false;
    const MapObjectRecord& at = Position(unit);
    const int ux = at.x, uy = at.y;
    if (!IsInHexTables(ux, uy)) return false;
    int found = 999, which = -1;
    auto consider = [&](int16_t e, const MapObjectRecord& p) {
        const UnitRecord& r = gUnit[e];
        if (e >= Limit() || r.inUse != 1 || r.side != enemySide || !counts(e, r)) return;
        const int d = HexDistanceInline(ux, uy, p.x, p.y);
        if (d < found || (d == found && e < which)) {
            found = d;
            which = e;
        }
    };
    const int bx0 = ux / kUnitBlockSize, by0 = uy / kUnitBlockSize;
    auto visit = [&](int bx, int by) {
        for (int16_t e = FirstUnitInBlock(enemySide, bx, by); e >= 0; e = NextUnitInBlock(e)) {
            const UnitRecord& r = gUnit[e];
            const MapObjectRecord& p = gLoc[e];
            if (r.carriedBy < 0 || r.carriedBy >= kUnitSlots) consider(e, p);
            const int16_t head = r.firstPassenger;
            if (head >= 0 && head < kUnitSlots && gUnit[head].carriedBy == e) consider(head, p);
        }
    };
    // The blocks in rings around the unit's block, nearest ring first: every hex of a block k rings
    // out lies k - 1 blocks or more away in a row or a column, and a hex c columns away is at least
    // c - 1 hexes away. The nearest and its ties are the least distance and index whatever the
    // order of the blocks, so a block that cannot hold one as near as the nearest found is passed.
    const uint64_t* bits = UnitBlockBits(enemySide);
    auto look = [&](int bx, int by) {
        const int b = bx * kUnitBlockRows + by;
        if (!((bits[b / 64] >> (b % 64)) & 1)) return;
        const int x0 = bx * kUnitBlockSize, y0 = by * kUnitBlockSize;
        const int cols = ux < x0                        ? x0 - ux
                         : ux > x0 + kUnitBlockSize - 1 ? ux - (x0 + kUnitBlockSize - 1)
                                                        : 0;
        const int rows = uy < y0                        ? y0 - uy
                         : uy > y0 + kUnitBlockSize - 1 ? uy - (y0 + kUnitBlockSize - 1)
                                                        : 0;
        if (rows > found || cols - 1 > found) return;
        visit(bx, by);
    };
    const int lastRing =
        std::max(std::max(bx0, kUnitBlockColumns - 1 - bx0), std::max(by0, kUnitBlockRows - 1 - by0));
    for (int k = 0; k <= lastRing; ++k) {
        if (k > 0 && (k - 1) * kUnitBlockSize > found) break;
        const int ylo = std::max(by0 - k, 0), yhi = std::min(by0 + k, kUnitBlockRows - 1);
        for (int bx = std::max(bx0 - k, 0); bx <= std::min(bx0 + k, kUnitBlockColumns - 1); ++bx) {
            if (bx == bx0 - k || bx == bx0 + k) {
                for (int by = ylo; by <= yhi; ++by)
                    look(bx, by);
            } else {
                if (by0 - k >= 0) look(bx, by0 - k);
                if (by0 + k < kUnitBlockRows) look(bx, by0 + k);
            }
        }
    }
    best = int16_t(found);
    nearest = int16_t(which);
    return true;
}

// NearestOf, through the blocks where they can answer; a debug build checks their answer.
template <class Counts>
int16_t NearestOfEnemies(int16_t unit, int16_t enemySide, Counts counts, int16_t& nearest) {
    int16_t best = 999;
    if (!NearestByBlocks(unit, enemySide, counts, best, nearest))
        return NearestOf(unit, enemySide, counts, nearest);
#ifndef NDEBUG
    int16_t plainNearest = -1;
    const int16_t plain = NearestOf(unit, enemySide, counts, plainNearest);
    if (plain != best || plainNearest != nearest) std::abort();
#endif
    return best;
}

} // namespace

bool ComputerPlaysSide(int16_t side) {
    return gCompSide == uint16_t(side) || gCompSide == 3;
}

int16_t OwnerSide(int16_t unit) {
    return int16_t(gLoc[unit].owner & 1);
}

int16_t CountSeenEnemies(int16_t unit) {
    if (!InUse(unit)) return 0;
    const int16_t side = OwnerSide(unit);
    int16_t count = 0, best = -1, bestDistance = 32767;
    const uint8_t* row = gLosList[unit];
    for (int16_t e = 0; e < kUnitSlots; ++e) {
        // Most of a row is clear: eight clear entries are passed at once.
        if (e % 8 == 0 && e + 8 <= kUnitSlots) {
            uint64_t eight;
            std::memcpy(&eight, row + e, sizeof eight);
            if (eight == 0) {
                e = int16_t(e + 7);
                continue;
            }
        }
        const UnitRecord& r = gUnit[e];
        if (row[e] != 1 || r.inUse != 1 || r.side == side || r.finished != 0 || r.status >= kStatusAbandoned)
            continue;
        ++count;
        const int16_t d = UnitDistance(unit, e);
        if (d < bestDistance) {
            bestDistance = d;
            best = e;
        }
    }
    if (count > 0) gNearestSeenEnemy = best;
    return count;
}

int16_t NearestEnemyDistance(int16_t unit) {
    gNearestSeenEnemy = -1;
    if (!InUse(unit)) return 999;
    int16_t nearest = -1;
    return NearestOfEnemies(
        unit, int16_t(1 - OwnerSide(unit)),
        [](int16_t, const UnitRecord& r) {
            return r.offMap == 0 && r.unitClass != kClassDemolition && r.status < kStatusRetreating;
        },
        nearest);
}

int16_t NearestSpottedEnemy(int16_t unit, int16_t& enemy) {
    gNearestSeenEnemy = -1;
    enemy = -1;
    if (!InUse(unit)) return 999;
    return NearestOfEnemies(
        unit, int16_t(1 - OwnerSide(unit)),
        [](int16_t e, const UnitRecord& r) {
            return r.offMap == 0 && r.status < kStatusRetreating && gLoc[e].hidden == 0;
        },
        enemy);
}

bool HelicopterIsArmed(int16_t unit) {
    if (!InUse(unit)) return false;
    const UnitRecord& u = gUnit[unit];
    if (u.unitClass != 53 && u.unitClass != 204) return false;
    for (int s = 0; s < 4; ++s) {
        const int16_t w = u.weapon[s];
        if (w < 0 || w >= kWeaponSlots) continue;
        const WeaponRecord& r = gWeaponTable[w];
        if (r.warheadSize > 1 && (r.kill[kAmmoHE] > 12 || kAntiTankGuided.Has(r.weaponClass))) return true;
    }
    return false;
}

namespace {

inline constexpr ClassSet kNoLookAround{44, 47, 50, 60, 61, 214, 215, 223};

void Face(int16_t unit, int16_t direction, bool turret) {
    gLoc[unit].direction0 = direction;
    gUnit[unit].hullBearing = uint16_t(DirectionBearing(direction));
    if (turret) {
        gLoc[unit].direction1 = direction;
        gUnit[unit].turretBearing = uint16_t(DirectionBearing(direction));
    }
}

} // namespace

void ScanAroundSuppressedUnits(int16_t side) {
    if (!ComputerPlaysSide(side)) return;
    for (int16_t u = 0; u < Limit(); ++u) {
        UnitRecord& r = gUnit[u];
        if (r.inUse != 1 || r.side != side || r.formation >= kFormationSlots || gFormCon[r.formation] != 1 ||
            kNoLookAround.Has(r.unitClass) || r.finished != 0 || r.status >= kStatusRetreating ||
            r.carriedBy >= 0 || (r.fireOrder >= 1001 && r.fireOrder != 0xFFFF))
            continue;
        if (RandomBelow(105) >= r.suppression) continue;
        MapObjectRecord& o = gLoc[u];
        const bool turret = o.shape1 != 0xFFFF;
        const int16_t hull = o.direction0, top = o.direction1;
        const uint16_t hullBearing = r.hullBearing, turretBearing = r.turretBearing;
        const uint16_t order = r.fireOrder;
        if (RandomBelow(125) < r.experience && NearestEnemyDistance(u) <= 6) {
            for (int16_t d = 0; d < 6; ++d) {
                Face(u, d, turret);
                UpdateUnitSighting(u, kSightLookOut, 0);
            }
        }
        int16_t enemy = -1;
        if (NearestSpottedEnemy(u, enemy) <= 49) UpdateUnitSighting(u, kSightLookOut, 0);
        // A unit that found a new target keeps the facing it found it with.
        if (r.fireOrder == 0 && enemy >= 0 && SightRange(u, enemy, VisionRange(u)) < 999)
            r.fireOrder = uint16_t(enemy);
        if (r.fireOrder != 0 && r.fireOrder < 1000 && r.fireOrder != order) continue;
        o.direction0 = hull;
        r.hullBearing = hullBearing;
        if (turret) {
            o.direction1 = top;
            r.turretBearing = turretBearing;
        }
    }
}

int16_t DemolitionFireChance(int16_t charge) {
    if (!InUse(charge)) return 0;
    const int16_t enemySide = int16_t(1 - OwnerSide(charge));
    int32_t chance = 0;
    for (int16_t e = 0; e < Limit() && chance <= 89; ++e) {
        const UnitRecord& r = gUnit[e];
        if (r.inUse != 1 || r.side != enemySide || gLoc[e].hidden != 0 || r.offMap != 0 || r.flying != 0 ||
            r.status >= kStatusRouted || UnitDistance(charge, e) >= 2 || !Placed(e))
            continue;
        if (chance < 30) chance = 30;
        chance += r.men;
        if (IsEngineerUnit(e)) chance = 90;
        if (r.vehicle != 0) chance += 3 * r.men;
    }
    return int16_t(chance > 90 ? 90 : chance);
}

void FireDemolitionCharges(int16_t side) {
    if (gScenario.turn == 0 || !ComputerPlaysSide(side)) return;
    for (int16_t u = 0; u < Limit(); ++u) {
        const UnitRecord& r = gUnit[u];
        if (r.inUse != 1 || r.unitClass != kClassDemolition || r.finished != 0) continue;
        const int16_t chance = (r.radio != 0 && r.hqLink != 0) ? DemolitionFireChance(u) : 0;
        if (chance > 0 && RandomBelow(100) < chance) FireWeapon(u, -1);
    }
}
