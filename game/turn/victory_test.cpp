#include "game/turn/victory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "game/forces/nationcodes.h"
#include "game/shell/hexgeom.h"
#include "game/shell/settings.h"
#include "game/turn/turnfixture.h"

namespace {

using namespace turntest;

bool IsWet(int x, int y) {
    const HexRecord& h = gBlock[HexIndex(x, y)];
    return h.elevation < 0 || (h.flags & kHexWater);
}

void Water(int x, int y) {
    gBlock[HexIndex(x, y)].flags = kHexWater;
    gBlock[HexIndex(x, y)].elevation = -3;
}

class VictoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetTurnBattle();
        gShotgunPercent = 50;
    }
    void TearDown() override { gShotgunPercent = 50; }
};

TEST_F(VictoryTest, HeightBonus) {
    const int16_t expected[19] = {0, 3, 5, 8, 10, 13, 15, 18, 20, 23, 25, 28, 30, 33, 35, 38, 40, 43, 45};
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(VictoryHeightBonus(20 + 10 * i), expected[i]);
    EXPECT_EQ(VictoryHeightBonus(25), 0);
    EXPECT_EQ(VictoryHeightBonus(210), 0);
}

// Over many seeds, map sizes (also wider than 100 columns), missions, map sides and the computer's
// side, on maps with lakes, rivers and impassable ground: every victory hex lies inside the map on
// dry ground, with a value of the layout's own set.
TEST_F(VictoryTest, PlacementInvariantsOverManySeeds) {
    const int sizes[][2] = {{20, 20},   {40, 30},   {97, 60},  {101, 80},
                            {120, 100}, {160, 200}, {160, 20}, {25, 200}};
    int layouts = 0;
    for (uint32_t seed = 1; seed <= 120; ++seed) {
        const int w = sizes[seed % 8][0], h = sizes[seed % 8][1];
        ResetTurnBattle(w, h);
        SeedRandom(seed * 7919);
        // Lakes, a river along a column and patches of impassable ground.
        for (int k = 0; k < 6; ++k) {
            const int cx = RandomBelow(int16_t(w)), cy = RandomBelow(int16_t(h)), r = 1 + RandomBelow(8);
            for (int x = 0; x < w; ++x)
                for (int y = 0; y < h; ++y)
                    if (HexDistance(int16_t(x), int16_t(y), int16_t(cx), int16_t(cy)) <= r) Water(x, y);
        }
        const int river = RandomBelow(int16_t(w));
        for (int y = 0; y < h; ++y)
            Water(river, y);
        for (int k = 0; k < 40; ++k)
            Hex(int16_t(RandomBelow(int16_t(w))), int16_t(RandomBelow(int16_t(h)))).flags |= kHexImpassable;
        const uint8_t missions[][2] = {{0, 3}, {3, 0}, {1, 1}, {1, 2}, {2, 1}, {0, 1}};
        const auto& m = missions[seed % 6];
        gScenario.mission[0] = m[0];
        gScenario.mission[1] = m[1];
        gScenario.mapSide[0] = uint8_t(seed % 2);
        gScenario.mapSide[1] = uint8_t(1 - seed % 2);
        gCompSide = uint16_t(seed % 4);
        gShotgunPercent = int16_t((seed / 6) % 3 * 50);
        std::memset(gScenario.vhValue, 0, sizeof gScenario.vhValue);
        PlaceVictoryHexes();
        const int16_t b = VictoryHeightBonus(h);
        const bool meeting = m[0] == 1 && m[1] == 1;
        const int d = m[1] < 2 ? 0 : 1; // the defender: side 1 attacks when its mission is below 2
        std::set<int> values;
        if (meeting) {
            values = {45 + b, 200 + b, 175 + b, 210 + b, 75 + b, 100 + b};
        } else if (m[d] == kMissionDefend) {
            values = {150 + b, 200 + b};
        } else {
            values = {100 + b, 150 + b};
        }
        for (int i = 0; i < kVictoryHexes; ++i) {
            const int x = gScenario.vhX[i], y = gScenario.vhY[i];
            ASSERT_NE(x, 222) << "seed " << seed << " hex " << i;
            EXPECT_GE(x, 1) << "seed " << seed << " hex " << i;
            EXPECT_LE(x, w - 2) << "seed " << seed << " hex " << i;
            EXPECT_GE(y, 1) << "seed " << seed << " hex " << i;
            EXPECT_LE(y, h - 2) << "seed " << seed << " hex " << i;
            EXPECT_FALSE(IsWet(x, y)) << "seed " << seed << " hex " << i << " at " << x << "," << y;
            EXPECT_TRUE(values.count(gScenario.vhValue[i]))
                << "seed " << seed << " value " << int(gScenario.vhValue[i]);
            if (!meeting) {
                EXPECT_EQ(gScenario.vhOwner[i], d) << "seed " << seed;
            }
        }
        ++layouts;
    }
    EXPECT_EQ(layouts, 120);
}

