/*
 * Works out whether one unit can see or fire at another, and how strongly the target hides and the
 * observer searches. The range functions compare the distance with vision or weapon range first
 * and trace the line of sight only for pairs that pass. The two values run a guard, gather the
 * facts of the pair unless the caller hands them over, and then apply a chain of whole-number
 * factors, where the order of the steps affects the rounding. Working out a value also writes to
 * the units: it raises movedForSighting to at least hexesMoved. A caller that skips the values can
 * make the same change with RaiseAsSpottingWould.
 */
#include "game/combat/sighting.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "game/combat/unitkind.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/forces/classset.h"
#include "game/forces/typetables.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitrules.h"
#include "game/shell/arith.h"
#include "game/shell/hexgeom.h"

namespace {

constexpr ClassSet kSnipersAndObservers{45, 63, 143, 147, 164, 229, 235, 242, 249};
constexpr ClassSet kAircraftObservers{44, 47, 50, 53, 60, 61, 62, 214, 215, 223, 253};
constexpr ClassSet kHalfSightAircraft{47, 60, 61, 62, 214, 253};

// Concealment by apparent size 0..6 and cover 0..2 (larger is harder to spot).
constexpr int32_t kConcealment[7][3] = {
    {130, 120, 100}, {100, 75, 50}, {85, 65, 30}, {75, 55, 15}, {65, 45, 8}, {50, 40, 5}, {45, 35, 4},
};
// Divisor by fire signature level 0..6.
constexpr int32_t kSignatureDivisor[7] = {20, 100, 150, 200, 300, 500, 600};

constexpr uint32_t kConcealingCover = kHexTrees | kHexBuilding | kHexStream | kHexWoodenBuilding | kHexRough;

bool IsUnitIndex(int16_t unit) {
    return unit >= 0 && unit < kUnitSlots;
}
// Stricter than IsUnitIndex: the index must also lie below the number of units in play, not just
// inside the table.
bool IsCounted(int16_t unit) {
    return unit >= 0 && unit < gUnitCount && unit < kUnitSlots;
}

// Null where HexAt finds no hex, so the helpers below fall back to no flags and elevation 0.
const HexRecord* HexOf(int16_t unit) {
    return HexAt(gLoc[unit].x, gLoc[unit].y);
}
uint32_t HexFlagsOf(int16_t unit) {
    const HexRecord* h = HexOf(unit);
    return h ? h->flags : 0;
}
int16_t HexElevationOf(int16_t unit) {
    const HexRecord* h = HexOf(unit);
    return h ? h->elevation : 0;
}

// A percentage, 100 being neutral. Any side other than 1 uses PREF_SPOT0.
int16_t SpotPreference(int side) {
    return side == 1 ? gPref.PREF_SPOT1 : gPref.PREF_SPOT0;
}

// The target end of a sight or fire line: a unit's hex and height, or a hex at its ground + 3.
struct LineEnd {
    bool valid;
    int16_t x, y, height;
};
// A negative target names a hex: -12 with y 7 or -7 is column 12, row 7. Column 0 cannot be named
// this way, since target 0 is unit 0. A hex that HexAt does not find still counts as valid, at
// height 3.
LineEnd TargetEnd(int16_t target, int16_t y) {
    if (target >= 0) {
        if (!IsUnitIndex(target)) return {false, 0, 0, 0};
        return {true, gLoc[target].x, gLoc[target].y, UnitHeight(target)};
    }
    const int16_t hx = int16_t(std::abs(int32_t(target))), hy = int16_t(std::abs(int32_t(y)));
    const HexRecord* h = HexAt(hx, hy);
    return {true, hx, hy, int16_t(h ? h->elevation + 3 : 3)};
}

// Only ever raises the field, so repeating it within a turn changes nothing more.
void RaiseMovedLastTurn(UnitRecord& u) {
    u.movedForSighting = std::max(u.movedForSighting, u.hexesMoved);
}

} // namespace

int16_t RangeInHexes(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    return HexDistance(x0, y0, x1, y1);
}

namespace {

constexpr int kBearingReach = 64;
constexpr int kBearingColumns = 4 * kBearingReach + 3; // doubled x delta -2R-1 .. 2R+1
constexpr int kBearingRows = 2 * kBearingReach + 1;    // row delta -R .. R

} // namespace

