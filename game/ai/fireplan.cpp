/*
 * Draws up the computer side's fire orders and advance goals before the battle.
 * PlanComputerBombardment is the entry point: it clears old goals, may lay smoke and set new
 * goals, then picks by mission and chance between no further plan, fire near the enemy centre, and
 * air missions followed by a general bombardment. A target is first written to a spotting
 * headquarters and then copied to the firing unit, after which the next headquarters takes its
 * turn. Orders already given are left alone by later steps, so the order of the steps matters, as
 * does the order of the random draws.
 */
#include "game/ai/fireplan.h"

#include <algorithm>

#include "game/ai/autodeploy.h"
#include "game/ai/smoke.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/common/typerecords.h"
#include "game/forces/classset.h"
#include "game/forces/unitclass.h"
#include "game/map/mapdraw.h"
#include "game/shell/arith.h"
#include "game/shell/hexgeom.h"
#include "game/shell/layout.h"
#include "game/shell/random.h"
#include "game/ai/objectives.h"
#include "game/turn/air.h"
#include "game/turn/offmap.h"
#include "game/turn/pathfind.h"

namespace {

// Classes that may get an order in the general bombardment; a loaded weapon of class 16 admits
// other classes as well.
constexpr ClassSet kPreBattleFireClasses{5,   10,  31,  44,  137, 151, 152, 155, 156, 200,
                                         201, 202, 255, 210, 211, 214, 215, 223, 236};
// These are held back from the general bombardment unless they carry a loaded weapon of class 16
// or gBeach is 1.
constexpr ClassSet kHeldStrikeClasses{44, 214, 215, 223};
constexpr ClassSet kSmokeFirstRule{5, 31, 38, 133, 137, 151, 152, 200, 201, 202, 236, 255};
constexpr ClassSet kSmokeSecondRule{10, 155, 210, 211};
constexpr ClassSet kCentreFireClasses{5, 10, 21, 31, 44, 130, 133, 152, 155, 156, 223};
constexpr ClassSet kAirMissionClasses{47, 50, 60, 61, 62, 214, 215, 253};
// Together with kSeadAircraft these make up kAirMissionClasses, so each class there gets a mission
// timer; a class added to one set needs a place in the timer branches too.
constexpr ClassSet kLateArrivalClasses{47, 50, 60, 61, 62, 215, 253};
constexpr uint8_t kFighterBomber = 44, kCoinFighter = 223, kSeadAircraft = 214;
// Bounds the retry loops, which could otherwise run forever on a map or side that offers nothing
// suitable.
constexpr int kDrawLimit = 1000;

// value x factor for the map fractions, exact and truncated toward zero.
int32_t Frac(int32_t value, double factor) {
    return MulFactor(value, factor);
}
// base + value x factor + rest, truncated as a whole.
int32_t FracSum(int32_t base, int32_t value, double factor, int32_t rest) {
    // Truncating the parts separately can differ by one: base -30 with 103 x 0.2 gives -9.4 and so
    // -9, while 20 - 30 would give -10.
    return int32_t(int64_t(FactorProduct(value, factor) + base + rest));
}
int16_t R(int32_t n) {
    // Clamped first, since a larger number would wrap when narrowed to 16 bits.
    return RandomBelow(int16_t(std::clamp<int32_t>(n, INT16_MIN, INT16_MAX)));
}

bool HqOnMap(int16_t formation, int16_t side) {
    const FormationRecord& f = gForm[formation];
    // The headquarters number is checked against the table size before it is used as an index into
    // gLoc.
    if (f.inUse != 1 || f.side != uint16_t(side) || f.hqUnit >= kUnitSlots) return false;
    const MapObjectRecord& o = gLoc[f.hqUnit];
    return o.x >= 1 && o.y >= 1;
}

void ClearScreenForPlan() {
    if (gScreenWidth == 640)
        DrawPaneShapeFrame(5, 0, false);
    else
        FillPaneRecorded(5, 0);
}

// The truncated mean hex of the enemy units on the map in good enough shape; false when none.
bool EnemyCentre(int16_t side, int16_t& cx, int16_t& cy) {
    int64_t sx = 0, sy = 0, n = 0;
    for (int16_t u = 0; u < gUnitCount && u < kUnitSlots; ++u) {
        const MapObjectRecord& o = gLoc[u];
        if (gUnit[u].inUse != 1 || o.owner == uint16_t(side) || o.x <= 0 || o.x >= gMaxX ||
            gUnit[u].status >= kStatusDestroyed)
            continue;
        sx += o.x;
        sy += o.y;
        ++n;
    }
    if (n == 0) return false;
    // Integer division drops the fraction: columns 10, 11 and 13 give 34 / 3 = 11.
    cx = int16_t(sx / n);
    cy = int16_t(sy / n);
    return true;
}

int16_t FirstSpotter(int16_t side, int16_t& formation) {
    // The search starts at formation 1 for side 0 and 21 for side 1. The formation is handed back
    // so that NextSpotter can carry on from it.
    formation = int16_t(side * 20 + 1);
    if (HqOnMap(formation, side)) return int16_t(gForm[formation].hqUnit);
    return NextSpotter(side, formation);
}

bool IsSidesUnit(int16_t u, int16_t side) {
    const UnitRecord& r = gUnit[u];
    return r.inUse == 1 && r.side == side && r.reinforceTurn == 0;
}

// Targets are stored as bytes: a hex off the inner map is moved onto it.
void StoreTarget(UnitRecord& u, int32_t x, int32_t y) {
    // The inner max keeps the upper bound from falling below the lower one on a tiny map, where
    // std::clamp would be undefined.
    u.targetX = uint8_t(std::clamp<int32_t>(x, 1, std::max(1, gMaxX - 2)));
    u.targetY = uint8_t(std::clamp<int32_t>(y, 1, std::max(1, gMaxY - 2)));
}

int16_t HomeGround(int16_t side) {
    return gScenario.mapSide[side == 1 ? 1 : 0];
}

// The pre-battle target around the enemy centre; false when 1000 draws found no acceptable hex.
bool DrawCentreTarget(int16_t cx, int16_t cy, int16_t& x, int16_t& y) {
    const int16_t half = int16_t(gMaxX / 2);
    for (int n = 0; n < kDrawLimit; ++n) {
        const int16_t spread = R(Frac(gMaxX, 0.4));
        // With a width of 100 the spread is 0 to 39, so the column lies between cx - 19 and cx +
        // 20.
        x = int16_t(FracSum(cx, gMaxX, 0.2, -spread));
        y = int16_t(cy + 20 - R(40));
        // About one draw in three aims at a random victory hex instead of the enemy centre.
        if (R(99) < 33) {
            const int16_t i = R(kVictoryHexes);
            x = gScenario.vhX[i];
            y = gScenario.vhY[i];
        }
        // Keeps 18 columns and 12 rows clear of the borders. On a map narrower than 36 columns
        // nothing passes and the function returns false after its last draw.
        if (x < 18 || x > gMaxX - 18 || y < 12 || y > gMaxY - 12) continue;
        // Rejects a target in the other half of the map from the enemy centre; the middle column
        // itself passes.
        if ((x < half && cx > half) || (x > half && cx < half)) continue;
        const HexRecord* h = HexAt(x, y);
        // Favours high ground: elevation 0 passes only on a draw of 0, one time in ten, while 9
        // and above pass on any draw.
        if (!h || h->elevation < R(10)) continue;
        return true;
    }
    return false;
}

} // namespace

