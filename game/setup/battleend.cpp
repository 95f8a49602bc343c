/*
 * Decides after a turn whether the battle goes on, and scores it once it is over. BattleContinues
 * weighs the units and objectives of each side, then the turn limit, and ScoreBattle turns hexes,
 * damage and losses into points. Both honour gForcedResult: the first ends the battle on it, and
 * the second replaces the scores and clears it. VictoryLevels grades a pair of scores by their
 * ratio.
 */
#include "game/setup/battleend.h"

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/files/pbem.h"
#include "game/forces/unitclass.h"
#include "game/setup/newbattle.h"
#include "game/shell/menu.h"
#include "game/shell/random.h"
#include "game/shell/settings.h"

namespace {

// Class codes of the air landings and of the loss category "aircraft".
constexpr uint8_t kClassFighterBomber = 44;
constexpr uint8_t kClassGlider = 47;
constexpr uint8_t kClassParatroopTransport = 60;
constexpr uint8_t kClassTransportAircraft = 61;
constexpr uint8_t kClassSeadAircraft = 214;
constexpr uint8_t kClassGunshipAircraft = 215;
constexpr uint8_t kClassCoinFighter = 223;

bool IsAirLandingClass(uint8_t c) {
    return c == kClassGlider || c == kClassParatroopTransport || c == kClassTransportAircraft;
}

// good is a weight rather than a count of units, as objectives add to it, so it can exceed total.
struct SideCount {
    int32_t total = 0, good = 0, gone = 0, objectives = 0;
};

SideCount CountSide(int side) {
    SideCount s;
    for (int k = 0; k < kVictoryHexes; ++k)
        if (gScenario.vhOwner[k] == side) ++s.objectives;
    // Each objective weighs as much as nine fit units. A side holding one has at least 9, and 9 *
    // 3 = 27 keeps it from breaking while it has 27 units or fewer.
    s.good = 9 * s.objectives;
    for (int u = 0; u < gUnitCount && u < kUnitSlots; ++u) {
        const UnitRecord& r = gUnit[u];
        if (r.inUse != 1 || r.side != side || r.finished != 0) continue;
        ++s.total;
        // Relies on the order of the status codes. A status between pinned and abandoned adds to
        // total alone.
        if (r.status <= kStatusPinned) ++s.good;
        if (r.status >= kStatusAbandoned && r.status <= kStatusDestroyedBurning) ++s.gone;
    }
    return s;
}

bool PlayerOneHasPassword() {
    return gEmail.password[0][0] != 0;
}

// The forced result counts only where its buttons may be used at all.
bool CheatResultForced() {
    // The range matches the five rows of kForced in ScoreBattle, which is indexed with the value
    // minus 1.
    return ForcedResultsAllowed() && gForcedResult > 0 && gForcedResult <= 5;
}

} // namespace

bool ForcedResultsAllowed() {
    return FLAGCheatOn == 1 && !AnyPbemPassword() && !IsTournamentGame();
}

// Returns 1 to go on and 0 to end. It is more than a query: it sets gSideBroken and may lengthen
// the scenario, so call it once per turn.
int16_t BattleContinues() {
    if (CheatResultForced()) {
        // gForcedResult is left set here because ScoreBattle still needs it.
        gScenario.turn = gScenario.length;
        return 0;
    }
    if (gScenario.turn >= 99) return 0;

    gSideBroken[0] = gSideBroken[1] = 0;
    const SideCount s0 = CountSide(0);
    const int turn = gScenario.turn, length = gScenario.length;

    if (turn < length) {
        // Before the last turn, an undamaged air landing unit of either side keeps the battle
        // going whatever the counts say, and so does a reinforcement due this turn or later.
        for (int u = 0; u < gUnitCount && u < kUnitSlots; ++u)
            if (gUnit[u].inUse == 1 && IsAirLandingClass(gUnit[u].unitClass) && gUnit[u].damage == 0) return 1;
        for (int u = 0; u < gUnitCount && u < kUnitSlots; ++u)
            if (gUnit[u].inUse == 1 && gUnit[u].reinforceTurn > 0 && gUnit[u].reinforceTurn >= turn) return 1;
    }

    // Also true for a side with no units, 0 == 0. Such a side is broken, but the battle ends here
    // only if it holds no objective either.
    if (s0.gone == s0.total) {
        gSideBroken[0] = 1;
        if (s0.objectives == 0) return 0;
    } else if (s0.good == 0) {
        return turn > length ? 0 : 1;
    }
    // Broken means fewer than a third fit: 3 of 10 gives 9 < 10 and breaks, 4 of 10 gives 12 and
    // holds.
    if (s0.good * 3 < s0.total) gSideBroken[0] = 1;
    if (gSideBroken[0] == 1 && s0.objectives == 0) return 0;

    const SideCount s1 = CountSide(1);
    if (s1.gone == s1.total) {
        gSideBroken[1] = 1;
        if (s1.objectives == 0) return 0;
    } else if (s1.good == 0) {
        return 0;
    }
    if (s1.good * 3 < s1.total) gSideBroken[1] = 1;
    if (gSideBroken[1] == 1 && s1.objectives == 0) return 0;

    if (PlayerOneHasPassword()) return turn == length ? 0 : 1;
    if (gScenario.keepCore) return turn < length ? 1 : 0;
    // On the last turn, 25 draws in 99 add a turn. The next turn is then the last again and may
    // draw once more, so the battle can run on repeatedly.
    if (turn == length && length != 0 && RandomBelow(99) < 25) gScenario.length = uint8_t(length + 1);
    if (gScenario.length != 0 && turn > gScenario.length) return 0;
    // Length 0 means no fixed end. The first chance comes on turn 22, when a draw of 9 gives 31,
    // and turn 31 ends the battle on any draw.
    if (gScenario.length == 0 && RandomBelow(10) + turn > 30) return 0;
    return 1;
}

