/*
 * Checks the class tables and class tests of unitclass.h, first on sample rows, then over all 256
 * codes, and last on formations in a small OOB image. The fixture writes four unit entries
 * straight into gOobImage, and each test adds the formation entries it needs, so no OOB file is
 * read. Members above 1000 name sub-formations: 1007 is entry 7. TearDown drops the hand-made
 * image so that it is not taken for a loaded file later.
 */
#include "game/forces/unitclass.h"

#include "game/forces/oobentries.h"
#include "game/forces/oobfile.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(UnitClasses, ColumnsAndSetsOfSampleClasses) {
    struct Case {
        int code;
        const char* name;
        int category, armoured, move;
        bool helicopter, aircraft, airStrike;
    } cases[] = {
        {0, "Fortifications", 1, 1, 0, false, false, false},
        {41, "Landing Barge", 2, 1, 4, false, false, false},
        {42, "Assault Boat", 6, 0, 5, false, false, false},
        {44, "Fighter-Bomber", 1, 0, 7, false, true, true},
        {47, "Glider", 2, 0, 7, false, true, false},
        {54, "Crew", 4, 0, 0, false, false, false},
        {59, "Main Battle Tank", 1, 1, 3, false, false, false},
        {125, "Gun APC", 2, 1, 3, false, false, false},
        {181, "AA Truck", 6, 1, 1, false, false, false},
        {203, "Attack Helicopter", 1, 0, 7, true, true, true},
        {204, "Light Helicopter", 1, 0, 7, true, true, false},
        {215, "Gunship Aircraft", 1, 1, 7, false, true, true},
        {216, "No Unit - ERROR!", 0, 0, 8, false, false, false},
        {228, "COIN Scout ", 4, 0, 0, false, false, false},
        {255, "Mortar", 3, 0, 0, false, false, false},
    };
    // The trace carries the class code, so a failed column names the class it belongs to.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_STREQ(kUnitClassNames[c.code], c.name);
        EXPECT_EQ(classCategory[c.code], c.category);
        EXPECT_EQ(classArmoured[c.code], c.armoured);
        EXPECT_EQ(classMoveClass[c.code], c.move);
        EXPECT_EQ(IsHelicopterClass(c.code), c.helicopter);
        EXPECT_EQ(IsAircraftClass(c.code), c.aircraft);
        EXPECT_EQ(IsAirStrikeClass(c.code), c.airStrike);
    }
    EXPECT_FALSE(IsAircraftClass(256 + 44)); // codes are not taken modulo 256
}

// Each comparison of two truth values fails both ways: when another class lacks a category or a
// movement class, and when class 216 is given one.
TEST(UnitClasses, EveryClassButTheErrorClassHasACategory) {
    for (int c = 0; c < kUnitClasses; ++c) {
        EXPECT_EQ(classCategory[c] == 0, c == kClassNoUnit) << c;
        EXPECT_EQ(classMoveClass[c] == kMoveNone, c == kClassNoUnit) << c;
        // Every aircraft flies.
        if (IsAircraftClass(uint16_t(c))) {
            EXPECT_EQ(classMoveClass[c], kMoveAir) << c;
        }
    }
}

class FormationClasses : public ::testing::Test {
  protected:
    void SetUp() override {
        std::memset(gOobImage, 0, kOobFileSize);
        // The formation tests return false without a loaded image, so a nation number has to be
        // set for the bytes written here to count.
        gOobNation = 12;
        Unit(1, 44);  // fighter-bomber
        Unit(2, 68);  // rifle squad
        Unit(3, 204); // light helicopter
        Unit(4, 47);  // glider
    }
    void TearDown() override { ForgetOobCache(); }

    static void Unit(int e, uint8_t unitClass) {
        OobUnitEntry u{};
        std::strcpy(u.name, "U");
        u.unitClass = unitClass;
        PutOobUnit(gOobImage, e, u);
    }
    // Members not listed stay 0 from the initialiser, which is the empty mark both formation walks
    // meet.
    static void Formation(int e, std::initializer_list<uint16_t> members) {
        OobFormationEntry f{};
        std::strcpy(f.name, "F");
        int m = 0;
        for (uint16_t v : members)
            f.members[m++] = v;
        PutOobFormation(gOobImage, e, f);
    }
};

// Entry 2 is {0, 1}: the walk ends at the 0 and never reaches the fighter-bomber. Entry 3 repeats
// the rifle squad and still goes on to it.
TEST_F(FormationClasses, AirStrikeWalkStopsAtTheFirstEmptyMember) {
    Formation(1, {1});
    Formation(2, {0, 1});
    Formation(3, {2, 2, 1});
    Formation(4, {2, 1005});
    Formation(5, {2, 1}); // as a sub-formation
    // Entry 6 names itself as a sub-formation and is tested only with noExpand.
    Formation(6, {1006, 0, 0});
    EXPECT_TRUE(FormationHasAirStrikeUnit(1, false));
    EXPECT_FALSE(FormationHasAirStrikeUnit(2, false));
    EXPECT_TRUE(FormationHasAirStrikeUnit(3, false));
    EXPECT_TRUE(FormationHasAirStrikeUnit(4, false));
    EXPECT_FALSE(FormationHasAirStrikeUnit(4, true)); // an unexpanded sub-formation is no match
    EXPECT_FALSE(FormationHasAirStrikeUnit(6, true));
}

// Unlike the air-strike walk, these go on past a 0, so {2, 0, 3} still finds the light helicopter.
TEST_F(FormationClasses, HelicopterAndAircraftTestsSkipEmptyMembers) {
    Formation(1, {2, 0, 3});
    Formation(2, {2, 0, 1007});
    Formation(7, {0, 4});
    Formation(8, {2, 2});
    EXPECT_TRUE(FormationHasHelicopter(1));
    EXPECT_TRUE(FormationHasAircraft(1));
    EXPECT_FALSE(FormationHasHelicopter(2));
    EXPECT_TRUE(FormationHasAircraft(2)); // the glider of sub-formation 7
    EXPECT_FALSE(FormationHasAircraft(8));
    EXPECT_FALSE(FormationHasAircraft(1000));
    EXPECT_FALSE(FormationHasAircraft(-1));
    ForgetOobCache(); // no image loaded
    EXPECT_FALSE(FormationHasHelicopter(1));
}

} // namespace
