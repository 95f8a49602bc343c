/*
 * Checks the quality rules from the tables up: year bands and nation rows, the prices built on
 * them, suppression with its status limits, and finally surrender and dispersal. Each test starts
 * from ResetBattle, places units with PutUnit and then sets the fields that matter, since the
 * rules read the global unit table and preferences. Random rolls are tamed in two ways: morale 0
 * rules out halving, and a fixed seed gives a known morale roll. The surrender tests also catch
 * printed text through a draw hook, so they can tell whether a message appeared.
 */
#include "game/forces/morale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/forces/unitsfixture.h"
#include "game/shell/text.h"

namespace {

class Morale : public ::testing::Test {
  protected:
    void SetUp() override { ResetBattle(); }
};

TEST_F(Morale, YearBandsFollowTheBattleYear) {
    struct Case {
        // The cases sit on both sides of the band limits, and 120 and 255 show that late years
        // stay in band 12.
        int16_t year, band;
    } cases[] = {{0, 0},  {38, 0}, {39, 1},  {44, 6},  {45, 7},  {49, 7},   {50, 8},
                 {59, 8}, {60, 9}, {79, 10}, {89, 11}, {90, 12}, {120, 12}, {255, 12}};
    for (const Case& c : cases)
        EXPECT_EQ(YearBand(c.year), c.band) << "year " << c.year;
}

TEST_F(Morale, NationalTablesHoldTheGivenRowsAndFillTheRest) {
    const uint16_t exp10[6] = {60, 62, 62, 62, 62, 62}, mor10[6] = {55, 70, 70, 75, 75, 70};
    const uint16_t exp15[6] = {75, 75, 75, 75, 80, 80};
    for (int b = 7; b < kYearBands; ++b) {
        EXPECT_EQ(gNationExperience[10][b], exp10[b - 7]);
        EXPECT_EQ(gNationMorale[10][b], mor10[b - 7]);
        EXPECT_EQ(gNationExperience[15][b], exp15[b - 7]);
        EXPECT_EQ(gNationMorale[9][b], 75);
    }
    // Bands before 1946 repeat the first post-war band; nations without a row fight at 70.
    EXPECT_EQ(gNationExperience[1][0], 60);
    // Band 3 lies before the given rows and so takes the first entry, 65, not the 70 of the later
    // ones.
    EXPECT_EQ(gNationMorale[0][3], 65);
    for (int b = 0; b < kYearBands; ++b) {
        EXPECT_EQ(gNationExperience[50][b], 70);
        EXPECT_EQ(gNationMorale[99][b], 70);
    }
    // Without the range check this would read past the 100 rows.
    EXPECT_EQ(NationExperienceValue(150, 3), 70); // outside the table
}

TEST_F(Morale, NationalExperienceTakesTheTableOrTheTroopQuality) {
    gScenario.year = 95; // band 12
    // The value is nation 10's last experience entry, so this also relies on side 0 being that
    // nation after ResetBattle.
    EXPECT_EQ(NationalExperience(0), 62);
    gPref.PREF_COUNTRY_EXP = 0;
    gPref.PREF_TROOP_QUAL1 = 55;
    EXPECT_EQ(NationalExperience(1), 55);
}

TEST_F(Morale, CostFollowsTheQualityBands) {
    struct Case {
        int32_t morale, experience, cost, expected;
    } cases[] = {
        {70, 70, 100, 100},  // list price
        {95, 135, 100, 192}, // 166.6 x 1.15 = 191.59, dearer: rounded up
        {70, 80, 100, 110},      {70, 134, 100, 160}, {70, 75, 100, 105}, {70, 69, 100, 95},
        {70, 10, 100, 33},       {70, 11, 100, 40},   {40, 70, 100, 66},  {41, 70, 100, 75},
        {88, 70, 100, 105},      {89, 70, 100, 100},  {90, 70, 100, 100}, // between the bands: unscaled
        {91, 70, 100, 115},      {40, 5, 1, 1},                           // never below 1
        {95, 135, 60000, 65535},                                          // held inside the 16-bit cost field
    };
    for (const Case& c : cases)
        EXPECT_EQ(AdjustCostForQuality(c.morale, c.experience, c.cost), c.expected)
            << "morale " << c.morale << " experience " << c.experience << " cost " << c.cost;
}

TEST_F(Morale, PurchaseCostUsesTheSidesQualityAndTheModifiers) {
    gPref.PREF_COUNTRY_EXP = 0;
    gPref.PREF_TROOP_QUAL0 = 70;
    EXPECT_EQ(UnitPurchaseCost(100, 0, 0, 0), 100);
    EXPECT_EQ(UnitPurchaseCost(100, 0, 0, 10), 110); // experience 80
    EXPECT_EQ(UnitPurchaseCost(100, 0, -30, 0), 66); // morale 40
    // A free unit still costs 1.
    EXPECT_EQ(UnitPurchaseCost(0, 0, 0, 0), 1);
    gPref.PREF_COUNTRY_EXP = 1;
    gScenario.year = 95; // nation 10: experience 62, morale 70
    // Experience 62 gives 0.9 and morale 70 gives 1.0, so 100 becomes 90.
    EXPECT_EQ(UnitPurchaseCost(100, 0, 0, 0), 90);
    gAllyBuy = 1;
    gAllyNation[0] = 9; // buying from the ally: 75 / 75
    // Experience 75 gives 1.05, while morale 75 is still in the unscaled band, hence 105.
    EXPECT_EQ(UnitPurchaseCost(100, 0, 0, 0), 105);
}

TEST_F(Morale, PointValueScalesInLateSpecialBattles) {
    UnitRecord& u = PutUnit(0, 0, 68);
    u.cost = 100;
    u.experience = 80;
    u.morale = 70;
    EXPECT_EQ(UnitPointValue(0, true), 110);
    gSpecialBattle = 4;
    // 110 x 5: quality is applied first, then the scaling. The next line shows that the caller can
    // turn the scaling off in the same battle.
    EXPECT_EQ(UnitPointValue(0, true), 550);
    EXPECT_EQ(UnitPointValue(0, false), 110);
}

// Status from suppression alone: amount 0 never halves, so the thresholds show directly.
TEST_F(Morale, SuppressionSetsStatusByMoraleThresholds) {
    // Each limit is tried at its last value and one above. For morale 95 they are 480 / 10 = 48,
    // 295 / 10 = 29 and 100 / 10 = 10 in whole numbers; for morale 0 the limit for routing is 0,
    // so a single point routs.
    struct Case {
        uint8_t morale, suppression, status;
    } cases[] = {
        {70, 0, kStatusReady},   {70, 7, kStatusReady},       {70, 8, kStatusPinned},
        {70, 22, kStatusPinned}, {70, 23, kStatusRetreating}, {70, 35, kStatusRetreating},
        {70, 36, kStatusRouted}, {0, 1, kStatusRouted},       {95, 48, kStatusRetreating},
        {95, 49, kStatusRouted}, {95, 10, kStatusReady},      {95, 11, kStatusPinned},
        {95, 29, kStatusPinned}, {95, 30, kStatusRetreating},
    };
    for (const Case& c : cases) {
        UnitRecord& u = PutUnit(0, 0, 68);
        u.morale = c.morale;
        u.suppression = c.suppression;
        AddSuppression(0, 0);
        EXPECT_EQ(+u.status, c.status) << "morale " << int(c.morale) << " suppression " << int(c.suppression);
        EXPECT_EQ(+u.suppression, c.suppression);
    }
}

TEST_F(Morale, SuppressionIsKeptInRangeAndRecoveryLowersStatus) {
    UnitRecord& u = PutUnit(0, 0, 68);
    u.morale = 0; // no roll of 300 is below 0: amounts are never halved
    // 98 is the largest amount the first roll could halve, which is why morale must be 0 here. The
    // second call reaches 196 and is held at 99.
    AddSuppression(0, 98);
    AddSuppression(0, 98);
    EXPECT_EQ(+u.suppression, 99);
    EXPECT_EQ(+u.status, kStatusRouted);
    u.morale = 70;
    // With 1 point left and a pinning limit of 7 at morale 70, the routed unit is ready again at
    // once.
    AddSuppression(0, -500);
    EXPECT_EQ(+u.suppression, 1); // a suppressed unit keeps 1
    EXPECT_EQ(+u.status, kStatusReady);
    u.suppression = 0;
    AddSuppression(0, -5);
    EXPECT_EQ(+u.suppression, 0);
}

TEST_F(Morale, PinnedFootUnitsStopButVehiclesKeepMoving) {
    UnitRecord& foot = PutUnit(0, 0, 68);
    UnitRecord& tank = PutUnit(1, 0, 13);
    UnitRecord& cavalry = PutUnit(2, 0, 3);
    for (UnitRecord* u : {&foot, &tank, &cavalry})
        u->hexesMoved = 4;
    // 10 points pin a unit whose morale is 30 to 94, so the test relies on PutUnit giving a morale
    // in that range. The amount of 0 below then sets the status from these points.
    foot.suppression = tank.suppression = cavalry.suppression = 10;
    for (int16_t i = 0; i < 3; ++i)
        AddSuppression(i, 0);
    EXPECT_EQ(+foot.status, kStatusPinned);
    EXPECT_EQ(+foot.hexesMoved, 0);
    EXPECT_EQ(+tank.hexesMoved, 4);
    EXPECT_EQ(+cavalry.hexesMoved, 4);
}

TEST_F(Morale, SuppressionSpecialCases) {
    UnitRecord& glider = PutUnit(0, 0, 47);
    glider.morale = 0;
    AddSuppression(0, 80);
    // At morale 0, 80 points would rout any other class that gets as far as the limits.
    EXPECT_EQ(+glider.status, kStatusReady); // a glider never changes status
    EXPECT_EQ(+glider.suppression, 80);

    UnitRecord& fighter = PutUnit(1, 0, 44);
    AddSuppression(1, 50);
    EXPECT_EQ(+fighter.suppression, 0); // fixed wing: only "was it suppressed" survives
    // The value must be nonzero beforehand: the 30 becomes 1, and the added 50 plays no part.
    fighter.suppression = 30;
    AddSuppression(1, 50);
    EXPECT_EQ(+fighter.suppression, 1);

    UnitRecord& demolition = PutUnit(2, 0, 134);
    UnitRecord& abandoned = PutUnit(3, 0, 13);
    abandoned.status = kStatusAbandoned;
    UnitRecord& due = PutUnit(4, 0, 68);
    due.reinforceTurn = 3;
    // Each of these three units meets a different early return, so not even the 0 or 1 of the
    // aircraft rule is written.
    for (int16_t i = 2; i <= 4; ++i)
        AddSuppression(i, 50);
    EXPECT_EQ(+demolition.suppression, 0);
    EXPECT_EQ(+abandoned.suppression, 0);
    EXPECT_EQ(+due.suppression, 0);
    AddSuppression(gUnitCount, 50); // outside the units: nothing
    AddSuppression(-1, 50);
}

TEST_F(Morale, MoraleRulesOffLeaveUnitsReady) {
    gPref.PREF_MORALE = 0;
    UnitRecord& u = PutUnit(0, 0, 68);
    u.morale = 0;
    // Any nonzero mark will do; the point is that switching the rules off clears it.
    u.retreatMark = 223;
    AddSuppression(0, 90);
    EXPECT_EQ(+u.status, kStatusReady);
    EXPECT_EQ(+u.suppression, 90);
    EXPECT_EQ(+u.retreatMark, 0);
}

TEST_F(Morale, OnlyReadyUnitsTakeSuppressionIfReady) {
    UnitRecord& ready = PutUnit(0, 0, 68);
    UnitRecord& pinned = PutUnit(1, 0, 68);
    // Morale 0 keeps the 20 from being halved, so the exact value can be checked.
    ready.morale = pinned.morale = 0;
    pinned.status = kStatusPinned;
    AddSuppressionIfReady(0, 20);
    AddSuppressionIfReady(1, 20);
    EXPECT_EQ(+ready.suppression, 20);
    EXPECT_EQ(+pinned.suppression, 0);
}

// Shared by the hook and the tests; the Surrender fixture empties it before each test.
std::vector<std::string> gPrinted;
// Stands in for drawing and keeps just the finished text, so the tests see the unit's name already
// filled in.
void CaptureText(gfx::Pane*, int16_t, int16_t, const uint8_t*, const char* text) {
    gPrinted.emplace_back(text);
}

// Sets up a unit that does surrender: 3 men with 5 damage, against a limit of 0.66 x 5 = 3.3, and
// a ready enemy one hex away. Tests then change one condition at a time.
class Surrender : public Morale {
  protected:
    void SetUp() override {
        Morale::SetUp();
        gPrinted.clear();
        SetTextDrawHook(CaptureText);
        UnitRecord& u = PutUnit(0, 0, 68, 10, 10);
        // 12 bytes are the 11 letters and the ending zero.
        std::memcpy(u.name, "Rifle Squad", 12);
        u.morale = 95;
        u.men = 3;
        u.damage = 5; // below 3 x men, and 3 men is not above 0.66 x 5
        PutUnit(1, 1, 68, 11, 10).status = kStatusReady;
        // Seeded last, so that the morale roll is the first number drawn by the check; an attacker
        // on the ground causes no roll before it.
        SeedRandom(3); // the first morale roll of this seed passes
    }
    // The hook is global and would otherwise go on catching text in later tests.
    void TearDown() override { SetTextDrawHook(nullptr); }
};

TEST_F(Surrender, AHurtUnitNextToAnEnemySurrenders) {
    EXPECT_TRUE(CheckSurrenderOrDisperse(0, 1, true));
    EXPECT_EQ(+gUnit[0].status, kStatusDestroyed);
    EXPECT_EQ(+gUnit[0].men, 0);
    EXPECT_EQ(+gLoc[0].shape1, kNoShape);
    ASSERT_FALSE(gPrinted.empty());
    EXPECT_EQ(gPrinted[0], "Rifle Squad SURRENDERS !!!");
}

// Every call spends the morale roll, so the seed is set again before the next one. Otherwise a
// false could come from a failed roll instead of the condition under test.
TEST_F(Surrender, NoSurrenderWithoutAFitEnemyAdjacentOrWhenNotAllowed) {
    EXPECT_FALSE(CheckSurrenderOrDisperse(0, 1, false));
    SeedRandom(3);
    gUnit[1].status = kStatusRetreating;
    EXPECT_FALSE(CheckSurrenderOrDisperse(0, 1, true));
    SeedRandom(3);
    gUnit[1].status = kStatusReady;
    PlaceObject(1, 12, 10);
    EXPECT_FALSE(CheckSurrenderOrDisperse(0, 1, true));
    SeedRandom(3);
    // 4 men are above 3.3, and 5 damage is still below 3 x 4, so neither surrender nor dispersal
    // applies.
    gUnit[0].men = 4; // more men than 0.66 x damage
    PlaceObject(1, 11, 10);
    EXPECT_FALSE(CheckSurrenderOrDisperse(0, 1, true));
    EXPECT_EQ(+gUnit[0].status, kStatusReady);
    EXPECT_TRUE(gPrinted.empty());
}

TEST_F(Surrender, AShatteredUnitDispersesWithAMessageOnlyWhenSeen) {
    // The limit itself counts: 9 is not below 3 x 3. The attacker of -1 skips the attacker rules,
    // and dispersal needs neither an enemy nearby nor permission to surrender.
    gUnit[0].damage = 9; // 3 x men
    gLoc[0].hidden = 1;
    EXPECT_TRUE(CheckSurrenderOrDisperse(0, -1, false));
    EXPECT_TRUE(gPrinted.empty());
    // A second unit is needed because the first is destroyed by now. 20 damage disperses it as
    // long as PutUnit gives it 6 men or fewer.
    PutUnit(2, 0, 68, 3, 3).damage = 20;
    std::memcpy(gUnit[2].name, "Scouts", 7);
    SeedRandom(3);
    EXPECT_TRUE(CheckSurrenderOrDisperse(2, -1, false));
    ASSERT_EQ(gPrinted.size(), 1u);
    EXPECT_EQ(gPrinted[0], "Scouts Survivors disperse !!!");
}

TEST_F(Surrender, CrewsFlyersBombersAndDemolitionAreNeverTaken) {
    // Enough damage to disperse the 3 men, so a false result must come from an exemption. No new
    // seed is needed: the two later calls return on the attacker's class before any roll.
    gUnit[0].damage = 30;
    gUnit[0].crewed = 1;
    EXPECT_FALSE(CheckSurrenderOrDisperse(0, 1, true));
    gUnit[0].crewed = 0;
    gUnit[1].flying = 1;
    gUnit[1].unitClass = 44; // a fighter-bomber attacker never causes it
    EXPECT_FALSE(CheckSurrenderOrDisperse(0, 1, true));
    // Back on the ground, so that class 134 is refused by its own test and not by the rules for
    // flying attackers.
    gUnit[1].flying = 0;
    gUnit[1].unitClass = 134;
    EXPECT_FALSE(CheckSurrenderOrDisperse(0, 1, true));
    EXPECT_EQ(+gUnit[0].status, kStatusReady);
}

} // namespace
