/*
 * Chooses what the computer's spotters shell and hands the missions to batteries.
 * ChooseSpotterTarget scores eligible enemies by their worth and by the troops around them, then
 * passes the best hex, or now and then a speculative one, to AssignBombardMission. That stores the
 * hex on the spotter and walks the unit table for batteries, each of which draws its formation
 * along through SpreadMissionToFormation. ReviewBombardMissions goes over standing missions and
 * shifts or cancels them. All work on the global unit and location tables; the shared threat
 * roster must be gathered before it is read and goes stale once units move.
 */
#include "game/ai/spotters.h"

#include <algorithm>
#include <cstdlib>

#include "game/ai/fireplan.h"
#include "game/combat/artydelay.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/forces/classset.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitrules.h"
#include "game/shell/arith.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"
#include "game/turn/air.h"
#include "game/turn/offmap.h"

namespace {

// Classes that AssignBombardMission may pick itself. kFormationBatteries is a narrower list:
// classes 10 and 31 can be given a mission but are not drawn into one by a formation mate.
constexpr ClassSet kBombardClasses{5,   9,   10,  21,  31,  38,  43,  44,  130, 133, 137,
                                   151, 152, 153, 154, 155, 156, 184, 196, 200, 201, 202,
                                   255, 210, 211, 214, 215, 223, 236, 245, 252};
// These skip the range, minimum distance and ammunition tests, but must be undamaged to take a
// mission.
constexpr ClassSet kStrikeAircraft{44, 214, 223};
// The classes that may bombard a hex less than 20 hexes away, besides strike aircraft.
constexpr ClassSet kShortRangeClasses{5, 38, 43, 133, 152, 153, 200, 201, 202, 255};
constexpr ClassSet kFormationBatteries{5,   9,   21,  38,  43,  44,  130, 133, 137, 151, 152, 153,
                                       154, 184, 196, 200, 201, 202, 214, 223, 236, 245, 252, 255};
constexpr ClassSet kAirBudgetClasses{44, 214, 215, 223};
constexpr ClassSet kHighValueFoot{2,   16,  19,  29,  30,  48,  55,  56,  57,  63,  129, 142,
                                  146, 165, 204, 206, 207, 208, 209, 212, 213, 229, 243, 244};
// The foot lists overlap and FootValue multiplies once for each that matches: class 244 is here
// and in kHighValueFoot, so its men count 25 * 6 = 150 times.
constexpr ClassSet kInfantryFoot{
    1,   3,   4,   6,   20,  40,  51,  {64, 101},  {109, 119}, {140, 147}, 149, 150, {160, 166}, {168, 172},
    176, 177, 185, 193, 194, 195, 218, {224, 228}, {230, 234}, 240,        241, 244, {246, 250}, 254};
constexpr ClassSet kSoftVehicleFoot{{23, 28}, {120, 127}, 130, 136, 138, 167, 217,
                                    219,      220,        237, 238, 239, 245, 251};
constexpr ClassSet kHighValueVehicle{2,          16,  19,  21,  22,  {23, 30}, 38,  48,         56,  57,
                                     {120, 130}, 133, 136, 137, 138, 181,      204, {206, 209}, 212, 213,
                                     217,        219, 220, 237, 238, 239,      245, 251};
constexpr ClassSet kBridgeStrikers{44, 223};
constexpr uint8_t kClassCrew = 54;
constexpr uint32_t kRoadAndBridgeFlags = kHexRoad | kHexPavedRoad | kHexWoodBridge | kHexStoneBridge;
constexpr uint32_t kBridgeFlags = kHexWoodBridge | kHexStoneBridge;

bool OnMap(int16_t u) {
    return IsOnMap(gLoc[u].x, gLoc[u].y);
}
// An owner other than 1 becomes 0, so the result can index the two-sided arrays.
int16_t OwnerSide(int16_t u) {
    return gLoc[u].owner == 1 ? 1 : 0;
}
// SpeculativeTarget treats 0 as the low-column end of the map and any other value as the high end.
int16_t HomeGround(int16_t side) {
    return gScenario.mapSide[side];
}
// The hex a unit's distances are measured from: its carrier's while it is carried.
const MapObjectRecord& HexOf(int16_t u) {
    // A carrier index outside the table falls back to the unit's own hex.
    const int16_t carrier = gUnit[u].carriedBy;
    return carrier >= 0 && carrier < kUnitSlots ? gLoc[carrier] : gLoc[u];
}
int16_t UnitCountInTable() {
    return std::min<int16_t>(gUnitCount, kUnitSlots);
}

// Worth of shelling a foot or wheeled unit; -1 rejects it. Friends and enemies are proximity
// scores seen from the spotter's side, so friends are the troops that the shells would endanger.
// Ten men of class 1 in sight, with fireControl 4 or less, come to 10 * 6 * 6 * 4 = 1440. With no
// friends and enemies 3 that gives 1440 * 7 = 10080; with friends 2, enemies 5 gives 1440 * 3 =
// 4320, and enemies 4 is refused.
int64_t FootValue(int16_t s, int16_t u, int32_t enemies, int32_t friends) {
    const UnitRecord& r = gUnit[u];
    int64_t v = r.men;
    if (kHighValueFoot.Has(r.unitClass)) v *= 25;
    if (kInfantryFoot.Has(r.unitClass)) v *= 6;
    if (kSoftVehicleFoot.Has(r.unitClass) || r.fireControl > 4) v *= 3;
    // Replaces the product so far, so the number of men and the list factors do not count for a
    // crew; the factors for sight and good order still follow.
    if (r.unitClass == kClassCrew) v = 1;
    if (gLosList[s][u] != 0) v *= 6;
    v *= 4; // in good order: ready or pinned
    // The added 4 keeps a target with an enemy score of 0 above zero; otherwise it could never
    // beat the starting best of 0.
    if (friends == 0) return v * (enemies + 4);
    if (enemies > 2 * friends) return v * (enemies - friends);
    return -1;
}

// Worth of shelling a vehicle, with idle aircraft as a multiplier. Armour 2 in sight gives 2 * 4 =
// 8. With enemies 3, friends 0 and budget 40 that becomes 11, then 40 * (11 + 3) * 4 = 2240. One
// friend leaves 40 * (10 + 3 - 10) = 120, and two make it negative, so the target drops out.
int64_t VehicleValue(int16_t s, int16_t u, int32_t enemies, int32_t friends, int32_t budget) {
    const UnitRecord& r = gUnit[u];
    const uint8_t armour = r.armour[kHitTurretSideA][kAmmoAP];
    int64_t v = armour == 0 ? 3 + RandomBelow(4) : armour == 1 ? 1 + RandomBelow(3) : 2;
    if (gLosList[s][u] != 0) v *= 4;
    v = v + enemies - friends;
    if (budget > 0) {
        v = budget * (v + enemies - 10 * int64_t(friends));
        if (friends == 0) v *= 4;
    }
    if (kHighValueVehicle.Has(r.unitClass)) v *= 6;
    return v;
}

// The objective or road hex a spotter fires on when it sees nothing worth a shell; false for none.
bool SpeculativeTarget(int16_t side, int16_t& x, int16_t& y) {
    const int16_t turn = gScenario.turn;
    const uint8_t mission = gScenario.mission[side];
    const int16_t home = HomeGround(side);
    // Stays -1 when the side holds every objective, which leads to the column rule further down.
    int16_t objective = -1;
    for (int16_t i = 0; i < kVictoryHexes; ++i) {
        const uint8_t owner = gScenario.vhOwner[i];
        if (owner == side) continue;
        // Recorded before the rolls, so if none of them stops the loop, the last objective the
        // side does not hold is used.
        objective = i;
        const bool far = home == 0 ? gScenario.vhX[i] > 50 : gScenario.vhX[i] < 50;
        // The roll stands first, so it is drawn even before turn 6, when the hex is taken whatever
        // it shows.
        if (owner == 2 && far && (RandomBelow(6) == 1 || turn < 6)) break;
        if (owner == 1 - side && RandomBelow(12) == 1) break;
    }
    if (objective >= 0) {
        x = gScenario.vhX[objective];
        y = gScenario.vhY[objective];
        if (RandomBelow(3) == 2) {
            // The draws go into named values because the order of two calls inside one expression
            // is not fixed, and the random sequence must be. The difference scatters the hex by up
            // to 11 either way.
            const int16_t a = RandomBelow(12), b = RandomBelow(12);
            x = int16_t(x + a - b);
            const int16_t c = RandomBelow(12), d = RandomBelow(12);
            y = int16_t(y + c - d);
        }
        // With equal missions the fire moves up to 7 columns beyond the objective, away from the
        // side's home end, and half the time onto a road. Otherwise it falls 3 to 8 columns short
        // in one case of three.
        if (gScenario.mission[0] == gScenario.mission[1]) {
            const int16_t move = RandomBelow(8);
            x = int16_t(home == 0 ? x + move : x - move);
            if (RandomOneTo(2) == 1) {
                const int16_t road = FindRoadHexInColumn(x);
                if (road >= 0) y = road;
            }
        } else if (RandomBelow(3) == 1) {
            const int16_t back = int16_t(3 + RandomBelow(6));
            x = int16_t(home == 0 ? x - back : x + back);
        }
        // The hex may lie off the map by now, such as column 2 - 8 = -6; AssignBombardMission
        // brings it back in.
        return true;
    }
    if (mission < kMissionDelay || turn < 1 || turn > 16 || RandomOneTo(3) != 1) return false;
    // The columns close in on the middle as turns pass: for home 0 they are 63 to 66, then 55 to
    // 60, then 50 to 55, and the other end mirrors this from 33 up to 50.
    if (turn <= 2)
        x = int16_t(home == 0 ? 66 - RandomBelow(4) : 33 + RandomBelow(6));
    else if (turn <= 5)
        x = int16_t(home == 0 ? 60 - RandomBelow(6) : 40 + RandomBelow(6));
    else
        x = int16_t(home == 0 ? 55 - RandomBelow(6) : 45 + RandomBelow(6));
    // Averaging two draws favours the middle rows. With gMaxY 40 each draw is 0 to 19, so the row
    // is 10 to 29; the map must have more than 20 rows.
    const int16_t a = RandomBelow(int16_t(gMaxY - 20)), b = RandomBelow(int16_t(gMaxY - 20));
    y = int16_t(10 + (a + b) / 2);
    if (RandomOneTo(2) != 1) {
        const int16_t road = FindRoadHexInColumn(x);
        if (road >= 0) y = road;
    }
    return true;
}

} // namespace

