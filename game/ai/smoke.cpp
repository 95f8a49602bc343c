/*
 * Chooses target hexes for a side's mortars and artillery and turns them into bombardment or smoke
 * orders. A mission is a set of fields in the firing unit's record: order, target hex, spotter and
 * a countdown taken from ArtilleryResponseDelay. Mortar screens and the answers to enemies near
 * objectives or to a given hex go through GiveMission, with the firing unit as its own spotter.
 * Attack support and smoke toward a threat work out a hex for a separate spotter, and
 * AssignSmokeMission then looks for one unit to fire the smoke. The unit loops here pass over
 * units already holding a bombard order, so earlier calls limit what later ones can use.
 */
#include "game/ai/smoke.h"

#include <algorithm>

#include "game/ai/autodeploy.h"
#include "game/ai/fireplan.h"
#include "game/ai/spotters.h"
#include "game/combat/artydelay.h"
#include "game/combat/messages.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/common/typerecords.h"
#include "game/forces/classset.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitrules.h"
#include "game/map/mapview.h"
#include "game/shell/arith.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"
#include "game/turn/offmap.h"

namespace {

constexpr ClassSet kMortarUnitClasses{5, 38, 133, 152, 200, 201, 202};
constexpr ClassSet kFieldArtilleryClasses{9, 21, 130, 137, 139, 154, 184};
constexpr ClassSet kOffMapArtilleryClasses{10, 151, 155, 156};
constexpr ClassSet kSmokeClasses{5,   9,   10,  21,  38,  130, 133, 137, 151, 152, 153, 154, 155,
                                 156, 184, 196, 200, 201, 202, 255, 210, 211, 236, 245, 252};
// The mortar classes plus 153 and 255. AssignSmokeMission lets these fire at a hex nearer than 20;
// other smoke classes on the map are refused there.
constexpr ClassSet kCloseSmokeClasses{5, 38, 133, 152, 153, 200, 201, 202, 255};
constexpr int16_t kKeyObjectiveValue = 50;

// The slot range is tested first, so -1 or any other bad index gives false instead of reading
// outside gUnit.
bool ClassOf(int16_t unit, const ClassSet& set) {
    return unit >= 0 && unit < kUnitSlots && set.Has(gUnit[unit].unitClass);
}
bool OnMap(int16_t u) {
    return IsOnMap(gLoc[u].x, gLoc[u].y);
}
// Leaves out the outermost ring of hexes: on a 100 by 80 map x runs from 1 to 98 and y from 1 to
// 78.
bool InnerHex(int32_t x, int32_t y) {
    return x >= 1 && x <= gMaxX - 2 && y >= 1 && y <= gMaxY - 2;
}
// The -1 for an empty first weapon slot is below any distance, so the callers' range tests turn
// down such a unit without a check of their own.
int16_t FirstRange(const UnitRecord& u) {
    const WeaponRecord* w = SlotWeaponRecord(u, 0);
    return w ? w->range : -1;
}
// Target and timer are stored as bytes. The delay is capped at 255 so that a long one does not
// wrap to a short one; the coordinates are not checked, so callers must pass a hex on the map.
void GiveMission(UnitRecord& r, int16_t unit, uint16_t order, int32_t x, int32_t y) {
    r.fireOrder = order;
    r.targetX = uint8_t(x);
    r.targetY = uint8_t(y);
    r.spotter = uint16_t(unit);
    r.missionTimer = uint8_t(std::min<uint16_t>(ArtilleryResponseDelay(unit, unit, kNewMission), 255));
}
int16_t Turn() {
    return gScenario.turn;
}

} // namespace

bool IsMortarUnit(int16_t unit) {
    return ClassOf(unit, kMortarUnitClasses);
}
bool IsFieldArtilleryUnit(int16_t unit) {
    return ClassOf(unit, kFieldArtilleryClasses);
}
bool IsOffMapArtilleryUnit(int16_t unit) {
    return ClassOf(unit, kOffMapArtilleryClasses);
}

