#include "game/turn/pathfind.h"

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

// The open list. A node's remaining points never exceed those of the node it was reached from
// (costs are never negative), so the list is a row of buckets by points, each first in, first out:
// taking from the highest bucket gives the node with the most points left and, among equals, the
// one inserted earliest, without the cost of keeping a sorted array or a heap.
// Within a search the cost of entering a hex depends on the hex alone, so the first neighbour taken
// that reaches a hex (the one with the most points) gives it its best value and no later one
// improves on it: every hex enters the list at most once, and one pool entry per hex is enough.
struct OpenNode {
    uint32_t node; // the hex (x * 200 + y) and, from bit 16, the direction of the step that reached it
    int32_t next;  // next node of the same bucket, -1 none
};
constexpr int32_t kPoolSize = kHexCount + 1;
constexpr int kBuckets = 32768;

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

    void Push(int idx, int points, int direction) {
        gPool[used] = {uint32_t(idx) | uint32_t(direction) << 16, -1};
        int32_t& head = gBuckets.head[points];
        if (head < 0)
            head = used;
        else
            gPool[gBucketTail[points]].next = used;
        gBucketTail[points] = used;
        ++used;
        ++count;
        if (points > top) top = points;
        if (points < low) low = points;
    }
    // The node with the most points left; the list is not empty.
    uint32_t Pop(int& points) {
        while (gBuckets.head[top] < 0)
            --top;
        const int32_t n = gBuckets.head[top];
        gBuckets.head[top] = gPool[n].next;
        --count;
        points = top;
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

// Sets gPathPoints of every hex on the map's outer ring.
void SetRing(int width, int height, int16_t value) {
    for (int x = 0; x < width; ++x) {
        gPathPoints[HexIndex(x, 0)] = value;
        gPathPoints[HexIndex(x, height - 1)] = value;
    }
    for (int y = 0; y < height; ++y) {
        gPathPoints[HexIndex(0, y)] = value;
        gPathPoints[HexIndex(width - 1, y)] = value;
    }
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

    OpenList open;
    open.top = open.low = points;
    open.Push(HexIndex(x0, y0), points, 0);

    const int goal = HexIndex(x1, y1);
    // The outer ring is walled off for the search: a ring hex reads as reached with more points
    // than any node has, so no neighbour test needs the map's bounds.
    const int width = gMaxX, height = gMaxY;
    SetRing(width, height, kRingWall);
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
        }
        for (int g = 0; g < gains; ++g) {
            const int n = idx + step[gain[g]];
            gPathPoints[n] = int16_t(left[g]);
            open.Push(n, left[g], gain[g]);
        }
    }
    open.Clear();
    SetRing(width, height, -1);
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