// Sums the nearness of troops around unit, with reference supplying just the side. Each counted
// unit adds 3 within 1 hex, 2 within 3 and 1 within 6, so units at 1 and 5 hexes give 4. The unit
// itself adds 3 when it meets the conditions, being at distance 0. A bad index scores 0.
int16_t ThreatScore(int16_t reference, int16_t unit, int16_t friendly) {
    if (reference < 0 || reference >= kUnitSlots || unit < 0 || unit >= kUnitSlots) return 0;
    const uint16_t side = gLoc[reference].owner;
    const MapObjectRecord& at = HexOf(unit);
    int32_t score = 0;
    for (int16_t o = 0; o < UnitCountInTable(); ++o) {
        const UnitRecord& r = gUnit[o];
        if (r.inUse != 1 || r.unitClass == 0 || classCategory[r.unitClass] <= kCategoryCarrier) continue;
        // Units off the map stand near nothing.
        if (!OnMap(o) && r.carriedBy < 0) continue;
        const bool counts = friendly == 1 ? r.side == side && r.status < kStatusAbandoned
                                          : r.side != side && r.status < kStatusRetreating;
        if (!counts) continue;
        // A step moves at most one column and one row: farther than 6 either way adds nothing.
        const MapObjectRecord& there = HexOf(o);
        if (std::abs(there.x - at.x) > 6 || std::abs(there.y - at.y) > 6) continue;
        const int16_t d = UnitDistance(unit, o);
        score += d < 2 ? 3 : d < 4 ? 2 : d < 7 ? 1 : 0;
    }
    return int16_t(std::min<int32_t>(score, INT16_MAX));
}

