// The terrain text of a hex: the words its flags, terrain id, obstacle layers, season and victory
// hexes give, in their order.
#include "game/unitinfo/hexinfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/common/mapdata.h"
#include "game/common/scenario.h"
#include "game/shell/screenkit_fixture.h"
#include "game/shell/text.h"

namespace {

// Checks the terrain text by catching the strings on their way to the screen. The fixture hooks
// text drawing to Record, which joins the pieces in gText, and Text sets up one hex, runs
// DrawHexTerrainInfo and returns what was gathered. Expected strings must therefore match to the
// last trailing space. The tests cover the flag order, the terrain id groups, elevation with
// season, and finally the words printed around the ground word.
std::string gText;
// Pane, position and font are ignored, as only the words and their order count. Null becomes an
// empty string because appending a null pointer to a std::string is undefined.
void Record(gfx::Pane*, int16_t, int16_t, const uint8_t*, const char* text) {
    gText += text ? text : "";
}

// The hex must lie inside the map tables, or DrawHexTerrainInfo prints nothing. The coordinates
// differ, so a victory test that swapped x and y would fail.
constexpr int16_t kX = 7, kY = 9;

class HexInfo : public screenkit_test::ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        ClearMapData();
        ClearScenario();
        // Moves every victory slot off the test hex, so no value is printed unless a test places a
        // slot there.
        for (int k = 0; k < kVictoryHexes; ++k)
            gScenario.vhX[k] = gScenario.vhY[k] = 222;
        // A neutral setting: summer, a region other than 3 and a month past the frost, so streams
        // stay unfrozen unless a test changes it.
        gScenario.season = kSeasonSummer;
        gScenario.region = 2;
        gScenario.month = 6;
        gTextDrawHook = Record;
    }
    void TearDown() override {
        // The hook is global, so it is taken off here and does not outlast the test.
        gTextDrawHook = nullptr;
        ScreenFixture::TearDown();
    }
    // Overwrites flags, elevation and id on each call, so nothing of these carries over from the
    // last one. The obstacle layers, gPaved and the scenario are left alone and keep what the test
    // stored. Clearing gText first makes the result this call's text only.
    static std::string Text(uint32_t flags, int16_t terrainId = 0, int16_t elevation = 0) {
        gBlock[HexIndex(kX, kY)].flags = flags;
        gBlock[HexIndex(kX, kY)].elevation = elevation;
        gTerId[HexIndex(kX, kY)] = terrainId;
        gText.clear();
        DrawHexTerrainInfo(kX, kY);
        return gText;
    }
};

