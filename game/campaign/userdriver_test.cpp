// The user campaign driver's refusals, as the player meets them: a slot without a campaign and a
// node whose battle file is missing each name the file and wait for a key.
#include "game/campaign/userdriver.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "game/ai/barges.h"
#include "game/ai/computerturn.h"
#include "game/ai/landingzone.h"
#include "game/ai/pairing.h"
#include "game/battleui/deployplace.h"
#include "game/battleui/phasemenu.h"
#include "game/campaign/campaignscreen_fixture.h"
#include "game/campaign/gamemodes.h"
#include "game/campaign/usercampaign.h"
#include "game/common/mapdata.h"
#include "game/common/records.h"
#include "game/files/pbem.h"
#include "game/forces/formations.h"
#include "game/setup/newbattle.h"

namespace {

class UserDriverTest : public CampaignScreen {
  protected:
    // Runs the driver with the steps queued, the first once the box with the text is drawn.
    static void RunUntilBox(const char* text) {
        gSteps.insert(gSteps.begin(), [text] { return DrewPart(text); });
        ++gSession;
        gNextStep = 0;
        QueueNextStep();
        RunUserCampaign(9);
        EXPECT_EQ(gNextStep, gSteps.size()) << "the driver returned before the box";
        gSteps.clear();
    }
    // The campaign of slot 9 begun in memory: nation 7's, its node 0 in use, a battle of 12 turns in
    // October 1984 against nation 11. The test adds its own fields, then writes it.
    static void BeginNodeCampaign(const char* name) {
        std::filesystem::create_directories("campaigns");
        std::memset(gUserCampaignImage, 0, sizeof gUserCampaignImage);
        UcSetName(name);
        UcSet(kUcNation, 7);
        UcSet(kUcLinked, 0, 0, 1);
        UcSet(kUcYear, 0, 0, 84);
        UcSet(kUcMonth, 0, 0, 10);
        UcSet(kUcEnemyNation, 0, 0, 11);
        UcSet(kUcLength, 0, 0, 12);
        // The start check needs the node's battle file; these tests resume within its battle.
        std::FILE* battle = std::fopen(CampaignBattlePath(9, 0).c_str(), "wb");
        ASSERT_NE(battle, nullptr);
        std::fputs("battle", battle);
        std::fclose(battle);
    }
    // A game of that campaign saved in the phase and turn of the node's battle (1000: after the
    // last node), on a 40 by 40 map.
    static void ResumeAtNode(uint8_t phase, uint8_t turn, uint16_t node) {
        gScenario.setupDone = 1;
        gScenario.phase = phase;
        gScenario.turn = turn;
        gScenario.length = 12;
        gScenario.campaignBattle = node;
        gScenario.nation[0] = 7;
        gScenario.nation[1] = 11;
        gScenario.month = 10;
        gScenario.year = 84;
        gMaxX = gMaxY = 40;
    }
    // The player's only unit, the force headquarters, a vehicle without a crew, already destroyed.
    static void LoseForceHeadquarters() {
        std::memset(gUnit, 0, sizeof gUnit);
        UnitRecord& hq = gUnit[0];
        hq.inUse = 1;
        hq.side = 0;
        hq.unitClass = 13;
        hq.crewed = 0;
        hq.status = kStatusDestroyed;
        hq.leader = hq.formation = hq.crewLink = kNoUnit;
        hq.carriedBy = hq.firstPassenger = -1;
        hq.campaignCore = 1;
        CountUnits(-1);
    }
};

TEST_F(UserDriverTest, ASlotWithoutACampaignOrABattleFileIsNamedAndTheMenuComesBack) {
    std::filesystem::create_directories("campaigns");
    Then([] { sc::Key(winsys::VK_SPACE); });
    RunUntilBox("Error loading campaigns/ucamp009.dat [enter]!");
    EXPECT_NE(int(gCampNum), kModeUserCampaign);

    // A fixed-core campaign whose node 0 has no battle file is refused before it begins, with the
    // node named: no briefing, no purchase.
    BeginNodeCampaign("No battles");
    std::filesystem::remove(CampaignBattlePath(9, 0));
    UcSet(kUcCoreType, 1);
    UcSet(kUcDeployLine, 0, 0, 14);
    UcSet(kUcDeployLine, 0, 1, 25);
    for (int k = 0; k < 5; ++k)
        UcSet(kUcNext, 0, k, 1000);
    ASSERT_TRUE(WriteUserCampaignFile(9));
    gTexts.clear();
    Then([] { sc::Key(winsys::VK_SPACE); });
    RunUntilBox("campaigns/ucamp009.dat: node 0 has no battle campaigns/C009s000.dat");
    EXPECT_NE(int(gCampNum), kModeUserCampaign);
    EXPECT_EQ(int(gScenario.setupDone), 0) << "the campaign never began";
}

TEST_F(UserDriverTest, AGameSavedAfterItsBattleResumesWithoutScoringAndEndsAtTheNextNode) {
    BeginNodeCampaign("Resumed");
    UcSet(kUcLevelMarginalLoss, 1);
    UcSet(kUcLevelDraw, 2);
    UcSet(kUcLevelMarginalVictory, 5);
    UcSet(kUcLevelDecisiveVictory, 8);
    ASSERT_TRUE(WriteUserCampaignFile(9));
    // Saved at the prompt after node 0's battle, whose draw led to the end of the campaign.
    ResumeAtNode(5, 13, 1000);
    gScenario.battlesFought = 0;
    gScenario.lastResult[0] = 0;
    gScenario.draws[0] = 1;
    Then([] {
        EXPECT_TRUE(DrewPart("THE CAMPAIGN IS FINISHED !!")) << "the final summary, with no report before it";
        EXPECT_FALSE(DrewPart("BATTLE REPORT"));
        EXPECT_TRUE(DrewPart("- A draw")) << "two draws score 2, the draw level";
    });
    ThenClick(1);
    RunSession([] { RunUserCampaign(9); }, 1);
    EXPECT_EQ(int(gScenario.battlesFought), 1) << "the battle counted once";
    EXPECT_EQ(int(gScenario.draws[0]), 2) << "its result added to the tally by the core update";
}

TEST_F(UserDriverTest, ALostForceCommanderEndsTheCampaignAfterTheReportWithoutTheOutcomeOrTheSave) {
    BeginNodeCampaign("Lost");
    for (int k = 0; k < 5; ++k)
        UcSet(kUcNext, 0, k, 0);
    ASSERT_TRUE(WriteUserCampaignFile(9));
    ASSERT_TRUE(folder.Write(CampaignNodeTextPath(9, 0, 2), std::string("OUTCOME TEXT*")));
    // Resumed in the orders of turn 3; the force headquarters, a vehicle without a crew, is destroyed.
    ResumeAtNode(3, 3, 0);
    LoseForceHeadquarters();
    static int orders = 0;
    orders = 0;
    gOrdersPhaseMenuCall = [](int16_t) {
        ++orders;
        return true;
    };
    gComputerTurnCall = [](int16_t) {};
    ThenClick(kEscapeId); // the battle report's Continue
    Then([] { EXPECT_FALSE(DrewPart("OUTCOME TEXT")); });
    ThenClick(1); // the special battle screen of the lost commander
    Then([] { EXPECT_TRUE(DrewPart("THE CAMPAIGN IS FINISHED !!")); });
    ThenClick(1);
    RunSession([] { RunUserCampaign(9); }, kEscapeId);
    gOrdersPhaseMenuCall = OrdersPhaseMenu;
    gComputerTurnCall = ComputerTurn;
    EXPECT_EQ(orders, 1) << "one turn of orders, then the battle was over";
    EXPECT_EQ(int(gScenario.battlesFought), 0) << "no after-battle steps";
    EXPECT_NE(int(gScenario.phase), 5) << "no save prompt";
    EXPECT_EQ(int(gScenario.campaignBattle), 0);
}

// A node's battle is a new battle to the computer: the landing zone, barge choice and pairing that
// the last battle left are gone before the computer's first move.
TEST_F(UserDriverTest, EachNodesBattleStartsTheComputerPlayerAfresh) {
    BeginNodeCampaign("Afresh");
    ASSERT_TRUE(WriteUserCampaignFile(9));
    // Resumed before the first turn of the battle; its force headquarters is already lost, so the
    // battle ends after one turn.
    ResumeAtNode(3, 0, 0);
    LoseForceHeadquarters();
    // What the last battle left behind.
    gLandingZoneX[1] = 30;
    gLandingZoneY[1] = 20;
    gChosenBarge[0] = 5;
    SetPairedUnit(0, 3);
    static int16_t zone, barge;
    static uint16_t partner;
    static bool seen;
    seen = false;
    gOrdersPhaseMenuCall = [](int16_t) { return true; };
    gComputerTurnCall = [](int16_t) {
        if (seen) return;
        seen = true;
        zone = gLandingZoneX[1];
        barge = gChosenBarge[0];
        partner = PairedUnit(0);
    };
    ThenClick(kEscapeId); // the battle report's Continue
    ThenClick(1);         // the special battle screen of the lost commander
    ThenClick(1);         // the final summary
    RunSession([] { RunUserCampaign(9); }, 1);
    gOrdersPhaseMenuCall = OrdersPhaseMenu;
    gComputerTurnCall = ComputerTurn;
    ASSERT_TRUE(seen);
    EXPECT_EQ(zone, -1);
    EXPECT_EQ(barge, -1);
    EXPECT_EQ(partner, kUnpaired);
}

} // namespace
