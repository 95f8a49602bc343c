#include "game/combat/penetration.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/combat/combatfixture.h"
#include "testkit/scripted_random.h"

namespace {

using testkit::Below;
using testkit::OneTo;
using testkit::ScriptedRandom;

class PenetrationTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetCombat(); }
    // An unguided gun of the warhead size and range with the four penetration bytes.
    static WeaponRecord& Gun(int16_t index, uint8_t warhead, uint8_t range, uint8_t he, uint8_t ap,
                             uint8_t sabot, uint8_t heat, uint8_t weaponClass = 6) {
        WeaponRecord& w = PutWeapon(index, weaponClass, warhead, 10, range);
        w.penetration[kAmmoHE] = he;
        w.penetration[kAmmoAP] = ap;
        w.penetration[kAmmoSabot] = sabot;
        w.penetration[kAmmoHEAT] = heat;
        return w;
    }
};

TEST_F(PenetrationTest, ExpectedArmourPiercingFallsToAThirdAtMaximumRange) {
    Gun(1, 3, 30, 5, 30, 0, 0);
    EXPECT_EQ(ExpectedPenetration(1, 0, kAmmoAP), 30);
    EXPECT_EQ(ExpectedPenetration(1, 15, kAmmoAP), 20);
    EXPECT_EQ(ExpectedPenetration(1, 30, kAmmoAP), 10);
    EXPECT_EQ(ExpectedPenetration(1, 300, kAmmoAP), 0) << "far beyond its range it falls to 0, not below";
    // HE: t = 2 pen (Rmax - R) / Rmax + pen, plus 80 %, / 6, + warhead / 2.
    EXPECT_EQ(ExpectedPenetration(1, 0, kAmmoHE), 5); // 15 + 12 = 27, / 6 + 1
    EXPECT_EQ(ExpectedPenetration(1, 10, kAmmoHEAT), 0);
}

// An off-map aircraft weapon with a warhead below 3 measures its range ten times larger, up to its
// maximum; with 3 or more it measures the range itself, like any other weapon. AP 30, range 30:
// (2 x 30 x (30 - R) / 30 + 30) / 3.
TEST_F(PenetrationTest, SmallAircraftWeaponsMeasureRangeTenTimesLarger) {
    struct Case {
        uint8_t weaponClass, warhead;
        int16_t range, want;
    } cases[] = {
        {11, 1, 1, 23}, // R 10
        {11, 2, 1, 23}, // R 10
        {11, 2, 5, 10}, // R 50, held at 30
        {11, 3, 1, 29}, // R 1
        {11, 4, 5, 26}, // R 5
        {6, 2, 1, 29},  // not an aircraft weapon: R 1
    };
    for (const Case& c : cases) {
        PutWeapon(1, c.weaponClass, c.warhead, 10, 30).penetration[kAmmoAP] = 30;
        EXPECT_EQ(ExpectedPenetration(1, c.range, kAmmoAP), c.want)
            << "class " << int(c.weaponClass) << " warhead " << int(c.warhead) << " range " << c.range;
    }
}

TEST_F(PenetrationTest, RefusedKindsAndIndexes) {
    Gun(1, 3, 30, 5, 30, 40, 20);
    EXPECT_EQ(PenetrationAtRange(500, 1, kAmmoAP), 0);
    EXPECT_EQ(PenetrationAtRange(1, 1, 4), 0);
    EXPECT_EQ(PenetrationAtRange(1, 1, -1), 0);
    EXPECT_EQ(PenetrationAtRange(1, 1, kAmmoSabot), 0) << "no sabot range";
    EXPECT_EQ(ExpectedPenetration(1, 1, kAmmoSabot), 0);
    EXPECT_EQ(ExpectedPenetration(-1, 1, kAmmoAP), 0);
}