bool ComputerPlays(int16_t side) {
    // The value 3 stands for both sides.
    return gCompSide == uint16_t(side) || gCompSide == 3;
}

// Steps to the next formation before testing, wrapping from the last slot to 0, so repeated calls
// take the side's headquarters in rotation. A side with a single one gets it again; -1 means none
// was found within the draw limit.
int16_t NextSpotter(int16_t side, int16_t& formation) {
    for (int n = 0; n < kDrawLimit; ++n) {
        formation = int16_t(formation >= kFormationSlots - 1 ? 0 : formation + 1);
        if (HqOnMap(formation, side)) return int16_t(gForm[formation].hqUnit);
    }
    return -1;
}

bool IsNearUnheldObjective(int16_t x, int16_t y, int16_t side) {
    // A distance of 5 still counts as near, 6 does not; a hex held by nobody counts as unheld too.
    for (int i = 0; i < kVictoryHexes; ++i)
        if (gScenario.vhOwner[i] != side && HexDistance(x, y, gScenario.vhX[i], gScenario.vhY[i]) < 6)
            return true;
    return false;
}

bool HasMineletWeapon(int16_t unit) {
    if (unit < 0 || unit >= kUnitSlots) return false;
    for (int s = 0; s < 4; ++s) {
        const WeaponRecord* w = SlotWeaponRecord(gUnit[unit], s);
        if (w && w->weaponClass == 15) return true;
    }
    return false;
}

