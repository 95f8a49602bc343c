#include "game/turn/radius.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "game/shell/hexgeom.h"
#include "game/turn/movecost.h"
#include "game/turn/pathfind.h"
#include "game/turn/turnfixture.h"

namespace {

using namespace turntest;

int MarkedReachable() {
    int n = 0;
    for (int x = 0; x < gMaxX; ++x)
        for (int y = 0; y < gMaxY; ++y)
            n += gBlock[HexIndex(x, y)].displayMark == 0;
    return n;
}

// The most points left at every hex by repeated relaxation over the same rules (a step needs the
// points for its cost, except the first step of a unit that has not moved), to compare with the
// flood's result.
std::vector<int16_t> RelaxedPoints(int16_t unit, int16_t points, int16_t firstStep) {
    std::vector<int16_t> best(kHexCount, -1);
    const int16_t x0 = gLoc[unit].x, y0 = gLoc[unit].y;
    best[HexIndex(x0, y0)] = points;
    for (bool changed = true; changed;) {
        changed = false;
        for (int16_t x = 1; x < gMaxX - 1; ++x)
            for (int16_t y = 1; y < gMaxY - 1; ++y) {
                const int16_t p = best[HexIndex(x, y)];
                if (p < 1) continue;
                for (int16_t d = 0; d < 6; ++d) {
                    int16_t nx, ny;
                    HexStep(d, 1, x, y, nx, ny);
                    if (nx < 1 || nx >= gMaxX - 1 || ny < 1 || ny >= gMaxY - 1) continue;
                    gCostFromHex = {1, x, y};
                    const int32_t cost = MoveCost(nx, ny, unit, 0);
                    const bool first = x == x0 && y == y0 && p == firstStep;
                    if (!(cost <= p || (first && cost < kImpassable))) continue;
                    const int16_t left = int16_t(std::max<int32_t>(0, p - cost));
                    int16_t& b = best[HexIndex(nx, ny)];
                    if (left > b) {
                        b = left;
                        changed = true;
                    }
                }
            }
    }
    gCostFromHex.active = 0;
    return best;
}

// The flood as it was first written: a walk that steps into the first neighbour it can improve,
// keeps the route it follows on a stack and backs up when no neighbour gains. Run after
// MarkMovementRadius, on the unit counts it built; what the flood must still give, hex for hex.
struct WalkResult {
    std::vector<int16_t> points;
    std::vector<uint8_t> reached;
};
WalkResult WalkingFlood(int16_t unit, int16_t points, int16_t firstStep) {
    struct Entry {
        int16_t x, y, points;
    };
    WalkResult r{std::vector<int16_t>(kHexCount, -1), std::vector<uint8_t>(kHexCount, 0)};
    std::vector<Entry> stack(kHexCount + 1);
    std::optional<KnownChargeScope> charges;
    if (IsComputerSide(gUnit[unit].side)) charges.emplace(gUnit[unit].side);
    int32_t depth = 0;
    int16_t x = gLoc[unit].x, y = gLoc[unit].y;
    r.points[size_t(HexIndex(x, y))] = points;
    for (;;) {
        stack[size_t(depth++)] = {x, y, points};
        bool stepped = false;
        for (int16_t d = 0; d < 6 && points >= 1; ++d) {
            int16_t nx, ny;
            HexStep(d, 1, x, y, nx, ny);
            if (nx < 1 || nx >= gMaxX - 1 || ny < 1 || ny >= gMaxY - 1) continue;
            gCostFromHex = {1, x, y};
            const int32_t cost = MoveCost(nx, ny, unit, 0);
            const size_t n = size_t(HexIndex(nx, ny));
            const int16_t best = r.points[n];
            if ((points - cost > best || best == -1) &&
                (cost <= points || (points == firstStep && cost < kImpassable))) {
                points = int16_t(std::max<int32_t>(0, points - cost));
                r.points[n] = points;
                r.reached[n] = 1;
                x = nx;
                y = ny;
                stepped = true;
                break;
            }
        }
        if (stepped) continue;
        --depth;
        if (depth == 0) break;
        const Entry& e = stack[size_t(--depth)];
        x = e.x;
        y = e.y;
        points = e.points;
    }
    gCostFromHex.active = 0;
    return r;
}

class RadiusTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetTurnBattle(); }
};

