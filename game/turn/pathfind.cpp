#include "game/turn/pathfind.h"

#include <cstdlib>
#include <cstring>
#include <optional>

#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/common/special.h"
#include "game/common/upcalls.h"
#include "game/shell/hexgeom.h"
#include "game/turn/costplanes.h"
#include "game/turn/movecost.h"

int16_t gPathPoints[kHexCount];
uint8_t gPathDirection[kHexCount];
PathHex gPathSteps[kPathStepCount];
PathHex gPathStart, gPathGoal;

namespace {

// The open list. A node's key never exceeds that of the node it was reached from (costs are never
// negative, and the route bound falls by at most a step's cost), so the list is a row of buckets by
// key, each first in, first out: taking from the highest bucket gives the node with the highest key
// and, among equals, the one inserted earliest, without the cost of keeping a sorted array or a heap.
// The search keys its nodes by points left. Within a search the cost of entering a hex depends on
// the hex alone, so the first neighbour taken that reaches a hex (the one with the most points) gives
// it its best value and no later one improves on it: every hex enters that list at most once. The
// first, bounded search keys them by points left less the bound and may enter a hex again.
constexpr int32_t kPoolSize = 4 * kHexCount + 1;
constexpr int kBuckets = 32768;

struct OpenNode {
    uint32_t node; // the hex (x * 200 + y) and, from bit 16, the direction or the points left
    int32_t next;  // next node of the same bucket, -1 none
};
OpenNode gPool[kPoolSize];
int32_t gBucketTail[kBuckets];
// First node of each bucket, -1 empty. Every bucket is empty between searches: a search empties
// the ones it used before it returns.
struct BucketHeads {
    int32_t head[kBuckets];
    BucketHeads() {
        for (int32_t& h : head)
            h = -1;
    }
};
BucketHeads gBuckets;

struct OpenList {
    int32_t used = 0;  // pool entries handed out
    int32_t count = 0; // nodes in the list
    int32_t top = 0;   // no bucket above holds a node
    int32_t low = 0;   // no bucket below was used

    explicit OpenList(int key) : top(key), low(key) {}
    ~OpenList() { Clear(); }

