/*
 * Tests the picker through its public functions: the state left when no block matches, the draws
 * made before the blocks, the cutting of names and chosen entries of the block table. The Pick
 * helper sets the scenario date and passes the same date as arguments, so both sources agree.
 */
#include "game/setup/locationpicker.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/common/gamestate.h"
#include "game/common/scenario.h"
#include "game/map/mapgen.h"
#include "game/map/scriptedrandom_fixture.h"

namespace {

using maptest::DrawKind;
using maptest::ScriptedRandom;

void SetDate(int month, int fullYear) {
    // The scenario keeps the year as an offset from 1900 in one byte, so 1985 is stored as 85.
    gScenario.month = uint8_t(month);
    gScenario.year = uint8_t(fullYear - 1900);
}

int Pick(int a, int b, int month, int fullYear) {
    SetDate(month, fullYear);
    return PickBattleLocation(int16_t(fullYear - 1900), int16_t(month), int16_t(a), int16_t(b));
}

TEST(LocationPicker, APairingNoBlockTakesReturnsNoneWithAnEmptyName) {
    // The name and both options start with values other than their defaults, so the checks can
    // tell a reset from untouched state.
    StorePickedLocationName("Left over");
    gTownDensity = 7;
    gRailwayChance = 50;
    EXPECT_EQ(Pick(31, 31, 6, 1985), -1); // Greece against Greece
    EXPECT_FALSE(HasPickedLocationName());
    EXPECT_EQ(gTownDensity, 0);
    EXPECT_EQ(gRailwayChance, 0);
    EXPECT_EQ(gRoadsideMode, -1);
}

TEST(LocationPicker, TheOpeningRollsComeFirstAndOnce) {
    ScriptedRandom r;
    r.OneTo(100, 37).OneTo(100, 90);
    Pick(31, 31, 6, 1985);
    // No block runs for this pairing, so the log holds just the two opening draws.
    ASSERT_EQ(r.Log().size(), 2u);
}

TEST(LocationPicker, ALongNameIsStoredCutWithItsTerminator) {
    StorePickedLocationName("Islam Qata City, Herat Province");
    EXPECT_EQ(std::strlen(gPickedLocationName), 30u);
    EXPECT_EQ(std::string(gPickedLocationName), "Islam Qata City, Herat Provinc");
    EXPECT_EQ(gPickedLocationName[kPickedNameLength], 0);
    // The second name is shorter than the first, which shows that no old characters remain; its
    // trailing space is kept.
    StorePickedLocationName("Arvika, Sweden ");
    EXPECT_EQ(std::string(gPickedLocationName), "Arvika, Sweden ");
    ClearPickedLocationName();
    for (char c : gPickedLocationName)
        EXPECT_EQ(c, 0);
}

TEST(LocationPicker, TheBlockTableKeepsItsOrderAndEntryRules) {
    // Spot checks of the order: Germany first, Israel final at 17, Czechoslovakia in 1968 last.
    EXPECT_EQ(LocationBlock(0).nations[0], 44);
    EXPECT_EQ(LocationBlock(0).entry, BlockEntry::Always);
    EXPECT_EQ(LocationBlock(16).nations[0], 4);
    EXPECT_EQ(LocationBlock(16).entry, BlockEntry::Final);
    EXPECT_EQ(LocationBlock(48).entry, BlockEntry::First);
    EXPECT_EQ(LocationBlock(58).nations[0], 37);
    EXPECT_EQ(LocationBlock(58).number, 59);
    EXPECT_EQ(LocationBlock(59).nations, nullptr);
}

} // namespace