namespace {

// The units ThreatScore can count, each with the hex it stands on, gathered once for a spotter's
// look over every enemy: nothing moves meanwhile, and a unit's record is far larger than what the
// score reads of it.
struct ThreatRoster {
    struct Entry {
        int16_t unit, x, y;
        uint8_t side, status;
    };
    // Holds the whole unit table, and UnitCountInTable caps the loop at that size, so Gather
    // cannot overrun it.
    Entry entry[kUnitSlots];
    int count = 0;

    void Gather() {
        count = 0;
        for (int16_t o = 0; o < UnitCountInTable(); ++o) {
            const UnitRecord& r = gUnit[o];
            // Must stay the same filter as in ThreatScore: debug builds compare the two results
            // and abort when they differ.
            if (r.inUse != 1 || r.unitClass == 0 || classCategory[r.unitClass] <= kCategoryCarrier) continue;
            if (!OnMap(o) && r.carriedBy < 0) continue;
            const MapObjectRecord& there = HexOf(o);
            entry[count++] = {o, there.x, there.y, r.side, r.status};
        }
    }

    // ThreatScore over the gathered units.
    int16_t Score(int16_t reference, int16_t unit, int16_t friendly) const {
        if (reference < 0 || reference >= kUnitSlots || unit < 0 || unit >= kUnitSlots) return 0;
        const uint16_t side = gLoc[reference].owner;
        const MapObjectRecord& at = HexOf(unit);
        int32_t score = 0;
        for (int k = 0; k < count; ++k) {
            const Entry& e = entry[k];
            const bool counts = friendly == 1 ? e.side == side && e.status < kStatusAbandoned
                                              : e.side != side && e.status < kStatusRetreating;
            if (!counts || std::abs(e.x - at.x) > 6 || std::abs(e.y - at.y) > 6) continue;
            // The distance is read from the live tables; the stored hex serves just the quick
            // rejection above. Moving a unit after Gather would therefore mix old and new
            // positions.
            const int16_t d = UnitDistance(unit, e.unit);
            score += d < 2 ? 3 : d < 4 ? 2 : d < 7 ? 1 : 0;
        }
        return int16_t(std::min<int32_t>(score, INT16_MAX));
    }
};
ThreatRoster gThreatRoster;

} // namespace

