/*
 * Settles at the end of a turn which of a side's shaken units hold and which fall back.
 * ResolveEndOfTurnRetreats sweeps the units twice: first crews may abandon their weapons and
 * broken units lose their fire orders, then each unit goes through ResolveUnit. There a goal is
 * picked, units on the outer hexes leave, and StayChance feeds Recovers, whose answer leads to a
 * possible drop in suppression or, for broken units, to Retreat. Retreat may order smoke before it
 * hands the walk to RetreatUnitToward.
 */
#include "game/turn/retreats.h"

#include <algorithm>

#include "game/combat/fireorder.h"
#include "game/combat/messages.h"
#include "game/combat/sighting.h"
#include "game/common/battlestate.h"
#include "game/common/scenario.h"
#include "game/common/upcalls.h"
#include "game/forces/mapobjects.h"
#include "game/forces/morale.h"
#include "game/forces/transport.h"
#include "game/forces/unitclass.h"
#include "game/shell/arith.h"
#include "game/shell/datapaths.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"
#include "game/turn/endpass.h"
#include "game/turn/retreat.h"

using namespace endpass;

namespace {

constexpr uint16_t kSmokeOwnHexOrder = 1003;
constexpr uint8_t kSmokeFiredMark = 222;
constexpr uint8_t kClassGlider = 47;
// Shelter is tested before cover in Recovers, so a trench among trees counts as shelter.
constexpr uint32_t kCoverFlags = kHexHole | kHexTrees | kHexRough | kHexImpassable | kHexHedgerow;
constexpr uint32_t kShelterFlags = kHexBuilding | kHexWoodenBuilding | kHexTrench;

// Any side other than 0 or 1 counts as unbroken, which keeps the index inside gSideBroken.
bool IsSideBroken(int16_t side) {
    return (side == 0 || side == 1) && gSideBroken[side] != 0;
}

// A goal may lie off the map, as HomeEdge's do; RetreatUnitToward clamps it.
struct Hex {
    int16_t x, y;
};

// The home edge in the unit's own row: column -1 for a side that starts on the left, else the
// column past the right edge.
Hex HomeEdge(int16_t unit) {
    const uint8_t side = gUnit[unit].side;
    const bool left = side > 1 || gScenario.mapSide[side] == 0;
    return {int16_t(left ? -1 : gMaxX), gLoc[unit].y};
}

// Guns and weapon teams that break may leave their weapons.
void AbandonWeapons(int16_t unit) {
    UnitRecord& u = gUnit[unit];
    const uint8_t category = CategoryOf(u);
    if (IsOffMap(u) || u.offMap || u.flying || (u.status != kStatusRetreating && u.status != kStatusRouted) ||
        IsEdgeHex(gLoc[unit].x, gLoc[unit].y) || (category != kCategoryGun && category != kCategoryTeam))
        return;
    u.fireOrder = kNoFireOrder;
    u.targetX = u.targetY = 0;
    // A dug-in retreating crew with experience 100 that passes the morale roll reaches 75 + 20 + 5
    // + 5 = 105, cut to 95. The roll runs from 0 to 98, so even then 96, 97 and 98 make it leave.
    int32_t stay = u.dugIn ? 75 : 50;
    if (u.status == kStatusRouted) stay -= 20;
    if (RandomBelow(200) < u.morale) stay += 20;
    if (u.experience > 79) stay += 5;
    if (u.experience > 99) stay += 5;
    stay = std::min<int32_t>(stay, 95);
    if (RandomBelow(99) > stay) BailOutCrew(unit, true, 0);
}

// The goal of a retreat: the home edge, or the formation's rally point while the unit is not yet
// close to it; a routed unit that reached it gives it up for the home edge.
Hex RetreatGoal(int16_t unit) {
    UnitRecord& u = gUnit[unit];
    const Hex home = HomeEdge(unit);
    Hex goal = home;
    const FormationRecord* f = FormationOf(u);
    if (!f || (f->fireSettingA == 0 && f->fireSettingB == 0)) return goal;
    // Zero means no coordinate on that axis: if only one setting is given, the other axis keeps
    // its home edge value.
    if (f->fireSettingA != 0) goal.x = f->fireSettingA;
    if (f->fireSettingB != 0) goal.y = f->fireSettingB;
    const bool reached = RangeInHexes(gLoc[unit].x, gLoc[unit].y, goal.x, goal.y) <= 3;
    // The mark makes the choice last: a routed unit that once turned for home keeps going there
    // even when it is again more than 3 hexes from the rally point. A retreating unit on the
    // ground drops the mark and keeps the rally point, and a flying one always takes the home
    // edge.
    if (reached || u.retreatMark == kRetreatToEdgeMark || u.flying) {
        if (u.status == kStatusRetreating && !u.flying) {
            u.retreatMark = 0;
        } else if (u.status == kStatusRouted || u.flying) {
            goal = home;
            u.retreatMark = kRetreatToEdgeMark;
        }
    }
    return goal;
}

// With gMaxX at 40 these are column 0 and column 39. The exit columns in RetreatUnitToward, 1 and
// 38, lie one hex further in.
bool OnOuterHex(int16_t unit) {
    const int16_t x = gLoc[unit].x, y = gLoc[unit].y;
    return x == 0 || y == 0 || x > gMaxX - 2 || y > gMaxY - 2;
}

// The chance that the unit stays and pulls itself together, at most 60.
int32_t StayChance(int16_t unit, int16_t nearest) {
    const UnitRecord& u = gUnit[unit];
    // Morale 80 gives 40. Routed in the open that falls to 13; dug in and broken it becomes 36, or
    // 27 with an enemy adjacent. Being hidden doubles the result before the cap, so 36 becomes 72
    // and is cut to 60.
    int32_t c = u.morale / 2;
    if (u.status >= kStatusRetreating) {
        const bool fortified =
            u.dugIn || (UnitHexFlags(unit) & kHexTrench) || u.unitClass == kClassFortifications;
        if (!fortified && u.status == kStatusRouted) c /= 3;
        if (fortified) {
            c = MulFactor(c, 0.9);
            if (nearest < 2) c = MulFactor(c, 0.75);
        }
    }
    if (gLoc[unit].hidden != 0) c *= 2;
    return std::min<int32_t>(c, 60);
}

// The terrain rolls give a first answer and the later tests overrule it in order, so moving one
// changes who holds. A glider recovers even on a broken side because its test follows that one.
// Flying units skip the terrain rolls and start from false.
bool Recovers(int16_t unit, int16_t side, int16_t nearest, int32_t c) {
    const UnitRecord& u = gUnit[unit];
    bool recover = false;
    if (!u.flying) {
        const uint32_t flags = UnitHexFlags(unit);
        if ((flags & kShelterFlags) == 0 && !u.dugIn) {
            if (flags & kCoverFlags)
                recover = RandomBelow(99) > 80 || (nearest >= 7 && RandomBelow(99) < c);
            else
                recover = RandomBelow(200) < c;
            if (u.unitClass == kClassCrew) recover = false;
        } else {
            // With a chance of 35 the first test fails only if r2 is 33 or less and r1 is 35 or
            // more, about 22 times in 100. An enemy more than 3 hexes away allows one more roll.
            const int16_t r1 = RandomBelow(100);
            const int16_t r2 = RandomBelow(99);
            recover = r2 > 33 || r1 < c;
            if (nearest > 3 && RandomBelow(99) < c) recover = true;
        }
    }
    if (IsSideBroken(side)) recover = false;
    if (u.unitClass == kClassGlider) recover = true;
    if (u.unitClass == kClassFortifications && nearest >= 2 && RandomBelow(99) > 10) recover = true;
    if (u.unitClass == kClassCrew) recover = false;
    if (IsHelicopterClass(u.unitClass) && (u.status == kStatusRetreating || u.status == kStatusRouted))
        recover = false;
    const HexRecord* h = UnitHex(unit);
    // Troops on foot in burning smoke, with damage at least equal to their men, cannot hold
    // whatever the tests above decided.
    if (h && h->smoke == kSmokeBurning && !u.vehicle && !u.flying && !IsCarried(u) && u.damage >= u.men) {
        AddSuppression(unit, int16_t(33 + RandomBelow(33)));
        recover = false;
    }
    return recover;
}

void Retreat(int16_t unit, Hex goal) {
    UnitRecord& u = gUnit[unit];
    ClearMessageBar();
    const uint8_t mc = MoveClassOf(u);
    if (mc != kMoveBoat && mc != kMoveAssaultBoat && mc != kMoveAir)
        ShowBattleMessage(unit, 16, 16, "%.15s RETREATING\n", u.name);
    if (CategoryOf(u) == kCategoryInfantry && u.smokeAmmo > 0 && gLoc[unit].hidden == 0 &&
        u.status == kStatusRetreating) {
        // The smoke order must come before the walk, since it targets the hex the unit still
        // stands on. The timer is zeroed for the shot and marked afterwards, whatever FireWeapon
        // did.
        u.targetX = uint8_t(gLoc[unit].x);
        u.targetY = uint8_t(gLoc[unit].y);
        u.fireOrder = kSmokeOwnHexOrder;
        u.missionTimer = 0;
        FireWeapon(unit, -1);
        u.missionTimer = kSmokeFiredMark;
    }
    RetreatUnitToward(unit, goal.x, goal.y);
}

void ResolveUnit(int16_t unit, int16_t side) {
    UnitRecord& u = gUnit[unit];
    const Hex goal = RetreatGoal(unit);
    HandleComputerTurnKeys();
    if (u.inUse != 1 || u.side != side || IsOffMap(u) || u.status > kStatusRouted) return;
    const int16_t nearest = NearestEnemyDistance(unit);
    // Stands before the recovery rolls, so units in good order leave as well. Carried units are
    // passed over.
    if (!IsCarried(u) && OnOuterHex(unit)) {
        RemoveObject(unit);
        if (u.men == 0)
            DestroyUnit(unit, 1, -1);
        else
            u.finished = 1;
        return;
    }
    const int32_t c = StayChance(unit, nearest);
    const bool recover = Recovers(unit, side, nearest, c);
    if (recover) {
        // Holding does not ensure a rally. The distance roll needs 10 to 19 hexes: an enemy at 9
        // always prevents it, one at 14 lets it pass 5 times in 10, and from 19 on it always
        // passes.
        if (RandomBelow(100) <= c && RandomBelow(10) + 10 <= nearest && !IsSideBroken(side)) {
            u.suppression = uint8_t(MulFactor(u.suppression, 0.8));
            AddSuppression(unit, 0);
        }
        return;
    }
    // The status is read after Recovers, which may have added suppression. Units in better order
    // that failed to recover simply stay where they are.
    if (u.status == kStatusRetreating || u.status == kStatusRouted) Retreat(unit, goal);
}

} // namespace

void ResolveEndOfTurnRetreats(int16_t side, int16_t unit) {
    const ScopedSetting<uint8_t> active(gRetreatPassActive, 1, 0);
    const auto chosen = [unit](int16_t u) { return unit < 0 || u == unit; };
    // This sweep has to finish first: clearing fire orders after ResolveUnit would wipe the smoke
    // order that Retreat gives.
    for (int16_t u = 0; u < kUnitSlots; ++u) {
        UnitRecord& r = gUnit[u];
        if (!chosen(u) || r.inUse != 1 || r.side != side) continue;
        AbandonWeapons(u);
        if (r.status >= kStatusRetreating) {
            r.fireOrder = kNoFireOrder;
            r.targetX = r.targetY = 0;
        }
    }
    // ScanCount is asked again before each unit, so a count that changes during the sweep takes
    // effect at once.
    for (int16_t u = 0; u < ScanCount(); ++u)
        if (chosen(u)) ResolveUnit(u, side);
}