TEST_F(RadiusTest, OpenGroundReachesByDistance) {
    UnitRecord& u = PutUnit(0, 0, 1, 20, 20);
    u.speed = 10;
    MarkMovementRadius(0);
    for (int16_t x = 0; x < gMaxX; ++x)
        for (int16_t y = 0; y < gMaxY; ++y) {
            const int16_t d = HexDistance(20, 20, x, y);
            const bool reach = d >= 1 && d <= 5;
            EXPECT_EQ(+Hex(x, y).displayMark, reach ? 0 : 1) << x << "," << y;
            if (reach) {
                EXPECT_EQ(gRadiusPoints[HexIndex(x, y)], 10 - 2 * d) << x << "," << y;
            }
        }
    EXPECT_EQ(gRadiusPoints[HexIndex(20, 20)], 10);
    EXPECT_EQ(gCostFromHex.active, 0);
    // Moved already: the points left count.
    u.movesUsed = 6;
    MarkMovementRadius(0);
    EXPECT_EQ(MarkedReachable(), 18);
}

// A unit that has not moved may always make its first step unless the hex is impassable; once it
// has moved it needs the points.
TEST_F(RadiusTest, TheFirstHexOfAnUnmovedUnitCountsWhateverItsCost) {
    UnitRecord& u = PutUnit(0, 0, 13, 20, 20);
    u.speed = 3;
    for (int16_t d = 0; d < 6; ++d) {
        int16_t x, y;
        HexStep(d, 1, 20, 20, x, y);
        Hex(x, y).flags = d == 3 ? kHexImpassable : kHexTrench; // 18 for a tank
    }
    MarkMovementRadius(0);
    EXPECT_EQ(gRadiusHexCount, 5);
    EXPECT_EQ(MarkedReachable(), 5);
    EXPECT_EQ(+Hex(21, 20).displayMark, 0);
    EXPECT_EQ(gRadiusPoints[HexIndex(21, 20)], 0);
    EXPECT_EQ(+Hex(19, 20).displayMark, 1); // impassable
    u.speed = 4;
    u.movesUsed = 1;
    MarkMovementRadius(0);
    EXPECT_EQ(MarkedReachable(), 0);
}

TEST_F(RadiusTest, NoReachForPinnedFootRetreatingUnitsOrNoPoints) {
    UnitRecord& u = PutUnit(0, 0, 1, 20, 20);
    u.status = kStatusPinned;
    MarkMovementRadius(0);
    EXPECT_EQ(MarkedReachable(), 0);
    u.status = kStatusRetreating;
    MarkMovementRadius(0);
    EXPECT_EQ(MarkedReachable(), 0);
    u.status = kStatusReady;
    u.movesUsed = 10;
    MarkMovementRadius(0);
    EXPECT_EQ(MarkedReachable(), 0);
    // A pinned vehicle still moves.
    UnitRecord& tank = PutUnit(1, 0, 13, 10, 10);
    tank.status = kStatusPinned;
    MarkMovementRadius(1);
    EXPECT_GT(MarkedReachable(), 0);
}

TEST_F(RadiusTest, ThePreferenceOffClearsEveryMark) {
    PutUnit(0, 0, 1, 20, 20);
    Hex(3, 3).displayMark = 1;
    gPref.PREF_MOVE_RADIUS = 0;
    MarkMovementRadius(0);
    EXPECT_EQ(MarkedReachable(), 40 * 40);
}

TEST_F(RadiusTest, AnAircraftReachesEveryHexWithinItsPoints) {
    UnitRecord& u = PutUnit(0, 0, 44, 20, 20);
    u.speed = 7;
    Hex(22, 20).flags = kHexImpassable;
    MarkMovementRadius(0);
    for (int16_t x = 0; x < gMaxX; ++x)
        for (int16_t y = 0; y < gMaxY; ++y)
            EXPECT_EQ(+Hex(x, y).displayMark, HexDistance(20, 20, x, y) <= 7 ? 0 : 1) << x << "," << y;
}

