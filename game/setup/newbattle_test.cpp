#include "game/setup/newbattle.h"

#include <gtest/gtest.h>

#include "game/setup/setupfixture.h"

namespace {

using namespace setuptest;

class NewBattleTest : public BattleFlow {};

TEST_F(NewBattleTest, ComputerAgainstComputerRunsTheWholeBattleInOneCall) {
    gCompSide = 3;
    gCompBuy[0] = gCompBuy[1] = 1;
    gCompDeploy[0] = gCompDeploy[1] = 1;
    gOnStandIn = [](const std::string& name, int side) {
        if (name == "BuyForceFromPickLists") Force(int16_t(side), int16_t(side * 10), 4);
    };
    ContinueReport();
    PlayNewBattle();
    const std::string start =
        "BattleSetupScreen ChooseStartingMapSides SetUpBattleLocation BuyForceFromPickLists(0) UnitListPanel "
        "SecurityMenuScreen(0) BuyForceFromPickLists(1) UnitListPanel SecurityMenuScreen(1) "
        "PlaceAllUnitsAtStartEdges(-1) ComputerDeploySide(1) ComputerDeploySide(0) EntrenchSide(0) "
        "EntrenchSide(1) ResetSightingAndAirUnits PlanComputerBombardment(0) FlySpottingRuns(0) "
        "PlanComputerBombardment(1) FlySpottingRuns(1) EndSideTurn(0) EndSideTurn(1) ComputerTurn(0) "
        "EndSideTurn(0) ComputerTurn(1) EndSideTurn(1) ComputerTurn(0) ";
    EXPECT_EQ(gStandInCalls.substr(0, start.size()), start);
    EXPECT_EQ(gScenario.phase, 5);
    EXPECT_EQ(Count("OrdersPhaseMenu"), 0) << "no menus while nobody takes over";
    // The last turn ended after side 0's orders: side 1 gave none in it.
    EXPECT_EQ(Count("ComputerTurn(0)"), Count("ComputerTurn(1)") + 1);
    EXPECT_EQ(Count("ComputerTurn(0)"), int(gScenario.turn) - 1) << "the turn counter passed the length";
    EXPECT_GT(gScenario.turn, gScenario.length);
    EXPECT_GE(gScenario.length, 15);
    EXPECT_EQ(Count("EntrenchSide(0)"), 1);
}

} // namespace
