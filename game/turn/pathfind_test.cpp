#include "game/turn/pathfind.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/forces/mapobjects.h"
#include "game/forces/unitclass.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"
#include "game/turn/turnfixture.h"

namespace {

using namespace turntest;

// The search as written, over a list kept sorted by points (a new node before the older nodes of
// its points, the last node taken first), without a cap on the list and never through a hex the
// unit cannot enter: what FindPath must answer, entry for entry.
struct RefNode {
    int16_t x, y, points, direction;
};
int16_t ReferenceFindPath(int16_t unit, int16_t points, int16_t x0, int16_t y0, int16_t x1, int16_t y1,
                          std::vector<PathHex>& route, int32_t* takenOut = nullptr) {
    route.clear();
    if (x0 == x1 && y0 == y1) return 0;
    if (IsEdgeHex(x0, y0) || IsEdgeHex(x1, y1)) return -1;
    if (HexDistance(x0, y0, x1, y1) == 1) {
        if (MoveCost(x1, y1, unit, 0) >= kImpassable) return -1;
        route.push_back({x1, y1});
        return 1;
    }
    std::vector<int16_t> best(kHexCount, -1);
    std::vector<uint8_t> dir(kHexCount, 0);
    BuildOccupancyMap(gCurrentPlayer);
    std::vector<RefNode> list{{x0, y0, points, 0}};
    int32_t taken = 0;
    bool reached = false;
    while (!list.empty() && taken < 32000) {
        const RefNode node = list.back();
        list.pop_back();
        ++taken;
        const int idx = HexIndex(node.x, node.y);
        if (best[idx] > node.points) continue;
        best[idx] = node.points;
        dir[idx] = uint8_t(node.direction);
        if (node.x == x1 && node.y == y1) {
            reached = true;
            break;
        }
        for (int16_t d = 0; d < 6; ++d) {
            int16_t nx, ny;
            HexStep(d, 1, node.x, node.y, nx, ny);
            if (nx < 1 || nx >= gMaxX - 1 || ny < 1 || ny >= gMaxY - 1) continue;
            const int16_t cost = MoveCost(nx, ny, unit, 0);
            if (cost >= kImpassable) continue;
            const int remaining = node.points - cost;
            const int n = HexIndex(nx, ny);
            if (remaining <= best[n]) continue;
            best[n] = int16_t(remaining);
            auto at = std::lower_bound(list.begin(), list.end(), remaining,
                                       [](const RefNode& a, int p) { return a.points < p; });
            list.insert(at, RefNode{nx, ny, int16_t(remaining), d});
        }
    }
    if (takenOut) *takenOut = taken;
    if (!reached) return -1;
    int16_t x = x1, y = y1;
    while ((x != x0 || y != y0) && route.size() < size_t(kPathStepCount)) {
        route.push_back({x, y});
        HexStep(WrapDirection(int16_t(dir[HexIndex(x, y)] + 3)), 1, x, y, x, y);
        if (IsEdgeHex(x, y)) return -1;
    }
    return int16_t(route.size());
}

std::vector<PathHex> Route(int16_t n) {
    return std::vector<PathHex>(gPathSteps, gPathSteps + std::max<int16_t>(n, 0));
}

bool Same(const std::vector<PathHex>& a, const std::vector<PathHex>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
    return true;
}

bool RouteContains(int16_t n, int16_t x, int16_t y) {
    for (int16_t i = 0; i < n; ++i)
        if (gPathSteps[i].x == x && gPathSteps[i].y == y) return true;
    return false;
}

// Every entry a neighbour of the one before, the first the goal, the last a neighbour of the start.
void ExpectConnected(int16_t n, int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    ASSERT_GT(n, 0);
    EXPECT_EQ(gPathSteps[0].x, x1);
    EXPECT_EQ(gPathSteps[0].y, y1);
    for (int16_t i = 1; i < n; ++i)
        EXPECT_EQ(HexDistance(gPathSteps[i - 1].x, gPathSteps[i - 1].y, gPathSteps[i].x, gPathSteps[i].y), 1)
            << i;
    EXPECT_EQ(HexDistance(gPathSteps[n - 1].x, gPathSteps[n - 1].y, x0, y0), 1);
}

class PathTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetTurnBattle(); }
};