// HexBearing depends on the doubled-coordinate delta alone; the bearings of the deltas within
// kBearingReach rows and columns are worked out once, as a spotting value asks one per pair in sight.
int16_t HexBearingTabled(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    // Built on the first call and only read afterwards; C++ makes the initialisation of a local
    // static happen once even with several threads.
    static const std::vector<int16_t> table = [] {
        std::vector<int16_t> t(size_t(kBearingColumns) * kBearingRows);
        for (int dy = -kBearingReach; dy <= kBearingReach; ++dy)
            for (int dX = -2 * kBearingReach - 1; dX <= 2 * kBearingReach + 1; ++dX) {
                const int odd = dy & 1; // the doubled x delta of a row delta has its parity
                // Cells of the wrong parity stay 0. They are never read, because the delta worked
                // out for a real pair of hexes has the parity of its row delta.
                if (((dX - odd) & 1) != 0) continue;
                // Starting from row 100, which is even, this inverts the delta formula below: dX 3
                // and dy 1 give hex (101, 101). With a reach of 64 the coordinates stay positive.
                const int16_t x2 = int16_t(100 + (dX - odd) / 2), y2 = int16_t(100 + dy);
                t[size_t(dy + kBearingReach) * kBearingColumns + size_t(dX + 2 * kBearingReach + 1)] =
                    HexBearing(100, 100, x2, y2);
            }
        return t;
    }();
    // From (10, 5) to (12, 6) dX is 4 + 0 - 1 = 3 and dy is 1, the same cell as from (100, 100) to
    // (101, 101). The row parities account for the half-hex shift of odd rows.
    const int dX = 2 * (x2 - x1) + (y2 & 1) - (y1 & 1), dy = y2 - y1;
    if (dy < -kBearingReach || dy > kBearingReach || dX < -2 * kBearingReach - 1 ||
        dX > 2 * kBearingReach + 1)
        return HexBearing(x1, y1, x2, y2);
    return table[size_t(dy + kBearingReach) * kBearingColumns + size_t(dX + 2 * kBearingReach + 1)];
}

// Returns the distance in hexes if the line is open, else kCannotSee. The distance is tested
// against VisionRange, while the capped range serves as the budget of the line trace.
int16_t SightRange(int16_t observer, int16_t target, int16_t y) {
    if (!IsUnitIndex(observer)) return kCannotSee;
    int16_t budget = VisionRangeCapped(observer);
    const LineEnd to = TargetEnd(target, y);
    if (!to.valid) return kCannotSee;
    const MapObjectRecord& from = gLoc[observer];
    const int16_t r = RangeInHexes(from.x, from.y, to.x, to.y);
    if (r == 0) return 0;
    if (r > VisionRange(observer)) {
        // The target >= 0 test must come first, since a hex target is negative and cannot index
        // gUnit.
        const bool radarOnAircraft = target >= 0 && gUnit[target].inUse == 1 && gUnit[target].flying &&
                                     gUnit[observer].fireControl >= 100;
        if (!radarOnAircraft) return kCannotSee;
        if (UnitHeight(target) > 0) budget = 999; // radar sees it at any range
    }
    const int16_t h1 = UnitHeight(observer);
    if (TraceSightLineBothWays(from.x, from.y, to.x, to.y, h1, to.height, budget,
                               CanSpotBeyondVisibility(observer, target)) < 0)
        return kCannotSee;
    return r;
}

// The order of the tests decides: digging in counts even for a unit that has moved, while moving
// or flying cancels buildings, rough ground and height. Higher ground must exceed the observer's
// by more than 1, so 12 against 10 conceals and 11 against 10 does not.
bool IsUnitConcealedFrom(int16_t unit, int16_t observer) {
    if (!IsUnitIndex(unit) || !IsUnitIndex(observer)) return false;
    const UnitRecord& u = gUnit[unit];
    if (u.dugIn) return true;
    if (u.hexesMoved > 0) return false;
    if (u.flying) return false;
    if ((HexFlagsOf(unit) & (kHexBuilding | kHexRough)) != 0) return true;
    return HexElevationOf(unit) > HexElevationOf(observer) + 1;
}