TEST_F(PenetrationTest, ApByteOf222IsAHeatRound) {
    Gun(1, 3, 30, 5, kHeatRoundMark, 0, 15);
    EXPECT_EQ(ExpectedPenetration(1, 25, kAmmoAP), 15);
    // Rolled as HEAT: two draws of the warhead, the table die; 18..95 leaves (0 + 2) / 2 + 15.
    ScriptedRandom random({Below(3, 0), Below(3, 2), OneTo(100, 50)});
    EXPECT_EQ(PenetrationAtRange(1, 25, kAmmoAP), 16);
    EXPECT_EQ(random.Errors(), "");
}

TEST_F(PenetrationTest, GuidedAndClusterRoundsIgnoreRange) {
    WeaponRecord& atgm = Gun(2, 3, 40, 8, 30, 0, 50, 13);
    atgm.sabotRange = 2;
    EXPECT_EQ(ExpectedPenetration(2, 0, kAmmoAP), ExpectedPenetration(2, 40, kAmmoAP));
    EXPECT_EQ(ExpectedPenetration(2, 1, kAmmoHE), ExpectedPenetration(2, 35, kAmmoHE));
    Gun(1, 3, 30, 5, 30, 0, 0);
    gClusterShot = 1;
    EXPECT_EQ(ExpectedPenetration(1, 30, kAmmoAP), ExpectedPenetration(1, 1, kAmmoAP));
}

// Draw by draw, each kind as written: the scripted source fails on any other order or bound.
TEST_F(PenetrationTest, ArmourPiercingDrawOrder) {
    // Warhead 3, pen 30, range 30, at 5 hexes: v = (2 x 30 x 25 / 30 + 30) / 3 = 26. The draw 70
    // adds 1; the draw 5 (10 or less) lets the gain survive; 4 x 5 < 30, so no loss draw.
    Gun(1, 3, 30, 5, 30, 0, 0);
    {
        ScriptedRandom random({Below(100, 70), Below(100, 5)});
        EXPECT_EQ(PenetrationAtRange(1, 5, kAmmoAP), 27);
        EXPECT_EQ(random.Errors(), "");
    }
    {
        // At 10 hexes (v 23) the gain of the draw 67 (W - 2 = 1) is taken back by the draw 11, and
        // 4 x 10 >= 30 asks the loss draw: 4 above the warhead takes one off.
        ScriptedRandom random({Below(100, 67), Below(100, 11), Below(10, 4)});
        EXPECT_EQ(PenetrationAtRange(1, 10, kAmmoAP), 22);
        EXPECT_EQ(random.Errors(), "");
    }
    // Sabot, warhead 3, pen 40, sabot range 20, at 3 hexes: v = (80 x 17 / 20 + 40) / 3 = 36. Three
    // gains, all taken back by the draw 50.
    Gun(2, 3, 30, 5, 30, 40, 0).sabotRange = 20;
    {
        ScriptedRandom random({Below(100, 10), Below(99, 80), Below(99, 76), Below(100, 50)});
        EXPECT_EQ(PenetrationAtRange(2, 3, kAmmoSabot), 36);
        EXPECT_EQ(random.Errors(), "");
    }
    // Close in (10 x 1 <= 30) the value is at least pen; a range of 0 counts as 1 and 4 x 1 < 30
    // asks no loss draw: only the gain draw (66 or less: + 1) and its keep draw.
    {
        ScriptedRandom random({Below(100, 0), Below(100, 50)});
        EXPECT_EQ(PenetrationAtRange(1, 0, kAmmoAP), 30);
        EXPECT_EQ(random.Errors(), "");
    }
}

