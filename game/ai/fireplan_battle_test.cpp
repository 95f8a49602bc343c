// The computer's fire planning in a headless battle of the sample forces, both sides computer
// played: the pre-battle plan, then before each side's turn its mortar smoke, spotters' targets and
// the review of running missions; the end of each turn lands them.
#include <gtest/gtest.h>

#include <array>

#include "game/ai/computerturn.h"
#include "game/ai/fireplan.h"
#include "game/ai/smoke.h"
#include "game/ai/spotters.h"
#include "game/ai/targetchoice.h"
#include "game/turn/battle_fixture.h"
#include "game/turn/offmap.h"

namespace {

// A spotter is an inUse unit with men, on the map, neither carried nor still awaited as a
// reinforcement. Dive attack classes and class 215 are ruled out before the last line, so even in
// formation slot 0 they do not count.
bool IsSpotter(int16_t u) {
    const UnitRecord& r = gUnit[u];
    if (r.inUse != 1 || r.men == 0 || r.reinforceTurn != 0 || r.carriedBy >= 0 ||
        !IsOnMap(gLoc[u].x, gLoc[u].y))
        return false;
    if (kDiveAttackClasses.Has(r.unitClass) || r.unitClass == 215) return false;
    return r.formationSlot == 0 || kObserverClasses.Has(r.unitClass);
}

bool HasHexMission(const UnitRecord& r) {
    return r.inUse == 1 &&
           (r.fireOrder == kOrderBombard || r.fireOrder == kOrderSmoke || r.fireOrder == kOrderMines);
}

// Smoke, HE and AP of all four weapon slots go into one sum, so a mission fired with any of them
// lowers it. Only the drop between two calls matters, not the size.
int32_t Rounds(const UnitRecord& r) {
    int32_t n = r.smokeAmmo;
    for (int s = 0; s < 4; ++s)
        n += r.ammo[s][kAmmoHE] + r.ammo[s][kAmmoAP];
    return n;
}

// Bookkeeping between planning and firing. planned marks a unit whose mission is counted but not
// yet seen to fire, and rounds holds its ammunition at the last Note.
struct Planning {
    std::array<bool, kUnitSlots> planned{};
    std::array<int32_t, kUnitSlots> rounds{};
    int missions = 0, landed = 0;
    std::string offMap;

    void Note() {
        for (int16_t u = 0; u < gUnitCount; ++u) {
            const UnitRecord& r = gUnit[u];
            if (!HasHexMission(r)) continue;
            // A mission that stays on a unit over several calls counts once. After CountLanded
            // clears the mark, a hex mission found on the unit counts as a new one.
            if (!planned[size_t(u)]) ++missions;
            planned[size_t(u)] = true;
            rounds[size_t(u)] = Rounds(r);
            // Targets must keep off the outermost hexes: on a map 100 wide, columns 1 to 98 pass.
            if (r.targetX < 1 || r.targetX > gMaxX - 2 || r.targetY < 1 || r.targetY > gMaxY - 2)
                offMap += "unit " + std::to_string(u) + " ";
        }
    }
    // A planned unit that has spent rounds since fired its mission.
    void CountLanded() {
        // Must run before the next Note, which overwrites rounds and would hide what was spent.
        for (int16_t u = 0; u < gUnitCount; ++u)
            if (planned[size_t(u)] && Rounds(gUnit[u]) < rounds[size_t(u)]) {
                ++landed;
                planned[size_t(u)] = false;
            }
    }
    void Side(int16_t side) {
        PlanMortarSmokeScreen(side);
        for (int16_t u = 0; u < gUnitCount; ++u) {
            if (gUnit[u].side != side || !IsSpotter(u)) continue;
            // The roll stands first, so each spotter uses up one draw whatever the mission of its
            // side.
            if (RandomBelow(4) == 0 && gScenario.mission[side] <= kMissionAdvance) {
                PlanAttackSupportFire(u);
                SmokeTowardMainThreat(u);
            }
            ChooseSpotterTarget(u);
        }
        ReviewBombardMissions(side);
        // Noted after the review, so only the orders it leaves standing are recorded.
        Note();
    }
};

TEST(FirePlanBattle, MissionsArePlannedAndLandInAComputerAgainstComputerBattle) {
    battletest::HeadlessBattle battle;
    for (uint32_t seed : {1u, 2u, 3u}) {
        battletest::BattleSetup setup;
        setup.seed = seed;
        setup.unitsPerSide = 200;
        battle.Start(setup);
        gCompSide = 3;
        std::memset(gFormCon, 1, sizeof gFormCon);
        Planning plan;
        PlanComputerBombardment(0);
        PlanComputerBombardment(1);
        plan.Note();
        const int preBattle = plan.missions;
        // The callback of Run plans for the side that moves next, so the first turn of side 0 has
        // to be planned here.
        plan.Side(0);
        const std::string broken = battle.Run(8, [&](int16_t side, int turn) {
            plan.CountLanded();
            const int16_t next = int16_t(1 - side);
            const uint8_t now = gScenario.turn;
            // Planning sees the turn in which the next side will move: after side 0 in turn 3 that
            // is still 3, after side 1 it is 4. The old value is put back so that the battle's own
            // count is not disturbed.
            gScenario.turn = uint8_t(side == 0 ? turn : turn + 1);
            plan.Side(next);
            gScenario.turn = now;
            return battletest::HeadlessBattle::BrokenInvariants();
        });
        EXPECT_EQ(broken, "") << seed;
        EXPECT_GT(preBattle, 0) << seed;
        EXPECT_GT(plan.missions, preBattle) << seed << ": the turns plan missions of their own";
        EXPECT_GT(plan.landed, 0) << seed;
        EXPECT_EQ(plan.offMap, "") << seed << ": no target beyond the inner map";
        std::printf("seed %u: %d missions planned (%d before the battle), %d landed\n", seed, plan.missions,
                    preBattle, plan.landed);
    }
}

// Shared by ComputerOrders, which receives nothing but the side, and the test that reads the
// counts.
Planning gPlan;

void ComputerOrders(int16_t side) {
    gCompSide = 3;
    // Runs once at the start of each seeded battle, before the first computer turn.
    if (gScenario.turn == 1 && side == 0) ResetComputerPlayerForBattle();
    ComputerTurn(side);
    gPlan.Note();
}

// The same with the computer turn itself giving every order.
TEST(FirePlanBattle, TheComputerTurnPlansMissionsThatLand) {
    battletest::HeadlessBattle battle;
    for (uint32_t seed : {1u, 2u, 3u}) {
        battletest::BattleSetup setup;
        setup.seed = seed;
        setup.unitsPerSide = 150;
        setup.orders = ComputerOrders;
        battle.Start(setup);
        gCompSide = 3;
        // Emptied for each seed; counts left from the battle before could otherwise satisfy the
        // checks.
        gPlan = Planning{};
        PlanComputerBombardment(0);
        PlanComputerBombardment(1);
        gPlan.Note();
        const int preBattle = gPlan.missions;
        const std::string broken = battle.Run(8, [&](int16_t, int) {
            gPlan.CountLanded();
            return battletest::HeadlessBattle::BrokenInvariants();
        });
        EXPECT_EQ(broken, "") << seed;
        EXPECT_GT(gPlan.missions, preBattle) << seed;
        EXPECT_GT(gPlan.landed, 0) << seed;
        EXPECT_EQ(gPlan.offMap, "") << seed;
        std::printf("computer turn, seed %u: %d missions planned (%d before the battle), %d landed\n", seed,
                    gPlan.missions, preBattle, gPlan.landed);
    }
}

} // namespace
