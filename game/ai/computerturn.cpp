/*
 * Plays one side's whole turn for the formations under computer control. ComputerTurn is the
 * entry: it prepares the screen, arrivals, pairing and formation release, then runs opening fire,
 * transport loading, the action cycles, rallying, closing fire and support planning in that order.
 * The action cycles do the main work, visiting the units in slot order again and again, and each
 * visit leads through holds and orders to a fire loop that may end in movement. The steps talk
 * through global records: fireOrder carries the target, aiHandled marks a unit that is to stay
 * put, and reactionTurn keeps a formation waiting. The movement and shot counts of the turn are
 * started before anything acts, because several rules ask whether a unit has already done
 * something.
 */
#include "game/ai/computerturn.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/ai/aimove.h"
#include "game/ai/aiqueries.h"
#include "game/ai/barges.h"
#include "game/ai/deployhelpers.h"
#include "game/ai/followup.h"
#include "game/ai/landingzone.h"
#include "game/ai/objectives.h"
#include "game/ai/obstacles.h"
#include "game/ai/pairing.h"
#include "game/ai/smoke.h"
#include "game/ai/spotters.h"
#include "game/ai/targetchoice.h"
#include "game/ai/turndisplay.h"
#include "game/ai/waypoints.h"
#include "game/combat/closeassault.h"
#include "game/combat/fireorder.h"
#include "game/combat/hitchance.h"
#include "game/combat/lossshock.h"
#include "game/combat/messages.h"
#include "game/combat/rally.h"
#include "game/combat/reaction.h"
#include "game/combat/shots.h"
#include "game/combat/sighting.h"
#include "game/combat/sightupdate.h"
#include "game/common/battlestate.h"
#include "game/common/gamemodes.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/common/typerecords.h"
#include "game/files/recorder.h"
#include "game/forces/classset.h"
#include "game/forces/mapobjects.h"
#include "game/forces/transport.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitkind.h"
#include "game/forces/unitrules.h"
#include "game/map/mapview.h"
#include "game/map/overview.h"
#include "game/shell/arith.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/hexgeom.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"
#include "game/turn/air.h"
#include "game/turn/pathfind.h"
#include "game/turn/reinforcements.h"
#include "game/turn/retreat.h"

// Cleared at the start of each ComputerTurn, then filled as the turn runs: shots by the fire
// steps, moves by Moved, and the cycle figures by ActionCycles.
ComputerTurnTally gComputerTurnTally;
// Goes up before the side is checked, so a call with a side other than 0 or 1 is counted too.
int32_t gComputerTurnCalls = 0;

