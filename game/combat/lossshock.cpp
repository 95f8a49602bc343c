/*
 * Turns losses, nearby enemies and terrain into suppression, a retreat direction or smoke, working
 * directly on the shared unit, location and map tables. ChooseRetreatDirection is the centre: it
 * rates the six neighbouring hexes with ScoreRetreatDirection, leans on HomeDirection when nothing
 * rates well, then lets encirclement and enemies in the same hex overrule the result. Many steps
 * draw random numbers, some only under certain conditions, so moving a test past a draw changes
 * the outcome for a given seed.
 */
#include "game/combat/lossshock.h"

#include <algorithm>
#include <cstdlib>

#include "game/combat/smoke.h"
#include "game/combat/unitstate.h"
#include "game/combat/wrecks.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/common/special.h"
#include "game/forces/mapobjects.h"
#include "game/forces/morale.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitrules.h"
#include "game/map/mapview.h"
#include "game/map/shots.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"

namespace {

// Looks at the column only, and both limits count: with gMaxX at 100, columns 5 and 95 are near an
// edge while 6 and 94 are not.
bool NearSideEdge(int16_t x) {
    return x <= 5 || x >= gMaxX - 5;
}

// An enemy that closes a direction or shares the hex: in good order, not flying, not a crew.
bool IsBlockingEnemy(int16_t e, int side) {
    const UnitRecord& u = gUnit[e];
    return u.inUse == 1 && u.status < kStatusRetreating && u.side != side && !u.flying && u.unitClass != kClassCrew;
}

} // namespace

int16_t HomeDirection(int16_t unit) {
    const UnitRecord& u = gUnit[unit];
    // The side is tested first so that mapSide is read only for sides up to 1; a higher side aims
    // at column 0. The target keeps the unit's own row, so the direction runs along it.
    const int16_t column = u.side <= 1 && gScenario.mapSide[u.side] == 1 ? 160 : 0;
    return HexDirectionToward(nullptr, gLoc[unit].x, gLoc[unit].y, column, gLoc[unit].y);
}

void SpreadLossShock(int16_t unit) {
    if (unit < 0 || unit >= kUnitSlots) return;
    const uint16_t owner = gLoc[unit].owner;
    const bool vehicle = gUnit[unit].vehicle != 0;
    for (int16_t u = 0; u < UnitsToScan(); ++u) {
        const UnitRecord& f = gUnit[u];
        if (f.inUse != 1 || IsOffMapNow(f)) continue;
        // The roll comes before the owner test, so enemy units on the map use up a draw too. With
        // experience 10 and morale 90, rolls of 101 to 299 shake a friend; a sum of 299 or more
        // cannot be beaten.
        const int16_t roll = RandomBelow(300);
        if (roll <= f.experience + f.morale || gLoc[u].owner != owner) continue;
        const int16_t d = UnitDistance(unit, u);
        int16_t amount = 0;
        // A lost vehicle shocks harder and farther: three hexes away it adds 3 to 5, where a lost
        // foot unit adds 1 or 2. Past six hexes, or four for foot, the amount stays 0 and nothing
        // is added.
        if (!vehicle) {
            if (d <= 1)
                amount = int16_t(2 + RandomBelow(2));
            else if (d <= 4)
                amount = int16_t(1 + RandomBelow(2));
        } else {
            if (d <= 1)
                amount = int16_t(5 + RandomBelow(3));
            else if (d <= 3)
                amount = int16_t(3 + RandomBelow(3));
            else if (d <= 6)
                amount = int16_t(1 + RandomBelow(2));
        }
        if (amount > 0) AddSuppression(u, amount);
    }
}

