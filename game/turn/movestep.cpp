/*
 * Advances a unit by a single hex, charging its movement points and working through everything the
 * step sets off. MoveUnitOneHex first settles the halt and the fire order, then fixes allowance
 * and direct direction from the hex being left, and then loops over candidate hexes. A candidate
 * ends the call with a boat launch or landing, is refused and replaced by a detour, or is entered.
 * Hazards of leaving come before the placement, those of arriving after it. A unit and its map
 * object share one slot number in gUnit and gLoc, and the hex tables are all read through
 * HexIndex.
 */
#include "game/turn/movestep.h"

#include <algorithm>

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/common/upcalls.h"
#include "game/forces/mapobjects.h"
#include "game/forces/morale.h"
#include "game/forces/transport.h"
#include "game/forces/unitclass.h"
#include "game/map/mapview.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"
#include "game/shell/text.h"
#include "game/turn/engineers.h"
#include "game/turn/movecost.h"
#include "game/turn/moveevents.h"
#include "game/turn/pathfind.h"
#include "game/turn/turnclasses.h"
#include "game/turn/turnmessages.h"
#include "game/turn/victory.h"

namespace {

constexpr uint8_t kNoDirection = 9;
constexpr int16_t kRiverWaterId = 40;
constexpr int16_t kVictoryFireChance = 66;
constexpr uint32_t kBridgeFlags = kHexWoodBridge | kHexStoneBridge;

// These codes share fireOrder with plain targets: a value below kUnitSlots is the slot of the unit
// fired at. A planned mission also uses target coordinates, spotter and ranging count, so the step
// clears those along with it.
bool IsPlannedMission(uint16_t order) {
    return order == 1001 || order == 1002 || order == 1006;
}

// The allowance of the step: a unit afloat counts its swim speed.
int32_t MoveAllowance(const UnitRecord& u, int mc, int16_t x, int16_t y) {
    if (mc == kMoveAir || u.unitClass == kClassHovercraft) return u.speed;
    const HexRecord& h = gBlock[HexIndex(x, y)];
    const bool afloat = ((h.flags & kHexWater) && u.speed == 0) || ((h.flags & kHexSwamp) && u.speed == 0) ||
                        gTerId[HexIndex(x, y)] == kRiverWaterId;
    if (!afloat) return u.speed;
    if (mc == kMoveBoat || mc == kMoveAssaultBoat) return u.swimSpeed;
    // Afloat is not enough for the swim speed. On terrain 40 flagged as water, a unit with speed 6
    // and swimSpeed 2 gets 2 at elevation -2, but 6 at elevation -1 or where a bridge crosses.
    const bool deep = (h.flags & kHexWater) && h.elevation <= -2 && !(h.flags & kBridgeFlags);
    return deep ? u.swimSpeed : u.speed;
}

// Cost limit of a detour hex by the detour counter: the further from the direct way, the dearer a
// hex may be.
bool TooDearForDetour(int32_t cost, int n) {
    // The highest cost accepted is 1, then 3, then 9. Reversing triples the cost before it gets
    // here, so a hex of cost 1 counts as 3 and passes only once n reaches 3.
    if (n <= 2) return cost >= 2;
    if (n <= 5) return cost >= 4;
    return cost >= 10;
}

bool IsImmobileOrDead(const UnitRecord& u) {
    return u.speed == 0 || u.men == 0;
}

void TakeVictoryHexes(int16_t unit, int16_t x0, int16_t y0, int16_t x, int16_t y) {
    const uint16_t owner = gLoc[unit].owner;
    // The loop runs on after a match because several entries may name the same hex, and each must
    // change hands.
    for (int16_t i = 0; i < kVictoryHexes; ++i) {
        if (gScenario.vhX[i] != x || gScenario.vhY[i] != y || gScenario.vhOwner[i] == owner) continue;
        ClearUndoMove();
        gScenario.vhOwner[i] = uint8_t(owner);
        PlaceVictoryFlag(i);
        AssignComputerFireOnHex(x0, y0, kVictoryFireChance, int16_t(owner));
    }
}

} // namespace