TEST_F(PathTest, StartGoalAndEdges) {
    PutUnit(0, 0, 1, 10, 10);
    EXPECT_EQ(FindPath(0, kPathSearchPoints, 10, 10, 10, 10), 0);
    EXPECT_EQ(FindPath(0, kPathSearchPoints, 0, 10, 10, 10), -1);
    EXPECT_EQ(FindPath(0, kPathSearchPoints, 10, 10, 10, 39), -1);
    EXPECT_EQ(FindPath(0, kPathSearchPoints, 10, 10, 39, 10), -1);
    EXPECT_EQ(FindPath(0, kPathSearchPoints, 10, 10, -3, 10), -1);
}

// A neighbour goal is the route whenever its cost is below 19999, whatever the points.
TEST_F(PathTest, NeighbourGoal) {
    PutUnit(0, 0, 13, 10, 10);
    Hex(11, 10).flags = kHexMud;
    EXPECT_EQ(FindPath(0, 0, 10, 10, 11, 10), 1);
    EXPECT_EQ(gPathSteps[0].x, 11);
    EXPECT_EQ(gPathSteps[0].y, 10);
    Hex(11, 10).flags = kHexImpassable;
    EXPECT_EQ(FindPath(0, kPathSearchPoints, 10, 10, 11, 10), -1);
}

// A route exactly as long as the points allow is found; one point less is no route.
TEST_F(PathTest, TheBudgetBoundsTheSearch) {
    PutUnit(0, 0, 1, 10, 10);
    EXPECT_EQ(FindPath(0, 6, 10, 10, 13, 10), 3);
    EXPECT_EQ(gPathPoints[HexIndex(13, 10)], 0);
    EXPECT_EQ(FindPath(0, 5, 10, 10, 13, 10), -1);
    EXPECT_EQ(FindPath(0, -1, 10, 10, 13, 10), -1);
}

// Worked by hand. From (10,10) to (11,11) two routes of two steps: east then south-east, and
// south-east then east. Both first hexes enter the open list from the start with equal points,
// the east one first, so it is taken first and the goal's entry step comes from it. Made dearer,
// the east hex loses.
TEST_F(PathTest, EqualRoutesGoToTheNodeInsertedFirst) {
    PutUnit(0, 0, 1, 10, 10);
    ASSERT_EQ(HexDistance(10, 10, 11, 11), 2);
    ASSERT_EQ(FindPath(0, kPathSearchPoints, 10, 10, 11, 11), 2);
    EXPECT_EQ(gPathSteps[1].x, 11);
    EXPECT_EQ(gPathSteps[1].y, 10);
    EXPECT_EQ(gPathDirection[HexIndex(11, 11)], 1);
    EXPECT_EQ(gPathPoints[HexIndex(11, 11)], kPathSearchPoints - 4);
    Hex(11, 10).flags = kHexTrees; // 3 for foot
    ASSERT_EQ(FindPath(0, kPathSearchPoints, 10, 10, 11, 11), 2);
    EXPECT_EQ(gPathSteps[1].x, 10);
    EXPECT_EQ(gPathSteps[1].y, 11);
    EXPECT_EQ(gPathDirection[HexIndex(11, 11)], 0);
}

// A search after a change its writer noted sees it; a debug build stops at the first search after
// a change nobody noted, which would leave a kept cost stale.
TEST_F(PathTest, ASearchSeesANotedChangeAndStopsAtAnUnnotedOne) {
    PutUnit(0, 0, 13, 10, 10);
    ASSERT_EQ(FindPath(0, kPathSearchPoints, 10, 10, 14, 10), 4);
    SetHexDragon(HexIndex(12, 10), 1); // a tank cannot cross dragon's teeth
    SetHexDragon(HexIndex(11, 10), 1);
    SetHexDragon(HexIndex(13, 10), 1);
    const int16_t steps = FindPath(0, kPathSearchPoints, 10, 10, 14, 10);
    ASSERT_GT(steps, 4);
    for (int16_t s = 0; s < steps; ++s)
        EXPECT_EQ(gDragon[HexIndex(gPathSteps[s].x, gPathSteps[s].y)], 0) << "step " << s;
#ifndef NDEBUG
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            gWire[HexIndex(20, 20)] = 1;
            FindPath(0, kPathSearchPoints, 10, 10, 14, 10);
        },
        "gWire changed with no note");
