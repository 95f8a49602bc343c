/*
 * The tests prepare a hex and the scenario globals, call a setter and read back the terrain row,
 * record and layers. Table tests reset the record for each case, so that nothing left by the
 * previous one can satisfy a check. Expected rows mostly come from TerrainKindRow, which ties them
 * to the level the setter should have derived. Randomly drawn heights are checked as ranges and
 * rough ground as a share of many tries; only the grassland roll is scripted. The scenario values
 * a test does not set come from the fixture.
 */
#include "game/map/setters.h"

#include "game/map/mapbuild_testmap.h"
#include "game/map/scriptedrandom_fixture.h"
#include "game/map/terrain.h"

namespace {

class Setters : public TestMap {};

// Each setter runs on both a middle level and one above the top, starting from a hex full of old
// data.
TEST_F(Setters, CommonShapeMembersByLevel) {
    struct Case {
        void (*set)(int16_t, int16_t);
        int16_t kind;
        uint32_t flags;
        int16_t cover, extra, sight;
    };
    const Case cases[] = {
        {SetBareEarthHex, 450, 0, 1, 0, 20},
        {SetRedEarthHex, 534, 0, 1, 0, 20},
        {SetBeachSandHex, 466, 0, 1, 0, 20},
        {SetRedSandHex, 334, 0, 1, 0, 20},
        {SetGreySandHex, 350, 0, 1, 0, 20},
        {SetShortGrassHex, 484, 0, 1, 0, 20},
        {SetShortGrassAltHex, 500, 0, 1, 0, 20},
        {SetForestFloorHex, 518, 0, 1, 0, 10},
        {SetVolcanicSandHex, 285, kHexVolcanicSand, 1, 0, 20},
        {SetImpassableHex, 264, kHexImpassable, 2, 1, 10},
        {SetPlainMudHex, 246, kHexMud, 1, 0, 10},
    };
    for (const Case& c : cases) {
        // Elevation 37 is level 3; 163 divides to 16 and must be held to 15, so the hex comes down
        // to 150, or 151 for the impassable kind.
        for (int16_t elevation : {int16_t(37), int16_t(163)}) {
            const int16_t level = elevation == 37 ? 3 : 15;
            H(5, 5) = {};
            H(5, 5).elevation = elevation;
            // Stale flags, smoke and overlay tiles are planted so the checks fail if the setter
            // merges or forgets instead of replacing.
            H(5, 5).flags = kHexTrees | kHexRoad;
            H(5, 5).smoke = 40;
            Layer(gRoad, 5, 5) = 1234;
            Layer(gRiver, 5, 5) = 77;
            c.set(5, 5);
            EXPECT_EQ(Id(5, 5), TerrainKindRow(c.kind, level)) << c.kind;
            // The unary plus hands gtest a plain value, so it does not bind a reference to the
            // record's member.
            EXPECT_EQ(+H(5, 5).flags, c.flags) << c.kind;
            EXPECT_EQ(+H(5, 5).coverHeight, c.cover) << c.kind;
            EXPECT_EQ(+H(5, 5).elevation, level * 10 + c.extra) << c.kind;
            EXPECT_EQ(+H(5, 5).sightCost, c.sight) << c.kind;
            EXPECT_EQ(+H(5, 5).smoke, 0);
            EXPECT_EQ(Layer(gRoad, 5, 5), kNoTile);
            EXPECT_EQ(Layer(gRiver, 5, 5), kNoTile);
        }
    }
}

// Elevation -1 separates the setters that check for negative elevation from those that do not.
TEST_F(Setters, FordIsLeftAloneOnlyByTheGroundSetters) {
    using Set = void (*)(int16_t, int16_t);
    // The entries with extra arguments are wrapped in lambdas; these capture nothing, so they
    // convert to the plain function pointer type.
    const Set untouched[] = {SetBareEarthHex,   SetImpassableHex,
                             SetSwampHex,       SetTallGrassHex,
                             SetGrasslandHex,   SetContourClearHex,
                             SetMudHex,         SetGroundPatchHex,
                             SetBrickPavingHex, [](int16_t x, int16_t y) { SetWinterGroundHex(x, y, 153); }};
    for (Set set : untouched) {
        H(5, 5) = {};
        H(5, 5).elevation = -1;
        H(5, 5).flags = kHexStream;
        // The row is written straight into the table as a marker, without choosing a tile.
        gTerId[HexIndex(5, 5)] = 11;
        set(5, 5);
        EXPECT_EQ(+H(5, 5).flags, kHexStream);
        EXPECT_EQ(+H(5, 5).elevation, -1);
        EXPECT_EQ(Id(5, 5), 11);
    }
    // Only a changed row is asked for here, because these setters leave different elevations and
    // flags behind.
    const Set changed[] = {[](int16_t x, int16_t y) { SetRoughHex(x, y, 5); },
                           [](int16_t x, int16_t y) { SetHighLevelGround(x, y, 4); },
                           [](int16_t x, int16_t y) { SetFieldHex(9, x, y); }, SetWaterHex};
    for (Set set : changed) {
        H(5, 5) = {};
        H(5, 5).elevation = -1;
        gTerId[HexIndex(5, 5)] = 11;
        set(5, 5);
        EXPECT_NE(Id(5, 5), 11);
    }
}

// Covers both sides of elevation 10: below it a field takes its kind as the row, above it the kind
// must have level rows.
TEST_F(Setters, FieldOnWaterIsLevelZeroAndWheatStandsTaller) {
    Water(5, 5, 5, 5);
    SetFieldHex(9, 5, 5);
    EXPECT_EQ(Id(5, 5), 9);
    EXPECT_EQ(+H(5, 5).elevation, 1);
    EXPECT_EQ(+H(5, 5).flags, kHexField);

    H(6, 6).elevation = 42;
    SetFieldHex(55, 6, 6);
    EXPECT_EQ(Id(6, 6), TerrainKindRow(55, 4));
    // Elevation 42 is level 4, so a plain field would stand at 41; this kind adds 2, and cover and
    // sight cost rise with it.
    EXPECT_EQ(+H(6, 6).elevation, 41 + 2);
    EXPECT_EQ(+H(6, 6).coverHeight, 2);
    EXPECT_EQ(+H(6, 6).sightCost, 15);

    // A kind without level rows leaves a raised hex untouched.
    H(7, 7).elevation = 42;
    H(7, 7).flags = kHexTrees;
    // Kind 17 is not in the levelled list and 42 is not below 10, so the setter returns before it
    // touches the old flags.
    SetFieldHex(17, 7, 7);
    EXPECT_EQ(+H(7, 7).flags, kHexTrees);
    EXPECT_EQ(+H(7, 7).elevation, 42);
}

// levelIndex 3 means level 4, the first level whose rough row is fixed by the ground instead of
// rolled.
TEST_F(Setters, HillLevelFourRowsAndRoughChanceCap) {
    gRoughLevel = 0;
    SetHillHex(3, 5, 5, 5);
    // With gRoughLevel 0 the product is 0, and no roll from RandomBelow can be lower than a chance
    // of 0, so one try is enough.
    EXPECT_EQ(Id(5, 5), 57);
    EXPECT_EQ(+H(5, 5).flags, 0u);

    gRoughLevel = 30000; // far beyond any chance: the cap of 70 percent decides
    int rough = 0;
    const int tries = 2000;
    for (int i = 0; i < tries; ++i) {
        // The chance is 23 * 30000 / 100 = 6900, halved to 3450 because levelIndex is below 4,
        // then cut to 70.
        SetHillHex(3, 5, 5, 10);
        if (H(5, 5).flags == kHexRough) {
            ++rough;
            EXPECT_EQ(Id(5, 5), 69);
        }
    }
    // About 1400 of the 2000 tries should be rough. The bounds of 1200 and 1600 lie nearly ten
    // standard deviations away, so chance alone practically never fails the test.
    EXPECT_GT(rough, tries * 60 / 100);
    EXPECT_LT(rough, tries * 80 / 100);
}

// One case per rule would not show what happens when none applies, so the July and desert rows
// check that the tile stays while the record is still reset.
TEST_F(Setters, GrasslandBySeasonAndMonth) {
    struct Case {
        uint8_t season, month, region;
        int16_t kind; // 0: the tile stays
        uint32_t flags;
    };
    const Case cases[] = {
        {kSeasonSummer, 7, 2, 0, kHexTallGrass},   {kSeasonSummer, 1, 2, 399, kHexTallGrass},
        {kSeasonSummer, 9, 2, 399, kHexTallGrass}, {kSeasonSummer, 4, 2, 383, 0},
        {kSeasonWinter, 5, 2, 383, kHexGrass},     {kSeasonWinter, 12, 2, 18, 0},
        {kSeasonDesert, 6, 0, 0, kHexTallGrass},
    };
    for (const Case& c : cases) {
        gScenario.season = c.season;
        gScenario.month = c.month;
        gScenario.region = c.region;
        H(5, 5) = {};
        H(5, 5).elevation = 20;
        SetHexBaseTerrain(5, 5, 3);
        // The exact tile is kept because a row can be written again with another random tile;
        // comparing the row alone would miss that.
        const int16_t tile = Layer(gTerrain, 5, 5);
        Layer(gField, 5, 5) = 99;
        SetGrasslandHex(5, 5);
        EXPECT_EQ(+H(5, 5).flags, c.flags) << int(c.month);
        EXPECT_EQ(+H(5, 5).coverHeight, 2);
        EXPECT_EQ(+H(5, 5).sightCost, 10);
        EXPECT_EQ(Layer(gField, 5, 5), kNoTile);
        if (c.kind == 0) {
            EXPECT_EQ(Id(5, 5), 3);
            EXPECT_EQ(Layer(gTerrain, 5, 5), tile);
            EXPECT_EQ(+H(5, 5).elevation, 20);
        } else {
            EXPECT_EQ(Id(5, 5), TerrainKindRow(c.kind, 2)) << int(c.month);
            // Elevation 20 is level 2, and the raised height adds 2 or 3 to its contour.
            EXPECT_GE(+H(5, 5).elevation, 22);
            EXPECT_LE(+H(5, 5).elevation, 23);
        }
    }
}

// The grass rule of March, November and December in a temperate summer (arid off) lists its roll
// before its months: the RandomBelow(99) is drawn in every month that reaches the rule. Below 70 in
// those months gives winter ground (18); in June the roll is made and the tile stays.
TEST_F(Setters, GrasslandRollComesBeforeItsMonths) {
    // June draws a passing 10 yet keeps its tile, March passes with 69, November just misses with
    // 70, and arid June skips the roll and gets row 1.
    struct Case {
        uint8_t month, arid;
        int roll;     // -1: no roll expected
        int16_t kind; // 0: the tile stays
    };
    for (const Case& c : {Case{6, 0, 10, 0}, Case{3, 0, 69, 18}, Case{11, 0, 70, 0}, Case{6, 1, -1, 1}}) {
        SCOPED_TRACE("month " + std::to_string(c.month) + " arid " + std::to_string(c.arid));
        H(5, 5) = {};
        H(5, 5).elevation = 20;
        // Placed before the scripted source exists, so the tile draw of this preparation is
        // neither logged nor matched against the script.
        SetHexBaseTerrain(5, 5, 3);
        gAridTerrain = c.arid;
        // Lives for one case: at the end of the loop body its destructor reports a scripted roll
        // that was never asked for and removes the hook for the next case.
        maptest::ScriptedRandom draws;
        // Only the roll is scripted; the height and tile draws that may follow go to the game's
        // generator.
        if (c.roll >= 0) draws.Below(99, c.roll);
        gScenario.month = c.month;
        SetGrasslandHex(5, 5);
        EXPECT_EQ(Id(5, 5), c.kind ? TerrainKindRow(c.kind, 2) : int16_t(3));
        if (c.kind == 0) {
            // Exactly one draw means the roll was made and no height or tile was chosen after it.
            EXPECT_EQ(draws.Log().size(), 1u);
        }
        if (c.roll < 0) {
            ASSERT_FALSE(draws.Log().empty());
            // The first draw of the arid case is the height, with bound 2, which shows that the
            // rule was never reached.
            EXPECT_NE(draws.Log().front().bound, 99);
        }
    }
    gAridTerrain = 0;
}

// The lowest height on level 1 is 12, and the second random unit allows 13. Region 3 moves that to
// 14 and 15, but location 100 draws the height again, so the last case is back at 12 with cover
// still 3.
TEST_F(Setters, TallGrassBySeason) {
    struct Case {
        uint8_t season, month, region;
        uint16_t location;
        int16_t kind;
        uint32_t flags;
        int16_t cover, minElevation;
    };
    const Case cases[] = {
        {kSeasonDesert, 6, 0, kNoLocation, 26, kHexSoftSand, 2, 12},
        {kSeasonSummer, 6, 2, kNoLocation, 12, kHexTallGrass, 2, 12},
        {kSeasonSummer, 6, 3, kNoLocation, 12, kHexTallGrass, 3, 14},
        {kSeasonSummer, 2, 2, kNoLocation, 399, kHexTallGrass, 2, 12},
        {kSeasonWinter, 1, 2, kNoLocation, 214, kHexSnowdrifts, 2, 12},
        {kSeasonWinter, 11, 2, kNoLocation, 153, kHexWinterGrass, 2, 12},
        {kSeasonWinter, 6, 2, kNoLocation, 399, kHexGrass, 2, 12},
        {kSeasonDesert, 6, 0, 140, 484, 0, 2, 12},
        {kSeasonDesert, 6, 0, 20, 450, 0, 2, 12},
        {kSeasonSummer, 6, 3, 100, 285, kHexVolcanicSand, 3, 12},
    };
    for (const Case& c : cases) {
        gScenario.season = c.season;
        gScenario.month = c.month;
        gScenario.region = c.region;
        gScenario.location = c.location;
        H(5, 5) = {};
        H(5, 5).elevation = 15;
        SetTallGrassHex(5, 5);
        EXPECT_EQ(Id(5, 5), TerrainKindRow(c.kind, 1)) << c.kind;
        EXPECT_EQ(+H(5, 5).flags, c.flags) << c.kind;
        EXPECT_EQ(+H(5, 5).coverHeight, c.cover) << c.kind;
        EXPECT_GE(+H(5, 5).elevation, c.minElevation) << c.kind;
        EXPECT_LE(+H(5, 5).elevation, c.minElevation + 1) << c.kind;
    }
}

// The hex starts raised, with flags and an unusual sight cost, to tell apart what paving resets
// and what it must leave.
TEST_F(Setters, PavingKeepsFlagsAndSetsTheStreetKind) {
    H(5, 5).elevation = 25;
    H(5, 5).flags = kHexBuilding | kHexRoad;
    H(5, 5).sightCost = 33;
    Layer(gPaved, 5, 5) = 500;
    SetBrickPavingHex(5, 5);
    EXPECT_EQ(+H(5, 5).flags, kHexBuilding | kHexRoad);
    EXPECT_EQ(+H(5, 5).sightCost, 33);
    EXPECT_EQ(+H(5, 5).elevation, 0);
    EXPECT_EQ(Layer(gPaved, 5, 5), kNoTile);
    EXPECT_EQ(Id(5, 5), 482);
    EXPECT_EQ(gStreetKind, 482);
    SetStonePavingHex(6, 6);
    EXPECT_EQ(gStreetKind, 483);
}

TEST_F(Setters, WaterSettlesItsShoreOrFreezes) {
    SetWaterHex(10, 10);
    EXPECT_EQ(Id(10, 10), kTerrainWater);
    EXPECT_EQ(+H(10, 10).elevation, -3);
    EXPECT_EQ(+H(10, 10).flags, kHexWater);
    EXPECT_EQ(+H(11, 10).elevation, -1); // the shore of the fix-up
    EXPECT_EQ(Id(11, 10), 466);
    // Tested as a bit, not for equality, since the shore hex may carry other flags besides water.
    EXPECT_TRUE(H(11, 10).flags & kHexWater);

    gScenario.season = kSeasonWinter;
    gScenario.month = 2;
    SetWaterHex(20, 20);
    EXPECT_EQ(Id(20, 20), kTerrainThickIce);
    EXPECT_EQ(+H(20, 20).elevation, -2);
    // The frozen hex must not count as water, although its elevation is below zero.
    EXPECT_EQ(+H(20, 20).flags, 0u);
}

TEST_F(Setters, SwampMudAndHillFoot) {
    H(5, 5).elevation = 12;
    SetSwampHex(5, 5);
    EXPECT_EQ(Id(5, 5), 333);
    EXPECT_EQ(+H(5, 5).elevation, -1);
    EXPECT_EQ(+H(5, 5).flags, kHexSwamp);
    EXPECT_EQ(+H(5, 5).coverHeight, -1);

    H(6, 6).elevation = 12;
    SetMudHex(6, 6);
    EXPECT_EQ(Id(6, 6), TerrainKindRow(246, 1));
    EXPECT_EQ(+H(6, 6).flags, kHexMud);
    gAridTerrain = 1;
    // The first call left the hex at 10, which is still level 1, so the second call must find the
    // same level and clear the mud flag.
    SetMudHex(6, 6);
    EXPECT_EQ(Id(6, 6), TerrainKindRow(450, 1));
    EXPECT_EQ(+H(6, 6).flags, 0u);

    struct Foot {
        int16_t elevation, level;
        bool foot;
    };
    // Each limit is tested on both sides: level 3 falls back to 5, so 5 passes and 6 fails; level
    // 30 gives 20, so 20 passes and 21 fails. The -1 case shows that a hex below zero is refused
    // even though it lies under the limit.
    for (const Foot& f :
         {Foot{5, 3, true}, Foot{6, 3, false}, Foot{-1, 3, false}, Foot{20, 30, true}, Foot{21, 30, false}}) {
        H(7, 7).elevation = f.elevation;
        EXPECT_EQ(IsHillFootHex(7, 7, f.level), f.foot) << f.elevation << " " << f.level;
    }
}

} // namespace
