#include "game/map/mapgen.h"

#include <cstring>
#include <string>

#include "game/common/battlestate.h"
#include "game/common/saveglobals.h"
#include "game/common/scenario.h"
#include "game/common/upcalls.h"
#include "game/forces/mapobjects.h"
#include "game/map/fields.h"
#include "game/map/genpasses.h"
#include "game/map/hills.h"
#include "game/map/mapbuild_testmap.h"
#include "game/map/roadgen.h"
#include "game/map/setters.h"
#include "game/map/towns.h"
#include "game/map/walks.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"

namespace {

class MapGenTest : public TestMap {
  protected:
    void SetUp() override {
        TestMap::SetUp();
        gCamp = 0;
        gCampNum = 0;
        gRailwayChance = 0;
        gPresetRiverWidth = -1;
        gTownDensity = 0;
        gTownDensityRequest = -1;
        gSeasonCode = 0;
        gRiverRequested = 0;
        gLandingRequested = 0;
        gRoadsideMode = -1;
        for (int o = 0; o < kMapObjectCount; ++o) {
            gLoc[o].x = -1;
            gLoc[o].y = -1;
        }
    }

    // Sets up a battle at the location and generates its map with the seed.
    static void Generate(int location, int width, int height, uint32_t seed, uint8_t season = kSeasonSummer) {
        Reset(width, height);
        gScenario.location = uint16_t(location);
        gScenario.season = season;
        gScenario.month = 6;
        gScenario.year = 44;
        gScenario.region = location == 129 || location == 100 ? 3 : (season == kSeasonDesert ? 0 : 2);
        gScenario.mission[0] = kMissionAssault;
        gScenario.mission[1] = kMissionDefend;
        gScenario.mapSide[1] = 1;
        gRailwayChance = 40;
        SeedRandom(seed);
        GenerateMapForRegion(false);
    }

    // A fingerprint of every table the generator writes.
    static uint64_t MapHash() {
        uint64_t h = 1469598103934665603ull;
        auto add = [&h](const void* p, size_t n) {
            const auto* b = static_cast<const uint8_t*>(p);
            for (size_t i = 0; i < n; ++i)
                h = (h ^ b[i]) * 1099511628211ull;
        };
        add(gBlock, sizeof gBlock);
        add(gTerrain, sizeof gTerrain);
        add(gTerId, sizeof gTerId);
        add(gRiver, sizeof gRiver);
        add(gRoad, sizeof gRoad);
        add(gPaved, sizeof gPaved);
        add(gField, sizeof gField);
        add(gScenario.vhX, sizeof gScenario.vhX);
        add(gScenario.vhY, sizeof gScenario.vhY);
        return h;
    }

    // What every generated map must hold; returns the first broken rule, empty when none is.
    static std::string Broken() {
        for (int x = 0; x < kMapColumns; ++x)
            for (int y = 0; y < kMapRows; ++y) {
                const int i = HexIndex(x, y);
                const HexRecord& h = gBlock[i];
                const std::string at = " at " + std::to_string(x) + "," + std::to_string(y);
                if (x >= gMaxX || y >= gMaxY) {
                    // Nothing is built beyond the map in play.
                    if (h.flags || h.elevation || gRiver[i] != kNoTile || gRoad[i] != kNoTile ||
                        gPaved[i] != kNoTile || gField[i] != kNoTile || gCityBlockLayer[i])
                        return "written beyond the map" + at;
                    continue;
                }
                if (gTerId[i] < 0 || gTerId[i] >= kDefinedTerrainIds) return "terrain id out of range" + at;
                if (gTerrain[i] < 0) return "no base tile" + at;
                // The border keeps its records but not its overlays.
                if (x == 0 || y == 0 || x == gMaxX - 1 || y == gMaxY - 1) continue;
                if ((h.flags & kHexTrees) && gField[i] == kNoTile && !(h.flags & kHexStoneBridge))
                    return "trees flag without a tree tile" + at;
                if ((h.flags & kHexHedgerow) && gRiver[i] == kNoTile)
                    return "hedgerow flag without a tile" + at;
                if ((h.flags & kHexPavedRoad) && gPaved[i] == kNoTile && gRoad[i] == kNoTile)
                    return "paved road flag without a tile" + at;
                if (gTerId[i] == kTerrainWater && h.elevation >= 0) return "open water above ground" + at;
            }
        for (int k = 0; k < kVictoryHexes; ++k) {
            const int x = gScenario.vhX[k], y = gScenario.vhY[k];
            if (x == 222) continue;
            if (!IsOnMap(x, y)) return "objective " + std::to_string(k) + " off the map";
            const HexRecord& h = gBlock[HexIndex(x, y)];
            if (h.elevation < 0 || (h.flags & kHexWater))
                return "objective " + std::to_string(k) + " in water";
        }
        return {};
    }

