/*
 * Finishes the deployment of one side once its units stand on the map. RunDeploymentFollowUp
 * drives the steps in a fixed order: pairing and loading passengers, the forward outpost,
 * entrenching, arrivals held back for a computer side, then the corrections that take units off
 * mines, map edges and water and behind a hold line. The steps share the unit table, the unit
 * locations and the occupancy map, which has to be rebuilt after units move and before it is read.
 * Arrivals are only marked on the units, and one later call withdraws the marked ones. Random
 * draws come from one sequence, so moving or skipping a draw changes every decision after it.
 */
#include "game/ai/followup.h"

#include "game/ai/autodeploy.h"
#include "game/ai/autodeploy_rules.h"
#include "game/ai/demolition.h"
#include "game/ai/deployhelpers.h"
#include "game/common/battlestate.h"
#include "game/common/mapobjects.h"
#include "game/common/upcalls.h"
#include "game/forces/classset.h"
#include "game/forces/formations.h"
#include "game/forces/mapobjects.h"
#include "game/forces/transport.h"
#include "game/forces/unitrules.h"
#include "game/shell/hexgeom.h"
#include "game/turn/movecost.h"
#include "game/turn/pathfind.h"
#include "game/turn/reinforcements.h"

using namespace deployrules;

namespace {

// Carriers that take the follow-up infantry.
constexpr ClassSet kFollowUpCarriers{{23, 28}, 32,         33,  34,  41,  42,  47,  53,  60,
                                     61,       {120, 127}, 136, 138, 167, 183, 204, 205, 217,
                                     219,      220,        237, 238, 239, 245, 251};
// These classes are also in kFollowUpCarriers, so they may already carry infantry when
// HelicopterPass sets their arrival.
constexpr ClassSet kTransportHelicopters{53, 204, 205};
constexpr ClassSet kAttackHelicopters{203, 221, 222};
// Foot units the carriers leave behind.
constexpr ClassSet kLeftOnFootClasses{45, 55, 63, 147, 164, 229, 235, 242, 243, 249};
// Vehicles with the armour of a tank, besides the carriers.
constexpr ClassSet kTankLikeClasses{13, 14, 59, 102, 103, 105, 107, 131, 175};

// Callers store each draw in a variable before combining two of them, because C++ leaves the order
// of two calls within one expression open.
int16_t r(int n) {
    return RandomBelow(int16_t(n));
}

// During deployment aiObjective holds the number of the partner unit, written on both sides by
// AssignTransportPassengers. Any value from kUnitSlots up means no partner.
bool HasPartner(int16_t unit) {
    return gUnit[unit].aiObjective < kUnitSlots;
}

bool IsComputerPlayed(int16_t side) {
    return gCompSide == uint16_t(side) || gCompSide == 3;
}

bool IsOnMapUnit(int16_t u) {
    return gLoc[u].x >= 0 && gLoc[u].y >= 0;
}

void PlaceUnitAt(int16_t u, int x, int y) {
    PlaceObject(u, int16_t(x), int16_t(y));
}

// The conditions add up: with gBeach set the carrier must swim or be an air transport, its class
// must be listed, and with a wide river it must also be able to cross water.
bool CarrierQualifies(int16_t carrier) {
    const UnitRecord& u = gUnit[carrier];
    const int c = u.unitClass;
    if (gBeach == 1 && !(u.swimSpeed > 0 || kAirTransportClasses.Has(c))) return false;
    if (!kFollowUpCarriers.Has(c)) return false;
    if (gWideRiver != 0 && !CrossesWater(u)) return false;
    return true;
}

// The last two digits of capacity are the men it can take: 312 gives 12. The hundreds have to be
// cut off before any comparison with a unit's men.
int MenCapacity(int16_t carrier) {
    return gUnit[carrier].capacity % 100;
}

// Brings the helicopters of the side in as reinforcements at its own map edge. Row yc and turn T
// are drawn once for the whole side, so the helicopters arrive near each other; each unit then
// scatters by up to 11 rows.
void HelicopterPass(int16_t side) {
    const int W = gMaxX, H = gMaxY, len = gScenario.length;
    const int x = gScenario.mapSide[side] == 1 ? W - 2 : 1;
    const int a = r(12);
    const int b = r(12);
    const int yc = H / 2 + a - b;
    const int t9 = r(9);
    const int t6 = r(6);
    int T = t9 + Frac(0.5, len) - t6;
    // The lower limit is applied last, so it wins in a short battle: length 8 gives a cap of -2,
    // and T becomes 2.
    if (T > len - 10) T = len - 10;
    if (T < 2) T = 2;
    for (int16_t u = 0; u < UnitTableEnd(); ++u) {
        UnitRecord& unit = gUnit[u];
        if (unit.inUse != 1 || unit.side != side || unit.status > kStatusRouted) continue;
        // Drawn for every live unit of the side, helicopter or not. Moving the two draws into the
        // branches would shift all later rolls.
        const int e = r(12);
        const int f = r(12);
        const int y = Clamp(yc + e - f, 1, H - 2);
        const int c = unit.unitClass;
        if (kTransportHelicopters.Has(c)) {
            PlaceUnitAt(u, x, y);
            // A loaded transport comes at T, an empty one 6 to 14 turns later. The passengers must
            // therefore be aboard before this pass runs.
            if (unit.firstPassenger >= 0 && unit.firstPassenger < kUnitSlots)
                SetReinforcementArrival(u, int16_t(x), int16_t(y), int16_t(T));
            else
                SetReinforcementArrival(u, int16_t(x), int16_t(y), int16_t(T + 6 + r(9)));
        } else if (kAttackHelicopters.Has(c)) {
            // A defender's attack helicopters are all held back, an attacker's only on a roll of
            // 67 to 98, about one in three. The others stay where they were deployed.
            if (!(r(99) > 66 || !Attacks(side))) continue;
            PlaceUnitAt(u, x, y);
            if (gWideRiver == 1 || r(99) > 75) {
                // T belongs to the whole loop, so the earlier turn also applies to helicopters
                // further down the table.
                T -= 3;
                if (T < 3) T = 3;
            }
            // T is at least 2 here, so the turn stays above 0, the value that stands for a unit
            // not awaited as a reinforcement.
            SetReinforcementArrival(u, int16_t(x), int16_t(y), int16_t(T - 1));
        }
    }
}

// Around the middle of the battle: length 30 gives 15 + 0 to 8 - 0 to 5, so turn 10 to 23. The
// result is not limited to the battle, which the caller has to do.
int16_t HoldBackTurn() {
    const int len = gScenario.length;
    const int a = r(9);
    const int b = r(6);
    return int16_t(a + Frac(0.5, len) - b);
}

// Moves units that stand on a mined hex along their row towards their own rear, one column at a
// time, until the hex has no mine.
void MineShift(int16_t side) {
    const int W = gMaxX;
    const int16_t dir = Dir(side);
    for (int16_t u = 0; u < UnitTableEnd(); ++u) {
        const UnitRecord& unit = gUnit[u];
        if (unit.inUse != 1 || unit.side != side || unit.finished != 0 || unit.carriedBy >= 0 || unit.flying != 0 ||
            !IsOnMapUnit(u))
            continue;
        for (int step = 0; step < 50; ++step) {
            // Read again at each step because PlaceUnitAt has just moved the unit. The column test
            // stands before the mine lookup, so a unit that reaches the border columns stops
            // there.
            const int x = gLoc[u].x, y = gLoc[u].y;
            if (x < 2 || x > W - 2 || gMine[HexIndex(x, y)] != 1) break;
            PlaceUnitAt(u, x + dir, y);
        }
    }
}

// Looks for a hex for the force HQ near its own edge, starting at about 92% of the map width for
// dir 1 or 8% for dir -1. If the first hex is refused, up to 50 more are tried in a random drift
// from the last one. If none is accepted the HQ stays where it was.
void PlaceForceHq(int16_t hq, int16_t dir) {
    const int W = gMaxX, H = gMaxY;
    int x;
    if (dir == 1) {
        x = Frac(0.92, W) + r(Frac(0.04, W));
        if (x > W - 1) x = W - 1;
    } else {
        x = Frac(0.08, W) - r(Frac(0.04, W));
        if (x < 1) x = 1;
    }
    const int a = r(12);
    const int b = r(12);
    int y = H / 2 + a - b;
    bool accepted = CanDeployUnitAt(int16_t(x), int16_t(y), hq);
    for (int tries = 0; tries < 50 && !accepted; ++tries) {
        const int e = r(3);
        const int f = r(3);
        y += e - f;
        if (r(3) == 1) {
            const int g = r(2);
            const int h = r(2);
            x += g + h;
        }
        x = Clamp(x, 2, W - 2);
        // The drift may not leave the rear 15% of the map or its middle third of rows, which is
        // rows 26 to 53 on a map 80 high.
        if (dir == 1 && x < Frac(0.85, W)) x = Frac(0.85, W);
        if (dir == -1 && x > Frac(0.15, W)) x = Frac(0.15, W);
        y = Clamp(y, H / 3, Frac(0.6667, H));
        accepted = CanDeployUnitAt(int16_t(x), int16_t(y), hq);
    }
    if (accepted) PlaceUnitAt(hq, x, y);
}

} // namespace

