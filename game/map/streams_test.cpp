#include "game/map/streams.h"

#include <cstdlib>
#include <optional>
#include <vector>

#include "game/map/lines.h"
#include "game/map/mapbuild_testmap.h"
#include "game/map/scriptedrandom_fixture.h"
#include "game/shell/hexgeom.h"

namespace {

using maptest::DrawKind;
using maptest::ScriptedRandom;

class Streams : public TestMap {
  protected:
    // Draws for a network on a 60 x 60 temperate map at level 5 (first objective at column 55) whose
    // one stream starts on the left edge at row 31 heading east and never bends on its own: `fork`
    // says whether it forks at its first hex that may, `toPond` whether the draw before each stream
    // (also the turn draw, where below 50 keeps the heading) sends a pending fork into a pond.
    static ScriptedRandom::Responder NetworkDraws(bool fork, bool toPond) {
        return [fork, toPond](DrawKind k, int32_t n) -> std::optional<int32_t> {
            if (k == DrawKind::OneTo) return n;
            switch (n) {
            case 2:
                return 1; // streams go on; right forks; no turn at random
            case 50:
                return 25; // the random start (30, 30), moved to row 31
            case 4:
                return 0; // the left edge; the pond's lake rolls
            case 3:
                return 1; // heading east
            case 99:
                return toPond ? 0 : 70;
            case 10:
                return fork ? 0 : 9;
            case 1000:
                return 999; // the bank terrain never changes
            case 20:
                return 19; // no bank painted
            case 250:
                return 249; // no marsh
            default:
                return 0; // the level draw (not 1), base tiles, the pond's shore rolls
            }
        };
    }
    static void NetworkMap() {
        Reset(60, 60);
        gScenario.vhX[0] = 55;
        gStreamLevel = 0;
    }
    static bool IsStream(int x, int y) { return (H(x, y).flags & kHexStream) != 0; }
};

TEST_F(Streams, StreamCrossesRoadsAndLeavesPlainWaterAlone) {
    H(12, 10).flags = kHexRoad;
    Layer(gRoad, 12, 10) = RoadPieceTile(936);
    Water(15, 10, 15, 10);
    H(9, 10).flags = kHexTrees;
    EXPECT_EQ(BuildStream(5, 10, 20, 10, -1), 0);
    EXPECT_EQ(+H(12, 10).flags, kHexStream);
    EXPECT_EQ(+H(12, 10).elevation, -2);
    EXPECT_EQ(Layer(gRoad, 12, 10), RoadPieceTile(936));
    EXPECT_EQ(Layer(gRiver, 12, 10), StreamTileNumber(133));
    EXPECT_EQ(+H(9, 10).flags, kHexStream);
    EXPECT_EQ(+H(15, 10).flags, kHexWater);
    EXPECT_EQ(Layer(gRiver, 15, 10), kNoTile);
    // Both ends are fitted to the stream: dead ends through their one arm.
    EXPECT_EQ(Layer(gRiver, 5, 10), StreamTileNumber(133));
    EXPECT_EQ(Layer(gRiver, 20, 10), StreamTileNumber(133));
    EXPECT_EQ(gTownBlocks[(12 / 10) * 8 + 10 / 10], 3);
}

TEST_F(Streams, StreamLeavingTheMapIsRefused) {
    EXPECT_EQ(BuildStream(5, 5, 5, -20, -1), -1);
    EXPECT_EQ(BuildStream(25, 5, 60, 5, -1), -1);
}

TEST_F(Streams, RiverCourseRunsFromTopToBottom) {
    Reset(40, 60);
    LayRiverCourse();
    bool top = false, bottom = false;
    for (int x = 0; x < gMaxX; ++x) {
        top = top || (H(x, 1).flags & kHexStream);
        bottom = bottom || (H(x, gMaxY - 2).flags & kHexStream);
    }
    EXPECT_TRUE(top);
    EXPECT_TRUE(bottom);
}

TEST_F(Streams, NetworkStaysOnTheMapAndEnds) {
    int laid = 0;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        Reset(100, 100);
        gScenario.vhX[0] = 50;
        gStreamLevel = 5;
        SeedRandom(seed);
        GenerateStreams(6);
        for (int x = 0; x < kMapColumns; ++x)
            for (int y = 0; y < kMapRows; ++y) {
                if (!(H(x, y).flags & (kHexStream | kHexWater | kHexSwamp))) continue;
                ASSERT_LT(x, gMaxX);
                ASSERT_LT(y, gMaxY);
                ++laid;
            }
    }
    EXPECT_GT(laid, 0);
}

