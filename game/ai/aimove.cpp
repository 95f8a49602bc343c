/*
 * Decides and carries out one move of a computer-controlled unit. ComputerMoveUnit reads the
 * unit's state, then works through numbered rules in order: holds, fire at its target, then a
 * destination. The first rule to call choose wins, since later ones test chosen, and step 22 turns
 * the destination into one step, by path search or straight ahead; some rules move the unit
 * themselves and return. State passes between calls in the unit record, above all aiHandled, and
 * in the formation's way-points, which an HQ lays and RunToWayPoint follows. The result is 1 if
 * the unit moved, otherwise 0.
 */
#include "game/ai/aimove.h"

#include <algorithm>
#include <cstdlib>

#include "game/ai/aiqueries.h"
#include "game/ai/barges.h"
#include "game/ai/objectives.h"
#include "game/ai/smoke.h"
#include "game/ai/waypoints.h"
#include "game/combat/fireorder.h"
#include "game/combat/penetration.h"
#include "game/combat/reaction.h"
#include "game/combat/shots.h"
#include "game/combat/sightupdate.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/files/opfire.h"
#include "game/forces/classset.h"
#include "game/forces/morale.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitrules.h"
#include "game/shell/arith.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"
#include "game/turn/engineers.h"
#include "game/turn/movecost.h"
#include "game/turn/movestep.h"
#include "game/turn/pathfind.h"

namespace {

// Each class here is also in kWatchers, and step 5 looks at this set only after that one matches,
// so a class added here alone would have no effect.
inline constexpr ClassSet kStayBack{4,   29,  45,  48,  54,  55,  56,  57,  63,  109, 143, 144, 147,
                                    149, 164, 176, 177, 193, 194, 229, 235, 242, 243, 249, 254};
inline constexpr ClassSet kWatchers{4,   29,  45,  48,  54,  55,  56,  57,  63,  109, 143, 144, 147, 149,
                                    164, 176, 177, 193, 194, 229, 235, 242, 243, 249, 254, 19,  32,  58,
                                    80,  81,  82,  94,  101, 168, 203, 221, 222, 228, 234, 241, 248};
inline constexpr ClassSet kNoFireMovers{41, 42, 48, 60, 61};
inline constexpr ClassSet kTransportHelicopters{53, 204, 205};
inline constexpr ClassSet kRunEnders{41, 42, 48};
inline constexpr uint16_t kCrewEntry = 249;

bool IsUnit(int32_t u) {
    return u >= 0 && u < kUnitSlots;
}

bool ObstacleAt(int16_t x, int16_t y) {
    if (!IsInHexTables(x, y)) return false;
    const int i = HexIndex(x, y);
    return gMineDetect[i] == 1 || gWire[i] == 1 || gDragon[i] == 1;
}

void FaceHex(int16_t unit, int16_t x, int16_t y) {
    const int16_t ux = gLoc[unit].x, uy = gLoc[unit].y;
    const int16_t d = HexDirection(ux, uy, x, y);
    const uint16_t bearing = uint16_t(HexBearing(ux, uy, x, y));
    gLoc[unit].direction0 = d;
    gUnit[unit].hullBearing = bearing;
    gUnit[unit].turretBearing = bearing;
    if (classCategory[gUnit[unit].unitClass] != kCategoryInfantry) gLoc[unit].direction1 = d;
}

int16_t Step(int16_t unit, int16_t x, int16_t y, int16_t tolerance = 1, int16_t ignoreHold = 0) {
    return MoveUnitOneHex(x, y, unit, tolerance, 1, ignoreHold, 0) != 0 ? 1 : 0;
}

// The hex of the unit, or of its carrier when it is carried.
void UnitHex(int16_t unit, int16_t& x, int16_t& y) {
    const int16_t c = gUnit[unit].carriedBy;
    const int16_t at = IsUnit(c) ? c : unit;
    x = gLoc[at].x;
    y = gLoc[at].y;
}

// The way-point run: along a searched path to the formation's first way-point, several hexes in
// one call.
int16_t RunToWayPoint(int16_t unit, int16_t formation) {
    const int16_t wx = WayX(formation, 0), wy = WayY(formation, 0);
    int16_t n = FindPath(unit, 32000, gLoc[unit].x, gLoc[unit].y, wx, wy);
    if (n <= 0) return 0;
    gCombatOccurred = 0;
    int count = 0;
    // The path is stored backwards: entry n - 1 is the next hex, and n counts down toward the
    // way-point. On odd turns the unit aims at the hex after the next, with tolerance 2, though n
    // still falls by one.
    const bool oddTurn = (gScenario.turn & 1) != 0;
    const uint8_t c = gUnit[unit].unitClass;
    bool moved = false;
    int16_t dW = 0;
    do {
        if (oddTurn && n >= 2)
            moved = Step(unit, gPathSteps[n - 2].x, gPathSteps[n - 2].y, 2) != 0;
        else
            moved = Step(unit, gPathSteps[n - 1].x, gPathSteps[n - 1].y) != 0;
        --n;
        dW = HexDistance(gLoc[unit].x, gLoc[unit].y, wx, wy);
        if (moved) ++count;
        // Combat ends the run, but the step that met it has been counted, so the call still
        // reports a move.
        if (gCombatOccurred) moved = false;
    } while (moved && dW > 1 && n > 0 && !kRunEnders.Has(c) && gLoc[unit].x >= 0);
    if (count > 0) {
        ClearOpFireFilter(unit);
        return 1;
    }
    return 0;
}

} // namespace