// Marks a unit to enter at a hex on a given turn with a chance of 100. The values are clamped
// because the fields are bytes. The unit is not taken off the map here; RunDeploymentFollowUp
// calls WithdrawReinforcements once all arrivals are set.
void SetReinforcementArrival(int16_t unit, int16_t x, int16_t y, int16_t turn) {
    if (unit < 0 || unit >= kUnitSlots) return;
    UnitRecord& u = gUnit[unit];
    u.reinforceTurn = uint8_t(Clamp(turn, 0, 255));
    u.reinforceChance = 100;
    u.entryX = uint8_t(Clamp(x, 0, 255));
    u.entryY = uint8_t(Clamp(y, 0, 255));
}

// Picks one infantry or team unit for the carrier, links the two through aiObjective and loads it
// when it is close enough. Before the first turn every eligible unit scores 1, so the first in
// table order wins; later the nearest does. The function does not test whether the carrier already
// has a partner, so after a second call its aiObjective names the newer one.
void AssignTransportPassengers(int16_t carrier, int16_t side) {
    if (carrier < 0 || carrier >= kUnitSlots || !CarrierQualifies(carrier)) return;
    const bool turn0 = gScenario.turn == 0;
    const int cap = MenCapacity(carrier);
    int16_t winner = -1;
    int best = 999;
    for (int round = 0; round < 6 && winner < 0; ++round) {
        for (int16_t v = 0; v < UnitTableEnd(); ++v) {
            const UnitRecord& u = gUnit[v];
            if (v == carrier || u.inUse != 1 || u.side != side || u.status > kStatusPinned || HasPartner(v) ||
                u.carriedBy >= 0 || u.men > cap)
                continue;
            const int k = classCategory[u.unitClass];
            if (k != kCategoryInfantry && k != kCategoryTeam) continue;
            int score = turn0 ? 1 : UnitDistance(carrier, v);
            // best starts at 999, so a score of 9999 can never win: these units are shut out in
            // every round.
            if (kLeftOnFootClasses.Has(u.unitClass) || (u.unitClass == 143 && u.pickMark != 1)) score = 9999;
            // The first two rounds accept only the carrier's own formation; from the third on, any
            // formation of the side will do.
            if (round < 2 && u.formation != gUnit[carrier].formation) score = 9999;
            if (score < best) {
                best = score;
                winner = v;
                if (turn0 && round == 0 && k == kCategoryInfantry) break;
            }
        }
    }
    if (winner < 0) return;
    gUnit[winner].aiObjective = uint16_t(carrier);
    gUnit[carrier].aiObjective = uint16_t(winner);
    // Before the first turn distance does not matter. Later a winner more than one hex away is
    // only linked, and so is one with pickMark 1 at any time.
    if (!(turn0 || best <= 1) || gUnit[winner].pickMark == 1) return;
    int16_t result = LoadUnit(carrier, winner);
    // Fills the remaining room with the units that follow the winner in the table. It relies on a
    // formation's units standing next to each other: the first that is of another formation or
    // kind, or too large, ends the run, as does a negative result from LoadUnit.
    for (int16_t next = int16_t(winner + 1); result >= 0 && turn0 && next < UnitTableEnd(); ++next) {
        const UnitRecord& n = gUnit[next];
        const int k = classCategory[n.unitClass];
        if (n.inUse != 1 || (k != kCategoryInfantry && k != kCategoryTeam) || n.formation != gUnit[winner].formation ||
            n.men > cap)
            break;
        result = LoadUnit(carrier, next);
    }
}