// Here side is the one looking: its own units and enemies still hidden give false. The distance is
// measured to the nearest objective worth at least kKeyObjectiveValue, and a distance equal to the
// radius counts as near.
bool IsEnemyNearKeyObjective(int16_t side, int16_t unit, int16_t radius) {
    if (unit < 0 || unit >= kUnitSlots || gUnit[unit].side == side || gLoc[unit].hidden != 0) return false;
    int16_t nearest = -1, best = 32767;
    for (int i = 0; i < kVictoryHexes; ++i) {
        if (gScenario.vhValue[i] < kKeyObjectiveValue) continue;
        const int16_t d = HexDistance(gLoc[unit].x, gLoc[unit].y, gScenario.vhX[i], gScenario.vhY[i]);
        if (d < best) {
            best = d;
            nearest = int16_t(i);
        }
    }
    return nearest >= 0 && best <= radius;
}

// Returns true only if at least one unit received a mission, which PlanMortarSmokeScreen uses to
// decide whether to go on to smoke.
bool FireOnEnemyNearObjective(int16_t side) {
    if (!ComputerPlays(side) || Turn() < 3) return false;
    int16_t enemy = -1;
    // The radius widens from 1 to 4, so an enemy closer to an objective is taken before a farther
    // one, and the lowest slot wins within a radius. Distances 0 and 1 are both met in the first
    // pass and rank alike.
    for (int16_t radius = 1; radius <= 4 && enemy < 0; ++radius)
        for (int16_t u = 0; u < gUnitCount && u < kUnitSlots; ++u)
            if (gUnit[u].inUse == 1 && gUnit[u].side != side && IsEnemyNearKeyObjective(side, u, radius)) {
                enemy = u;
                break;
            }
    if (enemy < 0) return false;
    bool any = false;
    for (int16_t u = 0; u < gUnitCount && u < kUnitSlots; ++u) {
        UnitRecord& r = gUnit[u];
        if (r.inUse != 1 || r.side != side || r.reinforceTurn != 0) continue;
        if (!IsMortarUnit(u) && !IsFieldArtilleryUnit(u)) continue;
        if (r.ammo[0][kAmmoHE] == 0 || r.fireOrder == kOrderBombard || r.fireOrder == kOrderSmoke ||
            r.status > kStatusPinned || r.finished != 0 || !OnMap(u))
            continue;
        const int16_t d = HexDistance(gLoc[u].x, gLoc[u].y, gLoc[enemy].x, gLoc[enemy].y);
        if (d > FirstRange(r)) continue;
        // The map's outer ring takes no hex fire: an enemy there is fired at from the next ring in.
        const int32_t x = std::clamp<int32_t>(gLoc[enemy].x, 1, std::max(1, gMaxX - 2));
        // std::clamp requires its upper bound not to be below its lower one, hence the floor of 1
        // for very small maps.
        const int32_t y = std::clamp<int32_t>(gLoc[enemy].y, 1, std::max(1, gMaxY - 2));
        GiveMission(r, u, kOrderBombard, x, y);
        any = true;
    }
    return any;
}

// From turn 5 a bombardment near an objective comes first and, if any unit takes it, no smoke is
// planned. That check runs on even turns and after turn 9 too, while the smoke itself is limited
// to odd turns up to 9.
void PlanMortarSmokeScreen(int16_t side) {
    if (gScenario.keepCore != 0 || !ComputerPlays(side)) return;
    const int16_t turn = Turn();
    if (turn >= 5 && FireOnEnemyNearObjective(side)) return;
    if (turn % 2 == 0 || turn > 9) return;
    for (int16_t u = 0; u < gUnitCount && u < kUnitSlots; ++u) {
        UnitRecord& r = gUnit[u];
        if (r.inUse != 1 || r.side != side || r.reinforceTurn != 0 || !IsMortarUnit(u)) continue;
        // Drawn before the ammunition and status tests, so a mortar that cannot fire still uses up
        // a random number. Moving it would shift the draws that follow.
        if (!(RandomBelow(99) > 50)) continue;
        if (r.smokeAmmo == 0 || r.fireOrder == kOrderBombard || r.fireOrder == kOrderSmoke ||
            r.status > kStatusPinned || !OnMap(u))
            continue;
        // Each draw has its own variable to fix the order of the calls, which a single expression
        // would leave open. The difference of two draws scatters the hex to both sides of the
        // centre column: on a map 100 wide, draws of 7 and 2 give 50 + 7 - 2 = 55.
        const int16_t a = RandomBelow(9), b = RandomBelow(9);
        int32_t x = int32_t(int64_t(FactorProduct(gMaxX, 0.5) + a - b));
        const int16_t c = RandomBelow(6), d = RandomBelow(6);
        int32_t y = gLoc[u].y + c - d;
        // On this draw the hex is replaced by one scattered round a random objective slot, instead
        // of the map's middle column on the mortar's own row.
        if (RandomBelow(99) > 50) {
            const int16_t i = RandomBelow(kVictoryHexes);
            const int16_t e = RandomBelow(6), f = RandomBelow(6);
            x = gScenario.vhX[i] + e - f;
            const int16_t g = RandomBelow(6), h = RandomBelow(6);
            y = gScenario.vhY[i] + g - h;
        }
        // A hex off the inner map (an empty objective slot at 0,0) is no smoke target.
        if (!InnerHex(x, y)) continue;
        GiveMission(r, u, kOrderSmoke, x, y);
    }
}

