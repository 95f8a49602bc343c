/*
 * Checks the editor tools on a small map whose state lies in the game's globals. The fixture
 * resets those globals before each test, and tests that loop over cases either call SetUp again or
 * rewrite the inputs that matter. Tools are applied through the public calls, and the results are
 * read straight from the hex records, ground rows, overlay layers and object positions. Random
 * values are checked by their range or by the sheet they come from, not by the exact draw.
 */
#include "game/map/edittools.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/common/battlestate.h"
#include "game/common/gamestate.h"
#include "game/common/mapdata.h"
#include "game/common/scenario.h"
#include "game/common/upcalls.h"
#include "game/forces/emptybattle.h"
#include "game/forces/mapobjects.h"
#include "game/map/mapgen.h"
#include "game/map/terrain.h"
#include "game/shell/random.h"

namespace {

// A 20 by 20 summer map of level-0 clear ground with no overlays.
class EditToolsTest : public ::testing::Test {
  protected:
    // Gives every hex of the tables a known state, not just those of the 20 by 20 map. Season,
    // month and location are picked so that no climate branch applies: month 6 keeps the default
    // summer kinds, and 999 is not a red sand location.
    void SetUp() override {
        ClearMapData();
        for (int i = 0; i < kHexCount; ++i) {
            gTerrain[i] = gRiver[i] = gRoad[i] = gPaved[i] = gField[i] = gSmoke[i] = kNoTile;
            gTerId[i] = kTerrainSummerClear;
        }
        // Bytes of 0xFF read as -1 in the signed coordinates, which puts every object off the map.
        std::memset(gLoc, 0xFF, sizeof gLoc);
        gMaxX = 20;
        gMaxY = 20;
        gScenario = ScenarioRecord{};
        gScenario.season = kSeasonSummer;
        gScenario.month = 6;
        gScenario.location = 999;
        gJungle = gAridTerrain = gSavannahTerrain = 0;
        gBaseTerrainKind = kTerrainSummerClear;
        // Editor mode makes trenches free, so only the test of trench costs has to deal with
        // points.
        gEditorMode = 1;
        gCurrentPlayer = 0;
        ClearMinesBought();
        gBuildingSizeMode = 1;
        // A fixed seed makes the random cover, tiles and sight costs repeat from run to run.
        SeedRandom(11);
    }
    static HexRecord& Hex(int x, int y) { return gBlock[HexIndex(x, y)]; }
    // Counts over the border as well, so a tool that spilled onto it would raise the number.
    static int CountFlag(uint32_t flag) {
        int n = 0;
        for (int x = 0; x < gMaxX; ++x)
            for (int y = 0; y < gMaxY; ++y)
                if (Hex(x, y).flags & flag) ++n;
        return n;
    }
};

// Compares the bytes of all hex records, so a change to any field of any hex shows. The positions
// are the four sides of the map, a negative column and a row far beyond the map; overlay layers
// and ground rows are not compared.
TEST_F(EditToolsTest, BorderHexesNeverChange) {
    const std::vector<uint8_t> before(reinterpret_cast<uint8_t*>(gBlock),
                                      reinterpret_cast<uint8_t*>(gBlock) + sizeof gBlock);
    for (int16_t tool : {7, 8, 9, 12, 13, 14, 16, 21, 36, 56, 74, 85})
        for (auto [x, y] : {std::pair{0, 5}, {19, 5}, {5, 0}, {5, 19}, {-1, 3}, {3, 200}})
            ApplyEditorTool(int16_t(x), int16_t(y), tool);
    EXPECT_EQ(0, std::memcmp(before.data(), gBlock, sizeof gBlock));
}

TEST_F(EditToolsTest, FillRadiusCoversTheDiscBelowIt) {
    struct Case {
        int16_t radius;
        int hexes;
    };
    // Radius 1 is the centre alone, 2 adds its six neighbours, a negative radius is every inner hex.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 7}, Case{-1, 18 * 18}}) {
        // Water from the case before would add to the count, so each radius starts on a fresh map.
        SetUp();
        // The comparison is strict: radius 0 excludes even the centre at distance 0, and radius 2
        // takes distances 0 and 1, which is 1 + 6 = 7 hexes. Radius -1 becomes 65535 and takes all
        // 18 by 18 inner hexes.
        ApplyEditorToolInRadius(10, 10, kToolWater, c.radius);
        EXPECT_EQ(c.hexes, CountFlag(kHexWater)) << "radius " << c.radius;
    }
    // A disc reaching past the edge stops at the inner hexes.
    SetUp();
    // The centre is the inner corner, so part of the disc falls on row 0 and column 0, which have
    // to stay dry.
    ApplyEditorToolInRadius(1, 1, kToolWater, 3);
    for (int x = 0; x < gMaxX; ++x) {
        EXPECT_FALSE(Hex(x, 0).flags & kHexWater);
        EXPECT_FALSE(Hex(0, x).flags & kHexWater);
    }
    EXPECT_TRUE(uint32_t(Hex(1, 1).flags) & kHexWater);
}

