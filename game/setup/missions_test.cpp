/*
 * Drives ChooseGeneratedMissions and MissionModifier with scripted random numbers and compares the
 * missions, special battle, pending flag and river they leave in globals. The fixture sets up a
 * battle with no shift, no strength and no first-battle rule, so each test changes just what it
 * examines. The scripted numbers follow the order in which the code draws them: the optional 1991
 * roll, the mission roll, the rolls of the pair, then the re-roll.
 */
#include "game/common/gamemodes.h"
#include "game/forces/emptybattle.h"
#include "game/setup/missions.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/map/mapgen.h"
#include "game/map/scriptedrandom_fixture.h"

namespace {

using maptest::ScriptedRandom;

class MissionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Without units side 0's value stays below each strength threshold. Nations 7 and 0 in
        // 1980 give a modifier of 0, and one battle fought is enough to switch off the
        // first-battle rule in mode 1.
        ClearBattleTables();
        gCampNum = 1;
        gLandingRequested = 0;
        gSpecialBattle = 0;
        gScenario.nation[0] = 7;
        gScenario.nation[1] = 0;
        gScenario.year = 80;
        gScenario.month = 6;
        gScenario.battlesFought = 1;
    }
    void TearDown() override {
        gCampNum = 0;
        gSpecialBattle = 0;
        gUnitCount = 0;
    }
    // One unit in slot 0 stands for the whole force, so its cost alone is the value the strength
    // rules see; a second call replaces the first amount.
    static void SideZeroWorth(uint16_t points) {
        gUnit[0].inUse = 1;
        gUnit[0].side = 0;
        gUnit[0].cost = points;
        gUnitCount = 1;
    }
    static std::pair<int, int> Missions() { return {gScenario.mission[0], gScenario.mission[1]}; }
};

// Side 0's mission comes first, with 0 assault, 1 advance, 2 delay and 3 defend.
constexpr std::pair<int, int> kAssaultDefend{0, 3}, kAdvanceDelay{1, 2}, kMeeting{1, 1}, kDelayAdvance{2, 1},
    kDefendAssault{3, 0};

TEST_F(MissionsTest, TheRollsBandsWithTheirSpecialBattleRolls) {
    struct Case {
        int roll;
        // Listed in drawing order; a second number is needed where the first roll fails and the
        // band goes on to another, as with 31 and then 9 for the river.
        std::vector<int> rolls; // the 1d100 rolls made with the pair
        std::pair<int, int> missions;
        uint16_t special;
        uint8_t pending, river;
    } cases[] = {
        {86, {30}, kAssaultDefend, 2, 0, 0},     {99, {31, 9}, kAssaultDefend, 0, 0, 1},
        {99, {31, 10}, kAssaultDefend, 0, 0, 0}, {66, {20}, kAdvanceDelay, 2, 0, 0},
        {85, {21}, kAdvanceDelay, 0, 0, 0},      {31, {10}, kMeeting, 2, 0, 0},
        {65, {11, 10}, kMeeting, 1, 1, 0},       {50, {11, 11}, kMeeting, 0, 0, 0},
        {16, {20}, kDelayAdvance, 1, 1, 0},      {15, {21}, kDefendAssault, 0, 0, 0},
        {0, {20}, kDefendAssault, 1, 1, 0},
    };
    // The rows sit on the edges: 66 and 85 are the ends of one band, while extra rolls of 30 and
    // 31 fall on either side of the 30% threshold.
    for (const Case& c : cases) {
        // A special battle left by the row before would block this row's.
        gSpecialBattle = 0;
        ScriptedRandom r;
        r.Below(100, c.roll);
        for (int v : c.rolls)
            r.OneTo(100, v);
        ChooseGeneratedMissions();
        EXPECT_EQ(Missions(), c.missions) << c.roll;
        EXPECT_EQ(gSpecialBattle, c.special) << c.roll;
        EXPECT_EQ(gSpecialBattlePending, c.pending) << c.roll;
        EXPECT_EQ(gWideRiver, c.river) << c.roll;
    }
    // A special battle already set: its roll is drawn and takes no effect; the river roll follows.
    gSpecialBattle = 1;
    ScriptedRandom r;
    // 90 selects the assault band; the 1 would pass the 30% test but for the battle already set,
    // and 5 is within the river's 9.
    r.Below(100, 90).OneTo(100, 1).OneTo(100, 5);
    ChooseGeneratedMissions();
    EXPECT_EQ(gSpecialBattle, 1);
    EXPECT_EQ(gWideRiver, 1);
}

TEST_F(MissionsTest, FirstBattlesAreMeetingEngagementsUnlessALandingIsAsked) {
    {
        ScriptedRandom r;
        // 99 gives an assault and 1 starts special battle 2, so the meeting and the 0 expected
        // below can come only from the first-battle rule.
        r.Below(100, 99).OneTo(100, 1);
        gScenario.battlesFought = 0;
        ChooseGeneratedMissions();
        EXPECT_EQ(Missions(), kMeeting);
        EXPECT_EQ(gSpecialBattle, 0);
    }
    {
        ScriptedRandom r;
        r.Below(100, 99).OneTo(100, 1);
        // Mode 5 needs three battles fought, so 2 is the last count still under the rule and 3 in
        // the next block the first beyond it.
        gCampNum = 5;
        gScenario.battlesFought = 2;
        ChooseGeneratedMissions();
        EXPECT_EQ(Missions(), kMeeting) << "the first three of a PBEM campaign";
    }
    {
        ScriptedRandom r;
        r.Below(100, 99).OneTo(100, 1);
        gSpecialBattle = 0;
        gScenario.battlesFought = 3;
        ChooseGeneratedMissions();
        EXPECT_EQ(Missions(), kAssaultDefend);
        EXPECT_EQ(gSpecialBattle, 2);
    }
    {
        ScriptedRandom r;
        r.Below(100, 0).OneTo(100, 1);
        gSpecialBattle = 0;
        gCampNum = 1;
        gScenario.battlesFought = 0;
        // A landing switches off the final first-battle rule, so the meeting here comes from the
        // floor of 33 alone. The roll of 1 does start special battle 2, which the landing then
        // clears.
        gLandingRequested = 1;
        ChooseGeneratedMissions();
        EXPECT_EQ(Missions(), kMeeting) << "a roll of 0 counts as 33 before the first battle";
        EXPECT_EQ(gSpecialBattle, 0) << "cleared for the landing";
    }
}

