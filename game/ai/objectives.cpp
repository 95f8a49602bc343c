/*
 * Decides where a computer unit heads and moves its transports about. ChooseObjectiveHex weighs
 * the nearest unheld victory hex against a unit's temporary goal, which lives in the aiGoal fields
 * of its record. LoadInfantryOntoTransports asks FindPassengerFor for a foot unit, drives the
 * carrier to it and loads it, while WithdrawTransport takes an empty vehicle back toward its own
 * edge. The drives go hex by hex, and the unit's status is looked at after each step because a
 * move can end with the unit out of action.
 */
#include "game/ai/objectives.h"

#include <algorithm>

#include "game/ai/aiqueries.h"
#include "game/ai/turndisplay.h"
#include "game/combat/messages.h"
#include "game/combat/sightupdate.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/forces/classset.h"
#include "game/forces/transport.h"
#include "game/forces/unitclass.h"
#include "game/map/mapview.h"
#include "game/shell/datapaths.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"
#include "game/turn/movestep.h"
#include "game/turn/pathfind.h"
#include "game/turn/retreat.h"

namespace {

inline constexpr ClassSet kScoutingClasses{11,  12,  14,  15,  18,  32,  35,  45,  49,  58,  80,
                                           81,  82,  88,  94,  101, 108, 131, 143, 147, 150, 164,
                                           168, 172, 175, 178, 179, 187, 188, 189, 190};
inline constexpr ClassSet kGoalHelicopters{203, 204, 221, 222};

// The hex a unit is at: its carrier's when it is carried.
const MapObjectRecord& At(int16_t u) {
    // Only one level is followed: a carrier that is itself carried still gives its own record.
    const int16_t c = gUnit[u].carriedBy;
    return (c >= 0 && c < kUnitSlots) ? gLoc[c] : gLoc[u];
}

// A zero in any of the three fields means no goal to ChooseObjectiveHex.
void DropGoal(UnitRecord& r) {
    r.aiGoalX = r.aiGoalY = r.aiGoalTurn = 0;
}

int16_t Limit() {
    return gUnitCount < kUnitSlots ? gUnitCount : int16_t(kUnitSlots);
}

} // namespace

// Takes a column of a 100-wide map and rounds down: column 5 on a map 50 wide becomes 2.
int16_t ScaledEdgeColumn(int16_t column) {
    return int16_t(int32_t(column) * gMaxX / 100);
}

// Returns a victory hex index, kNoObjective, or kGoalHex when the target is the hex in aiGoalX and
// aiGoalY. The order matters: an active goal is judged first, then goal helicopters get their
// drifting hex, and only then can an attacker's early turns hold back the objective.
int16_t ChooseObjectiveHex(int16_t unit) {
    if (unit < 0 || unit >= kUnitSlots) return kNoObjective;
    UnitRecord& r = gUnit[unit];
    const MapObjectRecord& here = At(unit);
    // With no objective found the distance stays 222, which counts as far away in the tests below.
    // The strict comparison keeps the lower index on a tie.
    int16_t best = kNoObjective, bestDistance = 222;
    for (int16_t k = 0; k < kVictoryHexes; ++k) {
        if (gScenario.vhOwner[k] == r.side || gScenario.vhValue[k] < 20) continue;
        const int16_t d = HexDistance(here.x, here.y, gScenario.vhX[k], gScenario.vhY[k]);
        if (d < bestDistance) {
            best = k;
            bestDistance = d;
        }
    }
    const uint8_t turn = gScenario.turn;
    if (r.aiGoalX != 0 && r.aiGoalY != 0 && r.aiGoalTurn != 0 && gScenario.keepCore == 0 && gCamp != 3) {
        const int16_t reach = int16_t(6 + RandomBelow(12));
        int16_t enemy = -1;
        const int16_t nearestEnemy = NearestSpottedEnemy(unit, enemy);
        const bool homeLow = gScenario.mapSide[r.side & 1] == 0;
        bool drop = false;
        // Scouts give up the goal sooner: once an objective is nearer than a drawn 6 to 17 hexes,
        // or after the first quarter of the battle, which is from turn 6 of 20.
        if (kScoutingClasses.Has(r.unitClass) && (bestDistance < reach || turn > gScenario.length / 4))
            drop = true;
        if (bestDistance <= 6 || nearestEnemy < 11) drop = true;
        // A side whose mapSide is 0 advances toward higher columns, the other toward lower ones,
        // so reaching or passing the goal's column ends it, as does coming close to the far edge.
        if (homeLow && (here.x >= r.aiGoalX || here.x >= ScaledEdgeColumn(96))) drop = true;
        if (!homeLow && (here.x <= r.aiGoalX || here.x <= ScaledEdgeColumn(5))) drop = true;
        if (drop) {
            DropGoal(r);
            return best;
        }
        // A goal with turn 8 holds through turn 7 and is cleared on turn 8. While it holds, an
        // objective 7 to 20 hexes off does not return here but goes on to the rules below.
        if (r.aiGoalTurn > turn && bestDistance > 20) return kNoObjective;
        if (r.aiGoalTurn <= turn) {
            DropGoal(r);
            return best;
        }
    }
    if (kGoalHelicopters.Has(r.unitClass)) {
        const int16_t xa = RandomBelow(4);
        const int16_t xb = RandomBelow(4);
        const int16_t ya = RandomBelow(4);
        const int16_t yb = RandomBelow(4);
        // Each call shifts the goal by up to 3 either way: column 30 becomes 27 to 33. The inner
        // max keeps the upper row bound from falling below 6, since std::clamp needs its bounds in
        // order. The goal's turn is left alone, so a goal begun here from zeros never expires
        // above.
        const int32_t x = std::clamp<int32_t>(r.aiGoalX + xa - xb, 2, ScaledEdgeColumn(98));
        const int32_t y = std::clamp<int32_t>(r.aiGoalY + ya - yb, 6, std::max(6, gMaxY - 7));
        r.aiGoalX = uint8_t(x);
        r.aiGoalY = uint8_t(y);
        return kGoalHex;
    }
    if (gScenario.keepCore == 0 && gScenario.mission[r.side & 1] <= kMissionAdvance) {
        if (r.flying != 0 && RandomBelow(2) + 1 > turn) return kNoObjective;
        // The threshold is 6 to 9: before turn 6 an attacker gets no objective here, and from turn
        // 9 the draw no longer stops it.
        if (RandomBelow(4) + 6 > turn) return kNoObjective;
    }
    return best;
}

