#include "game/map/mapgen.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "game/common/battlestate.h"
#include "game/common/gamemodes.h"
#include "game/common/scenario.h"
#include "game/common/upcalls.h"
#include "game/forces/mapobjects.h"
#include "game/map/fields.h"
#include "game/map/fixup.h"
#include "game/map/genpasses.h"
#include "game/map/hills.h"
#include "game/map/lines.h"
#include "game/map/mapbuild_testmap.h"
#include "game/map/roadbuild.h"
#include "game/map/roadgen.h"
#include "game/map/scriptedrandom_fixture.h"
#include "game/map/setters.h"
#include "game/map/streams.h"
#include "game/map/towns.h"
#include "game/map/walks.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"

namespace {

using maptest::DrawKind;
using maptest::ScriptedRandom;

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
        gBuildingPlacementMode = 0;
        gLockedBuildingType = -1;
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

// GenerateMap runs its passes in the written order with the written arguments: the draws it makes on
// a small map, and the map it leaves, are those of the pass list run by hand from the same state.
TEST_F(MapGenTest, PassesRunInTheWrittenOrder) {
    const int16_t streams = 3, hills = 2, urbanisation = 3, trees = 2, height = 3, base = 4, grass = 50,
                  rough = 50;
    auto start = [] {
        Reset(40, 40);
        gBuildingPlacementMode = 0;
        gLockedBuildingType = -1;
        gScenario.location = 251;
        gScenario.year = 44;
        gScenario.mission[0] = kMissionAssault;
        gScenario.mission[1] = kMissionDefend;
        gScenario.mapSide[1] = 1;
        gRailwayChance = 60;
        gRoadCode = 3;
        gTerrainModCode = 4;
        gRiverMudLevel = gRiverMarshLevel = gRiverTreeLevel = gRiverRoughLevel = 20;
        gLakeLevel = 4;
        gMarshLevel = 4;
        gMudLevel = 6;
        gOrchardLevel = 2;
        gFieldLevel = 6;
        SeedRandom(17);
    };
    start();
    std::vector<maptest::Draw> generated;
    {
        ScriptedRandom draws;
        GenerateMap(streams, hills, urbanisation, trees, height, base, grass, rough);
        generated = draws.Log();
    }
    const uint64_t map = MapHash();

    start();
    ScriptedRandom draws;
    // The settings of steps 2 to 8 (a 40 x 40 map has no size steps; no pending options).
    gTreeLevel = trees;
    gStreamLevel = streams;
    gTownLevel = urbanisation;
    gHillCount = hills;
    gRoughLevel = rough;
    const int16_t r = RandomOneTo(100);
    gStreetKind = r < 40 ? 47 : r < 80 ? 483 : 482;
    gBaseTerrainKind = 1;
    AdjustSummerBaseTerrain();
    ClearMap();
    PlanBattleBlocks();
    GenerateStreams(streams);
    BuildHills(hills, height, base);
    WalkLowRidges(hills);
    WalkHighGrass(grass);
    WalkGrassOrEarth(grass);
    WalkLakes(gLakeLevel);
    WalkMarshes(gMarshLevel);
    ScatterRough(hills);
    WalkMud(gMudLevel);
    BuildHillTerraces(hills);
    GeneratorMainPass();
    GeneratePavedRoads(urbanisation);
    GenerateRoads(urbanisation);
    GenerateRailways(urbanisation);
    BuildTowns(gTownLevel); // urbanisation 3: no city grid, no extra towns
    BuildFieldBlocks(grass);
    BuildWoods(trees);
    BuildOrchards(gOrchardLevel);
    DryUpWaterways();
    RefitLineTiles();
    TerrainModifierPass();
    PlaceVictoryHexes();
    FixUpMapHexes();
    SettleStreamHexes();
    BuildEdgeTiles();
    ResetMapBorder();
    MarkBuildingHexes();

    const std::vector<maptest::Draw>& byHand = draws.Log();
    ASSERT_GT(byHand.size(), 1000u);
    ASSERT_EQ(generated.size(), byHand.size());
    for (size_t i = 0; i < byHand.size(); ++i)
        ASSERT_TRUE(generated[i].kind == byHand[i].kind && generated[i].bound == byHand[i].bound)
            << "draw " << i << ": " << maptest::Describe(generated[i].kind, generated[i].bound)
            << " where the pass list draws " << maptest::Describe(byHand[i].kind, byHand[i].bound);
    EXPECT_EQ(MapHash(), map);
}

// The street paving is the generation's first draw: 1..39 pavement, 40..79 stone, 80..100 brick;
// always pavement in the desert.
TEST_F(MapGenTest, StreetPavingIsTheFirstDraw) {
    struct Case {
        uint8_t season;
        int16_t drawn, street;
    };
    for (const Case& c :
         {Case{kSeasonSummer, 39, 47}, Case{kSeasonSummer, 40, 483}, Case{kSeasonSummer, 79, 483},
          Case{kSeasonSummer, 80, 482}, Case{kSeasonDesert, 90, 47}}) {
        Reset(20, 20);
        gScenario.season = c.season;
        gScenario.location = 251;
        ScriptedRandom draws;
        draws.OneTo(100, c.drawn);
        GenerateMap(0, 0, 0, 0, 1, 1, 0, 0);
        EXPECT_EQ(gStreetKind, c.street) << int(c.drawn);
    }
}

// A map generated from inside the editor places its buildings as the generator does: the placement
// mode is 0 again (the editor's multiple-hex mode skips the site tests, so buildings went onto
// streams), and the editor's locked house type is dropped at the first building.
TEST_F(MapGenTest, GeneratingFromTheEditorPlacesWithTheGeneratorsTests) {
    gBuildingPlacementMode = 2;
    gLockedBuildingType = 4;
    Generate(0, 100, 80, 31);
    EXPECT_EQ(gBuildingPlacementMode, 0);
    EXPECT_EQ(gLockedBuildingType, -1);
    const int16_t firstHouse = int16_t(kTilesPerSheet * gTerrainDef[51].sheet);
    std::set<int16_t> houses;
    int onStreams = 0;
    for (int x = 0; x < gMaxX; ++x)
        for (int y = 0; y < gMaxY; ++y) {
            const int16_t tile = Layer(gPaved, x, y);
            if (tile < firstHouse || tile >= firstHouse + 100) continue;
            houses.insert(tile);
            onStreams += (H(x, y).flags & kHexStream) != 0 || Layer(gRiver, x, y) != kNoTile;
        }
    EXPECT_GT(houses.size(), 5u);
    EXPECT_EQ(onStreams, 0);
}

// The summer and desert adjustments of the base ground: dry months of a temperate summer give 383,
// arid summers bare earth (70 in 99) or red earth, savannah 383 whatever came before; the red deserts
// red sand or red earth, the grey ones grey sand. A draw is made only where its rule is reached.
TEST_F(MapGenTest, SummerAndDesertBaseAdjustments) {
    struct Case {
        uint8_t season, region, month, arid, savannah;
        int16_t kind;
        int location, drawn; // drawn: the RandomBelow(99) of the rule, -1 none
        int16_t expected;
    };
    const Case cases[] = {
        {kSeasonSummer, 2, 3, 0, 0, 1, 0, -1, 383},    {kSeasonSummer, 2, 11, 0, 0, 1, 0, -1, 383},
        {kSeasonSummer, 2, 6, 0, 0, 1, 0, -1, 1},      {kSeasonSummer, 3, 2, 0, 0, 1, 0, -1, 1},
        {kSeasonSummer, 2, 11, 1, 0, 1, 0, 69, 450},   {kSeasonSummer, 2, 6, 1, 0, 1, 0, 70, 534},
        {kSeasonSummer, 2, 3, 1, 0, 1, 0, 10, 450},    {kSeasonWinter, 2, 6, 1, 0, 1, 0, -1, 1},
        {kSeasonSummer, 2, 6, 0, 1, 1, 0, -1, 383},    {kSeasonWinter, 2, 6, 0, 1, 18, 0, -1, 383},
        {kSeasonDesert, 0, 6, 0, 0, 36, 20, 49, 334},  {kSeasonDesert, 0, 6, 0, 0, 36, 174, 50, 534},
        {kSeasonDesert, 0, 6, 0, 0, 36, 143, -1, 350}, {kSeasonDesert, 0, 6, 0, 0, 36, 5, -1, 36},
        {kSeasonDesert, 0, 6, 0, 0, 1, 20, -1, 1},
    };
    for (const Case& c : cases) {
        gScenario.season = c.season;
        gScenario.region = c.region;
        gScenario.month = c.month;
        gScenario.location = uint16_t(c.location);
        gAridTerrain = c.arid;
        gSavannahTerrain = c.savannah;
        gBaseTerrainKind = c.kind;
        ScriptedRandom draws;
        if (c.drawn >= 0) draws.Below(99, c.drawn);
        if (c.season == kSeasonDesert)
            AdjustDesertBaseTerrain();
        else
            AdjustSummerBaseTerrain();
        EXPECT_EQ(gBaseTerrainKind, c.expected)
            << "season " << int(c.season) << " month " << int(c.month) << " location " << c.location;
        EXPECT_EQ(draws.Log().size(), c.drawn >= 0 ? 1u : 0u);
    }
    gAridTerrain = gSavannahTerrain = 0;
}

// The sector grid is 10 x 8 blocks: a hex at row 80 or below, or at column 100 or beyond, has no
// block, and a block row of 8 is not the next column's first block.
TEST_F(MapGenTest, SectorGridCellsByColumnAndRow) {
    EXPECT_EQ(BlockCell(0, 0), 0);
    EXPECT_EQ(BlockCell(99, 79), 79);
    EXPECT_EQ(BlockCell(15, 79), 15);
    EXPECT_EQ(BlockCell(5, 80), -1);
    EXPECT_EQ(BlockCell(100, 0), -1);
    EXPECT_EQ(BlockCell(-1, 5), -1);
    EXPECT_EQ(BlockGridCell(0, 8), -1);
    EXPECT_EQ(BlockGridCell(9, 7), 79);
    EXPECT_EQ(BlockGridCell(-1, 2), -1);
}

// A road at row 85 reads no sector: its wiggle gate draws at every hex 5 or more inside the edges
// (columns 5..94), although the first block of every next column is taken.
TEST_F(MapGenTest, RoadsBelowRow79ReadAFreeSector) {
    Reset(100, 120);
    for (int cx = 1; cx < 10; ++cx)
        gTownBlocks[BlockGridCell(cx, 0)] = 3;
    ScriptedRandom draws;
    draws.Respond([](DrawKind, int32_t n) { return n == 9 ? std::optional<int32_t>(8) : std::nullopt; });
    EXPECT_NE(BuildRoad(0, 85, 99, 85, -1), -1);
    EXPECT_EQ(draws.Count(DrawKind::Below, 9), 90);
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

// The road passes lay the numbers of lines they promise: paved roads none at level 2, one from the
// left edge at level 3, a second from the top at level 4 and a third (from the left) at level 6 on a
// map taller than 80 rows; roads none at level 0, two (left, top) at every level from 1 on a map
// taller than 50 rows (70 here, as the first road may start on row 50..69). Every draw answers the
// middle of its range, so every pick hits its first row and the lines stay on the map; a line starts
// on its edge, so the runs of line hexes down column 0 and along row 0 count the lines from the left
// and from the top.
TEST_F(MapGenTest, RoadPassesLayTheirLineCounts) {
    struct Case {
        bool paved;
        int level, height, fromLeft, fromTop;
    };
    const Case cases[] = {{true, 2, 60, 0, 0},  {true, 3, 60, 1, 0},  {true, 4, 60, 1, 1},
                          {true, 6, 100, 2, 1}, {false, 0, 70, 0, 0}, {false, 1, 70, 1, 1},
                          {false, 3, 70, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.paved ? "paved" : "roads") + " level " + std::to_string(c.level) + ", " +
                     std::to_string(c.height) + " rows");
        Reset(60, c.height);
        gScenario.vhX[0] = 30;
        gScenario.vhY[0] = 30;
        ScriptedRandom draws;
        draws.Respond(
            [](DrawKind k, int32_t n) { return std::optional<int32_t>(k == DrawKind::OneTo ? 1 : n / 2); });
        if (c.paved)
            GeneratePavedRoads(int16_t(c.level));
        else
            GenerateRoads(int16_t(c.level));
        const uint32_t flags = c.paved ? kHexPavedRoad | kHexStoneBridge : kHexRoad | kHexWoodBridge;
        auto onLine = [&](int x, int y) {
            return (H(x, y).flags & flags) || Layer(c.paved ? gPaved : gRoad, x, y) != kNoTile;
        };
        int left = 0, top = 0;
        for (int y = 0; y < gMaxY; ++y)
            left += onLine(0, y) && (y == 0 || !onLine(0, y - 1));
        for (int x = 0; x < gMaxX; ++x)
            top += onLine(x, 0) && (x == 0 || !onLine(x - 1, 0));
        EXPECT_EQ(left, c.fromLeft);
        EXPECT_EQ(top, c.fromTop);
    }
    // The first paved line marks the first objective's sectors as its middle.
    Reset(60, 60);
    gScenario.vhX[0] = 35;
    gScenario.vhY[0] = 45;
    SeedRandom(9);
    GeneratePavedRoads(3);
    EXPECT_GT(gTownBlocks[BlockCell(35, 45)], 0);
}

// The end pick draws its cell chain also when its first chain hits no row: after three misses
// (3, 3, 1) the next draws are the cell chain's, then the first line's end row.
TEST_F(MapGenTest, EndPickDrawsBothChains) {
    Reset(60, 60);
    gScenario.vhX[0] = 30;
    gScenario.vhY[0] = 20;
    ScriptedRandom draws;
    // The start: row 1 of the candidate (x = 10 + 9, y = 10 + 9), then the first line's start row.
    draws.OneTo(3, 1).Below(45, 10).Below(45, 10).Below(15, 5);
    // The end: the first chain misses, the cell chain is drawn, then the end row R(15) + 7.
    draws.OneTo(3, 3).OneTo(3, 3).OneTo(3, 1).OneTo(3, 1).Below(15, 3);
    GeneratePavedRoads(3);
    EXPECT_EQ(draws.Pending(), 0u);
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

// The mud walk is level / 2 steps long, and (rows - 100) / 20 more on a map taller than 100 rows:
// level 20 gives 10 steps on 40 rows and 15 on 200. Every walk starts in the middle heading east,
// goes straight on and steps back west, so it stays on the map; its steps are its turn draws.
TEST_F(MapGenTest, MudWalkLengthGrowsWithTallMaps) {
    for (const std::pair<int, int>& c : {std::pair{40, 10}, std::pair{200, 15}}) {
        const int rows = c.first, steps = c.second;
        Reset(60, rows);
        ScriptedRandom draws;
        int32_t last = 0;
        draws.Respond([&last, rows](DrawKind, int32_t n) {
            int32_t v = n / 2;
            if (n == 3) v = 1;                        // straight on
            if (n == 6) v = last == rows - 8 ? 0 : 3; // the walk's heading east, each blot's step west
            last = n;
            return std::optional<int32_t>(v);
        });
        WalkMud(20);
        EXPECT_EQ(draws.Count(DrawKind::Below, 3), 20 * steps) << rows << " rows";
        EXPECT_GT(CountFlag(kHexMud), 0);
    }
}

// A mud walk whose second step of a turn leaves the map still lays its blot, every mark brought onto
// the map: each step marks its hex, the next one and six blot marks (a mud base tile drawn for each),
// and a walk from (4, 5) heading north-west has its third centre at (1, -1), after which it ends.
TEST_F(MapGenTest, MudBlotOffTheMapIsLaidOnTheMap) {
    Reset(30, 31);
    ScriptedRandom draws;
    draws.Respond([](DrawKind, int32_t n) -> std::optional<int32_t> {
        switch (n) {
        case 22:
            return 0; // column 4
        case 23:
            return 1; // row 5
        case 6:
            return 4; // north-west, the walk's heading and every blot's step
        case 3:
            return 1; // straight on
        default:
            return 0;
        }
    });
    WalkMud(40);
    EXPECT_EQ(draws.Count(DrawKind::Below, 15), 20 * 3 * 8);
    EXPECT_TRUE(H(1, 1).flags & kHexMud);
}

// No hex rises at hill density 0, nor at a maximum hill height of 0, with or without an objective
// for the first hills, whatever the base size.
TEST_F(MapGenTest, NoHillsAtDensityZeroOrHeightZero) {
    struct Case {
        int16_t density, height, base;
        bool objective;
    };
    for (const Case& c : {Case{0, 5, 3, true}, Case{3, 0, 3, true}, Case{3, 0, 1, true}, Case{6, 0, 4, false},
                          Case{6, 0, 1, false}}) {
        SCOPED_TRACE("density " + std::to_string(c.density) + " height " + std::to_string(c.height) +
                     " base " + std::to_string(c.base));
        Reset(60, 60);
        for (int k = 0; k < kVictoryHexes; ++k)
            gScenario.vhX[k] = gScenario.vhY[k] = 222;
        if (c.objective) gScenario.vhX[0] = gScenario.vhY[0] = 30;
        gRoughLevel = 100;
        SeedRandom(5);
        BuildHills(c.density, c.height, c.base);
        BuildHillTerraces(c.density);
        int raised = 0;
        for (int x = 0; x < kMapColumns; ++x)
            for (int y = 0; y < kMapRows; ++y)
                raised += H(x, y).elevation != 0;
        EXPECT_EQ(raised, 0);
        EXPECT_EQ(gScenario.vhX[1], 222);
    }
}

// At maximum height 1 all level 1 and no objectives recorded; a hill never lowers a hex or touches a
// stream; terraces leave even heights.
TEST_F(MapGenTest, HillsAndTerraces) {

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
            if (!(x == 21 && y == 20)) {
                EXPECT_LE(+H(x, y).elevation, 10);
            }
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

// Fields: none in the desert or at location 240; with trees 0 no tree lines; orchard level 0 gives
// no orchards.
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

    // Woods on a map that is not a multiple of ten wide paint only inside the map.
    Reset(25, 25);
    gTownLevel = 0;
    SeedRandom(4);
    BuildWoods(3);
    EXPECT_GT(CountFlag(kHexTrees), 0);
    EXPECT_EQ(Broken(), "");
}

// Orchard level 1 gives three orchards (RandomOneTo(1) + 2), each round the centre it drew: every
// orchard draws its half-width, then centres until the area is free.
TEST_F(MapGenTest, OrchardLevelOneGivesThree) {
    Reset(100, 100);
    ScriptedRandom draws;
    BuildOrchards(1);
    std::vector<std::pair<int, int>> centres;
    const std::vector<maptest::Draw>& log = draws.Log();
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i].kind != DrawKind::OneTo || log[i].bound != 2) continue;
        size_t j = i + 1;
        while (j + 2 < log.size() && log[j + 2].kind == DrawKind::Below && log[j + 2].bound == 100)
            j += 2;
        centres.push_back({log[j].value, log[j + 1].value});
    }
    ASSERT_EQ(centres.size(), 3u);
    const int16_t tile = int16_t(kTilesPerSheet * gTerrainDef[262].sheet);
    for (auto [x, y] : centres) {
        EXPECT_EQ(Layer(gField, x, y), tile) << x << "," << y;
        EXPECT_TRUE(H(x, y).flags & kHexTrees);
    }
}

