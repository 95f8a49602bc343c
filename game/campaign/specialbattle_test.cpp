/*
 * Checks the roll for a following special battle and the screen that offers it, apart from each
 * other. The roll tests replace gSpecialBattleScreenCall with a double that logs the number and
 * gives a set answer, and their random draws come from a script or a seeded generator. The screen
 * test calls SpecialBattleScreen itself. Both look at gSpecialBattle afterwards, because the roll
 * reads its own last result from there.
 */
#include "game/campaign/specialbattle.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/campaign/campaignscreen_fixture.h"
#include "game/common/battlestate.h"
#include "game/setup/missions.h"
#include "testkit/scripted_random.h"

namespace {

// The screen as the roll shows it: logged, answering as the test says.
int16_t gScreenAnswer = 1;
std::vector<int16_t> gScreensShown;
int16_t ScreenDouble(int16_t number) {
    gScreensShown.push_back(number);
    return gScreenAnswer;
}

// The missions start as assault and defend, a pair that no accepted case below leaves behind, so
// an untouched scenario can be told from a changed one.
class SpecialBattleRoll : public ::testing::Test {
  protected:
    void SetUp() override {
        gSpecialBattleScreenCall = ScreenDouble;
        gScreenAnswer = 1;
        gScreensShown.clear();
        gSpecialBattle = 0;
        ClearScenario();
        gScenario.mission[0] = kMissionAssault;
        gScenario.mission[1] = kMissionDefend;
    }
    // Both hooks are global and outlive the fixture: a double or random script left in place would
    // answer for the next test.
    void TearDown() override {
        gSpecialBattleScreenCall = SpecialBattleScreen;
        gRandomHook = nullptr;
    }
};

// The first draw must fall below the chance: 11 passes at difficulty 1 and 12 does not, 14 passes
// at 2 and 15 does not, 9 passes at 3 and 10 does not. The second picks the kind: 39 gives 1 and
// 40 gives 2.
TEST_F(SpecialBattleRoll, TheChanceGrowsWithHardAndHarderAndTheKindFollowsTheSecondDraw) {
    struct Case {
        int8_t difficulty;
        std::vector<int32_t> draws; // the draws the roll takes, in order
        int16_t answer;             // of the screen
        bool follows;
        uint16_t kind;
        uint8_t mission0, mission1;
    };
    const Case cases[] = {
        {0, {}, 1, false, 0, kMissionAssault, kMissionDefend}, // "Normal" and easier draw nothing
        {-3, {}, 1, false, 0, kMissionAssault, kMissionDefend},
        {1, {11, 39}, 1, true, 1, kMissionDelay, kMissionAdvance},
        {1, {12}, 1, false, 0, kMissionAssault, kMissionDefend},
        {2, {14, 40}, 1, true, 2, kMissionAdvance, kMissionDelay},
        {2, {15}, 1, false, 0, kMissionAssault, kMissionDefend},
        {3, {9, 0}, 9999, true, 1, kMissionDelay, kMissionAdvance}, // Escape counts as Continue
        {3, {10}, 1, false, 0, kMissionAssault, kMissionDefend},
        {3, {0, 99}, 2, false, 0, kMissionAssault, kMissionDefend}, // "Don't attack"
    };
    for (const Case& c : cases) {
        // A kind left over from the case before would make the roll end that battle instead of
        // drawing.
        gSpecialBattle = 0;
        gScreensShown.clear();
        gScenario.mission[0] = kMissionAssault;
        gScenario.mission[1] = kMissionDefend;
        gScenario.campaignFlag = c.difficulty;
        gScreenAnswer = c.answer;
        std::vector<testkit::ScriptedDraw> draws;
        for (int32_t v : c.draws)
            draws.push_back(testkit::Below(100, v));
        testkit::ScriptedRandom script(draws);
        EXPECT_EQ(RollSpecialBattle(), c.follows) << int(c.difficulty) << " " << c.draws.size();
        EXPECT_EQ(script.Errors(), "") << int(c.difficulty);
        EXPECT_EQ(gSpecialBattle, c.kind);
        EXPECT_EQ(int(gScenario.specialBattleByte), int(c.kind));
        EXPECT_EQ(int(gScenario.mission[0]), int(c.mission0));
        EXPECT_EQ(int(gScenario.mission[1]), int(c.mission1));
        // A refused offer still counts as shown: {0, 99} with answer 2 logs one screen but keeps
        // the missions.
        EXPECT_EQ(gScreensShown.size(),
                  c.draws.empty() || c.draws[0] >= SpecialBattleChance(c.difficulty) ? 0u : 1u);
    }
}

TEST_F(SpecialBattleRoll, NeverTwoInARowOverManySeededCampaigns) {
    gScenario.campaignFlag = 2;
    int specials = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SeedRandom(seed);
        gSpecialBattle = 0;
        bool last = false;
        for (int battle = 0; battle < 50; ++battle) {
            const bool now = RollSpecialBattle();
            EXPECT_FALSE(last && now) << "seed " << seed << " battle " << battle;
            if (now) {
                // Compared after a hit alone, because a roll that ends a special battle leaves the
                // old kind in the copy.
                EXPECT_EQ(int(gScenario.specialBattleByte), int(gSpecialBattle));
            }
            specials += now;
            last = now;
        }
    }
    // 15 in a hundred of the battles that may be followed.
    EXPECT_GT(specials, 150);
    EXPECT_LT(specials, 380);
}