// Takes only an empty, uncarried soft vehicle or carrier of a computer side with movement left.
// Without afterUnloading it must also be unarmed, but may then go up to 99 steps instead of 6.
void WithdrawTransport(int16_t unit, bool afterUnloading) {
    if (unit < 0 || unit >= kUnitSlots) return;
    UnitRecord& r = gUnit[unit];
    const uint8_t cat = classCategory[r.unitClass];
    if (r.inUse != 1 || !ComputerPlaysSide(r.side) || r.speed == 0 ||
        (cat != kCategorySoft && cat != kCategoryCarrier) || r.finished != 0 || r.reinforceTurn != 0 ||
        r.movesUsed >= r.speed || r.firstPassenger >= 0 || r.carriedBy >= 0 || gLoc[unit].x < 0)
        return;
    bool unarmed = true;
    for (int s = 0; s < 4; ++s)
        unarmed = unarmed && r.weapon[s] < 0;
    if (!afterUnloading && !unarmed) return;
    const int limit = afterUnloading ? 6 : 99;
    const int16_t animation = gPref.PREF_ANIMATION;
    // Both globals are changed for the length of the move and put back at the end; a return added
    // in between would leave them set.
    gPref.PREF_ANIMATION = 1;
    gEvading = 1;
    const bool homeLow = gScenario.mapSide[OwnerSide(unit)] == 0;
    const int16_t home = homeLow ? 0 : int16_t(gMaxX - 1);
    const int16_t up = RandomBelow(3);
    const int16_t down = RandomBelow(3);
    const int16_t targetRow = int16_t(gLoc[unit].y + up - down);
    const int16_t nearest = NearestEnemyDistance(unit);
    // Close to the enemy with more than 8 movement points left it backs away; otherwise it drives
    // off if an enemy is within 20 hexes, and beyond that it stays put.
    if (afterUnloading && nearest < 6 && r.speed - r.movesUsed > 8) {
        ReverseVehicle(unit, r.side, false);
        UpdateUnitSighting(unit, kSightAfterMove, 0);
    } else if (nearest < 21) {
        int steps = 0;
        bool moved = false;
        do {
            moved = MoveUnitOneHex(home, targetRow, unit, 1, 1, 1, 0) != 0;
            UpdateUnitSighting(unit, kSightAfterMove, 0);
            ++steps;
            if (r.status >= kStatusAbandoned) moved = false;
        } while (steps < limit && moved && r.movesUsed < r.speed);
        if (r.status < kStatusRetreating && gLoc[unit].x >= 0) {
            // Having driven home, the vehicle faces the opposite edge. At speed 0 its hull stays
            // as it is and only the turret turns.
            const int16_t edge = homeLow ? int16_t(gMaxX - 1) : 0;
            const int16_t a = RandomBelow(3);
            const int16_t b = RandomBelow(3);
            const int16_t row = int16_t(gLoc[unit].y + a - b);
            const int16_t dir = HexDirectionToward(nullptr, gLoc[unit].x, gLoc[unit].y, edge, row);
            const uint16_t bearing = uint16_t(HexBearing(gLoc[unit].x, gLoc[unit].y, edge, row) + 17);
            if (r.speed != 0) {
                gLoc[unit].direction0 = dir;
                r.hullBearing = bearing;
            }
            gLoc[unit].direction1 = dir;
            r.turretBearing = bearing;
        }
    }
    gEvading = 0;
    gPref.PREF_ANIMATION = animation;
}