void ChooseSpotterTarget(int16_t spotter) {
    if (spotter < 0 || spotter >= kUnitSlots) return;
    const int16_t side = OwnerSide(spotter);
    int32_t budget = 0;
    // Each idle, undamaged aircraft of the side adds 20, which VehicleValue multiplies in; without
    // one, vehicles keep their small plain values.
    for (int16_t u = 0; u < UnitCountInTable(); ++u) {
        const UnitRecord& r = gUnit[u];
        if (r.inUse == 1 && r.side == side && kAirBudgetClasses.Has(r.unitClass) &&
            r.fireOrder == kOrderNone && r.damage == 0)
            budget += 20;
    }
    int64_t best = 0;
    int16_t target = -1;
    ThreatRoster& roster = gThreatRoster;
    roster.Gather();
    for (int16_t u = 0; u < UnitCountInTable(); ++u) {
        const UnitRecord& r = gUnit[u];
        const MapObjectRecord& o = gLoc[u];
        // Leaves out the outer ring, units that moved 5 hexes or more and those already marked by
        // aiTargeted, which spreads the spotters over different targets. A hidden unit stays in if
        // firing has given it a signature.
        if (r.inUse != 1 || r.side == side || o.x < 1 || o.x > gMaxX - 2 || o.y < 1 || o.y > gMaxY - 2 ||
            r.status >= kStatusRetreating || r.hexesMoved >= 5 || r.aiTargeted != 0 ||
            (o.hidden != 0 && r.fireSignature == 0))
            continue;
        const int16_t d = UnitDistance(spotter, u);
        const int16_t friends = roster.Score(spotter, u, 1);
        const int16_t enemies = roster.Score(spotter, u, 0);
#ifndef NDEBUG
        if (friends != ThreatScore(spotter, u, 1) || enemies != ThreatScore(spotter, u, 0)) std::abort();
#endif
        const int mc = classMoveClass[r.unitClass];
        int64_t v = -1;
        // Foot and wheeled units within 2 hexes of the spotter are passed over, while vehicles
        // have no such minimum. Air units keep -1 and are never chosen.
        if (mc <= kMoveWheeled) {
            if (d > 2 && r.unitClass != 0) v = FootValue(spotter, u, enemies, friends);
        } else if (mc != kMoveAir) {
            v = VehicleValue(spotter, u, enemies, friends, budget);
        }
        // The strict comparison gives ties to the lower index. A hidden unit gets here by its fire
        // signature, but must also have indirectFire set.
        if (v > best && (o.hidden == 0 || r.indirectFire != 0)) {
            best = v;
            target = u;
        }
    }
    if (target >= 0) {
        // The mark is capped because the byte would wrap: 254 + 2 would become 0 and make the unit
        // look untouched.
        gUnit[target].aiTargeted = uint8_t(std::min(gUnit[target].aiTargeted + 2, 255));
        AssignBombardMission(spotter, gLoc[target].x, gLoc[target].y);
        return;
    }
    // An attacker does not fire blind up to turn 1; after that, or for a defender, a blind mission
    // is tried once in 32 calls, unless keepCore is set.
    if (gScenario.turn <= 1 && gScenario.mission[side] <= kMissionAdvance) return;
    if (gScenario.keepCore != 0 || RandomBelow(32) != 1) return;
    int16_t x = 0, y = 0;
    if (SpeculativeTarget(side, x, y)) AssignBombardMission(spotter, x, y);
}