// Looks along the unit's own row from its column to the objective's; the objective's row plays no
// part. For units other than boats, fewer than 5 columns gives false, which leaves the move to the
// path search of step 22.
bool StraightRouteIsOpen(int16_t unit) {
    if (!IsUnit(unit)) return false;
    const uint8_t mc = classMoveClass[gUnit[unit].unitClass];
    if (mc == kMoveBoat || mc == kMoveAssaultBoat) return true;
    if (mc == kMoveTracked && gWideRiver != 0) return false;
    const int16_t o = ChooseObjectiveHex(unit);
    if (o >= 99) return false;
    const int16_t ux = gLoc[unit].x, uy = gLoc[unit].y;
    const int16_t lo = std::min<int16_t>(ux, gScenario.vhX[o]), hi = std::max<int16_t>(ux, gScenario.vhX[o]);
    if (hi - lo < 5) return false;
    int16_t k = 0;
    for (int16_t x = lo; x < hi; ++x) {
        const int16_t c = MoveCost(x, uy, unit, 1);
        if (k < 5) ++k;
        // The allowed cost rises with the columns scanned: 4, 5, 6, 7, then 8 for the fifth and
        // after. One dearer hex closes the route.
        if (c > k + 3) return false;
    }
    return true;
}

int16_t ComputerMoveUnit(int16_t unit) {
    if (!IsUnit(unit) || gUnit[unit].inUse != 1) return 0;
    UnitRecord& r = gUnit[unit];
    const uint8_t turn = gScenario.turn;
    // 1. The advance hex expires at its turn limit.
    if (r.aiGoalTurn <= turn) {
        r.aiGoalTurn = 0;
        r.aiGoalX = 0;
    }
    // 2. Early ends.
    const bool onWater = gLoc[unit].x >= 0 && IsWaterHex(gLoc[unit].x, gLoc[unit].y);
    if (r.speed == 0 && r.swimSpeed == 0) return 0;
    if (r.fireOrder >= 1001 && r.fireOrder != kNoFireOrder) return 0;
    if (r.speed == 0 && !onWater) return 0;
    if (gLoc[unit].x < 0 || gLoc[unit].y < 0) return 0;

    // 3. The values of the call.
    const int16_t S = OwnerSide(unit);
    // Map side 1 advances toward low columns and has its own edge at the high ones; side 0 the
    // reverse. The edge columns and hops below follow from this.
    const uint8_t M = gScenario.mapSide[S];
    const uint8_t C = r.unitClass, MC = classMoveClass[C], CAT = classCategory[C];
    const bool crew = r.oobEntry == kCrewEntry;
    const bool open = StraightRouteIsOpen(unit);
    const int16_t ux = gLoc[unit].x, uy = gLoc[unit].y;
    const bool water = onWater;
    const int16_t formation = r.formation < kFormationSlots ? int16_t(r.formation) : int16_t(-1);
    // -1 stands for no HQ, and the distance 999 then fails the limit of 98 in step 20.
    const int16_t H =
        formation >= 0 && IsUnit(gForm[formation].hqUnit) ? int16_t(gForm[formation].hqUnit) : -1;
    const int16_t dHQ = H >= 0 ? UnitDistance(unit, H) : int16_t(999);
    int16_t T = r.fireOrder < kUnitSlots ? int16_t(r.fireOrder) : int16_t(-1);
    int16_t shots = 0;
    for (int16_t s = 0; s < 4; ++s)
        shots = std::max<int16_t>(shots, ShotsAvailable(unit, s, 0));
    const int16_t near = NearestEnemyDistance(unit);
    const int16_t seen = CountSeenEnemies(unit);
    int16_t spotted = -1;
    int16_t threat = NearestSpottedEnemy(unit, spotted);
    if (gLoc[unit].hidden != 0 && near < 4) ++threat;
    const int32_t L = gScenario.length == 0 ? 30 : gScenario.length;
    const int32_t storedLength = gScenario.length;
    // An order against the unit's own side is dropped here, before step 8 could fire on it or step
    // 19 go for it.
    if (T >= 0 && gUnit[T].side == r.side) {
        r.fireOrder = kNoFireOrder;
        T = -1;
    }

    // 4. Engineers stop at an enemy demolition charge in their hex or next to it.
    const bool engineer = IsEngineerUnit(unit) != 0;
    if (engineer) {
        for (int16_t e = 0; e < kUnitSlots; ++e) {
            const UnitRecord& q = gUnit[e];
            if (q.unitClass != kClassDemolition || q.inUse != 1 || q.side == S || gLoc[e].hidden != 0 ||
                gLoc[e].x < 0 || gLoc[e].y < 0 || q.finished != 0)
                continue;
            const int16_t d = HexDistance(ux, uy, gLoc[e].x, gLoc[e].y);
            if (d == 0) {
                r.aiHandled = 1;
                break;
            }
            if (d == 1) {
                r.aiHandled = 1;
                FaceHex(unit, gLoc[e].x, gLoc[e].y);
                break;
            }
        }
    }

    // 5. Hold rules.
    if (shots < 2 && threat < 3 && RandomBelow(99) < 80) r.aiHandled = 1;
    // Watchers with a threat above 5 get no hold here, as the last branch needs it under 4. With a
    // length of 20, stay-back classes hold for certain up to about turn 16, then about half the
    // time.
    if (kWatchers.Has(C) && threat <= 5) {
        if (kStayBack.Has(C)) {
            if (turn <= FactorProduct(storedLength, 0.8)) {
                r.aiHandled = 1;
            } else if (RandomBelow(100) <= 50) {
                r.aiHandled = 1;
            }
        } else if ((threat < 2 && RandomBelow(100) > 20) || seen > 0) {
            r.aiHandled = 1;
        }
    } else if (threat < 4 && turn < FactorProduct(storedLength, 0.6) && RandomBelow(100) > 40) {
        r.aiHandled = 1;
    }

    // 6. Engineers at obstacles.
    if (engineer) {
        if (ObstacleAt(ux, uy)) {
            r.aiHandled = 1;
            return 0;
        }
        // Only the first obstacle in direction order is faced. About one time in twelve it does
        // not hold the unit, which then goes on to the later steps.
        if (r.aiHandled == 0) {
            for (int16_t d = 0; d < 6; ++d) {
                int16_t nx = 0, ny = 0;
                HexStep(d, 1, ux, uy, nx, ny);
                if (!ObstacleAt(nx, ny)) continue;
                FaceHex(unit, nx, ny);
                if (RandomBelow(99) < 91) r.aiHandled = 1;
                break;
            }
            if (r.aiHandled != 0) return 0;
        }
    }

    // 7. A hidden HQ keeps out of sight.
    if (gLoc[unit].hidden != 0 && C == kClassHq && near <= 20) {
        r.aiHandled = 1;
        return 0;
    }

    // 8. Fire at the fire target.
    int16_t dT = 222;
    if (T >= 0 && shots >= 1 && !water && !kNoFireMovers.Has(C)) {
        dT = UnitDistance(unit, T);
        const uint8_t TC = classCategory[gUnit[T].unitClass];
        const int16_t kind = (TC < 2 && r.ammo[0][kAmmoAP] > 0) ? kAmmoAP : kAmmoHE;
        const uint8_t tClass = gUnit[T].unitClass;
        const bool ambush = TC == kCategoryAfv && tClass != 44 && tClass != 214 && tClass != 223 && MC > 0 &&
                            dT < 3 * r.fireControl + 10;
        if (ambush) {
            int16_t ax = gLoc[T].x, ay = gLoc[T].y;
            // Beyond 9 hexes smoke is asked for half-way: between columns 10 and 22 that is column
            // 16. The facing test below then measures from that hex too, not from the target's
            // own.
            if (dT > 9) {
                ax = int16_t((gLoc[T].x + ux) / 2);
                ay = int16_t((gLoc[T].y + uy) / 2);
                AssignSmokeMission(unit, ax, ay);
            }
            const int16_t w = BestWeaponAgainst(unit, dT, T);
            const int16_t pen = w >= 0 ? PenetrationAtRange(w, dT, kind) : int16_t(0);
            const int16_t d = HexDirectionToward(nullptr, ax, ay, ux, uy);
            const int16_t f = gLoc[T].direction0;
            // d points from the target's end toward the unit. Equal to the target's facing, it
            // meets the front; three directions away, the rear. Both signs are needed because
            // directions run from 0 to 5: facing 5 and d 2 differ by -3, facing 1 and d 4 by +3.
            const int row = d == f                       ? kHitHullFront
                            : (d == f - 3 || d == f + 3) ? kHitHullRear
                                                         : kHitHullSideA;
            const int16_t roll = RandomBelow(5);
            // The roll of 0 to 4 leaves some chance: with a penetration of 40, armour of 43 is
            // fired at only on a 4, and armour of 44 not at all.
            if (gUnit[T].armour[row][kind] < pen + roll) {
                gAreaFireFlag = 1;
                FireWeapon(unit, -1);
                gAreaFireFlag = 0;
                r.aiHandled = 1;
                UpdateUnitSighting(unit, kSightAfterFire, 0);
                if (r.hexesMoved > 0) return 0;
            }
        } else if ((CAT != kCategoryInfantry && dT < 4 && TC > 3) ||
                   (CAT == kCategoryInfantry && dT < 4 && TC >= 3)) {
            gAreaFireFlag = 1;
            FireWeapon(unit, -1);
            gAreaFireFlag = 0;
            if (gUnitFired) UpdateUnitSighting(unit, kSightAfterFire, 0);
            return 0;
        }
    }
    // The unit may have lost its place on the map during step 8, and ux and uy were read before
    // it.
    if (r.inUse != 1 || gLoc[unit].x < 0) return 0;

    bool chosen = false;
    int16_t destX = ux, destY = uy;
    auto choose = [&](int32_t x, int32_t y) {
        destX = int16_t(x);
        destY = int16_t(y);
        chosen = true;
    };

    // 9. Crews go back to an abandoned vehicle of theirs, or stay shaken.
    if (crew) {
        const uint16_t v = r.crewLink;
        if (IsUnit(v) && gUnit[v].status == kStatusAbandoned)
            choose(gLoc[v].x, gLoc[v].y);
        else
            AddSuppression(unit, 99);
    }

    const bool loaded = r.firstPassenger >= 0;
    if (!chosen && kTransportHelicopters.Has(C)) {
        // 10. Transport helicopters land their troops, then fly home empty.
        if (loaded) LandTransportHelicopter(unit);
        if (r.firstPassenger < 0 && !HelicopterIsArmed(unit)) {
            choose(M == 0 ? 5 : gMaxX - 5, 5 + RandomBelow(int16_t(gMaxY - 10)));
        }
    }
    if (!chosen) {
        if (gWideRiver != 0 && C == kClassBargeCarrier && r.carriesBoat == 1) {
            // 11. The barge-carrier shuttle.
            const int16_t hop = turn % 3 == 0 ? 6 : 1;
            // Turn 9 aims 6 columns ahead, turn 10 only 1. No other step here sets ignoreHold.
            return Step(unit, int16_t(M == 1 ? ux - hop : ux + hop), uy, 1, 1);
        }
        if (gBeach != 0 && (MC == kMoveBoat || C == 239) && !loaded) {
            // 12. beach boats
            choose(ScaledEdgeColumn(M == 0 ? (C == 46 ? 35 : 10) : (C == 46 ? 65 : 90)), uy);
        } else if (gWideRiver != 0 &&
                   ((MC == kMoveBoat && !loaded) || (C == kClassBargeCarrier && r.carriesBoat == 0))) {
            choose(ScaledEdgeColumn(M == 0 ? 10 : 90), uy); // 13. empty river boats
        }
    }
    if (!chosen && formation >= 0 && HasWayPoint(formation) && dT > 3 && !water && !crew && near > 5) {
        // 14. Way-points.
        const int16_t dW = HexDistance(ux, uy, WayX(formation, 0), WayY(formation, 0));
        // Fewer than 5 hexes counts as reached. Whichever unit gets there moves the list on for
        // the whole formation; with no second way-point the list stays as it is and the unit
        // waits.
        if (dW < 5) {
            if (HasWayPoint(formation, 1) && C != kClassFortifications) {
                FaceHex(unit, WayX(formation, 1), WayY(formation, 1));
                AdvanceWayPoints(formation);
            }
            return 0;
        }
        return RunToWayPoint(unit, formation);
    }
    if (!chosen) {
        if (gWideRiver != 0 && MC == kMoveAssaultBoat && loaded) {
            // 15. Assault boats across the river, the HQ asking for smoke on the far bank.
            const bool hq = H == unit;
            if (M == 1) {
                if (hq) AssignSmokeMission(unit, int16_t(ux - 20), uy);
                choose(ScaledEdgeColumn(1), uy);
            } else {
                if (hq) AssignSmokeMission(unit, int16_t(ux + 20), uy);
                choose(ScaledEdgeColumn(99), uy);
            }
        } else if (water && r.swimSpeed > 0) {
            choose(ScaledEdgeColumn(M == 1 ? 1 : 99), uy); // 16. swimmers
        } else if (MC == kMoveBoat && loaded) {
            choose(ScaledEdgeColumn(M == 1 ? 1 : 99), uy); // 17. loaded boats
        }
    }
    if (!chosen && gWideRiver != 0 && !open && gScenario.mission[S] < 2 &&
        (MC == kMoveWheeledArmoured || MC == kMoveTracked) && C != 239 && r.swimSpeed == 0 &&
        r.carriesBoat == 0) {
        // 18. Vehicles at a wide river take a barge.
        const int16_t b = BoardOrChooseBarge(unit);
        if (r.carriedBy >= 0) return 0;
        // A loaded barge carrier does not count as a barge to wait for: the unit heads for the
        // objective instead, aiming 3 columns ahead. An empty landing barge is approached, and for
        // any other choice the unit stays put.
        if (IsUnit(b) && !(gUnit[b].unitClass == kClassBargeCarrier && gUnit[b].firstPassenger >= 0)) {
            if (gUnit[b].unitClass == kClassLandingBarge && gUnit[b].firstPassenger < 0)
                return Step(unit, gLoc[b].x, gLoc[b].y);
            return 0;
        }
        const int16_t o = ChooseObjectiveHex(unit);
        if (o >= 99) return 0;
        return Step(unit, int16_t(gScenario.vhX[o] > ux ? ux + 3 : ux - 3), gScenario.vhY[o]);
    }
    if (!chosen && T >= 0 && dT < 10 && r.hqLink != 0 && shots > 0 && MC != kMoveBoat &&
        MC != kMoveAssaultBoat && turn < FactorProduct(L, 0.65) && gUnit[T].aiTargeted == 0 &&
        gUnit[T].status <= kStatusRouted && RandomOneTo(6) > 3 && !crew) {
        choose(gLoc[T].x, gLoc[T].y); // 19. toward the target
    }
    // Without a radio, a unit 7 hexes out returns only if it has not moved yet; at 12 hexes, radio
    // or not, it returns until it has moved 3.
    if (!chosen && H >= 0 && unit != H && !crew && gUnit[H].status < kStatusRetreating &&
        gUnit[H].speed > 0 && r.speed > 0 && r.carriesBoat < 2 && gWideRiver == 0 && turn > 6 &&
        turn < FactorProduct(L, 0.65) && MC != kMoveBoat && MC != kMoveAssaultBoat && near > 5 &&
        ((dHQ >= 5 && dHQ <= 98 && r.radio == 0 && r.hexesMoved == 0) ||
         (dHQ >= 10 && dHQ <= 98 && r.hexesMoved < 3))) {
        // 20. Back to the HQ.
        int16_t hx = 0, hy = 0;
        UnitHex(H, hx, hy);
        // With the HQ off the map the unit chooses its own hex, which also keeps step 21 from
        // sending it forward.
        if (hx < 0 || hy < 0) {
            hx = ux;
            hy = uy;
        }
        choose(hx, hy);
    }
    if (!chosen && !crew && r.speed > 0 && r.status < kStatusRetreating) {
        // 21. The objective, or the enemy's edge.
        const int16_t o = ChooseObjectiveHex(unit);
        int32_t gx = 0, gy = uy;
        if (o < 99) {
            gx = gScenario.vhX[o];
            gy = gScenario.vhY[o];
        } else {
            gx = ScaledEdgeColumn(M == 1 ? 3 : 97);
            if (o == kGoalHex && r.aiGoalX != 0) {
                gx = r.aiGoalX;
                gy = r.aiGoalY;
            }
            if (o == kNoObjective && r.aiGoalY != 0) gy = r.aiGoalY;
        }
        // A goal more than 10 columns away is cut to half-way on the unit's own row: from column
        // 20 to 60 it becomes 40. If that hex is water, the column slides on toward the goal until
        // it meets land or nears the map's edge.
        if (std::abs(gx - ux) > 10) {
            const int32_t far = gx;
            gx = (ux + gx) / 2;
            gy = uy;
            const int32_t step = far > gx ? 1 : -1;
            while (IsOnMap(int16_t(gx), int16_t(gy)) && IsWaterHex(int16_t(gx), int16_t(gy)) && gx > 2 &&
                   gx < gMaxX - 2)
                gx += step;
        }
        choose(gx, gy);
    }

    // 22. The step.
    if (!open && !water && MC != kMoveBoat && MC != kMoveAssaultBoat && C != kClassBargeCarrier &&
        (gWideRiver == 0 || (CAT == kCategoryAfv && r.carriesBoat == 0)) && (destX != ux || destY != uy)) {
        const int16_t n = FindPath(unit, 32000, ux, uy, destX, destY);
        // An HQ with a long path lays way-points 15, 25 and 35 hexes along it, counted back from
        // the end of gPathSteps, where the next hex lies. Later calls can then follow them in step
        // 14. On turns 3 and 5 the HQ waits; on others destX and destY stay at the far hex.
        if (n >= 16 && H == unit && formation >= 0) {
            SetWayPoint(formation, 0, gPathSteps[n - 15].x, gPathSteps[n - 15].y);
            if (n > 25) SetWayPoint(formation, 1, gPathSteps[n - 25].x, gPathSteps[n - 25].y);
            if (n > 35) SetWayPoint(formation, 2, gPathSteps[n - 35].x, gPathSteps[n - 35].y);
            if (turn == 3 || turn == 5) return 0;
        } else {
            if (n == 0) return 0;
            if (n >= 2) {
                // A friend's wreck on the next hex counts as a friend there.
                const int16_t first = FindUnitOrWreckAtHex(gPathSteps[n - 1].x, gPathSteps[n - 1].y);
                // With n = 12 the next hex is entry 11; a friend there makes the unit aim at entry
                // 10, the one beyond.
                const int16_t k = (first >= 0 && gUnit[first].side == S) ? int16_t(n - 2) : int16_t(n - 1);
                destX = gPathSteps[k].x;
                destY = gPathSteps[k].y;
            }
        }
    }
    if ((gLoc[unit].x == destX && gLoc[unit].y == destY) || r.aiHandled != 0) return 0;
    const int16_t moved = Step(unit, destX, destY);
    if (moved) ClearOpFireFilter(unit);
    return moved;
}