// Returns the nearest fitting foot unit, or -1. The first pass looks only at the given formation
// and the second at all units, but the best so far carries over, so an outsider must be strictly
// nearer: at 5 hexes it beats a formation mate at 8, at 8 it does not.
int16_t FindPassengerFor(int16_t carrier, int16_t formation) {
    if (carrier < 0 || carrier >= kUnitSlots) return -1;
    const UnitRecord& c = gUnit[carrier];
    int16_t best = -1, bestDistance = 999;
    for (int pass = 0; pass < 2; ++pass) {
        for (int16_t v = 0; v < Limit(); ++v) {
            const UnitRecord& r = gUnit[v];
            if (pass == 0 && r.formation != uint16_t(formation)) continue;
            if (r.inUse != 1 || r.side != c.side || r.finished != 0 || r.unitClass == kClassHq) continue;
            if (r.formation >= kFormationSlots || gForm[r.formation].reactionTurn != 0 || r.firstPassenger >= 0)
                continue;
            const uint8_t cat = classCategory[r.unitClass];
            if ((cat != kCategoryInfantry && cat != kCategoryTeam) || r.status >= kStatusRetreating ||
                r.carriedBy >= 0 || gLoc[v].x < 0)
                continue;
            const int16_t d = HexDistance(gLoc[v].x, gLoc[v].y, gLoc[carrier].x, gLoc[carrier].y);
            // The load already aboard counts: with 12 carried and a capacity of 20, a unit of
            // weight 8 fits and one of 9 does not.
            if (d >= 20 || CarriedWeight(carrier) + UnitLoadWeight(v) > CarryCapacity(carrier) || d >= bestDistance)
                continue;
            if (NearestEnemyDistance(v) <= 19) continue;
            best = v;
            bestDistance = d;
        }
    }
    return best;
}

// Works on the carriers of gCurrentPlayer; side only goes to the progress display. A carrier needs
// an enemy distance of at least 20, as its passenger does in FindPassengerFor.
void LoadInfantryOntoTransports(int16_t side, int16_t mission) {
    if (mission == kMissionDefend) return;
    for (int16_t c = 0; c < Limit(); ++c) {
        ShowComputerTurnProgress(c, side, mission);
        const int16_t nearest = NearestEnemyDistance(c);
        UnitRecord& r = gUnit[c];
        if (r.inUse != 1 || r.formation >= kFormationSlots || gFormCon[r.formation] != 1 ||
            r.side != gCurrentPlayer || r.finished != 0 || r.firstPassenger >= 0)
            continue;
        // In missions beyond advance, only formations with no reaction turn send their carriers.
        if (!(mission <= kMissionAdvance || gForm[r.formation].reactionTurn == 0)) continue;
        const uint8_t cat = classCategory[r.unitClass];
        if (nearest <= 19 || r.pickMark != 0 || r.speed == 0 || r.reinforceTurn != 0 ||
            (cat != kCategoryCarrier && cat != kCategorySoft) || r.carriedBy >= 0 || gLoc[c].x < 0)
            continue;
        const int16_t p = FindPassengerFor(c, int16_t(r.formation));
        if (p < 0) continue;
        const int16_t tx = gLoc[p].x, ty = gLoc[p].y;
        bool reached = false;
        // At most a path's length of steps: steps that cost nothing would never end the walk.
        for (int guard = 0; guard < kPathStepCount; ++guard) {
            bool moved = MoveUnitOneHex(tx, ty, c, 1, 1, 1, 0) != 0;
            if (r.status >= kStatusAbandoned) moved = false;
            // Arrival is tested before the movement points, so a last step that uses them up still
            // loads. Either unit may be retreating by then, which prevents loading, yet the
            // carrier counts as handled.
            if (gLoc[c].x == tx && gLoc[c].y == ty) {
                reached = r.status < kStatusRetreating && gUnit[p].status < kStatusRetreating;
                r.aiHandled = 1;
                break;
            }
            if (!moved || r.movesUsed >= r.speed) break;
        }
        if (!reached) continue;
        LoadUnit(c, p);
        // Only the display depends on this; the loading is already done. Names are cut to 15
        // characters.
        if (gCompSide == 3) {
            CentreViewOnHex(gLoc[c].x, gLoc[c].y, true, gViewSide);
            ClearMessageBar();
            PrintAt(16, 12, "%.15s loads onto %.15s", gUnit[p].name, r.name);
            RefreshScreen();
            MessagePause();
        }
    }
}

void ComputerSideHook(int16_t) {}
