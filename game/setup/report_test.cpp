/*
 * These tests run the real report screen against a scripted player. Clicks, keys and checks are
 * queued first, and the call to BattleReportScreen or ScoreBattle then plays them, so a check
 * written above the call runs while the screen is up. A text hook collects the drawn strings in
 * gTexts, where the queued checks look for them. The fixture fills gScenario with known losses and
 * scores, from which the expected rows, levels and outcome texts follow. The last two tests open
 * no report: they call the flag grid and the fire settings reset directly.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "game/common/gamemodes.h"
#include "game/setup/battleend.h"
#include "game/setup/nations.h"
#include "game/battleui/reviewmap.h"
#include "game/setup/setupfixture.h"
#include "game/shell/text.h"

namespace {

using namespace setuptest;

// Holds the strings in drawing order, one entry for each hook call, until SetUp or a Look empties
// it.
std::vector<std::string> gTexts;

void RecordText(gfx::Pane*, int16_t, int16_t, const uint8_t*, const char* text) {
    gTexts.push_back(text ? text : "");
}
// Matches one whole drawn string, so padding and trailing spaces count and a line wrapped by the
// pager must be looked up by its pieces.
bool Drawn(const std::string& text) {
    return std::find(gTexts.begin(), gTexts.end(), text) != gTexts.end();
}

class BattleReportTest : public BattleFlow {
  protected:
    void SetUp() override {
        BattleFlow::SetUp();
        gReportReviewMap = [] { StandInLog("ReviewMapScreen"); };
        gTexts.clear();
        gTextDrawHook = RecordText;
        ScenarioRecord& s = gScenario;
        s.nation[0] = 7;
        s.nation[1] = 11;
        s.score[0] = 1840;
        s.score[1] = 215;
        s.battleMenLost[0] = 37;
        s.totalMenLost[0] = 120;
        s.battleMenLost[1] = 212;
        s.totalMenLost[1] = 530;
        // The index is the loss category. Totals are three times side 0's losses and twice side
        // 1's, so a swapped side or column shows up: category 3 gives 0 and 0 for side 0, but 4
        // and 8 for side 1.
        const uint32_t battle0[10] = {0, 2, 1, 0, 5, 1, 3, 0, 0, 1};
        const uint32_t battle1[10] = {0, 9, 6, 4, 18, 3, 7, 1, 2, 0};
        for (int k = 0; k < 10; ++k) {
            s.battleLosses[0][k] = battle0[k];
            s.battleLosses[1][k] = battle1[k];
            s.totalLosses[0][k] = battle0[k] * 3;
            s.totalLosses[1][k] = battle1[k] * 2;
        }
        gCompSide = 1;
        gCampNum = 0;
    }
    // The hook and the map pointer are globals that outlive the fixture, so they are put back
    // before the base class cleans up.
    void TearDown() override {
        gTextDrawHook = nullptr;
        gCampNum = 0;
        gReportReviewMap = ReviewMapScreen;
        BattleFlow::TearDown();
    }
    // Queues a check behind a wait that gives the screen time to draw. The call runs after Look
    // has returned, so fn is captured by value. Clearing gTexts afterwards keeps strings already
    // checked from satisfying a later Look.
    void Look(std::function<void()> fn) {
        sc::Wait(30);
        sc::Call([fn] {
            fn();
            gTexts.clear();
        });
    }
};

TEST_F(BattleReportTest, TheReportFrameItsButtonsAndTheOutcomeText) {
    ASSERT_TRUE(folder.Write("scenarios/scendv.txt", std::string("A DECISIVE VICTORY.")));
    Look([] {
        EXPECT_FALSE(testkit::SaveLastFrame("battle_report").empty());
        ExpectGolden("battle_report", sc::Frames().back());
        EXPECT_TRUE(Drawn("BATTLE REPORT"));
        EXPECT_TRUE(Drawn("   GB                Russia         "));
        EXPECT_TRUE(Drawn("  Player 1 Losses   Player 2 Losses"));
        EXPECT_TRUE(Drawn("   37 :   120       212 :   530"));
        EXPECT_TRUE(Drawn("    0 :     0         4 :     8")) << "artillery, category 3";
        EXPECT_TRUE(Drawn("    1 :     3         0 :     0")) << "helicopters, category 9";
        // The name fills 20 columns and the score 6, and the format ends in a space that the match
        // needs.
        EXPECT_TRUE(Drawn("GB                     1840 "));
        EXPECT_TRUE(Drawn("Russia                  215 "));
        EXPECT_TRUE(Drawn("View Map"));
    });
    // Each player's roster, read-only, left by its EXIT; then the map.
    ClickAt(183, 400);
    sc::Wait(30);
    sc::Key(winsys::VK_ESCAPE);
    ClickAt(318, 400);
    sc::Wait(30);
    sc::Key(winsys::VK_ESCAPE);
    ClickAt(453, 400);
    ContinueReport();
    Look([] {
        // The strings are joined so that the search finds the phrase inside a longer drawn line
        // and a failure prints everything seen.
        std::string all;
        for (const std::string& t : gTexts)
            all += t + "|";
        EXPECT_NE(all.find("DECISIVE VICTORY"), std::string::npos)
            << "side 0's level 2, the human side's: " << all;
    });
    ClickAt(150, 422); // Go On
    BattleReportScreen();
    // The exact match also proves that the map was opened once and no more.
    EXPECT_EQ(gStandInCalls, "ReviewMapScreen ");
    // Scores of 1840 against 215 give side 0 level 2 and side 1 level -2. The unary plus hands the
    // macro a value instead of a reference to the field.
    EXPECT_EQ(+gScenario.lastResult[0], 2);
    EXPECT_EQ(+gScenario.lastResult[1], -2);
}

TEST_F(BattleReportTest, EachPlayerReadsTheTextOfHisOwnSide) {
    ASSERT_TRUE(folder.Write("scenarios/scendv.txt", std::string("DECISIVE VICTORY.")));
    ASSERT_TRUE(folder.Write("scenarios/scendd.txt", std::string("DECISIVE DEFEAT.")));
    // The scores stay 1840 to 215, so the victory text means side 0's level was read and the
    // defeat text side 1's. The first two cases differ only in phase, and the first needs gCamp to
    // be 0.
    struct Case {
        uint16_t compSide;
        uint8_t phase;
        const char* text;
    } cases[] = {{2, 9, "DECISIVE DEFEAT."},
                 {2, 8, "DECISIVE VICTORY."},
                 {0, 5, "DECISIVE DEFEAT."},
                 {1, 5, "DECISIVE VICTORY."},
                 {3, 5, "DECISIVE VICTORY."}};
    for (const Case& c : cases) {
        gCompSide = c.compSide;
        gScenario.phase = c.phase;
        ContinueReport();
        // The queued check gets its own copy of the text, independent of the loop variable.
        const std::string want = c.text;
        Look([want] { EXPECT_TRUE(Drawn(want)) << want; });
        ClickAt(150, 422);
        BattleReportScreen();
    }
}

TEST_F(BattleReportTest, AGameEndedFromTheMapShowsNothingAndAPbemCampaignOnlyContinue) {
    gNoBattleReport = 1;
    // The 7 is a marker: it survives only if the screen leaves lastResult alone, which both halves
    // of this test rely on.
    gScenario.lastResult[0] = 7;
    BattleReportScreen();
    EXPECT_EQ(+gScenario.lastResult[0], 7) << "no levels, no screen, no text";
    EXPECT_TRUE(gTexts.empty());

    gNoBattleReport = 0;
    gCampNum = 5;
    gScenario.phase = 12;
    Look([] {
        // 3 and 9999 are the ids of View Map and Continue, written out because their enum is
        // private to report.cpp.
        EXPECT_EQ(MenuFindItem(&gScreenMenu, 3), nullptr);
        EXPECT_NE(MenuFindItem(&gScreenMenu, 9999), nullptr);
    });
    ClickAt(453, 400); // where View Map would be
    sc::Wait(30);
    sc::Key(winsys::VK_ESCAPE);
    BattleReportScreen();
    EXPECT_EQ(gStandInCalls, "");
    EXPECT_EQ(+gScenario.lastResult[0], 7) << "a PBEM campaign at phase 12 keeps its levels";
}

TEST_F(BattleReportTest, AForcedResultReplacesTheScoresOnlyWithCheatsAndNoPassword) {
    FLAGCheatOn = 1;
    gForcedResult = 4;
    ContinueReport();
    ScoreBattle();
    // The forced scores replace the 1840 and 215 from SetUp, which would have given side 1 level
    // -2 instead of the 1 expected below.
    EXPECT_EQ(+gScenario.score[0], 500u);
    EXPECT_EQ(+gScenario.score[1], 2000u);
    // A forced result serves one battle: it is back at 0 once it has been used.
    EXPECT_EQ(gForcedResult, 0);
    EXPECT_EQ(+gScenario.lastResult[1], 1);

    gForcedResult = 1;
    std::snprintf(gEmail.password[0], kPasswordLength, "one");
    ContinueReport();
    ScoreBattle();
    EXPECT_EQ(+gScenario.score[0], 0u) << "refused with a password: the battle's own score";
}

TEST_F(BattleReportTest, CampaignTextsOnlyForBattleNumbersOneToTwentySix) {
    gCampNum = 3;
    // The letter before the ending follows the battle number, A for battle 1 and Z for battle 26,
    // which is why the range stops at 26.
    ASSERT_TRUE(folder.Write("campaigns/campCAlo.txt", std::string("THE LINE BROKE.")));
    ASSERT_TRUE(folder.Write("campaigns/campCZmv.txt", std::string("A MINOR VICTORY.")));
    gScenario.score[0] = 0;
    gScenario.score[1] = 90; // side 0 beaten: the text of part 1
    gScenario.location = 0;
    ContinueReport();
    Look([] {
        std::string all;
        for (const std::string& t : gTexts)
            all += t + "|";
        EXPECT_TRUE(Drawn("THE LINE BROKE.")) << all;
    });
    ClickAt(294, 422); // Go on
    BattleReportScreen();

    gScenario.score[0] = 150;
    gScenario.score[1] = 70; // a victory: part 2, battle 26
    gScenario.location = 25;
    ContinueReport();
    Look([] {
        std::string all;
        for (const std::string& t : gTexts)
            all += t + "|";
        EXPECT_TRUE(Drawn("VICTORY.")) << all; // the pager wraps the line
    });
    ClickAt(294, 422); // Go on
    BattleReportScreen();

    // These become battles 27, 999 and, through the 16 bit wrap, 0: just above, far above and just
    // below the range.
    for (uint16_t location : {26, 998, 65535}) {
        gScenario.location = location;
        ContinueReport();
        BattleReportScreen(); // no text screen to leave: returns after the report
    }
}

TEST_F(BattleReportTest, TheFlagGridWithAndWithoutTheDateFilter) {
    gScenario.month = 6;
    gScenario.year = 85;
    ASSERT_TRUE(LoadShapeFile("battle.shp"));
    MenuOpen(&gScreenMenu, 0, 0, -1, "");
    AddNationFlagGrid(&gScreenMenu, gScreenShapes, false);
    int all = 0;
    // Ids 2 to 93 inclusive make 92 buttons, and each one found adds 1.
    for (int16_t id = 2; id <= 93; ++id)
        all += MenuFindItem(&gScreenMenu, id) != nullptr;
    EXPECT_EQ(all, 92);
    // The menu is opened afresh so that buttons of the unfiltered grid cannot be found in the
    // filtered one.
    MenuOpen(&gScreenMenu, 0, 0, -1, "");
    AddNationFlagGrid(&gScreenMenu, gScreenShapes, true);
    EXPECT_EQ(MenuFindItem(&gScreenMenu, FlagButtonId(60)), nullptr) << "Croatia before 6/1991";
    EXPECT_EQ(MenuFindItem(&gScreenMenu, FlagButtonId(79)), nullptr) << "Ukraine";
    EXPECT_NE(MenuFindItem(&gScreenMenu, FlagButtonId(36)), nullptr) << "DDR";
    const MenuItem* usa = MenuFindItem(&gScreenMenu, FlagButtonId(12));
    ASSERT_NE(usa, nullptr);
    MenuClose(&gScreenMenu);
}

// Both units start at range 3, which neither should keep: weapon 2 leads to the table's 12, and
// weapon -1 to the fallback of 1.
TEST_F(BattleReportTest, FireSettingsGoBackToTheirDefaults) {
    UnitRecord& u = PutUnit(0, 0, 1);
    u.engageRange = 3;
    u.weapon[0] = 2;
    gWeaponTable[2].range = 12;
    UnitRecord& v = PutUnit(1, 0, 1);
    v.engageRange = 3;
    v.weapon[0] = -1;
    gForm[4].inUse = 1;
    gForm[4].fireSettingA = 9;
    gForm[4].fireSettingB = 8;
    ResetUnitFireSettings();
    EXPECT_EQ(gUnit[0].engageRange, 12);
    EXPECT_EQ(gUnit[1].engageRange, 1);
    EXPECT_EQ(gForm[4].fireSettingA + gForm[4].fireSettingB, 0);
}

} // namespace