namespace {

// What each unit of the side in hand has done in this turn: its movement calls in the action
// cycles, and its shots counted from the shots-fired totals the turn began with.
int16_t gMovementCalls[kUnitSlots];
int32_t gShotsAtTurnStart[kUnitSlots];

int32_t ShotsFiredTotal(const UnitRecord& r) {
    return r.shots[0] + r.shots[1] + r.shots[2] + r.shots[3];
}

// Has to run before the first shot of the turn, since ActionsThisTurn measures shots as the growth
// over the totals saved here.
void StartActionCounts() {
    for (int16_t u = 0; u < kUnitSlots; ++u) {
        gMovementCalls[u] = 0;
        gShotsAtTurnStart[u] = ShotsFiredTotal(gUnit[u]);
    }
}

// ---- class sets of the turn ----
inline constexpr ClassSet kIdleAircraft{44, 214, 215, 223};
// The kIdleAircraft classes plus 47, 50, 60 and 61. Those four sit out the opening and closing
// fire but still take part in the action cycles.
inline constexpr ClassSet kFirePassAircraft{44, 214, 215, 223, 47, 50, 60, 61};
inline constexpr ClassSet kQuickReaction{2,   11,  12,  29,  32,  45,  58,  63,  82,  88,  94,  101, 108,
                                         131, 132, 143, 147, 150, 164, 165, 168, 203, 204, 206, 207, 212,
                                         213, 221, 222, 228, 229, 234, 235, 241, 242, 243, 248, 249};
inline constexpr ClassSet kObservers{57, 63, 204, 229, 243};
inline constexpr ClassSet kAttackHelicopters{203, 221, 222};
inline constexpr ClassSet kTransportHelicopters{53, 204, 205};
inline constexpr ClassSet kLateFireExcluded{16, 19, 21, 22, 29, 30, 38, 128, 130, 137, 181, 245};
inline constexpr ClassSet kEarlyHolders{19, 52, 57, 63, 129, 175, 204, 229, 243};
inline constexpr ClassSet kReconRushers{11, 12, 32, 35, 108};
inline constexpr ClassSet kHoldRollTanks{13, 14, 17, 36, 37, 59, 102, 103, 105, 131, 132, 159};
inline constexpr ClassSet kDragonEngineers{20, 140, 141, 145, 166, 170, 171, 174, 195, 250};
inline constexpr ClassSet kRiverBeachExcluded{21, 30, 38, 130, 137, 245};
// Engagement holds.
inline constexpr ClassSet kHoldOnOrder{19, 57, 29, 4, 144, 149, 176, 177, 193, 194, 254};
inline constexpr ClassSet kHoldNear12{12,  13,         14,  15,  23,  24,  25,  32,  33,  34,  35,  36,  37,
                                      59,  102,        103, 104, 105, 106, 107, 108, 109, 120, 121, 122, 123,
                                      124, {125, 127}, 159, 217, 219, 220, 237, 238, 239, 245, 251};
inline constexpr ClassSet kHoldNear24{17, 18, 26, 27, 28};
inline constexpr ClassSet kHoldNear20{22, 52, 128, 167, 181};
// Movement gates.
inline constexpr ClassSet kGateNear5{4, 29, 45, 143, 144, 147, 149, 164, 193, 194, 235, 242, 249, 254};
inline constexpr ClassSet kGateAtgm{19, 52, 129};
inline constexpr ClassSet kGateSupport{73, 77, 84, 95, 97, 113, 114, 116, 119, 192, 195, 227, 233};
inline constexpr ClassSet kGateLightMortars{153, 200, 201, 202, 255};
inline constexpr ClassSet kGateParity{22, 29, 128, 181};
inline constexpr ClassSet kGateScouts{11, 32, 108};

// These orders tie a unit down: CycleUnit stops before its transport and fire steps, and the
// movement gate refuses the unit.
bool IsSupportOrder(uint16_t order) {
    return order == 1001 || order == 1002 || order == 1006;
}
// Any hex order in hand (a bombardment, smoke or air mission), as opposed to a target unit or none.
bool IsHexOrder(uint16_t order) {
    return order >= 1001 && order != kNoFireOrder;
}

// Keeps the unit loops inside the slot arrays even if gUnitCount is larger. The loops call it in
// their condition, so a change in the count during a pass takes effect at once.
int16_t Limit() {
    return gUnitCount < kUnitSlots ? gUnitCount : int16_t(kUnitSlots);
}

// The range test comes first because the formation number is used as an index; a unit without a
// valid formation counts as not under the computer.
bool FormationUnderComputer(const UnitRecord& r) {
    return r.formation < kFormationSlots && gFormCon[r.formation] == 1;
}

// The eligibility of every pass: the side in hand, computer control, on the battlefield, not
// carried and not of a class the pass leaves out.
bool Eligible(int16_t u, const ClassSet& excluded) {
    const UnitRecord& r = gUnit[u];
    return r.inUse == 1 && r.side == gCurrentPlayer && FormationUnderComputer(r) &&
           !excluded.Has(r.unitClass) && r.finished == 0 && r.reinforceTurn == 0 && r.carriedBy < 0 &&
           gLoc[u].x >= 0;
}

uint8_t Category(int16_t u) {
    return classCategory[gUnit[u].unitClass];
}

// Sight ranges of 98 and more stand for "not seen", so the comparison has to stay strict.
bool Sees(int16_t u, int16_t target) {
    return SightRange(u, target, VisionRange(u)) < 98;
}

// Rally attempts while the suppression is above the floor and the last attempt brought it down.
void RallyWhile(int16_t u, uint8_t above) {
    for (int guard = 0; guard < 100 && gUnit[u].suppression > above; ++guard) {
        const uint8_t before = gUnit[u].suppression;
        RallyUnit(u, 0);
        if (gUnit[u].suppression >= before) break;
    }
}

// Facts about the turn, worked out once by ContextOf and passed by const reference, so that every
// step decides on the same mission, turn and length.
struct TurnContext {
    int16_t side;
    int16_t mission;
    int32_t turn;
    int32_t length; // 30 when the scenario gives 0
    bool attacking;
    bool computerSide;
};

// ---- the fire passes ----

// The first unit on the hex of the other side with men.
int16_t EnemyInOwnHex(int16_t u) {
    const int16_t x = gLoc[u].x, y = gLoc[u].y;
    for (int16_t e = 0; e < Limit(); ++e) {
        const UnitRecord& r = gUnit[e];
        if (r.inUse == 1 && r.side != gUnit[u].side && r.men > 0 && gLoc[e].x == x && gLoc[e].y == y)
            return e;
    }
    return -1;
}

// Returns the lowest slot that qualifies, not the nearest enemy. The limit is exclusive: below = 2
// accepts distances 0 and 1. Hidden, unplaced and empty units are passed over, and -1 means that
// nothing was found.
int16_t SearchTarget(int16_t u, int16_t below, bool helicopters) {
    const int16_t x = gLoc[u].x, y = gLoc[u].y;
    for (int16_t e = 0; e < Limit(); ++e) {
        const UnitRecord& r = gUnit[e];
        if (r.inUse != 1 || r.side == gUnit[u].side || r.men == 0 || gLoc[e].hidden != 0 || gLoc[e].x < 0)
            continue;
        const int16_t d = HexDistance(x, y, gLoc[e].x, gLoc[e].y);
        bool counts = d < below;
        // With helicopters set, a helicopter beyond distance 2 also counts, provided one of the
        // unit's four weapon slots can fire at it.
        if (!counts && helicopters && d > 2 && IsHelicopterClass(r.unitClass))
            for (int16_t s = 0; s < 4 && !counts; ++s)
                counts = CanFireAt(u, e, s);
        if (counts && Sees(u, e)) return e;
    }
    return -1;
}

// One unit's turn in a fire pass: drop a stale order, settle a target, then choose between close
// assault, a shot and nothing. The opening version rallies first and looks for a target afresh;
// the closing version keeps a standing order against a unit.
void FirePassStep(int16_t u, bool opening) {
    UnitRecord& r = gUnit[u];
    if (opening) {
        if (r.suppression > 2) RallyUnit(u, 0);
        if (r.suppression > 2) RallyUnit(u, 0);
    }
    // The dead target goes first, so that the sight test below is made only for an order that
    // still names a living unit.
    if (r.fireOrder < kUnitSlots && gUnit[r.fireOrder].men == 0) r.fireOrder = kNoFireOrder;
    if (r.fireOrder < kUnitSlots && SightRange(u, int16_t(r.fireOrder), VisionRange(u)) > 98)
        r.fireOrder = kNoFireOrder;
    // An enemy in the same hex takes over from whatever order the unit had.
    if (CountEnemiesInHex(gLoc[u].x, gLoc[u].y, r.side) > 0) {
        const int16_t e = EnemyInOwnHex(u);
        if (e >= 0) r.fireOrder = uint16_t(e);
    }
    int16_t target = -1;
    // The search widens in two steps, distance 0 to 1 and then up to 2, so an adjacent enemy is
    // preferred to one two hexes away even when its slot number is higher. Distant helicopters
    // join only in the second step of an opening pass.
    if (opening || r.fireOrder >= kUnitSlots) {
        target = SearchTarget(u, 2, false);
        if (target < 0) target = SearchTarget(u, 3, opening);
        if (target >= 0) r.fireOrder = uint16_t(target);
    } else {
        target = int16_t(r.fireOrder);
    }
    if (target < 0 || ShotsAvailable(u, 0, 0) <= 0) return;
    const UnitRecord& t = gUnit[target];
    const int16_t range = HexDistance(gLoc[u].x, gLoc[u].y, gLoc[target].x, gLoc[target].y);
    const int16_t h = HitChance(u, r.weapon[0], target, range, 0);
    const int16_t d = UnitDistance(u, target);
    const uint8_t tc = classCategory[t.unitClass];
    // Infantry in good order assaults armour and carriers at distance 0 or 1 instead of shooting.
    // This is settled before the hit chance is looked at, so a poor chance does not prevent it.
    if (Category(u) == kCategoryInfantry && d < 2 && r.status == kStatusReady && r.suppression < 6 &&
        (tc == kCategoryAfv || tc == kCategoryCarrier)) {
        CloseAssault(u, target, 0);
        return;
    }
    const bool helicopter = IsHelicopterClass(t.unitClass);
    // A chance of 20 at distance 15 fires in both kinds of pass. A chance of 45 at distance 30
    // fires only in the opening, and 12 at distance 15 only in the opening and only at a
    // helicopter. In the closing passes a distance under 3 is enough whatever the chance.
    const bool fire = opening ? ((h > 15 && d < 21) || h >= 40 || (helicopter && (h >= 10 || d < 3)))
                              : ((h > 15 && d < 21) || d < 3);
    if (!fire) return;
    // Vehicles and close targets need no further test. Against others the best weapon must reach
    // the distance and the target must not have a landing pending.
    bool shoot = t.vehicle != 0 || d < 3;
    if (!shoot) {
        const int16_t w = BestWeaponAgainst(u, d, target);
        shoot = w >= 0 && w < kWeaponSlots && gWeaponTable[w].range >= d && t.landingPending != 1;
    }
    if (!shoot) return;
    // By now fireOrder names the same unit as target on both paths above. gUnitFired tells
    // afterwards whether a shot took place, and only then are the tally and the sighting updated.
    FireWeapon(u, -1);
    if (gUnitFired) {
        ++gComputerTurnTally.shots;
        UpdateUnitSighting(u, kSightAfterFire, 0);
    }
}

// Goes through all the units twice, so a unit may fire in both rounds. Eligibility is tested again
// at each visit because earlier fire can have changed the unit's state.
void FirePasses(const TurnContext& c, bool opening) {
    const ClassSet& excluded = kFirePassAircraft;
    for (int pass = 0; pass < 2; ++pass) {
        if (!opening) HandleComputerTurnKeys();
        DrawMissionPanel(c.side, c.mission);
        for (int16_t u = 0; u < Limit(); ++u) {
            ShowComputerTurnProgress(u, c.side, c.mission);
            HandleComputerTurnKeys();
            if (!Eligible(u, excluded) || IsHexOrder(gUnit[u].fireOrder)) continue;
            // The opening passes also leave out demolition charges.
            if (opening && gUnit[u].unitClass == kClassDemolition) continue;
            if (gUnit[u].status >= kStatusAbandoned) continue;
            FirePassStep(u, opening);
        }
    }
}

// ---- activation and release ----

int16_t ActivationChance(const TurnContext& c) {
    // The chance rests on p, the percentage of victory hex value not in the side's hands. With
    // hexes worth 10, 20, 30 and 40 of which the side owns the last two, p is 100 * 30 / 100 = 30.
    int32_t total = 0, open = 0;
    for (int k = 0; k < kVictoryHexes; ++k) {
        total += gScenario.vhValue[k];
        if (gScenario.vhOwner[k] != c.side) open += gScenario.vhValue[k];
    }
    // Prevents a division by zero in a scenario whose victory hexes carry no value; p is then 0.
    if (total < 1) total = 1;
    const int32_t p = 100 * open / total;
    const int32_t T = c.turn, L = c.length;
    // Only a p of 33 to 50 from the first third of the game onward is used as it stands.
    // Everything else goes through the special cases: with 30 turns, the whole stretch before turn
    // 10 does.
    if (p < 33 || p > 50 || T < L / 3) {
        const int16_t r = RandomBelow(100);
        if (r < 5 && p > 50) return (T <= L / 2 || RandomBelow(100) > 50) ? 33 : 100;
        if (p >= 75 && p <= 89 && RandomBelow(100) < 25) return T <= L / 2 ? 50 : 100;
        // What remains after the two rolls above: p = 95 gives 47, while p = 60 or p = 20 gives 0,
        // so no formation is released by the general chance in such a turn.
        return int16_t(p >= 90 ? p / 2 : 0);
    }
    return RandomBelow(100) > 90 ? 15 : int16_t(p);
}

// Only formations with reactionTurn 0 are touched, so waiting times already set are kept. Attack
// missions fall through both branches and leave their formations free to move from the start.
void ActivateFormationsOnTurnOne(const TurnContext& c) {
    for (int16_t f = 0; f < kFormationSlots; ++f) {
        FormationRecord& g = gForm[f];
        if (g.inUse != 1 || g.side != uint16_t(c.side) || g.reactionTurn != 0) continue;
        if (c.mission == kMissionDefend) {
            g.reactionTurn = 99;
        } else if (c.mission == kMissionDelay) {
            g.reactionTurn = 99;
            // Some delaying formations get a real date instead of 99. With a length of 30 the base
            // is 16.65; a = 3 and b = 0 make 19.65, cut to turn 19. The cap at three quarters of
            // the length matters in short games: length 4 gives at most 3.
            if (RandomBelow(99) > 70) {
                const int16_t a = RandomBelow(4);
                const int16_t b = RandomBelow(2);
                int32_t t = int32_t(FactorProduct(c.length, 0.555) + a - b);
                t = std::min(t, MulFactor(c.length, 0.75));
                g.reactionTurn = uint8_t(std::max(t, 0));
            }
        }
    }
}

// Works on units, not formations, so every unit of a waiting formation gets its own roll and one
// success frees them all. At a chance of 15, ten units free their formation in about 80 of 100
// turns. A reactionTurn of 0 is already free, and 98 is never released here.
void ReleaseFormations(const TurnContext& c, int16_t activation) {
    for (int16_t u = 0; u < Limit(); ++u) {
        UnitRecord& r = gUnit[u];
        if (r.formation >= kFormationSlots) continue;
        uint8_t& rt = gForm[r.formation].reactionTurn;
        int16_t chance = activation;
        // In an attack, one quick-reaction unit already in play frees its whole formation without
        // a roll.
        if (c.attacking && kQuickReaction.Has(r.unitClass) && r.inUse == 1 && r.side == c.side && rt != 0 &&
            rt != 98 && r.reinforceTurn == 0)
            rt = 0;
        // In the first 12 turns of an attack, armour may replace the turn's chance by its own, for
        // this unit's roll only. The test does not look at the side, but the release below does,
        // so units of the other side have no effect.
        if (c.attacking && c.turn <= 12 && Category(u) == kCategoryAfv && rt != 98 && RandomBelow(100) > 50) {
            if (rt == 99 && c.turn < 4)
                chance = 10;
            else if ((r.unitClass == 11 || r.unitClass == 32) && RandomBelow(99) > 60)
                chance = 80;
        }
        if (r.inUse == 1 && r.side == c.side && rt != 0 && rt != 98 && RandomBelow(100) < chance) {
            // One successful roll is enough for a waiting time below 90 or during the first three
            // quarters of the game. After that a second roll is needed: a value of 99 passes with
            // 110 - 99 = 11, a value of 90 with 20.
            if (rt < 90 || c.turn <= FactorProduct(c.length, 0.75)) {
                rt = 0;
            } else {
                const int16_t p = int16_t(std::max(3, 110 - int(rt)));
                if (RandomBelow(100) < p) rt = 0;
            }
        }
    }
}

// ---- the action cycles ----

struct Cycle {
    // Number of the cycle within the turn, from 0. Rules depend on both its size and its parity:
    // the fire loop shoots in even cycles and turns to movement in odd ones.
    int16_t K = 0;
    // Counted afresh in each cycle. A cycle that leaves it at 0 ends the action cycles, once the
    // first few have been run.
    int actions = 0;
    int movers = 0;
    int16_t last = -1;
};

// Says whether a unit should stay and fight rather than move. The first set that contains the
// class decides, so the order of the tests matters. A kHoldNear12 class with an order holds at
// distance 11 and is free at 12.
bool EngagementHold(int16_t u, bool order, int16_t near, int16_t targetDistance, int16_t seen, int32_t turn) {
    const uint8_t c = gUnit[u].unitClass;
    if (kHoldOnOrder.Has(c)) return order;
    if (kHoldNear12.Has(c)) return order && near < 12;
    if (kHoldNear24.Has(c)) return order && near < 24;
    if (kHoldNear20.Has(c)) return order && near < 20;
    if (c == 175) return order && near < 20 && turn < RandomBelow(4) + 10;
    // Tested ahead of the air movement class, so these helicopters follow this rule even if they
    // also have that class. They hold without an order too when an enemy is within 2 hexes.
    if (kAttackHelicopters.Has(c)) return order || near < 3;
    if (classMoveClass[c] == kMoveAir) return order && near > 5 && targetDistance < 15 && seen > 0;
    if (c == 30) return order && gUnit[u].fireOrder != 0;
    return false;
}

// The movement gate table: whether a unit of the class may move now.
bool GateAllows(int16_t u, int16_t near, int16_t K, int32_t turn) {
    // As with the holds, the first matching line decides, and a class found in no line may move.
    // Mostly the nearest enemy must be far enough away; several classes are also limited to the
    // early cycles or depend on being hidden.
    const UnitRecord& r = gUnit[u];
    const uint8_t c = r.unitClass;
    const bool hidden = gLoc[u].hidden != 0;
    if (c == kClassCrew) return near > 1;
    if (c == 137) return false;
    if (c == 245) return near > 10;
    if (kGateNear5.Has(c)) return near > 5;
    if (c == 176 || c == 177) return near > 8;
    if (kGateAtgm.Has(c)) return near > 19 && K < 7;
    if (kGateSupport.Has(c)) return near > 3;
    if (c == 21 || c == 130) return !hidden && (RandomBelow(3) + 3 <= r.hexesMoved || near < 21);
    if (c == 38) return !hidden && (K < 7 || near < 21);
    if (c == 133) return hidden ? (K < 5 || near < 21) : K < 7;
    if (c == 5) return !hidden || near < 21;
    if (kGateLightMortars.Has(c)) return !hidden;
    if (c == 30) return !hidden && K < 5;
    // Even slots move on even turns and odd slots on odd turns, so part of these units stays in
    // position while the rest move. Class 29 is also in kGateNear5 and is settled there before
    // reaching this line.
    if (kGateParity.Has(c)) return (u & 1) == (turn & 1);
    if (kGateScouts.Has(c)) return near > 2;
    if (c == 175) return near > 4;
    return true;
}

// True only when the carrier had passengers and UnloadCarrier reported success, so callers can
// hold or withdraw the vehicle on the strength of it.
bool Unload(int16_t u) {
    if (gUnit[u].firstPassenger < 0) return false;
    return UnloadCarrier(u, true, 0, 0, 0) >= 0;
}

void Moved(Cycle& cy, int16_t u) {
    ++cy.actions;
    ++cy.movers;
    cy.last = u;
    ++gComputerTurnTally.moves;
}

// Rules 13 and 14: the special movers, then the general gate and the movement loop.
void Movement(const TurnContext& c, Cycle& cy, int16_t u, int16_t near, int16_t seen) {
    UnitRecord& r = gUnit[u];
    const uint8_t cat = Category(u);
    const uint8_t cls = r.unitClass;
    const int16_t f = int16_t(r.formation);
    const bool special =
        (HasWayPoint(f) && !c.computerSide) || cls == 41 || cls == 42 || cls == 48 ||
        ((cat == kCategoryAfv || cat == kCategoryCarrier) && (gWideRiver != 0 || gBeach != 0) &&
         r.aiHandled == 0 && r.carriesBoat == 0 && c.attacking && !kRiverBeachExcluded.Has(cls)) ||
        (cat == kCategoryInfantry && r.aiHandled == 0 && r.status == kStatusReady && c.attacking);
    // Special movers get one call ahead of the gate. Unless that call marks them handled, they can
    // still go on to the general movement below.
    if (special && ComputerMoveUnit(u) != 0) Moved(cy, u);
    // Transport helicopters fly on until combat, a hold or the end of their allowance: with speed
    // 10 they stop at 9 moves used. Neither these calls nor the special one above enter
    // gMovementCalls, so ActionsThisTurn does not see them.
    if (kTransportHelicopters.Has(cls) && r.aiHandled == 0 && r.speed != 0 && r.movesUsed + 1 < r.speed) {
        gMoveStepCount = 0;
        gCombatOccurred = 0;
        int16_t moved = 0;
        for (int guard = 0; guard < 400; ++guard) {
            moved = ComputerMoveUnit(u);
            if (moved == 0 || gCombatOccurred == 1 || r.aiHandled != 0 || r.movesUsed + 1 >= r.speed) break;
        }
        if (moved != 0) Moved(cy, u);
    }
    // The moves above can change the unit's state, so its status, carrier and position are tested
    // again before anything else is done with it.
    if (r.inUse != 1 || r.status >= kStatusRetreating || r.carriedBy >= 0 || gLoc[u].x < 0) return;

    const int32_t T = c.turn;
    // The turn from which attackers drop their caution: a length of 30 gives 19.5, so turn 20 is
    // the first late one.
    const long double late = FactorProduct(c.length, 0.65);
    const bool acted = ActionsThisTurn(u) > 0;
    // Every reason of the gate but the armour's first cycles, which only makes it wait.
    auto gate = [&]() {
        if (r.speed == 0 || r.aiHandled != 0) return false;
        // A unit with no shots left may move only while the nearest enemy is more than 4 hexes
        // away.
        if (!(ShotsAvailable(u, 0, 0) != 0 || near > 4) || IsSupportOrder(r.fireOrder)) return false;
        // Guns stay where they are unless the occupancy map, rebuilt at the start of each cycle,
        // counts more than one on their hex.
        if (cat == kCategoryGun && gHexOccupancy[HexIndex(gLoc[u].x, gLoc[u].y)] <= 1) return false;
        if (cat == kCategoryCarrier && near <= 3) return false;
        if (cat == kCategorySoft && !(near > 2 || cy.K < 6)) return false;
        if (!GateAllows(u, near, cy.K, T)) return false;
        // Attackers in sight of the enemy advance by turns: on turn 5 the odd slots stay and the
        // even ones may go. Late turns and a wide river lift this.
        if (c.attacking && T < late && gWideRiver == 0 && seen > 0 && (T & 1) == (u & 1)) return false;
        // An attacker that has already moved or fired goes again only late in the game, on a river
        // or beach map, or after cycle 6.
        if (c.attacking && acted && !(T >= late || gBeach != 0 || gWideRiver != 0 || cy.K > 6)) return false;
        // A defender gets one go a turn, and only while its suppression is within a limit that is
        // drawn anew at each test and is at least 4.
        if (!c.attacking && !(!acted && r.suppression <= RandomBelow(4) + 4)) return false;
        if (c.mission == kMissionAssault && kDragonEngineers.Has(cls) &&
            gDragon[HexIndex(gLoc[u].x, gLoc[u].y)] == 1)
            return false;
        if (cat == kCategoryCarrier && T == 0) return false;
        // Here the waiting formations take effect: until reactionTurn is reached or
        // ReleaseFormations clears it, their units do not pass.
        if (f < kFormationSlots && T < gForm[f].reactionTurn) return false;
        return true;
    };
    // A refusal lasts beyond this cycle, because aiHandled itself closes the gate next time.
    // CycleUnit clears it when the unit loses its target.
    if (!gate()) {
        r.aiHandled = 1;
        return;
    }
    // Armour other than the armoured and scout cars moves from the fourth cycle on; until then it
    // waits without holding, so that it still moves later in the turn.
    if (cat == kCategoryAfv && cls != 11 && cls != 32 && cy.K < 4) return;
    if (r.movesUsed + 1 >= r.speed) return;
    gMoveStepCount = 0;
    gCombatOccurred = 0;
    int16_t moved = 0;
    // Repeats single move calls up to a fixed cap. Infantry and teams within 12 hexes of an enemy
    // break off once more than 3 moves are used, which leaves the rest for later cycles, with
    // other units acting in between.
    for (int guard = 0; guard < 400; ++guard) {
        moved = ComputerMoveUnit(u);
        if (gMovementCalls[u] < INT16_MAX) ++gMovementCalls[u];
        if (gCombatOccurred == 1 || r.aiHandled != 0) break;
        if ((cat == kCategoryInfantry || cat == kCategoryTeam) && near <= 12 && r.movesUsed > 3) break;
        if (moved == 0) break;
    }
    if (moved != 0) Moved(cy, u);
}

// Rule 12: the fire loop, which may end in movement.
void FireLoop(const TurnContext& c, Cycle& cy, int16_t u, int16_t near, int16_t seen) {
    UnitRecord& r = gUnit[u];
    const uint8_t cat = Category(u);
    int attempts = 0;
    // Every round measures sight, target and distance again, since the shots of the round before
    // may have changed them all.
    for (int guard = 0; guard < 64; ++guard) {
        seen = CountSeenEnemies(u);
        int16_t score = ChooseDirectFireTarget(u, cy.K);
        const uint16_t order = r.fireOrder;
        int16_t target = order < kUnitSlots ? int16_t(order) : int16_t(-1);
        int16_t shots = 0, d = 999;
        if (target < 0) {
            score = -1;
        } else {
            // The chosen target is not in view, so the unit looks out and chooses again. Look-outs
            // and shots share one counter: after 12 look-outs the firing loop below allows a
            // single shot and the unit is done.
            if (score >= 0 && SightRange(u, target, VisionRange(u)) > 98 && attempts < 15) {
                UpdateUnitSighting(u, kSightLookOut, 0);
                ++attempts;
                continue;
            }
            shots = ShotsAvailable(u, 0, 0);
            d = UnitDistance(u, target);
            if (score < 30 && gLoc[u].hidden != 0) {
                shots = 0;
                score = -1;
                target = -1; // it keeps its concealment: no target in this pass, the order stays
            } else if (gUnit[target].men == 0) {
                r.fireOrder = kNoFireOrder;
                score = 0;
                target = -1;
            }
        }
        near = NearestEnemyDistance(u);
        const bool loaded = r.firstPassenger >= 0;
        // Loaded carriers within 7 hexes of an enemy and soft transports within 11 set their
        // passengers down and pull back. The visit ends here and counts as an action even if the
        // unloading fails.
        if (((cat == kCategoryCarrier && near < 8) || (cat == kCategorySoft && near < 12)) &&
            r.unitClass != 41 && r.unitClass != 42 && c.computerSide && loaded) {
            if (Unload(u)) {
                WithdrawTransport(u, true);
                r.aiHandled = 1;
            }
            ++cy.actions;
            return;
        }
        // Armour keeps its riders longer than the transports above, until an enemy is within 3
        // hexes, suppression reaches 6 or it cannot move, and it does not withdraw afterwards.
        if (cat == kCategoryAfv && r.unitClass != 41 && r.unitClass != 42 && c.computerSide && loaded &&
            (near <= 3 || r.suppression >= 6 || r.speed == 0)) {
            if (Unload(u)) r.aiHandled = 1;
            ++cy.actions;
            return;
        }
        // A unit that has come far this turn is done for the cycle; near the enemy it may hold.
        if (c.computerSide && r.hexesMoved > 5) {
            if (near < RandomBelow(6) + 20 && RandomBelow(10) > 3) r.aiHandled = 1;
            ++cy.actions;
            return;
        }
        // Stands ahead of the score and cycle tests, so an assault can happen in odd cycles and
        // with a low score. Unlike in the fire passes, it may go against any category as long as
        // the target is not flying.
        if (cat == kCategoryInfantry && target >= 0 && d < 2 && r.status == kStatusReady &&
            r.suppression < 6 && gUnit[target].flying == 0) {
            CloseAssault(u, target, 0);
            ++cy.actions;
            return;
        }
        // Without a worthwhile shot the visit turns into movement. The parity test sends every
        // unit there in odd cycles, so firing and moving alternate: fire in cycle 0, movement in
        // cycle 1.
        if (score < 5 || shots == 0 || (cy.K & 1) != 0 || target < 0 || r.status > kStatusPinned) {
            Movement(c, cy, u, near, seen);
            return;
        }
        // Fires at one target until it is broken or heavily suppressed, the score is too low for a
        // repeat, or ten attempts are used. It stops with one shot left rather than spending the
        // last one.
        do {
            // Raised around this call alone and lowered straight after, so that the FireWeapon
            // calls of the other steps run without it.
            gAreaFireFlag = 1;
            FireWeapon(u, -1);
            gAreaFireFlag = 0;
            DrawOverviewMap(gViewSide, true);
            if (gUnitFired) {
                ++gComputerTurnTally.shots;
                UpdateUnitSighting(u, kSightAfterFire, 0);
            }
            ++cy.actions;
            cy.last = u;
            shots = ShotsAvailable(u, 0, 0);
            ++attempts;
        } while (r.status < kStatusRetreating && shots > 1 && score > 19 &&
                 gUnit[target].status < kStatusRetreating && attempts < 10 && gUnit[target].suppression < 20);
        // With two or more shots left and the target dealt with, the outer loop chooses another
        // target. Otherwise the visit ends without movement.
        if (shots < 2 || r.status >= kStatusRetreating || attempts > 9) return;
    }
}

// One unit's visit in a cycle. The numbered steps run from urgent reactions through holds to
// transport work, and the fire loop comes last. Setting aiHandled on the way does not end the
// visit: it blocks movement, while the unit may still fire.
void CycleUnit(const TurnContext& c, Cycle& cy, int16_t u) {
    UnitRecord& r = gUnit[u];
    int16_t near = NearestEnemyDistance(u);
    int16_t seen = CountSeenEnemies(u);
    const uint8_t cat = Category(u);
    const uint8_t cls = r.unitClass;
    const uint8_t mc = classMoveClass[cls];
    // 1. A target out of sight or broken is dropped.
    if (r.fireOrder < kUnitSlots &&
        (gLosList[u][r.fireOrder] != 1 || gUnit[r.fireOrder].status > kStatusRetreating)) {
        r.fireOrder = kNoFireOrder;
        // With its target gone the unit is freed from an earlier hold and can move again this
        // turn.
        r.aiHandled = 0;
    }
    // Taken once here. A target set by the late fire in step 5 therefore does not count as an
    // order in the engagement holds of this visit.
    const bool order = r.fireOrder != kNoFireOrder;
    int16_t targetDistance = 999;
    if (r.fireOrder < kUnitSlots)
        targetDistance = UnitDistance(u, int16_t(r.fireOrder));
    else if (order)
        targetDistance = HexDistance(gLoc[u].x, gLoc[u].y, r.targetX, r.targetY);
    // 2. Attack helicopters pop up.
    if (kAttackHelicopters.Has(cls) && cy.K == 0 && r.suppression < 2 && c.turn > 1 && r.altitude < 2 &&
        near > 2 && RandomOneTo(6) > 4) {
        // Cycle 0 comes once a turn, so a helicopter pops up at most once a turn, and not before
        // turn 2.
        r.altitude = 2;
        UpdateHelicopterAltitude(u, true);
        UpdateUnitSighting(u, kSightAfterMove, 0);
        char text[64];
        std::snprintf(text, sizeof text, ">>> %.15s performs a pop-up", r.name);
        AnnounceComputerMove(u, text);
        int16_t enemy = -1;
        if (NearestSpottedEnemy(u, enemy) < 90) UpdateUnitSighting(u, kSightLookOut, 0);
    }
    // 3. An immobile carrier sets its passengers down.
    if (r.speed == 0 && r.firstPassenger >= 0 && cls != kClassLandingBarge) UnloadCarrier(u, false, 0, 0, 0);
    // 4. An unarmed empty transport keeps out of the fight.
    if ((cat == kCategoryCarrier || cat == kCategorySoft) && r.firstPassenger < 0 && near < 21) {
        // A negative weapon number marks an empty slot, so one slot at 0 or above is enough to
        // count as armed.
        bool armed = false;
        for (int s = 0; s < 4; ++s)
            armed = armed || r.weapon[s] >= 0;
        if (!armed) r.aiHandled = 1;
    }
    // 5. Late armour fire at the nearest enemy it sees; the score is the unit's own, taken afresh.
    if (cat == kCategoryAfv && gWideRiver == 0 && gBeach == 0 && cy.K >= 8 && ActionsThisTurn(u) == 0 &&
        mc != kMoveAir && !kLateFireExcluded.Has(cls) && near < 99 && seen > 0) {
        // Copied before the choice below, so that a change of the global during that call cannot
        // switch the target.
        const int16_t nearest = gNearestSeenEnemy;
        if (ChooseDirectFireTarget(u, cy.K) > 0 && nearest >= 0 && nearest < kUnitSlots) {
            r.fireOrder = uint16_t(nearest);
            if (gLosList[u][nearest] == 1) {
                FireWeapon(u, -1);
                if (gUnitFired) ++gComputerTurnTally.shots;
            }
            // The unit had no actions when this step began, so a count above 0 means its shot was
            // made. It then stays put, except on water, where it must remain free to move on.
            if (ActionsThisTurn(u) > 0 && !IsWaterHex(gLoc[u].x, gLoc[u].y)) r.aiHandled = 1;
        }
    }
    // The fire above may have cost the unit its place on the map, and the steps below need its
    // position.
    if (r.inUse != 1 || gLoc[u].x < 0) return;
    // 6. Early holders wait for the first turns.
    if (kEarlyHolders.Has(cls) && c.turn < RandomBelow(4) + 4) r.aiHandled = 1;
    // 7. Recon dash.
    if (kReconRushers.Has(cls) && c.attacking && c.turn <= 3) AdvanceTowardsTarget(u);
    // 8. An empty carrier often waits.
    if (cat == kCategoryCarrier && r.firstPassenger < 0 && (RandomBelow(99) > 66 || r.hexesMoved > 2))
        r.aiHandled = 1;
    // 9. Engagement holds.
    if (EngagementHold(u, order, near, targetDistance, seen, c.turn)) {
        // Near the enemy a holding carrier may first drop its passengers, and if it can move it
        // pulls back at once.
        if (near < 10 && RandomBelow(3) == 0 && Unload(u)) {
            if ((cat == kCategoryCarrier || cat == kCategorySoft) && r.speed > 0) WithdrawTransport(u, true);
            r.aiHandled = 1;
        }
        // The roll is made again in each cycle, so a unit that escapes the hold now can still be
        // caught by it in the next one. The kHoldRollTanks classes escape more often.
        if (RandomBelow(100) < (kHoldRollTanks.Has(cls) ? 70 : 90)) r.aiHandled = 1;
    }
    // 10. Early rally.
    if (cy.K <= 2 && r.suppression > 4) RallyUnit(u, 0);
    // 11. Orders of a unit in good order.
    if (IsSupportOrder(r.fireOrder) || r.status > kStatusPinned) return;
    if ((cat == kCategoryAfv || cat == kCategoryCarrier) && r.firstPassenger >= 0 &&
        NearestObstacleTowardObjective(u) < 6) {
        if (Unload(u)) {
            if (cat == kCategoryCarrier) WithdrawTransport(u, true);
            r.aiHandled = 1;
        }
    }
    if (!HasPartner(u) && gWideRiver == 0 && gBeach == 0 && near > 20 && c.attacking)
        AssignTransportPassengers(u, c.side);
    if (r.aiHandled == 0 && gBeach == 0) ManagePairedTransport(u);
    // The transport steps above may have put this unit aboard another, and a carried unit must not
    // enter the fire loop.
    if (r.inUse != 1 || r.carriedBy >= 0 || gLoc[u].x < 0 || r.status > kStatusPinned) return;
    FireLoop(c, cy, u, near, seen);
}

// Repeats visits to all eligible units until a cycle brings no action, with 50 cycles as the upper
// limit.
void ActionCycles(const TurnContext& c) {
    Cycle cy;
    // Positions before the first cycle, written anew at every call. Static storage only keeps the
    // two arrays off the stack.
    static int16_t startX[kUnitSlots], startY[kUnitSlots];
    for (int16_t u = 0; u < kUnitSlots; ++u) {
        startX[u] = gLoc[u].x;
        startY[u] = gLoc[u].y;
    }
    do {
        cy.actions = 0;
        cy.movers = 0;
        cy.last = -1;
        HandleComputerTurnKeys();
        // Moves in the previous cycle have changed who stands where, and the gate for guns reads
        // this map.
        BuildOccupancyMap(c.side);
        for (int16_t u = 0; u < Limit(); ++u) {
            ShowComputerTurnProgress(u, c.side, c.mission);
            HandleComputerTurnKeys();
            if (!Eligible(u, kIdleAircraft)) continue;
            CycleUnit(c, cy, u);
        }
        // Compares positions instead of relying on the movers count, so a unit displaced in some
        // other way is noted as well. The entry is written once and then kept; cycle numbers stay
        // below 50 and fit the int8_t.
        for (int16_t u = 0; u < Limit(); ++u)
            if (gComputerTurnTally.firstMovedCycle[u] < 0 &&
                (gLoc[u].x != startX[u] || gLoc[u].y != startY[u]))
                gComputerTurnTally.firstMovedCycle[u] = int8_t(cy.K);
        if (cy.movers > 0 && cy.last > 0 && gCompSide == 3 && gPref.PREF_ANIMATION == 1) {
            CentreViewOnHex(gLoc[cy.last].x, gLoc[cy.last].y, true, gViewSide);
            DrawOverviewMap(gViewSide, true);
        }
        ++cy.K;
        // Forces at least six cycles, 0 to 5. Armour waits until cycle 4 without counting as an
        // action, so a quiet early cycle would otherwise end the turn before it had moved.
        if (cy.K < 6) ++cy.actions;
        DrawMissionPanel(c.side, c.mission);
    } while (cy.actions > 0 && cy.K < 50);
    gComputerTurnTally.cycles = cy.K;
}

// ---- support planning ----

TurnContext ContextOf(int16_t side) {
    TurnContext c;
    c.side = side;
    // The mask keeps the index within the two mission entries.
    c.mission = gScenario.mission[side & 1];
    c.turn = gScenario.turn;
    c.length = gScenario.length == 0 ? 30 : gScenario.length;
    c.attacking = c.mission <= kMissionAdvance;
    c.computerSide = ComputerPlaysSide(side);
    return c;
}

// Lets headquarters, observers and, on a beach map, landing barges pick targets for support fire.
// It comes after the closing fire, so the orders given here are not used up by this turn's fire
// passes.
void SupportPlanning(const TurnContext& c) {
    for (int16_t u = 0; u < Limit(); ++u) {
        HandleComputerTurnKeys();
        const UnitRecord& r = gUnit[u];
        if (r.inUse != 1 || r.men == 0 || r.finished != 0 || r.reinforceTurn != 0 || r.carriedBy >= 0 ||
            r.side != gCurrentPlayer || !FormationUnderComputer(r) || kIdleAircraft.Has(r.unitClass))
            continue;
        // The index is within range because FormationUnderComputer has already turned away invalid
        // formation numbers.
        const FormationRecord& f = gForm[r.formation];
        const bool spotter = f.hqUnit == uint16_t(u) || f.parentHq == uint16_t(u) ||
                             kObservers.Has(r.unitClass) ||
                             (r.unitClass == kClassLandingBarge && gBeach == 1);
        if (!spotter) continue;
        // An attacking spotter plans support fire and smoke on one roll in four, but goes on to
        // choose a target either way.
        if (c.attacking && RandomOneTo(4) == 1) {
            PlanAttackSupportFire(u);
            SmokeTowardMainThreat(u);
        }
        ChooseSpotterTarget(u);
    }
}

} // namespace