// Puts a boat on the first free hex of terrain 40 in the side's deployment rows. On a map 100 wide
// the columns searched are 9 to 24 for mapSide 0 and 76 to 91 for mapSide 1. The boat stays where
// it is if there is none.
void PlaceBoatOnWater(int16_t unit) {
    if (unit < 0 || unit >= kUnitSlots) return;
    const int W = gMaxX;
    const int side = gUnit[unit].side == 1 ? 1 : 0;
    const int S = gScenario.mapSide[side];
    for (int x = 1; x <= W - 2; ++x) {
        const bool ok = S == 0 ? (x > 8 && x < Frac(0.25, W)) : (x < W - 8 && x > Frac(0.75, W));
        if (!ok) continue;
        for (int y = gDeployRowTop[side]; y < gDeployRowBottom[side]; ++y) {
            if (!IsOnMap(x, y) || gTerId[HexIndex(x, y)] != 40) continue;
            if (FindUnitAtHex(int16_t(x), int16_t(y)) >= 0) continue; // a live unit holds it
            PlaceUnitAt(unit, x, y);
            BuildOccupancyMap(int16_t(side));
            return;
        }
    }
}

// Sends the infantry of one formation ahead to a hex on a path through victory hex 0 and hides it
// there. It acts for gCurrentPlayer, not for a side passed in. Any missing piece, such as the
// formation, the path or a suitable hex, ends it with nothing moved.
void PlaceForwardOutpost() {
    const int16_t P = gCurrentPlayer;
    if (P < 0 || P > 1) return;
    const int W = gMaxX;
    const int S = gScenario.mapSide[P];
    const int vx = gScenario.vhX[0], vy = gScenario.vhY[0];
    // Without victory hex 0 on the map there is no line to push the outpost along.
    if (!IsOnMap(vx, vy) || IsEdgeHex(int16_t(vx), int16_t(vy))) return;
    // The placing loop below reads and updates this map, so it must match the current positions
    // first.
    BuildOccupancyMap(P);
    // The outpost formation first: one of its infantry units gives the path its move costs.
    const int16_t lowest = NextFormationOfSide(-1, P);
    int16_t outpost = -1;
    for (int16_t f = 0; f < kFormationSlots && outpost < 0; ++f) {
        const int16_t hq = FormationHq(f);
        // The formation that NextFormationOfSide gives first is left out and keeps its place.
        if (hq < 0 || gForm[f].side != uint16_t(P) || f == lowest) continue;
        if (CategoryOf(hq) == kCategoryInfantry) outpost = f;
    }
    if (outpost < 0) return;
    int16_t walker = -1;
    for (int16_t u = 0; u < UnitTableEnd() && walker < 0; ++u)
        if (gUnit[u].inUse == 1 && gUnit[u].formation == uint16_t(outpost) && CategoryOf(u) == kCategoryInfantry)
            walker = u;
    if (walker < 0) return;
    const int e = S == 0 ? W - 2 : 2;
    const int16_t count = FindPath(walker, kPathSearchPoints, int16_t(vx), int16_t(vy), int16_t(e), int16_t(vy));
    if (count <= 0) return;
    // 9 to 17 entries from the end of the path, less when the path is short.
    int k = r(9) + 9;
    // A short path starts from its start-most hex; entry count - k is never below zero.
    if (k > count - 1) k = count - 1;
    if (k <= 0) return;
    int px = -1, py = -1;
    // Goes on towards the last entry until a hex lies within about 40% of the map width from the
    // side's own edge. If no entry does, there is no outpost.
    for (; k > 0; --k) {
        const PathHex& h = gPathSteps[count - k];
        const bool enemySide = S == 0 ? h.x > Frac(0.4, W) : h.x < Frac(0.6, W);
        if (!enemySide) {
            px = h.x;
            py = h.y;
            break;
        }
    }
    if (px < 0) return;
    for (int16_t u = 0; u < UnitTableEnd(); ++u) {
        UnitRecord& unit = gUnit[u];
        if (unit.inUse != 1 || unit.formation != uint16_t(outpost) || classCategory[unit.unitClass] != kCategoryInfantry)
            continue;
        bool done = false;
        // Each unit takes the first usable hex of the nine around the chosen one. The limits on
        // the move cost, 2 to 19, shut out hexes the unit could hardly enter or not at all. A unit
        // that finds no hex stays behind.
        for (int x = px - 1; x <= px + 1 && !done; ++x)
            for (int y = py - 1; y <= py + 1 && !done; ++y) {
                if (!IsOnMap(x, y)) continue;
                const int i = HexIndex(x, y);
                if (gHexOccupancy[i] != 0 || gMine[i] != 0) continue;
                const int16_t cost = MoveCost(int16_t(x), int16_t(y), u, 0);
                if (cost <= 1 || cost >= 20) continue;
                PlaceUnitAt(u, x, y);
                // Counted at once, so the next unit of the formation takes a different hex.
                ++gHexOccupancy[i];
                gLoc[u].direction0 = int16_t(S * 3);
                gLoc[u].hidden = 1;
                done = true;
            }
    }
}