// The side that answers is the opponent of eventSide. One draw against chance decides whether
// there is any answer, then each ready unit draws again for itself.
void AssignComputerFireOnHex(int16_t x, int16_t y, int16_t chance, int16_t eventSide) {
    const int16_t side = eventSide == 1 ? 0 : 1;
    if (!ComputerPlays(side) || Turn() < 1 || chance <= 0 || !InnerHex(x, y)) return;
    if (RandomBelow(100) > chance) return;
    if (chance < 33 && RandomBelow(99) > 50) chance = 33;
    int sent = 0;
    for (int16_t u = 0; u < gUnitCount && u < kUnitSlots; ++u) {
        UnitRecord& r = gUnit[u];
        if (r.inUse != 1 || r.side != side || r.reinforceTurn != 0) continue;
        // "None" reads as -1 here: idle units and those with a direct-fire target answer.
        const bool ready = r.ammo[0][kAmmoHE] > 0 && int16_t(r.fireOrder) < int16_t(kOrderBombard) &&
                           r.status <= kStatusPinned;
        bool qualifies = false;
        if (IsMortarUnit(u) || IsFieldArtilleryUnit(u)) {
            // The draw comes after the readiness tests and before the distance, so units that are
            // not ready use no random number. The hex must be strictly nearer than the range.
            qualifies = ready && OnMap(u) && RandomBelow(100) <= chance &&
                        HexDistance(gLoc[u].x, gLoc[u].y, x, y) < FirstRange(r);
        } else if (IsOffMapArtilleryUnit(u)) {
            // Off-map artillery has no position to measure from, so neither the map nor the range
            // is tested.
            qualifies = ready && RandomBelow(100) <= chance;
        }
        if (!qualifies) continue;
        GiveMission(r, u, kOrderBombard, x, y);
        // Each unit sent makes the next less likely. From 100 the chance goes to 90, 80 and 70;
        // the fourth unit brings it to 60, which is cut to 20, and a fifth leaves 10.
        chance = int16_t(chance - 10);
        if (chance < 0) chance = 1;
        if (++sent > 3) chance = std::min<int16_t>(chance, 20);
    }
}

