// Two game folders, one for each player, pass the PBEM campaign's game file back and forth: every
// run loads the file that arrived as the opening menu does, plays through the real hand-over and
// message screens by script and leaves the file for the other folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/campaign/campaignforce_fixture.h"
#include "game/battleui/deployphase.h"
#include "game/campaign/campaignscreen_fixture.h"
#include "game/campaign/gamemodes.h"
#include "game/campaign/pbemdriver.h"
#include "game/campaign/pbemscreens.h"
#include "game/common/battlestate.h"
#include "game/files/pbem.h"
#include "game/files/pbemslots.h"
#include "game/files/turnfile_fixture.h"
#include "game/files/saveblock.h"
#include "game/menus/openingmenu.h"
#include "game/menus/savelists.h"
#include "game/setup/purchase.h"
#include "game/setup/rebuild.h"
#include "game/setup/unitlist.h"
#include "game/shell/settings.h"

namespace {

using namespace campaign_test;

constexpr int16_t kSlot = 7;
const char* const kPasswords[2] = {"Alpha1", "Bravo2"};

// What the scripted players do on the real screens, and what they saw.
struct Players {
    int16_t handOverSide = -1;
    int wrongTries = 0; // hand-overs still to be answered wrongly
    int handOvers = 0;
    std::vector<std::string> messages;
    int refusals = 0;
    uint16_t player2Points = 0;
    int deployMenus = 0; // deployment menus seen past their password, each left by QUIT DEPLOY
    int reports = 0;
};
Players gPlayers;
int gRobotSession = 0;

// Each pass of a screen loop: answers whatever is up.
void Robot(int session) {
    if (session != gRobotSession) return;
    if (Shown("player enter your password")) {
        const bool wrong = gPlayers.wrongTries > 0;
        if (wrong) --gPlayers.wrongTries;
        ++gPlayers.handOvers;
        gTexts.clear();
        for (char c : std::string(wrong ? "nobody" : kPasswords[gPlayers.handOverSide])) {
            sc::TypeText(std::string(1, c));
            sc::Wait(20);
        }
        sc::Key(winsys::VK_RETURN);
    } else if (Shown("PBEM CAMPAIGN MESSAGE") && gScreenMenu.slot >= 0 && MenuFindItem(&gScreenMenu, 1)) {
        for (const std::string& t : gTexts)
            if (t.find("SLOT") != std::string::npos) gPlayers.messages.push_back(t);
        gTexts.clear();
        ClickButton(1);
    } else if (Shown("QUIT DEPLOY") && gScreenMenu.slot >= 0 && MenuFindItem(&gScreenMenu, 6)) {
        ++gPlayers.deployMenus;
        gTexts.clear();
        ClickButton(6);
    } else if (Shown("PBEM campaign file refused")) {
        ++gPlayers.refusals;
        gTexts.clear();
        sc::Key(winsys::VK_SPACE);
    }
    sc::Wait(30);
    sc::Call([session] { Robot(session); });
}

class PbemExchange : public CampaignScreen {
  protected:
    void SetUp() override {
        // The players' folders were made after the fixture's own and took the current folder.
        std::filesystem::current_path(folder.Path());
        CampaignScreen::SetUp();
        for (testkit::TempGameFolder* f : {&player1, &player2}) {
            std::filesystem::current_path(f->Path());
            for (const char* step : {"folders", "palette", "interface", "battle_graphics"})
                ASSERT_TRUE(sample::RunStep(f->Path(), step)) << step;
            WriteForceNation();
        }
        gPlayers = {};
        gPbemCalls = DefaultPbemCampaignCalls();
        gPbemCalls.handOver = [](int16_t side) {
            gPlayers.handOverSide = side;
            return PbemHandOverScreen(side);
        };
        gPbemCalls.setupScreen = [] {
            ScenarioRecord& s = gScenario;
            s.campaignNations[0] = s.campaignNations[1] = kForceNation;
            s.startYear = s.year = 80;
            s.month = 6;
            s.endMonth = 12;
            s.endYear = 90;
            s.dateStep = 100;
            s.battlesPlanned = 2;
            return true;
        };
        // The security menu: the password set at this machine is its own.
        gPbemCalls.securityMenu = [](int16_t side) {
            SetPbemPassword(side, kPasswords[side]);
            NoteOwnPbemPassword(side);
        };
        // The save list: the player picks the slot and the game is written there.
        gPbemCalls.saveList = [](bool) {
            gPbemSlot = kSlot;
            return SavePbemTurn(0, 1) == PbemSaveResult::kSaved;
        };
        gPbemCalls.chooseMissions = [] {
            gScenario.mission[0] = kMissionDefend;
            gScenario.mission[1] = kMissionAssault;
        };
        gPbemCalls.setUpLocation = [] {};
        gPbemCalls.generateMap = [] {};
        // The purchases buy one core unit a side; player 2's points come from player 1's force.
        gPbemCalls.purchase = [](int16_t side) {
            UnitRecord& u = PutCoreUnit(side == 0 ? 0 : 10, kTank, side);
            u.cost = side == 0 ? 2000 : 600;
            u.formation = kNoUnit; // bought without a formation or leader of its own
            u.leader = kNoUnit;
            return true;
        };
        gPbemPurchaseScreen = [](int16_t) {
            gPlayers.player2Points = gAllowed;
            return true;
        };
        gPbemUnitList = [](uint8_t, int16_t, uint8_t, uint8_t, int16_t) -> int16_t { return -1; };
        gPbemCalls.battlePurchase = [](bool) { return true; };
        gPbemCalls.rebuild = [](int16_t) {};
        gPbemCalls.placeSide = [](int16_t) {};
        gPbemCalls.deployMenu = [](int16_t) {};
        gPbemCalls.ordersMenu = [](int16_t) { return true; };
        gPbemCalls.computerTurn = [](int16_t) {};
        gPbemCalls.endSideTurn = [](int16_t) {};
        gPbemCalls.planBombardment = [](int16_t) {};
        gPbemCalls.scoreBattle = [] {
            gScenario.lastResult[0] = 1;
            gScenario.lastResult[1] = -1;
        };
        gPbemCalls.battleReport = [] {};
        gPbemCalls.summary = [](bool) {};
        FLAGCheatOn = 0;
        gForcedResult = 0;
        gEmail = {};
        ResetCampaignForce();
    }
    void TearDown() override {
        ++gRobotSession;
        gPbemCalls = DefaultPbemCampaignCalls();
        gPbemPurchaseScreen = PurchaseScreen;
        gPbemUnitList = UnitListPanel;
        gEmail = {};
        gCampNum = 0;
        std::filesystem::current_path(folder.Path());
        CampaignScreen::TearDown();
    }
    static std::string FileName() {
        char name[256];
        EXPECT_TRUE(BuildSaveFileName(name, sizeof name, kSavePbemGame, kSlot, 0));
        return name;
    }
    testkit::TempGameFolder& At(int player) { return player == 1 ? player1 : player2; }
    // One run with the robot answering the screens.
    static void Run(const std::function<void()>& run) {
        const int session = ++gRobotSession;
        gTexts.clear();
        sc::Call([session] { Robot(session); });
        run();
        ++gRobotSession;
    }
    // The file arrives at the player's folder and is started there as the opening menu does.
    void Receive(int player) {
        const std::string bytes = At(3 - player).Read(FileName());
        ASSERT_FALSE(bytes.empty());
        ASSERT_TRUE(At(player).Write(FileName(), bytes));
        std::filesystem::current_path(At(player).Path());
        ResetCampaignForce();
        ClearScenario();
        // A program started at that machine: no password set there in this run.
        gEmail = {};
        NoteOwnPbemPassword(0);
        NoteOwnPbemPassword(1);
        gCampNum = 0;
        ASSERT_TRUE(LoadSavedGameSlot(kSlot, true));
        gPbemSlot = kSlot;
        // The machine's memory of the slot, as the opening menu asks it first: a refusal starts
        // nothing.
        if (CheckPbemSlotMemory(kSlot) != kSecurityOk) {
            ++gPlayers.refusals;
            return;
        }
        ASSERT_EQ(CampaignStateProblem(), "");
        gCompSide = 1;
        RebuildMapObjectsAfterLoad();
        Run(DispatchCampaignMode);
    }
    uint8_t PhaseOnFile(int player) {
        std::filesystem::current_path(At(player).Path());
        const ScenarioRecord kept = gScenario;
        ClearScenario();
        EXPECT_TRUE(LoadSavedGameSlot(kSlot, true));
        const uint8_t phase = gScenario.phase;
        EXPECT_EQ(gScenario.pbemPending, 0) << "no forced result travels";
        gScenario = kept;
        return phase;
    }