// Rows pair a winning flag with one the chain asks later, so swapping two neighbouring tests shows
// up as the wrong word. Spacing matters too: "Clear " with one space comes from the winter grass
// flag, "Clear  " with two from the end of the chain.
TEST_F(HexInfo, GroundChainByFlags) {
    const struct {
        uint32_t flags;
        const char* text;
    } cases[] = {
        {kHexTramline | kHexWoodBridge | kHexRailway, "W. Rail Bridge "},
        {kHexTramline | kHexStoneBridge, "S. Rail Bridge "},
        {kHexTramline | kHexRoad, "Tramlines "},
        {kHexRailway | kHexWoodBridge, "W. Rail Bridge "},
        {kHexRailway | kHexStoneBridge, "S. Rail Bridge "},
        {kHexRailway | kHexRoad, "Railway "},
        {kHexWoodBridge | kHexStoneBridge | kHexRoad, "Wood Bridge  "},
        {kHexStoneBridge | kHexRoad, "Stone Bridge  "},
        {kHexRoad | kHexField | kHexPavedRoad, "Secondary Road  "},
        {kHexRoad | kHexPavedGround, "Secondary Road  "},
        {kHexPavedRoad | kHexImpassable, "Paved Road  "},
        {kHexImpassable | kHexField, "Impassable "},
        {kHexField | kHexWater, "Field  "},
        {kHexStream | kHexSwamp, "Stream  "},
        {kHexSwamp | kHexMud, "Swamp  "},
        {kHexMud | kHexSnowdrifts, "Mud "},
        {kHexSnowdrifts | kHexSoftSand, "Snowdrifts "},
        {kHexSoftSand | kHexRough, "Soft Sand "},
        {kHexRough | kHexHedgerow, "Rough  "},
        {kHexHedgerow | kHexVolcanicSand, "Hedgerow "},
        {kHexVolcanicSand | kHexWinterGrass, "Volcanic Sand "},
        {kHexWinterGrass | kHexGrass, "Clear "},
        {kHexGrass | kHexTallGrass, "Grass "},
        {kHexTallGrass | kHexPavedGround, "Tall grass "},
        {kHexPavedGround, "Paved Clear "},
        {0, "Clear  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Id 999 is in no group, so the flags alone decide the word.
        EXPECT_EQ(Text(c.flags, 999), c.text);
    }
}

TEST_F(HexInfo, GroundChainByTerrainIdGroups) {
    // Each group's first and last id, and the ids just outside it that belong to no group.
    const struct {
        // Chooses which id list is tested: kHexField leads to FieldWord, 0 to the id tests near
        // the end of the chain.
        uint32_t flags;
        int16_t first, last;
        const char* text;
    } groups[] = {
        {kHexField, 230, 245, "Rice Paddies "},
        {kHexField, 184, 198, "Wheat Field "},
        {kHexField, 55, 55, "Wheat Field "},
        {kHexField, 199, 213, "Light snow "},
        {kHexField, 31, 31, "Light snow "},
        {kHexField, 301, 316, "Tilled Field "},
        {kHexField, 317, 332, "Snow-covered  "},
        {kHexField, 415, 430, "Crop Stubble  "},
        {0, 450, 465, "Earth  "},
        {0, 466, 481, "Sand  "},
        {0, 482, 482, "Brick  "},
        {0, 483, 483, "Cobblestones  "},
        {0, 484, 515, "Grass  "},
        {0, 518, 533, "Leaves  "},
        {0, 534, 549, "Earth  "},
        {0, 431, 431, "Thick Ice  "},
    };
    for (const auto& g : groups) {
        SCOPED_TRACE(g.text);
        // Both ends are tried, which catches a bound that is off by one; for single ids the two
        // calls are the same.
        EXPECT_EQ(Text(g.flags, g.first), g.text);
        EXPECT_EQ(Text(g.flags, g.last), g.text);
    }
    // These ids border the field groups, so each must drop back to the plain word.
    for (int16_t outside : {229, 246, 54, 56, 183, 214, 30, 300, 333, 414})
        EXPECT_EQ(Text(kHexField, outside), "Field  ") << outside;
    // Id 430 is crop stubble only under the field flag; without it the id means nothing here. 516
    // and 517 fall in the gap between grass and leaves.
    for (int16_t outside : {449, 516, 517, 550, 430, 432})
        EXPECT_EQ(Text(0, outside), "Clear  ") << outside;
    // A flag of rows 11 to 20 comes before every terrain id; paved town ground comes after them.
    EXPECT_EQ(Text(kHexRough, 482), "Rough  ");
    EXPECT_EQ(Text(kHexPavedGround, 483), "Cobblestones  ");
    EXPECT_EQ(Text(kHexPavedGround, kThickIceTerrainId), "Paved Clear ");
}

TEST_F(HexInfo, WaterAndStreamsByElevationAndSeason) {
    EXPECT_EQ(Text(kHexWater, 0, -1), "Shallow Water ");
    EXPECT_EQ(Text(kHexWater, 0, -2), "Deep Water ");
    // Deep water has no lower limit: everything from -2 down gets the same word.
    EXPECT_EQ(Text(kHexWater, 0, -7), "Deep Water ");
    // Trees and slope still appear because they are printed outside the ground chain; the swamp
    // flag is never reached.
    EXPECT_EQ(Text(kHexWater | kHexSwamp | kHexTrees | kHexSlope, 0, 0), "Trees  Slope  ")
        << "water above the shore has no ground word and stops the chain";
    // From the frozen case, rows change what decides: month 3, region 3 or summer each thaws the
    // stream, while elevation 3 does not. Elevation -1 gives a ford in either season.
    const struct {
        uint8_t season, region, month;
        int16_t elevation;
        const char* text;
    } streams[] = {
        {kSeasonWinter, 2, 2, 0, "Frozen Stream"}, {kSeasonWinter, 2, 1, 3, "Frozen Stream"},
        {kSeasonWinter, 2, 3, 0, "Stream  "},      {kSeasonWinter, 3, 1, 0, "Stream  "},
        {kSeasonSummer, 2, 1, 0, "Stream  "},      {kSeasonWinter, 2, 2, -1, "Ford "},
        {kSeasonSummer, 2, 6, -1, "Ford "},
    };
    for (const auto& s : streams) {
        SCOPED_TRACE(testing::Message() << int(s.season) << "/" << int(s.region) << "/" << int(s.month));
        gScenario.season = s.season;
        gScenario.region = s.region;
        gScenario.month = s.month;
        EXPECT_EQ(Text(kHexStream, 0, s.elevation), s.text);
    }
}

TEST_F(HexInfo, CoverObstaclesAndTheVictoryValueAroundTheGroundWord) {
    const int i = HexIndex(kX, kY);
    EXPECT_EQ(Text(kHexTrees | kHexBuilding | kHexWoodenBuilding), "Trees  S. Building  W.Building  Clear  ");
    // The building word depends on gPaved at the hex: 6250 is taken as kind 1, 6280 is not.
    gPaved[i] = 6250;
    EXPECT_EQ(Text(kHexBuilding), "A.Building Clear  ");
    gPaved[i] = 6280;
    EXPECT_EQ(Text(kHexBuilding), "S. Building  Clear  ");
    // All three obstacle layers are set at once to fix their order, between the trench and the
    // hole.
    gWire[i] = gDragon[i] = gMineDetect[i] = 1;
    EXPECT_EQ(Text(kHexTrench | kHexHole | kHexSlope | kHexRoad),
              "Secondary Road  Trench Barbed Wire Dragons Teeth "
              "Mines Hole  Slope  ");
    gWire[i] = gDragon[i] = gMineDetect[i] = 2; // only 1 marks the obstacle
    EXPECT_EQ(Text(0), "Clear  ");

    // Victory slots on the hex add up; a value of 0 still shows.
    gScenario.vhX[3] = kX;
    gScenario.vhY[3] = kY;
    gScenario.vhValue[3] = 0;
    EXPECT_EQ(Text(0), "Clear  Value 0");
    // Slots 3 and 17 share the hex, so a loop that stopped at the first match would print 40
    // instead of 65.
    gScenario.vhValue[3] = 40;
    gScenario.vhX[17] = kX;
    gScenario.vhY[17] = kY;
    gScenario.vhValue[17] = 25;
    // Only x matches here, so the 99 must stay out of the sum; testing the column alone would give
    // 164.
    gScenario.vhX[5] = kX; // another hex of the same column
    gScenario.vhY[5] = kY + 1;
    gScenario.vhValue[5] = 99;
    // Water at elevation 0 has no ground word, which leaves the value standing alone.
    EXPECT_EQ(Text(kHexWater), "Value 65");
}

} // namespace