// A unit afloat counts its swim speed.
TEST_F(RadiusTest, AUnitAfloatUsesItsSwimSpeed) {
    for (int16_t x = 1; x < 39; ++x)
        for (int16_t y = 1; y < 39; ++y) {
            Hex(x, y).flags = kHexWater;
            Hex(x, y).elevation = -3;
        }
    UnitRecord& u = PutUnit(0, 0, 33, 20, 20);
    u.speed = 20;
    u.swimSpeed = 3;
    MarkMovementRadius(0);
    EXPECT_EQ(MarkedReachable(), 6 + 12 + 18); // 1 a hex afloat
}

// A fast unit along a corridor 255 hexes long on the largest map reaches its far end: the flood's
// stack is not cut short at 222 entries.
TEST_F(RadiusTest, AFastUnitReachesTheEndOfALongCorridor) {
    ResetTurnBattle(160, 200);
    for (int16_t x = 0; x < 160; ++x)
        for (int16_t y = 0; y < 200; ++y)
            Hex(x, y).flags = kHexImpassable;
    std::vector<PathHex> corridor;
    for (int16_t x = 2; x <= 158; ++x)
        corridor.push_back({x, 100});
    for (int16_t y = 101; y <= 198; ++y)
        corridor.push_back({158, y});
    for (const PathHex& h : corridor)
        Hex(h.x, h.y).flags = kHexRoad;
    Hex(1, 100).flags = kHexRoad;
    UnitRecord& u = PutUnit(0, 0, 13, 1, 100);
    u.speed = 255;
    MarkMovementRadius(0);
    EXPECT_EQ(gRadiusHexCount, int(corridor.size()));
    for (const PathHex& h : corridor)
        EXPECT_EQ(+Hex(h.x, h.y).displayMark, 0) << h.x << "," << h.y;
    EXPECT_EQ(gRadiusPoints[HexIndex(158, 198)], 0);
}

// A fast unit on open roads floods a large map: the count holds each hex reached once, so it
// cannot wrap however often better routes reach a hex again.
TEST_F(RadiusTest, TheCountOfALargeFloodDoesNotWrap) {
    ResetTurnBattle(100, 100);
    for (int16_t x = 0; x < 100; ++x)
        for (int16_t y = 0; y < 100; ++y)
            Hex(x, y).flags = kHexRoad;
    UnitRecord& u = PutUnit(0, 0, 13, 50, 50);
    u.speed = 255;
    MarkMovementRadius(0);
    EXPECT_EQ(int(gRadiusHexCount), 98 * 98 - 1);
    EXPECT_EQ(MarkedReachable(), 98 * 98 - 1) << "every inner hex but the unit's own";
}

// On mixed ground with slopes, roads and crowds the flood finds the most points left at every hex.
TEST_F(RadiusTest, TheFloodFindsTheBestPointsOnMixedGround) {
    const uint32_t kinds[] = {0,
                              0,
                              kHexTrees,
                              kHexRough,
                              kHexRoad,
                              kHexMud,
                              kHexSlope | kHexRoad,
                              kHexSlope,
                              kHexImpassable,
                              kHexStream};
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        ResetTurnBattle();
        SeedRandom(seed);
        for (int16_t x = 0; x < 40; ++x)
            for (int16_t y = 0; y < 40; ++y) {
                Hex(x, y).flags = kinds[RandomBelow(10)];
                Hex(x, y).elevation = int16_t(RandomBelow(4) * 10);
            }
        const uint8_t cls = seed % 2 ? 13 : 1;
        UnitRecord& u = PutUnit(0, 0, cls, 20, 20);
        u.speed = uint8_t(12 + 4 * seed);
        if (seed == 3) u.movesUsed = 2;
        const int16_t points = int16_t(u.speed - u.movesUsed);
        const std::vector<int16_t> expected =
            RelaxedPoints(0, points, u.movesUsed == 0 ? points : int16_t(-1));
        MarkMovementRadius(0);
        for (int16_t x = 1; x < 39; ++x)
            for (int16_t y = 1; y < 39; ++y) {
                if (x == 20 && y == 20) continue;
                const int16_t e = expected[HexIndex(x, y)];
                ASSERT_EQ(gRadiusPoints[HexIndex(x, y)], e) << "seed " << seed << " at " << x << "," << y;
                ASSERT_EQ(Hex(x, y).displayMark, e >= 0 ? 0 : 1)
                    << "seed " << seed << " at " << x << "," << y;
            }
    }
}

