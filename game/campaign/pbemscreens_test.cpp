/*
 * Runs the PBEM screens, the purchase and the tally, and checks what they draw, return and leave
 * in the globals. For the screens, steps are queued first and play out while the screen's own loop
 * runs; the checks then read the recorded texts, help lines and frames. The points and tally tests
 * need no screen and set gScenario directly. The purchase test puts its own functions behind the
 * two screen pointers, and the fixture's TearDown restores the real ones.
 */
#include "game/campaign/pbemscreens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "game/campaign/campaignforce_fixture.h"
#include "game/campaign/campaignscreen_fixture.h"
#include "game/campaign/summary.h"
#include "game/common/battlestate.h"
#include "game/files/pbem.h"
#include "game/files/pbemslots.h"
#include "game/setup/purchase.h"
#include "game/setup/unitlist.h"
#include "game/shell/sound.h"
#include "game/shell/text.h"

namespace {

using namespace campaign_test;

class PbemCampaignScreens : public CampaignScreen {
  protected:
    void TearDown() override {
        gPbemPurchaseScreen = PurchaseScreen;
        gPbemUnitList = UnitListPanel;
        gEmail = {};
        CampaignScreen::TearDown();
    }
    // Types the line into the password prompt once it is up, then ENTER.
    static void TypeAtPrompt(const std::string& text) {
        // Holds back the typing until the prompt has been drawn.
        gSteps.push_back([] { return Shown("player enter your password"); });
        // The text is captured by value because the step runs after TypeAtPrompt has returned.
        Then([text] {
            // Forgets the prompt and what came before it, so a later Shown judges only texts drawn
            // from here on.
            gTexts.clear();
            for (char c : text) {
                sc::TypeText(std::string(1, c));
                sc::Wait(20);
            }
            sc::Key(winsys::VK_RETURN);
        });
    }
    // Plays the queued steps from the first one and passes on the screen's answer. The steps are
    // cleared afterwards, so one test can hand over several times with a fresh TypeAtPrompt before
    // each.
    static bool HandOver(int16_t side) {
        ++gSession;
        gNextStep = 0;
        QueueNextStep();
        const bool proved = PbemHandOverScreen(side);
        EXPECT_EQ(gNextStep, gSteps.size()) << "the screen left before its steps ended";
        gSteps.clear();
        return proved;
    }
};

TEST_F(PbemCampaignScreens, TheMessagesTellWhatToDoWithTheFile) {
    gPbemSlot = 17;
    Then([] {
        EXPECT_TRUE(Drew("PBEM CAMPAIGN MESSAGE"));
        EXPECT_TRUE(Drew("SAVED IN SLOT 17 >> now SEND TO OPPONENT!\n"));
        EXPECT_EQ(LabelOf(1), "CONTINUE");
        EXPECT_EQ(HelpOf(1), "Press this button to continue");
        EXPECT_FALSE(testkit::SaveLastFrame("pbem_campaign_message_saved").empty());
    });
    ThenClick(1);
    RunSession([] { PbemCampaignMessageScreen(kPbemMessageSaved); }, 1);
    EXPECT_FALSE(MenuIsActive(&gScreenMenu));

    // Drops the first message's texts, so that the check for no SAVED IN SLOT judges the second
    // screen alone.
    gTexts.clear();
    Then([] {
        EXPECT_TRUE(Drew("CHOOSE A PBEM SAVE SLOT FOR THIS GAME\n"));
        EXPECT_FALSE(Shown("SAVED IN SLOT"));
        EXPECT_FALSE(testkit::SaveLastFrame("pbem_campaign_message_slot").empty());
        // This session ends by Escape and the first by the button, so both ways out are run.
        sc::Key(winsys::VK_ESCAPE);
    });
    RunSession([] { PbemCampaignMessageScreen(kPbemMessageChooseSlot); }, 1);
}

TEST_F(PbemCampaignScreens, TheHandOverTakesThePasswordInAnyCaseAndLeavesAClearScreen) {
    gScenario.nation[1] = 10;
    SetPbemPassword(1, "Bravo7");
    // The screen itself sets 120 and 260; starting from other values is what makes the putting
    // back visible.
    gMinItemWidth = 0;
    gTextLeftMargin = 4;
    // Each letter has its case turned round against the stored password, while the digit stays.
    TypeAtPrompt("bRAVO7");
    EXPECT_TRUE(HandOver(1));
    EXPECT_FALSE(Shown("wrong password"));
    EXPECT_EQ(gActiveMenus, nullptr);
    EXPECT_EQ(gMusicChannel, -1);
    EXPECT_EQ(gCurrentFont, gKfFont4);
    EXPECT_EQ(gMinItemWidth, 0) << "put back";
    EXPECT_EQ(gTextLeftMargin, 4) << "put back";

    TypeAtPrompt("alpha");
    EXPECT_FALSE(HandOver(1));
    EXPECT_FALSE(testkit::SaveLastFrame("pbem_handover").empty());
    EXPECT_TRUE(Shown(" player wrong password"));
    TypeAtPrompt("Bravo7");
    EXPECT_FALSE(HandOver(0)) << "player 1 has no such password";
}

// The draws of rows answered 4, 4, 4, 9: the right column is drawn again until it is not the left's.
std::vector<int> gRowDraws;
// Draws with another bound answer 0 and are not recorded. The index is held at 3, so a further
// draw would answer 9 and show up as a fifth entry.
int32_t RowDraws(RandomDraw, int32_t bound) {
    if (bound != kCampaignPictureRows) return 0;
    static constexpr int kRows[] = {4, 4, 4, 9};
    const size_t k = gRowDraws.size();
    gRowDraws.push_back(kRows[std::min<size_t>(k, 3)]);
    return kRows[std::min<size_t>(k, 3)];
}

// The left column takes the first 4; the right one draws 4 and 4, refuses both and takes 9. Four
// recorded draws therefore prove that the loop ran twice.
TEST_F(PbemCampaignScreens, TheHandOversPictureColumnsNeverShowOneRowTwice) {
    SetPbemPassword(0, "alpha");
    gRowDraws.clear();
    gRandomHook = RowDraws;
    TypeAtPrompt("alpha");
    const bool proved = HandOver(0);
    // Taken off before the checks, since a failing ASSERT returns at once and would leave the hook
    // set for later tests.
    gRandomHook = nullptr;
    EXPECT_TRUE(proved);
    EXPECT_EQ(gRowDraws, (std::vector<int>{4, 4, 4, 9}));
    // The columns at x 50 and 430 differ in the frame the player saw.
    ASSERT_FALSE(sc::Frames().empty());
    // The hand-over presents its last frame before it clears the screen, so the pictures are still
    // in this one.
    const sc::Frame& f = sc::Frames().back();
    int differing = 0;
    // Compares the same 160 by 80 window inside the top picture of each column; a single differing
    // pixel is enough.
    for (int y = 95 + oy; y < 175 + oy; ++y)
        for (int x = 0; x < 160; ++x)
            differing +=
                f.pixels[size_t(y * f.width + 50 + ox + x)] != f.pixels[size_t(y * f.width + 430 + ox + x)];
    EXPECT_GT(differing, 0);
}

TEST(PbemPlayer2Points, FromPlayer1sForceByPlayer2sMission) {
    struct Case {
        uint8_t mission0, mission1;
        int32_t force0, force1;
        uint16_t points;
    };
    // Player 2's mission picks the factor, and player 1's matters only where both advance. The
    // delay row works out as 2000 x 5 / 10 - 100 = 900, and the last row is held from 70000 to
    // 65000.
    const Case cases[] = {
        {kMissionDefend, kMissionAssault, 2000, 600, 4400}, // 2000 x 25 / 10 - 600
        {kMissionAssault, kMissionDefend, 2000, 900, 100},  // 800 is below 900
        {kMissionDefend, kMissionAdvance, 2000, 0, 4000},
        {kMissionAdvance, kMissionDelay, 2000, 100, 900},
        {kMissionAdvance, kMissionAdvance, 2000, 500, 1500}, // a meeting engagement: even points
        {kMissionAssault, kMissionDefend, 2000, 800, 0},     // exactly spent: nothing left, not 100
        // 30000 x 25 / 10 = 75000 would wrap to 9464 in 16 bits: held at the purchase limit.
        {kMissionDefend, kMissionAssault, 30000, 1000, 64000},
        {kMissionAdvance, kMissionAdvance, 70000, 0, 65000},
    };
    for (const Case& c : cases) {
        gScenario.mission[0] = c.mission0;
        gScenario.mission[1] = c.mission1;
        EXPECT_EQ(PbemPlayer2Points(c.force0, c.force1), c.points) << c.force0 << " " << int(c.mission1);
    }
}

// Checks the two counters that a result should raise, then that all ten add up to 2, which shows
// that no other counter moved.
TEST(PbemTally, SideZerosResultCountsForBothSides) {
    using S = ScenarioRecord;
    // The record is packed: its counters are read bytewise.
    auto count = [](uint16_t(S::*field)[2], int side) {
        uint16_t v = 0;
        // A counter is two bytes wide, so side 1's lies 2 bytes in. memcpy does not care about
        // alignment, which a packed record does not promise.
        std::memcpy(&v, reinterpret_cast<const char*>(&(gScenario.*field)) + 2 * side, sizeof v);
        return int(v);
    };
    const struct {
        int16_t result;
        uint16_t (S::*side0)[2];
        uint16_t (S::*side1)[2];
    } cases[] = {{2, &S::decisiveVictories, &S::decisiveDefeats},
                 {1, &S::marginalVictories, &S::marginalDefeats},
                 {0, &S::draws, &S::draws},
                 {-1, &S::marginalDefeats, &S::marginalVictories},
                 {-2, &S::decisiveDefeats, &S::decisiveVictories}};
    for (const auto& c : cases) {
        gScenario = {};
        gScenario.lastResult[0] = c.result;
        // Set as a scored battle would have it for the other side; the tally does not read it.
        gScenario.lastResult[1] = int16_t(-c.result);
        TallyPbemResult();
        EXPECT_EQ(count(c.side0, 0), 1) << c.result;
        EXPECT_EQ(count(c.side1, 1), 1) << c.result;
        int total = 0;
        for (auto f : {&S::decisiveDefeats, &S::marginalDefeats, &S::draws, &S::marginalVictories,
                       &S::decisiveVictories})
            total += count(f, 0) + count(f, 1);
        EXPECT_EQ(total, 2) << c.result;
    }
    gScenario = {};
    // 3 and -3 lie just outside the range of results, 99 far outside.
    for (int16_t odd : {3, -3, 99}) {
        gScenario.lastResult[0] = odd;
        TallyPbemResult();
    }
    const ScenarioRecord zero{};
    // lastResult[0] is the one field the loop wrote, so with it back at 0 the whole record can be
    // compared with an empty one.
    gScenario.lastResult[0] = 0;
    EXPECT_EQ(std::memcmp(&gScenario, &zero, sizeof zero), 0) << "any other value counts nothing";
}

TEST_F(PbemCampaignScreens, Player2BuysWithPointsFromBothForcesAndKeepsHisMines) {
    WriteForceNation();
    ResetCampaignForce();
    gScenario.mission[0] = kMissionDefend;
    gScenario.mission[1] = kMissionAssault;
    // Side 0 is worth 1500 + 500 = 2000 and side 1 is worth 600, so an assault by player 2 is
    // offered 2000 x 25 / 10 - 600 = 4400. Slot 2 is the first unit of side 1.
    PutCoreUnit(0, kTank).cost = 1500;
    PutCoreUnit(1, kTank).cost = 500;
    PutCoreUnit(2, kTank, 1).cost = 600;
    // Static because the functions below become plain function pointers and so cannot capture
    // locals.
    static int listed;
    static uint16_t offered;
    listed = 0;
    gPbemUnitList = [](uint8_t, int16_t first, uint8_t, uint8_t, int16_t) -> int16_t {
        ++listed;
        EXPECT_EQ(first, 2) << "side 1's first unit";
        EXPECT_EQ(gCurrentPlayer, 1);
        return -1;
    };
    gPbemPurchaseScreen = [](int16_t side) {
        EXPECT_EQ(side, 1);
        EXPECT_EQ(gSpent, 0);
        EXPECT_EQ(gMineBuy, 0);
        offered = gAllowed;
        gMineBuy = 7;
        return true;
    };
    // Leftovers that are not zero, so that the zeros seen by the purchase function prove the
    // reset.
    gSpent = 300;
    gMineBuy = 4;
    EXPECT_TRUE(PbemPlayer2Purchase());
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(offered, 4400);
    EXPECT_EQ(gMineBuy2[1], 7);
    gPbemPurchaseScreen = [](int16_t) { return false; };
    EXPECT_FALSE(PbemPlayer2Purchase()) << "a cancelled purchase";
}

} // namespace