void AlignTurretAfterMove(int16_t fromUnit, int16_t unit) {
    if (unit < 0 || unit >= kUnitSlots || fromUnit < 0 || fromUnit >= kUnitSlots) return;
    UnitRecord& u = gUnit[unit];
    MapObjectRecord& o = gLoc[unit];
    if (!IsComputerSide(u.side) || o.shape1 == kNoShape) return;
    // The range test does two jobs: it tells a target unit from the other order codes, and it
    // keeps the gLoc index below within bounds.
    if (u.fireOrder < kUnitSlots && u.stabiliser) {
        const MapObjectRecord& t = gLoc[u.fireOrder];
        o.direction1 = HexDirectionToward(nullptr, o.x, o.y, t.x, t.y);
        u.turretBearing = uint16_t(HexBearing(o.x, o.y, t.x, t.y));
    } else {
        o.direction1 = gLoc[fromUnit].direction0;
        u.turretBearing = uint16_t(DirectionBearing(o.direction0));
    }
}

void CrossWireCasualties(int16_t chance, int16_t unit) {
    if (unit < 0 || unit >= kUnitSlots) return;
    UnitRecord& u = gUnit[unit];
    ClearUndoMove();
    const int cat = classCategory[u.unitClass];
    if (cat != kCategoryInfantry && cat != kCategoryTeam) return;
    // With chance 12 and suppression 60 this gives 22, or 11 for commandos. It is worked out
    // before the crossing adds its own suppression, which therefore cannot raise this roll.
    int32_t c = chance + u.suppression / 6;
    if (kCommandoClasses.Has(u.unitClass)) c /= 2;
    c = std::max<int32_t>(c, 0);
    if (gPref.PREF_MINES == 0) return;
    AddSuppression(unit, int16_t(5 + RandomBelow(15)));
    if (RandomBelow(100) < c) {
        int32_t k = 1;
        // The second draw is made only when the first beats the unit's experience, so the number
        // of random draws varies. Any change here shifts the sequence for everything drawn later.
        if (RandomBelow(99) > u.experience && RandomBelow(99) > 75) k = 2;
        if (RandomBelow(250) < u.suppression) k += 1;
        // Keeps the unsigned head count from wrapping: a squad of 1 with k at 3 loses 1 man, and
        // damage grows by that same 1.
        k = std::min<int32_t>(k, u.men);
        u.men = uint8_t(u.men - k);
        u.damage = uint16_t(u.damage + k);
        u.hitsTaken = uint8_t(std::min<int32_t>(255, u.hitsTaken + k));
        if (u.landingPending != 1) UpdateUnitIcon(unit);
        KeepCursorInView();
        // Asked once and remembered, so that the message bar is closed exactly when it was opened.
        const bool shown = IsUnitSpotted(unit);
        if (shown) {
            OpenMessageBar(kAnnounceInk);
            PrintAt(300, 24, k < 2 ? "%d CASUALTY CROSSING WIRE (%d) " : "%d CASUALTIES CROSSING WIRE (%d) ",
                    int(k), int(u.damage));
            ShowMessageBar();
        }
        const int16_t more = RandomBelow(5);
        AddSuppression(unit, int16_t(more + 5 * k));
        if (shown) {
            Delay(3000);
            MessagePause();
            CloseMessageBar();
        }
    }
    // Stands outside the casualty roll, so a unit that comes in with no men is also removed. Shock
    // and message are dealt with while the unit is still on the map.
    if (u.men == 0) {
        SpreadLossShock(unit);
        if (IsUnitSpotted(unit)) {
            OpenMessageBar(kAnnounceInk);
            PrintAt(18, 14, "%.15s DESTROYED ", u.name);
            ShowMessageBar();
            Delay(3000);
            MessagePause();
            CloseMessageBar();
        }
        RemoveObject(unit);
        DestroyUnit(unit, 1, -1);
    }
}