bool IsArmouredVehicleClass(int16_t unitClass) {
    if (unitClass < 0 || unitClass >= kUnitClasses) return false;
    return classCategory[unitClass] == kCategoryCarrier || kTankLikeClasses.Has(unitClass);
}

// One armoured unit is enough to make a formation of level 0 an armoured platoon. Classes 36 and
// 37 count here although IsArmouredVehicleClass does not include them.
bool IsArmouredPlatoon(int16_t formation, int16_t side) {
    if (formation < 0 || formation >= kFormationSlots) return false;
    const FormationRecord& f = gForm[formation];
    if (f.inUse != 1 || f.hqLevel != 0 || f.side != uint16_t(side)) return false;
    for (int16_t u = 0; u < UnitTableEnd(); ++u) {
        const UnitRecord& unit = gUnit[u];
        if (unit.inUse == 1 && unit.formation == uint16_t(formation) &&
            (IsArmouredVehicleClass(unit.unitClass) || unit.unitClass == 36 || unit.unitClass == 37))
            return true;
    }
    return false;
}

int16_t CountArmouredPlatoons(int16_t side) {
    int16_t n = 0;
    for (int16_t f = 0; f < kFormationSlots; ++f)
        if (IsArmouredPlatoon(f, side)) ++n;
    return n;
}