bool HasAntiRadiationMissile(int16_t unit) {
    if (unit < 0 || unit >= kUnitSlots) return false;
    const UnitRecord& u = gUnit[unit];
    for (int s = 0; s < 4; ++s) {
        const WeaponRecord* w = SlotWeaponRecord(u, s);
        // Unlike the check for weapon class 15 above, this one also needs ammunition left in the
        // same slot.
        if (w && w->weaponClass == 16 && u.ammo[s][kAmmoHE] != 0) return true;
    }
    return false;
}

int16_t FindRoadHexInColumn(int16_t x) {
    if (x < 0 || x >= gMaxX) return -1;
    constexpr uint32_t kRoadFlags = kHexRoad | kHexPavedRoad | kHexWoodBridge | kHexStoneBridge;
    int16_t row = -1;
    for (int16_t y = 1; y <= gMaxY - 3; ++y) {
        const HexRecord* h = HexAt(x, y);
        if (!h || (h->flags & kRoadFlags) == 0) continue;
        // Each later road row replaces the earlier choice half the time, so with three such rows
        // the chances are 1/4, 1/4 and 1/2, favouring higher row numbers.
        if (row < 0 || RandomOneTo(2) == 1) row = y;
    }
    return row;
}

int16_t GroundAttackLoad(int16_t unit) {
    if (unit < 0 || unit >= kUnitSlots) return 0;
    const UnitRecord& u = gUnit[unit];
    int32_t load = 0;
    for (int s = 0; s < 4; ++s) {
        const WeaponRecord* w = SlotWeaponRecord(u, s);
        if (!w) continue;
        // Classes 14 and 15 count double whatever their range: 6 rounds of class 14 and 4 rounds
        // of another class with range 1 give 2 x 6 + 4 = 16.
        if (w->weaponClass == 14 || w->weaponClass == 15)
            load += 2 * u.ammo[s][kAmmoHE];
        else if (w->range < 2)
            load += u.ammo[s][kAmmoHE];
    }
    return int16_t(load);
}

// Scores three directions around the unit's target by the units standing along each line, enemies
// adding and own units subtracting. The best positive score wins, the lower direction on a tie; -1
// means no line scored above 0. The target must be set beforehand.
int16_t BestApproachDirection(int16_t unit) {
    if (unit < 0 || unit >= kUnitSlots) return -1;
    const UnitRecord& a = gUnit[unit];
    const int16_t side = a.side;
    // Directions run E, SE, SW, W, NW, NE from 0, so home ground 0 looks at the three westerly
    // ones and home ground 1 at the three easterly ones.
    static const int16_t kOwnHalf[2][3] = {{2, 3, 4}, {0, 1, 5}};
    BuildOccupancyMap(side);
    // Hexes beyond the largest map add nothing.
    const int16_t load = std::min<int16_t>(GroundAttackLoad(unit), 400);
    int32_t score[6] = {};
    for (int16_t d : kOwnHalf[HomeGround(side) == 1 ? 1 : 0]) {
        auto add = [&](int16_t dir, int16_t k) {
            int16_t x = 0, y = 0;
            HexStep(dir, k, a.targetX, a.targetY, x, y);
            if (!IsOnMap(x, y)) return;
            const int16_t first = FindUnitAtHex(x, y);
            if (first < 0) return;
            const int32_t count = gHexOccupancy[HexIndex(x, y)];
            // The whole count of the hex takes its sign from the first unit found there.
            score[d] += gUnit[first].side == side ? -count : count;
        };
        for (int16_t k = 1; k <= 3; ++k)
            add(d, k);
        // The line also runs out on the far side of the target, one hex longer than the load: a
        // load of 6 covers 7 hexes.
        for (int16_t k = 1; k <= load + 1; ++k)
            add(WrapDirection(int16_t(d + 3)), k);
    }
    int16_t best = -1;
    int32_t bestScore = 0;
    for (int16_t d = 0; d < 6; ++d)
        if (score[d] > bestScore) {
            bestScore = score[d];
            best = d;
        }
    return best;
}

