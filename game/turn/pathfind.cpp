#include "game/turn/pathfind.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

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

// What a search looked at and what it wrote, kept so that the same search made again can be told
// from its costs alone (below). Beyond the room of a list the search is not kept.
constexpr int32_t kLookRoom = 4096;
// The hexes whose neighbours the bounded search looked at. The later steps look at no other hex:
// every hex of a best route but the goal was taken with its most points, and every hex marked or
// entered by the search proper is a neighbour of one taken.
struct LookedAround {
    int32_t idx;
    int16_t cost[6];
};
LookedAround gLooked[kLookRoom + 1]; // the last one written over while the list is full
int32_t gLooks = 0;
int32_t gWritten[kLookRoom]; // the hexes the search proper entered in its list
int32_t gWrites = 0;
int32_t gTaken[kLookRoom]; // the hexes it took and gave a direction
int32_t gTakes = 0;

constexpr int32_t kNoRoute = -1;
constexpr int32_t kGaveUp = -2;

// The points with which the best route reaches the goal, taking nodes by points left less the
// route bound (a best-first search that takes few hexes besides those near the best routes);
// kNoRoute, or kGaveUp when its list runs out of room. It goes on taking the nodes whose key is the
// goal's, so that every hex of a best route holds its most points in gBest.
int32_t BestPoints(PlannedCosts& costs, const RouteBound::ToGoal& bound, int start, int goal, int points,
                   int width, int height) {
    const int32_t first = points - bound.At(start);
    if (first < 0) return kNoRoute;
    std::memset(gBest, 0xFF, sizeof gBest);
    SetRing(gBest, width, height, kRingWall);
    gBest[start] = int16_t(points);
    OpenList open(first);
    open.Push(start, first, uint32_t(points));
    int32_t best = kNoRoute;
    while (open.count > 0) {
        int key;
        const uint32_t node = open.Pop(key);
        if (key < best) break;
        const int idx = int(node & 0xFFFF);
        const int nodePoints = int(node >> 16);
        if (gBest[idx] > nodePoints) continue; // a better route reached the hex since
        if (idx == goal) {
            best = nodePoints;
            continue;
        }
        LookedAround& looked = gLooked[gLooks < kLookRoom ? gLooks : kLookRoom];
        ++gLooks;
        looked.idx = idx;
        const int* step = kStepOffset[(idx % kMapRows) & 1];
        // The neighbours' bounds lie apart in memory: all six are asked for at once.
        for (int d = 0; d < 6; ++d)
            bound.Prefetch(idx + step[d]);
        for (int d = 0; d < 6; ++d) {
            const int n = idx + step[d];
            const int16_t cost = costs.At(n);
            looked.cost[d] = cost;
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
    return best;
}

// The hexes of the best routes to the goal (1), listed; all 0 between searches.
uint8_t gOnBestRoute[kHexCount];
int32_t gBestRouteHex[kHexCount];
int32_t gBestRouteHexes = 0;
// Every hex 1: a search that follows every hex.
struct AllHexes {
    uint8_t hex[kHexCount];
    AllHexes() { std::memset(hex, 1, sizeof hex); }
} gAllHexes;

// Marks the hexes of the best routes after BestPoints: back from the goal, every neighbour whose
// most points less the cost of the marked hex are that hex's most points. Such a neighbour's points
// cannot be short of its most, since no route reaches the marked hex with more.
void MarkBestRoutes(PlannedCosts& costs, int start, int goal) {
    gBestRouteHexes = 0;
    gOnBestRoute[goal] = 1;
    gBestRouteHex[gBestRouteHexes++] = goal;
    for (int32_t i = 0; i < gBestRouteHexes; ++i) {
        const int n = gBestRouteHex[i];
        if (n == start) continue;
        const int before = gBest[n] + costs.At(n);
        const int* step = kStepOffset[(n % kMapRows) & 1];
        for (int d = 0; d < 6; ++d) {
            const int m = n + step[d];
            if (gOnBestRoute[m] || gBest[m] != before) continue;
            gOnBestRoute[m] = 1;
            gBestRouteHex[gBestRouteHexes++] = m;
        }
    }
}

void ClearBestRoutes() {
    for (int32_t i = 0; i < gBestRouteHexes; ++i)
        gOnBestRoute[gBestRouteHex[i]] = 0;
    gBestRouteHexes = 0;
}

// The search proper, following only the hexes marked in follow; gPathPoints holds -1 at every hex.
// When follow holds every hex of a best route to the goal, the search takes them in the same order
// and reaches them with the same points and step as one that follows every hex: the hex from which
// the best route to a hex of a best route comes lies on that best route too, and is followed.
bool Search(PlannedCosts& costs, const uint8_t* follow, int start, int goal, int points, int width,
            int height) {
    // The outer ring is walled off for the search: a ring hex reads as reached with more points
    // than any node has, so no neighbour test needs the map's bounds.
    SetRing(gPathPoints, width, height, kRingWall);
    OpenList open(points);
    open.Push(start, points, 0);
    gWritten[0] = start;
    gWrites = 1;
    gTakes = 0;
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
        if (gTakes < kLookRoom) gTaken[gTakes] = idx;
        ++gTakes;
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
            gains += (cost < kImpassable) & (remaining > gPathPoints[n]) & follow[n];
        }
        for (int g = 0; g < gains; ++g) {
            const int n = idx + step[gain[g]];
            gPathPoints[n] = int16_t(left[g]);
            open.Push(n, left[g], uint32_t(gain[g]));
            if (gWrites < kLookRoom) gWritten[gWrites] = n;
            ++gWrites;
        }
    }
    SetRing(gPathPoints, width, height, -1);
    return reached;
}