#endif
}

// A goal that can only be reached across impassable ground has no route: not across one line, not
// across two.
TEST_F(PathTest, NeverThroughImpassableHexes) {
    PutUnit(0, 0, 13, 10, 10);
    for (int16_t y = 1; y < 39; ++y)
        Hex(20, y).flags = kHexImpassable;
    EXPECT_EQ(FindPath(0, kPathSearchPoints, 10, 10, 30, 10), -1);
    for (int16_t y = 1; y < 39; ++y)
        Hex(25, y).flags = kHexImpassable;
    EXPECT_EQ(FindPath(0, kPathSearchPoints, 10, 10, 30, 10), -1);
    // A gap opens a route through it.
    Hex(20, 30).flags = 0;
    Hex(25, 5).flags = 0;
    const int16_t n = FindPath(0, kPathSearchPoints, 10, 10, 30, 10);
    ExpectConnected(n, 10, 10, 30, 10);
    EXPECT_TRUE(RouteContains(n, 20, 30));
    EXPECT_TRUE(RouteContains(n, 25, 5));
    for (int16_t i = 0; i < n; ++i)
        EXPECT_LT(MoveCost(gPathSteps[i].x, gPathSteps[i].y, 0, 0), kImpassable);
}

// A tank goes round a lake; a squad with a raft plans straight across it.
TEST_F(PathTest, WaterIsGoneRoundOrCrossedWithABoat) {
    for (int16_t x = 15; x <= 25; ++x)
        for (int16_t y = 5; y <= 35; ++y) {
            Hex(x, y).flags = kHexWater;
            Hex(x, y).elevation = -3;
        }
    PutUnit(0, 0, 13, 10, 20);
    int16_t n = FindPath(0, kPathSearchPoints, 10, 20, 30, 20);
    ExpectConnected(n, 10, 20, 30, 20);
    for (int16_t i = 0; i < n; ++i)
        EXPECT_FALSE(+Hex(gPathSteps[i].x, gPathSteps[i].y).flags & kHexWater) << i;
    UnitRecord& squad = PutUnit(1, 0, 1, 10, 21);
    squad.carriesBoat = 1;
    n = FindPath(1, kPathSearchPoints, 10, 21, 30, 21);
    ExpectConnected(n, 10, 21, 30, 21);
    EXPECT_EQ(n, 20);
}

// A route of more than 260 steps through a maze yields the 260 hexes nearest the goal.
TEST_F(PathTest, LongRoutesKeepTheTwoHundredSixtyStepsNearestTheGoal) {
    // Walls across the map every third column, open at the bottom and the top in turn.
    for (int16_t x = 3; x < 38; x += 3)
        for (int16_t y = 1; y < 39; ++y) {
            const bool gap = (x / 3) % 2 ? y == 37 : y == 2;
            if (!gap) Hex(x, y).flags = kHexImpassable;
        }
    PutUnit(0, 0, 13, 1, 2);
    std::vector<PathHex> ref;
    const int16_t expected = ReferenceFindPath(0, kPathSearchPoints, 1, 2, 38, 37, ref);
    const int16_t n = FindPath(0, kPathSearchPoints, 1, 2, 38, 37);
    ASSERT_EQ(n, 260);
    EXPECT_EQ(expected, 260);
    EXPECT_TRUE(Same(Route(n), ref));
    EXPECT_EQ(gPathSteps[0].x, 38);
    EXPECT_EQ(gPathSteps[0].y, 37);
    for (int16_t i = 1; i < n; ++i)
        EXPECT_EQ(HexDistance(gPathSteps[i - 1].x, gPathSteps[i - 1].y, gPathSteps[i].x, gPathSteps[i].y), 1);
    // The route goes on past entry 259 toward the start: the kept part is the goal's end.
    EXPECT_GT(HexDistance(gPathSteps[259].x, gPathSteps[259].y, 1, 2), 1);
}