void SetAdvanceGoals(int16_t side) {
    const int16_t home = HomeGround(side);
    for (int16_t u = 0; u < gUnitCount && u < kUnitSlots; ++u) {
        UnitRecord& r = gUnit[u];
        if (r.side != side) continue;
        // The draws are taken in separate declarators because the order of calls within one
        // expression is not fixed, which would make the sequence depend on the compiler. A length
        // of 20 gives 12 plus or minus 2, so turns 10 to 14.
        const int16_t a = R(3), b = R(3);
        const int32_t turn = FracSum(0, gScenario.length, 0.6, b - a);
        r.aiGoalTurn = uint8_t(std::clamp<int32_t>(turn, 0, 255));
        const int16_t up = R(3), down = R(3);
        r.aiGoalY = uint8_t(std::clamp<int32_t>(gLoc[u].y + up - down, 5, std::max(5, gMaxY - 6)));
        // With a width of 100, home ground 0 gets columns 85 to 89 and home ground 1 columns 11 to
        // 15. Infantry on foot is sent less far, to 65 to 69 or 31 to 35, at the cost of a second
        // draw.
        auto column = [&](double far, double near) {
            const int16_t roll = R(Frac(gMaxX, 0.05));
            return home == 0 ? FracSum(roll, gMaxX, far, 0) : FracSum(-roll, gMaxX, near, 0);
        };
        int32_t x = column(0.85, 0.15);
        if (classCategory[r.unitClass] == kCategoryInfantry && r.carriedBy < 0) x = column(0.65, 0.35);
        r.aiGoalX = uint8_t(std::clamp<int32_t>(x, 2, std::max(2, gMaxX - 2)));
    }
}

void AssignBombardNearEnemyCentre(int16_t side) {
    if (gScenario.keepCore != 0) return;
    // A fifth of the width, held between 2 and 10: a width of 40 gives 8, and from 50 upward it
    // stays at 10.
    const int16_t scatter = int16_t(std::clamp<int32_t>(Frac(gMaxX, 0.2), 2, 10));
    gScenario.recorderChannel = 65535;
    if (!ComputerPlays(side)) return;
    ClearScreenForPlan();
    int16_t cx = 0, cy = 0;
    if (!EnemyCentre(side, cx, cy)) return;
    int16_t formation = 0;
    int16_t spotter = FirstSpotter(side, formation);
    if (spotter < 0) return;
    const int16_t home = HomeGround(side);
    for (int16_t u = 0; u < gUnitCount && u < kUnitSlots; ++u) {
        if (!IsSidesUnit(u, side)) continue;
        bool found = false;
        int32_t x = 0, y = 0;
        for (int n = 0; n < kDrawLimit && !found; ++n) {
            x = cx + scatter - R(2 * scatter);
            y = cy + 10 - R(20);
            // Two times in three the aim moves from the enemy centre to a band deep in the enemy's
            // ground: with a width of 100 and home ground 0, columns 71 to 89.
            if (RandomOneTo(3) > 1) {
                y = 10 + R(gMaxY - 20);
                const int16_t plus = R(scatter), minus = R(scatter);
                x = FracSum(plus - minus, gMaxX, home == 0 ? 0.8 : 0.2, 0);
            }
            if (RandomOneTo(4) > 1) {
                const int16_t road = FindRoadHexInColumn(int16_t(x));
                if (road >= 0) y = road;
            }
            // Clamping does not rescue a bad draw: the limits lie outside the range accepted
            // below, so a column pulled in to 2 or a row to 4 is drawn again.
            x = std::clamp<int32_t>(x, 2, gMaxX - 2);
            y = std::clamp<int32_t>(y, 4, gMaxY - 6);
            found = x >= 3 && x <= gMaxX - 3 && y >= 8 && y <= gMaxY - 8;
        }
        // One failed search ends the plan for the remaining units; orders already given stand.
        if (!found) return;
        UnitRecord& s = gUnit[spotter];
        s.targetX = uint8_t(x);
        s.targetY = uint8_t(y);

        UnitRecord& r = gUnit[u];
        if (!kCentreFireClasses.Has(r.unitClass)) continue;
        if ((r.unitClass == kFighterBomber || r.unitClass == kCoinFighter) && R(99) > 25) continue;
        if (gLoc[u].owner != uint16_t(side) || r.finished == 0 || r.ammo[0][kAmmoHE] == 0 ||
            r.fireOrder == kOrderBombard || r.fireOrder == kOrderSmoke)
            continue;
        r.fireOrder = kOrderBombard;
        r.targetX = s.targetX;
        r.targetY = s.targetY;
        r.spotter = uint16_t(spotter);
        r.missionTimer = 0;
        ChooseAirEntryExit(u);
        // The spotter changes only after an order is given, so the fire missions are shared out
        // among the headquarters in turn.
        spotter = NextSpotter(side, formation);
        if (spotter < 0) return;
    }
}