TEST_F(PenetrationTest, HighExplosiveDrawOrder) {
    Gun(1, 1, 30, 0, 0, 0, 0);
    {
        ScriptedRandom random({Below(75, 0)});
        EXPECT_EQ(PenetrationAtRange(1, 5, kAmmoHE), 0) << "pen 0 and warhead 1 never blasts";
        EXPECT_EQ(random.Errors(), "");
    }
    Gun(1, 3, 30, 0, 0, 0, 0);
    {
        ScriptedRandom random({Below(75, 3)});
        EXPECT_EQ(PenetrationAtRange(1, 5, kAmmoHE), 1);
        EXPECT_EQ(random.Errors(), "");
    }
    Gun(1, 3, 30, 1, 0, 0, 0);
    {
        ScriptedRandom random({Below(100, 80)});
        EXPECT_EQ(PenetrationAtRange(1, 5, kAmmoHE), 0);
        EXPECT_EQ(random.Errors(), "");
    }
    {
        ScriptedRandom random({Below(100, 81), Below(99, 3)});
        EXPECT_EQ(PenetrationAtRange(1, 5, kAmmoHE), 2);
        EXPECT_EQ(random.Errors(), "");
    }
    gBombardmentShot = 1;
    {
        ScriptedRandom random({Below(100, 81), Below(99, 3)});
        EXPECT_EQ(PenetrationAtRange(1, 5, kAmmoHE), 1) << "a bombardment's HE of pen 1 gives at most 1";
        EXPECT_EQ(random.Errors(), "");
    }
    gBombardmentShot = 0;
    // Pen 12 bomblets: (0 + 1 + 1) / 3 = 0, the die's 5 leaves 0, below 12 x 0.15 the draw 61 gives 1.
    Gun(1, 2, 30, 12, 0, 0, 0, 14);
    {
        ScriptedRandom random({Below(12, 0), OneTo(12, 1), OneTo(12, 1), OneTo(6, 5), Below(99, 61)});
        EXPECT_EQ(PenetrationAtRange(1, 5, kAmmoHE), 1);
        EXPECT_EQ(random.Errors(), "");
    }
    // An ordinary shell: (11 + 12 + 12) / 3 = 11, the die's 1 adds a warhead draw of 2.
    Gun(1, 2, 30, 12, 0, 0, 0, 6);
    {
        ScriptedRandom random({Below(12, 11), OneTo(12, 12), OneTo(12, 12), OneTo(6, 1), OneTo(2, 2)});
        EXPECT_EQ(PenetrationAtRange(1, 5, kAmmoHE), 13);
        EXPECT_EQ(random.Errors(), "");
    }
}

TEST_F(PenetrationTest, HeatTableByDate) {
    Gun(1, 4, 30, 5, 0, 0, 20);
    gScenario.year = 60;
    {
        // A 1 on the table before 1970 is a dud: (3 + 3) / 2 + 20 becomes 0, with no date draw.
        ScriptedRandom random({Below(4, 3), Below(4, 3), OneTo(100, 1)});
        EXPECT_EQ(PenetrationAtRange(1, 1, kAmmoHEAT), 0);
        EXPECT_EQ(random.Errors(), "");
    }
    {
        ScriptedRandom random({Below(4, 3), Below(4, 3), OneTo(100, 12), OneTo(3, 2)});
        EXPECT_EQ(PenetrationAtRange(1, 30, kAmmoHEAT), 11) << "23 / 2; range does not weaken HEAT";
        EXPECT_EQ(random.Errors(), "");
    }
    gScenario.year = 80;
    {
        ScriptedRandom random({Below(4, 3), Below(4, 3), OneTo(100, 1), Below(99, 34)});
        EXPECT_EQ(PenetrationAtRange(1, 1, kAmmoHEAT), 4) << "a modern round: 23 / 5";
        EXPECT_EQ(random.Errors(), "");
    }
    {
        ScriptedRandom random({Below(4, 3), Below(4, 3), OneTo(100, 1), Below(99, 33)});
        EXPECT_EQ(PenetrationAtRange(1, 1, kAmmoHEAT), 0) << "the date draw 33 is not modern";
        EXPECT_EQ(random.Errors(), "");
    }
    {
        ScriptedRandom random({Below(4, 3), Below(4, 3), OneTo(100, 50)});
        EXPECT_EQ(PenetrationAtRange(1, 1, kAmmoHEAT), 23) << "no date draw outside the rows that ask";
        EXPECT_EQ(random.Errors(), "");
    }
    // A top-attack charge: + a warhead draw + 5; the 96 row with pen 12 or more and a draw above 80
    // adds a draw of pen / 6, then a warhead draw.
    Gun(2, 4, 30, 5, 0, 0, 20, 20);
    {
        ScriptedRandom random(
            {Below(4, 1), Below(4, 2), Below(4, 3), OneTo(100, 96), Below(99, 81), OneTo(3, 2), OneTo(4, 4)});
        EXPECT_EQ(PenetrationAtRange(2, 1, kAmmoHEAT), 35);
        EXPECT_EQ(random.Errors(), "");
    }
}