// The field level gives RandomOneTo(level / 2) + level / 2 + 2 blocks, doubled from April: level 1
// draws nothing (RandomOneTo(0) is 0) and gives 2, so 4 in June; a level of -4 draws RandomOneTo(-2),
// here 1, and gives 1, so 2 in June. Each block draws its half-width first.
TEST_F(MapGenTest, FieldLevelOneGivesTwoBlocks) {
    struct Case {
        int16_t level;
        uint8_t month;
        int blocks;
    };
    for (const Case& c : {Case{1, 6, 4}, Case{1, 3, 2}, Case{-4, 6, 2}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " month " + std::to_string(c.month));
        Reset(100, 100);
        gScenario.month = c.month;
        gFieldLevel = c.level;
        ScriptedRandom draws;
        if (c.level < 0) draws.OneTo(c.level / 2, 1);
        BuildFieldBlocks(0);
        ASSERT_FALSE(draws.Log().empty());
        if (c.level == 1) {
            EXPECT_EQ(draws.Log().front().bound, 2) << "no draw for RandomOneTo(0)";
        }
        EXPECT_EQ(draws.Count(DrawKind::OneTo, 2), c.blocks);
    }
}

// Roadside trees: each inner neighbour on land without an overlay, when RandomBelow(11) is below the
// tree level: all at level 11, none at level 0.
TEST_F(MapGenTest, RoadsideTreesAroundARoadHex) {
    for (int16_t level : {int16_t(11), int16_t(0)}) {
        Reset(30, 30);
        gTreeLevel = level;
        Layer(gRiver, 11, 10) = 3; // an overlay
        H(9, 10).elevation = -1;   // below ground
        PlantRoadsideTrees(10, 10);
        PlantRoadsideTrees(1, 1); // a hex by the border: its border neighbours get none
        int trees = 0;
        for (int16_t d = 0; d < 6; ++d) {
            int16_t x, y;
            HexStep(d, 1, 10, 10, x, y);
            const bool open = !(x == 11 && y == 10) && !(x == 9 && y == 10);
            trees += (H(x, y).flags & kHexTrees) != 0;
            if (open && level == 11) {
                EXPECT_TRUE(H(x, y).flags & kHexTrees) << x << "," << y;
                EXPECT_EQ(gTerrainDef[kTerrainTreesInLeaf].sheet, Layer(gField, x, y) / kTilesPerSheet);
                EXPECT_EQ(+H(x, y).coverHeight, 8);
            }
        }
        EXPECT_EQ(trees, level == 11 ? 4 : 0);
        EXPECT_FALSE(H(0, 1).flags & kHexTrees);
        EXPECT_FALSE(H(1, 0).flags & kHexTrees);
        EXPECT_EQ(+H(2, 1).flags & kHexTrees, level == 11 ? kHexTrees : 0u);
    }
}

// A tree line stops at the first hex that already carries an overlay.
TEST_F(MapGenTest, TreeLinesStopAtOverlays) {
    Layer(gField, 15, 10) = 5;
    SeedRandom(1);
    PlantTreeLine(5, 10, 0);
    for (int x = 16; x < 29; ++x)
        EXPECT_FALSE(H(x, 10).flags & kHexTrees);
}

} // namespace