// Gives a hex to the spotter and to the first batteries in table order that pass every test. The
// spotter must be a valid index; the hex may lie off the map and is clamped first. Finding no
// battery is no error: the spotter keeps the target.
void AssignBombardMission(int16_t spotter, int16_t x, int16_t y) {
    if (spotter < 0 || spotter >= kUnitSlots) return;
    x = std::max<int16_t>(x, 2);
    y = std::max<int16_t>(y, 2);
    // On a map 40 columns wide this gives 39, the outer column, so the later limit of gMaxX - 2 =
    // 38 is needed; at width 100 both give 98.
    const int16_t right = int16_t(MulFactor(gMaxX, 0.98));
    if (x > right) x = right;
    if (y > gMaxY - 2) y = int16_t(gMaxY - 2);
    // Beyond what the two rules keep, the hex stays on the inner map.
    x = std::min<int16_t>(x, int16_t(gMaxX - 2));
    UnitRecord& s = gUnit[spotter];
    s.targetX = uint8_t(x);
    s.targetY = uint8_t(y);

    // One battery is the usual number. A first roll of 81 to 98 allows up to 99, and failing that,
    // a second roll above 50 allows 1 to 4.
    int16_t batteries = 1;
    if (RandomBelow(99) > 80)
        batteries = 99;
    else if (RandomBelow(99) > 50)
        batteries = int16_t(1 + RandomBelow(4));
    const int16_t t = FindUnitAtHex(x, y);
    const bool radar = t >= 0 && gUnit[t].fireControl > 99;
    const uint16_t owner = gLoc[spotter].owner;
    const int16_t turn = gScenario.turn;

    int16_t given = 0;
    for (int16_t u = 0; u < UnitCountInTable() && given < batteries; ++u) {
        UnitRecord& r = gUnit[u];
        if (r.inUse != 1) continue;
        // A mission whose target lies off the map is dropped first, or the busy test below would
        // keep the battery out of use.
        if (r.fireOrder > 1000 && (r.targetX >= gMaxX || r.targetY >= gMaxY)) r.fireOrder = kOrderNone;
        const WeaponRecord* w = SlotWeaponRecord(r, 0);
        if (!w) continue;
        const bool onMap = OnMap(u);
        // Off the map the distance counts as 99: it clears the 20-hex minimum, but a battery other
        // than a strike aircraft then needs a range of at least 99.
        const int16_t d = onMap ? HexDistance(x, y, gLoc[u].x, gLoc[u].y) : int16_t(99);
        const uint8_t c = r.unitClass;
        const bool strike = kStrikeAircraft.Has(c);
        if (!kBombardClasses.Has(c)) continue;
        if ((c == 31 || c == 137 || c == 151) && turn < 3) continue;
        if (c == 236 && turn < 2) continue;
        // The formation must be under control, value 1 in gFormCon; the remainder keeps the index
        // inside that table.
        if (r.carriedBy >= 0 || gFormCon[r.formation % kFormationSlots] != 1) continue;
        if (HasAntiRadiationMissile(u) && !radar) continue;
        if (gLoc[u].owner != owner || r.reinforceTurn != 0) continue;
        if (!strike && d > w->range) continue;
        if (strike && r.damage != 0) continue;
        if (d < 20 && !strike && !kShortRangeClasses.Has(c)) continue;
        if (onMap && r.hexesMoved != 0) continue;
        if (!strike && r.ammo[0][kAmmoHE] + r.ammo[0][kAmmoAP] == 0) continue;
        // Bombard, smoke and mine missions are left to run, whereas another order, such as direct
        // fire, is overwritten.
        if (r.fireOrder == kOrderBombard || r.fireOrder == kOrderSmoke || r.fireOrder == kOrderMines)
            continue;
        if (!onMap && !r.flying && !r.offMap) continue;

        // A battery without a mission still holds its last target, so firing on the same hex again
        // takes a timer of 1 instead of the full delay.
        const bool retarget = r.targetX == x && r.targetY == y;
        r.missionTimer =
            retarget ? 1 : uint8_t(std::min<uint16_t>(ArtilleryResponseDelay(u, spotter, kNewMission), 255));
        if (t >= 0) gUnit[t].aiTargeted = uint8_t(std::min(gUnit[t].aiTargeted + 1, 255));
        r.fireOrder = r.indirectFire && r.ammo[0][kAmmoAP] > 0 && !strike ? kOrderMines : kOrderBombard;
        r.targetX = s.targetX;
        r.targetY = s.targetY;
        r.spotter = uint16_t(spotter);
        // Comes after target, spotter and timer are set, since the mates copy them. They do not
        // count towards the number of batteries, and the bombard order they get makes this loop
        // pass over them.
        SpreadMissionToFormation(u);
        ChooseAirEntryExit(u);
        ++given;
    }
}