// Returns the distance to the target, not the weapon's range, when the longest-ranged usable slot
// reaches it and the line is open. Without a usable slot m stays 0 and every distance above 0
// fails.
int16_t MaxFireRangeToward(int16_t unit, int16_t target, int16_t y) {
    if (!IsUnitIndex(unit)) return kCannotSee;
    const LineEnd to = TargetEnd(target, y);
    if (!to.valid) return kCannotSee;
    const MapObjectRecord& from = gLoc[unit];
    const int16_t r = RangeInHexes(from.x, from.y, to.x, to.y);
    if (r == 0) return 0;
    const UnitRecord& u = gUnit[unit];
    int m = 0;
    for (int16_t slot = 0; slot < 4; ++slot) {
        const WeaponRecord* w = UnitWeapon(unit, slot);
        if (!w || u.weaponActive[slot] == 0 || u.slotHit[slot] != 0) continue;
        if (!SlotSuitsTarget(unit, 1004, slot)) continue;
        m = std::max<int>(m, w->range);
    }
    if (r > m) return kCannotSee;
    // The fixed budget of 199 takes the place of the unit's vision, so a unit may have a line of
    // fire to something it cannot spot itself.
    if (TraceSightLineBothWays(from.x, from.y, to.x, to.y, UnitHeight(unit), to.height, 199, true) < 0)
        return kCannotSee;
    return r;
}