// A result of 0 does not mean that nothing changed: the fire order may be gone, or a boat launched
// or unloaded, before it is returned.
int16_t MoveUnitOneHex(int16_t x, int16_t y, int16_t unit, int16_t fewerDetours, int16_t resight,
                       int16_t ignoreHalt, int16_t reverse) {
    // The unit is checked before anything of it is read or written.
    if (unit < 0 || unit >= gUnitCount || unit >= kUnitSlots) return 0;
    UnitRecord& u = gUnit[unit];
    MapObjectRecord& o = gLoc[unit];
    if (!IsComputerSide(u.side)) ignoreHalt = 1;
    if (u.aiHandled == 1 && ignoreHalt == 0) return 0;
    // Planned missions do not survive a move; without a stabiliser no fire order does.
    if (!kFireOnTheMoveClasses.Has(u.unitClass) && IsPlannedMission(u.fireOrder)) {
        u.targetX = 0;
        u.targetY = 0;
        u.spotter = kNoUnit;
        u.rangingCount = 0;
        u.fireOrder = kNoFireOrder;
    } else if (u.stabiliser == 0) {
        // Classes that fire on the move arrive here even with a planned mission. Without a
        // stabiliser they lose the order, but their target coordinates stay.
        u.fireOrder = kNoFireOrder;
    }
    // Copied now because placing the unit overwrites its object's position, while the later
    // effects still need the hex it left.
    const int16_t x0 = o.x, y0 = o.y;
    const uint16_t owner = o.owner;
    if (IsEdgeHex(x0, y0)) return 0;
    BuildOccupancyMap(int16_t(owner));

    const int mc = classMoveClass[u.unitClass];
    const bool air = mc == kMoveAir;
    const int32_t allowance = MoveAllowance(u, mc, x0, y0);
    const int16_t d0 = HexDirection(x0, y0, x, y);
    int16_t d = d0;
    int n = 3 * fewerDetours;
    // Suppressed foot soldiers start at the strictest limit whatever the caller asked. Open ground
    // at cost 2 is refused for n 0, 1 and 2, then entered on the second direct try at n 3.
    if (mc == kMoveFoot && u.suppression > 0) n = 0;
    if (u.status == kStatusPinned && mc == kMoveFoot) return 0;
    int16_t kept = d0;

    for (;;) {
        if (d < 0 || d > 5 || allowance == 0 || u.status > kStatusRouted) return 0;
        int16_t hx, hy;
        HexStep(d, 1, x0, y0, hx, hy);
        if (!IsInHexTables(hx, hy)) return 0;
        int32_t cost = MoveCost(hx, hy, unit, 1);
        if (reverse) cost *= 3;
        const int16_t first = FindUnitAtHex(hx, hy);
        // Marked before the hex is accepted, so a unit is noticed even on a hex the mover then
        // refuses.
        if (first >= 0) gLosList[unit][first] = 1;
        const HexRecord& h = gBlock[HexIndex(hx, hy)];
        const bool water = (h.flags & kHexWater) != 0;

        // Boats: launches and landings end the step.
        if (u.unitClass == kClassBargeCarrier && u.carriesBoat && u.status < kStatusRetreating && u.men > 2 &&
            water && !(h.flags & kBridgeFlags)) {
            LaunchBarge(unit, hx, hy);
            return 0;
        }
        if (u.carriesBoat == 1 && u.status < kStatusRetreating && water &&
            !(h.flags & (kBridgeFlags | kHexRoad | kHexPavedRoad))) {
            LaunchRaft(unit, hx, hy);
            return 0;
        }
        if (mc == kMoveAssaultBoat && !water) {
            PlaceObject(unit, hx, hy);
            UnloadCarrier(unit, true, 0, 0, 0);
            ClearUndoMove();
            return 0;
        }
        if (mc == kMoveBoat && !water) {
            // The passengers go ashore; the boat stays on its water hex.
            PlaceObject(unit, hx, hy);
            UnloadCarrier(unit, true, 0, 0, 0);
            // Unloading may have destroyed the boat, and only a surviving one is put back on the
            // water.
            if (u.status < kStatusDestroyed) PlaceObject(unit, x0, y0);
            ClearUndoMove();
            return 0;
        }
        if (u.movesUsed >= allowance) return 0;

        const bool goal = hx == x && hy == y;
        // Opposite directions differ by 3, so a last direction of 3 makes 0 the way back. Values
        // above 5 mean there is no last direction to compare.
        const bool backward = u.moveDirection <= 5 && d == WrapDirection(int16_t(u.moveDirection + 3));
        // A refusal leads to a detour, not to the end of the step. The last clause lets an unmoved
        // unit overspend: with allowance 20 a hex of cost 79 is still entered, and one of cost 80
        // is not.
        const bool refused = hy < 1 || hy > gMaxY - 2 ||
                             (gDragon[HexIndex(hx, hy)] && mc != kMoveFoot && !u.flying) ||
                             (backward && !goal) || (!goal && TooDearForDetour(cost, n)) ||
                             !(u.movesUsed + cost <= allowance || (u.movesUsed == 0 && cost < 80));
        if (!refused) {
            bool stopped = false;
            // Leaving: a mined hex goes off again, wire catches foot soldiers.
            if (gMine[HexIndex(x0, y0)] && !air) {
                EnterMinefield(x0, y0, unit);
                // A unit stopped here stays on its old hex and pays no points, yet the call still
                // returns 1.
                stopped = IsImmobileOrDead(u);
            }
            if (!stopped && !air && (gWire[HexIndex(x0, y0)] || gWire[HexIndex(hx, hy)]) && mc == kMoveFoot) {
                CrossWireCasualties(12, unit);
                stopped = IsImmobileOrDead(u);
            }
            if (!stopped) {
                if (!reverse) {
                    o.direction0 = d;
                    u.hullBearing = uint16_t(DirectionBearing(d));
                    // Must run before the placement if the bearing to the target is to be measured
                    // from the hex being left.
                    AlignTurretAfterMove(unit, unit);
                }
                if (gPref.PREF_ANIMATION && !(o.hidden == 1 && ComputerIsMoving()))
                    MoveObjectAndPause(gCurrentPlayer, unit, hx, hy);
                else
                    PlaceObject(unit, hx, hy);
                // Each unit has its own wreck object, found by adding its slot to kObjWreckFirst.
                // The step carries on afterwards, so even a wrecked unit is charged for the hex.
                if (!air && TriggerDemolition(hx, hy, unit) && IsImmobileOrDead(u))
                    PlaceObject(int16_t(kObjWreckFirst + unit), hx, hy);
                if (!air) {
                    if (gMine[HexIndex(hx, hy)]) {
                        EnterMinefield(hx, hy, unit);
                        if (IsImmobileOrDead(u)) PlaceObject(int16_t(kObjWreckFirst + unit), hx, hy);
                    } else if (gDragon[HexIndex(hx, hy)]) {
                        // Added after the points were checked, so movesUsed can end one above the
                        // allowance. A mined hex does not charge it.
                        cost += 1;
                    }
                }
                // Capped because the field holds one byte: 250 plus 79 would wrap to 73 and give
                // points back.
                u.movesUsed = uint8_t(std::min<int32_t>(255, u.movesUsed + cost));
                u.hexesMoved = uint8_t(std::min<int32_t>(255, u.hexesMoved + 1));
                if (!reverse) u.moveDirection = uint8_t(d);
                // Built after the surcharge, so the follow-up effects see the full cost and both
                // ends of the step.
                const MoveContext m{unit, x0, y0, hx, hy, cost, reverse != 0};
                CollapseStructure(m);
                FlattenWire(m);
                RollBogging(m);
                if (u.status < kStatusRetreating && !air) TakeVictoryHexes(unit, x0, y0, hx, hy);
                RaiseDust(m);
                if (resight == 1) UpdateUnitSighting(unit, 1, 0);
            }
            u.dugIn = (gBlock[HexIndex(hx, hy)].flags & kHexTrench) && !air && u.landingPending != 1 &&
                      u.landingPending != 2 && u.landingPending != 3;
            return 1;
        }

        // A detour: the two directions beside the direct one, in random order, then the direct one
        // again, while tries are left.
        ++n;
        if (n > 8) return 0;
        if (n == 1 || n == 4 || n == 7) {
            // One draw orders both side directions for the round. With d0 at 0, a draw of 0 tries
            // 1 now and keeps 5 for the next pass; a draw of 1 swaps them.
            const bool plusFirst = RandomBelow(2) == 0;
            d = WrapDirection(int16_t(plusFirst ? d0 + 1 : d0 - 1));
            kept = WrapDirection(int16_t(plusFirst ? d0 - 1 : d0 + 1));
        } else if (n == 2 || n == 5 || n == 8) {
            d = kept;
        } else {
            d = d0;
        }
        if ((mc == kMoveBoat || mc == kMoveAssaultBoat || mc == kMoveAmphibious) && n > 5) {
            x = hx;
            y = hy;
        }
    }
}
