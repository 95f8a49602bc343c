#include "game/setup/newbattle.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/common/prefs.h"
#include "game/setup/battleend.h"
#include "game/setup/setupfixture.h"
#include "game/shell/random.h"
#include "game/shell/text.h"
#include "testkit/testkit.h"

namespace {

using namespace setuptest;

class NewBattleTest : public BattleFlow {};

TEST_F(NewBattleTest, ComputerAgainstComputerRunsTheWholeBattleInOneCall) {
    gCompSide = 3;
    gCompBuy[0] = gCompBuy[1] = 1;
    gCompDeploy[0] = gCompDeploy[1] = 1;
    // The purchase is the computer's own; the bought list is shown right after it.
    gOnStandIn = [](const std::string& name, int) {
        if (name == "UnitListPanel") Force(gCurrentPlayer, int16_t(gCurrentPlayer * 10), 4);
    };
    ContinueReport();
    PlayNewBattle();
    const std::string start =
        "BattleSetupScreen SetUpBattleLocation UnitListPanel "
        "SecurityMenuScreen(0) UnitListPanel SecurityMenuScreen(1) "
        "PlaceAllUnitsAtStartEdges(-1) ComputerDeploySide(1) ComputerDeploySide(0) EntrenchSide(0) "
        "EntrenchSide(1) ComputerTurn(0) "
        "ComputerTurn(1) ComputerTurn(0) ";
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

TEST_F(NewBattleTest, TwoPlayersAtOneMachineInThreeCallsThroughSavedGames) {
    gCompSide = 2;
    gPurchaseMode = 2;
    gOnStandIn = [](const std::string& name, int side) {
        if (name == "SetUpBattleLocation") gScenario.length = 3;
        if (name == "PurchaseScreen") {
            Force(int16_t(side), int16_t(side * 10), 4);
            gSpent = 400;
        }
    };
    // Call 1: set-up and side 0's purchase, saved at phase 6.
    SaveInRow(3);
    PlayNewBattle();
    EXPECT_EQ(gStandInCalls, "BattleSetupScreen SetUpBattleLocation PurchaseScreen(0) "
                             "SecurityMenuScreen(0) ");
    EXPECT_EQ(gPbemSlot, 3);
    ForgetTheGame();
    ASSERT_TRUE(LoadSavedGameSlot(3, false));
    EXPECT_EQ(gScenario.phase, 6);
    EXPECT_EQ(gScenario.length, 3);

    // Call 2: side 1's purchase (Defend: 400 x 4 / 10) and deployment, saved at phase 7.
    gStandInCalls.clear();
    gOnStandIn = [](const std::string& name, int side) {
        if (name == "PurchaseScreen") {
            EXPECT_EQ(gAllowed, 160);
            Force(int16_t(side), int16_t(side * 10), 4);
        }
    };
    SaveInRow(3);
    PlayNewBattle();
    EXPECT_EQ(gStandInCalls, "PurchaseScreen(1) PlaceAllUnitsAtStartEdges(-1) DeployPhaseMenu(1) ");
    ForgetTheGame();
    ASSERT_TRUE(LoadSavedGameSlot(3, false));
    EXPECT_EQ(gScenario.phase, 7);
    EXPECT_EQ(CountUnits(1), 4);

    // Call 3: side 0's deployment and the whole battle; on this road nobody digs in.
    gStandInCalls.clear();
    gOnStandIn = nullptr;
    ContinueReport();
    PlayNewBattle();
    const std::string start =
        "PlaceAllUnitsAtStartEdges(-1) PlaceAllUnitsAtStartEdges(-1) DeployPhaseMenu(0) "
        "OrdersPhaseMenu(0) ";
    EXPECT_EQ(gStandInCalls.substr(0, start.size()), start);
    EXPECT_EQ(Count("EntrenchSide"), 0);
    EXPECT_EQ(Count("OrdersPhaseMenu(0)"), Count("ComputerTurn(0)"));
    EXPECT_EQ(Count("OrdersPhaseMenu(1)"), Count("ComputerTurn(1)"));
    EXPECT_GE(Count("OrdersPhaseMenu(0)"), 3);
    EXPECT_EQ(gScenario.phase, 5);
}

TEST_F(NewBattleTest, AGameResumedDuringSideOnesDeploymentDigsInOnceAfterBothDeployments) {
    gCompSide = 2;
    gScenario.phase = 10;
    Force(0, 0, 3);
    Force(1, 10, 3);
    gScenario.length = 1;
    gScenario.keepCore = 1;
    ContinueReport();
    PlayNewBattle();
    const std::string start =
        "DeployPhaseMenu(1) PlaceAllUnitsAtStartEdges(-1) DeployPhaseMenu(0) EntrenchSide(0) "
        "EntrenchSide(1) ";
    EXPECT_EQ(gStandInCalls.substr(0, start.size()), start);
    EXPECT_EQ(Count("EntrenchSide"), 2);
}

TEST_F(NewBattleTest, PbemThroughAlternatingTurnFiles) {
    gCompSide = 2;
    gTestPassword[0] = "one";
    gTestPassword[1] = "two";
    gOnStandIn = [](const std::string& name, int side) {
        if (name == "SetUpBattleLocation") gScenario.length = 2;
        if (name == "PurchaseScreen") Force(int16_t(side), int16_t(side * 10), 3);
    };
    auto load = [&](int wantPhase) {
        ForgetTheGame();
        ASSERT_TRUE(LoadSavedGameSlot(5, true));
        gPbemSlot = 5;
        EXPECT_EQ(gScenario.phase, wantPhase);
        gStandInCalls.clear();
    };
    // Player 1: set-up, side 0's purchase and password: the PBEM file at phase 6.
    SaveInRow(5);
    PlayNewBattle();
    EXPECT_EQ(gPbemSlot, 5);
    load(6);
    // Player 2: side 1's purchase and password, the line-up, side 1's deployment: the file at phase 2.
    PlayNewBattle();
    EXPECT_EQ(gStandInCalls, "PurchaseScreen(1) SecurityMenuScreen(1) PlaceAllUnitsAtStartEdges(-1) "
                             "SavePbemTurn(1) DeployPhaseMenu(1) SavePbemTurn(0) ");
    load(2);
    // Player 1: side 0's deployment, the pre-battle pass and side 0's turn 1: the turn file at phase 4.
    PlayNewBattle();
    EXPECT_EQ(gStandInCalls, "DeployPhaseMenu(0) EntrenchSide(0) EntrenchSide(1) SavePbemTurn(1) "
                             "OrdersPhaseMenu(0) ComputerTurn(0) ");
    load(4);
    EXPECT_EQ(gScenario.turn, 1);
    // Player 2: side 1's turn 1: the file at phase 3, turn 2.
    PlayNewBattle();
    EXPECT_EQ(gStandInCalls, "OrdersPhaseMenu(1) ComputerTurn(1) ");
    load(3);
    EXPECT_EQ(gScenario.turn, 2);
    // Player 1: the last turn ends after side 0's orders; side 1's turn still goes to player 2.
    PlayNewBattle();
    EXPECT_EQ(gStandInCalls, "OrdersPhaseMenu(0) ComputerTurn(0) ");
    load(4);
    // Player 2 plays it and scores the battle once: the file at phase 8 with the result.
    ContinueReport();
    PlayNewBattle();
    EXPECT_EQ(gStandInCalls, "OrdersPhaseMenu(1) ComputerTurn(1) ");
    load(8);
    EXPECT_EQ(gScenario.turn, 99);
    int16_t level0 = 9, level1 = 9;
    VictoryLevels(gScenario.score[0], gScenario.score[1], level0, level1);
    EXPECT_EQ(+gScenario.lastResult[0], level0) << "the levels travel with the scores";
    // Player 1 loads it: only the report, its totals as saved.
    gScenario.totalLosses[0][1] = 2;
    gScenario.totalMenLost[0] = 11;
    ContinueReport();
    PlayNewBattle();
    EXPECT_EQ(gStandInCalls, "");
    EXPECT_EQ(+gScenario.totalLosses[0][1], 2u);
    EXPECT_EQ(+gScenario.totalMenLost[0], 11);
}

TEST_F(NewBattleTest, APbemBattleEndedAfterSideZerosTurnIsScoredOnce) {
    gCompSide = 2;
    std::snprintf(gEmail.password[1], kPasswordLength, "two");
    gScenario.phase = 3;
    gScenario.turn = 3;
    gScenario.length = 10;
    gPbemSlot = 6;
    Force(0, 0, 3);
    Force(1, 10, 3);
    gOnStandIn = [](const std::string& name, int) {
        if (name == "ComputerTurn") gScenario.turn = 99;
    };
    ContinueReport();
    PlayNewBattle();
    EXPECT_EQ(gStandInCalls, "OrdersPhaseMenu(0) ComputerTurn(0) ");
    EXPECT_EQ(gScenario.phase, 9) << "scored at phase 8, saved at 9, and not scored again";
    ForgetTheGame();
    ASSERT_TRUE(LoadSavedGameSlot(6, true));
    EXPECT_EQ(gScenario.phase, 9);
}

TEST_F(NewBattleTest, ATournamentFromPhase222) {
    gCompSide = 2;
    gPbemBlock.turnState = 1;
    std::snprintf(gEmail.password[0], kPasswordLength, "org");
    gTestPassword[0] = nullptr;
    gTestPassword[1] = "two";
    gScenario.phase = 222;
    gScenario.keepCore = 1;
    gScenario.length = 10;
    gPbemSlot = 4;
    Force(0, 0, 3);
    Force(1, 10, 3);
    auto load = [&](int wantPhase) {
        ForgetTheGame();
        ASSERT_TRUE(LoadSavedGameSlot(4, true));
        gPbemSlot = 4;
        EXPECT_EQ(gScenario.phase, wantPhase);
        EXPECT_TRUE(IsTournamentGame());
        gStandInCalls.clear();
    };
    PlayNewBattle();
    EXPECT_EQ(gStandInCalls, "SavePbemTurn(0) ");
    load(6);
    PlayNewBattle();
    EXPECT_EQ(gStandInCalls,
              "SecurityMenuScreen(1) PlaceAllUnitsAtStartEdges(-1) SavePbemTurn(1) SavePbemTurn(0) ")
        << "no purchase and no deployment";
    load(2);
    PlayNewBattle();
    EXPECT_EQ(gStandInCalls, "EntrenchSide(0) EntrenchSide(1) SavePbemTurn(1) "
                             "OrdersPhaseMenu(0) ComputerTurn(0) "
                             "");
    load(4);
    EXPECT_EQ(CountUnits(0), 3);
}

TEST_F(NewBattleTest, ASideWithAPasswordDeploysBehindItsGate) {
    gCompSide = 2;
    gCompDeploy[0] = 1;
    SetPbemPassword(0, "one");
    SetPbemPassword(1, "two");
    gScenario.phase = 2;
    gScenario.length = 2;
    gPbemSlot = 5;
    Force(0, 0, 2);
    Force(1, 10, 2);
    gStandInOrdersAnswer = false; // the orders gate refuses: the loop stops there
    PlayNewBattle();
    EXPECT_EQ(gStandInCalls.substr(0, 19), "DeployPhaseMenu(0) ");
    EXPECT_EQ(Count("ComputerDeploySide"), 0);
    EXPECT_EQ(Count("ComputerTurn"), 0) << "a refused orders gate: no computer turn";
}

TEST_F(NewBattleTest, SideOnesPointsByMissionHeldWide) {
    struct Case {
        uint8_t mission0, mission1;
        uint16_t allowed, spent, point1;
        uint16_t want;
    } cases[] = {
        {kMissionAssault, kMissionAssault, 5000, 1000, 0, 2500},
        {kMissionAssault, kMissionAdvance, 5000, 1000, 0, 2000},
        {kMissionAdvance, kMissionAdvance, 5000, 1000, 0, 1000},
        {kMissionAssault, kMissionDelay, 5000, 1000, 0, 500},
        {kMissionAssault, kMissionDefend, 5000, 1000, 0, 400},
        {kMissionDefend, kMissionAssault, 800, 1000, 0, 2000}, // spent at most what was allowed
        {kMissionDefend, kMissionAssault, 30000, 30000, 0, 65000},
        {kMissionDefend, kMissionAssault, 5000, 1000, 777, 777},
    };
    gCompSide = 0;
    gStandInPurchaseAnswer = false;
    for (const Case& c : cases) {
        gScenario.phase = 6;
        gScenario.turn = 0;
        gScenario.mission[0] = c.mission0;
        gScenario.mission[1] = c.mission1;
        gAllowed = c.allowed;
        gSpent = c.spent;
        gPref.PREF_POINT1 = c.point1;
        PlayNewBattle();
        EXPECT_EQ(gAllowed, c.want) << int(c.mission1) << " " << c.spent;
        EXPECT_EQ(gScenario.turn, 100) << "the cancelled purchase";
        EXPECT_EQ(gSpent, 0);
    }
}

TEST_F(NewBattleTest, SideZerosPointsFloorsCapsAndTheSortiesThatFollowThem) {
    struct Case {
        uint8_t mission;
        uint16_t point0;
        bool computerBuys;
        uint16_t want;
    } cases[] = {
        {kMissionAssault, 100, true, 300},      {kMissionDefend, 100, true, 150},
        {kMissionDelay, 65000, false, 32500},   {kMissionDefend, 65000, false, 26000},
        {kMissionAdvance, 65000, false, 65000},
    };
    gCompSide = 1;
    for (const Case& c : cases) {
        gScenario.phase = 0;
        gScenario.turn = 0;
        gScenario.mission[0] = c.mission;
        gPref.PREF_POINT0 = c.point0;
        gCompBuy[0] = c.computerBuys;
        uint16_t seen = 0;
        gOnStandIn = [&](const std::string& name, int) {
            if ((name == "UnitListPanel" || name == "PurchaseScreen") && gScenario.turn == 0) {
                seen = gAllowed;
                gScenario.turn = 100;
            }
        };
        gStandInPurchaseAnswer = false;
        PlayNewBattle();
        EXPECT_EQ(seen, c.want) << int(c.mission) << " " << c.point0;
    }
    // The sorties are rolled on this battle's points (at most 2999 in 1946), never on what a battle
    // before left in gAllowed: no bonus of 30 sorties.
    gScenario.phase = 0;
    gScenario.year = 46;
    gScenario.nation[0] = 12;
    gPref.PREF_POINT0 = 0;
    gOnStandIn = [](const std::string& name, int) {
        if (name == "SetUpBattleLocation") gAllowed = 65000;
        if (name == "PurchaseScreen") gScenario.turn = 100;
    };
    PlayNewBattle();
    EXPECT_LE(gAirControl[0], 22);
}

// The draws made after the battle's location, as (kind, bound); the first five are answered by
// kSortieAnswers, the rest by the generator.
std::vector<std::pair<RandomDraw, int32_t>> gDrawsAfterLocation;
constexpr int32_t kSortieAnswers[5] = {50, 9, 2, 0, 10};
int32_t AnswerAfterLocation(RandomDraw kind, int32_t bound) {
    const size_t n = gDrawsAfterLocation.size();
    gDrawsAfterLocation.emplace_back(kind, bound);
    if (n < 5) return kSortieAnswers[n];
    gRandomHook = nullptr;
    const int32_t v = kind == RandomDraw::Below   ? RandomBelow(int16_t(bound))
                      : kind == RandomDraw::OneTo ? RandomOneTo(int16_t(bound))
                                                  : RandomModulo(bound);
    gRandomHook = &AnswerAfterLocation;
    return v;
}

// The sorties are drawn where the battle's set-up rolls them, right after the location and before
// the wind and the map, and earn the bonus of this battle's points, rolled after the map. 2020, the
// U.S. Army (band 12: 0..13) against Russia (0..5): not a sortie-less battle (50), 9 against 2 leaves
// 7 to side 0, not doubled (0), and 10 of 100 adds the points bonus.
TEST_F(NewBattleTest, AirSortiesAreDrawnBeforeTheMapWithThisBattlesPointsBonus) {
    gCompSide = 1;
    gPurchaseMode = 2;
    gPref.PREF_AIR0 = gPref.PREF_AIR1 = -1;
    gStandInPurchaseAnswer = false; // the flow stops at side 0's purchase
    gDrawsAfterLocation.clear();
    static uint8_t air[2];
    static uint16_t allowed;
    gOnStandIn = [](const std::string& name, int) {
        if (name == "SetUpBattleLocation") {
            gScenario.nation[0] = 12;
            gScenario.nation[1] = 11;
            gScenario.year = 120;
            gAllowed = 0; // nothing left from an earlier battle
            gRandomHook = &AnswerAfterLocation;
        }
        if (name == "PurchaseScreen") {
            gRandomHook = nullptr;
            air[0] = gAirControl[0];
            air[1] = gAirControl[1];
            allowed = gAllowed;
        }
    };
    PlayNewBattle();
    gRandomHook = nullptr;
    ASSERT_GT(gDrawsAfterLocation.size(), 6u);
    const int32_t sortieBounds[5] = {99, 14, 6, 5, 100};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(gDrawsAfterLocation[size_t(i)].first, RandomDraw::Below) << i;
        EXPECT_EQ(gDrawsAfterLocation[size_t(i)].second, sortieBounds[i]) << i;
    }
    EXPECT_EQ(gDrawsAfterLocation[5].second, 6) << "then the wind";
    size_t points = 0;
    for (size_t i = 6; i < gDrawsAfterLocation.size() && points == 0; ++i)
        if (gDrawsAfterLocation[i].second == 2500) points = i;
    EXPECT_GT(points, 6u) << "the points are rolled after the map";
    ASSERT_GE(allowed, 7900); // 2500 at most + 74 x 100 + 500
    EXPECT_EQ(air[0], 7 + (allowed - 4000) / 2000);
    EXPECT_EQ(air[1], 0);
}

TEST_F(NewBattleTest, ExitsCancelsAndEndedGames) {
    // EXIT on the setup screen: phase 0, nothing more.
    gOnStandIn = [](const std::string& name, int) {
        if (name == "BattleSetupScreen") gStopFlag = 1;
    };
    PlayNewBattle();
    EXPECT_EQ(gStandInCalls, "BattleSetupScreen ");
    EXPECT_EQ(gScenario.phase, 0);

    // EXIT GAME in the orders-phase menu: the game is abandoned, nothing is scored or shown.
    gStandInCalls.clear();
    gCompSide = 1;
    gScenario.phase = 3;
    gScenario.turn = 4;
    gScenario.length = 10;
    Force(0, 0, 3);
    Force(1, 10, 3);
    gScenario.score[0] = 5;
    gOnStandIn = [](const std::string& name, int) {
        if (name == "OrdersPhaseMenu") {
            gScenario.turn = 99;
            gGameAbandoned = 1;
        }
    };
    PlayNewBattle();
    EXPECT_EQ(gStandInCalls, "OrdersPhaseMenu(0) ");
    EXPECT_EQ(gScenario.phase, 5);
    EXPECT_EQ(+gScenario.score[0], 5u);

    // Three wrong passwords: back at once, phase and turn kept, nothing saved.
    gStandInCalls.clear();
    gScenario.phase = 4;
    gScenario.turn = 4;
    gStandInOrdersAnswer = false;
    gCompSide = 0;
    gOnStandIn = nullptr;
    PlayNewBattle();
    EXPECT_EQ(gStandInCalls, "OrdersPhaseMenu(1) ");
    EXPECT_EQ(gScenario.phase, 4);
    EXPECT_EQ(gScenario.turn, 4);
}

TEST_F(NewBattleTest, TheComputerPlayingBothSidesHandsOverTheMenuOnAKey) {
    gCompSide = 3;
    gScenario.phase = 3;
    gScenario.turn = 1;
    gScenario.length = 2;
    gScenario.keepCore = 1;
    Force(0, 0, 3);
    Force(1, 10, 3);
    gTakeOverRequested = 1; // kept by a call that resumes at phase 3
    ContinueReport();
    PlayNewBattle();
    const std::string start = "OrdersPhaseMenu(0) ComputerTurn(0) ComputerTurn(1) ";
    EXPECT_EQ(gStandInCalls.substr(0, start.size()), start);
    EXPECT_EQ(Count("OrdersPhaseMenu"), 1) << "the computer turn cleared the request";
    EXPECT_EQ(Count("ComputerTurn"), 3) << "turn 2 ends after side 0's orders";

    gStandInCalls.clear();
    gScenario.phase = 4;
    gScenario.turn = 1;
    gTakeOverRequested = 1; // cleared on the way into the loop from any other phase
    ContinueReport();
    PlayNewBattle();
    EXPECT_EQ(Count("OrdersPhaseMenu"), 0);
}

// A player who reads the notice of a side without units and then presses a key; its frame is saved.
std::string gNotice;
void NoticeReader(gfx::Pane*, int16_t, int16_t, const uint8_t*, const char* text) {
    if (!text) return;
    gNotice += std::string(text) + "\n";
    if (std::string(text).find("Press a key to go on.") == std::string::npos) return;
    // A look at the notice while it waits, then the key.
    sc::Wait(50);
    sc::Call([] { EXPECT_FALSE(testkit::SaveLastFrame("no_forces_notice").empty()); });
    sc::Key(winsys::VK_RETURN);
}

// A side whose purchase left it no unit (its nation has no order of battle in the folder, as this
// one has none) cannot fight: the player is told so in plain words, and after a key the set-up screen
// comes back instead of a battle against nobody.
TEST_F(NewBattleTest, ASideThatBoughtNothingIsToldAndTheSetUpScreenComesBack) {
    gCompSide = 1;
    gCompBuy[0] = 0;
    gCompBuy[1] = 1;
    static int setUps;
    setUps = 0;
    sc::KeepFrames(1);
    CentreLayoutPanes(ox, oy); // the screens before the purchase have laid the screen out
    gNotice.clear();
    gOnStandIn = [](const std::string& name, int side) {
        if (name == "BattleSetupScreen") {
            gScenario.nation[0] = 7;
            gScenario.nation[1] = 30;
            if (++setUps == 2) gStopFlag = 1; // the player leaves the second time
        }
        if (name == "PurchaseScreen") Force(int16_t(side), 0, 4);
    };
    gTextDrawHook = NoticeReader;
    PlayNewBattle();
    gTextDrawHook = nullptr;
    EXPECT_EQ(gStandInCalls, "BattleSetupScreen SetUpBattleLocation PurchaseScreen(0) SecurityMenuScreen(0) "
                             "UnitListPanel BattleSetupScreen ");
    EXPECT_NE(gNotice.find("Player 2 (Canada) has no units for this battle:"), std::string::npos) << gNotice;
    EXPECT_NE(gNotice.find("the game folder holds no order of battle for Canada."), std::string::npos);
    EXPECT_NE(gNotice.find("Choose other nations or another date.  Press a key to go on."),
              std::string::npos);
    EXPECT_EQ(gScenario.phase, 0) << "no battle was set up";
    EXPECT_EQ(CountUnits(1), 0);
}

// A stored battle with an empty side (a scenario or saved game made without one) is not fought and
// not scored: the notice before anyone deploys or moves, then back to the menu. A tournament's
// first turn file is not written either.
TEST_F(NewBattleTest, AStoredBattleAgainstNobodyIsNotFoughtOrScored) {
    for (uint8_t phase : {1, 2, 3, 222}) {
        SCOPED_TRACE(int(phase));
        gStandInCalls.clear();
        gCompSide = 1;
        gScenario.phase = phase;
        gScenario.turn = 0;
        gScenario.nation[1] = 11;
        gScenario.keepCore = 1;
        Force(0, 0, 3);
        CentreLayoutPanes(ox, oy);
        gNotice.clear();
        gTextDrawHook = NoticeReader;
        PlayNewBattle();
        gTextDrawHook = nullptr;
        EXPECT_EQ(gStandInCalls, "") << "no deployment, no orders, no computer turn";
        EXPECT_NE(gNotice.find("Player 2 (Russia) has no units for this battle:"), std::string::npos)
            << gNotice;
        EXPECT_NE(gNotice.find("The battle cannot be fought.  Press a key to go on."), std::string::npos);
        EXPECT_EQ(gScenario.phase, phase) << "not scored";
        EXPECT_EQ(gScenario.turn, 100);
        EXPECT_EQ(+gScenario.score[0], 0u);
    }
}

} // namespace
