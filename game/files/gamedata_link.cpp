// A program of its own that links only the gamedata archive (no window back end, sound or screens)
// and writes and reads back a saved game, as the companion programs will.
#include <gtest/gtest.h>

#include <cstring>

#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/files/pbem.h"
#include "game/files/saveblock.h"
#include "game/shell/heap.h"
#include "platform/winsys/files.h"
#include "testkit/testkit.h"

// Saves one unit and a few scenario values, clears the units and the turn, then loads and
// compares, so the unit and the turn can only come from the file.
TEST(GameDataArchive, WritesAndReadsASavedGameWithoutTheScreens) {
    testkit::TempGameFolder folder;
    ASSERT_TRUE(winsys::CreateDirectory(folder.Path() + "/saved games"));
    ASSERT_TRUE(CreateBlockHeap(40'000'000));
    gRecorderEnabled = 0;
    std::memset(gUnit, 0, sizeof gUnit);
    std::memset(gLoc, 0xFF, sizeof gLoc);
    UnitRecord& scout = gUnit[7];
    std::snprintf(scout.name, sizeof scout.name, "%s", "Scout car");
    scout.inUse = 1;
    scout.men = 4;
    // Links are set to their none values, since a zero would name slot 0, and the load check
    // refuses a unit in use whose links lead to a free slot.
    scout.leader = scout.crewLink = scout.unitType = scout.formation = kNoUnit;
    scout.carriedBy = scout.firstPassenger = -1;
    for (int s = 0; s < 4; ++s)
        scout.weapon[s] = -1;
    scout.nation = 7;
    // One more than the highest slot used, so that slot 7 lies inside the count.
    gUnitCount = 8;
    gScenario.month = 6;
    gScenario.nation[0] = 3;
    gScenario.nation[1] = 7;
    gScenario.mapSide[0] = 0;
    gScenario.mapSide[1] = 1;
    gEmail.compSide = 2;
    gMaxX = 60;
    gMaxY = 48;
    // Turn 3 differs from the 0 put in its place before the load, so equality shows that it was
    // read.
    gScenario.turn = 3;
    ASSERT_TRUE(WriteSaveFile(kSaveGame, 5, 0, nullptr));

    std::memset(gUnit, 0, sizeof gUnit);
    gScenario.turn = 0;
    ASSERT_TRUE(ReadSaveFile(kSaveGame, 5, 0, nullptr));
    EXPECT_STREQ(gUnit[7].name, "Scout car");
    EXPECT_EQ(gUnit[7].men, 4);
    EXPECT_EQ(gMaxX, 60);
    EXPECT_EQ(gMaxY, 48);
    EXPECT_EQ(gScenario.turn, 3);
    DestroyBlockHeap();
}
