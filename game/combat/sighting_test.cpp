#include "game/combat/sighting.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "game/combat/combatfixture.h"
#include "game/forces/unitrules.h"
#include "game/shell/arith.h"
#include "game/shell/hexgeom.h"

namespace {

class SightingTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetCombat(); }
};

TEST_F(SightingTest, UnitDistance) {
    PutUnit(0, 0, 1, 10, 10);
    PutUnit(1, 1, 1, 15, 10);
    PutUnit(2, 0, 26, 20, 10);
    EXPECT_EQ(UnitDistance(0, 1), 5);
    EXPECT_EQ(UnitDistance(0, 0), 0);
    gUnit[1].carriedBy = 2; // measured from its carrier's hex
    EXPECT_EQ(UnitDistance(0, 1), 10);
    EXPECT_EQ(UnitDistance(0, 1000), 0);
    EXPECT_EQ(UnitDistance(-1, 1), 0);
    PutUnit(3, 0, 1, -1);
    PutUnit(4, 1, 1, -1);
    PlaceObject(3, -1, -1);
    PlaceObject(4, -1, -1);
    EXPECT_EQ(UnitDistance(3, 4), 100) << "both off the map";
    EXPECT_EQ(RangeInHexes(10, 10, 12, 13), HexDistance(10, 10, 12, 13));
}

TEST_F(SightingTest, SightRangeOverOpenGroundAndBeyondVision) {
    PutUnit(0, 0, 1, 10, 20);
    PutUnit(1, 1, 1, 15, 20);
    EXPECT_EQ(SightRange(0, 1, 0), 5);
    EXPECT_EQ(SightRange(0, -15, -20), 5) << "a hex target";
    PutUnit(1, 1, 1, 21, 20);
    EXPECT_EQ(SightRange(0, 1, 0), kCannotSee) << "11 hexes beyond a visibility of 10";
    gUnit[0].vision = 12;
    EXPECT_EQ(SightRange(0, 1, 0), 11);
    EXPECT_EQ(SightRange(1000, 1, 0), kCannotSee);
    EXPECT_FALSE(CanSeeAtRange(SightRange(1000, 1, 0)));
}

TEST_F(SightingTest, SameHexIsSeenWithoutALine) {
    // Column 0 is off the traced map, so any line from it is refused; the same hex is seen at 0.
    PutUnit(0, 0, 1, 0, 20);
    PutUnit(1, 1, 1, 0, 20);
    EXPECT_EQ(SightRange(0, 1, 0), 0);
    EXPECT_EQ(MaxFireRangeToward(0, 1, 0), 0);
}

TEST_F(SightingTest, BlockingGroundAndCover) {
    PutUnit(0, 0, 1, 10, 20);
    PutUnit(1, 1, 1, 16, 20);
    Hex(13, 20).elevation = 20; // a ridge between them
    EXPECT_EQ(SightRange(0, 1, 0), kCannotSee);
    Hex(13, 20).elevation = 0;
    Hex(13, 20).coverHeight = 8; // a wood that takes more than the budget of 11
    Hex(13, 20).sightCost = 30;
    EXPECT_EQ(SightRange(0, 1, 0), kCannotSee);
}

// Radar sees a flying enemy beyond its vision whenever the line holds with an unlimited budget; a
// landed aircraft (height 0) only with the ordinary budget. Tall grass on the way costs 5 a hex.
TEST_F(SightingTest, RadarAgainstAircraftBeyondVision) {
    PutUnit(0, 0, 22, 10, 20).fireControl = 100;
    UnitRecord& plane = PutUnit(1, 1, 44, 25, 20);
    for (int16_t x = 11; x < 25; ++x) {
        Hex(x, 20).coverHeight = 5;
        Hex(x, 20).sightCost = 5;
    }
    gLoc[1].height = 60;
    EXPECT_EQ(SightRange(0, 1, 0), 15);
    gLoc[1].height = 0;
    EXPECT_EQ(SightRange(0, 1, 0), kCannotSee) << "landed: the grass spends the budget of 11";
    gLoc[1].height = 60;
    gUnit[0].fireControl = 50;
    EXPECT_EQ(SightRange(0, 1, 0), kCannotSee) << "no radar";
    gUnit[0].fireControl = 100;
    plane.inUse = 0;
    EXPECT_EQ(SightRange(0, 1, 0), kCannotSee) << "only a unit in use";
}

TEST_F(SightingTest, MaxFireRangeTowardUsesTheLongestAreaFireSlot) {
    PutWeapon(1, 6, 2, 10, 12);
    PutWeapon(2, 6, 2, 10, 30);
    PutUnit(0, 0, 13, 10, 20);
    Arm(0, 0, 1, 5);
    Arm(0, 1, 2, 0, 5); // longer, but no HE for area fire
    PutUnit(1, 1, 1, 22, 20);
    EXPECT_EQ(MaxFireRangeToward(0, 1, 0), 12);
    EXPECT_EQ(MaxFireRangeToward(0, -23, -20), kCannotSee);
    gUnit[0].ammo[1][kAmmoHE] = 1;
    EXPECT_EQ(MaxFireRangeToward(0, -23, -20), 13);
    gUnit[0].slotHit[1] = 1;
    EXPECT_EQ(MaxFireRangeToward(0, -23, -20), kCannotSee);
    Hex(16, 20).elevation = 30;
    EXPECT_EQ(MaxFireRangeToward(0, 1, 0), kCannotSee) << "the ridge blocks the line of fire";
    EXPECT_EQ(MaxFireRangeToward(1000, 1, 0), kCannotSee);
}