// Against the walking flood on mixed ground with slopes on roads (whose cost depends on the hex
// stepped from), crowds, mines, wire and charges, for human and computer sides, moved and unmoved
// units and fast ones: the same marks and the same points at every hex.
TEST_F(RadiusTest, MarksWhatTheWalkingFloodMarks) {
    const uint32_t kinds[] = {0,          0,
                              kHexTrees,  kHexRough,
                              kHexRoad,   kHexRoad | kHexSlope,
                              kHexSlope,  kHexSlope | kHexTrees,
                              kHexMud,    kHexImpassable,
                              kHexStream, kHexWater,
                              kHexField};
    int reached = 0;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        ResetTurnBattle(48, 44);
        SeedRandom(seed);
        for (int16_t x = 0; x < gMaxX; ++x)
            for (int16_t y = 0; y < gMaxY; ++y) {
                HexRecord& h = Hex(x, y);
                h.flags = kinds[RandomBelow(int16_t(std::size(kinds)))];
                h.elevation = int16_t(RandomBelow(4) * 10);
                if (h.flags & kHexWater) h.elevation = int16_t(RandomBelow(2) ? -1 : -3);
                if (RandomBelow(50) == 0) gWire[HexIndex(x, y)] = 1;
                if (RandomBelow(70) == 0) gMine[HexIndex(x, y)] = gMineDetect[HexIndex(x, y)] = 1;
            }
        const uint8_t classes[] = {1, 13, 27, 83, 33, 13};
        UnitRecord& u = PutUnit(0, int16_t(seed % 2), classes[seed % std::size(classes)], 24, 22);
        u.speed = uint8_t(10 + 5 * seed);
        if (seed % 4 == 1) u.movesUsed = 3;
        if (u.moveClass == kMoveFoot) u.speed = uint8_t(u.speed / 2);
        for (int16_t k = 1; k < 30; ++k) {
            PutUnit(k, int16_t(RandomBelow(2)), k % 7 == 0 ? kClassDemolition : 13,
                    int16_t(1 + RandomBelow(int16_t(gMaxX - 2))),
                    int16_t(1 + RandomBelow(int16_t(gMaxY - 2))));
            if (RandomBelow(4) == 0) gUnit[k].status = kStatusDestroyed;
            gLoc[k].hidden = uint8_t(RandomBelow(2));
        }
        gCompSide = uint16_t(seed % 4);
        const int16_t points = int16_t(u.speed - u.movesUsed);
        MarkMovementRadius(0);
        const WalkResult walk = WalkingFlood(0, points, u.movesUsed == 0 ? points : int16_t(-1));
        int marked = 0;
        for (int16_t x = 0; x < gMaxX; ++x)
            for (int16_t y = 0; y < gMaxY; ++y) {
                const size_t i = size_t(HexIndex(x, y));
                ASSERT_EQ(gRadiusPoints[i], walk.points[i]) << "seed " << seed << " at " << x << "," << y;
                ASSERT_EQ(Hex(x, y).displayMark, walk.reached[i] ? 0 : 1)
                    << "seed " << seed << " at " << x << "," << y;
                marked += walk.reached[i];
            }
        EXPECT_EQ(gRadiusHexCount, marked);
        reached += marked;
    }
    EXPECT_GT(reached, 3000);
}

} // namespace