// Each blocking flag is tried alone, which proves that one is enough to refuse. The flags must
// also come back unchanged, so a refused tool may not add kHexTrees.
TEST_F(EditToolsTest, TreesAndOrchardsOnlyOnBuildableHexes) {
    for (uint32_t flag : {kHexRoad, kHexPavedRoad, kHexWoodBridge, kHexStoneBridge, kHexBuilding,
                          kHexWoodenBuilding, kHexWater, kHexStream}) {
        for (int16_t tool : {kToolTrees, kToolOrchard}) {
            Hex(5, 5).flags = flag;
            gField[HexIndex(5, 5)] = kNoTile;
            ApplyEditorTool(5, 5, tool);
            EXPECT_EQ(kNoTile, gField[HexIndex(5, 5)]) << "flag " << flag << " tool " << tool;
            EXPECT_EQ(flag, uint32_t(Hex(5, 5).flags));
        }
    }
    ApplyEditorTool(6, 6, kToolTrees);
    EXPECT_TRUE(uint32_t(Hex(6, 6).flags) & kHexTrees);
    EXPECT_GE(int(Hex(6, 6).coverHeight), 8);
    EXPECT_LE(int(Hex(6, 6).coverHeight), 13);
    // Dividing by kTilesPerSheet removes the random index within the sheet and leaves the sheet
    // number.
    EXPECT_EQ(gTerrainDef[kTerrainTreesInLeaf].sheet, gField[HexIndex(6, 6)] / kTilesPerSheet);
    // Orchards take the first tile of their sheet.
    ApplyEditorTool(7, 7, kToolOrchard);
    EXPECT_EQ(kTilesPerSheet * gTerrainDef[262].sheet, gField[HexIndex(7, 7)]);
    EXPECT_EQ(30, int(Hex(7, 7).sightCost));
}

TEST_F(EditToolsTest, LinesOverWaterBecomeBridges) {
    struct Case {
        int16_t tool;
        uint32_t dry;
        uint32_t wet;
    };
    const Case cases[] = {
        {kToolRoad, kHexRoad, kHexWoodBridge},
        {kToolPavedRoad, kHexPavedRoad, kHexStoneBridge},
        {kToolRailway, kHexRailway, kHexStoneBridge | kHexRailway},
        {kToolTramline, kHexTramline, kHexWoodBridge | kHexRailway},
    };
    for (const Case& c : cases) {
        SetUp();
        // The two wet hexes take the two ways through IsWaterLikeHex: this one has a negative
        // elevation on clear ground, the next has swamp ground at elevation 0. The third is dry,
        // with cover that a line may clear.
        Hex(5, 5).elevation = -2;
        gTerId[HexIndex(6, 6)] = kTerrainSwamp;
        Hex(7, 7).coverHeight = 4;
        ApplyEditorTool(5, 5, c.tool);
        ApplyEditorTool(6, 6, c.tool);
        ApplyEditorTool(7, 7, c.tool);
        EXPECT_EQ(c.wet, uint32_t(Hex(5, 5).flags)) << c.tool;
        EXPECT_EQ(c.wet, uint32_t(Hex(6, 6).flags)) << c.tool;
        EXPECT_EQ(c.dry, uint32_t(Hex(7, 7).flags)) << c.tool;
        // Only the paved road leaves the cover of the hex it crosses.
        EXPECT_EQ(c.tool == kToolPavedRoad ? 4 : 0, int(Hex(7, 7).coverHeight)) << c.tool;
    }
}