// Holds back a whole formation or none of it. The first loop refuses when any of its units already
// has an arrival turn, so no turn is overwritten and the repeated passes of
// HoldBackArmouredPlatoons cannot count a platoon twice.
bool HoldPlatoonAsReinforcement(int16_t formation, int16_t x, int16_t y, int16_t turn, int16_t side) {
    if (!IsArmouredPlatoon(formation, side)) return false;
    for (int16_t u = 0; u < UnitTableEnd(); ++u)
        if (gUnit[u].inUse == 1 && gUnit[u].formation == uint16_t(formation) && gUnit[u].reinforceTurn != 0)
            return false;
    for (int16_t u = 0; u < UnitTableEnd(); ++u)
        if (gUnit[u].inUse == 1 && gUnit[u].formation == uint16_t(formation)) SetReinforcementArrival(u, x, y, turn);
    return true;
}

void HoldBackArmouredPlatoons(int16_t side) {
    if (side < 0 || side > 1) return;
    const bool sameMission = gScenario.mission[0] == gScenario.mission[1];
    // Nothing is held back on a roll of 80 to 98. When the missions differ a second roll must pass
    // as well, which leaves about two battles in three.
    if (!(r(99) < 80)) return;
    if (!(sameMission || r(99) < 80)) return;
    if (!IsComputerPlayed(side)) return;
    const int W = gMaxX, H = gMaxY, len = gScenario.length;
    const int x = gScenario.mapSide[side] == 1 ? W - 2 : 1;
    auto drawRow = [&] {
        const int a = r(12);
        const int b = r(12);
        return Clamp(H / 2 + a - b, 1, H - 2);
    };
    // The lower limit comes last and wins in a short battle: length 12 caps T at 2, which then
    // becomes 3.
    auto limitTurn = [&](int T) {
        if (T > len - 10) T = len - 10;
        if (T < 3) T = 3;
        return int16_t(T);
    };
    int y = drawRow();
    int T = HoldBackTurn();
    if (!sameMission) {
        // With different missions an attacker's armour comes after about a quarter of the battle:
        // length 40 gives turn 8 to 12. A defender's comes after about a third on a roll above 90,
        // and otherwise keeps the turn near the middle.
        if (Attacks(side)) {
            const int a = r(3);
            const int b = r(3);
            T = a + Frac(0.25, len) - b;
        } else if (r(99) > 90) {
            const int a = r(5);
            const int b = r(3);
            T = a + Frac(0.33, len) - b;
        }
    }
    T = limitTurn(T);
    const int n = CountArmouredPlatoons(side);
    if (n == 0) return;
    int most, chance, fewest;
    // The more platoons, the more may be held and the higher the chance for each. 20 platoons give
    // at most 4 and at least 2, with a chance of 20 in 100; different missions halve that to 2 and
    // 1.
    if (n <= 6) most = 1, chance = 10, fewest = 0;
    else if (n <= 12) most = 2, chance = 15, fewest = 1;
    else if (n <= 24) most = 4, chance = 20, fewest = 2;
    else if (n <= 39) most = 6, chance = 25, fewest = 3;
    else if (n <= 49) most = 8, chance = 35, fewest = 4;
    else most = 10, chance = 40, fewest = 5;
    if (!sameMission) {
        most /= 2;
        fewest /= 2;
        if (fewest < 1) fewest = 1;
    }
    int held = 0;
    // Passes are repeated until the minimum is held, while the inner loop stops at the maximum.
    // The fixed number of passes ends the search when too few platoons can be held.
    for (int pass = 0; pass < 98; ++pass) {
        for (int16_t f = 0; f < kFormationSlots && held < most; ++f) {
            if (!IsArmouredPlatoon(f, side) || !(r(100) < chance)) continue;
            if (HoldPlatoonAsReinforcement(f, int16_t(x), int16_t(y), int16_t(T), side)) {
                ++held;
                y = drawRow();
                // Each further platoon gets its own row and a turn near the middle of the battle,
                // so the T worked out above applies to the first one held.
                T = limitTurn(HoldBackTurn());
            }
        }
        if (held >= fewest) break;
    }
}