    // False when the pool is full.
    bool Push(int idx, int key, uint32_t word) {
        if (used == kPoolSize) return false;
        gPool[used] = {uint32_t(idx) | word << 16, -1};
        int32_t& head = gBuckets.head[key];
        if (head < 0)
            head = used;
        else
            gPool[gBucketTail[key]].next = used;
        gBucketTail[key] = used;
        ++used;
        ++count;
        if (key > top) top = key;
        if (key < low) low = key;
        return true;
    }
    // The node with the highest key; the list is not empty.
    uint32_t Pop(int& key) {
        while (gBuckets.head[top] < 0)
            --top;
        const int32_t n = gBuckets.head[top];
        gBuckets.head[top] = gPool[n].next;
        --count;
        key = top;
        return gPool[n].node;
    }
    // Leaves every bucket empty for the next search.
    void Clear() {
        if (count == 0) return;
        for (int32_t p = low; p <= top; ++p)
            gBuckets.head[p] = -1;
        count = 0;
    }
};

// The table offset of each direction's neighbour (x * 200 + y), for even and odd rows.
constexpr int kStepOffset[2][6] = {
    {kMapRows, 1, 1 - kMapRows, -kMapRows, -1 - kMapRows, -1},
    {kMapRows, kMapRows + 1, 1, -kMapRows, -1, kMapRows - 1},
};
constexpr int16_t kRingWall = 32767;
// Hexes from the start beyond which a search works out its kind's route bound.
constexpr int kFarGoal = 10;

// Sets every hex of the map's outer ring in a table of points.
void SetRing(int16_t* table, int width, int height, int16_t value) {
    for (int x = 0; x < width; ++x) {
        table[HexIndex(x, 0)] = value;
        table[HexIndex(x, height - 1)] = value;
    }
    for (int y = 0; y < height; ++y) {
        table[HexIndex(0, y)] = value;
        table[HexIndex(width - 1, y)] = value;
    }
}

// The most points with which the bounded search reached each hex.
int16_t gBest[kHexCount];

constexpr int32_t kNoRoute = -1;
constexpr int32_t kGaveUp = -2;

// The points with which the best route reaches the goal, taking nodes by points left less the
// route bound (a best-first search that takes few hexes besides those near the best routes);
// kNoRoute, or kGaveUp when its list runs out of room.
int32_t BestPoints(PlannedCosts& costs, const RouteBound::ToGoal& bound, int start, int goal, int points,
                   int width, int height) {
    const int32_t first = points - bound.At(start);
    if (first < 0) return kNoRoute;
    std::memset(gBest, 0xFF, sizeof gBest);
    SetRing(gBest, width, height, kRingWall);
    gBest[start] = int16_t(points);
    OpenList open(first);
    open.Push(start, first, uint32_t(points));
    while (open.count > 0) {
        int key;
        const uint32_t node = open.Pop(key);
        const int idx = int(node & 0xFFFF);
        const int nodePoints = int(node >> 16);
        if (gBest[idx] > nodePoints) continue; // a better route reached the hex since
        if (idx == goal) return nodePoints;
        const int* step = kStepOffset[(idx % kMapRows) & 1];
        for (int d = 0; d < 6; ++d) {
            const int n = idx + step[d];
            const int16_t cost = costs.At(n);
            if (cost >= kImpassable) continue;
#ifndef NDEBUG
            if (gBest[n] != kRingWall && bound.At(idx) > cost + bound.At(n)) std::abort(); // not consistent
#endif
            const int remaining = nodePoints - cost;
            if (remaining <= gBest[n]) continue;
            const int32_t nextKey = remaining - bound.At(n);
            if (nextKey < 0) continue; // even the best route from there ends below 0
            gBest[n] = int16_t(remaining);
            if (!open.Push(n, nextKey, uint32_t(remaining))) return kGaveUp;
        }
    }
    return kNoRoute;
}

// The search proper. With a bound, a hex whose points left less the bound of its cost to the goal
// fall below least is not followed: no route through it ends with the best route's points, and
// since the bound falls by at most a step's cost, the hex the best route to any followed hex comes
// from is followed too. So every followed hex is taken in the same order and reached with the
// same points and step as without the bound, and the goal with them. gPathPoints holds -1 at every
// hex.
bool Search(PlannedCosts& costs, const RouteBound::ToGoal* bound, int32_t least, int start, int goal,
            int points, int width, int height) {
    // The outer ring is walled off for the search: a ring hex reads as reached with more points
    // than any node has, so no neighbour test needs the map's bounds.
    SetRing(gPathPoints, width, height, kRingWall);
    OpenList open(points);
    open.Push(start, points, 0);
    int32_t taken = 0;
    bool reached = false;
    while (open.count > 0 && taken < kPathSearchMaxTaken) {
        int nodePoints;
        const uint32_t node = open.Pop(nodePoints);
        ++taken;
        const int idx = int(node & 0xFFFF);
        if (gPathPoints[idx] > nodePoints) continue; // a better route reached the hex since
        gPathPoints[idx] = int16_t(nodePoints);
        gPathDirection[idx] = uint8_t(node >> 16);
        if (idx == goal) {
            reached = true;
            break;
        }
        const int* step = kStepOffset[(idx % kMapRows) & 1];
        // The neighbours that gain, found without a branch per neighbour (which of them gain is
        // hard to foretell), then entered in direction order. Never through a hex the unit cannot
        // enter.
        int gain[6], left[6], gains = 0;
        for (int d = 0; d < 6; ++d) {
            const int n = idx + step[d];
            const int16_t cost = costs.At(n);
            const int remaining = nodePoints - cost;
            gain[gains] = d;
            left[gains] = remaining;
            gains += (cost < kImpassable) & (remaining > gPathPoints[n]);
#ifndef NDEBUG
            if (bound && cost < kImpassable && gPathPoints[n] != kRingWall &&
                bound->At(idx) > cost + bound->At(n))
                std::abort(); // not consistent
#endif
        }
        for (int g = 0; g < gains; ++g) {
            const int n = idx + step[gain[g]];
            gPathPoints[n] = int16_t(left[g]);
            // A hex set aside keeps the points it was reached with, so no later, poorer route
            // looks at it again.
            if (bound && left[g] - bound->At(n) < least) continue;
            open.Push(n, left[g], uint32_t(gain[g]));
        }
    }
    SetRing(gPathPoints, width, height, -1);
    return reached;
}

} // namespace