// Picks one hex ahead of an assaulting side during the first nine turns and orders smoke or a
// bombardment on it, or nothing if the draws fail.
void PlanAttackSupportFire(int16_t spotter) {
    if (spotter < 0 || spotter >= kUnitSlots) return;
    const int16_t s = gLoc[spotter].owner == 1 ? 1 : 0;
    // A zero row means unset. The defaults are written back to the shared globals, even when the
    // function returns early just below.
    if (gDeployRowTop[s] == 0) gDeployRowTop[s] = 5;
    if (gDeployRowBottom[s] == 0) gDeployRowBottom[s] = int16_t(gMaxY - 5);
    if (RandomOneTo(2) == 1 && gScenario.nation[s] == 44 && gBeach != 1) return;
    const int16_t turn = Turn();
    if (gScenario.keepCore != 0 || gScenario.mission[s] != kMissionAssault || turn > 9) return;
    const int16_t first = gDeployRowTop[s], last = gDeployRowBottom[s];
    // The row may start up to 12 above the deployment rows. With rows 5 to 75, a draw of 40 gives
    // 5 - 12 + 40 = 33, while a draw of 3 gives -4 and is raised to 5.
    const int16_t y =
        int16_t(std::clamp<int32_t>(first - 12 + RandomBelow(int16_t(last + 12 - first)), 5, gMaxY - 5));
    const bool narrow = gMaxX < 40;
    const int16_t k = narrow ? 2 : 4;
    const bool home0 = gScenario.mapSide[s] == 0;
    const int16_t step = int16_t(RandomBelow(k) + turn);
    // The aim moves forward with the turn, toward higher x for map side 0 and lower x otherwise.
    // On a map 100 wide, turn 3 and a draw of 2 make step 5, so 45 + 5 or 55 - 5.
    int32_t x =
        int32_t(int64_t(home0 ? FactorProduct(gMaxX, 0.45) + step : FactorProduct(gMaxX, 0.55) - step));
    // Shifts the captured x further in the direction of attack before ordering the bombardment, so
    // these shells land beyond the hex that smoke would have used.
    auto bombard = [&](int16_t k2, int32_t low) {
        int32_t move = RandomBelow(k2) + turn + k2;
        if (gBeach != 1) move += RandomOneTo(k2);
        x += home0 ? move : -move;
        x = std::clamp<int32_t>(x, low, gMaxX - 2);
        AssignBombardMission(spotter, int16_t(x), y);
    };
    if (turn <= 4) {
        if (RandomOneTo(10) > 4)
            AssignSmokeMission(spotter, int16_t(x), y);
        else if (RandomOneTo(10) > 6)
            bombard(narrow ? 2 : 4, 2);
    } else {
        if (RandomOneTo(10) > 4) {
            x = std::clamp<int32_t>(x, 1, gMaxX - 2);
            AssignSmokeMission(spotter, int16_t(x), y);
        } else if (RandomOneTo(10) > 7) {
            bombard(narrow ? 3 : 6, 1);
        }
    }
}

// Screens the spotter from the seen enemy whose first weapon threatens it most. The score adds the
// enemy's cost to its weapon's effect on the spotter's move class.
void SmokeTowardMainThreat(int16_t spotter) {
    if (spotter < 0 || spotter >= kUnitSlots) return;
    const uint16_t side = gLoc[spotter].owner;
    if (gScenario.mission[side == 1 ? 1 : 0] >= kMissionDelay) return;
    const int m = classMoveClass[gUnit[spotter].unitClass];
    int32_t best = 1;
    int16_t threat = -1;
    for (int16_t u = 0; u < gUnitCount && u < kUnitSlots; ++u) {
        const UnitRecord& r = gUnit[u];
        if (r.inUse != 1 || r.side == side || gLoc[u].x <= 0 || gLoc[u].x >= gMaxX ||
            gLosList[spotter][u] == 0)
            continue;
        const WeaponRecord* w = SlotWeaponRecord(r, 0);
        int32_t v = 0;
        if (w) {
            // Enemies within 9 hexes are left out. One without a first weapon keeps a score of 0
            // and can never beat the starting best of 1.
            if (UnitDistance(spotter, u) <= 9) continue;
            v = r.cost;
            // Up to kMoveWheeled high-explosive kill dominates, above it armour penetration does.
            // Cost 50, kill 13 and penetration 4 score 50 + 1300 = 1350 in the first case and 50 +
            // 13 + 400 = 463 in the second.
            if (m <= kMoveWheeled) {
                if (w->kill[kAmmoHE] != 0) v += 100 * w->kill[kAmmoHE];
            } else {
                v += w->kill[kAmmoHE] + 100 * w->penetration[kAmmoAP];
            }
        }
        if (v > best) {
            best = v;
            threat = u;
        }
    }
    if (threat < 0 || best < 8) return;
    const int16_t tx = gLoc[threat].x, ty = gLoc[threat].y, sx = gLoc[spotter].x, sy = gLoc[spotter].y;
    // Halving twice puts the smoke about three quarters of the way to the threat: from x 10 toward
    // x 30 the midpoint is 20 and the smoke goes to 25.
    const int16_t mx = int16_t((tx + sx) / 2), my = int16_t((ty + sy) / 2);
    AssignSmokeMission(spotter, int16_t((tx + mx) / 2), int16_t((ty + my) / 2));
}

