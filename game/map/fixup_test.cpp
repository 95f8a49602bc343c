#include "game/map/fixup.h"

#include <vector>

#include "game/map/lines.h"
#include "game/map/mapbuild_testmap.h"

namespace {

class HexFixUp : public TestMap {
  protected:
    static std::vector<uint32_t> Flags() {
        std::vector<uint32_t> v;
        for (int x = 0; x < gMaxX; ++x)
            for (int y = 0; y < gMaxY; ++y)
                v.push_back(+H(x, y).flags);
        return v;
    }
    static std::vector<int16_t> Ids() { return std::vector<int16_t>(gTerId, gTerId + kHexCount); }
};

TEST_F(HexFixUp, OpenWaterShoresAndBridges) {
    Water(10, 10, 12, 12, -5);
    H(11, 11).flags = kHexWater | kHexRoad | kHexWoodBridge;
    Layer(gRoad, 11, 11) = RoadPieceTile(974);
    H(12, 12).flags = kHexWater | kHexTramline | kHexStoneBridge;
    H(13, 10).flags = kHexRoad | kHexSlope;
    Layer(gRoad, 13, 10) = RoadPieceTile(936);
    FixUpMapHexes();
    EXPECT_EQ(+H(10, 10).elevation, -3);
    EXPECT_EQ(+H(10, 10).flags, kHexWater);
    EXPECT_EQ(+H(11, 11).flags, kHexWater | kHexWoodBridge);
    // The tramline bridge stays a tramline.
    EXPECT_EQ(+H(12, 12).flags, kHexWater | kHexStoneBridge | kHexTramline);
    // A land hex by the water keeps its road but sinks to the shore.
    EXPECT_EQ(+H(13, 10).elevation, -1);
    EXPECT_EQ(Id(13, 10), 466);
    EXPECT_EQ(+H(13, 10).flags, kHexRoad | kHexWater);
    EXPECT_EQ(Layer(gRoad, 13, 10), RoadPieceTile(936));
}

TEST_F(HexFixUp, DeepWinterFreezesShallowWaterAndShores) {
    gScenario.season = kSeasonWinter;
    gScenario.month = 1;
    Water(10, 10, 10, 10, -2);
    Water(20, 20, 20, 20, -3);
    FixUpMapHexes();
    EXPECT_EQ(Id(10, 10), kTerrainThickIce);
    EXPECT_EQ(+H(10, 10).elevation, -2);
    EXPECT_EQ(+H(10, 10).flags, 0u);
    EXPECT_EQ(Id(20, 20), kTerrainWater); // deep water freezes only on a wide-river map
    EXPECT_EQ(Id(21, 20), kTerrainThickIce);
    EXPECT_EQ(+H(21, 20).flags & kHexWater, 0u);

    // In the jungle nothing freezes.
    Reset(30, 30);
    gScenario.season = kSeasonWinter;
    gScenario.month = 1;
    gScenario.region = 3;
    Water(10, 10, 10, 10, -2);
    FixUpMapHexes();
    EXPECT_EQ(Id(10, 10), kTerrainWater);
}

TEST_F(HexFixUp, DecemberStreamMouthBecomesRiverIce) {
    gScenario.season = kSeasonWinter;
    gScenario.month = 12;
    Water(10, 10, 10, 10);
    H(11, 10).flags = kHexStream;
    H(11, 10).elevation = -2;
    const int16_t frozenSheet = gTerrainDef[kTerrainFrozenStream].sheet;
    Layer(gRiver, 11, 10) = int16_t(frozenSheet * 250 + 5);
    FixUpMapHexes();
    EXPECT_EQ(Id(10, 10), kTerrainWater);
    EXPECT_EQ(Id(11, 10), 433);
    EXPECT_EQ(Layer(gTerrain, 11, 10), gTerrainDef[433].sheet * 250 + 5);
    EXPECT_EQ(Layer(gRiver, 11, 10), kNoTile);
    EXPECT_EQ(+H(11, 10).elevation, -1);
    EXPECT_EQ(Id(12, 10), 466); // the mouth's neighbours become shore
}

TEST_F(HexFixUp, RunTwiceGivesTheSameFlagsAndIds) {
    Water(5, 5, 9, 9);
    H(10, 7).flags = kHexStream;
    Layer(gRiver, 10, 7) = StreamTileNumber(133);
    H(15, 15).flags = kHexWoodenBuilding;
    FixUpMapHexes();
    const auto flags = Flags();
    const auto ids = Ids();
    FixUpMapHexes();
    EXPECT_EQ(Flags(), flags);
    EXPECT_EQ(Ids(), ids);
    EXPECT_EQ(+H(15, 15).coverHeight, 15);
    EXPECT_EQ(+H(15, 15).sightCost, 100);
}

TEST_F(HexFixUp, SettlesALoadedMapTheSameWhateverWasGeneratedBefore) {
    auto build = [] {
        Reset(30, 30);
        gScenario.season = kSeasonWinter;
        gScenario.month = 2;
        gWideRiver = 1;
        Water(10, 0, 12, 29);
        Water(20, 10, 20, 10, -2);
    };
    std::vector<int16_t> ids[2];
    std::vector<uint32_t> flags[2];
    for (int leftover = 0; leftover < 2; ++leftover) {
        build();
        gJungle = uint8_t(leftover); // what the last generation left behind
        gFrozenRiver = uint8_t(leftover);
        FixUpMapHexes();
        ids[leftover] = Ids();
        flags[leftover] = Flags();
    }
    EXPECT_EQ(ids[0], ids[1]);
    EXPECT_EQ(flags[0], flags[1]);
    EXPECT_EQ(Id(11, 5), kTerrainWater); // an open wide river stays open

    // A river frozen at its build stays frozen when the map is settled again.
    build();
    FixUpMapHexesWithRiver(true);
    EXPECT_EQ(Id(11, 5), kTerrainThickIce);
    FixUpMapHexes();
    EXPECT_EQ(Id(11, 5), kTerrainThickIce);
}

TEST_F(HexFixUp, BuildingFootprintsMarkAndLevelHexes) {
    const int16_t wooden = gTerrainDef[45].sheet * 250;
    const int16_t stone = gTerrainDef[46].sheet * 250;
    // Row 0 of the footprints covers the next row's columns +1 and +2 (one left on an even row).
    Layer(gPaved, 10, 10) = wooden;
    H(10, 11).elevation = H(11, 11).elevation = 30;
    H(9, 11).elevation = 12;
    FixUpMapHexes();
    MarkBuildingHexes();
    EXPECT_EQ(+H(10, 11).flags, kHexWoodenBuilding);
    EXPECT_EQ(+H(11, 11).flags, kHexWoodenBuilding);
    EXPECT_EQ(+H(10, 11).coverHeight, 15);
    EXPECT_EQ(+H(10, 11).sightCost, 110);
    EXPECT_EQ(+H(10, 10).flags, 0u);
    EXPECT_EQ(+H(10, 11).elevation, 12 / 5); // levelled to its five free neighbours

    // A footprint row past the table marks nothing; a rough hex loses its building.
    Reset(30, 30);
    Layer(gPaved, 10, 10) = int16_t(stone + 60 - 9);
    H(5, 5).flags = kHexBuilding | kHexRough;
    MarkBuildingHexes();
    for (int x = 9; x <= 14; ++x)
        for (int y = 9; y <= 13; ++y)
            EXPECT_EQ(+H(x, y).flags, 0u) << x << "," << y;
    EXPECT_EQ(+H(5, 5).flags, kHexRough);

    // The first building met in column-then-row order decides a shared hex.
    Reset(30, 30);
    Layer(gPaved, 10, 10) = stone; // row 9: covers (11, 10) among others
    Layer(gPaved, 10, 9) = wooden; // row 0 from the row above: covers (11, 10) too
    MarkBuildingHexes();
    EXPECT_EQ(+H(11, 10).flags, kHexWoodenBuilding);
    EXPECT_EQ(+H(10, 11).flags, kHexBuilding);
}

TEST_F(HexFixUp, BuildingWithoutFreeNeighboursSitsAtZero) {
    const int16_t stone = gTerrainDef[46].sheet * 250;
    // In the map's corner the first hex of a block has only edge hexes and covered hexes around it.
    Layer(gPaved, 1, 1) = int16_t(stone + 29 - 9);
    for (int x = 0; x <= 5; ++x)
        for (int y = 0; y <= 5; ++y)
            H(x, y).elevation = 20;
    MarkBuildingHexes();
    EXPECT_EQ(+H(1, 1).flags, kHexBuilding);
    EXPECT_EQ(+H(1, 1).elevation, 0);
}

} // namespace