// In the grouped layout the six hexes round a centre that fall on water walk a column at a time
// away from the attacker's edge: on a map with every even column under water, each such
// neighbour ends one column further, also beyond column 98 on a wide map.
TEST_F(VictoryTest, GroupedNeighboursWalkOffWaterAcrossTheWholeWidth) {
    for (int attackerSide : {0, 1}) {
        ResetTurnBattle(160, 100);
        for (int x = 0; x < 160; x += 2)
            for (int y = 0; y < 100; ++y)
                Water(x, y);
        gShotgunPercent = 0;
        gScenario.mission[1] = kMissionAssault; // side 1 attacks
        gScenario.mission[0] = kMissionDefend;
        gScenario.mapSide[1] = uint8_t(attackerSide);
        gScenario.mapSide[0] = uint8_t(1 - attackerSide);
        SeedRandom(3);
        PlaceVictoryHexes();
        const int step = attackerSide == 1 ? -1 : 1;
        for (int centre = 0; centre < 21; centre += 7) {
            const int16_t cx = gScenario.vhX[centre], cy = gScenario.vhY[centre];
            ASSERT_EQ(cx % 2, 1) << "centre " << centre;
            if (attackerSide == 0) {
                EXPECT_GT(cx, 98);
            }
            for (int16_t d = 0; d < 6; ++d) {
                int16_t nx, ny;
                HexStep(d, 1, cx, cy, nx, ny);
                const int expected = nx % 2 == 0 ? nx + step : nx;
                EXPECT_EQ(gScenario.vhX[centre + 1 + d], expected)
                    << "centre " << centre << " direction " << d;
                EXPECT_EQ(gScenario.vhY[centre + 1 + d], ny);
            }
        }
    }
}

// On a map without dry ground no victory hex can stand: they are given up.
TEST_F(VictoryTest, NoDryGroundNoVictoryHexes) {
    ResetTurnBattle(30, 30);
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 30; ++y)
            Water(x, y);
    for (uint8_t advance : {kMissionAssault, kMissionAdvance}) {
        gScenario.mission[0] = gScenario.mission[1] = advance;
        PlaceVictoryHexes();
        for (int i = 0; i < kVictoryHexes; ++i) {
            EXPECT_EQ(gScenario.vhX[i], 222);
            EXPECT_EQ(gScenario.vhY[i], 222);
            EXPECT_EQ(gScenario.vhOwner[i], 2);
        }
    }
}

// Both sides advancing, grouped: every hex is neutral and worth 45 + the height bonus.
TEST_F(VictoryTest, MeetingEngagementGrouped) {
    for (int h : {20, 200}) {
        ResetTurnBattle(80, h);
        gScenario.mission[0] = gScenario.mission[1] = kMissionAdvance;
        gShotgunPercent = 0;
        PlaceVictoryHexes();
        for (int i = 0; i < kVictoryHexes; ++i) {
            EXPECT_EQ(gScenario.vhOwner[i], 2);
            EXPECT_EQ(gScenario.vhValue[i], h == 20 ? 45 : 90);
        }
    }
}

// In the grouped meeting layout the neighbours of the three centres walk down off impassable ground
// to the first passable column, those of centres 7 and 14 for at most 97 - (their column) steps: on a
// narrow map that bound is never reached, and every one of them ends on column 1, the only open
// ground. (Impassable ground is dry, so nothing moves them afterwards.)
TEST_F(VictoryTest, MeetingNeighboursWalkDownToOpenGroundOnANarrowMap) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        ResetTurnBattle(40, 40);
        for (int x = 0; x < 40; ++x)
            for (int y = 0; y < 40; ++y)
                if (x != 1) gBlock[HexIndex(x, y)].flags = kHexImpassable;
        gScenario.mission[0] = gScenario.mission[1] = kMissionAdvance;
        gShotgunPercent = 0;
        SeedRandom(seed);
        PlaceVictoryHexes();
        for (int centre = 0; centre < kVictoryHexes; centre += 7)
            for (int i = centre + 1; i <= centre + 6; ++i)
                EXPECT_EQ(gScenario.vhX[i], 1)
                    << "victory hex " << i << " of centre at column " << int(gScenario.vhX[centre]);
    }
}