int16_t ScoreRetreatDirection(int16_t unit, int16_t dir) {
    if (!IsCountedUnit(unit)) return -2;
    const UnitRecord& u = gUnit[unit];
    const int16_t ux = gLoc[unit].x, uy = gLoc[unit].y;
    // Each sixth of a turn away from home costs 3: with home at 3, direction 3 scores 21,
    // direction 2 scores 18 and direction 0 scores 12.
    int16_t score = int16_t(21 - 3 * std::abs(WrapDelta(HomeDirection(unit), dir, 6)));
    int16_t nx, ny;
    HexStep(dir, 1, ux, uy, nx, ny);
    // Must stay ahead of HexIndex, because the table reads below need a hex that lies inside the
    // tables.
    if (IsEdgeHex(nx, ny) || !IsInHexTables(nx, ny)) return -2;
    const int n = HexIndex(nx, ny);
    if (!u.flying) {
        // Known mines, like wire further down, refuse the hex on draws of 67 to 98, about one time
        // in three, so two calls for the same hex can differ.
        if (gMineDetect[n] && RandomBelow(99) > 66) return -2;
        if (gDragon[n] && u.vehicle) return -2;
        if (gWire[n] && RandomBelow(99) > 66) return -2;
    }
    // Without an enemy firer these values keep the closing distance test false, as 99 is neither
    // at most 0 nor below 5.
    int16_t fd = 0, nd = 99;
    if (gFiringUnit >= 0 && gFiringUnit < kUnitSlots && gUnit[gFiringUnit].side != u.side) {
        fd = UnitDistance(gFiringUnit, unit);
        nd = HexDistance(ux, uy, gLoc[gFiringUnit].x, gLoc[gFiringUnit].y);
    }
    if (!u.flying)
        for (int16_t d = 0; d < 6; ++d) {
            int16_t ax, ay;
            HexStep(d, 1, ux, uy, ax, ay);
            if (IsEdgeHex(ax, ay)) continue;
            for (int16_t o = NextUnitOnHex(ax, ay, -1); o >= 0 && o < UnitsToScan();
                 o = NextUnitOnHex(ax, ay, o)) {
                const UnitRecord& other = gUnit[o];
                if (other.inUse != 1 || other.status >= kStatusRetreating) continue;
                if (other.side == u.side) {
                    if (!u.vehicle) score = int16_t(score - 2);
                } else {
                    // One such enemy takes 30 from a foot unit, more than the top score of 21, so
                    // the direction is refused. A vehicle loses 5 for each and can still score 1
                    // with four of them.
                    score = int16_t(score - (u.vehicle ? 5 : 30));
                }
            }
        }
    if (nd <= fd && nd < 5) score = -1;
    // All negative totals become -2, which leaves 0 as the lowest usable score.
    return score < 0 ? int16_t(-2) : score;
}