namespace {

// The value of a pair the guards let through, from the facts worked out before.
int32_t Concealment(const UnitRecord& o, UnitRecord& t, const SpotFacts& f) {
    const bool beyond = f.beyond;
    const int32_t d = f.distance;

    int32_t s = std::min<int32_t>(t.size, 6);
    // Column of the table: 2 in the open, 1 with either digging in or cover, 0 with both. Standing
    // higher than the observer counts as cover.
    int c = 2;
    bool covered = false;
    if (t.dugIn) --c;
    if (f.targetInCover || f.targetHeight > f.observerHeight) {
        --c;
        covered = true;
    }
    // Within its vision, an observer that spots beyond visibility sees vehicles as larger: size 6
    // if moving or in the open, else 2 * s + 1, so a still one of size 2 in woods counts as 5.
    // Size 3 would give 7, hence the cap that follows.
    if (beyond && d < o.vision) {
        if (t.vehicle) {
            s = (c == 2 || t.hexesMoved > 0) ? 6 : 2 * s + 1;
        } else if (!covered && d < o.vision / 2) {
            ++s;
        }
    }
    s = std::min<int32_t>(s, 6);
    if (t.landingPending == 5) s = 1;
    s = std::clamp<int32_t>(s, 0, 6);

    int32_t v = kConcealment[s][c] * t.experience * d / 2;
    if (o.landingPending == 5)
        v = 999;
    else if (o.landingPending == 4)
        v *= 2;

    int32_t g = t.fireSignature;
    // Points spent on real movement lower the level by half their number: signature 4 with 6
    // points used, 2 of them by firing, gives 4 - 2 = 2. The clamp keeps the index inside the
    // divisor table.
    if (t.hexesMoved > 0) g = t.fireSignature - (t.movesUsed - t.fireExposure) / 2;
    g = std::clamp<int32_t>(g, 0, 6);
    if (s == 0 && g >= 2) g = 1;
    // Comes after the limit for size 0, so a missile in flight puts even the smallest target at
    // the top level.
    if (gMissileInFlight) g = 6;
    v = v * 10 / kSignatureDivisor[g];

    // Must precede the reads below, or movement made this turn would not yet count.
    RaiseMovedLastTurn(t);
    if (t.size != 0) {
        if (t.movedForSighting >= 2)
            v /= t.movedForSighting;
        else if (t.movedForSighting == 1)
            v = TimesQuarters(v, 3);
    }

    const int16_t spot = SpotPreference(o.side);
    // At distance 0 or 1 a high spotting preference of the observer's side wipes out concealment,
    // at 125 to 149 only if the target still has a signature level.
    if (d < 2 && (spot >= 150 || (spot >= 125 && g > 0)))
        v = 0;
    else if (d == 0)
        v = MulFactor(v, 0.33);
    else
        v = (d + 15) * v / 10;

    if (gPref.PREF_HIDDEN_FIRE == 0 && g > 0) v = 0; // a unit that has fired cannot stay hidden
    // Altitude 2 leaves a quarter and lower flight a half; above 2 nothing is taken off.
    if (t.flying) v = t.altitude == 2 ? v / 4 : (t.altitude <= 1 ? v / 2 : v);
    if (t.vehicle) {
        v = TimesQuarters(v, 3);
        if (beyond && d < o.vision) v /= 2;
    }
    if (t.vehicle && t.hexesMoved > 1) {
        v = MulFactor(v, 0.85);
        if (t.hexesMoved > 3) v /= 2;
    } else if (!t.vehicle && t.hexesMoved > 3) {
        v = MulFactor(v, 0.85);
    }
    const int32_t visibility = gScenario.visibility;
    // True from a third beyond visibility: at visibility 30, from 41 hexes on. The added 33 also
    // lifts a value that an earlier step had set to 0, so this step cannot simply move up.
    if (3 * d > 4 * visibility) {
        if (!beyond) v = TimesQuarters(v, 5) + 33;
        const int category = classCategory[t.unitClass];
        if ((category == kCategoryInfantry || category == kCategoryTeam) && visibility < 11)
            v = TimesQuarters(v, 5);
    }
    const int category = classCategory[t.unitClass];
    if ((category == kCategoryInfantry || category == kCategoryTeam) && t.hexesMoved == 0)
        v = TimesQuarters(v, 5);
    if (kSnipersAndObservers.Has(t.unitClass) && t.hexesMoved < 2) v = TimesQuarters(v, 5);
    return v;
}

// Larger results mean a better look. Experience 80 and a preference of 100 start at 80 * 150 =
// 12000, which the later steps scale.
int32_t Spotting(int16_t observer, int16_t target, const SpotFacts& f) {
    UnitRecord& o = gUnit[observer];
    const UnitRecord& t = gUnit[target];
    const bool beyond = f.beyond;
    const int32_t d = f.distance;

    int32_t v = o.experience * 150 * SpotPreference(o.side) / 100;
    if (classMoveClass[o.unitClass] != kMoveFoot && o.firstPassenger < 0 && !o.flying) v /= 2;
    // Pinned or landing state 4 leaves a quarter, landing state 5 a sixteenth.
    if (o.status == kStatusPinned || o.landingPending == 4 || o.landingPending == 5) {
        v /= 4;
        if (o.landingPending == 5) v /= 4;
    }
    RaiseMovedLastTurn(o);
    // The penalty jumps past 10 hexes: 5 leaves two thirds, 10 a half, but 11 counts as 20 and
    // leaves a third.
    const int32_t m = o.movedForSighting > 10 ? 20 : o.movedForSighting;
    v = v * 10 / (m + 10);

    if (!beyond) {
        // Smoke at the observer's hex weakens the look, 50 of it by half. Observers that spot
        // beyond visibility skip this step.
        v = v * 50 / (f.observerSmoke + 50);
    } else if (d < o.vision && (o.hexesMoved <= 2 * o.stabiliser || o.flying) && t.vehicle && !t.flying) {
        v = MulFactor(v, 1.15);
    }
    if (IsHelicopterClass(o.unitClass) && gLoc[observer].height > 1 && gScenario.turn != 0 &&
        o.hexesMoved < 11 && t.status == kStatusReady)
        v = MulFactor(v, 1.15);
    if (gScenario.visibility >= 30 && t.vehicle && d <= 10 && t.status == kStatusReady && !o.vehicle)
        v = MulFactor(v, 1.15);

    const MapObjectRecord& po = gLoc[observer];
    const MapObjectRecord& pt = gLoc[target];
    const int16_t b = HexBearingTabled(po.x, po.y, pt.x, pt.y);
    const int16_t offHull = AngleDifference(b, int16_t(o.hullBearing));
    const int moveClass = classMoveClass[o.unitClass];
    // The first matching branch alone applies. A turret turned away halves the look and a hull
    // also turned away halves it again; armoured units without a turret shape fall through to the
    // branches below, where the hull's bearing decides.
    if (classArmoured[o.unitClass] && moveClass > 1 && po.shape1 != kNoShape) {
        const int16_t offTurret = AngleDifference(b, int16_t(o.turretBearing));
        if (offTurret > 30) v /= 2;
        if (offTurret > 30 && offHull > 30) v /= 2;
    } else if (kAircraftObservers.Has(o.unitClass)) {
        if (offHull > 15) v = 0;
    } else if (moveClass > 1) {
        if (offHull >= 31) v /= 6;
    } else if (offHull > 30) {
        v /= 2;
    }
    if (kHalfSightAircraft.Has(o.unitClass)) v /= 2;
    return v;
}

// The guards of the two values: -1 lets the pair through to the rules, anything else is the value.
int32_t ConcealmentGuard(int16_t observer, int16_t target) {
    if (!IsUnitIndex(observer) || !IsUnitIndex(target)) return 0;
    if (gUnit[observer].unitClass == kClassDemolition || gUnit[target].unitClass == kClassDemolition)
        return 999;
    if (!IsCounted(observer) || !IsCounted(target) || gLoc[target].hidden == 0) return 0;
    return -1;
}

// Retreating and any higher status cannot spot. ConcealmentGuard does not test status, so a pair
// can have a concealment value while its spotting value is 0.
bool SpottingPasses(int16_t observer, int16_t target) {
    if (!IsCounted(observer) || !IsCounted(target)) return false;
    const UnitRecord& o = gUnit[observer];
    const UnitRecord& t = gUnit[target];
    return o.unitClass != kClassDemolition && t.unitClass != kClassDemolition && o.status < kStatusRetreating;
}

} // namespace

