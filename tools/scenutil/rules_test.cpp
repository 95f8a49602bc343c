// The utility's older unit-type and building rules beside the game's: each difference shown on a
// unit or a hex built both ways.
#include <gtest/gtest.h>

#include "game/common/mapdata.h"
#include "game/forces/emptybattle.h"
#include "game/map/fixup.h"
#include "game/map/terrain.h"
#include "tools/scenutil/scenutil_fixture.h"

namespace scenutil {
namespace {

using namespace scenutil::test;

// A unit of the entry created for side 0 under the rule set.
UnitRecord Created(UnitTypeRules rules, int entry) {
    // The rule set is a global, so it is swapped for this one creation and put back before the
    // return; the test of the start-up value relies on finding it unchanged.
    const UnitTypeRules kept = gUnitTypeRules;
    gUnitTypeRules = rules;
    ClearBattleTables();
    gScenario.nation[0] = kNationA;
    gScenario.nation[1] = kNationB;
    gScenario.year = 80;
    gScenario.month = 6;
    // The same seed for both rule sets means that a difference between two calls comes from the
    // rules and not from the draws.
    SeedRandom(3);
    const int16_t u = NewUnitSlot(0);
    CreateUnitFromOob(u, int16_t(entry), 0, false);
    gUnitTypeRules = kept;
    return gUnit[u];
}

TEST(OlderUnitRules, TheStartUpChoosesThemForTheWholeProgram) {
    // Nothing is set here: the test sees the values the program runs with, so a test that changes
    // either global must restore it.
    EXPECT_EQ(gUnitTypeRules, UnitTypeRules::Older);
    EXPECT_EQ(gBuildingRules, BuildingRules::Older);
}

TEST(OlderUnitRules, SmokeOfClass19AndOfAGuidedFirstWeapon) {
    EXPECT_EQ(Created(UnitTypeRules::Game, kSpAtgm).smokeAmmo, 0) << "the game gives class 19 none";
    // The smallest sum of two draws is 1 + 1 = 2, hence a lower bound and no exact value.
    EXPECT_GE(Created(UnitTypeRules::Older, kSpAtgm).smokeAmmo, 2) << "two draws of 1..3";
    EXPECT_EQ(Created(UnitTypeRules::Game, kMbt).smokeAmmo, 0) << "a first weapon of class 13 clears it";
    EXPECT_GE(Created(UnitTypeRules::Older, kMbt).smokeAmmo, 2);
}

TEST(OlderUnitRules, TransportFlagOfClasses57And59) {
    EXPECT_EQ(Created(UnitTypeRules::Game, kFoVehicle).transport, 0);
    EXPECT_EQ(Created(UnitTypeRules::Older, kFoVehicle).transport, 1);
    EXPECT_EQ(Created(UnitTypeRules::Game, kMbt).transport, 1);
    EXPECT_EQ(Created(UnitTypeRules::Older, kMbt).transport, 0);
}

TEST(OlderBuildingRules, SheetsAndTheLargeBuildingLine) {
    struct Case {
        int sheet, index;
        uint32_t game, older; // building flags of the tile's own hex
    };
    const int large = gTerrainDef[51].sheet;
    // The cases below write the sheet as the number 29, so a changed terrain table stops the test
    // here.
    ASSERT_EQ(large, 29);
    const Case cases[] = {
        {25, 3, kHexBuilding, 0},
        {29, 5, kHexBuilding, kHexWoodenBuilding},
        {29, 12, kHexBuilding, kHexBuilding},
        {29, 40, kHexWoodenBuilding, kHexBuilding},
    };
    const BuildingRules kept = gBuildingRules;
    for (const Case& c : cases) {
        for (BuildingRules rules : {BuildingRules::Game, BuildingRules::Older}) {
            gBuildingRules = rules;
            gMaxX = 30;
            gMaxY = 30;
            // Each pass starts on an empty map, or flags marked under one rule set could be taken
            // for the other's.
            std::memset(gBlock, 0, sizeof gBlock);
            // Zero would not mean empty, since it encodes sheet 0, piece 0.
            for (int16_t& t : gPaved)
                t = -1;
            // Sheet and piece share one number: sheet 29, piece 12 is 29 * 250 + 12 = 7262.
            gPaved[HexIndex(10, 10)] = int16_t(c.sheet * 250 + c.index);
            MarkBuildingHexes();
            const uint32_t flags = gBlock[HexIndex(10, 10)].flags & (kHexBuilding | kHexWoodenBuilding);
            EXPECT_EQ(flags, rules == BuildingRules::Game ? c.game : c.older)
                << "sheet " << c.sheet << " piece " << c.index
                << (rules == BuildingRules::Game ? " game" : " older");
        }
    }
    gBuildingRules = kept;
}

} // namespace
} // namespace scenutil