void AiPlanAirMissions(int16_t side) {
    if (gScenario.keepCore != 0) return;
    gScenario.recorderChannel = 65535;
    if (!ComputerPlays(side)) return;
    int16_t chance = 0;
    // Class 44 joins in only on a draw above 80; its chance per unit is then 45 in 100, or
    // sometimes 75. With chance 0 no draw is made for these units.
    if (R(99) > 80) {
        chance = 45;
        if (R(99) > 75) chance = 75;
    }
    ClearScreenForPlan();
    // Drawn once for the whole side, so arrivals stay in step: with a delay of 2, class 214 gets
    // timer 2, class 44 gets 2 or 3 and the late classes 3.
    const int16_t delay = int16_t(R(3) + 1);
    const int32_t aimX = Frac(gMaxX, HomeGround(side) == 0 ? 0.85 : 0.15);
    const int32_t aimY = gMaxY / 2;
    for (int16_t u = 0; u < gUnitCount && u < kUnitSlots; ++u) {
        UnitRecord& r = gUnit[u];
        if (r.inUse != 1 || r.side != side) continue;
        const bool fighter = r.unitClass == kFighterBomber;
        if (!kAirMissionClasses.Has(r.unitClass) && !(fighter && chance > 0 && R(100) < chance)) continue;
        r.fireOrder = kOrderBombard;
        const int16_t scatter = int16_t(std::clamp<int32_t>(Frac(gMaxX, 0.2), 2, 10));
        const int16_t dx = R(2 * scatter), dy = R(20);
        StoreTarget(r, aimX + scatter - dx, aimY + 10 - dy);
        r.spotter = 0xFFFF;
        if (kLateArrivalClasses.Has(r.unitClass))
            r.missionTimer = uint8_t(delay + 1);
        else if (fighter)
            r.missionTimer = uint8_t(delay + R(2));
        else if (r.unitClass == kSeadAircraft)
            r.missionTimer = uint8_t(delay);
        ChooseAirEntryExit(u);
    }
}

