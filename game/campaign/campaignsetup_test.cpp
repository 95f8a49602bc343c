/*
 * Drives both set-up screens through queued clicks and checks, then looks at what they leave in
 * the global campaign state. A test lines up its steps with Then and ThenClick before RunSession
 * opens the screen, so checks inside a step see the screen while it is up, and checks after
 * RunSession see the result. The fixture first fills the campaign fields with odd values, which
 * tells a field the screen wrote from one it kept. The last test needs no screen and calls the
 * date, label and flag rules directly.
 */
#include "game/campaign/campaignsetup.h"

#include <gtest/gtest.h>

#include <set>

#include "game/campaign/campaigndates.h"
#include "game/campaign/campaignscreen_fixture.h"
#include "game/common/battlestate.h"
#include "game/common/gamemodes.h"
#include "game/files/pbem.h"
#include "game/setup/nations.h"

namespace {

// Ids of the screen's menu items, which the click and lookup helpers take. They must match the ids
// the screen gives its buttons, or a step would look for an item that isn't there.
enum : int16_t {
    kPlayer1 = 1000,
    kPlayer2 = 1001,
    kPlayer3 = 1002,
    kPlayer4 = 1003,
    kLocation = 2000,
    kExit = 198,
    kContinue = 199,
    kBattlesUp = 300,
    kBattlesDown = 301,
    kBattlesUpTen = 302,
    kBattlesDownTen = 303,
    kDifficultyUp = 400,
    kDifficultyDown = 401,
};

class CampaignSetup : public CampaignScreen {
  protected:
    void SetUp() override {
        CampaignScreen::SetUp();
        // Campaign fields as a game left them, to see what the screen writes and what it keeps.
        gScenario.battlesPlanned = 77;
        gScenario.startYear = 55;
        gScenario.campaignNations[1] = 66;
        gScenario.totalLosses[1][9] = 12345;
        gScenario.campaignFlag = -2;
        gUserCampaignImage[1] = 'X';
        gUsrCampNum = 9;
        // Zeroed, so that the player control values found here after a session come from the
        // screen.
        gEmail = {};
    }
    // The number of battles as drawn last: the screen's one text of digits alone.
    static std::string Battles() {
        // Searched from the newest text back, because gTexts also holds the numbers of earlier
        // drawings. Dates and labels contain letters, so the digits-only test passes over them.
        for (auto t = gTexts.rbegin(); t != gTexts.rend(); ++t)
            if (!t->empty() && t->find_first_not_of("0123456789") == std::string::npos) return *t;
        return "(none)";
    }
};

TEST_F(CampaignSetup, TheFirstDrawingAndItsHiddenFlags) {
    // Starts as true so that the false expected after EXIT must have come from the screen's return
    // value.
    bool started = true;
    Then([] {
        EXPECT_TRUE(Drew("CAMPAIGN SET UP"));
        EXPECT_TRUE(Drew("April 1976"));
        EXPECT_TRUE(Drew("September 1976"));
        EXPECT_EQ(Battles(), "10");
        EXPECT_TRUE(Drew("Normal"));
        for (const char* label : {"PLAYER 1", "PLAYER 2", "PLAYER 3", "PLAYER 4", "START DATE", "END DATE",
                                  "BATTLES", "DIFFICULTY LEVEL"})
            EXPECT_TRUE(Drew(label)) << label;
        EXPECT_EQ(LabelOf(kLocation), "DEFAULT MAP");
        EXPECT_EQ(HelpOf(kLocation), "Battle location is : Default Map");
        EXPECT_EQ(HelpOf(kPlayer1), "Set player 1 nationality (Russia)");
        EXPECT_EQ(HelpOf(kPlayer4), "Set player 4 nationality (Canada)");
        const MenuItem* p1 = MenuFindItem(&gScreenMenu, kPlayer1);
        ASSERT_NE(p1, nullptr);
        EXPECT_TRUE((p1->state & kItemPressed) && p1->selected) << "player 1 is selected";
        EXPECT_EQ(LabelOf(197), "PREFERENCES");
        EXPECT_EQ(HelpOf(kExit), "Cancel this campaign");
        EXPECT_EQ(HelpOf(kContinue), "Start this campaign");
        EXPECT_EQ(HelpOf(kBattlesDownTen), "Decrease number of battles by 10.");
        EXPECT_EQ(HelpOf(228), "Next Decade");
        // April to September 1976 hides these flags and shows every other one.
        const std::set<int> hidden = {51, 57, 60, 79, 70, 75, 24, 72};
        for (const FlagCell& c : kFlagGrid) {
            const int16_t id = FlagButtonId(c.code);
            // Checked in both directions: a flag in the set must be absent and a flag outside it
            // must be on offer, so a change to any nation's period that touches these months shows
            // up here.
            EXPECT_EQ(Offered(id), !hidden.count(c.code)) << c.name;
            EXPECT_NE(HelpOf(id), "(none)") << "a hidden flag keeps its help text: " << c.name;
        }
        EXPECT_EQ(HelpOf(FlagButtonId(11)), "Soviet Union");
        EXPECT_EQ(HelpOf(FlagButtonId(23)), "North Vietnam    ");
        // Every flag stands on its column, x 50 + 45 k: Uruguay's too, in the tenth.
        for (const FlagCell& c : kFlagGrid) {
            if (const MenuItem* f = MenuFindItem(&gScreenMenu, FlagButtonId(c.code))) {
                // The columns run from k = 0 at x 50 to k = 9 at x 455. The remainder test catches
                // a flag that is a few pixels off its column, whichever column it is in.
                EXPECT_EQ((f->x0 - 50) % 45, 0) << c.name << " at " << f->x0;
            }
        }
        const MenuItem* uruguay = MenuFindItem(&gScreenMenu, FlagButtonId(91));
        ASSERT_NE(uruguay, nullptr);
        EXPECT_EQ(uruguay->x0, 50 + 45 * 9);
        EXPECT_EQ(uruguay->y0, 240);
        EXPECT_EQ(+gScenario.month, 4) << "the flags of the start date";
        EXPECT_EQ(+gScenario.year, 76);
        EXPECT_FALSE(testkit::SaveLastFrame("campaign_setup_first").empty());
        sc::Key(winsys::VK_ESCAPE); // does nothing
    });
    // A step of its own, so that it looks at the menu after the key has been sent and not in the
    // middle of the step that sends it.
    Then([] { EXPECT_TRUE(MenuIsActive(&gScreenMenu)) << "Escape leaves the screen up"; });
    ThenClick(kExit);
    RunSession([&started] { started = CampaignSetupScreen(); }, kContinue);
    EXPECT_FALSE(started);
    EXPECT_EQ(+gScenario.battlesPlanned, 77) << "EXIT keeps the campaign fields";
    EXPECT_EQ(+gScenario.startYear, 55);
    EXPECT_EQ(+gScenario.campaignNations[1], 66);
    EXPECT_EQ(+gScenario.campaignFlag, -2);
    EXPECT_EQ(gEmail.compSide, 1) << "the player control is stored on every way out";
    EXPECT_EQ(gEmail.computerPlayer[0], 0);
    EXPECT_EQ(gEmail.computerPlayer[1], 1);
    EXPECT_EQ(gEmail.controlSet, 1);
    // The buy and deploy settings are checked as a sum: 2 for the second side and 0 for the first,
    // matching the computerPlayer values 1 and 0 above.
    EXPECT_EQ(gCompBuy[1] + gCompDeploy[1], 2);
    EXPECT_EQ(gCompBuy[0] + gCompDeploy[0], 0);
    EXPECT_EQ(gUserCampaignImage[1], 0) << "the user campaign record is cleared";
    EXPECT_EQ(gUsrCampNum, 0);
    EXPECT_FALSE(MenuIsActive(&gScreenMenu));
    EXPECT_EQ(gCurrentPane, 5);
}

// A step that would leave the range is refused as a whole and not cut to the limit. The clicks
// build on each other, so a changed count in one of them shifts every number after it.
TEST_F(CampaignSetup, TheBattlesStayWithinFiveAndTwoHundred) {
    // Battles: from 10 a step of -10 does nothing; five of -1 reach 5, where -1 stops.
    ThenClick(kBattlesDownTen);
    Then([] { EXPECT_EQ(Battles(), "10"); });
    ThenClick(kBattlesDown, 5);
    Then([] { EXPECT_EQ(Battles(), "5"); });
    ThenClick(kBattlesDown);
    Then([] { EXPECT_EQ(Battles(), "5"); });
    // 5 + 10 gives 15. The step of -10 is refused here although 15 - 10 is the permitted 5, so
    // that button needs at least 16, as the next clicks show.
    ThenClick(kBattlesUp, 10);
    ThenClick(kBattlesDownTen);
    Then([] { EXPECT_EQ(Battles(), "15") << "from 15 a step of -10 does nothing"; });
    ThenClick(kBattlesUp);
    ThenClick(kBattlesDownTen);
    Then([] { EXPECT_EQ(Battles(), "6") << "16 - 10"; });
    // From 6, eighteen steps of ten give 186 and four of one give 190, the highest count from
    // which +10 still works.
    ThenClick(kBattlesUpTen, 18);
    ThenClick(kBattlesUp, 4);
    ThenClick(kBattlesUpTen);
    Then([] { EXPECT_EQ(Battles(), "200") << "190 + 10"; });
    ThenClick(kBattlesUp);
    Then([] { EXPECT_EQ(Battles(), "200"); });
    // 200 - 9 is 191, where +10 would give 201. The count stays at 191 and isn't raised to 200.
    ThenClick(kBattlesDown, 9);
    ThenClick(kBattlesUpTen);
    Then([] { EXPECT_EQ(Battles(), "191") << "191 + 10 does nothing"; });
    ThenClick(kExit);
    RunSession([] { EXPECT_FALSE(CampaignSetupScreen()); }, kContinue);
}

TEST_F(CampaignSetup, DifficultyLocationPlayersAndContinueWriteTheCampaign) {
    // Difficulty to the top and back to Hard; the label shows one per cent sign.
    ThenClick(kDifficultyUp, 4);
    // Four clicks from Normal, one more than the three levels above it, so the last one also shows
    // that the level stops at 3. DifficultyLabel returns a format text with a doubled per cent
    // sign, which is drawn as one.
    Then([] { EXPECT_TRUE(Drew("Hardest (repair -20%)")); });
    ThenClick(kDifficultyDown, 2);
    // The location kinds in turn, round to the default and on to Mountains.
    for (const char* label : {"Plains", "Forest", "Mountains", "Jungle", "Desert", "DEFAULT MAP", "Plains"}) {
        ThenClick(kLocation);
        // The label is captured by value because the step runs later, inside RunSession, when the
        // loop variable is gone.
        Then([label] { EXPECT_EQ(LabelOf(kLocation), label); });
    }
    // The cycle has six entries, the default included. The seven clicks above ended on Plains, and
    // two more pass Forest and reach Mountains.
    ThenClick(kLocation, 2);
    Then([] { EXPECT_EQ(HelpOf(kLocation), "Battle location is : Mountains"); });
    // Player 3 takes Germany; the others keep theirs, and any nation may be taken twice.
    ThenClick(kPlayer3);
    Then([] {
        const MenuItem* p3 = MenuFindItem(&gScreenMenu, kPlayer3);
        ASSERT_NE(p3, nullptr);
        EXPECT_TRUE(p3->selected);
        EXPECT_FALSE(MenuFindItem(&gScreenMenu, kPlayer1)->selected);
    });
    // A flag goes to the player selected at that moment, so each flag click must follow the click
    // on its player.
    ThenClick(FlagButtonId(44));
    ThenClick(kPlayer4);
    ThenClick(FlagButtonId(44));
    Then([] {
        EXPECT_EQ(HelpOf(kPlayer3), "Set player 3 nationality (Germany)");
        EXPECT_EQ(gCampaignPlayerNation[0], 11);
        EXPECT_EQ(gCampaignPlayerNation[1], 7);
    });
    ThenClick(kContinue);
    bool started = false;
    RunSession([&started] { started = CampaignSetupScreen(); }, kContinue);
    EXPECT_TRUE(started);
    const ScenarioRecord& s = gScenario;
    EXPECT_EQ(+s.battlesPlanned, 10);
    EXPECT_EQ(+s.campaignFlag, 1);
    EXPECT_EQ(+s.campaignNations[0], 11);
    EXPECT_EQ(+s.campaignNations[1], 7);
    EXPECT_EQ(+s.campaignNations[2], 44);
    EXPECT_EQ(+s.campaignNations[3], 44);
    EXPECT_EQ(+s.startMonth, 4);
    EXPECT_EQ(+s.startYear, 76);
    EXPECT_EQ(+s.endMonth, 9);
    EXPECT_EQ(+s.endYear, 76);
    EXPECT_EQ(+s.month, 4);
    EXPECT_EQ(+s.year, 76);
    EXPECT_EQ(+s.dateStep, 50) << "5 months x 100 / 10 battles";
    EXPECT_EQ(+s.dateStepCarry, 0);
    EXPECT_EQ(+s.locationRow, 2) << "Mountains";
    EXPECT_EQ(+s.setupDone, 0) << "only the PBEM set-up marks the campaign";
    // The generated set-up leaves the loss totals alone. The PBEM variant zeroes them, as its own
    // test checks.
    EXPECT_EQ(+s.totalLosses[1][9], 12345u);
}

TEST_F(CampaignSetup, DatesAreShownInTheirCenturyAndTheButtonsMoveThem) {
    ThenClick(kEndNextDecade, 3);   // September 2006
    ThenClick(kStartNextDecade, 2); // April 1996
    ThenClick(kStartNextYear, 4);   // April 2000
    ThenClick(kStartPrevMonth, 3);  // January 2000
    Then([] {
        EXPECT_TRUE(Drew("January 2000"));
        EXPECT_TRUE(Drew("September 2006"));
    });
    // The month button wraps inside the year: one step back from January 1999 gives December 1999,
    // not December 1998.
    ThenClick(kStartPrevYear);  // January 1999
    ThenClick(kStartPrevMonth); // December 1999
    Then([] {
        EXPECT_TRUE(Drew("December 1999"));
        // From 1993 on Slovakia exists; Viet Cong and South Vietnam are gone.
        EXPECT_TRUE(Offered(FlagButtonId(51)));
        EXPECT_TRUE(Offered(FlagButtonId(60)));
        EXPECT_FALSE(Offered(FlagButtonId(36))) << "East Germany ended in 1990";
    });
    ThenClick(kContinue);
    RunSession([] { EXPECT_TRUE(CampaignSetupScreen()); }, kContinue);
    EXPECT_EQ(+gScenario.startMonth, 12);
    // Years are stored counted from 1900, so 1999 is 99 and 2006 is 106. They are not cut to two
    // digits, which keeps an end after 1999 later than its start.
    EXPECT_EQ(+gScenario.startYear, 99);
    EXPECT_EQ(+gScenario.endYear, 106);
    // December 1999 to September 2006 is seven years less three months, 81 months, so ten battles
    // advance the date by 810 hundredths of a month each.
    EXPECT_EQ(+gScenario.dateStep, (7 * 12 - 3) * 100 / 10);
}

TEST_F(CampaignSetup, ThePbemVariantHasTwoPlayersFewerBattlesAndMarksTheCampaign) {
    Then([] {
        EXPECT_TRUE(Drew("PBEM CAMPAIGN SET UP"));
        EXPECT_TRUE(Drew("May 1974"));
        EXPECT_TRUE(Drew("June 1974"));
        EXPECT_EQ(Battles(), "3");
        EXPECT_TRUE(Offered(kPlayer2));
        EXPECT_FALSE(Offered(kPlayer3));
        EXPECT_FALSE(Offered(kBattlesUpTen));
        EXPECT_EQ(HelpOf(kBattlesUp), "Increase number of battles.");
        EXPECT_EQ(HelpOf(kPlayer2), "Set player 2 nationality (Russia)");
        // The zeroing shows already during the session: the 77 and the 12345 from SetUp are gone
        // before CONTINUE is pressed.
        EXPECT_EQ(+gScenario.battlesPlanned, 0) << "the campaign fields are zeroed while drawing";
        EXPECT_EQ(+gScenario.totalLosses[1][9], 0u);
        EXPECT_EQ(gCompSide, 2);
        EXPECT_FALSE(testkit::SaveLastFrame("campaign_setup_pbem").empty());
    });
    ThenClick(kBattlesDown); // stays at 3
    Then([] { EXPECT_EQ(Battles(), "3"); });
    // Nineteen clicks from 3 would give 22, so the 21 shows the upper limit of this variant. The
    // eighteen clicks down then bring the count back to 3.
    ThenClick(kBattlesUp, 19);
    Then([] { EXPECT_EQ(Battles(), "21"); });
    ThenClick(kBattlesDown, 18);
    ThenClick(kContinue);
    bool started = false;
    RunSession([&started] { started = PbemCampaignSetupScreen(); }, kContinue);
    EXPECT_TRUE(started);
    const ScenarioRecord& s = gScenario;
    EXPECT_EQ(+s.battlesPlanned, 3);
    EXPECT_EQ(+s.dateStep, 33) << "1 month x 100 / 3 battles";
    EXPECT_EQ(+s.setupDone, 5);
    EXPECT_EQ(+s.campaignNations[0], 7);
    // There is a single opponent, so player 2's nation fills all three opponent places.
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(+s.campaignNations[i], 11) << i;
    EXPECT_EQ(gEmail.compSide, 2);
    EXPECT_EQ(gEmail.computerPlayer[1], 0);
    EXPECT_EQ(gUserCampaignImage[1], 'X') << "the PBEM set-up keeps the user campaign record";
    EXPECT_EQ(gUsrCampNum, 9);
}

// A plain TEST without the screen fixture, since these functions work from their arguments alone.
TEST(CampaignSetupRules, DateStepsLabelsAndTheCroatianFlag) {
    EXPECT_EQ(CampaignDateStep(4, 76, 9, 76, 10), 50);
    EXPECT_EQ(CampaignDateStep(5, 74, 6, 74, 3), 33);
    // 24 months x 100 / 12 battles. The months are counted across the years, so equal month
    // numbers don't make the range empty.
    EXPECT_EQ(CampaignDateStep(1, 70, 1, 72, 12), 200);
    EXPECT_EQ(CampaignDateStep(1, 70, 3, 70, 3), 66) << "200 / 3 truncated";
    EXPECT_EQ(CampaignDateStep(4, 76, 9, 76, 3), 166) << "500 / 3 truncated";
    EXPECT_EQ(CampaignDateStep(1, 70, 2, 70, 6), 16) << "100 / 6 truncated";
    EXPECT_EQ(CampaignDateStep(6, 76, 6, 76, 10), 0) << "start equal to end";
    EXPECT_EQ(CampaignDateStep(9, 76, 4, 76, 10), 0) << "end before start";
    // The per cent sign is doubled because the label is a format text; compare the single sign in
    // the drawn text of the difficulty test.
    EXPECT_STREQ(DifficultyLabel(-3), "Easiest (repair +20%%)");
    EXPECT_STREQ(DifficultyLabel(0), "Normal");
    // 5 lies outside -3..3 and falls back to the middle label.
    EXPECT_STREQ(DifficultyLabel(5), "Normal");
    // Croatia's period is open, but its flag waits for June 1991.
    EXPECT_FALSE(CampaignFlagShown(60, 5, 91, 12, 91));
    EXPECT_TRUE(CampaignFlagShown(60, 6, 91, 12, 91));
    // Both ends of the period count as inside it: October 1949 to September 1990 is shown, and one
    // month more hides the flag.
    EXPECT_TRUE(CampaignFlagShown(36, 10, 49, 9, 90));
    EXPECT_FALSE(CampaignFlagShown(36, 10, 49, 10, 90)) << "the whole range must lie in the period";
}

} // namespace
