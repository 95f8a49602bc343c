/*
 * Checks the order in which RunPbemCampaign calls its screens and battle steps, with doubles in
 * their place. Each logging double adds its name and argument to one call log, while gScript tells
 * the doubles what to answer and keeps what they saw. A test starts a new campaign or sets a phase
 * and turn by hand, does a run, and compares the whole log and the phase left behind. The
 * scenario, game mode and passwords are globals, so successive runs in a test carry on one
 * campaign without a game file passing between them.
 */
#include "game/campaign/pbemdriver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/campaign/campaignforce_fixture.h"
#include "game/campaign/campaignscreen_fixture.h"
#include "game/campaign/gamemodes.h"
#include "game/campaign/pbemscreens.h"
#include "game/common/battlestate.h"
#include "game/files/pbem.h"
#include "game/files/pbemslots.h"
#include "game/shell/settings.h"

namespace {

using namespace campaign_test;

// What the doubles answer and what they saw.
struct Script {
    // The defaults let a run go through to its end, so a test sets just the answer that differs,
    // and assigning {} brings the defaults back.
    bool handOver = true;
    bool setup = true;
    bool purchase = true;
    bool player2Purchase = true;
    bool battlePurchase = true;
    bool ordersAnswer = true;
    bool finishLater = false;
    bool exitGame = false; // the orders menu ends the battle through EXIT GAME
    int16_t result = 1;    // side 0's result of the scoring
    // The forced result as it stood when the scoring was called, copied before the double clears
    // it.
    uint8_t forcedAtScore = 0;
    int saves = 0;
    // pbemPending at the latest save. A run with several saves overwrites it, so it shows what the
    // file handed on would carry.
    uint8_t byteAtSave = 0;
};
Script gScript;

// The default argument marks a call without one, which the expected strings show as a bare name:
// "SetupScreen" against "HandOver(0)".
void Log(const char* name, int a = -32768) {
    StandInLog(name, a);
}

// The table holds plain function pointers, so the lambdas cannot capture and reach the test's
// wishes through the global gScript. Every entry is filled, so no run can call a null pointer.
PbemCampaignCalls Doubles() {
    PbemCampaignCalls c{};
    c.handOver = [](int16_t side) {
        Log("HandOver", side);
        return gScript.handOver;
    };
    c.message = [](int16_t m) { Log("Message", m); };
    c.setupScreen = [] {
        Log("SetupScreen");
        // Two battles planned and an end date ten years off: the first scoring must lead on to
        // another battle, and the count of battles, not the date, ends the campaign.
        ScenarioRecord& s = gScenario;
        s.campaignNations[0] = s.campaignNations[1] = kForceNation;
        s.startYear = 80;
        s.month = 6;
        s.year = 80;
        s.endMonth = 12;
        s.endYear = 90;
        s.dateStep = 250;
        s.battlesPlanned = 2;
        return gScript.setup;
    };
    c.securityMenu = [](int16_t side) {
        Log("SecurityMenu", side);
        SetPbemPassword(side, side == 0 ? "alpha" : "bravo");
    };
    // Logs no Save and leaves gScript.saves alone, so the run that starts a campaign shows
    // SaveList(1) where later runs show Save.
    c.saveList = [](bool pbem) {
        Log("SaveList", pbem);
        gPbemSlot = 5;
        return true;
    };
    c.purchase = [](int16_t side) {
        Log("Purchase", side);
        return gScript.purchase;
    };
    c.player2Purchase = [] {
        Log("Player2Purchase");
        return gScript.player2Purchase;
    };
    c.battlePurchase = [](bool user) {
        Log("BattlePurchase", user);
        return gScript.battlePurchase;
    };
    c.chooseMissions = [] { Log("ChooseMissions"); };
    c.setUpLocation = [] { Log("SetUpLocation"); };
    c.generateMap = [] { Log("GenerateMap"); };
    c.rebuild = [](int16_t side) { Log("Rebuild", side); };
    c.placeSide = [](int16_t side) { Log("PlaceSide", side); };
    c.deployMenu = [](int16_t side) { Log("Deploy", side); };
    c.ordersMenu = [](int16_t side) {
        Log("Orders", side);
        // Both flags act through globals while the answer stays true: the driver has to look at
        // gPbemFinishLater and the turn after the menu returns, not at the answer alone.
        if (gScript.finishLater) gPbemFinishLater = 1;
        if (gScript.exitGame) gScenario.turn = 99;
        return gScript.ordersAnswer;
    };
    c.computerTurn = [](int16_t side) { Log("ComputerTurn", side); };
    c.endSideTurn = [](int16_t side) { Log("EndSideTurn", side); };
    c.planBombardment = [](int16_t side) { Log("PlanBombardment", side); };
    c.scoreBattle = [] {
        Log("ScoreBattle");
        gScript.forcedAtScore = gForcedResult;
        gForcedResult = 0;
        gScenario.lastResult[0] = gScript.result;
        gScenario.lastResult[1] = int16_t(-gScript.result);
    };
    c.battleReport = [] { Log("BattleReport"); };
    c.summary = [](bool finished) { Log("Summary", finished); };
    c.save = [](int16_t side, int16_t force) {
        Log("Save", side);
        EXPECT_EQ(force, 1);
        ++gScript.saves;
        gScript.byteAtSave = gScenario.pbemPending;
        return PbemSaveResult::kSaved;
    };
    return c;
}

class PbemDriver : public CampaignScreen {
  protected:
    // Builds the call table anew for each test, so a double replaced by one test does not reach
    // the next. The game mode is not set here; each test sets it or calls UnderWay.
    void SetUp() override {
        CampaignScreen::SetUp();
        WriteForceNation();
        ResetCampaignForce();
        gEmail = {};
        gScript = {};
        gPbemCalls = Doubles();
        gForcedResult = 0;
        gPbemFinishLater = 0;
        gGameAbandoned = 0;
        FLAGCheatOn = 0;
        gPbemSlot = 5;
    }
    void TearDown() override {
        gPbemCalls = DefaultPbemCampaignCalls();
        gEmail = {};
        gCampNum = 0;
        FLAGCheatOn = 0;
        CampaignScreen::TearDown();
    }
    // One run; returns its calls.
    static std::string Run() {
        // Empties the log first, so the string returned belongs to this run alone. The scenario is
        // left as the run made it, ready for the next one.
        gStandInCalls.clear();
        RunPbemCampaign();
        return gStandInCalls;
    }
    // A campaign under way at the phase and turn.
    static void UnderWay(uint8_t phase, uint8_t turn, uint8_t length = 22) {
        // Leaves battlesFought, the victory counts and pbemPending as they were; a test that
        // depends on them sets them after this call. Five planned battles keep one scored battle
        // from ending the campaign.
        gCampNum = kModePbemCampaign;
        gScenario.setupDone = 1;
        gScenario.phase = phase;
        gScenario.turn = turn;
        gScenario.length = length;
        gScenario.battlesPlanned = 5;
        gScenario.endYear = 90;
        gScenario.endMonth = 12;
        gScenario.year = 80;
        gScenario.month = 1;
    }
};

TEST_F(PbemDriver, ACampaignFromItsSetUpThroughTwoBattlesToItsEnd) {
    gCampNum = kModePbemCampaign;
    ScenarioRecord& s = gScenario;
    EXPECT_EQ(Run(), "SetupScreen ChooseMissions SetUpLocation Purchase(0) SecurityMenu(0) Message(2) "
                     "SaveList(1) Message(1) ");
    EXPECT_EQ(s.phase, kPbemOpeningPurchase);
    EXPECT_EQ(s.setupDone, 1);
    EXPECT_EQ(gPBEMMode, kBasicPbemSecurity);
    EXPECT_EQ(gCompSide, 2);

    EXPECT_EQ(Run(), "SecurityMenu(1) Purchase(1) Save(1) Message(1) ");
    EXPECT_EQ(s.phase, kPbemSetUpBattle);

    // The first battle keeps the missions and place of the campaign's start: no rebuild.
    EXPECT_EQ(Run(), "HandOver(0) GenerateMap BattlePurchase(0) Save(0) PlaceSide(0) Deploy(0) Save(0) "
                     "Message(1) ");
    // The Save(0) before PlaceSide puts player 1's deployment on file as a step of its own, from
    // which a later run can start; the second Save(0) hands the game to player 2.
    EXPECT_EQ(s.phase, kPbemPlayer2Buys);
    EXPECT_GE(s.length, 22);
    EXPECT_LE(s.length, 34);
    EXPECT_EQ(s.turn, 0);

    EXPECT_EQ(Run(), "HandOver(1) Player2Purchase PlaceSide(1) Deploy(1) Save(1) Message(1) ");
    EXPECT_EQ(s.phase, kPbemSide0Moves);

    EXPECT_EQ(Run(),
              "HandOver(0) PlanBombardment(0) PlanBombardment(1) EndSideTurn(0) EndSideTurn(1) Orders(0) "
              "ComputerTurn(0) EndSideTurn(0) Save(0) Message(1) ");
    EXPECT_EQ(s.phase, kPbemSide1Moves);
    // Turn 0 is ended for both sides before the first orders, so side 0's first orders already
    // belong to turn 1.
    EXPECT_EQ(s.turn, 1);

    // A battle of 22 turns ends after player 2's 22nd turn, scored in the same run.
    s.length = 22;
    // Each pass is side 1's half of a turn and side 0's half of the next, as the count rises after
    // side 1 has moved. The last pass, 21, leaves turn 22 with side 1 to move.
    for (int turn = 1; turn < 22; ++turn) {
        EXPECT_EQ(Run(), "Orders(1) ComputerTurn(1) EndSideTurn(1) Save(1) Message(1) ") << turn;
        EXPECT_EQ(s.phase, kPbemSide0Moves);
        EXPECT_EQ(s.turn, turn + 1);
        EXPECT_EQ(Run(), "Orders(0) ComputerTurn(0) EndSideTurn(0) Save(0) Message(1) ") << turn;
        EXPECT_EQ(s.phase, kPbemSide1Moves);
    }
    EXPECT_EQ(Run(),
              "Orders(1) ComputerTurn(1) EndSideTurn(1) Save(1) ScoreBattle Summary(0) Rebuild(1) Save(1) "
              "Message(1) ");
    // The turn is saved before it is scored, and a run that starts at kPbemBattleOver does the
    // same steps from ScoreBattle on. The second save carries the report for player 1.
    EXPECT_EQ(s.phase, kPbemReportDue);
    EXPECT_EQ(int(s.battlesFought), 1);
    EXPECT_EQ(int(s.marginalVictories[0]), 1);
    EXPECT_EQ(int(s.marginalDefeats[1]), 1);
    // A date step of 250 is two months and a carry of 50.
    EXPECT_EQ(s.month, 8);
    EXPECT_EQ(int(s.dateStepCarry), 50);

    // Player 1's report and core update, then the next battle with its missions and rebuild.
    EXPECT_EQ(Run(), "HandOver(0) BattleReport Summary(0) Save(1) ChooseMissions SetUpLocation Rebuild(0) "
                     "GenerateMap BattlePurchase(0) Save(0) PlaceSide(0) Deploy(0) Save(0) Message(1) ");
    // One HandOver(0) covers both the report and the set-up of the next battle.
    EXPECT_EQ(s.phase, kPbemPlayer2Buys);

    // The second of two planned battles ends the campaign whatever the date.
    UnderWay(kPbemSide1Moves, 3, 3);
    // Turn 3 of 3 makes this side 1's last move, and one battle fought of two planned makes it the
    // last battle: 1 + 1 = 2. UnderWay had planned five.
    s.battlesFought = 1;
    s.battlesPlanned = 2;
    gScript.result = -2;
    EXPECT_EQ(Run(),
              "Orders(1) ComputerTurn(1) EndSideTurn(1) Save(1) ScoreBattle Summary(1) Save(1) Message(1) ");
    // Summary(1) marks the campaign as finished, and no Rebuild follows because there is no next
    // battle to rebuild for.
    EXPECT_EQ(s.phase, kPbemCampaignOver);
    EXPECT_EQ(s.year, 123);
    // The scoring double gives side 1 the negative of side 0's result: -2 for side 0 is 2 for side
    // 1, a decisive victory, where 1 was a marginal one.
    EXPECT_EQ(int(s.decisiveVictories[1]), 1);
    // A run on a finished campaign shows the summary again and saves nothing.
    EXPECT_EQ(Run(), "Summary(1) ");
}

TEST_F(PbemDriver, RunsThatEndWithoutSavingLeaveThePhase) {
    struct Case {
        const char* what;
        uint8_t phase, turn;
        void (*arrange)();
        const char* calls;
    };
    // Each log stops at the step that failed. A failed hand-over is asked three times before the
    // run gives up. The last row's deployMenu replaces the logging double, so its log ends at
    // PlaceSide(0).
    const Case cases[] = {
        {"three failed hand-overs", kPbemPlayer2Buys, 0, [] { gScript.handOver = false; },
         "HandOver(1) HandOver(1) HandOver(1) "},
        {"three failed hand-overs before the battle", kPbemSetUpBattle, 0, [] { gScript.handOver = false; },
         "HandOver(0) HandOver(0) HandOver(0) "},
        {"a cancelled purchase of player 2", kPbemPlayer2Buys, 0, [] { gScript.player2Purchase = false; },
         "HandOver(1) Player2Purchase "},
        {"a cancelled opening purchase", kPbemOpeningPurchase, 0, [] { gScript.purchase = false; },
         "SecurityMenu(1) Purchase(1) "},
        {"wrong passwords at the orders", kPbemSide1Moves, 4, [] { gScript.ordersAnswer = false; },
         "Orders(1) "},
        {"EXIT GAME at the orders", kPbemSide0Moves, 4, [] { gScript.exitGame = true; }, "Orders(0) "},
        {"EXIT GAME at the deployment", kPbemPlayer1Deploys, 0,
         [] { gPbemCalls.deployMenu = [](int16_t) { gScenario.turn = 99; }; }, "PlaceSide(0) "},
    };
    for (const Case& c : cases) {
        gScript = {};
        gPbemCalls = Doubles();
        UnderWay(c.phase, c.turn);
        // Comes after the script, the doubles and the scenario are reset, so that a row can change
        // any of them.
        c.arrange();
        EXPECT_EQ(Run(), c.calls) << c.what;
        EXPECT_EQ(gScript.saves, 0) << c.what;
        EXPECT_EQ(gScenario.phase, c.phase) << c.what;
    }
    EXPECT_EQ(gGameAbandoned, 1) << "EXIT GAME gives the battle up";
}

// Finishing later skips ComputerTurn and EndSideTurn: the file keeps the side's phase and turn,
// and the same player goes on from there.
TEST_F(PbemDriver, AnUnfinishedTurnIsSavedWithItsPhase) {
    for (uint8_t phase : {kPbemSide0Moves, kPbemSide1Moves}) {
        gScript = {};
        gScript.finishLater = true;
        UnderWay(phase, 5);
        const int side = phase == kPbemSide0Moves ? 0 : 1;
        EXPECT_EQ(Run(), "Orders(" + std::to_string(side) + ") Save(" + std::to_string(side) + ") ");
        EXPECT_EQ(gScenario.phase, phase);
        EXPECT_EQ(gScenario.turn, 5);
    }
}

TEST_F(PbemDriver, AReceivedFileThatDoesNotFitIsRefusedAndNothingIsSaved) {
    struct Case {
        uint8_t mode, phase, turn, length;
        const char* refusal;
    };
    // With a length of 22, side 1 moves at turns 1 to 22, side 0 may also stand at turn 0, and a
    // battle is over from turn 22. Player 2's purchase belongs to turn 0.
    const Case cases[] = {
        {5, kPbemBattleOver, 10, 22, "PBEM campaign file refused: turn 10"}, // battle over too early
        {5, kPbemSide1Moves, 98, 22, "PBEM campaign file refused: turn 98"},
        {5, kPbemSide1Moves, 0, 22, "PBEM campaign file refused: turn 0"},
        {5, kPbemSide0Moves, 23, 22, "PBEM campaign file refused: turn 23"},
        {5, kPbemPlayer2Buys, 4, 22, "PBEM campaign file refused: turn 4"},
        {5, 6, 0, 22, "PBEM campaign file refused: phase 6"},
        {1, kPbemSide0Moves, 3, 22, "PBEM campaign file refused: game mode 1"},
    };
    for (const Case& c : cases) {
        gScript = {};
        UnderWay(c.phase, c.turn, c.length);
        // UnderWay has just set the PBEM campaign's mode, so the row's own mode must go in after
        // it.
        gCampNum = c.mode;
        const ScenarioRecord before = gScenario;
        // A marker value: a run that goes ahead sets gCompSide to 2, so finding 3 afterwards shows
        // the refusal came first.
        gCompSide = 3;
        gTexts.clear();
        // The key that closes the refusal message is scripted before the run, which does not
        // return until the message is answered.
        sc::Wait(50);
        sc::Key(winsys::VK_SPACE);
        EXPECT_EQ(Run(), "") << c.refusal;
        EXPECT_TRUE(Drew(c.refusal)) << c.refusal;
        EXPECT_EQ(gScript.saves, 0);
        EXPECT_EQ(gCompSide, 3) << c.refusal;
        EXPECT_EQ(std::memcmp(&before, &gScenario, sizeof before), 0)
            << c.refusal << ": the game is unchanged";
    }
    // At the last turn a battle ended early by a forced result is over.
    UnderWay(kPbemBattleOver, 22, 22);
    EXPECT_EQ(PbemCampaignFileProblem(), "");
    // Side 1's move counts the turn on, so a battle played to its end stands at 22 + 1 = 23.
    UnderWay(kPbemBattleOver, 23, 22);
    EXPECT_EQ(PbemCampaignFileProblem(), "");
}

// A file saved at side 1's move with the battle left (turn 99) gives the battle up: player 1 sets
// up the next one, nothing is scored or shown.
TEST_F(PbemDriver, AFileOfALeftBattleGivesItUpUnscored) {
    UnderWay(kPbemSide1Moves, 99, 22);
    // The fixture's own SetUp does not touch this flag. It is cleared here so that the run is seen
    // to set it, and again at the end for the tests that follow.
    gNoBattleReport = 0;
    EXPECT_EQ(PbemCampaignFileProblem(), "");
    EXPECT_EQ(Run(), "Save(1) ");
    EXPECT_EQ(gScenario.phase, kPbemSetUpBattle);
    EXPECT_EQ(gNoBattleReport, 1);
    EXPECT_EQ(int(gScenario.battlesFought), 0) << "not scored";
    gNoBattleReport = 0;
}

// Each player sets a password before his first step, asked again while it is empty, and the
// campaign stays in Basic security: player 1 at the start, player 2 before his opening purchase.
TEST_F(PbemDriver, EachPlayerMustSetAPasswordBeforeHisFirstStep) {
    // Static because the lambda below cannot capture. With 2 the menu leaves "" twice, counting
    // down to 0, and the third call sets the real password: three SecurityMenu calls.
    static int empties;
    gPbemCalls.securityMenu = [](int16_t side) {
        Log("SecurityMenu", side);
        gPBEMMode = kFullPbemSecurity; // what the menu was left at must not count
        SetPbemPassword(side, empties-- > 0 ? "" : (side == 0 ? "alpha" : "bravo"));
    };
    gCampNum = kModePbemCampaign;
    empties = 2;
    EXPECT_EQ(Run(), "SetupScreen ChooseMissions SetUpLocation Purchase(0) SecurityMenu(0) SecurityMenu(0) "
                     "SecurityMenu(0) Message(2) SaveList(1) Message(1) ");
    EXPECT_TRUE(PbemPasswordMatches(0, "alpha"));
    EXPECT_EQ(gPBEMMode, kBasicPbemSecurity);
    empties = 1;
    EXPECT_EQ(Run(), "SecurityMenu(1) SecurityMenu(1) Purchase(1) Save(1) Message(1) ");
    EXPECT_TRUE(PbemPasswordMatches(1, "bravo"));
    EXPECT_EQ(gPBEMMode, kBasicPbemSecurity);
}

TEST_F(PbemDriver, TheForcedResultNeverTravelsInTheFile) {
    // A received file that carries one: ignored, and not written back.
    UnderWay(kPbemBattleOver, 23, 22);
    gScenario.pbemPending = 3;
    EXPECT_EQ(Run(), "ScoreBattle Summary(0) Rebuild(1) Save(1) Message(1) ");
    EXPECT_EQ(gScript.forcedAtScore, 0);
    EXPECT_EQ(gScript.byteAtSave, 0);

    // Player 2 forces a result under the debug setting: scored here by it, the file without it.
    FLAGCheatOn = 1;
    gScript = {};
    gScript.exitGame = true;
    UnderWay(kPbemSide1Moves, 7, 22);
    // The forced result changes what turn 99 means: the battle counts as over and is scored in
    // this run, where the same exit without one would give it up.
    gForcedResult = 2;
    EXPECT_EQ(Run(), "Orders(1) Save(1) ScoreBattle Summary(0) Rebuild(1) Save(1) Message(1) ");
    EXPECT_EQ(gScript.forcedAtScore, 2);
    EXPECT_EQ(gScript.byteAtSave, 0);
    EXPECT_EQ(gScenario.phase, kPbemReportDue);

    // Player 1 forces one: the battle ends, player 2 scores it by its play.
    gScript = {};
    gScript.exitGame = true;
    UnderWay(kPbemSide0Moves, 7, 22);
    gForcedResult = 4;
    EXPECT_EQ(Run(), "Orders(0) Save(0) Message(1) ");
    EXPECT_EQ(gScenario.phase, kPbemBattleOver);
    // The turn goes from the 99 of EXIT GAME to the battle's length, the earliest turn at which
    // the file check takes a battle as over.
    EXPECT_EQ(gScenario.turn, 22);
    EXPECT_EQ(gScript.byteAtSave, 0);
    // Cleared on player 1's side as well, so the result reaches neither the file nor the next run
    // here; the last case below relies on it being 0.
    EXPECT_EQ(gForcedResult, 0);

    // Under the debug setting EXIT GAME with nothing forced ends the run without a save.
    gScript = {};
    gScript.exitGame = true;
    UnderWay(kPbemSide1Moves, 7, 22);
    EXPECT_EQ(Run(), "Orders(1) ");
    EXPECT_EQ(gScript.saves, 0);
}

} // namespace