// Uses the same guards as the two values, so each unit is raised exactly when its own value would
// have raised it. A change to either guard carries over here.
void RaiseAsSpottingWould(int16_t observer, int16_t target) {
    if (ConcealmentGuard(observer, target) < 0) RaiseMovedLastTurn(gUnit[target]);
    if (SpottingPasses(observer, target)) RaiseMovedLastTurn(gUnit[observer]);
}

// The range test of SightRange without the line trace. True means SightRange would return
// kCannotSee; false settles nothing, as the line may still be blocked. The radar exception must
// stay the same in both.
bool LookIsBeyondSight(int16_t observer, int16_t target) {
    if (!IsUnitIndex(observer) || !IsUnitIndex(target)) return false;
    const MapObjectRecord& from = gLoc[observer];
    const MapObjectRecord& to = gLoc[target];
    const int16_t r = RangeInHexes(from.x, from.y, to.x, to.y);
    if (r == 0 || r <= VisionRange(observer)) return false;
    return !(gUnit[target].inUse == 1 && gUnit[target].flying && gUnit[observer].fireControl >= 100);
}

bool HexConcealsUnit(int16_t unit) {
    return (HexFlagsOf(unit) & kConcealingCover) != 0;
}

uint8_t SmokeAroundUnit(int16_t unit) {
    const HexRecord* h = HexOf(unit);
    return h ? h->smoke : 0;
}

SpotFacts SpotFactsOf(int16_t observer, int16_t target) {
    // The values fill SpotFacts by position, so their order must match its members.
    return {CanSpotBeyondVisibility(observer, target),
            UnitDistance(observer, target),
            HexConcealsUnit(target),
            UnitHeight(observer),
            UnitHeight(target),
            SmokeAroundUnit(observer)};
}

int32_t ConcealmentValue(int16_t observer, int16_t target) {
    const int32_t guard = ConcealmentGuard(observer, target);
    if (guard >= 0) return guard;
    // The facts are gathered only after the guard, which spares their cost for pairs it settles
    // and keeps bad indexes away from the tables.
    return Concealment(gUnit[observer], gUnit[target], SpotFactsOf(observer, target));
}

// The facts must belong to this same observer and target, in this order; nothing here checks that.
int32_t ConcealmentValue(int16_t observer, int16_t target, const SpotFacts& facts) {
    const int32_t guard = ConcealmentGuard(observer, target);
    if (guard >= 0) return guard;
    return Concealment(gUnit[observer], gUnit[target], facts);
}

int32_t SpottingValue(int16_t observer, int16_t target) {
    if (!SpottingPasses(observer, target)) return 0;
    return Spotting(observer, target, SpotFactsOf(observer, target));
}

int32_t SpottingValue(int16_t observer, int16_t target, const SpotFacts& facts) {
    if (!SpottingPasses(observer, target)) return 0;
    return Spotting(observer, target, facts);
}