TEST_F(EditToolsTest, BeachKeepsAStreamAndItsFlags) {
    const int i = HexIndex(5, 5);
    // The tile numbers are arbitrary marks that show whether a layer was kept or emptied.
    gRiver[i] = 1234;
    gRoad[i] = 77;
    Hex(5, 5).flags = kHexStream | kHexTrees;
    Hex(5, 5).elevation = -1;
    ApplyEditorTool(5, 5, kToolBeach);
    EXPECT_EQ(1234, gRiver[i]);
    EXPECT_EQ(kHexStream | kHexTrees, uint32_t(Hex(5, 5).flags));
    EXPECT_EQ(kNoTile, gRoad[i]);
    EXPECT_EQ(466, gTerId[i]);
    EXPECT_EQ(0, int(Hex(5, 5).elevation));

    // Without the stream flag the same tool empties the river layer and replaces all flags by
    // kHexSlope.
    const int j = HexIndex(6, 6);
    gRiver[j] = 99;
    Hex(6, 6).flags = kHexTrees | kHexRoad;
    ApplyEditorTool(6, 6, kToolBeach);
    EXPECT_EQ(kNoTile, gRiver[j]);
    EXPECT_EQ(kHexSlope, uint32_t(Hex(6, 6).flags));
}

// The region is 0 at first, so both the wheat and the crop kind are soft sand, and CropField picks
// the flag by kind.
TEST_F(EditToolsTest, DesertCropsAreSoftSand) {
    gScenario.season = kSeasonDesert;
    ApplyEditorTool(5, 5, 22);
    ApplyEditorTool(6, 6, 28);
    EXPECT_EQ(kHexSoftSand, uint32_t(Hex(5, 5).flags));
    EXPECT_EQ(kHexSoftSand, uint32_t(Hex(6, 6).flags));
    // In a non-temperate region the crop tool plants wheat instead.
    gScenario.region = 3;
    ApplyEditorTool(7, 7, 28);
    EXPECT_EQ(kHexField, uint32_t(Hex(7, 7).flags));
}

TEST_F(EditToolsTest, FieldToolsLeaveAWholeLevelWithoutCover) {
    for (int16_t tool : {51, 62, 63, 64, 73}) {
        // 17 / 10 * 10 is 10: the hex drops to the foot of its level.
        Hex(5, 5).elevation = 17;
        Hex(5, 5).coverHeight = 6;
        ApplyEditorTool(5, 5, tool);
        EXPECT_EQ(10, int(Hex(5, 5).elevation)) << tool;
        EXPECT_EQ(0, int(Hex(5, 5).coverHeight)) << tool;
    }
}

// The flags are replaced, but the road tile stays in its layer; the tools change only the river
// layer and the flags.
TEST_F(EditToolsTest, HedgerowAndTrenchReplaceEveryFlag) {
    for (int16_t tool : {kToolHedgerow, kToolTrench}) {
        const int i = HexIndex(5, 5);
        gRoad[i] = 4000;
        Hex(5, 5).flags = kHexRoad | kHexField;
        ApplyEditorTool(5, 5, tool);
        EXPECT_EQ(4000, gRoad[i]) << tool;
        EXPECT_EQ(tool == kToolHedgerow ? kHexHedgerow : kHexTrench, uint32_t(Hex(5, 5).flags)) << tool;
    }
}