// Both sides advancing, scattered: the table's values and owners; on a 200-row map the largest
// value is exactly 255.
TEST_F(VictoryTest, MeetingEngagementScattered) {
    ResetTurnBattle(100, 200);
    gScenario.mission[0] = gScenario.mission[1] = kMissionAdvance;
    gScenario.mapSide[0] = 1;
    gScenario.mapSide[1] = 0;
    gShotgunPercent = 100;
    SeedRandom(8);
    PlaceVictoryHexes();
    EXPECT_EQ(gScenario.vhValue[0], 245);
    EXPECT_EQ(gScenario.vhOwner[0], 2);
    EXPECT_EQ(gScenario.vhValue[3], 255);
    EXPECT_EQ(gScenario.vhValue[6], 255);
    for (int i : {1, 2, 3}) {
        EXPECT_EQ(gScenario.vhOwner[i], 1) << i; // L: the side on the left edge
        EXPECT_LT(gScenario.vhX[i], 50) << i;
    }
    for (int i : {4, 5, 6}) {
        EXPECT_EQ(gScenario.vhOwner[i], 0) << i; // R
        EXPECT_GT(gScenario.vhX[i], 50) << i;
    }
    for (int i = 7; i < 21; ++i) {
        EXPECT_TRUE(gScenario.vhValue[i] == 120 || gScenario.vhValue[i] == 145) << i;
        const int x = gScenario.vhX[i];
        const int owner = gScenario.vhOwner[i];
        if (i <= 14) {
            EXPECT_EQ(owner, x > 66 ? 0 : 2) << i;
        } else {
            EXPECT_EQ(owner, x < 34 ? 1 : 2) << i;
        }
    }
}

// A value already at the defender's threshold or above stays; the pre-registered fire points are
// cleared.
TEST_F(VictoryTest, ValuesAlreadyHighStayAndFirePointsAreCleared) {
    ResetTurnBattle(60, 40);
    gScenario.mission[0] = kMissionAssault;
    gScenario.mission[1] = kMissionDefend;
    std::memset(gScenario.vhValue, 160, sizeof gScenario.vhValue);
    gScenario.vhValue[5] = 20;
    std::memset(gPri, 7, sizeof gPri);
    PlaceVictoryHexes();
    for (int i = 0; i < kVictoryHexes; ++i) {
        if (i == 5) {
            EXPECT_TRUE(gScenario.vhValue[i] == 155 || gScenario.vhValue[i] == 205);
        } else {
            EXPECT_EQ(gScenario.vhValue[i], 160);
        }
    }
    for (auto& side : gPri)
        for (auto& p : side) {
            uint16_t x, y;
            std::memcpy(&x, &p[2], 2);
            std::memcpy(&y, &p[4], 2);
            EXPECT_EQ(p[0], 0);
            EXPECT_EQ(p[1], 0);
            EXPECT_EQ(x, 222);
            EXPECT_EQ(y, 222);
        }
}

// Entering a hex with two enemy victory hexes takes both and shows both flags; its own side's
// hex changes nothing. With both sides of one nation side 1's flags are nation 100's.
TEST_F(VictoryTest, CaptureAndFlags) {
    gScenario.nation[0] = gScenario.nation[1] = 12;
    for (int i : {2, 9}) {
        gScenario.vhX[i] = 21;
        gScenario.vhY[i] = 20;
        gScenario.vhOwner[i] = 0;
    }
    gScenario.vhX[4] = 21;
    gScenario.vhY[4] = 20;
    gScenario.vhOwner[4] = 1;
    PutUnit(0, 1, 1, 21, 20).status = kStatusRouted;
    CaptureVictoryHex(0);
    for (int i : {2, 9, 4}) {
        EXPECT_EQ(gScenario.vhOwner[i], 1) << i;
        EXPECT_EQ(+gLoc[kObjFlagFirst + i].x, i == 4 ? -1 : 21) << i;
    }
    const MapObjectRecord& flag = gLoc[kObjFlagFirst + 2];
    EXPECT_EQ(+flag.shape0, 9500 + NationFlagFrame(100, 3));
    EXPECT_EQ(+flag.shape1, kNoShape);
    EXPECT_EQ(+flag.owner, 2);
    EXPECT_EQ(+flag.direction0, 5);
    EXPECT_EQ(+flag.direction1, 0);
    EXPECT_EQ(flag.hidden, 0);
    EXPECT_EQ(gCursorX, 21);
    gScenario.nation[1] = 30;
    PlaceVictoryFlag(2);
    EXPECT_EQ(+flag.shape0, 9500 + NationFlagFrame(30, 3));
    CaptureVictoryHex(-1);
    CaptureVictoryHex(1000);
    PlaceVictoryFlag(21);
}

} // namespace