// Draws the other batteries of the unit's formation into its mission, replacing whatever order
// they had. The unit's own mission fields must be filled in before the call.
void SpreadMissionToFormation(int16_t unit) {
    if (unit < 0 || unit >= kUnitSlots) return;
    const UnitRecord& u = gUnit[unit];
    for (int16_t v = 0; v < UnitCountInTable(); ++v) {
        UnitRecord& r = gUnit[v];
        if (v == unit || r.inUse != 1 || r.formation != u.formation || !kFormationBatteries.Has(r.unitClass))
            continue;
        if (kStrikeAircraft.Has(r.unitClass) && r.damage != 0) continue;
        int16_t x = 0, y = 0;
        // Each mate aims one hex from the leader's target, in a direction taken from its formation
        // slot, so the shells fall around the hex and not all on it.
        HexStep(WrapDirection(r.formationSlot), 1, u.targetX, u.targetY, x, y);
        r.fireOrder = kOrderBombard;
        // The step can leave the inner map, and the coordinates must fit a byte. The inner max
        // keeps the upper bound from falling below 1, which std::clamp does not allow.
        r.targetX = uint8_t(std::clamp<int32_t>(x, 1, std::max(1, gMaxX - 2)));
        r.targetY = uint8_t(std::clamp<int32_t>(y, 1, std::max(1, gMaxY - 2)));
        r.spotter = u.spotter;
        r.missionTimer = u.missionTimer;
        ChooseAirEntryExit(v);
    }
}