TEST_F(SightingTest, ConcealedFrom) {
    PutUnit(0, 0, 1, 10, 20);
    UnitRecord& t = PutUnit(1, 1, 1, 15, 20);
    EXPECT_FALSE(IsUnitConcealedFrom(1, 0));
    Hex(15, 20).flags = kHexRough;
    EXPECT_TRUE(IsUnitConcealedFrom(1, 0));
    t.hexesMoved = 1;
    EXPECT_FALSE(IsUnitConcealedFrom(1, 0)) << "moving gives cover away";
    t.dugIn = 1;
    EXPECT_TRUE(IsUnitConcealedFrom(1, 0)) << "dug in comes first";
    t.dugIn = 0;
    t.hexesMoved = 0;
    Hex(15, 20).flags = kHexTrees;
    EXPECT_FALSE(IsUnitConcealedFrom(1, 0)) << "trees do not count here";
    Hex(15, 20).elevation = 2;
    EXPECT_TRUE(IsUnitConcealedFrom(1, 0)) << "more than 1 above the observer";
    Hex(10, 20).elevation = 1;
    EXPECT_FALSE(IsUnitConcealedFrom(1, 0));
}

// A hidden squad (size 3, experience 60) 5 hexes away in the open: T[3][2] = 15, x 60 x 5 / 2 =
// 2250, x 10 / 20 (no signature) = 1125, (5 + 15) x 1125 / 10 = 2250, x 1.25 for a foot target that
// has not moved = 2812.
TEST_F(SightingTest, ConcealmentValue) {
    PutUnit(0, 0, 1, 10, 20);
    UnitRecord& t = PutUnit(1, 1, 1, 15, 20);
    t.size = 3;
    t.experience = 60;
    gLoc[1].hidden = 1;
    EXPECT_EQ(ConcealmentValue(0, 1), 2812);
    t.fireSignature = 1; // g = 1: x 10 / 100, and a shot gives a hidden unit away with hidden fire off
    EXPECT_EQ(ConcealmentValue(0, 1), 562);
    gPref.PREF_HIDDEN_FIRE = 0;
    EXPECT_EQ(ConcealmentValue(0, 1), 0);
    gPref.PREF_HIDDEN_FIRE = 1;
    t.fireSignature = 0;
    gLoc[1].hidden = 0;
    EXPECT_EQ(ConcealmentValue(0, 1), 0) << "already spotted";
    gLoc[1].hidden = 1;
    gUnit[0].unitClass = kClassDemolition;
    EXPECT_EQ(ConcealmentValue(0, 1), 999);
    gUnit[0].unitClass = 1;
    EXPECT_EQ(ConcealmentValue(0, 5), 0);
    // The side effect: moved last turn raised to this turn's hexes moved.
    t.hexesMoved = 3;
    t.movedForSighting = 1;
    ConcealmentValue(0, 1);
    EXPECT_EQ(t.movedForSighting, 3);
    t.hexesMoved = 1;
    ConcealmentValue(0, 1);
    EXPECT_EQ(t.movedForSighting, 3) << "never lowered";
}

// An infantry observer of experience 60: 60 x 150 = 9000, no movement, no smoke; the target off its
// facing halves it; an aircraft sees nothing more than 15 degrees off its heading.
TEST_F(SightingTest, SpottingValue) {
    UnitRecord& o = PutUnit(0, 0, 1, 20, 20);
    o.experience = 60;
    PutUnit(1, 1, 1, 25, 20); // due east, bearing 0
    EXPECT_EQ(SpottingValue(0, 1), 9000);
    o.hullBearing = 180;
    EXPECT_EQ(SpottingValue(0, 1), 4500);
    o.hullBearing = 0;
    Hex(20, 20).smoke = 50;
    EXPECT_EQ(SpottingValue(0, 1), 4500) << "x 50 / (50 + smoke)";
    Hex(20, 20).smoke = 0;
    o.hexesMoved = 10;
    EXPECT_EQ(SpottingValue(0, 1), 4500) << "x 10 / (10 + moved)";
    EXPECT_EQ(o.movedForSighting, 10);
    o.hexesMoved = 0;
    o.movedForSighting = 0;
    o.status = kStatusPinned;
    EXPECT_EQ(SpottingValue(0, 1), 2250);
    o.status = kStatusRetreating;
    EXPECT_EQ(SpottingValue(0, 1), 0);
    o.status = kStatusReady;
    gPref.PREF_SPOT0 = 50;
    EXPECT_EQ(SpottingValue(0, 1), 4500);
    gPref.PREF_SPOT0 = 100;

    UnitRecord& plane = PutUnit(2, 0, 44, 20, 20);
    plane.experience = 60;
    plane.hullBearing = 0;
    EXPECT_GT(SpottingValue(2, 1), 0) << "dead ahead";
    PutUnit(1, 1, 1, 20, 26); // due south
    EXPECT_EQ(SpottingValue(2, 1), 0);
}

