#include "game/shell/hexgeom.h"

#include <gtest/gtest.h>

#include "game/common/mapdata.h"

namespace {

struct StepCase {
    int16_t dir, count, x, y, ex, ey;
};

TEST(HexStep, OddRowsLieHalfAHexEast) {
    const StepCase cases[] = {
        {0, 1, 5, 4, 6, 4},  {1, 1, 5, 4, 5, 5}, {1, 1, 5, 5, 6, 6},  {2, 1, 5, 4, 4, 5}, {2, 1, 5, 5, 5, 6},
        {3, 1, 5, 4, 4, 4},  {4, 1, 5, 4, 4, 3}, {4, 1, 5, 5, 5, 4},  {5, 1, 5, 4, 5, 3}, {5, 1, 5, 5, 6, 4},
        {3, 2, 0, 0, -2, 0}, // no clamping
        {1, 4, 5, 4, 7, 8},  {0, 0, 5, 4, 5, 4}, {0, -3, 5, 4, 5, 4}, {6, 3, 5, 4, 5, 4}, {-1, 2, 5, 4, 5, 4},
    };
    for (const StepCase& c : cases) {
        int16_t x = 99, y = 99;
        HexStep(c.dir, c.count, c.x, c.y, x, y);
        EXPECT_EQ(x, c.ex) << "dir " << c.dir << " count " << c.count << " from " << c.x << "," << c.y;
        EXPECT_EQ(y, c.ey) << "dir " << c.dir << " count " << c.count << " from " << c.x << "," << c.y;
    }
}

TEST(HexDoubled, OddPointsFallWestAndNorth) {
    int16_t X, Y, x, y;
    HexToDoubled(5, 5, X, Y);
    EXPECT_EQ(X, 11);
    EXPECT_EQ(Y, 10);
    const int16_t points[][4] = {
        {11, 10, 5, 5}, {12, 10, 5, 5}, {11, 11, 5, 5}, {10, 10, 4, 5}, {10, 9, 5, 4}};
    for (const auto& p : points) {
        DoubledToHex(x, y, uint16_t(p[0]), uint16_t(p[1]));
        EXPECT_EQ(x, p[2]) << p[0] << "," << p[1];
        EXPECT_EQ(y, p[3]) << p[0] << "," << p[1];
    }
}

TEST(HexDistance, Cases) {
    for (int16_t d = 0; d < 6; ++d) {
        for (int16_t y : {10, 11}) {
            int16_t nx, ny;
            HexStep(d, 1, 10, y, nx, ny);
            EXPECT_EQ(HexDistance(10, y, nx, ny), 1) << "direction " << d << " row " << y;
        }
    }
    const int16_t cases[][5] = {{10, 10, 11, 11, 2},  {10, 10, 12, 11, 3},  {10, 10, 10, 14, 4},
                                {10, 10, 10, 10, 0},  {10, 10, 20, 10, 10}, {11, 11, 10, 10, 2},
                                {0, 0, 159, 199, 259}};
    for (const auto& c : cases)
        EXPECT_EQ(HexDistance(c[0], c[1], c[2], c[3]), c[4])
            << c[0] << "," << c[1] << " to " << c[2] << "," << c[3];
}

TEST(HexDirectionToward, NeighboursSameHexAndTies) {
    for (int16_t d = 0; d < 6; ++d) {
        int16_t nx, ny;
        HexStep(d, 1, 10, 11, nx, ny);
        EXPECT_EQ(HexDirectionToward(nullptr, 10, 11, nx, ny), d);
    }
    struct Case {
        int16_t x2, y2, dir;
    };
    const Case cases[] = {
        {10, 10, 0}, // same hex
        {10, 12, 1}, // straight south: quadrant diagonal
        {10, 8, 5},  // straight north, dX 0 counts as east
        {11, 11, 0}, // 2|dX| = 3|dY| east-south: east wins
        {8, 11, 2},  // west-south tie: south-west wins
        {8, 9, 3},   // west-north tie: west wins
        {11, 9, 0},  // east-north tie: east wins
        {14, 11, 0}, {6, 9, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexDirectionToward(nullptr, 10, 10, c.x2, c.y2), c.dir) << c.x2 << "," << c.y2;

    int16_t flags[6] = {9, 9, 9, 9, 9, 9};
    EXPECT_EQ(HexDirectionToward(flags, 10, 10, 8, 11), 2);
    const int16_t tie[6] = {0, 0, 1, 1, 0, 0};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(flags[k], tie[k]) << k;
    EXPECT_EQ(HexDirectionToward(flags, 10, 10, 10, 10), 0);
    const int16_t same[6] = {1, 1, 0, 0, 0, 0};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(flags[k], same[k]) << k;
}

// The move code's direction rule: a neighbour gives its own direction; otherwise east or west, turned
// diagonal toward the other hex's row when 0.67 x |dx| < |dy|.
TEST(HexDirection, NeighboursThenEastOrWestTurnedDiagonal) {
    for (int16_t y : {4, 5})
        for (int16_t d = 0; d < 6; ++d) {
            int16_t nx, ny;
            HexStep(d, 1, 5, y, nx, ny);
            EXPECT_EQ(HexDirection(5, y, nx, ny), d) << "row " << y << " direction " << d;
        }
    struct Case {
        int16_t x0, y0, x1, y1, want;
    } cases[] = {
        {5, 10, 5, 6, 4},      // straight north: d is 3 when x0 >= x1, turned north-west
        {5, 6, 5, 10, 2},      // straight south: south-west
        {5, 10, 15, 11, 0},    // east, hardly a row apart
        {15, 11, 5, 10, 3},    // west
        {5, 10, 8, 4, 5},      {5, 10, 8, 16, 1}, {8, 10, 5, 16, 2}, {8, 10, 5, 4, 4},
        {10, 0, 110, 67, 0},   // 0.67 x 100 is a little above 67: not diagonal
        {10, 0, 110, 68, 1},
        {5, 5, 5, 5, 3},       // the same hex is no neighbour: west
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexDirection(c.x0, c.y0, c.x1, c.y1), c.want)
            << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
}

TEST(HexBearing, CompassDegreesClockwiseFromEast) {
    const int16_t cases[][5] = {
        {5, 4, 6, 4, 0},   {5, 4, 4, 4, 180}, {5, 4, 5, 5, 63},    {5, 4, 5, 3, 297}, {5, 4, 4, 5, 117},
        {5, 4, 4, 3, 243}, {5, 4, 5, 4, 0},   {0, 2, 159, 1, 360}, {5, 4, 5, 8, 90},  {5, 8, 5, 4, 270},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HexBearing(c[0], c[1], c[2], c[3]), c[4])
            << c[0] << "," << c[1] << " to " << c[2] << "," << c[3];
    const int16_t table[6] = {0, 63, 117, 180, 243, 297};
    for (int16_t d = 0; d < 6; ++d)
        EXPECT_EQ(DirectionBearing(d), table[d]);
    EXPECT_EQ(DirectionBearing(6), 0);
    EXPECT_EQ(DirectionBearing(-1), 0);
}

TEST(HexAngles, DifferenceWrapAndNormalize) {
    const int16_t diffs[][3] = {{350, 10, 20}, {0, 180, 180},  {10, 350, 20},
                                {360, 0, 0},   {90, 300, 150}, {5, 5, 0}};
    for (const auto& c : diffs)
        EXPECT_EQ(AngleDifference(c[0], c[1]), c[2]) << c[0] << " " << c[1];
    const int16_t wraps[][2] = {{-1, 5}, {6, 0}, {5, 5}, {0, 0}, {-6, 0}, {11, 5}};
    for (const auto& c : wraps)
        EXPECT_EQ(WrapDirection(c[0]), c[1]) << c[0];
    EXPECT_EQ(WrapIndex(-1, 4), 3);
    EXPECT_EQ(WrapIndex(4, 4), 0);
    const int16_t angles[][2] = {{360, 0}, {-1, 359}, {359, 359}, {719, 359}, {-360, 0}};
    for (const auto& c : angles)
        EXPECT_EQ(NormalizeAngle(c[0]), c[1]) << c[0];
}

TEST(IsEdgeHex, OuterRingAndNegatives) {
    gMaxX = 100;
    gMaxY = 80;
    const int16_t cases[][3] = {{0, 5, 1}, {5, 0, 1},  {99, 5, 1}, {98, 5, 0},  {5, 79, 1}, {5, 78, 0},
                                {1, 1, 0}, {-1, 5, 1}, {5, -1, 1}, {-1, -1, 1}, {150, 5, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(IsEdgeHex(c[0], c[1]), c[2] != 0) << c[0] << "," << c[1];
    gMaxX = kMapColumns;
    gMaxY = kMapRows;
}

class SightLine : public ::testing::Test {
  protected:
    void SetUp() override {
        ClearMapData();
        gMaxX = kMapColumns;
        gMaxY = kMapRows;
    }
    void TearDown() override { ClearMapData(); }
    static HexRecord& Hex(int x, int y) { return gBlock[HexIndex(x, y)]; }
};

TEST_F(SightLine, EndsInFirstRowOrColumnOrOffMapAreBlocked) {
    gMaxX = 100;
    gMaxY = 80;
    const int16_t ends[][4] = {{0, 5, 5, 5},   {5, 5, 0, 5},  {5, 0, 5, 5},  {5, 5, 5, 0},  {5, 5, 100, 5},
                               {100, 5, 5, 5}, {5, 5, 5, 80}, {5, 80, 5, 5}, {-3, 5, 5, 5}, {5, 5, 200, 5}};
    for (const auto& e : ends)
        EXPECT_EQ(TraceSightLine(e[0], e[1], 0, e[2], e[3], 0, 500, false), -1);
    EXPECT_EQ(TraceSightLine(99, 79, 0, 95, 75, 0, 500, false), 500); // last column and row are traced
    // A map size beyond the tables never lets a trace index past them.
    gMaxX = 1000;
    gMaxY = 1000;
    EXPECT_EQ(TraceSightLine(5, 5, 0, 160, 5, 0, 500, false), -1);
    EXPECT_EQ(TraceSightLine(5, 5, 0, 159, 199, 0, 500, false), 500);
}

TEST_F(SightLine, EndHexesAreNeverCharged) {
    for (auto [x, y] : {std::pair{10, 10}, {11, 10}, {5, 10}, {9, 10}}) {
        Hex(x, y).smoke = 50;
        Hex(x, y).coverHeight = 5;
        Hex(x, y).sightCost = 40;
    }
    EXPECT_EQ(TraceSightLine(10, 10, 0, 11, 10, 0, 77, false), 77); // adjacent
    EXPECT_EQ(TraceSightLine(5, 10, 0, 9, 10, 0, 300, false), 300 - 3 * 0);
    // Every hex between is charged exactly once, however many steps the line spends in it.
    for (int x = 6; x <= 8; ++x)
        Hex(x, 10).smoke = 4;
    EXPECT_EQ(TraceSightLine(5, 10, 0, 9, 10, 0, 300, false), 300 - 12);
}

TEST_F(SightLine, DiagonalLineEntersTheSteppedHexesOnly) {
    // From (10,10) to (11,13) the line enters (10,11) and (11,12) both ways; the hexes beside it are decoys.
    Hex(10, 11).coverHeight = 5;
    Hex(10, 11).sightCost = 7;
    Hex(11, 12).coverHeight = 5;
    Hex(11, 12).sightCost = 11;
    for (auto [x, y] : {std::pair{11, 11}, {10, 12}, {11, 10}, {10, 13}}) {
        Hex(x, y).coverHeight = 5;
        Hex(x, y).sightCost = 1000;
    }
    EXPECT_EQ(TraceSightLine(10, 10, 0, 11, 13, 0, 100, false), 82);
    EXPECT_EQ(TraceSightLine(11, 13, 0, 10, 10, 0, 100, false), 82);
}

TEST_F(SightLine, HeightRunsAlongTheLine) {
    // From h 0 to h 70 over seven steps the line is at 10, 30 and 50 in (6,10), (7,10) and (8,10).
    Hex(7, 10).elevation = 30;
    EXPECT_EQ(TraceSightLine(5, 10, 0, 9, 10, 70, 300, false), 300);
    Hex(7, 10).elevation = 31; // ground above the line blocks at once, whatever budget is left
    EXPECT_EQ(TraceSightLine(5, 10, 0, 9, 10, 70, 30000, false), -1);
    Hex(7, 10).elevation = 0;
    Hex(8, 10).elevation = 40;
    Hex(8, 10).coverHeight = 10; // top of cover at 50: the line passes at 50, not below
    Hex(8, 10).sightCost = 25;
    EXPECT_EQ(TraceSightLine(5, 10, 0, 9, 10, 70, 300, false), 300);
    Hex(8, 10).coverHeight = 11;
    EXPECT_EQ(TraceSightLine(5, 10, 0, 9, 10, 70, 300, false), 275);
}

TEST_F(SightLine, SmokeCharges) {
    struct Case {
        uint8_t smoke;
        bool seeThrough;
        int16_t cost;
    };
    const Case cases[] = {{101, true, 15}, {101, false, 101}, {102, true, 6}, {30, true, 2},
                          {14, true, 0},   {100, false, 100}, {100, true, 6}};
    for (const Case& c : cases) {
        Hex(7, 10).smoke = c.smoke;
        EXPECT_EQ(TraceSightLine(5, 10, 0, 9, 10, 0, 200, c.seeThrough), 200 - c.cost)
            << int(c.smoke) << " seeThrough " << c.seeThrough;
    }
}

TEST_F(SightLine, StopsOnceTheBudgetRunsOut) {
    Hex(6, 10).smoke = 30;
    Hex(7, 10).smoke = 90;
    EXPECT_EQ(TraceSightLine(5, 10, 0, 9, 10, 0, 20, false), -10); // (7,10) is never charged
    EXPECT_EQ(TraceSightLine(5, 10, 0, 9, 10, 0, 30, false), -90);
}

TEST_F(SightLine, BothWaysRetracesFromTheFullBudget) {
    Hex(7, 10).smoke = 20;
    EXPECT_EQ(TraceSightLineBothWays(5, 10, 9, 10, 0, 0, 100, false), 80);
    Hex(7, 10).smoke = 0;
    Hex(7, 10).elevation = 31; // forward blocked: its result stands
    EXPECT_EQ(TraceSightLineBothWays(5, 10, 9, 10, 0, 70, 100, false), -1);
    // Forward clear (the line climbs past the hill), reverse decides: it falls from 70 and is blocked too.
    Hex(7, 10).elevation = 30;
    EXPECT_EQ(TraceSightLine(5, 10, 0, 9, 10, 70, 100, false), 100);
    EXPECT_EQ(TraceSightLineBothWays(5, 10, 9, 10, 0, 70, 100, false),
              TraceSightLine(9, 10, 70, 5, 10, 0, 100, false));
}

TEST(BuildLinePoints, WindowOfSixHundredFortyPoints) {
    EXPECT_EQ(BuildLinePoints(0, 0, 1000, 10, 0), 1000);
    EXPECT_EQ(gLinePoints[0].x, 1); // the start point is never stored
    EXPECT_EQ(gLinePoints[639].x, 640);
    EXPECT_EQ(BuildLinePoints(0, 0, 1000, 10, 500), 1000);
    EXPECT_EQ(gLinePoints[0].x, 501);
    EXPECT_EQ(gLinePoints[499].x, 1000); // the end point is the last point stored
    EXPECT_EQ(gLinePoints[499].y, 10);
    gLinePoints[0] = {-7, -7};
    EXPECT_EQ(BuildLinePoints(30, 40, 30, 40, 0), 0);
    EXPECT_EQ(gLinePoints[0].x, -7);
    EXPECT_EQ(BuildLinePoints(10, 10, 6, 18, 0), 8);
    EXPECT_EQ(gLinePoints[7].x, 6);
    EXPECT_EQ(gLinePoints[7].y, 18);
    EXPECT_EQ(gLinePoints[0].y, 11);
}

} // namespace