// The result indexes the ten loss columns, so it must stay within 0..9. The listed aircraft are
// picked out before the general air test, and a category above 7 falls back to 0.
int16_t LossCategory(uint8_t c) {
    switch (c) {
    case kClassFighterBomber:
    case kClassLevelBomber:
    case kClassSeadAircraft:
    case kClassGunshipAircraft:
    case kClassCoinFighter:
    case kClassCoinBomber:
        return 8;
    default:
        break;
    }
    if (classMoveClass[c] == kMoveAir) return 9;
    const uint8_t cat = classCategory[c];
    return cat <= 7 ? cat : 0;
}

void ScoreBattle() {
    if (gGameAbandoned == 1) return;
    MenuClearActive();
    for (int s = 0; s < 2; ++s) {
        gScenario.battleMenLost[s] = 0;
        for (int k = 0; k < 10; ++k)
            gScenario.battleLosses[s][k] = 0;
        gScenario.score[s] = 0;
    }
    for (int k = 0; k < kVictoryHexes; ++k)
        if (gScenario.vhOwner[k] < 2) gScenario.score[gScenario.vhOwner[k]] += gScenario.vhValue[k];
    // Taken while the scores hold victory hex values only, before any unit points are added. A tie
    // goes to side 1.
    const int holder = gScenario.score[0] > gScenario.score[1] ? 0 : 1;

    const int count = gUnitCount < kUnitSlots ? gUnitCount : kUnitSlots;
    for (int u = 0; u < count; ++u) {
        UnitRecord& r = gUnit[u];
        if (r.inUse != 1) continue;
        // The cap keeps a damaged unit from scoring more than its destruction would.
        if (r.damage > r.cost) r.damage = r.cost;
        // Has to finish before the next loop, which reads the status to choose between damage and
        // full cost.
        if (r.status == kStatusAbandoned && gLoc[u].owner != holder) DestroyUnit(int16_t(u), 1, -1);
    }
    for (int u = 0; u < count; ++u) {
        const UnitRecord& r = gUnit[u];
        if (r.inUse != 1 || r.side > 1) continue;
        // The cast turns a negative x into a large number, so one comparison rejects both ends.
        const bool onMap = uint16_t(gLoc[u].x) < uint32_t(gMaxX);
        if (!(r.flying || r.offMap || onMap || !r.crewed || r.carriedBy >= 0)) continue;
        const int side = r.side, enemy = 1 - side;
        const int16_t category = LossCategory(r.unitClass);
        if (r.unitClass != kClassCrew && r.unitType != 0xFFFF) {
            uint32_t men = r.hitsTaken;
            // A linked crew's casualties count with its vehicle. Crew units are skipped by the
            // test above, so the same men are not added twice.
            if (r.crewLink < kUnitSlots) men += gUnit[r.crewLink].hitsTaken;
            gScenario.battleMenLost[side] += men;
            gScenario.totalMenLost[side] = int16_t(gScenario.totalMenLost[side] + int32_t(men));
        }
        if (r.status < kStatusDestroyed) {
            // A unit that cost 120 and took 30 damage gives the enemy 30; once destroyed it gives
            // the full 120 and enters the loss tables.
            if (r.damage > 0) gScenario.score[enemy] += r.damage;
        } else if (r.status <= kStatusDestroyedBurning) {
            gScenario.score[enemy] += r.cost;
            gScenario.battleLosses[side][category] += 1;
            gScenario.totalLosses[side][category] += 1;
        }
    }
    if (CheatResultForced()) {
        // Fed to VictoryLevels, these pairs give side 0 the levels 2, 1, -2, -1 and 0. Only the
        // scores are replaced; the losses stay as counted.
        static const uint32_t kForced[5][2] = {{2000, 0}, {2000, 500}, {0, 2000}, {500, 2000}, {1000, 1000}};
        gScenario.score[0] = kForced[gForcedResult - 1][0];
        gScenario.score[1] = kForced[gForcedResult - 1][1];
        gForcedResult = 0;
    }
    BattleReportScreen();
    MenuClearActive();
}

// Levels run from -2 to 2, and side 1 gets the negative of side 0. 800 to 100 gives 2 and 2000 to
// 500 gives 1, while exactly double, 1000 to 500, is still 0, as is 0 to 0. The 64-bit copies keep
// the multiplications from overflowing.
void VictoryLevels(uint32_t s0, uint32_t s1, int16_t& l0, int16_t& l1) {
    const uint64_t a = s0, b = s1;
    if (double(s0) > 7.99 * double(s1)) {
        l0 = 2;
    } else if (a > 2 * b) {
        l0 = 1;
    } else if (8 * a < b) {
        l0 = -2;
    } else if (2 * a < b) {
        l0 = -1;
    } else {
        l0 = 0;
    }
    l1 = int16_t(-l0);
}