TEST_F(MissionsTest, NationPairsDatesAndStrengthShiftTheRoll) {
    gCampNum = 3; // a user campaign: no re-roll and no first-battle rule
    // Returns side 0's mission with the nation and date shift; the rolls given must match the band
    // reached after shifting, not the raw roll.
    auto missionsOf = [](int a, int b, int roll, std::vector<int> rolls) {
        gScenario.nation[0] = uint8_t(a);
        gScenario.nation[1] = uint8_t(b);
        gSpecialBattle = 0;
        ScriptedRandom r;
        r.Below(100, roll);
        for (int v : rolls)
            r.OneTo(100, v);
        ChooseGeneratedMissions();
        return std::make_pair(int(gScenario.mission[0]), int(gMissionModifier));
    };
    // 31 + 55 = 86 just reaches the assault band, which draws twice when its special battle fails;
    // the next line's 0 + 55 = 55 is a meeting.
    EXPECT_EQ(missionsOf(11, 70, 31, {100, 100}), std::make_pair(0, 55)) << "Russia against Chechnya";
    EXPECT_EQ(missionsOf(11, 70, 0, {100, 100}), std::make_pair(1, 55)) << "never a side-0 defence";
    // 50 - 30 = 20 is a delay; below, 50 + 35 = 85 is the last roll that still means advance
    // against delay.
    EXPECT_EQ(missionsOf(23, 12, 50, {100}), std::make_pair(2, -30)) << "N.Vietnam";
    EXPECT_EQ(missionsOf(52, 0, 50, {100}), std::make_pair(1, 35)) << "South Africa";
    EXPECT_EQ(missionsOf(0, 47, 50, {100}), std::make_pair(1, 20)) << "against Cyprus";
    gScenario.year = 82;
    // 60 - 50 = 10 falls in the defend band.
    EXPECT_EQ(missionsOf(45, 7, 60, {100}), std::make_pair(3, -50)) << "Argentina against GB in 1982";
    gScenario.year = 50;
    gScenario.month = 11;
    EXPECT_EQ(missionsOf(12, 14, 0, {100}), std::make_pair(3, -10)) << "against China late in 1950";
    gScenario.year = 91;
    {
        ScriptedRandom r;
        r.OneTo(10, 1);
        EXPECT_EQ(MissionModifier(12, 17), 0) << "1991 against Iraq, the roll failed";
        r.OneTo(10, 2);
        EXPECT_EQ(MissionModifier(12, 17), 45);
    }
    gScenario.year = 80;
    SideZeroWorth(60000);
    // 56 + 30 = 86 is an assault, while 35000 points give 56 + 10 = 66, an advance. The modifier
    // stays 0 because strength is added to the roll and not to gMissionModifier.
    EXPECT_EQ(missionsOf(0, 0, 56, {100, 100}), std::make_pair(0, 0)) << "60000 points: +30";
    SideZeroWorth(35000);
    EXPECT_EQ(missionsOf(0, 0, 56, {100}), std::make_pair(1, 0)) << "35000 points: +10";
}

TEST_F(MissionsTest, AStrongDefenderOfAGeneratedCampaignIsRerolled) {
    // 30000 is above the defender's 26000 but below 35000, so the roll of 0 is not shifted and
    // stays a defence until the re-roll.
    SideZeroWorth(30000);
    const std::pair<int, int> want[7] = {kAssaultDefend, kAssaultDefend, kAdvanceDelay, kAdvanceDelay,
                                         kDelayAdvance,  kMeeting,       kMeeting};
    for (int k = 1; k <= 7; ++k) {
        gSpecialBattle = 0;
        ScriptedRandom r;
        // The 100 makes the special battle roll fail; k then picks the entry of the seven-entry
        // table.
        r.Below(100, 0).OneTo(100, 100).OneTo(7, k);
        ChooseGeneratedMissions();
        EXPECT_EQ(Missions(), want[k - 1]) << k;
    }
    // Exactly the threshold for a delaying side, and still too little to shift the roll of 16 out
    // of the delay band.
    SideZeroWorth(32500);
    const std::pair<int, int> delay[7] = {kAssaultDefend, kAssaultDefend, kAdvanceDelay, kMeeting,
                                          kMeeting,       kMeeting,       kMeeting};
    for (int k = 1; k <= 7; ++k) {
        gSpecialBattle = 0;
        ScriptedRandom r;
        r.Below(100, 16).OneTo(100, 100).OneTo(7, k);
        ChooseGeneratedMissions();
        EXPECT_EQ(Missions(), delay[k - 1]) << k;
    }
}

} // namespace