TEST_F(Streams, SettlingMakesAboutOneStreamHexInTenAFord) {
    for (int x = 1; x <= 28; ++x)
        for (int y = 1; y <= 28; ++y) {
            H(x, y).flags = kHexStream | kHexSlope;
            H(x, y).elevation = -2;
        }
    H(3, 3).flags = kHexStream | kHexStoneBridge;
    H(0, 5).flags = kHexStream;
    H(0, 5).elevation = 12;
    H(29, 29).flags = kHexWoodenBuilding;
    SettleStreamHexes();
    int fords = 0;
    for (int x = 1; x <= 28; ++x)
        for (int y = 1; y <= 28; ++y) {
            fords += H(x, y).elevation == -1;
            EXPECT_EQ(+H(x, y).flags & kHexSlope, 0u);
        }
    EXPECT_GT(fords, 784 * 6 / 100);
    EXPECT_LT(fords, 784 * 14 / 100);
    EXPECT_EQ(+H(3, 3).elevation, -2);
    EXPECT_EQ(+H(0, 5).elevation, -1);
    EXPECT_EQ(+H(29, 29).coverHeight, 15);
    EXPECT_EQ(+H(29, 29).sightCost, 100);
}

TEST_F(Streams, BanksFollowTheStreamLevel) {
    gStreamLevel = 20; // every neighbour wins its draw
    Water(11, 10, 11, 10);
    Layer(gRiver, 9, 10) = 55;
    PaintStreamBanks(10, 10, 333, 333, 5);
    EXPECT_EQ(Id(9, 10), 333);
    EXPECT_EQ(+H(9, 10).elevation, -2);
    EXPECT_EQ(+H(9, 10).flags, kHexSwamp);
    EXPECT_EQ(Layer(gRiver, 9, 10), kNoTile);
    EXPECT_EQ(Id(11, 10), kTerrainWater); // water is not painted
    PaintStreamBanks(20, 20, 5, 333, 5);
    EXPECT_EQ(+H(21, 20).flags, kHexRough);
}

// The network forks at its first hex with room (column 10): a right fork piece there, the main
// stream on eastward, and the second stream is the branch from the fork heading south-east. Two
// streams and no more.
TEST_F(Streams, NetworkForksOnceAndLaysTwoStreams) {
    NetworkMap();
    ScriptedRandom draws;
    draws.Respond(NetworkDraws(true, false));
    GenerateStreams(5);
    EXPECT_EQ(Layer(gRiver, 10, 31), StreamTileNumber(161));
    std::vector<std::pair<int, int>> branch;
    int16_t bx = 10, by = 31;
    for (;;) {
        HexStep(1, 1, bx, by, bx, by);
        if (by >= 59) break;
        branch.push_back({bx, by});
    }
    for (int x = 0; x < 60; ++x)
        for (int y = 0; y < 60; ++y) {
            bool expected = y == 31 && x <= 58;
            for (auto [px, py] : branch)
                expected = expected || (x == px && y == py);
            EXPECT_EQ(IsStream(x, y), expected) << x << "," << y;
        }
    EXPECT_EQ(Layer(gRiver, 11, 32), StreamTileNumber(134));
}

// With the draw before the second stream below 50, the fork ends in a pond round the fork hex:
// radius RandomOneTo(7) + level / 2 + 3 = 10 (the level is 0 after a fork), a lake within 5 (with the
// lake rolls at 0) and every stream hex in the lake's square; no branch.
TEST_F(Streams, ForkEndsInAPond) {
    NetworkMap();
    ScriptedRandom draws;
    draws.Respond(NetworkDraws(true, true));
    GenerateStreams(5);
    for (int x = 0; x < 60; ++x)
        for (int y = 0; y < 60; ++y) {
            const int d = HexDistance(10, 31, int16_t(x), int16_t(y));
            if (d <= 5) {
                EXPECT_EQ(+H(x, y).flags, kHexWater) << x << "," << y;
                EXPECT_EQ(Id(x, y), kTerrainWater);
                EXPECT_EQ(+H(x, y).elevation, -3);
            }
            if (y > 31 && d > 5) {
                EXPECT_FALSE(IsStream(x, y)) << "no branch: " << x << "," << y;
            }
        }
    EXPECT_EQ(+H(18, 31).flags, kHexWater); // a stream hex at the edge of the lake's square
    EXPECT_TRUE(IsStream(19, 31));
}