    static int CountFlag(uint32_t flag) {
        int n = 0;
        for (int x = 0; x < gMaxX; ++x)
            for (int y = 0; y < gMaxY; ++y)
                n += (gBlock[HexIndex(x, y)].flags & flag) != 0;
        return n;
    }
};

// A sample of locations and seeds on the full map and on small ones: the same seed gives the same
// map, and every map keeps the rules.
TEST_F(MapGenTest, SameSeedSameMapAndTheRulesHold) {
    struct Case {
        int location, width, height;
        uint32_t seed;
        uint8_t season;
    };
    const Case cases[] = {
        {0, 160, 200, 1, kSeasonSummer}, {249, 160, 200, 2, kSeasonWinter}, {3, 160, 200, 3, kSeasonDesert},
        {129, 80, 60, 4, kSeasonSummer}, {100, 40, 40, 5, kSeasonSummer},   {143, 50, 30, 6, kSeasonDesert},
        {17, 25, 23, 7, kSeasonSummer},  {66, 120, 100, 8, kSeasonWinter},  {200, 20, 20, 9, kSeasonSummer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("location " + std::to_string(c.location) + " " + std::to_string(c.width) + "x" +
                     std::to_string(c.height));
        Generate(c.location, c.width, c.height, c.seed, c.season);
        EXPECT_EQ(Broken(), "");
        const uint64_t first = MapHash();
        Generate(c.location, c.width, c.height, c.seed, c.season);
        EXPECT_EQ(MapHash(), first);
        Generate(c.location, c.width, c.height, c.seed + 100, c.season);
        EXPECT_NE(MapHash(), first);
    }
}

// Farmland has towns, roads, trees and fields; a desert of no streams and no lakes has no water.
TEST_F(MapGenTest, RegionsLookLikeTheirCountry) {
    Generate(0, 160, 200, 11);
    EXPECT_GT(CountFlag(kHexBuilding | kHexWoodenBuilding), 20);
    EXPECT_GT(CountFlag(kHexRoad | kHexPavedRoad), 100);
    EXPECT_GT(CountFlag(kHexTrees), 200);
    EXPECT_GT(CountFlag(kHexField), 200);
    EXPECT_GT(CountFlag(kHexStream | kHexWater), 20);

    Generate(3, 100, 80, 12, kSeasonDesert);
    EXPECT_EQ(CountFlag(kHexWater | kHexStream | kHexSwamp), 0);
    EXPECT_EQ(CountFlag(kHexField), 0);
}

// Codes past the named locations generate with all-zero settings; a code outside the tables does
// the same instead of reading past them.
TEST_F(MapGenTest, UnnamedAndUnknownCodesGenerateFlatCountry) {
    for (int c : {251, 349, 350, 999, 65535}) {
        SCOPED_TRACE(c);
        Generate(c, 60, 60, 21);
        EXPECT_EQ(Broken(), "");
        EXPECT_EQ(gRoadCode, 0);
        EXPECT_EQ(gFieldLevel, 0);
        EXPECT_EQ(CountFlag(kHexBuilding | kHexWoodenBuilding | kHexRoad | kHexPavedRoad), 0);
    }
    for (int k = 0; k < kRegionTerrainBytes; ++k)
        EXPECT_EQ(gRegionTerrainTable[300][k], 0);
    EXPECT_EQ(gRegionLevelTable[129][kLevelGrass], 310);
    EXPECT_EQ(gRegionTerrainTable[249][kRegionRiverTrees], 50);
}

// The town level grows with the map: 2 becomes 3 from 120 columns, 6 becomes 14 on the full map.
TEST_F(MapGenTest, TownLevelScalesWithTheMapSize) {
    struct Case {
        int width, height, level, expected;
    };
    for (const Case& c :
         {Case{120, 100, 2, 3}, Case{160, 200, 6, 14}, Case{80, 60, 6, 6}, Case{100, 80, 0, 0}}) {
        Reset(c.width, c.height);
        gScenario.location = 251;
        SeedRandom(3);
        GenerateMap(0, 0, int16_t(c.level), 0, 1, 1, 0, 0);
        // Levels 4 and 5 draw their extra towns after the roads; these cases stay clear of them.
        EXPECT_EQ(gTownLevel, c.expected) << c.width << "x" << c.height << " level " << c.level;
        EXPECT_EQ(gLargeTowns, c.expected >= 5);
    }
}

// The pending options of a generation are used once: the town level request, the season code and
// the roadside mode are cleared, and their values kept as the last generation's.
TEST_F(MapGenTest, PendingOptionsAreUsedOnce) {
    gTownDensityRequest = 3;
    gSeasonCode = 2;
    gRoadsideMode = 255;
    gAridTerrain = 1;
    GenerateMap(0, 0, 0, 0, 1, 1, 0, 0);
    EXPECT_EQ(gScenario.season, kSeasonWinter);
    EXPECT_EQ(gBaseTerrainKind, 18);
    EXPECT_EQ(gTownDensityRequest, -1);
    EXPECT_EQ(gSeasonCode, 0);
    EXPECT_EQ(gRoadsideMode, -1);
    EXPECT_EQ(gAridTerrain, 0);
    EXPECT_EQ(gLastGenArid, 1);
    EXPECT_EQ(gLastGenSeasonCode, 2);
}

// A wide river on a narrow map takes its width from the map and never asks; a preset width widens
// once with the preset plus one; bridges on the river go in every other case.
TEST_F(MapGenTest, WideRiverWidthWithoutTheQuestion) {
    for (int width : {39, 45}) {
        Reset(width, 40);
        gScenario.location = 251;
        gRiverRequested = 1;
        SeedRandom(5);
        GenerateMap(0, 0, 0, 0, 1, 1, 0, 0);
        EXPECT_EQ(gWideRiver, 1);
        EXPECT_EQ(gLastWidthTyped, 0) << "no question on a map " << width << " wide";
        EXPECT_GT(CountFlag(kHexWater), 0);
        EXPECT_EQ(Broken(), "");
    }
    Reset(80, 60);
    gScenario.location = 251;
    gWideRiver = 1;
    gPresetRiverWidth = 0;
    SeedRandom(6);
    GenerateMap(0, 0, 0, 0, 1, 1, 0, 0);
    EXPECT_EQ(gLastWidthTyped, 0);
    EXPECT_GT(CountFlag(kHexStream | kHexSwamp), 0);
}

// ClearMap resets every hex of the tables, also beyond the map, and keeps the units on the map.
TEST_F(MapGenTest, ClearMapKeepsUnitsAndClearsEveryHex) {
    gLoc[5].x = 3;
    gLoc[5].y = 4;
    gLoc[1500].x = 2;
    gLoc[1500].y = 2;
    H(150, 190).flags = kHexTrees;
    Layer(gRoad, 150, 190) = 7;
    gCityBlockLayer[HexIndex(150, 190)] = 1;
    gBaseTerrainKind = 18;
    ClearMap();
    EXPECT_EQ(int(gLoc[5].x), 3);
    EXPECT_EQ(int(gLoc[1500].x), -1);
    EXPECT_EQ(+H(150, 190).flags, 0u);
    EXPECT_EQ(Layer(gRoad, 150, 190), kNoTile);
    EXPECT_EQ(gCityBlockLayer[HexIndex(150, 190)], 0);
    EXPECT_EQ(Id(150, 190), 18);
    // The border takes the inner neighbour's id and no edges.
    EXPECT_EQ(Id(0, 5), Id(1, 5));
    EXPECT_EQ(gEdge[HexIndex(gMaxX - 1, 5)].count, 0);
}

// The battle plan draws the first objective inside the map, also where the plan's block lies past a
// small map's edge, and the plan never writes past its 10 x 8 grid on the full map.
TEST_F(MapGenTest, BattlePlanStaysInsideMapAndGrid) {
    for (int w : {20, 23, 160})
        for (uint32_t seed = 1; seed < 40; ++seed) {
            Reset(w, w == 160 ? 200 : 21);
            gScenario.mission[1] = kMissionDefend;
            gScenario.mapSide[1] = 1;
            SeedRandom(seed);
            PlanBattleBlocks();
            ASSERT_TRUE(IsOnMap(gScenario.vhX[0], gScenario.vhY[0])) << w << " seed " << seed;
            EXPECT_EQ(gScenario.vhOwner[0], 1);
            EXPECT_EQ(gScenario.vhX[1], 222);
        }
}

// The town cluster draws its column from objectives in use only; with none it still stays on the map.
TEST_F(MapGenTest, TownClusterUsesOnlyObjectivesInUse) {
    Reset(40, 40);
    for (int k = 0; k < kVictoryHexes; ++k)
        gScenario.vhX[k] = gScenario.vhY[k] = 222;
    gScenario.mission[0] = kMissionAssault;
    gScenario.mission[1] = kMissionDefend;
    gTownLevel = 5;
    for (uint32_t seed = 1; seed < 20; ++seed) {
        SeedRandom(seed);
        BuildTownCluster();
    }
    EXPECT_EQ(Broken(), "");
    EXPECT_GT(CountFlag(kHexBuilding | kHexWoodenBuilding | kHexPavedRoad), 0);
}

// Railways: never with a beach or a zero chance; with a wide river always a diagonal.
TEST_F(MapGenTest, RailwayChanceAndBeach) {
    Reset(60, 60);
    gRailwayChance = 100;
    gBeach = 1;
    GenerateRailways(3);
    EXPECT_EQ(CountFlag(kHexRailway), 0);
    gBeach = 0;
    gRailwayChance = 0;
    GenerateRailways(50);
    EXPECT_EQ(CountFlag(kHexRailway), 0);
    gRailwayChance = 100;
    gWideRiver = 1;
    GenerateRailways(3);
    int top = -1, bottom = -1;
    for (int x = 0; x < gMaxX; ++x) {
        if (gBlock[HexIndex(x, 1)].flags & kHexRailway && top < 0) top = x;
        if (gBlock[HexIndex(x, gMaxY - 2)].flags & kHexRailway) bottom = x;
    }
    ASSERT_GE(top, 0);
    ASSERT_GE(bottom, 0);
    EXPECT_GT(std::abs(top - bottom), gMaxX / 4);
}

// Road counts by level: paved roads need level 3; roads on a map taller than 50 rows are two lines.
TEST_F(MapGenTest, RoadPassesLayTheirLineCounts) {
    struct Case {
        int level;
        bool paved, any;
    };
    for (const Case& c :
         {Case{2, true, false}, Case{3, true, true}, Case{0, false, false}, Case{1, false, true}}) {
        Reset(60, 60);
        gScenario.vhX[0] = 30;
        gScenario.vhY[0] = 30;
        SeedRandom(8);
        if (c.paved)
            GeneratePavedRoads(int16_t(c.level));
        else
            GenerateRoads(int16_t(c.level));
        EXPECT_EQ(CountFlag(c.paved ? kHexPavedRoad : kHexRoad) > 0, c.any) << c.level;
    }
    // The first paved line marks the first objective's sectors as its middle.
    Reset(60, 60);
    gScenario.vhX[0] = 35;
    gScenario.vhY[0] = 45;
    SeedRandom(9);
    GeneratePavedRoads(3);
    EXPECT_GT(gTownBlocks[BlockCell(35, 45)], 0);
}

// Walks with nothing to lay change nothing; a hill hex is never flattened by rough; ridges never
// raise water or swamp.
TEST_F(MapGenTest, WalksWithZeroLevelsAndProtectedHexes) {
    const uint64_t before = MapHash();
    WalkLakes(0);
    WalkMarshes(-3);
    WalkHighGrass(0);
    WalkGrassOrEarth(0);
    WalkMud(0);
    gRoughLevel = 0;
    ScatterRough(5);
    EXPECT_EQ(MapHash(), before);

    for (int x = 1; x < 29; ++x)
        for (int y = 1; y < 29; ++y)
            H(x, y).elevation = 20;
    gRoughLevel = 100;
    SeedRandom(4);
    ScatterRough(6);
    int rough = 0;
    for (int x = 1; x < 29; ++x)
        for (int y = 1; y < 29; ++y) {
            EXPECT_EQ(+H(x, y).elevation, 20);
            rough += (H(x, y).flags & kHexRough) != 0;
        }
    EXPECT_GT(rough, 0);

    Reset(30, 30);
    Water(1, 1, 28, 14);
    for (int x = 1; x < 29; ++x)
        for (int y = 15; y < 29; ++y)
            SetHexBaseTerrain(int16_t(x), int16_t(y), kTerrainSwamp);
    SeedRandom(5);
    WalkLowRidges(8);
    for (int x = 1; x < 29; ++x)
        for (int y = 1; y < 29; ++y)
            EXPECT_LE(+H(x, y).elevation, 0);
}

// The mud walk is level / 2 steps on a short map and five more on 200 rows.
TEST_F(MapGenTest, MudWalkLengthGrowsWithTallMaps) {
    auto mudHexes = [this](int rows) {
        Reset(60, rows);
        SeedRandom(12);
        WalkMud(20);
        return CountFlag(kHexMud);
    };
    const int shortMap = mudHexes(40);
    const int tallMap = mudHexes(200);
    EXPECT_GT(shortMap, 0);
    EXPECT_GT(tallMap, shortMap);
}

// Hills: none at density 0; at maximum height 1 all level 1 and no objectives recorded; a hill
// never lowers a hex or touches a stream.
TEST_F(MapGenTest, HillsAndTerraces) {
    BuildHills(0, 5, 3);
    BuildHillTerraces(0);
    EXPECT_EQ(CountFlag(0xFFFFFFFFu), 0);

    Reset(60, 60);
    for (int k = 0; k < kVictoryHexes; ++k)
        gScenario.vhX[k] = gScenario.vhY[k] = 222;
    gScenario.vhX[0] = 30;
    gScenario.vhY[0] = 30;
    H(20, 20).flags = kHexStream;
    H(21, 20).elevation = 40;
    SeedRandom(3);
    BuildHills(3, 1, 4);
    for (int x = 0; x < 60; ++x)
        for (int y = 0; y < 60; ++y)
            if (!(x == 21 && y == 20)) EXPECT_LE(+H(x, y).elevation, 10);
    EXPECT_EQ(+H(21, 20).elevation, 40);
    EXPECT_EQ(+H(20, 20).elevation, 0);
    EXPECT_EQ(gScenario.vhX[1], 222);

    Reset(60, 60);
    gScenario.vhX[0] = 30;
    gScenario.vhY[0] = 30;
    SeedRandom(4);
    BuildHills(3, 4, 3);
    int upper = 0;
    for (int k = 0; k < kVictoryHexes; ++k)
        upper += gScenario.vhX[k] != 222;
    EXPECT_GT(upper, 1);
    BuildHillTerraces(6);
    for (int x = 1; x < 59; ++x)
        for (int y = 1; y < 59; ++y)
            EXPECT_EQ(H(x, y).elevation % 2, 0);
}

// The valley pass flattens the ground round a stream with every river level at 0: rings 1 and 2
// come down to level 0, rings 3 and 4 to levels 0..2.
TEST_F(MapGenTest, ValleyPassFlattensRoundStreams) {
    for (int x = 1; x < 29; ++x)
        for (int y = 1; y < 29; ++y) {
            H(x, y).elevation = 30;
            SetHexBaseTerrain(int16_t(x), int16_t(y), 4);
        }
    H(15, 15).elevation = -1;
    H(15, 15).flags = kHexStream;
    gRiverMudLevel = gRiverMarshLevel = gRiverTreeLevel = gRiverRoughLevel = 0;
    SeedRandom(2);
    GeneratorMainPass();
    for (int16_t d = 0; d < 6; ++d)
        for (int16_t ring = 1; ring <= 4; ++ring) {
            int16_t x, y;
            HexStep(d, ring, 15, 15, x, y);
            if (ring <= 2)
                EXPECT_EQ(+H(x, y).elevation, 0) << "ring " << ring;
            else
                EXPECT_LE(+H(x, y).elevation, 20) << "ring " << ring;
        }
}

// Steps of more than 15 turn the higher neighbour's hexes into cliffs, except on every fifth row.
TEST_F(MapGenTest, CliffLinesKeepEveryFifthRowPassable) {
    for (int x = 1; x < 29; ++x)
        for (int y = 1; y < 29; ++y)
            H(x, y).elevation = x < 15 ? 10 : 30;
    SeedRandom(7);
    CliffPass();
    int impassable = 0;
    for (int y = 1; y < 29; ++y) {
        if (y % 5 == 0) {
            EXPECT_FALSE(H(14, y).flags & kHexImpassable);
            EXPECT_FALSE(H(15, y).flags & kHexImpassable);
        }
        impassable += (H(14, y).flags & kHexImpassable) != 0;
        impassable += (H(15, y).flags & kHexImpassable) != 0;
    }
    EXPECT_GT(impassable, 10);
}

// Bridges in water go, from column and row 1 on; column 0 and row 0 are left alone.
TEST_F(MapGenTest, BridgesInWaterAreRemoved) {
    for (auto [x, y] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{5, 5}}) {
        H(x, y).flags = kHexWater | kHexStoneBridge;
        Layer(gPaved, x, y) = 99;
    }
    SetHexBaseTerrain(7, 7, kTerrainThickIce);
    H(7, 7).flags = kHexWoodBridge;
    RemoveBridgesOnWater();
    EXPECT_EQ(+H(5, 5).flags, kHexWater);
    EXPECT_EQ(Layer(gPaved, 5, 5), kNoTile);
    EXPECT_EQ(+H(7, 7).flags, 0u);
    EXPECT_EQ(+H(0, 5).flags, kHexWater | kHexStoneBridge);
    EXPECT_EQ(+H(5, 0).flags, kHexWater | kHexStoneBridge);
}

// Drying: level 200 always dries the streams, 100 never.
TEST_F(MapGenTest, DryingWaterways) {
    for (int level : {100, 200}) {
        Reset(30, 30);
        H(10, 10).flags = kHexStream;
        H(10, 10).elevation = -1;
        Layer(gRiver, 10, 10) = 3;
        gRiverRoughLevel = int16_t(level);
        DryUpWaterways();
        EXPECT_EQ(H(10, 10).flags == kHexRough, level == 200);
    }
}

// Buildings: none on a railway or within two hexes of one for a large building, even unchecked;
// a locked type is used whatever the class.
TEST_F(MapGenTest, BuildingPlacementRules) {
    H(10, 10).flags = kHexRailway;
    PlaceBuilding(10, 10, 8);
    EXPECT_EQ(Layer(gPaved, 10, 10), kNoTile);
    gBuildingPlacementMode = 2;
    PlaceBuilding(8, 8, 3);
    EXPECT_EQ(Layer(gPaved, 8, 8), kNoTile);
    PlaceBuilding(20, 20, 3);
    EXPECT_NE(Layer(gPaved, 20, 20), kNoTile);
    gBuildingPlacementMode = 1;
    gLockedBuildingType = 4;
    PlaceBuilding(15, 22, 5);
    EXPECT_NE(Layer(gPaved, 15, 22), kNoTile);
    EXPECT_TRUE(H(16, 23).flags & kHexWoodenBuilding);
    gLockedBuildingType = -1;
    gBuildingPlacementMode = 0;
    PlaceBuilding(4, 20, 8);
    EXPECT_TRUE(H(4, 20).flags & kHexBuilding);
    EXPECT_EQ(Id(4, 20), 46);
}

// City sections: none below level 5; every inner hex of a section is marked; a map without any
// paved grid hex gives up the search instead of looping.
TEST_F(MapGenTest, CitySections) {
    Reset(60, 60);
    for (int k = 0; k < kVictoryHexes; ++k)
        gScenario.vhX[k] = gScenario.vhY[k] = 222;
    PlaceCityGrids(4);
    EXPECT_EQ(CountFlag(kHexPavedRoad), 0);
    PlaceCityGrids(7);
    EXPECT_EQ(CountFlag(kHexPavedRoad | kHexBuilding), 0);

    SeedRandom(3);
    BuildCityGridSection(30, 30, 15);
    for (int x = 15; x <= 45; ++x)
        for (int y = 15; y <= 45; ++y)
            ASSERT_EQ(gCityBlockLayer[HexIndex(x, y)], 1) << x << "," << y;
    EXPECT_TRUE(H(30, 33).flags & kHexPavedRoad);
    EXPECT_GT(CountFlag(kHexBuilding | kHexWoodenBuilding), 20);
}

// Fields: none in the desert or at location 240; with trees 0 no tree lines; orchard level 1 gives
// three orchards' worth of trees and level 0 none.
TEST_F(MapGenTest, FieldsWoodsAndOrchards) {
    gScenario.location = 240;
    gFieldLevel = 10;
    BuildFieldBlocks(20);
    EXPECT_EQ(CountFlag(kHexField | kHexTallGrass), 0);
    gScenario.location = 5;
    gScenario.season = kSeasonDesert;
    BuildFieldBlocks(20);
    EXPECT_EQ(CountFlag(kHexField | kHexTallGrass), 0);

    Reset(60, 60);
    gTreeLevel = 0;
    gFieldLevel = 6;
    SeedRandom(3);
    BuildFieldBlocks(0);
    EXPECT_GT(CountFlag(kHexField), 0);
    EXPECT_EQ(CountFlag(kHexTrees), 0);

    BuildOrchards(0);
    EXPECT_EQ(CountFlag(kHexTrees), 0);
    BuildOrchards(1);
    EXPECT_GT(CountFlag(kHexTrees), 10);

    // Woods on a map that is not a multiple of ten wide paint only inside the map.
    Reset(25, 25);
    gTownLevel = 0;
    SeedRandom(4);
    BuildWoods(3);
    EXPECT_GT(CountFlag(kHexTrees), 0);
    EXPECT_EQ(Broken(), "");
}

// A tree line stops at the first hex that already carries an overlay.
TEST_F(MapGenTest, TreeLinesStopAtOverlays) {
    Layer(gField, 15, 10) = 5;
    SeedRandom(1);
    PlantTreeLine(5, 10, 0);
    for (int x = 16; x < 29; ++x)
        EXPECT_FALSE(H(x, 10).flags & kHexTrees);
}

// Terrain modifier 7 in a modern battle only damages; terrain modifier 1 lays field hedgerows.
TEST_F(MapGenTest, FieldMarginsAndHedgerows) {
    Reset(40, 40);
    for (int x = 10; x < 20; ++x)
        for (int y = 10; y < 20; ++y)
            SetFieldHex(9, int16_t(x), int16_t(y)), H(x, y).flags = kHexField;
    gTerrainModCode = 1;
    gRoadCode = 0;
    SeedRandom(6);
    TerrainModifierPass();
    EXPECT_GT(CountFlag(kHexHedgerow), 5);
    EXPECT_EQ(Broken(), "");
}

} // namespace