// Gives the mission to the first suitable unit and stops. The hex is stored in the spotter's
// record beforehand and stays there even if no unit is found.
void AssignSmokeMission(int16_t spotter, int16_t x, int16_t y) {
    if (spotter < 0 || spotter >= kUnitSlots) return;
    // The hex is kept on the inner map, so no smoke is stored beyond it.
    x = int16_t(std::clamp<int32_t>(x, 1, std::max(1, gMaxX - 2)));
    y = int16_t(std::clamp<int32_t>(y, 1, std::max(1, gMaxY - 2)));
    UnitRecord& sp = gUnit[spotter];
    sp.targetX = uint8_t(x);
    sp.targetY = uint8_t(y);
    const uint16_t owner = gLoc[spotter].owner;
    const uint8_t mission = gScenario.mission[owner == 1 ? 1 : 0];
    const int16_t turn = Turn();
    for (int16_t u = 0; u < gUnitCount && u < kUnitSlots; ++u) {
        UnitRecord& r = gUnit[u];
        if (r.inUse != 1 || r.side != sp.side || r.reinforceTurn != 0) continue;
        // Since the scan ends at the first fit, this random pass decides which of several suitable
        // units fires. In a beach assault before turn 5 nobody is skipped.
        const bool considered = RandomOneTo(3) == 1 ||
                                (gBeach == 1 && mission == kMissionAssault && turn < 5) ||
                                (mission == kMissionAssault && turn < 8 && RandomOneTo(2) == 1);
        if (!considered) continue;
        // An order aimed outside the map is dropped before the test for busy units below, so it no
        // longer keeps the unit from being chosen.
        if (r.fireOrder > 1000 && (r.targetX >= gMaxX || r.targetY >= gMaxY)) r.fireOrder = kOrderNone;
        const int16_t range = FirstRange(r);
        if (range < 0 || !kSmokeClasses.Has(r.unitClass) || gLoc[u].owner != owner || r.carriedBy >= 0 ||
            gFormCon[r.formation % kFormationSlots] != 1)
            continue;
        const bool onMap = OnMap(u);
        // Units off the map count as 99 hexes away, so they need a range of at least 99; the
        // minimum distance and the movement test do not apply to them.
        const int16_t d = onMap ? HexDistance(gLoc[u].x, gLoc[u].y, x, y) : int16_t(99);
        if (d > range) continue;
        if (d < 20 && onMap && !kCloseSmokeClasses.Has(r.unitClass)) continue;
        if (onMap && r.hexesMoved != 0) continue;
        if (r.smokeAmmo == 0 || r.fireOrder == kOrderBombard || r.fireOrder == kOrderSmoke) continue;
        // Must be worked out before the target is overwritten below: a unit already aimed at this
        // hex has its delay figured as a retasked mission.
        const bool retasked = r.targetX == sp.targetX && r.targetY == sp.targetY;
        r.missionTimer = uint8_t(std::min<uint16_t>(
            ArtilleryResponseDelay(u, spotter, retasked ? kRetaskedMission : kNewMission), 255));
        r.fireOrder = kOrderSmoke;
        r.targetX = sp.targetX;
        r.targetY = sp.targetY;
        r.spotter = uint16_t(spotter);
        // The mission is already stored by now; this only moves the cursor and view and shows the
        // message, and is skipped when gCompSide is 3 or is the current player.
        if (gCompSide < 3 && gCompSide != uint16_t(gCurrentPlayer)) {
            gCursorX = x;
            gCursorY = y;
            CentreViewOnHex(x, y, false, gCurrentPlayer);
            FillPaneRecorded(3, 0);
            PrintAt(12, 20, "%.15s \n", r.name);
            PrintAtCursor("assigned to FIRE SMOKE");
            RefreshScreen();
            MessagePause();
        }
        return;
    }
}