// Tells whether the ground lets the unit start on the hex; whether another unit stands there is
// not tested. Flying units may start on any hex inside the edge. The map test must come first
// because the hex index is built from x and y.
bool CanDeployUnitAt(int16_t x, int16_t y, int16_t unit) {
    if (!IsOnMap(x, y) || IsEdgeHex(x, y)) return false;
    if (unit < 0 || unit >= kUnitSlots) return false;
    const UnitRecord& u = gUnit[unit];
    if (u.flying != 0) return true;
    const int i = HexIndex(x, y);
    const uint32_t fl = gBlock[i].flags;
    const bool obstacle = gMine[i] == 1 || gWire[i] != 0 || gDragon[i] != 0;
    // Units on foot are kept off mines, wire, dragon hexes, streams and water, but may start in
    // buildings, which vehicles may not.
    if (u.vehicle == 0) return !(obstacle || (fl & (kHexStream | kHexWater)) != 0);
    const int side = u.side == 1 ? 1 : 0;
    if (u.swimSpeed == 0 || gScenario.mission[side] != kMissionAssault)
        return !(obstacle || (fl & (kHexStream | kHexWater | kHexBuilding | kHexWoodenBuilding | kHexImpassable)) != 0);
    // Vehicles that swim, on a side with the assault mission, may start in streams and water.
    return !(obstacle || (fl & (kHexBuilding | kHexWoodenBuilding | kHexImpassable)) != 0);
}