// The computer's side counts its own wrecks twice and pays 4 x count + 6 for crowded hexes.
TEST_F(PathTest, AComputerSideRoutesAroundItsOwnWrecks) {
    PutUnit(0, 0, 13, 5, 10);
    PutUnit(1, 0, 13, 10, 10).status = kStatusDestroyed;
    PutUnit(2, 0, 13, 10, 10).status = kStatusDestroyed;
    PutUnit(3, 1, 13, 12, 30).status = kStatusDestroyed;
    gCompSide = 0;
    BuildOccupancyMap(0);
    EXPECT_EQ(gHexOccupancy[HexIndex(10, 10)], 4);
    EXPECT_EQ(gHexOccupancy[HexIndex(12, 30)], 1);
    EXPECT_EQ(gHexOccupancy[HexIndex(5, 10)], 1);
    gCompSide = 2;
    BuildOccupancyMap(0);
    EXPECT_EQ(gHexOccupancy[HexIndex(10, 10)], 2);
    // Units on the outer ring or off the map are not counted.
    PutUnit(4, 0, 13, 0, 10);
    PutUnit(5, 0, 13, -1, -1);
    BuildOccupancyMap(0);
    EXPECT_EQ(gHexOccupancy[HexIndex(0, 10)], 0);

    gCompSide = 0;
    gCurrentPlayer = 0;
    const int16_t n = FindPath(0, kPathSearchPoints, 5, 10, 15, 10);
    ExpectConnected(n, 5, 10, 15, 10);
    EXPECT_FALSE(RouteContains(n, 10, 10));
}

// Only abandoned and destroyed units of the computer's side count twice: a routed one is still a unit
// that will move off, and counts once like any other.
TEST_F(PathTest, OnlyTheComputersAbandonedAndDestroyedUnitsCountTwice) {
    gCompSide = 0;
    const int16_t want[] = {1, 1, 1, 1, 2, 2, 2}; // by status: Ready .. Destroyed-Burning
    for (int16_t status = 0; status <= 6; ++status)
        PutUnit(status, 0, 13, int16_t(5 + status), 10).status = uint8_t(status);
    BuildOccupancyMap(0);
    for (int16_t status = 0; status <= 6; ++status)
        EXPECT_EQ(gHexOccupancy[HexIndex(int16_t(5 + status), 10)], want[status]) << "status " << status;
}

