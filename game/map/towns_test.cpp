#include "game/map/towns.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "game/common/scenario.h"
#include "game/map/mapbuild_testmap.h"
#include "game/map/scriptedrandom_fixture.h"
#include "game/map/setters.h"

namespace {

using maptest::DrawKind;
using maptest::ScriptedRandom;

class Towns : public TestMap {
  protected:
    void SetUp() override {
        TestMap::SetUp();
        gBuildingPlacementMode = 0;
        gLockedBuildingType = -1;
        gLargeTowns = 0;
        gStreetKind = 483;
        gTownDensity = 0;
        gAltBuildings = 0;
    }
    void TearDown() override {
        gBuildingPlacementMode = 0;
        gLockedBuildingType = -1;
        TestMap::TearDown();
    }
    static bool HouseTile(int x, int y) {
        const int16_t first = int16_t(kTilesPerSheet * gTerrainDef[51].sheet);
        return Layer(gPaved, x, y) >= first && Layer(gPaved, x, y) < first + 100;
    }
};

// Small towns round road hexes: the first town of a level below 4 stands on the first objective
// instead of the road hex it drew; each town puts single-hex buildings on the hexes of the 5 x 5
// square that may take one (every roll of 15 hits here), and a town on a paved road paves its 3 x 3
// square after them (every roll of 5 hits). Road hexes take no building and no paving.
TEST_F(Towns, TownsRoundRoadHexesAndTheFirstObjective) {
    Reset(40, 40);
    gScenario.vhX[0] = 30;
    gScenario.vhY[0] = 10;
    for (int x : {20, 21}) {
        H(x, 20).flags = kHexPavedRoad;
        Layer(gPaved, x, 20) = 500;
    }
    ScriptedRandom draws;
    // Towns: RandomOneTo(6) x level = 2; both draw the road hex (20, 20) as their centre.
    draws.OneTo(6, 1).Below(38, 18).Below(38, 18);
    bool secondTown = false;
    draws.Respond([&secondTown](DrawKind, int32_t n) -> std::optional<int32_t> {
        if (n == 38) {
            secondTown = true;
            return 18;
        }
        if (n == 15 || n == 5) return 0;
        return std::nullopt;
    });
    BuildTowns(2);
    EXPECT_TRUE(secondTown);
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 40; ++y) {
            const std::string at = std::to_string(x) + "," + std::to_string(y);
            const bool road = y == 20 && (x == 20 || x == 21);
            const bool byObjective = std::abs(x - 30) <= 2 && std::abs(y - 10) <= 2;
            const bool town = std::abs(x - 20) <= 2 && std::abs(y - 20) <= 2 && !road;
            const bool paved = std::abs(x - 20) <= 1 && std::abs(y - 20) <= 1 && !road;
            if (road) {
                EXPECT_EQ(+H(x, y).flags, kHexPavedRoad) << at;
                EXPECT_EQ(Layer(gPaved, x, y), 500) << at;
            } else if (paved) {
                EXPECT_TRUE(HouseTile(x, y)) << at;
                EXPECT_EQ(+H(x, y).flags, kHexPavedGround) << at;
                EXPECT_EQ(Id(x, y), 483) << at;
            } else if (town || byObjective) {
                EXPECT_TRUE(HouseTile(x, y)) << at;
                EXPECT_TRUE(H(x, y).flags & (kHexBuilding | kHexWoodenBuilding)) << at;
            } else {
                EXPECT_FALSE(HouseTile(x, y)) << at;
                EXPECT_EQ(+H(x, y).flags, 0u) << at;
            }
        }
}

// Paving a city hex: the street kind, or bare earth (450) in small towns of jungle, arid or savannah
// maps; flags the city street flag alone, elevation 0. Hexes with a stream piece, a paved road, a
// road or a railway are left alone.
TEST_F(Towns, PavingCityHexes) {
    struct Case {
        uint8_t largeTowns, jungle, arid, savannah;
        int16_t kind;
    };
    for (const Case& c : {Case{0, 0, 0, 0, 483}, Case{0, 1, 0, 0, 450}, Case{1, 1, 0, 0, 483},
                          Case{0, 0, 1, 0, 450}, Case{0, 0, 0, 1, 450}, Case{1, 0, 1, 1, 483}}) {
        Reset(30, 30);
        gLargeTowns = c.largeTowns;
        gJungle = c.jungle;
        gAridTerrain = c.arid;
        gSavannahTerrain = c.savannah;
        H(5, 5).flags = kHexTrees | kHexWoodenBuilding;
        H(5, 5).elevation = 12;
        PaveCityHex(5, 5);
        EXPECT_EQ(Id(5, 5), c.kind);
        EXPECT_EQ(+H(5, 5).flags, kHexPavedGround);
        EXPECT_EQ(+H(5, 5).elevation, 0);
    }
    gAridTerrain = gSavannahTerrain = 0;
    gJungle = 0;
    Reset(30, 30);
    Layer(gRiver, 6, 5) = 3;
    H(7, 5).flags = kHexPavedRoad;
    H(8, 5).flags = kHexRoad;
    H(9, 5).flags = kHexRailway;
    for (int x = 6; x <= 9; ++x) {
        H(x, 5).elevation = 12;
        PaveCityHex(int16_t(x), 5);
        EXPECT_EQ(Id(x, 5), 1) << x;
        EXPECT_EQ(+H(x, 5).elevation, 12) << x;
    }
}

// A building's cover is cover + 10 + RandomBelow(4) - RandomBelow(4) for a single hex and
// cover + 20 + RandomBelow(6) - RandomBelow(6) on each hex of a stone building, the draws taken in
// that order: 3 then 0 gives 13; 5 then 1 gives 24.
TEST_F(Towns, BuildingCoverDrawsInTheWrittenOrder) {
    {
        ScriptedRandom draws;
        draws.Below(30, 5).Below(4, 3).Below(4, 0);
        PlaceBuilding(10, 10, 8);
        EXPECT_EQ(+H(10, 10).coverHeight, 13);
        EXPECT_TRUE(H(10, 10).flags & kHexBuilding);
    }
    // A locked stone building of class 3 (index 9: hexes (12, 21), (12, 22), (13, 22), (12, 23)),
    // placed in the editor's mode, which keeps the lock and lays no paving.
    gBuildingPlacementMode = 1;
    gLockedBuildingType = 9;
    ScriptedRandom draws;
    for (int k = 0; k < 4; ++k)
        draws.Below(6, 5).Below(6, 1);
    PlaceBuilding(11, 21, 3);
    for (auto [x, y] : {std::pair{12, 21}, std::pair{12, 22}, std::pair{13, 22}, std::pair{12, 23}}) {
        EXPECT_EQ(+H(x, y).coverHeight, 24) << x << "," << y;
        EXPECT_EQ(+H(x, y).elevation, 11) << x << "," << y;
        EXPECT_TRUE(H(x, y).flags & kHexBuilding);
    }
    EXPECT_EQ(gLockedBuildingType, 9);
}

} // namespace
