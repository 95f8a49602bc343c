/*
 * Checks the pass over the core force after a battle, mostly with scripted random numbers. A
 * script lists the bound and the value of each draw in the order the pass asks for them: all units
 * first (morale, then experience), then all leaders, then the commanders' ranks. The tests
 * therefore pin down the order and number of draws as well as the results, and a draw added to or
 * moved in the pass means changing the scripts. A seeded run then checks the bounds over many
 * mixed states, and the last two tests look at the message boxes.
 */
#include "game/campaign/coreupdate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/campaign/campaignforce_fixture.h"
#include "game/campaign/campaignscreen_fixture.h"
#include "game/files/pbem.h"
#include "game/forces/morale.h"
#include "testkit/scripted_random.h"

namespace {

using namespace campaign_test;
using testkit::Below;
using testkit::ScriptedDraw;

// Puts a fresh campaign force on top of the screen fixture, because the pass opens boxes and draws
// while it works.
class CoreUpdateTest : public CampaignScreen {
  protected:
    void SetUp() override {
        CampaignScreen::SetUp();
        std::filesystem::create_directories("game data/oobs");
        WriteForceNation();
        ResetCampaignForce();
        // ShowExperienceGain draws its badge from these shapes, so they must be loaded before a
        // unit can reach a new class.
        gActMenuShapes = static_cast<uint8_t*>(LoadGraphicsFile("actmenu.shp"));
    }
    void TearDown() override {
        // Taken off here so that no scripted draw source stays in place for the tests that follow.
        gRandomHook = nullptr;
        gActMenuShapes = nullptr;
        ForgetOobCache();
        CampaignScreen::TearDown();
    }
    // A core unit of side 0 whose leader takes no part (no draws of its own).
    static UnitRecord& Unit(int16_t slot, uint8_t morale, uint8_t experience, uint8_t status = kStatusReady) {
        UnitRecord& u = PutCoreUnit(slot, kTank);
        u.morale = morale;
        u.experience = experience;
        u.status = status;
        // UpdateSide skips a leader not in use, so a script needs draws for the unit alone. A test
        // that wants the leader must set inUse again after this call, not before.
        gLeader[slot].inUse = 0;
        return u;
    }
    // Counts the texts that contain the part; a text that holds it twice still counts once.
    static int Count(const std::string& part) {
        return int(std::count_if(gTexts.begin(), gTexts.end(),
                                 [&](const std::string& t) { return t.find(part) != std::string::npos; }));
    }
};

// The expected values follow the order of the limits in RollMorale: the cap of 2 on the gain, then
// the band around the experience, then 25 to 95.
TEST_F(CoreUpdateTest, MoraleIsRolledFromTheResultAndLossesThenHeldNearTheExperience) {
    struct Case {
        const char* what;
        int16_t result;
        uint8_t morale, experience, men;
        uint16_t damage;
        std::vector<ScriptedDraw> draws;
        int after;
    };
    // With no men and damage 7, the roll is 3 - 2 - 4 = -3 and 70 becomes 67. Both losses are
    // drawn below 8, the damage plus one. For "never below 25", 20 + 0 - 2 = 18 lies inside the
    // band of 1 to 22, and the last limit lifts it to 25, above the band's own top.
    const Case cases[] = {
        {"high morale gains at most 2", 2, 85, 100, 4, 0, {Below(5, 4)}, 87},
        {"from 80 on at most 2", 2, 80, 100, 4, 0, {Below(5, 4)}, 82},
        {"below 80 the whole roll", 2, 79, 100, 4, 0, {Below(5, 4)}, 85},
        {"held up to 7/10 of the experience", 0, 20, 50, 4, 0, {Below(5, 0)}, 35},
        {"held down to the experience and 20", 0, 60, 10, 4, 0, {Below(5, 4)}, 30},
        {"never below 25", -2, 20, 2, 4, 0, {Below(5, 0)}, 25},
        {"never above 95", 2, 95, 100, 4, 0, {Below(5, 4)}, 95},
        {"no men: the damage counts twice", 0, 70, 70, 0, 7, {Below(5, 3), Below(8, 2), Below(8, 4)}, 67},
        {"no men and no damage still draws", 0, 70, 70, 0, 0, {Below(5, 2), Below(1, 0)}, 72},
        {"damage above the men", -1, 70, 70, 3, 5, {Below(5, 1), Below(6, 5)}, 65},
        {"damage within the men", -1, 70, 70, 5, 5, {Below(5, 1)}, 70},
    };
    for (const Case& c : cases) {
        // The force is rebuilt for each case, since the pass changes the unit, its pool and its
        // price.
        ResetCampaignForce();
        gScenario.lastResult[0] = c.result;
        // A destroyed unit: its morale is rolled, it gains no experience.
        UnitRecord& u = Unit(0, c.morale, c.experience, kStatusDestroyed);
        u.men = c.men;
        u.damage = c.damage;
        // A full pool shows that a destroyed unit neither spends points nor receives the battle's
        // two draws: exactly 5000 must remain.
        gUnitExp[0] = 5000;
        testkit::ScriptedRandom script(c.draws);
        UpdateCoreAfterBattle();
        EXPECT_EQ(script.Errors(), "") << c.what;
        EXPECT_EQ(int(u.morale), c.after) << c.what;
        EXPECT_EQ(int(u.experience), c.experience) << c.what;
        EXPECT_EQ(int(gUnitExp[0]), 5000) << c.what;
        // The price is worked out from the new morale, as Reprice runs after the morale roll. The
        // 100 is the basic cost of the unit's type.
        EXPECT_EQ(int(u.cost), AdjustCostForQuality(c.after, c.experience, 100)) << c.what;
    }
}

// The price of a point is the current experience, doubled if the unit began the battle at 90 or
// more. A unit that passes 90 on the way goes on paying the single price.
TEST_F(CoreUpdateTest, ExperienceIsBoughtFromThePoolAtTheStartingPriceAndShowsEachNewClassOnce) {
    struct Case {
        const char* what;
        uint8_t experience;
        uint16_t pool;
        int16_t a, b; // the two draws added to the pool
        int after;
        int poolAfter;
        int boxes;
        const char* shown = nullptr;
    };
    // From 50, the tenth raise reaches 60, where the cap 16 - 60 / 10 is 10, so buying stops and
    // the rest of the pool is lost. From 139 the single raise stays under its cap and the
    // remainder is kept. In the last case 65500 + 198 is held at 65535; wrapped, it would be 162
    // and buy only two points.
    const Case cases[] = {
        {"89 pays 89 and 90", 89, 0, 89, 90, 91, 0, 0},
        {"90 pays 180 for its first point", 90, 0, 89, 90, 90, 179, 0},
        {"90 with 180", 90, 0, 90, 90, 91, 0, 0},
        {"49 to 52 shows one box", 49, 0, 75, 75, 52, 0, 1, "Experience : 50\n"},
        {"79 to 80 is a veteran", 79, 0, 79, 0, 80, 0, 1, "and is veteran unit\n"},
        {"15 points at most from 0", 0, 60000, 0, 0, 15, 0, 0},
        {"10 from 50", 50, 60000, 0, 0, 60, 0, 0},
        {"6 from 100", 100, 60000, 0, 0, 106, 0, 0},
        {"never past 140", 139, 60000, 0, 0, 140, 60000 - 278, 0},
        {"a full pool does not wrap", 60, 65500, 99, 99, 70, 0, 0},
    };
    for (const Case& c : cases) {
        ResetCampaignForce();
        gTexts.clear();
        UnitRecord& u = Unit(0, 70, c.experience);
        gUnitExp[0] = c.pool;
        // Morale comes first, and its zero roll leaves 70 unchanged. The two draws below 100 then
        // go into the experience pool.
        testkit::ScriptedRandom script({Below(5, 0), Below(100, c.a), Below(100, c.b)});
        UpdateCoreAfterBattle();
        EXPECT_EQ(script.Errors(), "") << c.what;
        EXPECT_EQ(int(u.experience), c.after) << c.what;
        EXPECT_EQ(int(gUnitExp[0]), c.poolAfter) << c.what;
        EXPECT_EQ(Count(" improves"), c.boxes) << c.what;
        if (c.shown) {
            EXPECT_TRUE(Shown(c.shown)) << c.what;
        }
    }

    // After a special battle the pool takes two larger draws more.
    ResetCampaignForce();
    // The same 150 points as in the case from 49, now drawn entirely by the additional pair below
    // 150: they pay 49 + 50 + 51 and lead to 52.
    gSpecialBattle = 1;
    UnitRecord& u = Unit(0, 70, 49);
    testkit::ScriptedRandom script(
        {Below(5, 0), Below(100, 0), Below(100, 0), Below(150, 100), Below(150, 50)});
    UpdateCoreAfterBattle();
    EXPECT_EQ(script.Errors(), "");
    EXPECT_EQ(int(u.experience), 52);
}

// The draws of one leader's growth with no special battle: rally and the three commands, then the
// promotion roll and the kill roll.
std::vector<ScriptedDraw> LeaderDraws(int16_t rallyA, int16_t rallyB, int16_t promotion, int16_t kills) {
    std::vector<ScriptedDraw> d = {Below(100, rallyA), Below(100, rallyB)};
    // The command pools draw zeros, so what a command rating buys depends on the points the test
    // put in its pool.
    for (int k = 0; k < 3; ++k) {
        d.push_back(Below(100, 0));
        d.push_back(Below(100, 0));
    }
    // The promotion roll must come before the kill roll, as GrowLeader draws them in that order.
    d.push_back(Below(10, promotion));
    d.push_back(Below(400, kills));
    return d;
}

// The leader's unit is destroyed, which costs it its own experience but doesn't keep the leader
// from growing.
TEST_F(CoreUpdateTest, LeadersGrowFromTheirPoolsAndGatherPromotionPoints) {
    struct Case {
        const char* what;
        int16_t result;
        uint8_t points;
        uint16_t kills;
        int16_t promotion, killRoll;
        int after;
    };
    // A drawn battle adds the roll less 6, so 0 gives 50 - 6 = 44 and 9 gives 53. Any other result
    // multiplies the roll: 9 x -2 takes 18 off. The kill roll must lie below the number of kills,
    // so with 10 kills a 9 adds 5 points and a 10 adds nothing.
    const Case cases[] = {
        {"a draw: 6 off", 0, 50, 0, 0, 399, 44},
        {"a draw: 3 on", 0, 50, 0, 9, 399, 53},
        {"decisive defeat: 18 off", -2, 50, 0, 9, 399, 32},
        {"decisive defeat: none off", -2, 50, 0, 0, 399, 50},
        {"kept to 110", 2, 100, 0, 9, 399, 110},
        {"kept to 0", 0, 3, 0, 0, 399, 0},
        {"a roll below the kills adds 5", 1, 50, 10, 0, 9, 55},
        {"a roll at the kills adds none", 1, 50, 10, 0, 10, 50},
    };
    for (const Case& c : cases) {
        ResetCampaignForce();
        gScenario.lastResult[0] = c.result;
        Unit(0, 70, 70, kStatusDestroyed);
        LeaderRecord& l = gLeader[0];
        l.inUse = 1;
        l.campaignState = c.points;
        l.kills = c.kills;
        l.rally = 10;
        // One below the top, so the first command can buy a single point for 126 from its 1000.
        // The other two have empty pools and stay at 126.
        l.command[0] = l.command[1] = l.command[2] = 126;
        gLeadExp[0][1] = 1000;
        // The unit's morale draw precedes the leader's, since UpdateSide finishes all units before
        // it starts on the leaders.
        std::vector<ScriptedDraw> draws = {Below(5, 0)};
        const std::vector<ScriptedDraw> lead = LeaderDraws(50, 50, c.promotion, c.killRoll);
        draws.insert(draws.end(), lead.begin(), lead.end());
        testkit::ScriptedRandom script(draws);
        UpdateCoreAfterBattle();
        EXPECT_EQ(script.Errors(), "") << c.what;
        EXPECT_EQ(int(l.campaignState), c.after) << c.what;
        // Rally 10 with 100 points pays 10, 11 .. 16 and keeps 9.
        EXPECT_EQ(int(l.rally), 17) << c.what;
        EXPECT_EQ(int(gLeadExp[0][0]), 9) << c.what;
        // A rating stops at the top of its signed byte; it never wraps to a negative one.
        EXPECT_EQ(int(l.command[0]), 127) << c.what;
        EXPECT_EQ(int(gLeadExp[0][1]), 1000 - 126) << c.what;
    }
}

// Each case sets up one commander, either of the side's first formation, who counts as the force
// commander, or of the second one. The other commander is built to stay unchanged.
TEST_F(CoreUpdateTest, CommandersAreRankedByTheCampaignsOwnRules) {
    struct Case {
        const char* what;
        bool first;
        uint8_t rank, points;
        uint16_t special;
        std::vector<ScriptedDraw> rankDraws;
        int rankAfter, pointsAfter, boxes;
    };
    // At rank 6 the two draws must add up to more than 150: 80 + 71 promotes and takes 100 points
    // off, while 75 + 75 fails and halves 110 to 55. After a special battle the force commander is
    // promoted whatever the draws say, but both are still made, so the script must list them.
    const Case cases[] = {
        {"force commander below 5: silently 6", true, 4, 0, 0, {}, 6, 0, 0},
        {"force commander at 5: promoted to 6", true, 5, 0, 0, {}, 6, 0, 1},
        {"another below 3: silently 6", false, 2, 0, 0, {}, 6, 0, 0},
        {"another at 3: promoted to 4", false, 3, 0, 0, {}, 4, 0, 1},
        {"points and a roll above rank x 25", false, 6, 110, 0, {Below(100, 80), Below(100, 71)}, 7, 10, 1},
        {"points and a roll at rank x 25", false, 6, 110, 0, {Below(100, 75), Below(100, 75)}, 6, 55, 0},
        {"force commander after a special battle", true, 7, 100, 2, {Below(100, 0), Below(100, 0)}, 8, 0, 1},
        {"not after an ordinary one", true, 7, 100, 0, {Below(100, 0), Below(100, 0)}, 7, 50, 0},
        {"rank 10 is the top", false, 10, 110, 0, {}, 10, 110, 0},
        {"above 10 is set back", false, 12, 0, 0, {}, 10, 0, 0},
        {"too few points", false, 6, 99, 0, {}, 6, 99, 0},
    };
    for (const Case& c : cases) {
        ResetCampaignForce();
        gTexts.clear();
        gScenario.lastResult[0] = 1; // promotion points change by 0 x 1
        gSpecialBattle = c.special;
        // Filled with ones so that the zeros expected afterwards prove the pass clears the table.
        std::memset(gFormCon, 1, sizeof gFormCon);
        // Formation 0 is the side's first; the case's commander leads formation 0 or 1.
        PutFormation(0, 0, 0);
        PutFormation(1, 0, 1);
        PutFormation(2, 1, 2);       // the other side's formation is not ranked
        PutFormation(3, 0, kNoUnit); // a formation whose commander is none is skipped
        const int16_t commander = c.first ? 0 : 1;
        std::vector<ScriptedDraw> draws;
        for (int16_t i = 0; i < 2; ++i) {
            Unit(i, 70, 70, kStatusDestroyed);
            LeaderRecord& l = gLeader[i];
            l.inUse = 1;
            // Ratings at their top buy nothing, so the draws into the pools can't change the
            // leaders and only the ranks are at stake.
            l.rally = l.command[0] = l.command[1] = l.command[2] = 127;
            // Rank 8 is high enough to escape the jumps to 6 and 4 in either formation, and
            // without points there is no promotion roll that would need draws.
            l.rank = i == commander ? c.rank : 8; // rank 8 without points stays as it is
            l.campaignState = i == commander ? c.points : 0;
        }
        // Both morale draws stand ahead of the first leader's, because units and leaders are
        // handled in separate loops.
        for (int16_t i = 0; i < 2; ++i)
            draws.push_back(Below(5, 0));
        for (int16_t i = 0; i < 2; ++i) {
            const std::vector<ScriptedDraw> lead =
                c.special ? std::vector<ScriptedDraw>{} : LeaderDraws(0, 0, 0, 399);
            // LeaderDraws doesn't fit a special battle: the additional pair follows directly on
            // each pool's ordinary pair and can't be added at the end.
            if (c.special) {
                // Special battles add two more draws to every pool.
                draws.push_back(Below(100, 0));
                draws.push_back(Below(100, 0));
                draws.push_back(Below(150, 0));
                draws.push_back(Below(150, 0));
                // Four draws below 100 for each command pool, the ordinary pair and the additional
                // one. Only the rally pool has the larger bound of 150.
                for (int k = 0; k < 3; ++k)
                    for (int n = 0; n < 4; ++n)
                        draws.push_back(Below(100, 0));
                draws.push_back(Below(10, 0));
                draws.push_back(Below(400, 399));
            }
            draws.insert(draws.end(), lead.begin(), lead.end());
        }
        // The ranks are settled after every leader has grown, so their draws close the script.
        draws.insert(draws.end(), c.rankDraws.begin(), c.rankDraws.end());
        testkit::ScriptedRandom script(draws);
        UpdateCoreAfterBattle();
        EXPECT_EQ(script.Errors(), "") << c.what;
        EXPECT_EQ(int(gLeader[commander].rank), c.rankAfter) << c.what;
        EXPECT_EQ(int(gLeader[commander].campaignState), c.pointsAfter) << c.what;
        EXPECT_EQ(int(gLeader[1 - commander].rank), 8) << c.what;
        // A commander who jumps to rank 6 is reported as replaced, and that kind opens no box;
        // hence the zero in the cases called silent.
        EXPECT_EQ(Count("LEADER PROMOTED"), c.boxes) << c.what;
        EXPECT_EQ(std::count(std::begin(gFormCon), std::end(gFormCon), 0), kFormationSlots) << c.what;
        EXPECT_EQ(int(gScenario.marginalVictories[0]), 1) << "the battle is counted";
        if (c.boxes) {
            EXPECT_TRUE(Shown(c.first ? "Formation A" : "Formation B")) << c.what;
        }
    }
}

TEST_F(CoreUpdateTest, APbemSideUpdatesOnlyItsOwnUnitsAndLeadersAndCountsNothing) {
    // Opposite results for the two sides, so that using the wrong side's result would change the
    // expected morale.
    gScenario.lastResult[0] = 2;
    gScenario.lastResult[1] = -2;
    UnitRecord& mine = Unit(0, 70, 70, kStatusDestroyed);
    // This leader is in use but his unit belongs to side 0. The script has no draws for him, so
    // growing him would show as an error.
    gLeader[0].inUse = 1;
    gLeader[0].rally = 10;
    // Built directly, as the Unit helper makes units of side 0 only.
    UnitRecord& theirs = PutCoreUnit(1, kTank, 1);
    theirs.status = kStatusDestroyed;
    theirs.morale = 70;
    gLeader[1].inUse = 1;
    gLeader[1].rally = 10;
    std::vector<ScriptedDraw> draws = {Below(5, 0)};
    const std::vector<ScriptedDraw> lead = LeaderDraws(50, 50, 9, 399);
    draws.insert(draws.end(), lead.begin(), lead.end());
    testkit::ScriptedRandom script(draws);
    UpdatePbemSideAfterBattle(1);
    EXPECT_EQ(script.Errors(), "");
    EXPECT_EQ(int(theirs.morale), 70 - 2) << "side 1's result, -2";
    EXPECT_EQ(int(gLeader[1].rally), 17);
    EXPECT_EQ(int(gLeader[1].campaignState), 0) << "9 x -2, kept to 0";
    EXPECT_EQ(int(mine.morale), 70);
    EXPECT_EQ(int(gLeader[0].rally), 10);
    EXPECT_EQ(int(gScenario.decisiveVictories[0]) + gScenario.decisiveDefeats[1], 0);
}

// The starting values cover the whole permitted range and partly lie outside the final one, such
// as a morale below 25, so the limits are put to work.
TEST_F(CoreUpdateTest, SeededBattlesKeepMoraleExperienceRatingsAndPointsInTheirBounds) {
    for (uint32_t seed = 1; seed <= 25; ++seed) {
        ResetCampaignForce();
        SeedRandom(seed);
        gScenario.lastResult[0] = int16_t(RandomBelow(5) - 2);
        // 0 is an ordinary battle; 1 and 2 both count as special.
        gSpecialBattle = uint16_t(RandomBelow(3));
        struct Before {
            uint8_t experience, status;
        } before[20];
        int8_t ratings[20][4];
        for (int16_t i = 0; i < 20; ++i) {
            UnitRecord& u = PutCoreUnit(i, int16_t(1 + RandomBelow(10)));
            u.morale = uint8_t(RandomBelow(96));
            u.experience = uint8_t(RandomBelow(141));
            u.men = uint8_t(RandomBelow(12));
            u.damage = uint16_t(RandomBelow(200));
            u.status = uint8_t(RandomBelow(7));
            // The draw is doubled to reach pools of up to 59998, beyond what the signed 16-bit
            // bound of a single draw allows.
            gUnitExp[i] = uint16_t(RandomBelow(30000) * 2);
            LeaderRecord& l = gLeader[i];
            l.rally = int8_t(RandomBelow(128));
            for (int k = 0; k < 3; ++k)
                l.command[k] = int8_t(RandomBelow(128));
            l.campaignState = uint8_t(RandomBelow(111));
            l.kills = uint16_t(RandomBelow(500));
            for (int k = 0; k < 4; ++k)
                gLeadExp[i][k] = uint16_t(RandomBelow(30000));
            before[i] = {u.experience, u.status};
            ratings[i][0] = l.rally;
            for (int k = 0; k < 3; ++k)
                ratings[i][k + 1] = l.command[k];
        }
        UpdateCoreAfterBattle();
        for (int16_t i = 0; i < 20; ++i) {
            const UnitRecord& u = gUnit[i];
            const LeaderRecord& l = gLeader[i];
            EXPECT_GE(int(u.morale), 25) << seed << " " << i;
            EXPECT_LE(int(u.morale), 95) << seed << " " << i;
            EXPECT_LE(int(u.experience), 140) << seed << " " << i;
            EXPECT_GE(u.experience, before[i].experience);
            if (before[i].status >= kStatusAbandoned) {
                EXPECT_EQ(u.experience, before[i].experience);
            }
            // The raise that reaches the battle's cap is the last: the one before it was still below.
            const int gain = u.experience - before[i].experience;
            if (gain > 0) {
                // After a gain of 15 from 0 the raise before the last was the 14th, at experience
                // 14: 14 < 16 - 1, so buying could go on once more.
                EXPECT_LT(gain - 1, 16 - (u.experience - 1) / 10) << seed << " " << i;
            }
            EXPECT_EQ(int(u.cost), AdjustCostForQuality(u.morale, u.experience, 100));
            const int8_t now[4] = {l.rally, l.command[0], l.command[1], l.command[2]};
            for (int k = 0; k < 4; ++k) {
                // Points only ever raise a rating, so a lower value, or a negative one from a
                // wrapped byte, would fail here.
                EXPECT_GE(now[k], ratings[i][k]) << seed << " " << i << " " << k;
                EXPECT_LE(int(now[k]), 127);
            }
            EXPECT_LE(int(l.campaignState), 110);
        }
    }
}

// The first part checks the full contents of a box; the second changes one condition at a time and
// asks only whether the box appears.
TEST_F(CoreUpdateTest, TheLeaderBoxShowsOnlyPromotionsOfUnitsThatMayBeAnnounced) {
    ResetCampaignForce();
    PutFormation(1, 0, 3);
    UnitRecord& u = PutCoreUnit(3, kTank, 0, 1, 2);
    LeaderRecord& l = gLeader[3];
    // Exactly 15 characters, padded with blanks and copied without the closing zero of the
    // literal.
    std::memcpy(l.name, "Brandt         ", 15);
    l.rank = 4;
    l.rally = 55;
    l.command[0] = 41;
    l.command[1] = 42;
    l.command[2] = 43;
    l.kills = 7;
    gTexts.clear();
    ShowLeaderChange(3, 1, 3, kLeaderPromoted);
    testkit::SaveLastFrame("leader_promoted_640");
    for (const char* t :
         {"LEADER PROMOTED\n", "Leader 3\n", "Brandt", "Rally", " 55\n", "Inf Command", " 41\n",
          "Art Command", " 42\n", "Arm Command", " 43\n", "Kills", " 7\n\n", "Unit B2"})
        EXPECT_TRUE(Shown(t)) << t;
    EXPECT_EQ(gCurrentPane, 5) << "the pane is given back";

    // The texts are cleared first, so a box from an earlier call can't be taken for a new one.
    const auto shows = [&](int16_t unit, int16_t kind) {
        gTexts.clear();
        ShowLeaderChange(3, 1, unit, kind);
        return Shown("LEADER PROMOTED");
    };
    EXPECT_TRUE(shows(kFormationCommander, kLeaderPromoted));
    EXPECT_TRUE(Shown("Formation B"));
    EXPECT_FALSE(shows(3, kLeaderReplaced));
    // A unit's promotion is announced only while its auxStatus is 0 here: 1 and 2 both suppress
    // the box, and the value is put back before the remaining checks.
    u.auxStatus = 1;
    EXPECT_FALSE(shows(3, kLeaderPromoted));
    u.auxStatus = 2;
    EXPECT_FALSE(shows(3, kLeaderPromoted));
    EXPECT_TRUE(shows(kFormationCommander, kLeaderPromoted)) << "a commander's box looks at no unit";
    u.auxStatus = 0;
    EXPECT_FALSE(shows(150, kLeaderPromoted)) << "a unit not in use";
    // The unit is fit to be announced again at this point, so the missing box is due to the PBEM
    // password alone. It is cleared at the end to leave the global state as it was.
    std::strcpy(gEmail.password[1], "secret");
    EXPECT_FALSE(shows(3, kLeaderPromoted));
    gEmail.password[1][0] = 0;
}

// Calls the box directly, which also reaches the green class: GainExperience opens it only at 50,
// 80 and 100. Formation 2 and slot 3 give the designation C3.
TEST_F(CoreUpdateTest, TheExperienceBoxByClass) {
    UnitRecord& u = PutCoreUnit(5, kTank, 0, 2, 3);
    PutFormation(2, 0, 5);
    // The values sit on the class limits: 49 is the last green value, and 50, 80 and 100 each
    // belong to the higher class.
    const struct {
        uint8_t experience;
        const char* text;
    } cases[] = {{49, "and is a green unit\n"},
                 {50, "and is an average unit\n"},
                 {80, "and is veteran unit\n"},
                 {100, "and is an elite unit\n"}};
    for (const auto& c : cases) {
        u.experience = c.experience;
        gTexts.clear();
        ShowExperienceGain(5);
        EXPECT_TRUE(Shown("C3> Tank")) << int(c.experience);
        EXPECT_TRUE(Shown(" improves\n\n"));
        EXPECT_TRUE(Shown(c.text)) << int(c.experience);
        EXPECT_TRUE(Shown("\nExperience : " + std::to_string(c.experience) + "\n\n"));
    }
    testkit::SaveLastFrame("experience_gain_640");
}

} // namespace