void BuildOccupancyMap(int16_t side) {
    std::memset(gHexOccupancy, 0, sizeof gHexOccupancy);
    const bool computer = IsComputerSide(side);
    for (int16_t u = 0; u < gUnitCount && u < kUnitSlots; ++u) {
        const MapObjectRecord& o = gLoc[u];
        if (IsEdgeHex(o.x, o.y)) continue;
        uint8_t& count = gHexOccupancy[HexIndex(o.x, o.y)];
        // A count saturates rather than wraps, so a crowded hex never reads as empty.
        if (count < 255) ++count;
        if (computer && o.owner == uint16_t(side) && gUnit[u].status > kStatusRouted && count < 255) ++count;
    }
    NoOpUnitHook();
}

int16_t FindPath(int16_t unit, int16_t points, int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    if (x0 == x1 && y0 == y1) return 0;
    if (IsEdgeHex(x0, y0) || IsEdgeHex(x1, y1)) return -1;
    if (HexDistance(x0, y0, x1, y1) == 1) {
        if (MoveCost(x1, y1, unit, 0) >= kImpassable) return -1;
        gPathSteps[0] = {x1, y1};
        return 1;
    }
    if (unit < 0 || unit >= kUnitSlots) return -1;
    if (gMaxX < 3 || gMaxX > kMapColumns || gMaxY < 3 || gMaxY > kMapRows) return -1; // no map in play

    std::memset(gPathPoints, 0xFF, sizeof gPathPoints);
    gPathStart = {x0, y0};
    gPathGoal = {x1, y1};
    BuildOccupancyMap(gCurrentPlayer);
    if (points < 0) return -1; // the start node is dropped at once: no route
    const int16_t side = gUnit[unit].side;
    const bool computer = IsComputerSide(side);
    // The known-charge map only serves a computer side; a human side never asks.
    std::optional<KnownChargeScope> charges;
    if (computer) charges.emplace(side);
    // Within one search the cost of entering a hex depends on the hex alone.
    PlannedCosts costs(MoveCostUnitOf(unit));

    const int start = HexIndex(x0, y0), goal = HexIndex(x1, y1);
    const int width = gMaxX, height = gMaxY;
    // A far goal is worth working out the kind's route bound for; a near one uses it when it holds.
    const RouteBound* bound = costs.Bound(HexDistance(x0, y0, x1, y1) >= kFarGoal);
    bool reached;
    if (bound) {
        const RouteBound::ToGoal toGoal(*bound, goal);
        const int32_t best = BestPoints(costs, toGoal, start, goal, points, width, height);
        if (best == kNoRoute) return -1;
        // Without the best points, any route ends with 0 or more.
        reached = Search(costs, &toGoal, best == kGaveUp ? 0 : best, start, goal, points, width, height);
#ifndef NDEBUG
        if (!reached) std::abort(); // the bound does not hold
#endif
    } else {
        reached = Search(costs, nullptr, 0, start, goal, points, width, height);
    }
    charges.reset();
    if (!reached) return -1;

    int16_t n = 0;
    int16_t x = x1, y = y1;
    for (int32_t steps = 0; (x != x0 || y != y0) && steps < kPathSearchMaxTaken && n < kPathStepCount;
         ++steps) {
        gPathSteps[n++] = {x, y};
        const int16_t back = WrapDirection(int16_t(gPathDirection[HexIndex(x, y)] + 3));
        HexStep(back, 1, x, y, x, y);
        if (IsEdgeHex(x, y)) return -1;
    }
    return n;
}