// The search agrees with the written one, entry for entry, on maps of mixed ground, roads,
// buildings, water, impassable hexes and crowds, for human and computer sides.
TEST_F(PathTest, AgreesWithTheSortedListSearchOnMixedMaps) {
    const uint32_t kinds[] = {0,
                              0,
                              0,
                              kHexTrees,
                              kHexRough,
                              kHexRoad,
                              kHexMud,
                              kHexSwamp,
                              kHexHedgerow,
                              kHexWater,
                              kHexImpassable,
                              kHexBuilding,
                              kHexSlope,
                              kHexStream,
                              kHexField};
    int routes = 0;
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        ResetTurnBattle(seed % 3 == 0 ? 80 : 40, seed % 3 == 0 ? 60 : 40);
        SeedRandom(seed);
        for (int16_t x = 0; x < gMaxX; ++x)
            for (int16_t y = 0; y < gMaxY; ++y) {
                HexRecord& h = Hex(x, y);
                h.flags = kinds[RandomBelow(int16_t(std::size(kinds)))];
                h.elevation = int16_t(RandomBelow(3) * 10);
                if (h.flags & kHexWater) h.elevation = -3;
                if (RandomBelow(40) == 0) SetHexWire(HexIndex(x, y), 1);
                if (RandomBelow(60) == 0) {
                    SetHexMine(HexIndex(x, y), 1);
                    SetHexMineDetect(HexIndex(x, y), 1);
                }
            }
        const uint8_t classes[] = {1, 13, 27, 83, 33};
        const uint8_t cls = classes[seed % 5];
        PutUnit(0, int16_t(seed % 2), cls, 2, 2);
        for (int16_t u = 1; u < 40; ++u) {
            PutUnit(u, int16_t(RandomBelow(2)), 13, int16_t(1 + RandomBelow(int16_t(gMaxX - 2))),
                    int16_t(1 + RandomBelow(int16_t(gMaxY - 2))));
            if (RandomBelow(4) == 0) gUnit[u].status = kStatusDestroyed;
            if (RandomBelow(8) == 0) gUnit[u].unitClass = kClassDemolition;
        }
        gCompSide = uint16_t(seed % 4);
        gCurrentPlayer = int16_t(seed % 2);
        for (int k = 0; k < 6; ++k) {
            const int16_t x1 = int16_t(1 + RandomBelow(int16_t(gMaxX - 2)));
            const int16_t y1 = int16_t(1 + RandomBelow(int16_t(gMaxY - 2)));
            const int16_t budget = k % 2 ? kPathSearchPoints : int16_t(20 + RandomBelow(200));
            std::vector<PathHex> ref;
            const int16_t expected = ReferenceFindPath(0, budget, 2, 2, x1, y1, ref);
            const int16_t n = FindPath(0, budget, 2, 2, x1, y1);
            ASSERT_EQ(n, expected) << "seed " << seed << " goal " << x1 << "," << y1;
            ASSERT_TRUE(Same(Route(n), ref)) << "seed " << seed << " goal " << x1 << "," << y1;
            routes += n > 0;
        }
    }
    EXPECT_GT(routes, 40);
}

// Searches follow one another on one map while it and the units change between them: ground,
// wire, mines, heights and slopes, charges moved and revealed, units moved, crowds, the computer's
// side. Every search agrees with the written one, entry for entry, whatever it kept from the ones
// before.
TEST_F(PathTest, AgreesWithTheSortedListSearchAsTheMapAndTheUnitsChange) {
    const uint32_t kinds[] = {0,
                              0,
                              0,
                              kHexTrees,
                              kHexRough,
                              kHexRoad,
                              kHexRoad | kHexSlope,
                              kHexSlope,
                              kHexSlope | kHexTrees,
                              kHexMud,
                              kHexWater,
                              kHexImpassable,
                              kHexStream,
                              kHexField};
    ResetTurnBattle(50, 44);
    SeedRandom(77);
    auto anyHex = [] {
        return std::pair<int16_t, int16_t>(int16_t(1 + RandomBelow(int16_t(gMaxX - 2))),
                                           int16_t(1 + RandomBelow(int16_t(gMaxY - 2))));
    };
    auto roll = [&](int16_t x, int16_t y) {
        HexRecord& h = Hex(x, y);
        h.flags = kinds[RandomBelow(int16_t(std::size(kinds)))];
        h.elevation = int16_t(RandomBelow(4) * 10);
        if (h.flags & kHexWater) h.elevation = -3;
    };
    for (int16_t x = 0; x < gMaxX; ++x)
        for (int16_t y = 0; y < gMaxY; ++y)
            roll(x, y);
    // Units of a few kinds, so that searches of one kind follow one another from other hexes.
    const uint8_t classes[] = {1, 13, 13, 27, 1, 83};
    for (int16_t u = 0; u < 36; ++u) {
        const auto [x, y] = anyHex();
        PutUnit(u, int16_t(u % 2), classes[u % std::size(classes)], x, y);
    }
    for (int16_t c = 36; c < 42; ++c) {
        const auto [x, y] = anyHex();
        PutUnit(c, 1, kClassDemolition, x, y);
        gLoc[c].hidden = 1;
    }
    gCompSide = 0;
    int routes = 0;
    for (int step = 0; step < 160; ++step) {
        switch (RandomBelow(8)) {
        case 0: { // the ground of a few hexes changes
            for (int k = 0; k < 3; ++k) {
                const auto [x, y] = anyHex();
                roll(x, y);
            }
            break;
        }
        case 1: { // wire, mines found or laid, dragon's teeth
            const auto [x, y] = anyHex();
            const int i = HexIndex(x, y);
            SetHexWire(i, gWire[i] ^ 1);
            const uint8_t mined = uint8_t(RandomBelow(2));
            SetHexMine(i, mined);
            SetHexMineDetect(i, mined);
            const int teeth = HexIndex(anyHex().first, anyHex().second);
            SetHexDragon(teeth, gDragon[teeth] ^ 1);
            break;
        }
        case 2: { // a charge moves or is revealed
            const int16_t c = int16_t(36 + RandomBelow(6));
            const auto [x, y] = anyHex();
            PlaceObject(c, x, y);
            gLoc[c].hidden = uint8_t(RandomBelow(2));
            break;
        }
        case 3: // a unit is lost where it stands
            gUnit[RandomBelow(36)].status = kStatusDestroyed;
            break;
        case 4:
            gCompSide = uint16_t(RandomBelow(4));
            break;
        default: { // units move, some onto one hex
            for (int k = 0; k < 4; ++k) {
                const int16_t u = int16_t(RandomBelow(36));
                const auto [x, y] = k == 3 ? std::pair<int16_t, int16_t>(gLoc[0].x, gLoc[0].y) : anyHex();
                PlaceObject(u, x, y);
            }
            break;
        }
        }
        const int16_t u = int16_t(RandomBelow(36));
        gCurrentPlayer = gUnit[u].side;
        const auto [x1, y1] = anyHex();
        std::vector<PathHex> ref;
        const int16_t expected = ReferenceFindPath(u, kPathSearchPoints, gLoc[u].x, gLoc[u].y, x1, y1, ref);
        const int16_t n = FindPath(u, kPathSearchPoints, gLoc[u].x, gLoc[u].y, x1, y1);
        ASSERT_EQ(n, expected) << "step " << step;
        ASSERT_TRUE(Same(Route(n), ref)) << "step " << step;
        routes += n > 1;
    }
    EXPECT_GT(routes, 60);
}

