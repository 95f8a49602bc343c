// Command links: the radio threshold, formations and their higher headquarters, units and their own
// headquarters by distance, sight, radio and the leader's rating, the last chances, off-map units and
// demolition charges.
#include "game/turn/command.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/turn/endturn_fixture.h"
#include "testkit/scripted_random.h"

namespace {

using namespace endturntest;
using testkit::Below;
using testkit::ScriptedDraw;
using testkit::ScriptedRandom;

constexpr int16_t kHq = 0, kUnit = 1;

class CommandTest : public ::testing::Test {
  protected:
    // The headquarters of formation 2 on (5, 20) with a leader rated 40 infantry, 50 artillery and
    // 60 armour, and an infantry squad of the formation 25 hexes off, neither with a radio.
    void SetUp() override {
        ResetEndTurnBattle();
        gForm[2].inUse = 1;
        gForm[2].side = 0;
        gForm[2].hqUnit = kHq;
        PutUnit(kHq, 0, kClassHq, 5, 20).formation = 2;
        GiveLeader(kHq, 0, 40, 50, 60);
        UnitRecord& u = PutUnit(kUnit, 0, 1, 30, 20);
        u.formation = 2;
        u.experience = 0;
    }
    static uint8_t LinkAfter(const std::vector<ScriptedDraw>& draws, const char* what) {
        ScriptedRandom random(draws);
        UpdateCommandLinks(0);
        EXPECT_EQ(random.Errors(), "") << what;
        return gUnit[kUnit].hqLink;
    }
};

TEST_F(CommandTest, TheRadioThresholdFallsWithTheYearAndRisesForPoorCommunications) {
    struct Case {
        int nation, year, threshold;
    } cases[] = {{10, 69, 10}, {10, 70, 5}, {10, 99, 5},  {10, 100, 3},
                 {17, 80, 10}, {8, 60, 15}, {90, 110, 8}, {150, 80, 5}};
    for (const Case& c : cases) {
        gScenario.nation[0] = uint8_t(c.nation);
        gScenario.year = uint8_t(c.year);
        EXPECT_EQ(RadioThreshold(0), c.threshold) << c.nation << " in " << c.year;
    }
}

TEST_F(CommandTest, AUnitNearOrInSightOfItsHeadquartersIsInCommandWithoutADraw) {
    PlaceObject(kUnit, 11, 20); // 6 hexes: too far to be near, close enough to be seen
    EXPECT_EQ(LinkAfter({}, "in sight at 6"), kInCommand);
    PlaceObject(kUnit, 10, 20);
    EXPECT_EQ(LinkAfter({}, "5 hexes"), kInCommand);
    // 12 hexes is beyond the visibility of 10: the last chances are drawn.
    PlaceObject(kUnit, 17, 20);
    EXPECT_EQ(LinkAfter({Below(300, 299), Below(99, 98)}, "12 hexes, no chance"), kOutOfContact);
    EXPECT_EQ(LinkAfter({Below(300, 0)}, "experience 0 takes a draw of 0"), kInCommand);
}

TEST_F(CommandTest, TheLastChancesComeInTheirOrder) {
    // 25 hexes off, out of sight, no radio: the experience chance, then one in 8 from 20 hexes on.
    EXPECT_EQ(LinkAfter({Below(300, 299), Below(99, 91)}, "far and lucky"), kInCommand);
    EXPECT_EQ(LinkAfter({Below(300, 299), Below(99, 90)}, "far and unlucky"), kOutOfContact);
    gUnit[kUnit].status = kStatusRouted;
    EXPECT_EQ(LinkAfter({Below(300, 299)}, "routed: no last draw"), kOutOfContact);
    gUnit[kUnit].status = kStatusReady;
    gUnit[kUnit].experience = 100;
    EXPECT_EQ(LinkAfter({Below(300, 100)}, "experience 100"), kInCommand);
    // Within 10 hexes a d99 above 80 comes first; the draw of 20 hexes is made but does not count.
    gUnit[kUnit].experience = 0;
    gScenario.visibility = 2;
    PlaceObject(kUnit, 13, 20);
    EXPECT_EQ(LinkAfter({Below(99, 81)}, "8 hexes and lucky"), kInCommand);
    EXPECT_EQ(LinkAfter({Below(99, 80), Below(300, 299), Below(99, 98)}, "8 hexes, too near for the last"),
              kOutOfContact);
}

TEST_F(CommandTest, RadiosLinkByTheHeadquartersRatingForTheUnitsArm) {
    gUnit[kHq].radio = 1;
    struct Case {
        const char* what;
        uint8_t unitClass;
        int rating;
    } cases[] = {{"infantry", 1, 40},   {"a weapon team", 4, 40}, {"a tank", 13, 60},
                 {"a carrier", 25, 60}, {"a truck", 27, 60},      {"a gun", 6, 50}};
    for (const Case& c : cases) {
        gUnit[kUnit].unitClass = c.unitClass;
        gUnit[kUnit].radio = 1;
        EXPECT_EQ(LinkAfter({Below(int16_t(c.rating), 6)}, c.what), kRadioContact) << c.what;
        EXPECT_EQ(LinkAfter({Below(int16_t(c.rating), 5), Below(300, 299), Below(99, 0)}, c.what),
                  kOutOfContact)
            << c.what;
    }
    // Without a radio of its own there is no draw.
    gUnit[kUnit].unitClass = 1;
    gUnit[kUnit].radio = 0;
    EXPECT_EQ(LinkAfter({Below(300, 299), Below(99, 0)}, "no radio"), kOutOfContact);
}

TEST_F(CommandTest, AMissingLeaderRatesZeroAndAMissingHeadquartersReadsNoUnit) {
    gUnit[kHq].radio = gUnit[kUnit].radio = 1;
    for (uint16_t leader : {uint16_t(kNoUnit), uint16_t(1500), uint16_t(300)}) {
        gUnit[kHq].leader = leader; // 300 names a record that is not in use
        EXPECT_EQ(LinkAfter({Below(0, 0), Below(300, 299), Below(99, 0)}, "no leader"), kOutOfContact)
            << leader;
    }
    // A formation without headquarters, or a formation index outside the table: no unit is read,
    // and the distance to no unit is 0.
    gForm[2].hqUnit = kNoUnit;
    EXPECT_EQ(LinkAfter({}, "no headquarters"), kInCommand);
    gForm[2].hqUnit = 1200;
    EXPECT_EQ(LinkAfter({}, "a headquarters outside the table"), kInCommand);
    gForm[2].hqUnit = kHq;
    gUnit[kUnit].formation = 900;
    EXPECT_EQ(LinkAfter({}, "a formation outside the table"), kInCommand);
}

TEST_F(CommandTest, AnOffMapUnitNeedsItsOwnRadio) {
    UnitRecord& u = gUnit[kUnit];
    RemoveObject(kUnit);
    u.finished = 1;
    gUnit[kHq].radio = 1;
    u.radio = 1;
    EXPECT_EQ(LinkAfter({Below(40, 0), Below(200, 6)}, "its radio"), kInCommand);
    EXPECT_EQ(LinkAfter({Below(40, 0), Below(200, 5), Below(300, 299), Below(99, 0)}, "its radio fails"),
              kOutOfContact);
    u.radio = 0;
    EXPECT_EQ(LinkAfter({Below(300, 299), Below(99, 0)}, "only the headquarters' radio"), kOutOfContact);
    EXPECT_EQ(LinkAfter({Below(300, 299), Below(99, 91)}, "the last chance holds off the map too"),
              kInCommand);
}

TEST_F(CommandTest, WithTheCommandRuleOffEveryoneOnTheMapIsInCommand) {
    gPref.PREF_COMMAND = 0;
    gUnit[kUnit].status = kStatusRouted;
    gForm[3].inUse = 1;
    gForm[3].side = 0;
    gForm[3].hqUnit = 2;
    gForm[3].parentHq = kHq;
    PutUnit(2, 0, kClassHq, 35, 20).formation = 3;
    EXPECT_EQ(LinkAfter({}, "command rule off"), kInCommand);
    EXPECT_EQ(int(gForm[3].orders), kInCommand);
    EXPECT_EQ(int(gUnit[2].hqLink), kInCommand);
}

TEST_F(CommandTest, FormationsLinkToTheirHigherHeadquarters) {
    // Formation 3's headquarters (unit 2, 30 hexes away) answers to unit 0; each is its own
    // formation's headquarters, so the units themselves draw nothing.
    gForm[3].inUse = 1;
    gForm[3].side = 0;
    gForm[3].hqUnit = 2;
    gForm[3].parentHq = kHq;
    PutUnit(2, 0, kClassHq, 35, 20).formation = 3;
    gUnit[kUnit].inUse = 0;
    gForm[2].parentHq = kHq; // its own higher headquarters: always in command
    LinkAfter({}, "no radios");
    EXPECT_EQ(int(gForm[3].orders), kOutOfContact);
    EXPECT_EQ(int(gForm[2].orders), kInCommand);
    gUnit[kHq].radio = gUnit[2].radio = 1;
    LinkAfter({Below(40, 6)}, "radio contact");
    EXPECT_EQ(int(gForm[3].orders), kRadioContact);
    LinkAfter({Below(40, 5)}, "radio fails");
    EXPECT_EQ(int(gForm[3].orders), kOutOfContact);
    PlaceObject(2, 10, 20);
    LinkAfter({}, "5 hexes");
    EXPECT_EQ(int(gForm[3].orders), kInCommand);
}

TEST_F(CommandTest, DemolitionChargesOfBothSidesNeedARadio) {
    gUnit[kUnit].inUse = 0;
    for (int16_t i = 2; i < 6; ++i) {
        UnitRecord& c = PutUnit(i, 1, kClassDemolition, 10 + i, 10);
        c.radio = i != 4;
        c.status = i == 5 ? kStatusAbandoned : kStatusReady;
    }
    LinkAfter({Below(99, 11), Below(99, 10)}, "charges");
    EXPECT_EQ(int(gUnit[2].hqLink), kInCommand);
    EXPECT_EQ(int(gUnit[3].hqLink), kOutOfContact);
    EXPECT_EQ(int(gUnit[4].hqLink), kOutOfContact) << "no radio";
    EXPECT_EQ(int(gUnit[5].hqLink), kOutOfContact) << "out of action";
}

TEST_F(CommandTest, ACarrierChainClosedIntoARingEnds) {
    // The headquarters rides in a unit that rides in the headquarters: a damaged file's loop.
    RemoveObject(kHq);
    PutUnit(2, 0, 25, -1, -1).carriedBy = kHq;
    gUnit[kHq].carriedBy = 2;
    gUnit[2].formation = 2;
    EXPECT_EQ(LinkAfter({Below(300, 299), Below(99, 0)}, "a ring"), kOutOfContact);
}

} // namespace