// Two points pay for exactly two new trenches. The second dig on the same hex costs nothing
// because the trench flag is already there, and the third new hex stays without flags. Entry 0
// must stay at 0, as player 1 pays from entry 1.
TEST_F(EditToolsTest, TrenchesCostBuildPointsInABattle) {
    gEditorMode = 0;
    gCurrentPlayer = 1;
    gMineBuy2[1] = 2;
    ApplyEditorTool(5, 5, kToolTrench);
    EXPECT_EQ(1, gMineBuy2[1]);
    ApplyEditorTool(5, 5, kToolTrench); // digging the same hex again is free
    EXPECT_EQ(1, gMineBuy2[1]);
    ApplyEditorTool(6, 5, kToolTrench);
    EXPECT_EQ(0, gMineBuy2[1]);
    ApplyEditorTool(7, 5, kToolTrench); // no points: nothing is dug
    EXPECT_EQ(0u, uint32_t(Hex(7, 5).flags));
    EXPECT_EQ(0, gMineBuy2[1]);
    EXPECT_EQ(0, gMineBuy2[0]);
    // The scenario editor digs for free.
    gEditorMode = 1;
    ApplyEditorTool(8, 5, kToolTrench);
    EXPECT_EQ(kHexTrench, uint32_t(Hex(8, 5).flags));
    EXPECT_EQ(0, gMineBuy2[1]);
}

TEST_F(EditToolsTest, ThickIceOnlyInDeepWinter) {
    gScenario.season = kSeasonWinter;
    Hex(5, 5).flags = kHexWater | kHexSlope;
    // Object 1300 lies in the range that the tool clears. It goes in the first pass of the loop,
    // although month 3 makes no ice.
    PlaceObject(1300, 5, 5);
    for (int month : {3, 12}) {
        gScenario.month = uint8_t(month);
        ApplyEditorTool(5, 5, kToolThickIce);
        EXPECT_EQ(kHexWater | kHexSlope, uint32_t(Hex(5, 5).flags)) << month;
    }
    EXPECT_EQ(-1, int(gLoc[1300].x)); // the objects come off in any month
    gScenario.month = 2;
    ApplyEditorTool(5, 5, kToolThickIce);
    // Only kHexWater is removed; the slope flag shows that the others are left alone.
    EXPECT_EQ(kHexSlope, uint32_t(Hex(5, 5).flags));
    EXPECT_EQ(kThickIceTerrainId, gTerId[HexIndex(5, 5)]);
    EXPECT_EQ(-2, int(Hex(5, 5).elevation));
    // Season and month still allow ice here, so jungle alone must stop it.
    gJungle = 1;
    ApplyEditorTool(6, 6, kToolThickIce);
    EXPECT_EQ(kTerrainSummerClear, gTerId[HexIndex(6, 6)]);
}

TEST_F(EditToolsTest, ClearAndWaterTakeOnlyHighObjectsOffTheHex) {
    for (int16_t tool : {kToolClear, kToolWater}) {
        // The tool before took objects off the map, so they are set up afresh for each tool.
        std::memset(gLoc, 0xFF, sizeof gLoc);
        // 1200 and 1201 stand on either side of the limit: the first has to stay, the second has
        // to go.
        for (int16_t object : {3, 1200, 1201, 2005, 31999})
            PlaceObject(object, 5, 5);
        ApplyEditorTool(5, 5, tool);
        EXPECT_EQ(5, int(gLoc[3].x)) << tool;
        EXPECT_EQ(5, int(gLoc[1200].x)) << tool;
        for (int object : {1201, 2005, 31999}) {
            EXPECT_EQ(-1, int(gLoc[object].x)) << tool << " " << object;
            EXPECT_EQ(5, int(gLoc[object].y)) << "only the column is written";
        }
    }
}