// Goes over the side's bombard and mine missions, for computer sides only. Around each target hex
// it counts enemies and friends and looks for a better hex nearby, then shifts the mission,
// cancels it or leaves it.
void ReviewBombardMissions(int16_t side) {
    if (!ComputerPlays(side)) return;
    const bool holding = gScenario.mission[side] >= kMissionDelay;
    // The review changes missions only: what the threats count stays as gathered.
    ThreatRoster& roster = gThreatRoster;
    roster.Gather();
    for (int16_t u = 0; u < UnitCountInTable(); ++u) {
        UnitRecord& r = gUnit[u];
        if (r.inUse != 1 || r.side != side || r.status >= kStatusRetreating ||
            (r.fireOrder != kOrderBombard && r.fireOrder != kOrderMines) || gLoc[u].owner != uint16_t(side))
            continue;
        // For an anti-radiation missile only radars are counted, and friends stays 0, so its
        // mission is neither shifted nor called off.
        const bool arm = HasAntiRadiationMissile(u);
        int32_t best = -99, enemies = 0, friends = 0;
        int16_t shiftX = 0, shiftY = 0, shiftDistance = 0;
        for (int16_t v = 0; v < UnitCountInTable(); ++v) {
            const UnitRecord& o = gUnit[v];
            const MapObjectRecord& at = gLoc[v];
            if (o.inUse != 1 || o.status > kStatusRouted || at.hidden != 0) continue;
            const int16_t d = HexDistance(r.targetX, r.targetY, at.x, at.y);
            if (arm) {
                if (o.fireControl > 99) ++enemies;
            } else if (d < 10 && o.side != side) {
                // Enemies within 3 hexes justify the present target; those up to 9 hexes away are
                // candidates for a shift.
                if (d < 4) ++enemies;
                int32_t threat = roster.Score(u, v, 0);
                const int16_t friendly = roster.Score(u, v, 1);
#ifndef NDEBUG
                if (threat != ThreatScore(u, v, 0) || friendly != ThreatScore(u, v, 1)) std::abort();
#endif
                const HexRecord* h = HexAt(at.x, at.y);
                // Doubled before the friendly score is taken off: threat 4 against friendly 3 is
                // worth 1 in the open, but 8 - 3 = 5 on a road when the side is holding ground.
                if (h && (h->flags & kRoadAndBridgeFlags) != 0 && holding) threat *= 2;
                const int32_t worth = threat - friendly;
                if (worth > best && at.x > 1 && at.x < gMaxX - 2 && at.y > 1 && at.y < gMaxY - 2) {
                    best = worth;
                    shiftX = at.x;
                    shiftY = at.y;
                    shiftDistance = d;
                }
            } else if (o.side == side && d < 4 && o.men > o.damage) {
                ++friends;
            }
        }
        const HexRecord* target = HexAt(r.targetX, r.targetY);
        // A bridge under attack by these aircraft is a target in itself: best = 0 rules out a
        // shift, and the 10 extra enemies mean more than 20 friends are needed to cancel.
        if (kBridgeStrikers.Has(r.unitClass) && !arm && target && (target->flags & kBridgeFlags) != 0) {
            enemies += 10;
            best = 0;
        }
        // A better hex 6 to 9 away, or a timer above 4, changes nothing, but still keeps the
        // mission from being called off below.
        if (best > 0 && !arm && shiftDistance >= 1 && shiftDistance <= 9) {
            if (shiftDistance <= 5 && r.missionTimer <= 4) {
                r.targetX = uint8_t(shiftX);
                r.targetY = uint8_t(shiftY);
                // The correction costs half the distance in time: a shift of 5 hexes with timer 4
                // gives 4 + 2 = 6.
                r.missionTimer = uint8_t(r.missionTimer + shiftDistance / 2);
            }
        } else if (friends > 2 * enemies && r.missionTimer < 6) {
            // No shots left: the counts of shots fired stand, so the call-off hands none back.
            r.fireOrder = kOrderNone;
            r.rangingCount = 0;
            r.fireSignature = 0;
            r.revealedByFire = 0;
        }
    }
}