// The computer's cycles ask a unit that did not get on for the same route again and again. A
// bounded search is a function of the route bound and of the costs of the hexes it looks at: the
// same search made again with the same bound, finding the same cost at every hex the last one
// looked at, takes the same nodes and writes the same values. Each unit keeps its last such search.
struct HexCost {
    int32_t idx;
    int16_t value; // the points or the direction written
};
struct KeptSearch {
    bool valid = false;
    int32_t start = 0, goal = 0, points = 0, width = 0, height = 0;
    uint32_t bound = 0; // the serial of the route bound it used
    int32_t best = kNoRoute;
    bool reached = false;
    std::vector<LookedAround> looked;
    std::vector<HexCost> written; // the values written to gPathPoints
    std::vector<HexCost> steps;   // the directions written to gPathDirection
};
std::vector<KeptSearch> gKept;

bool KeptSearchHolds(const KeptSearch& k, PlannedCosts& costs, int start, int goal, int points, int width,
                     int height, uint32_t bound) {
    if (!k.valid || k.start != start || k.goal != goal || k.points != points || k.width != width ||
        k.height != height || k.bound != bound)
        return false;
    for (const LookedAround& l : k.looked) {
        const int* step = kStepOffset[(l.idx % kMapRows) & 1];
        for (int d = 0; d < 6; ++d)
            if (costs.At(l.idx + step[d]) != l.cost[d]) return false;
    }
    return true;
}

// Keeps what the search just made looked at and wrote; a search that outgrew the lists is not kept.
void KeepSearch(KeptSearch& k, int start, int goal, int points, int width, int height, uint32_t bound,
                int32_t best, bool reached, bool searched) {
    k.valid = false;
    if (gLooks > kLookRoom || (searched && (gWrites > kLookRoom || gTakes > kLookRoom))) return;
    k.looked.assign(gLooked, gLooked + gLooks);
    k.written.clear();
    k.steps.clear();
    if (searched) {
        for (int32_t i = 0; i < gWrites; ++i)
            k.written.push_back({gWritten[i], gPathPoints[gWritten[i]]});
        for (int32_t i = 0; i < gTakes; ++i)
            k.steps.push_back({gTaken[i], int16_t(gPathDirection[gTaken[i]])});
    }
    k.start = start;
    k.goal = goal;
    k.points = points;
    k.width = width;
    k.height = height;
    k.bound = bound;
    k.best = best;
    k.reached = reached;
    k.valid = true;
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
        if (gKept.empty()) gKept.resize(kUnitSlots);
        KeptSearch& kept = gKept[size_t(unit)];
        if (KeptSearchHolds(kept, costs, start, goal, points, width, height, bound->serial)) {
            if (kept.best == kNoRoute) return -1;
            for (const HexCost& w : kept.written)
                gPathPoints[w.idx] = w.value;
            for (const HexCost& w : kept.steps)
                gPathDirection[w.idx] = uint8_t(w.value);
            reached = kept.reached;
        } else {
            gLooks = 0;
            const int32_t best =
                BestPoints(costs, RouteBound::ToGoal(*bound, goal), start, goal, points, width, height);
            if (best == kNoRoute) {
                KeepSearch(kept, start, goal, points, width, height, bound->serial, best, false, false);
                return -1;
            }
            if (best == kGaveUp) {
                kept.valid = false;
                reached = Search(costs, gAllHexes.hex, start, goal, points, width, height);
            } else {
                MarkBestRoutes(costs, start, goal);
                reached = Search(costs, gOnBestRoute, start, goal, points, width, height);
                ClearBestRoutes();
#ifndef NDEBUG
                if (!reached || gPathPoints[goal] != best) std::abort(); // the bound does not hold
#endif
                KeepSearch(kept, start, goal, points, width, height, bound->serial, best, reached, true);
            }
        }
    } else {
        reached = Search(costs, gAllHexes.hex, start, goal, points, width, height);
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

void ForgetKeptSearches() {
    for (KeptSearch& k : gKept)
        k.valid = false;
}