TEST_F(EditToolsTest, ClimateChoosesRoughTreesAndCrops) {
    struct Case {
        uint8_t season, month;
        uint16_t location;
        uint8_t region, arid, savannah, jungle;
        ClimateKinds want;
    };
    // Each row gives season, month, location, region, arid, savannah and jungle, then the wanted
    // rough, tree, crop and wheat kinds in the order of ClimateKinds. Locations 34 and 35 differ
    // only in that the first is a red sand location.
    const Case cases[] = {
        {kSeasonSummer, 6, 999, 0, 0, 0, 0, {5, 17, 9, 55}},
        {kSeasonSummer, 2, 999, 0, 0, 0, 0, {5, 382, 9, 55}},
        {kSeasonSummer, 10, 999, 0, 0, 0, 0, {5, 516, 9, 55}},
        {kSeasonSummer, 10, 999, 3, 0, 0, 1, {5, 53, 9, 55}},
        {kSeasonSummer, 2, 999, 0, 1, 0, 0, {5, 17, 9, 55}},
        {kSeasonWinter, 5, 999, 0, 0, 0, 0, {22, 382, 31, 31}},
        {kSeasonWinter, 1, 999, 0, 0, 0, 0, {22, 52, 317, 317}},
        {kSeasonWinter, 5, 999, 0, 1, 0, 0, {5, 17, 9, 55}}, // arid winter outside deep winter: defaults
        {kSeasonDesert, 6, 34, 0, 0, 0, 0, {434, 53, 12, 12}},
        {kSeasonDesert, 6, 35, 0, 0, 0, 0, {32, 53, 26, 26}},
        {kSeasonDesert, 6, 35, 4, 0, 0, 0, {32, 53, 55, 26}},
    };
    // No SetUp is needed between cases, because every global that ChooseClimateKinds reads is
    // written here.
    for (const Case& c : cases) {
        gScenario.season = c.season;
        gScenario.month = c.month;
        gScenario.location = c.location;
        gScenario.region = c.region;
        gAridTerrain = c.arid;
        gSavannahTerrain = c.savannah;
        gJungle = c.jungle;
        const ClimateKinds k = ChooseClimateKinds();
        EXPECT_EQ(c.want.rough, k.rough) << int(c.season) << "/" << int(c.month);
        EXPECT_EQ(c.want.treeRow, k.treeRow) << int(c.season) << "/" << int(c.month);
        EXPECT_EQ(c.want.crop, k.crop) << int(c.season) << "/" << int(c.month);
        EXPECT_EQ(c.want.wheat, k.wheat) << int(c.season) << "/" << int(c.month);
    }
}

TEST_F(EditToolsTest, ToolNamesKeepTheirBlanks) {
    EXPECT_STREQ("..........", EditorToolName(6));
    EXPECT_STREQ("Level 8 Hill ", EditorToolName(40));
    EXPECT_STREQ(" Grey Rough Terrain", EditorToolName(69));
    EXPECT_STREQ("Frozen Stream", EditorToolName(75));
    EXPECT_STREQ("Earth", EditorToolName(85));
    // The first five numbers are empty entries inside the table; 5, 86 and -1 lie outside it and
    // must be caught by the range test.
    for (int16_t t : {20, 25, 26, 27, 35, 5, 86, -1})
        EXPECT_STREQ("", EditorToolName(t)) << t;
}

TEST_F(EditToolsTest, HillsSetTheirLevel) {
    Hex(5, 5).flags = kHexTrees;
    gField[HexIndex(5, 5)] = 10;
    ApplyEditorTool(5, 5, 10);
    EXPECT_EQ(20, int(Hex(5, 5).elevation));
    // The ground row of a low hill is the base row plus the level.
    EXPECT_EQ(kTerrainSummerClear + 2, gTerId[HexIndex(5, 5)]);
    EXPECT_EQ(0u, uint32_t(Hex(5, 5).flags));
    EXPECT_EQ(kNoTile, gField[HexIndex(5, 5)]);
    // Tool 47 takes the other path, in the default branch: level 47 - 32 = 15.
    ApplyEditorTool(6, 6, 47);
    EXPECT_EQ(150, int(Hex(6, 6).elevation));
}

} // namespace