    testkit::TempGameFolder player1, player2;
};

TEST_F(PbemExchange, TwoFoldersPlayACampaignThroughItsPhases) {
    // Player 1 starts the campaign in his folder.
    std::filesystem::current_path(player1.Path());
    gCamp = kStageCore;
    gCampNum = kModePbemCampaign;
    Run(RunPbemCampaign);
    EXPECT_EQ(PhaseOnFile(1), kPbemOpeningPurchase);
    ASSERT_EQ(gPlayers.messages.size(), 2u);
    EXPECT_EQ(gPlayers.messages[0], "CHOOSE A PBEM SAVE SLOT FOR THIS GAME\n");
    EXPECT_EQ(gPlayers.messages[1], "SAVED IN SLOT 7 >> now SEND TO OPPONENT!\n");
    {
        const std::string bytes = player1.Read(FileName());
        EXPECT_EQ(bytes.find(kPasswords[0]), std::string::npos) << "no password in the clear";
    }

    Receive(2); // player 2's opening purchase
    EXPECT_EQ(PhaseOnFile(2), kPbemSetUpBattle);
    EXPECT_EQ(gPlayers.handOvers, 0);

    Receive(1); // set-up and deployment of the first battle
    EXPECT_EQ(PhaseOnFile(1), kPbemPlayer2Buys);
    EXPECT_EQ(gPlayers.handOvers, 1);

    Receive(2); // player 2 buys and deploys
    EXPECT_EQ(PhaseOnFile(2), kPbemSide0Moves);
    EXPECT_EQ(gPlayers.player2Points, 2000 * 25 / 10 - 600);

    // The turns alternate until the last, whose run goes on to score the battle.
    Receive(1);
    EXPECT_EQ(PhaseOnFile(1), kPbemSide1Moves);
    const int length = gScenario.length;
    EXPECT_GE(length, 22);
    int runs = 0;
    for (int player = 2; PhaseOnFile(3 - player) != kPbemReportDue && runs < 80; player = 3 - player, ++runs)
        Receive(player);
    EXPECT_EQ(runs, 2 * length - 1);
    EXPECT_EQ(int(gScenario.battlesFought), 1);
    EXPECT_EQ(int(gScenario.marginalDefeats[1]), 1);
    EXPECT_EQ(gScenario.month, 7);

    // Player 1's report, then the second and last battle.
    Receive(1);
    EXPECT_EQ(PhaseOnFile(1), kPbemPlayer2Buys);
    Receive(2);
    gPlayers.messages.clear();
    for (int player = 1; PhaseOnFile(3 - player) != kPbemCampaignOver && runs < 200;
         player = 3 - player, ++runs)
        Receive(player);
    EXPECT_EQ(int(gScenario.battlesFought), 2);
    EXPECT_EQ(int(gScenario.marginalVictories[0]), 2);
    EXPECT_EQ(gPlayers.refusals, 0);
}

TEST_F(PbemExchange, TamperedFilesAreRefusedAndWrongPasswordsSaveNothing) {
    std::filesystem::current_path(player1.Path());
    gCampNum = kModePbemCampaign;
    Run(RunPbemCampaign);
    Receive(2);
    Receive(1);
    Receive(2);
    Receive(1); // side 1 to move at turn 1
    ASSERT_EQ(PhaseOnFile(1), kPbemSide1Moves);
    const std::string good = player1.Read(FileName());

    struct Case {
        const char* what;
        void (*tamper)();
    };
    const Case cases[] = {
        {"the battle over before its last turn", [] { gScenario.phase = kPbemBattleOver; }},
        {"a turn past the battle's length in side 1's phase",
         [] { gScenario.turn = uint8_t(gScenario.length + 1); }},
    };
    for (const Case& c : cases) {
        std::filesystem::current_path(player1.Path());
        ClearScenario();
        ASSERT_TRUE(LoadSavedGameSlot(kSlot, true));
        c.tamper();
        gPbemSlot = kSlot;
        ASSERT_EQ(SavePbemTurn(1, 1), PbemSaveResult::kSaved);
        const std::string tampered = player1.Read(FileName());
        gPlayers.refusals = 0;
        Receive(2);
        EXPECT_EQ(gPlayers.refusals, 1) << c.what;
        EXPECT_EQ(player2.Read(FileName()), tampered) << c.what << ": nothing saved";
        ASSERT_TRUE(player1.Write(FileName(), good));
    }

    // Side 1's phase at turn 99: the battle was left, and player 2's run gives it up for player 1
    // to set up the next one.
    const std::string memory2 = player2.Read(kPbemSlotsFile);
    std::filesystem::current_path(player1.Path());
    ClearScenario();
    ASSERT_TRUE(LoadSavedGameSlot(kSlot, true));
    gScenario.turn = 99;
    ASSERT_EQ(SavePbemTurn(1, 1), PbemSaveResult::kSaved);
    gPlayers.refusals = 0;
    Receive(2);
    EXPECT_EQ(gPlayers.refusals, 0);
    EXPECT_EQ(PhaseOnFile(2), kPbemSetUpBattle);
    ASSERT_TRUE(player1.Write(FileName(), good));
    // Player 2's machine as it was before it gave the battle up: it takes turn 1 again.
    ASSERT_TRUE(player2.Write(kPbemSlotsFile, memory2));

    // A forced result written into the file decides nothing: the turn is played and the file goes
    // back without it.
    std::filesystem::current_path(player1.Path());
    ClearScenario();
    ASSERT_TRUE(LoadSavedGameSlot(kSlot, true));
    gScenario.pbemPending = 2;
    ASSERT_EQ(SavePbemTurn(1, 1), PbemSaveResult::kSaved);
    Receive(2);
    EXPECT_EQ(PhaseOnFile(2), kPbemSide0Moves);

    // Three wrong passwords at the hand-over of the first turn: the file stays as it came.
    ASSERT_TRUE(player1.Write(FileName(), good));
    std::filesystem::current_path(player1.Path());
    ClearScenario();
    ASSERT_TRUE(LoadSavedGameSlot(kSlot, true));
    gScenario.phase = kPbemSide0Moves;
    gScenario.turn = 0;
    gPbemSlot = kSlot;
    ASSERT_EQ(SavePbemTurn(1, 1), PbemSaveResult::kSaved);
    const std::string before = player1.Read(FileName());
    ASSERT_TRUE(player2.Write(FileName(), before));
    gPlayers.wrongTries = 3;
    gPlayers.handOvers = 0;
    Receive(1);
    EXPECT_EQ(gPlayers.handOvers, 3);
    EXPECT_EQ(player1.Read(FileName()), before) << "nothing saved";
    EXPECT_EQ(PhaseOnFile(1), kPbemSide0Moves);
}

// Player 1's deployment behind the real deployment menu: three wrong answers at its password leave
// the file at player 1's deployment and the side undeployed; the right one opens the menu, and
// QUIT DEPLOY hands the file on.
TEST_F(PbemExchange, WrongPasswordsAtTheDeploymentMenuChangeNothing) {
    gPbemCalls.deployMenu = DeployPhaseMenu;
    std::filesystem::current_path(player1.Path());
    gCampNum = kModePbemCampaign;
    Run(RunPbemCampaign);
    Receive(2);
    // Player 1 leaves his set-up at the deployment with the file saved at its phase.
    gPbemCalls.deployMenu = [](int16_t) { gScenario.turn = 99; };
    Receive(1);
    ASSERT_EQ(PhaseOnFile(1), kPbemPlayer1Deploys);
    gPbemCalls.deployMenu = DeployPhaseMenu;
    const std::string before = player1.Read(FileName());

    auto runHere = [this] {
        std::filesystem::current_path(player1.Path());
        ResetCampaignForce();
        ClearScenario();
        gEmail = {};
        ASSERT_TRUE(LoadSavedGameSlot(kSlot, true));
        gPbemSlot = kSlot;
        ASSERT_EQ(CheckPbemSlotMemory(kSlot), kSecurityOk) << "the file this machine wrote";
        gCompSide = 1;
        RebuildMapObjectsAfterLoad();
        gPlayers.handOverSide = 0;
        Run(DispatchCampaignMode);
    };
    gPlayers.wrongTries = 3;
    gPlayers.handOvers = 0;
    runHere();
    EXPECT_EQ(gPlayers.handOvers, 3);
    EXPECT_EQ(gPlayers.deployMenus, 0);
    EXPECT_EQ(player1.Read(FileName()), before) << "nothing saved";
    EXPECT_EQ(PhaseOnFile(1), kPbemPlayer1Deploys);

    gPlayers.wrongTries = 2;
    gPlayers.handOvers = 0;
    runHere();
    EXPECT_EQ(gPlayers.handOvers, 3);
    EXPECT_EQ(gPlayers.deployMenus, 1);
    EXPECT_EQ(PhaseOnFile(1), kPbemPlayer2Buys);
}

// A file at player 1's report asks his password before anything of it runs: wrong answers leave the
// file as it came.
TEST_F(PbemExchange, PlayerOnesReportWaitsForHisPassword) {
    std::filesystem::current_path(player1.Path());
    gCampNum = kModePbemCampaign;
    Run(RunPbemCampaign);
    Receive(2);
    Receive(1);
    Receive(2);
    int runs = 0;
    for (int player = 1; PhaseOnFile(3 - player) != kPbemReportDue && runs < 80; player = 3 - player, ++runs)
        Receive(player);
    const std::string report = player2.Read(FileName());
    gPbemCalls.battleReport = [] { ++gPlayers.reports; };
    gPlayers.wrongTries = 3;
    gPlayers.handOvers = 0;
    Receive(1);
    EXPECT_EQ(gPlayers.handOvers, 3);
    EXPECT_EQ(gPlayers.reports, 0) << "no report before the password";
    EXPECT_EQ(player1.Read(FileName()), report) << "nothing saved";
    gPlayers.handOvers = 0;
    Receive(1);
    EXPECT_EQ(gPlayers.handOvers, 1) << "one password for the report and the set-up";
    EXPECT_EQ(gPlayers.reports, 1);
    EXPECT_EQ(PhaseOnFile(1), kPbemPlayer2Buys);
}

// The holder of the turn file against player 1's folder: each way round the memory of what player
// 1's machine sent is refused there, with the message he sees; the honest file still passes.
TEST_F(PbemExchange, TheHoldersAttacksAreRefusedAtTheVictimsFolder) {
    std::filesystem::current_path(player1.Path());
    gCampNum = kModePbemCampaign;
    Run(RunPbemCampaign);
    Receive(2);
    Receive(1);
    Receive(2);
    Receive(1); // player 1 sent side 1's turn 1
    Receive(2); // player 2 played it: side 0 to move at turn 2
    const std::string honest = player2.Read(FileName());
    using Edit = std::function<std::string(const std::string&)>;
    auto scenario = [](std::function<void(ScenarioRecord&)> edit) -> Edit {
        return [edit](const std::string& f) {
            return turnfile::Edited(kSlot, f, 37, [&edit](uint8_t* b) { edit(*reinterpret_cast<ScenarioRecord*>(b)); });
        };
    };
    struct Attack {
        const char* what;
        Edit edit;
        int16_t slot;
        int16_t code;
    };
    const Attack attacks[] = {
        {"swap, play, restore: player 1's turn 2 played at the holder's machine",
         scenario([](ScenarioRecord& s) { s.turn = 3; }), kSlot, kSecurityTurnSkipped},
        {"player 1's turn played and sent for player 2's",
         scenario([](ScenarioRecord& s) { s.phase = kPbemSide1Moves; }), kSlot, kSecurityTurnSkipped},
        {"the opening purchase's phase in a game under way",
         scenario([](ScenarioRecord& s) { s.phase = kPbemOpeningPurchase; }), kSlot, kSecuritySlotInPlay},
        {"the opening purchase's phase in Basic",
         [&](const std::string& f) {
             return turnfile::Edited(kSlot, scenario([](ScenarioRecord& s) { s.phase = kPbemOpeningPurchase; })(f),
                                     58, [](uint8_t* b) { std::memset(b, 0, 4); });
         },
         kSlot, kSecuritySlotInPlay},
        {"player 2's verifier over player 1's",
         [](const std::string& f) {
             return turnfile::Edited(kSlot, f, 33, [](uint8_t* b) {
                 auto* e = reinterpret_cast<EmailRecord*>(b);
                 std::memcpy(e->password[0], e->password[1], kPasswordLength);
             });
         },
         kSlot, kSecurityPassword1Changed},
        {"an old turn sent again", scenario([](ScenarioRecord& s) { s.turn = 1; }), kSlot, kSecurityTurnNotNewer},
        {"the same game renamed into slot 8", [](const std::string& f) { return turnfile::Plain(8, turnfile::Plain(kSlot, f)); },
         8, kSecurityGameOfOtherSlot},
    };
    std::vector<std::string> seen;
    for (const Attack& a : attacks) {
        SCOPED_TRACE(a.what);
        char name[64];
        ASSERT_TRUE(BuildSaveFileName(name, sizeof name, kSavePbemGame, a.slot, 0));
        ASSERT_TRUE(player1.Write(name, a.edit(honest)));
        std::filesystem::current_path(player1.Path());
        ClearScenario();
        gEmail = {};
        ASSERT_TRUE(LoadSavedGameSlot(a.slot, true));
        const int16_t code = CheckPbemSlotMemory(a.slot);
        EXPECT_EQ(code, a.code);
        const char* message = PbemSecurityMessage(code, false);
        seen.push_back(std::string(a.what) + ": " + (message ? message : "(none)\n"));
    }
    for (const std::string& line : seen)
        std::printf("%s", line.c_str());
    // The honest file still plays, and the exchange goes on to ten turns.
    Receive(1);
    for (int player = 2, runs = 0; gScenario.turn < 10 && runs < 30; player = 3 - player, ++runs)
        Receive(player);
    EXPECT_GE(int(gScenario.turn), 10);
}

} // namespace