int16_t ChooseRetreatDirection(int16_t unit) {
    if (!IsCountedUnit(unit)) return kNoRetreat;
    const UnitRecord& u = gUnit[unit];
    const int16_t ux = gLoc[unit].x, uy = gLoc[unit].y;
    const int16_t h = HomeDirection(unit);
    const int16_t opposite = h == 0 ? 3 : 0;
    int16_t scores[6] = {};
    for (int16_t dir = 0; dir < 6; ++dir) {
        int16_t nx, ny;
        HexStep(dir, 1, ux, uy, nx, ny);
        if (!IsEdgeHex(nx, ny)) {
            // One enemy in good order turns even the best open score of 21 into -39, which the
            // search below cannot pick.
            const int16_t penalty = int16_t(60 * CountEnemiesInGoodOrder(nx, ny, u.side));
            int16_t score;
            if (IsImpassableCost(MoveCost(nx, ny, unit, 1)))
                score = u.moveClass == kMoveFoot ? 99 : -2;
            else
                score = ScoreRetreatDirection(unit, dir);
            score = int16_t(score - penalty);
            // Set after the penalty, so enemies in the hex do not count against leaving by the
            // home edge, and 999 beats the other scores.
            if (dir == h && NearSideEdge(nx)) score = 999;
            scores[dir] = score;
        } else {
            scores[dir] = dir == h && NearSideEdge(nx) ? 999 : -3;
        }
    }
    int16_t result = h, best = -1;
    // The strict comparison gives ties to the lower direction. When no score reaches 0, the home
    // direction set above stands.
    for (int16_t dir = 0; dir < 6; ++dir)
        if (scores[dir] > best) {
            best = scores[dir];
            result = dir;
        }
    if (result == opposite) result = h;
    int16_t ex, ey;
    // The neighbour in direction 5 serves as the probe for the column; near either side edge the
    // scores are dropped for the home direction.
    HexStep(5, 1, ux, uy, ex, ey);
    if (NearSideEdge(ex)) result = h;

    bool blocked[6] = {};
    int16_t k = 0;
    for (int16_t dir = 0; dir < 6; ++dir) {
        int16_t nx, ny;
        HexStep(dir, 1, ux, uy, nx, ny);
        for (int16_t o = NextUnitOnHex(nx, ny, -1); o >= 0 && o < UnitsToScan(); o = NextUnitOnHex(nx, ny, o))
            if (IsBlockingEnemy(o, u.side)) {
                blocked[dir] = true;
                ++k;
                // Stopping at the first blocker makes k a count of closed directions, 0 to 6,
                // however many enemies stand in each.
                break;
            }
    }
    int16_t e = 0;
    for (int16_t o = NextUnitOnHex(ux, uy, -1); o >= 0 && o < UnitsToScan(); o = NextUnitOnHex(ux, uy, o))
        if (IsBlockingEnemy(o, u.side)) ++e;

    // The ring is 2, 3 or 4 and is drawn on every call that gets here. Three closed directions
    // therefore count as encirclement for a ring of 2 or 3, but not for 4.
    const int16_t ring = int16_t(2 + RandomBelow(3));
    if (k >= ring || k == 6) {
        // Six closed directions skip the morale roll. Otherwise morale 70 fails on 71 to 119, and
        // a unit that holds takes the lowest open direction instead of the scored one.
        if (k == 6 || RandomBelow(120) > u.morale) {
            result = kNoRetreat;
        } else {
            for (int16_t dir = 0; dir < 6; ++dir)
                if (!blocked[dir]) {
                    result = dir;
                    break;
                }
        }
    }
    if (e > 0 && result != kNoRetreat) {
        // Each enemy in the hex lowers the limit by 5, and 90 caps it: morale 95 with one enemy
        // gives 90, so draws of 91 to 99 trap the unit.
        if (RandomBelow(100) > std::min<int>(u.morale - 5 * e, 90)) result = kNoRetreat;
        // A unit already retreating faces a second roll that traps it on 34 to 98, or 65 times in
        // 99.
        if (result != kNoRetreat && RandomBelow(99) > 33 && u.status >= kStatusRetreating) result = kNoRetreat;
    }
    return result;
}

int16_t CountEnemiesInGoodOrder(int16_t x, int16_t y, int16_t side) {
    int16_t n = 0;
    for (int16_t o = NextUnitOnHex(x, y, -1); o >= 0 && o < UnitsToScan(); o = NextUnitOnHex(x, y, o)) {
        const UnitRecord& u = gUnit[o];
        if (u.inUse == 1 && u.status < kStatusRetreating && u.side != side) ++n;
    }
    return n;
}

// Goes through the unit table rather than the hex's own chain, and tests the hidden flag but not
// the status, so its count can be above or below that of CountEnemiesInGoodOrder.
int16_t CountEnemiesInHex(int16_t x, int16_t y, int16_t side) {
    int16_t n = 0;
    for (int16_t o = 0; o < UnitsToScan(); ++o) {
        const UnitRecord& u = gUnit[o];
        if (u.inUse == 1 && gLoc[o].hidden == 0 && u.side != side && OnHex(o, x, y)) ++n;
    }
    return n;
}

void FireSmokeDischargers(int16_t unit) {
    if (!IsCountedUnit(unit) || gUnit[unit].smokeDischargers == 0) return;
    const MapObjectRecord& o = gLoc[unit];
    const int16_t facing = o.shape1 != kNoShape ? o.direction1 : o.direction0;
    static constexpr int16_t kOffsets[3] = {0, 1, -1};
    for (int16_t off : kOffsets) {
        // Wrapping keeps the side hexes valid: facing 0 gives directions 0, 1 and 5.
        const int16_t dir = WrapDirection(int16_t(facing + off));
        int16_t hx, hy;
        HexStep(dir, 1, o.x, o.y, hx, hy);
        gShotSound = 21;
        AnimateShot(hx, hy, hx, hy, true, 1500, -1);
        AddHexSmoke(hx, hy, 75);
        KeepCursorInView();
    }
    // One load covers all three hexes, so the count drops once, after the loop; the zero test at
    // the top keeps it from going below 0.
    --gUnit[unit].smokeDischargers;
}