// Moves a unit out of the rows near the top or bottom edge, on a map 80 high rows 0 to 4 and 76 to
// 79. Each try goes 1 to 3 rows inward and on one roll in three also a column in direction dir,
// until CanDeployUnitAt accepts the hex.
void PullUnitAwayFromMapEdge(int16_t unit, int16_t dir) {
    if (unit < 0 || unit >= kUnitSlots) return;
    const UnitRecord& u = gUnit[unit];
    if (!IsOnMapUnit(unit) || u.finished != 0 || u.reinforceTurn != 0 || u.offMap != 0 || u.carriedBy >= 0) return;
    const int H = gMaxY, W = gMaxX;
    const int16_t sx = gLoc[unit].x, sy = gLoc[unit].y;
    int step;
    if (sy < 5) step = 1;
    else if (sy > H - 5) step = -1;
    else return;
    int x = sx, y = sy;
    bool accepted = false;
    for (int k = 0; k < 33 && !accepted; ++k) {
        y += (r(3) + 1) * step;
        if (r(3) == 1) x += dir;
        x = Clamp(x, 0, W - 1);
        y = Clamp(y, 0, H - 1);
        PlaceUnitAt(unit, x, y);
        accepted = CanDeployUnitAt(int16_t(x), int16_t(y), unit);
    }
    // A good hex is kept on about two rolls in three. Otherwise, or when no hex was found, the
    // unit goes back to its start, because the tries have really moved it.
    if (!(accepted && r(99) < 67)) PlaceUnitAt(unit, sx, sy);
}

// The middle column for a defender; an attacker's line lies further back towards its own edge. On
// a map 100 wide that is column 50, or 70 and 30 for an attacker with Dir 1 and -1.
int16_t HoldLineColumn(int16_t side) {
    const int W = gMaxX;
    const int dist = Attacks(side) ? Frac(0.4, W / 2) : 0;
    return int16_t(W / 2 + Dir(side) * dist);
}