// Makes its own random rolls, so the answer can differ from the chance ComputerTurn uses and from
// one call to the next.
int16_t TurnActivationChance(int16_t side) {
    return ActivationChance(ContextOf(side));
}
void ActivateFormationsOnTurnOne(int16_t side) {
    ActivateFormationsOnTurnOne(ContextOf(side));
}
bool EngagementHolds(int16_t unit, bool order, int16_t near, int16_t targetDistance, int16_t seen) {
    return EngagementHold(unit, order, near, targetDistance, seen, gScenario.turn);
}
bool MovementGateAllows(int16_t unit, int16_t near, int16_t cycle) {
    return GateAllows(unit, near, cycle, gScenario.turn);
}

// Movement calls plus shots since the turn began: 2 calls and a shot total that went from 12 to 15
// give 5. The shot part is held at 0 or more in case the totals fall below the saved ones, and an
// invalid slot gives 0.
int32_t ActionsThisTurn(int16_t unit) {
    if (unit < 0 || unit >= kUnitSlots) return 0;
    return gMovementCalls[unit] +
           std::max<int32_t>(0, ShotsFiredTotal(gUnit[unit]) - gShotsAtTurnStart[unit]);
}

// Clears what the computer player remembers between turns. The -1 in the landing zones also makes
// the next ComputerTurn choose a new one, as it does so for any coordinate below 1.
void ResetComputerPlayerForBattle() {
    for (int s = 0; s < 2; ++s)
        gLandingZoneX[s] = gLandingZoneY[s] = -1;
    for (int16_t& b : gChosenBarge)
        b = -1;
    for (int16_t u = 0; u < kUnitSlots; ++u)
        SetPairedUnit(u, kUnpaired);
    gNearestSeenEnemy = -1;
}