// Many seeded rolls against the expected value: armour-piercing rounds keep their expected value
// with rare gains and, from a quarter of the range, a likely loss of one; HEAT rounds fall short of
// their rated value by the duds and weak rolls of the table.
TEST_F(PenetrationTest, DistributionsAgainstExpectedValue) {
    Gun(1, 2, 40, 8, 30, 44, 25).sabotRange = 24;
    SeedRandom(20240613);
    constexpr int kRolls = 40000;
    struct Case {
        int16_t range, kind;
        double meanLow, meanHigh; // bounds on mean - expected
        int low, high;            // bounds on each roll - expected
    } cases[] = {
        // Inside a quarter of the range (4 x 6 < 40): no loss draw; a gain of 1 survives 9 % x 11 %
        // of the time.
        {6, kAmmoAP, 0.0, 0.03, 0, 1},
        // From a quarter on: a loss of 1 with 7 chances in 10 (a draw of 3..9 above the warhead 2).
        {20, kAmmoAP, -0.73, -0.66, -1, 1},
        // Sabot close in has two more gains to keep (about 0.035 on average), up to 2.
        {3, kAmmoSabot, 0.0, 0.07, 0, 2},
        {12, kAmmoSabot, -0.73, -0.65, -1, 1},
    };
    for (const Case& c : cases) {
        const int expected = ExpectedPenetration(1, c.range, c.kind);
        long sum = 0;
        int lo = 1000, hi = -1000;
        for (int i = 0; i < kRolls; ++i) {
            const int v = PenetrationAtRange(1, c.range, c.kind) - expected;
            sum += v;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        const double mean = double(sum) / kRolls;
        EXPECT_GE(mean, c.meanLow) << "range " << c.range << " kind " << c.kind;
        EXPECT_LE(mean, c.meanHigh) << "range " << c.range << " kind " << c.kind;
        EXPECT_GE(lo, c.low) << "range " << c.range << " kind " << c.kind;
        EXPECT_LE(hi, c.high) << "range " << c.range << " kind " << c.kind;
    }
    // HEAT, pen 25, warhead 2, before 1970: 1 % duds, 2 % fifths, 5 % quarters, 9 % a third to
    // all, 5 % a gain: the mean (about 22.8) lies between 85 % and 100 % of the rated 25, and no
    // roll is above 25 + 1 + 25 / 6 + 2.
    gScenario.year = 60;
    long sum = 0;
    int zeros = 0, hi = 0;
    for (int i = 0; i < kRolls; ++i) {
        const int v = PenetrationAtRange(1, 10, kAmmoHEAT);
        sum += v;
        zeros += v == 0;
        hi = std::max(hi, v);
    }
    const double mean = double(sum) / kRolls;
    EXPECT_GT(mean, 0.85 * ExpectedPenetration(1, 10, kAmmoHEAT));
    EXPECT_LT(mean, 1.00 * ExpectedPenetration(1, 10, kAmmoHEAT));
    EXPECT_NEAR(double(zeros) / kRolls, 0.01, 0.004);
    EXPECT_LE(hi, 32);
}

} // namespace