// Treats the first unit of the side as its force HQ. Without one nothing is done, not even the
// hold line.
void PlaceForceHqAndHoldLine(int16_t side, int16_t dir) {
    if (gScenario.keepCore != 0) return;
    const int16_t hq = FirstUnitOfSide(side);
    if (hq < 0 || hq >= kUnitSlots) return;
    const int W = gMaxX;
    // A carried force HQ stays with its carrier; the hold line is kept all the same.
    if (gUnit[hq].carriedBy < 0) PlaceForceHq(hq, dir);
    const int L = HoldLineColumn(side);
    for (int16_t u = 0; u < UnitTableEnd(); ++u) {
        const UnitRecord& unit = gUnit[u];
        if (u == hq || unit.inUse != 1 || unit.side != side || !IsOnMapUnit(u) || unit.finished != 0 ||
            unit.offMap != 0 || unit.status >= kStatusAbandoned)
            continue;
        const int ux = gLoc[u].x, uy = gLoc[u].y;
        // dir points to the side's own rear, so a unit on the line or past it counts as too far
        // forward. With the line at 70 and dir 1, a unit at column 65 goes to 71 in the same row,
        // or further back while the hex is refused. Units on an edge hex are moved as well, even
        // behind the line.
        const bool beyond = dir == 1 ? ux <= L : ux >= L;
        if (!beyond && !IsEdgeHex(int16_t(ux), int16_t(uy))) continue;
        int nx = Clamp(L + dir, 1, W - 1);
        for (int step = 0; step < 50 && !CanDeployUnitAt(int16_t(nx), int16_t(uy), u); ++step)
            nx = Clamp(nx + dir, 1, W - 1);
        PlaceUnitAt(u, nx, uy);
    }
}

void RunDeploymentFollowUp(int16_t side) {
    const bool attacker = Attacks(side);
    const int16_t dir = Dir(side);
    SpreadStackedUnits(side);
    // Three rounds let a carrier take up to three partners, one for each call, after the other
    // carriers have had their turn.
    for (int round = 0; round < 3; ++round)
        for (int16_t u = 0; u < UnitTableEnd(); ++u) {
            const UnitRecord& unit = gUnit[u];
            if (unit.inUse != 1 || unit.side != side || unit.carriedBy >= 0 || unit.status > kStatusRouted ||
                unit.men == 0 || unit.finished != 0 || unit.offMap != 0)
                continue;
            if (unit.formation < kFormationSlots && gForm[unit.formation].campaignMode == 9) continue;
            // An attacker with gBeach set gets neither boats placed nor passengers assigned in
            // this loop.
            if (gBeach == 1 && attacker) continue;
            if (classMoveClass[unit.unitClass] == kMoveBoat) PlaceBoatOnWater(u);
            else if (attacker) AssignTransportPassengers(u, side);
        }
    if (attacker) AutoLoadSide(side, 1, false);
    else AutoLoadSide(side, 0, true);
    if (!attacker) PlaceForwardOutpost();
    EntrenchSide(side);
    SpreadStackedUnits(side);
    // Spreading has moved units, so the occupancy map is built again.
    BuildOccupancyMap(side);
    PlaceUnitIdTags();
    if (gScenario.keepCore == 0 && IsComputerPlayed(side)) {
        // Comes after the loading above, since a helicopter's arrival depends on its having a
        // passenger. WithdrawReinforcements follows both passes so that it finds every arrival
        // they set.
        HelicopterPass(side);
        HoldBackArmouredPlatoons(side);
        WithdrawReinforcements();
    }
    if (gScenario.keepCore == 0) MineShift(side);
    // Runs over all slots, not just to the table end, and takes finished and off-map units off the
    // map before the last corrections.
    for (int16_t u = 0; u < kUnitSlots; ++u)
        if (gUnit[u].finished != 0 || gUnit[u].offMap != 0) RemoveObject(u);
    if (gScenario.mission[side] != kMissionAssault)
        for (int16_t u = 0; u < UnitTableEnd(); ++u)
            if (gUnit[u].inUse == 1 && gUnit[u].side == side && gUnit[u].finished == 0)
                PullUnitAwayFromMapEdge(u, dir);
    MoveUnitsOffWater(side);
    PlaceForceHqAndHoldLine(side, dir);
    // Units have been moved since the first call, so the side is entrenched again where it now
    // stands. Demolitions come last, when the positions no longer change.
    EntrenchSide(side);
    PlaceSideDemolitions(side);
}