// What entering the route's hexes costs the unit: the points the route spends.
int32_t RouteCost(int16_t unit, const std::vector<PathHex>& route) {
    BuildOccupancyMap(gCurrentPlayer);
    int32_t cost = 0;
    for (const PathHex& h : route)
        cost += MoveCost(h.x, h.y, unit, 0);
    return cost;
}

// Far searches follow only the hexes of the best routes, found with a bound of the cost to the
// goal kept for the kind of mover between searches. They agree with the written search,
// entry for entry, where that bound could mislead: detours far longer than the straight way, goals
// walled in, out of reach of the points or the start itself, slopes (the unit's own slope hex
// entered from elsewhere), crowds, charges, and ground made cheaper or dearer after the bound was
// worked out.
TEST_F(PathTest, FarSearchesAgreeWithTheSortedListSearch) {
    ResetTurnBattle(60, 50);
    // Fields (dearer than open ground), a road along row 25, a wall down column 30 with one gap at
    // the bottom, and a hill of slopes around (45, 12).
    for (int16_t x = 1; x < 59; ++x)
        for (int16_t y = 1; y < 49; ++y) {
            HexRecord& h = Hex(x, y);
            h.flags = (x + y) % 3 == 0 ? kHexField : 0;
            if (y == 25) h.flags = kHexRoad;
            if (x == 30 && y < 46) h.flags = kHexImpassable;
            const int r = HexDistance(x, y, 45, 12);
            if (r <= 6) {
                h.flags |= kHexSlope;
                h.elevation = int16_t((7 - r) * 10);
            }
        }
    PutUnit(0, 0, 13, 5, 25);
    PutUnit(1, 0, 1, 40, 12);
    Hex(40, 12).flags = kHexSlope;
    Hex(40, 12).elevation = 5;
    gCompSide = 2;
    gCurrentPlayer = 0;

    // A budget of the route's own cost finds it with 0 points left; one point less finds none.
    enum Budget { kAll, kExact, kShort };
    struct Case {
        const char* what;
        void (*change)();
        int16_t unit, x0, y0, x1, y1;
        Budget budget;
    };
    const Case cases[] = {
        {"round the wall through its gap", [] {}, 0, 5, 25, 55, 25, kAll},
        {"the start is the goal", [] {}, 0, 5, 25, 5, 25, kAll},
        {"a goal walled in",
         [] {
             for (int16_t d = 0; d < 6; ++d) {
                 int16_t x, y;
                 HexStep(d, 1, 50, 40, x, y);
                 Hex(x, y).flags = kHexImpassable;
             }
         },
         0, 5, 25, 50, 40, kAll},
        {"exactly the points the route costs", [] {}, 0, 5, 25, 55, 10, kExact},
        {"one point short", [] {}, 0, 5, 25, 55, 10, kShort},
        {"over the hill", [] {}, 0, 20, 12, 56, 12, kAll},
        {"through the own slope hex from elsewhere", [] {}, 1, 34, 12, 52, 12, kAll},
        {"round the crowd on the road",
         [] {
             gCompSide = 0;
             for (int16_t u = 10; u < 22; ++u)
                 PutUnit(u, 0, 13, int16_t(36 + u % 4), 25).status = kStatusDestroyed;
         },
         0, 5, 25, 55, 25, kAll},
        {"round charges, known and hidden",
         [] {
             PutUnit(30, 1, kClassDemolition, 33, 47);
             PutUnit(31, 1, kClassDemolition, 32, 46);
             gLoc[31].hidden = 1;
         },
         0, 5, 25, 55, 25, kAll},
        {"a new gap near the straight way",
         [] {
             Hex(30, 20).flags = 0;
             Hex(30, 21).flags = kHexRoad;
         },
         0, 5, 25, 55, 25, kAll},
        {"a road laid across the fields",
         [] {
             for (int16_t x = 31; x < 59; ++x)
                 Hex(x, 21).flags = kHexRoad;
         },
         0, 5, 25, 55, 22, kAll},
        {"wire on the new road",
         [] {
             for (int16_t x = 40; x < 44; ++x)
                 SetHexWire(HexIndex(x, 21), 1);
         },
         0, 5, 25, 55, 22, kAll},
    };
    for (const Case& c : cases) {
        c.change();
        std::vector<PathHex> ref;
        int16_t expected = ReferenceFindPath(c.unit, kPathSearchPoints, c.x0, c.y0, c.x1, c.y1, ref);
        int16_t points = kPathSearchPoints;
        if (c.budget != kAll) {
            ASSERT_GT(expected, 0) << c.what;
            points = int16_t(RouteCost(c.unit, ref) - (c.budget == kShort ? 1 : 0));
            expected = ReferenceFindPath(c.unit, points, c.x0, c.y0, c.x1, c.y1, ref);
            EXPECT_EQ(expected > 0, c.budget == kExact) << c.what;
        }
        const int16_t n = FindPath(c.unit, points, c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(n, expected) << c.what;
        EXPECT_TRUE(Same(Route(n), ref)) << c.what;
        if (c.budget == kExact) {
            EXPECT_EQ(gPathPoints[HexIndex(c.x1, c.y1)], 0) << c.what;
        }
    }
    EXPECT_EQ(FindPath(0, kPathSearchPoints, 5, 25, 50, 40), -1);
    // The first far search across the open map: a hex far from every best route is not reached.
    ASSERT_GT(FindPath(0, kPathSearchPoints, 5, 25, 55, 25), 0);
    EXPECT_EQ(gPathPoints[HexIndex(2, 2)], -1);
}

// A unit that did not get on asks for the same route again: the answer kept from its last search
// serves only while every hex that search looked at costs the same and the route bound stands.
// After each change the same search again agrees with the written search, and writes the points and
// steps a search worked out afresh writes.
TEST_F(PathTest, TheSameSearchMadeAgainSeesWhatChanged) {
    ResetTurnBattle(60, 50);
    for (int16_t x = 1; x < 59; ++x)
        for (int16_t y = 1; y < 49; ++y) {
            Hex(x, y).flags = (x + y) % 3 == 0 ? kHexField : 0;
            if (y == 25) Hex(x, y).flags = kHexRoad;
            if (x == 30 && y < 46) Hex(x, y).flags = kHexImpassable;
        }
    PutUnit(0, 0, 13, 5, 25);
    gCompSide = 0;
    gCurrentPlayer = 0;
    struct Case {
        const char* what;
        void (*change)();
    };
    const Case cases[] = {
        {"nothing", [] {}},
        {"nothing again", [] {}},
        {"units onto the route",
         [] {
             for (int16_t u = 10; u < 15; ++u)
                 PutUnit(u, 0, 13, 31, 46).status = kStatusDestroyed;
         }},
        {"they leave",
         [] {
             for (int16_t u = 10; u < 15; ++u)
                 PlaceObject(u, 3, 3);
         }},
        {"the crowding no longer the computer's", [] { gCompSide = 2; }},
        {"a gap far from the route", [] { Hex(30, 24).flags = 0; }},
        {"wire on the gap", [] { SetHexWire(HexIndex(30, 24), 1); }},
        {"a known charge on the road",
         [] {
             gCompSide = 0;
             PutUnit(20, 1, kClassDemolition, 20, 25);
         }},
        {"the charge hidden", [] { gLoc[20].hidden = 1; }},
        {"mines known on the road",
         [] {
             SetHexMine(HexIndex(12, 25), 1);
             SetHexMineDetect(HexIndex(12, 25), 1);
         }},
        {"the unit of another kind", [] { gUnit[0].unitClass = 1; }},
        {"the road gone",
         [] {
             for (int16_t x = 1; x < 59; ++x)
                 Hex(x, 25).flags = 0;
         }},
    };
    std::vector<int16_t> points(kHexCount);
    std::vector<uint8_t> steps(kHexCount);
    for (const Case& c : cases) {
        c.change();
        std::vector<PathHex> ref;
        const int16_t expected = ReferenceFindPath(0, kPathSearchPoints, 5, 25, 55, 25, ref);
        const int16_t n = FindPath(0, kPathSearchPoints, 5, 25, 55, 25);
        EXPECT_EQ(n, expected) << c.what;
        EXPECT_TRUE(Same(Route(n), ref)) << c.what;
        std::copy(gPathPoints, gPathPoints + kHexCount, points.begin());
        std::copy(gPathDirection, gPathDirection + kHexCount, steps.begin());
        ForgetKeptSearches();
        EXPECT_EQ(FindPath(0, kPathSearchPoints, 5, 25, 55, 25), n) << c.what;
        int reached = 0;
        for (int i = 0; i < kHexCount; ++i) {
            ASSERT_EQ(points[size_t(i)], gPathPoints[i]) << c.what << ", hex " << i;
            if (gPathPoints[i] < 0) continue;
            ++reached;
            ASSERT_EQ(steps[size_t(i)], gPathDirection[i]) << c.what << ", hex " << i;
        }
        EXPECT_GE(reached, n) << c.what;
        // Made again, kept as the last search.
        EXPECT_EQ(FindPath(0, kPathSearchPoints, 5, 25, 55, 25), n) << c.what;
        EXPECT_TRUE(Same(Route(n), ref)) << c.what;
    }
}

// The old sorted list held 798 nodes and gave up when its front grew past them; across the whole
// largest map the front is far wider, and the route is still found.
TEST_F(PathTest, AcrossTheLargestMapWithoutAListCap) {
    ResetTurnBattle(160, 200);
    PutUnit(0, 0, 1, 1, 100);
    std::vector<PathHex> ref;
    int32_t taken = 0;
    const int16_t expected = ReferenceFindPath(0, kPathSearchPoints, 1, 100, 158, 100, ref, &taken);
    const int16_t n = FindPath(0, kPathSearchPoints, 1, 100, 158, 100);
    EXPECT_EQ(n, 157);
    EXPECT_EQ(expected, n);
    EXPECT_TRUE(Same(Route(n), ref));
    EXPECT_LT(taken, 32000);
    ExpectConnected(n, 1, 100, 158, 100);
}

} // namespace