// A pond in the battle area is small (radius 4: only the stream hexes within two hexes become water),
// and its RandomOneTo(7) is drawn all the same: the rule writes the draw before the exception.
TEST_F(Streams, PondInTheBattleAreaIsSmallAfterItsDraw) {
    NetworkMap();
    gBlockPlan[BlockCell(10, 31)] = 1;
    ScriptedRandom draws;
    draws.Respond(NetworkDraws(true, true));
    GenerateStreams(5);
    EXPECT_EQ(draws.Count(DrawKind::OneTo, 7), 1);
    EXPECT_EQ(+H(10, 31).flags, kHexWater);
    for (int x = 0; x < 60; ++x)
        for (int y = 0; y < 60; ++y)
            if (H(x, y).flags & kHexWater) {
                EXPECT_LE(std::abs(x - 10), 2) << x << "," << y;
                EXPECT_LE(std::abs(y - 31), 2) << x << "," << y;
            }
}

// A network stream that meets an earlier stream's piece, away from the last pond's row and column,
// ends in a pond there.
TEST_F(Streams, StreamMeetingAnEarlierStreamEndsInAPond) {
    NetworkMap();
    Layer(gRiver, 30, 31) = StreamTileNumber(134);
    ScriptedRandom draws;
    draws.Respond(NetworkDraws(false, false));
    GenerateStreams(5);
    EXPECT_EQ(+H(30, 31).flags, kHexWater);
    for (int x = 41; x < 60; ++x)
        EXPECT_FALSE(IsStream(x, 31)) << x;
    EXPECT_TRUE(IsStream(15, 31));
}

// The chance of no streams is drawn before the level is looked at: level 0 still draws its
// RandomOneTo(3) (outside the jungle) and then lays nothing.
TEST_F(Streams, LevelZeroStillDrawsItsChance) {
    for (uint8_t region : {uint8_t(2), uint8_t(3)}) {
        Reset(60, 60);
        gScenario.region = region;
        ScriptedRandom draws;
        draws.Respond([](DrawKind, int32_t) { return std::optional<int32_t>(2); });
        GenerateStreams(0);
        ASSERT_EQ(draws.Log().size(), region == 3 ? 0u : 1u) << int(region);
        if (region != 3) {
            EXPECT_EQ(draws.Log()[0].kind, DrawKind::OneTo);
            EXPECT_EQ(draws.Log()[0].bound, 3);
        }
        for (int x = 0; x < 60; ++x)
            for (int y = 0; y < 60; ++y)
                ASSERT_FALSE(IsStream(x, y));
    }
}

// A stream laid across another stops where it meets it: its builder returns -1 and the first
// stream's piece stays.
TEST_F(Streams, StreamAcrossAStreamStopsThere) {
    ASSERT_NE(BuildStream(15, 3, 15, 26, -1), -1);
    const int16_t piece = Layer(gRiver, 15, 14);
    EXPECT_GE(StreamPieceIndex(piece), 0);
    EXPECT_EQ(BuildStream(5, 14, 25, 14, -1), -1);
    EXPECT_EQ(Layer(gRiver, 15, 14), piece);
    for (int x = 16; x <= 25; ++x)
        EXPECT_FALSE(IsStream(x, 14)) << x;
    EXPECT_TRUE(IsStream(14, 14));
}

// The sector grid has 8 block rows: a stream at rows 80 and below claims no sector (row 85 would
// have been column 1's first block).
TEST_F(Streams, StreamsBelowRow79ClaimNoSector) {
    Reset(40, 120);
    EXPECT_NE(BuildStream(5, 82, 5, 100, -1), -1);
    for (int k = 0; k < kBlockGridCells; ++k)
        EXPECT_EQ(gTownBlocks[k], 0) << "cell " << k;
    ASSERT_NE(BuildStream(5, 60, 5, 75, -1), -1);
    EXPECT_EQ(gTownBlocks[BlockCell(5, 70)], 3);
}

} // namespace