// The same squad with hidden fire on and off: only a unit that has fired (signature above 0) gives
// itself away when hidden fire is off.
TEST_F(SightingTest, HiddenFireOffRevealsOnlyAUnitThatHasFired) {
    PutUnit(0, 0, 1, 10, 20);
    UnitRecord& t = PutUnit(1, 1, 1, 15, 20);
    t.size = 3;
    t.experience = 60;
    gLoc[1].hidden = 1;
    struct Case {
        int16_t hiddenFire;
        uint8_t signature;
        int32_t want;
    } cases[] = {{1, 0, 2812}, {0, 0, 2812}, {1, 1, 562}, {0, 1, 0}, {0, 3, 0}};
    for (const Case& c : cases) {
        gPref.PREF_HIDDEN_FIRE = c.hiddenFire;
        t.fireSignature = c.signature;
        EXPECT_EQ(ConcealmentValue(0, 1), c.want)
            << "hidden fire " << c.hiddenFire << " signature " << int(c.signature);
    }
}

// How far off its heading an observer of experience 60 (9000, halved for a ground vehicle) still
// sees a squad 5 hexes east at full value, just inside and just outside each limit.
TEST_F(SightingTest, SpottingValueByTheTargetsAngleOffTheObserversHeading) {
    struct Case {
        const char* what;
        uint8_t unitClass;
        bool turretShape;
        int16_t offHull, offTurret;
        int32_t want;
    } cases[] = {
        {"aircraft", 44, false, 15, 0, 9000},
        {"aircraft", 44, false, 16, 0, 0},
        {"tank with turret", 13, true, 90, 30, 4500},
        {"tank with turret", 13, true, 0, 31, 2250},
        {"tank with turret", 13, true, 30, 31, 2250},
        {"tank with turret", 13, true, 31, 31, 1125},
        {"vehicle without turret", 13, false, 30, 0, 4500},
        {"vehicle without turret", 13, false, 31, 0, 750},
        {"infantry", 1, false, 30, 0, 9000},
        {"infantry", 1, false, 31, 0, 4500},
    };
    for (const Case& c : cases) {
        ResetCombat();
        UnitRecord& o = PutUnit(0, 0, c.unitClass, 20, 20);
        o.experience = 60;
        gLoc[0].shape1 = c.turretShape ? 100 : kNoShape;
        PutUnit(1, 1, 1, 25, 20);
        const int16_t b = HexBearing(20, 20, 25, 20);
        o.hullBearing = uint16_t(NormalizeAngle(int16_t(b + c.offHull)));
        o.turretBearing = uint16_t(NormalizeAngle(int16_t(b - c.offTurret)));
        EXPECT_EQ(SpottingValue(0, 1), c.want)
            << c.what << ", " << c.offHull << " off the hull, " << c.offTurret << " off the turret";
    }
}

TEST_F(SightingTest, QuartersTruncateAsTheExtendedProduct) {
    const int32_t values[] = {0,
                              1,
                              -1,
                              2,
                              3,
                              -3,
                              5,
                              7,
                              -7,
                              33,
                              1001,
                              -1001,
                              65535,
                              -65537,
                              99999,
                              123457,
                              -54321,
                              INT32_MAX,
                              INT32_MIN,
                              INT32_MAX - 1,
                              INT32_MIN + 3};
    for (int32_t v : values) {
        EXPECT_EQ(TimesQuarters(v, 3), MulFactor(v, 0.75)) << v;
        EXPECT_EQ(TimesQuarters(v, 5), MulFactor(v, 1.25)) << v;
    }
    for (int32_t v = -5000; v <= 5000; ++v) {
        ASSERT_EQ(TimesQuarters(v, 3), MulFactor(v, 0.75)) << v;
        ASSERT_EQ(TimesQuarters(v, 5), MulFactor(v, 1.25)) << v;
    }
}

// The table gives HexBearing for every pair of hexes: from even and odd rows, within its reach of 64
// rows and columns either way and beyond it.
TEST_F(SightingTest, TabledBearingIsHexBearing) {
    for (int16_t y1 : {70, 71})
        for (int16_t dy = -70; dy <= 70; ++dy)
            for (int16_t dx = -70; dx <= 70; ++dx) {
                const int16_t x2 = int16_t(80 + dx), y2 = int16_t(y1 + dy);
                ASSERT_EQ(HexBearingTabled(80, y1, x2, y2), HexBearing(80, y1, x2, y2))
                    << "from (80, " << y1 << ") to (" << x2 << ", " << y2 << ")";
            }
}

} // namespace