void PlanComputerBombardment(int16_t side) {
    gScenario.recorderChannel = 65535;
    // Clears the goals of both sides before any early return, so none is left over even when the
    // computer does not play this side.
    for (int16_t u = 0; u < gUnitCount && u < kUnitSlots; ++u)
        gUnit[u].aiGoalX = gUnit[u].aiGoalY = gUnit[u].aiGoalTurn = 0;
    ComputerSideHook(side);
    if (side < 0 || side > 1 || !ComputerPlays(side) || gScenario.keepCore != 0) return;

    const uint8_t mission = gScenario.mission[side];
    const bool meeting = gScenario.mission[0] == gScenario.mission[1];
    if (meeting)
        PlanMortarSmokeScreen(side);
    else if (mission <= kMissionAdvance && R(99) > 65)
        PlanMortarSmokeScreen(side);
    if (R(100) < 85) SetAdvanceGoals(side);

    // From kMissionDelay upward, half the time the plan ends here, with fire near the enemy centre
    // unless gBeach is 1; otherwise it goes on to the full plan. An advance against an equal
    // mission always ends here, firing one time in three, and any other advance stops one time in
    // six.
    if (mission >= kMissionDelay) {
        if (RandomOneTo(2) == 1) {
            if (gBeach != 1) AssignBombardNearEnemyCentre(side);
            return;
        }
    } else if (mission == kMissionAdvance && meeting) {
        if (RandomOneTo(3) == 1) AssignBombardNearEnemyCentre(side);
        return;
    } else if (mission == kMissionAdvance && RandomOneTo(6) == 6) {
        return;
    }

    // Runs before the general bombardment, whose loop skips units that already have a bombard
    // order, so air targets are not overwritten.
    AiPlanAirMissions(side);
    FillPaneRecorded(5, 0);

    int16_t cx = 0, cy = 0;
    if (!EnemyCentre(side, cx, cy)) return;
    int16_t formation = 0;
    int16_t spotter = FirstSpotter(side, formation);
    if (spotter < 0) return;
    const int16_t home = HomeGround(side);
    for (int16_t u = 0; u < gUnitCount && u < kUnitSlots; ++u) {
        if (!IsSidesUnit(u, side)) continue;
        int16_t x = 0, y = 0;
        // A target is drawn for each unit of the side, eligible or not, so ineligible units also
        // use up random draws and change the spotter's target.
        if (!DrawCentreTarget(cx, cy, x, y)) return;
        UnitRecord& s = gUnit[spotter];
        s.targetX = uint8_t(x);
        s.targetY = uint8_t(y);

        UnitRecord& r = gUnit[u];
        const bool arm = HasAntiRadiationMissile(u);
        bool eligible = kPreBattleFireClasses.Has(r.unitClass) || arm;
        if (kHeldStrikeClasses.Has(r.unitClass) && !arm && gBeach != 1) eligible = false;
        if (!eligible || gLoc[u].owner != uint16_t(side) || r.finished == 0 || r.ammo[0][kAmmoHE] == 0 ||
            r.fireOrder == kOrderBombard || r.fireOrder == kOrderSmoke)
            continue;
        // Keeps weapons of class 15 away from victory hexes the side does not hold, judged by the
        // target drawn above.
        if (HasMineletWeapon(u) && IsNearUnheldObjective(x, y, side)) continue;

        r.fireOrder = kOrderBombard;
        // Smoke has three chances in a row: two in three for the first set if smoke rounds are
        // left, one in three for the second set, and nine in ten for any eligible unit when gBeach
        // is 1.
        bool smoke = r.smokeAmmo > 0 && RandomOneTo(3) > 1 && kSmokeFirstRule.Has(r.unitClass);
        if (!smoke) smoke = RandomOneTo(3) == 1 && kSmokeSecondRule.Has(r.unitClass);
        if (!smoke) smoke = gBeach == 1 && RandomOneTo(10) > 1;
        if (smoke) {
            r.fireOrder = kOrderSmoke;
            const int16_t wide = R(Frac(gMaxX, 0.12));
            // With a width of 100 the smoke falls short of the middle or just past it: columns 40
            // to 51 for home ground 0, 49 to 60 for home ground 1. When gBeach is 1 the bands
            // narrow to 45 to 50 and 50 to 55.
            int32_t column = home == 0 ? FracSum(wide, gMaxX, 0.4, 0) : FracSum(-wide, gMaxX, 0.6, 0);
            int32_t row;
            if (gBeach == 1) {
                const int16_t narrow = R(Frac(gMaxX, 0.06));
                column = home == 0 ? FracSum(narrow, gMaxX, 0.45, 0) : FracSum(-narrow, gMaxX, 0.55, 0);
                const int16_t first = gDeployRowTop[side], last = gDeployRowBottom[side];
                // Deployment rows 10 to 30 give 2 + (0 to 27), so rows 2 to 29, which the clamp
                // below raises to at least 8.
                row = first - 8 + R(last + 8 - first);
            } else {
                const int16_t up = R(6), down = R(6);
                row = gLoc[spotter].y + up - down;
            }
            row = std::clamp<int32_t>(row, 8, gMaxY - 9);
            StoreTarget(s, column, row);
        }
        r.targetX = s.targetX;
        r.targetY = s.targetY;
        r.spotter = uint16_t(spotter);
        // Smoke gets a timer of 6, 12 or 18; an ordinary bombardment gets 0.
        r.missionTimer = smoke ? uint8_t(6 + 6 * R(3)) : 0;
        ChooseAirEntryExit(u);
        spotter = NextSpotter(side, formation);
        if (spotter < 0) return;
    }
}
