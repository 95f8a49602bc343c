/*
 * Checks the scoring functions, the picture table and the two summary screens. The score tests
 * fill gScenario through Tally and compare the returned values. The screen tests set the same
 * globals, queue the checks and the player's answer with Then and ThenClick, and then run the
 * screen in a session. Campaign mode, money and the user campaign image all feed the score and are
 * shared, so the fixtures reset them around the tests.
 */
#include "game/campaign/summary.h"

#include <gtest/gtest.h>

#include <set>

#include "game/campaign/campaignscreen_fixture.h"
#include "game/campaign/gamemodes.h"
#include "game/campaign/usercampaign.h"
#include "game/common/battlestate.h"

namespace {

// The counts run from worst to best, as the rows of the summary do. They replace the side's old
// tally rather than add to it.
void Tally(int side, uint16_t dd, uint16_t md, uint16_t d, uint16_t mv, uint16_t dv) {
    ScenarioRecord& s = gScenario;
    s.decisiveDefeats[side] = dd;
    s.marginalDefeats[side] = md;
    s.draws[side] = d;
    s.marginalVictories[side] = mv;
    s.decisiveVictories[side] = dv;
}

// Starts as a generated campaign without money, so a repair bonus can appear only once a test sets
// the money, the divisor and the mode.
class CampaignScores : public ::testing::Test {
  protected:
    void SetUp() override {
        ClearScenario();
        std::memset(gUserCampaignImage, 0, sizeof gUserCampaignImage);
        gCampNum = kModeGeneratedCampaign;
        gMoney = 0;
    }
    void TearDown() override { gCampNum = 0; }
};

TEST_F(CampaignScores, ThreeTwoAndOnePointsAndTheUserCampaignsRepairBonus) {
    Tally(0, 4, 3, 0, 0, 0);
    EXPECT_EQ(CampaignScore(), 0) << "only defeats";
    Tally(0, 0, 0, 3, 0, 0);
    EXPECT_EQ(CampaignScore(), 3);
    Tally(0, 1, 1, 1, 2, 3);
    Tally(1, 9, 9, 9, 9, 9); // the other side's tally is not the player's
    EXPECT_EQ(CampaignScore(), 3 * 3 + 2 * 2 + 1);
    gMoney = 30000;
    UcSet(kUcBprDivisor, 20000);
    EXPECT_EQ(CampaignScore(), 14) << "the divisor counts in a user campaign only";
    EXPECT_EQ(UcGet(kUcBprDivisor), 20000);
    // Undivided by the limit, 30000 / 20000 would add 1. The expected 3 shows that the divisor is
    // cut to 9999 before the division.
    gCampNum = kModeUserCampaign;
    EXPECT_EQ(CampaignScore(), 14 + 3) << "30000 / 9999";
    EXPECT_EQ(UcGet(kUcBprDivisor), 9999) << "written back";
    // -30000 / 9999 is a little below -3. Cutting toward zero gives 11 in all, where rounding down
    // would give 10.
    gMoney = -30000;
    EXPECT_EQ(CampaignScore(), 14 - 3) << "a debt takes points off, rounded toward zero";
    UcSet(kUcBprDivisor, 0);
    EXPECT_EQ(CampaignScore(), 14) << "no divisor, no bonus";
}

TEST_F(CampaignScores, TheVerdictTakesTheBetterCategoryAtALevelAndANegativeScoreIsBeaten) {
    UcSet(kUcLevelMarginalLoss, 10);
    UcSet(kUcLevelDraw, 20);
    UcSet(kUcLevelMarginalVictory, 30);
    UcSet(kUcLevelDecisiveVictory, 40);
    struct Case {
        int32_t score;
        const char* verdict;
    };
    // The cases stand on both sides of a level: one point more changes the category from 9 to 10,
    // from 19 to 20 and from 39 to 40.
    for (const Case& c :
         {Case{9, "- Decisively beaten"}, Case{10, "- Marginally beaten"}, Case{19, "- Marginally beaten"},
          Case{20, "- A draw"}, Case{30, "- Marginal win"}, Case{39, "- Marginal win"},
          Case{40, "- Decisive victory"}, Case{9000, "- Decisive victory"}, Case{-1, "- Decisively beaten"}})
        EXPECT_STREQ(UserCampaignVerdict(c.score), c.verdict) << c.score;
    // With every level at 0 the debt of a player who lost his money is still no victory.
    for (const UcField* f :
         {&kUcLevelMarginalLoss, &kUcLevelDraw, &kUcLevelMarginalVictory, &kUcLevelDecisiveVictory})
        UcSet(*f, 0);
    EXPECT_STREQ(UserCampaignVerdict(-3), "- Decisively beaten");
    // 0 is not below a level of 0, so it falls through all four comparisons to the best verdict.
    EXPECT_STREQ(UserCampaignVerdict(0), "- Decisive victory");
}

TEST_F(CampaignScores, PbemScoresShareSixPointsABattleAndEqualScoresDraw) {
    // The tallies mirror each other: player 1's decisive defeat is player 2's decisive victory,
    // and his marginal victory is the other's marginal defeat. Without that the sum of 6 a battle
    // would not hold.
    Tally(0, 1, 0, 2, 1, 0); // four battles from player 1's side
    Tally(1, 0, 1, 2, 0, 1); // the same four from player 2's
    EXPECT_EQ(PbemCampaignScore(0), 1 + 3 * 2 + 4);
    EXPECT_EQ(PbemCampaignScore(1), 2 + 3 * 2 + 5);
    EXPECT_EQ(PbemCampaignScore(0) + PbemCampaignScore(1), 6 * 4);
    EXPECT_STREQ(PbemCampaignVerdict(11, 13), "- Player 2 Wins!");
    EXPECT_STREQ(PbemCampaignVerdict(12, 12), "- A draw");
    EXPECT_STREQ(PbemCampaignVerdict(13, 11), "- Player 1 Wins!");
    EXPECT_STREQ(CampaignResultWord(-2), "decisive defeat");
    EXPECT_STREQ(CampaignResultWord(2), "decisive victory");
    EXPECT_STREQ(CampaignResultWord(3), "");
}

TEST(CampaignPictures, NinetyThreeRowsOfTheCampaignPictures) {
    // Read downwards, the first run 1, 11211, 11212 moves from place 0 to 1 to 2 and is back at
    // place 0 with 11213 in the fourth row.
    const uint16_t first[5][3] = {{1, 11286, 11361},
                                  {11362, 11211, 11287},
                                  {11288, 11363, 11212},
                                  {11213, 11289, 11364},
                                  {11365, 11214, 11290}};
    for (int r = 0; r < 5; ++r)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(CampaignPictureTable[r][k], first[r][k]) << r << " " << k;
    EXPECT_EQ(CampaignPictureTable[92][0], 11483);
    EXPECT_EQ(CampaignPictureTable[92][1], 11484);
    EXPECT_EQ(CampaignPictureTable[92][2], 11485);
    std::set<int> seen;
    for (const auto& row : CampaignPictureTable)
        for (uint16_t n : row) {
            EXPECT_TRUE(n == 1 || (n >= 11211 && n <= 11485)) << n;
            seen.insert(n);
        }
    // 93 rows have 279 places, and the set drops the three repeats. As 11211..11485 holds 275
    // numbers, a size of 276 proves that none is missing.
    EXPECT_EQ(seen.size(), 1u + 275u) << "every picture of the set is drawn from";
}

// The base class sets up first and tears down last, so the state added here is cleared while the
// base's own is still in place.
class SummaryScreen : public CampaignScreen {
  protected:
    void SetUp() override {
        CampaignScreen::SetUp();
        std::memset(gUserCampaignImage, 0, sizeof gUserCampaignImage);
        gMoney = 0;
    }
    void TearDown() override {
        gCampNum = 0;
        CampaignScreen::TearDown();
    }
};

TEST_F(SummaryScreen, RunningAndFinalSummariesOfAUserCampaign) {
    gCampNum = kModeUserCampaign;
    UcSet(kUcLevelMarginalLoss, 2);
    UcSet(kUcLevelDraw, 4);
    UcSet(kUcLevelMarginalVictory, 6);
    UcSet(kUcLevelDecisiveVictory, 8);
    // One marginal defeat, draw, marginal victory and decisive victory give 0 + 1 + 2 + 3 = 6, and
    // the zero divisor adds nothing. 6 meets the third level exactly and stays below the fourth,
    // 8.
    Tally(0, 0, 1, 1, 1, 1);
    gScenario.battlesFought = 4;
    gScenario.lastResult[0] = 1;
    gScenario.month = 5;
    gScenario.year = 100;
    Then([] {
        EXPECT_TRUE(Drew("CAMPAIGN SUMMARY\n"));
        EXPECT_TRUE(Drew("Date: 5/2000\n"));
        EXPECT_TRUE(Drew("Marginal Victories"));
        EXPECT_TRUE(Drew("Battles Fought"));
        EXPECT_TRUE(Drew("4"));
        EXPECT_TRUE(Drew("6")) << "the score";
        EXPECT_TRUE(Drew("marginal victory"));
        EXPECT_FALSE(Drew("Campaign Result")) << "no verdict between battles";
        EXPECT_EQ(LabelOf(1), "CONTINUE");
        EXPECT_EQ(HelpOf(1), "Press this button to continue");
        EXPECT_FALSE(testkit::SaveLastFrame("campaign_summary_running").empty());
    });
    ThenClick(1);
    RunSession([] { CampaignSummaryScreen(false); }, 1);
    EXPECT_FALSE(MenuIsActive(&gScreenMenu));

    // The last year printed with 19; the 100 above was the first printed with 20.
    gScenario.year = 99;
    gTexts.clear();
    Then([] {
        EXPECT_TRUE(Drew("THE CAMPAIGN IS FINISHED !!"));
        EXPECT_TRUE(Drew("Here is your final score:"));
        EXPECT_FALSE(Drew("Date: 5/1999\n")) << "the final summary shows no date";
        EXPECT_TRUE(Drew("Campaign Result"));
        EXPECT_TRUE(Drew("- Marginal win")) << "6 reaches the marginal victory level";
        EXPECT_FALSE(testkit::SaveLastFrame("campaign_summary_final").empty());
        sc::Key(winsys::VK_ESCAPE);
    });
    RunSession([] { CampaignSummaryScreen(true); }, 1);

    gScenario.lastResult[0] = 0;
    gCampNum = kModeGeneratedCampaign;
    // The final summary drew "Campaign Result", so its texts must go before a check that this one
    // does not.
    gTexts.clear();
    Then([] {
        EXPECT_TRUE(Drew("Date: 5/1999\n"));
        EXPECT_FALSE(Drew("Campaign Result")) << "a generated campaign has no verdict";
        sc::Key(winsys::VK_ESCAPE);
    });
    RunSession([] { CampaignSummaryScreen(false); }, 1);
    gTexts.clear();
    Then([] {
        EXPECT_FALSE(Drew("Campaign Result")) << "...not even at its end";
        sc::Key(winsys::VK_ESCAPE);
    });
    RunSession([] { CampaignSummaryScreen(true); }, 1);
}

TEST_F(SummaryScreen, ThePbemSummaryShowsBothPlayers) {
    Tally(0, 1, 0, 2, 1, 0);
    Tally(1, 0, 1, 2, 0, 1);
    gScenario.battlesFought = 4;
    // Opposite results make both words appear, so a screen that read one side twice would fail.
    gScenario.lastResult[0] = -2;
    gScenario.lastResult[1] = 2;
    gScenario.month = 11;
    gScenario.year = 84;
    Then([] {
        EXPECT_TRUE(Drew("PBEM CAMPAIGN SUMMARY"));
        EXPECT_TRUE(Drew("Date: 11/1984\n"));
        EXPECT_TRUE(Drew("Decisive Defeats (P1/P2)"));
        EXPECT_TRUE(Drew("1 / 0"));
        EXPECT_TRUE(Drew("2 / 2"));
        EXPECT_TRUE(Drew("Campaign Score  [Player 2] :"));
        EXPECT_TRUE(Drew("11"));
        EXPECT_TRUE(Drew("13"));
        EXPECT_TRUE(Drew("decisive defeat"));
        EXPECT_TRUE(Drew("decisive victory"));
        EXPECT_FALSE(Drew("Campaign Result"));
        sc::Key(winsys::VK_ESCAPE);
    });
    RunSession([] { PbemCampaignSummaryScreen(false); }, 1);
    gTexts.clear();
    Then([] {
        EXPECT_TRUE(Drew("THE PBEM CAMPAIGN IS FINISHED !!"));
        EXPECT_TRUE(Drew("- Player 2 Wins!"));
        EXPECT_FALSE(testkit::SaveLastFrame("pbem_campaign_summary_final").empty());
    });
    ThenClick(1);
    RunSession([] { PbemCampaignSummaryScreen(true); }, 1);
}

} // namespace
