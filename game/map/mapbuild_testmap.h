// A small plain test map for the map construction tests: summer ground at level 0, no overlays, a
// fresh heap and seeded random numbers, and the generator's grids cleared.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "game/common/battlestate.h"
#include "game/common/gamestate.h"
#include "game/common/mapdata.h"
#include "game/common/scenario.h"
#include "game/forces/emptybattle.h"
#include "game/map/fields.h"
#include "game/map/mapgen.h"
#include "game/map/rivers.h"
#include "game/map/terrain.h"
#include "game/shell/heap.h"
#include "game/shell/random.h"

// Supplies the map construction tests with a known starting map. SetUp creates the block heap and
// then calls Reset for a 30 by 30 map, and TearDown destroys the heap. A test can call Reset again
// with another size between cases without rebuilding the heap. The helpers hand out references
// into the shared map arrays, so writes through them persist until the next Reset.
extern int16_t gMineBuy2[2];

class TestMap : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(CreateBlockHeap(1 << 20));
        Reset(30, 30);
    }
    void TearDown() override { DestroyBlockHeap(); }

    static void Reset(int width, int height) {
        ClearMapData();
        gMaxX = width;
        gMaxY = height;
        // Runs over kHexCount and not over the chosen size, so a larger map from an earlier Reset
        // leaves no tiles behind.
        for (int i = 0; i < kHexCount; ++i) {
            gRiver[i] = gRoad[i] = gPaved[i] = gField[i] = gSmoke[i] = kNoTile;
            gTerId[i] = 1;
            gTerrain[i] = RandomBaseTile(1);
        }
        std::memset(&gScenario, 0, sizeof gScenario);
        gScenario.season = kSeasonSummer;
        gScenario.month = 6;
        gScenario.region = 2;
        gScenario.location = kNoLocation;
        gBeach = gWideRiver = 0;
        std::memset(gTownBlocks, 0, sizeof gTownBlocks);
        std::memset(gBlockPlan, 0, sizeof gBlockPlan);
        std::memset(gCityBlockLayer, 0, sizeof gCityBlockLayer);
        gBaseTerrainKind = 1;
        gAridTerrain = gSavannahTerrain = 0;
        gRoughLevel = gTreeLevel = gStreamLevel = 0;
        gJungle = gFrozenRiver = gRiverRandom = 0;
        gEditorMode = 0;
        gCurrentPlayer = 0;
        ClearMinesBought();
        // Seeding comes last, so what a test draws after Reset does not depend on how many random
        // numbers were used before.
        SeedRandom(7);
    }

    static HexRecord& H(int x, int y) { return gBlock[HexIndex(x, y)]; }
    static int16_t& Layer(HexTileLayer& layer, int x, int y) { return layer[HexIndex(x, y)]; }
    static int16_t Id(int x, int y) { return gTerId[HexIndex(x, y)]; }
    // A lake of open water over the hexes of the rectangle.
    static void Water(int x0, int y0, int x1, int y1, int16_t elevation = -3) {
        // Both corners are included: Water(15, 15, 15, 15) floods one hex. Flags are assigned, not
        // or-ed, so road marks set earlier on these hexes are lost.
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y) {
                SetHexBaseTerrain(int16_t(x), int16_t(y), kTerrainWater);
                H(x, y).elevation = elevation;
                H(x, y).flags = kHexWater;
            }
    }
};