TEST_F(SpecialBattleRoll, AfterASpecialBattleTheRollOnlyEndsIt) {
    gScenario.campaignFlag = 3;
    gSpecialBattle = 2;
    gScenario.specialBattleByte = 2;
    testkit::ScriptedRandom script({});
    EXPECT_FALSE(RollSpecialBattle());
    EXPECT_EQ(script.Errors(), "") << "no draw";
    EXPECT_EQ(gSpecialBattle, 0u);
    EXPECT_EQ(int(gScenario.specialBattleByte), 2) << "this step leaves the copy as it was";
    EXPECT_TRUE(gScreensShown.empty());
}

class SpecialBattleScreenTest : public CampaignScreen {};

TEST_F(SpecialBattleScreenTest, AttackOrDontAttackEscapeAndTheOtherNumbers) {
    ASSERT_TRUE(folder.Write("scenarios/spec02.txt", std::string("THE ENEMY FALLS BACK.**ATTACK NOW?*")));
    int16_t result = 0;
    // The steps are queued before the session starts, since the screen does not return until it is
    // answered.
    Then([] {
        EXPECT_TRUE(Drew("SPECIAL BATTLE"));
        EXPECT_TRUE(DrewPart("ENEMY"));
        EXPECT_EQ(LabelOf(1), "Attack");
        EXPECT_EQ(LabelOf(2), "Don't attack");
        EXPECT_EQ(HelpOf(1), "Attack now without refit");
        EXPECT_EQ(HelpOf(2), "Refit your forces");
        EXPECT_FALSE(testkit::SaveLastFrame("special_battle_2").empty());
    });
    ThenClick(2);
    RunSession([&result] { result = SpecialBattleScreen(2); }, 1);
    EXPECT_EQ(result, 2);
    EXPECT_FALSE(MenuIsActive(&gScreenMenu));

    // Without its text the box stays empty and Continue still works; Escape answers 9999.
    Then([] {
        EXPECT_EQ(LabelOf(1), "Continue");
        EXPECT_EQ(HelpOf(1), "Fight the next battle");
        EXPECT_FALSE(Offered(2));
        sc::Key(winsys::VK_ESCAPE);
    });
    RunSession([&result] { result = SpecialBattleScreen(99); }, 1);
    EXPECT_EQ(result, 9999);

    // These numbers lie just outside 1..9 and 99. The call runs without a session, so it must
    // return by itself, and both flags are set first to show that it clears them.
    for (int16_t number : {0, 10, 98, 100, -1}) {
        gSpecialBattle = 1;
        gSpecialBattlePending = 1;
        EXPECT_EQ(SpecialBattleScreen(number), 1) << number;
        EXPECT_EQ(gSpecialBattle, 0u);
        EXPECT_EQ(gSpecialBattlePending, 0);
    }
}

} // namespace