// The order of the numbered steps matters: formations are released before anyone acts, pairs are
// made before loading, and control is set before the first fire pass. The computerSide flag limits
// arrivals, the first rally and the bombardment review to sides the computer plays.
void ComputerTurn(int16_t side) {
    gTakeOverRequested = 0;
    gComputerTurnTally = {};
    StartActionCounts();
    // The clearing above left zeros, which would read as "moved in cycle 0"; -1 stands for not
    // moved yet.
    std::fill(std::begin(gComputerTurnTally.firstMovedCycle), std::end(gComputerTurnTally.firstMovedCycle),
              -1);
    ++gComputerTurnCalls;
    if (side < 0 || side > 1) return;
    const TurnContext c = ContextOf(side);
    // The nearest-enemy measures find the enemies by block: the computer's turn moves units only
    // through the placing routines.
    UnitsByHexScope unitsByHex;

    // 1. Entry.
    if (gLandingZoneX[side] < 1 || gLandingZoneY[side] < 1) ChooseLandingZone(side);
    StartChannelRecording(side);
    // Nothing is played from turn 99 on, so a reactionTurn of 99 amounts to waiting for the whole
    // game unless the formation is released.
    if (gScenario.turn >= 99) return;
    for (int16_t u = 0; u < Limit(); ++u) {
        // Units of both sides still due to arrive are marked finished, which keeps them out of
        // every pass until that is cleared.
        UnitRecord& r = gUnit[u];
        if (r.inUse == 1 && r.men > 0 && r.finished == 0 && r.status < kStatusRetreating &&
            r.reinforceTurn != 0)
            r.finished = 1;
    }
    SetPointer(0, kPointerHourglass);
    ApplyScreenSize();
    for (int pane : {3, 1, 4, 0})
        FillPaneRecorded(int16_t(pane), 0);
    RefreshScreenForPane(0);
    CentreViewOnHex(int16_t(gMaxX / 2), int16_t(gMaxY / 2), true, gViewSide);
    ComputerSideHook(side);
    DrawMissionPanel(side, c.mission);

    // 2. Formation activation on turn 1 and arrivals (computer sides only).
    if (c.computerSide) {
        if ((gScenario.keepCore == 0 || gCampNum != 0) && c.turn == 1) ActivateFormationsOnTurnOne(c);
        ArriveReinforcements(side);
        FlySpottingRuns(side);
    }
    // 3. Support steps before the orders.
    gWeaponSlotChoice = 0;
    ScanAroundSuppressedUnits(side);
    FireDemolitionCharges(side);
    // 4. The turn's activation chance.
    const int16_t activation = ActivationChance(c);
    if (c.computerSide) PlanMortarSmokeScreen(side);
    // 5. Releasing formations.
    ReleaseFormations(c, activation);
    // 6. Screen and pairing.
    ServeMessageQueue();
    MenuClearActive();
    ClearHelpTexts();
    LoadShapeFile("batbut.shp");
    PairInfantryWithTransports(side);
    PairInfantryWithTransports(side);
    ClearHexMarks();
    // Has to be set before the fire passes, because Eligible and SupportPlanning compare each
    // unit's side with it.
    gCurrentPlayer = side;
    // When the computer plays this side, the map is shown from the other side's view; otherwise
    // from that of the side in hand.
    gViewSide = uint8_t(gCompSide == uint16_t(side) ? 1 - side : side);
    gCurrentPane = 5;
    // 7. Computer control.
    for (int16_t f = 0; f < kFormationSlots; ++f) {
        // Only switches control on. A side the computer does not play keeps its settings, so
        // single formations handed over there are run by the same passes.
        const FormationRecord& g = gForm[f];
        if (g.inUse == 1 && g.side <= 1 && ComputerPlaysSide(int16_t(g.side))) gFormCon[f] = 1;
    }
    DrawMissionPanel(side, c.mission);
    gTakeOverRequested = 0;
    gCursorHidden = 1;
    // 8. Opening fire.
    FirePasses(c, true);
    // 9. Transports.
    LoadInfantryOntoTransports(side, c.mission);
    // Comes after the loading, so that carriers and soft transports are sent back only once the
    // infantry has had its chance to board.
    for (int16_t u = 0; u < Limit(); ++u) {
        ShowComputerTurnProgress(u, side, c.mission);
        const uint8_t cat = Category(u);
        if (Eligible(u, kIdleAircraft) && (cat == kCategoryCarrier || cat == kCategorySoft))
            WithdrawTransport(u, false);
    }
    // 10. The action cycles.
    ActionCycles(c);
    // 11. Rally.
    if (c.computerSide)
        for (int16_t u = 0; u < Limit(); ++u)
            if (gUnit[u].inUse == 1 && gUnit[u].side == side && gUnit[u].status < kStatusAbandoned)
                RallyWhile(u, 5);
    // 12. Closing fire.
    FirePasses(c, false);
    // 13. Support-fire planning.
    SupportPlanning(c);
    // 14. End of the turn.
    if (c.computerSide) ReviewBombardMissions(side);
    DrawMissionPanel(side, c.mission);
    for (int16_t f = 0; f < kFormationSlots; ++f)
        AdvanceWayPoints(f);
    // Applies to every unit of the side whoever commands it, and goes down to a suppression of 1,
    // where the rally after the action cycles stops at 5.
    if (gPref.PREF_AUTO_RALLY != 0)
        for (int16_t u = 0; u < Limit(); ++u)
            if (gUnit[u].inUse == 1 && gUnit[u].side == side && gUnit[u].status < kStatusAbandoned)
                RallyWhile(u, 1);
    DrawMissionPanel(side, c.mission);
    HandleComputerTurnKeys();
    // Undoes the hiding done before the opening fire. Both early returns lie ahead of that point,
    // so they leave the cursor as it was.
    gCursorHidden = 0;
    SetPointer(0, kPointerArrow);
}
