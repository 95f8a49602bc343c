#include "game/turn/radius.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "game/common/mapobjects.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/forces/unitclass.h"
#include "game/shell/hexgeom.h"
#include "game/shell/screenloop.h"
#include "game/turn/movecost.h"
#include "game/turn/pathfind.h"

int16_t gRadiusHexCount;
int16_t gRadiusPoints[kHexCount];

namespace {

// A best-first flood: the hexes reached with the most points are stepped on from first, so every
// hex is stepped on from with its best points and the flood ends with the most points left at
// every hex, as a walk that follows each route in turn and backs up would, without going over a
// hex again for every better route found into it. Points never grow along a route: buckets by
// points, 0..255 (a unit's speed is a byte).
constexpr int kPointBuckets = 256;
std::vector<int32_t> gBucket[kPointBuckets];

// The cost of entering a hex without a slope does not depend on the hex stepped from: asked once.
constexpr int16_t kNotAsked = int16_t(0x8080);
int16_t gCostMemo[kHexCount];

void Flood(int16_t unit, int16_t x0, int16_t y0, int16_t points, int16_t firstStep) {
    const int width = gMaxX, height = gMaxY;
    const MoveCostUnit mover = MoveCostUnitOf(unit);
    std::memset(gCostMemo, 0x80, sizeof gCostMemo);
    gRadiusPoints[HexIndex(x0, y0)] = points;
    gBucket[points].push_back(HexIndex(x0, y0));
    // A hex with no points left steps nowhere.
    for (int p = points; p >= 1; --p) {
        std::vector<int32_t>& bucket = gBucket[p];
        // A step that costs nothing lands in this bucket again: read its size afresh.
        for (size_t k = 0; k < bucket.size(); ++k) {
            const int idx = bucket[k];
            if (gRadiusPoints[idx] != p) continue; // stepped on since with more points
            const int16_t x = int16_t(idx / kMapRows), y = int16_t(idx % kMapRows);
            for (int16_t d = 0; d < 6; ++d) {
                int16_t nx, ny;
                HexStep(d, 1, x, y, nx, ny);
                if (nx < 1 || nx >= width - 1 || ny < 1 || ny >= height - 1) continue;
                const int n = HexIndex(nx, ny);
                int32_t cost;
                if (gBlock[n].flags & kHexSlope) {
                    gCostFromHex = {1, x, y};
                    cost = MoveCostFor(mover, nx, ny, 0);
                } else {
                    if (gCostMemo[n] == kNotAsked) gCostMemo[n] = MoveCostFor(mover, nx, ny, 0);
                    cost = gCostMemo[n];
                }
                const int16_t best = gRadiusPoints[n];
                if ((p - cost > best || best == -1) &&
                    (cost <= p || (p == firstStep && cost < kImpassable))) {
                    const int16_t left = int16_t(std::max<int32_t>(0, p - cost));
                    if (best == -1) ++gRadiusHexCount;
                    gRadiusPoints[n] = left;
                    gBlock[n].displayMark = 0;
                    if (left >= 1) gBucket[left].push_back(n);
                }
            }
        }
        bucket.clear();
    }
    gBucket[0].clear();
}

} // namespace

void MarkMovementRadius(int16_t unit) {
    gRadiusHexCount = 0;
    if (unit < 0 || unit >= kUnitSlots) return;
    const UnitRecord& u = gUnit[unit];
    const int16_t x = gLoc[unit].x, y = gLoc[unit].y;
    int mc = classMoveClass[u.unitClass];
    const HexRecord* here = IsOnMap(x, y) ? &gBlock[HexIndex(x, y)] : nullptr;
    const bool afloat =
        here && (here->flags & kHexWater) && u.swimSpeed > 0 &&
        (u.speed == 0 || !(here->flags & (kHexWoodBridge | kHexStoneBridge | kHexRoad | kHexPavedRoad)));
    if (afloat) mc = kMoveBoat;
    if (gPref.PREF_MOVE_RADIUS == 0) {
        ClearHexMarks();
        return;
    }
    const int16_t points = int16_t((afloat ? u.swimSpeed : u.speed) - u.movesUsed);
    const int16_t firstStep = u.movesUsed == 0 ? points : int16_t(-1);
    BuildOccupancyMap(int16_t(gLoc[unit].owner));
    std::fill(std::begin(gRadiusPoints), std::end(gRadiusPoints), int16_t(-1));
    for (int hx = 0; hx < gMaxX && hx < kMapColumns; ++hx)
        for (int hy = 0; hy < gMaxY && hy < kMapRows; ++hy)
            gBlock[HexIndex(hx, hy)].displayMark = 1;
    if (points < 1 || u.status >= kStatusRetreating || (u.status == kStatusPinned && mc == kMoveFoot)) return;
    if (!here || gMaxX > kMapColumns || gMaxY > kMapRows) return; // nothing to reach off the map

    if (mc == kMoveAir) {
        for (int16_t hx = 0; hx < gMaxX && hx < kMapColumns; ++hx)
            for (int16_t hy = 0; hy < gMaxY && hy < kMapRows; ++hy)
                if (HexDistance(x, y, hx, hy) <= points) gBlock[HexIndex(hx, hy)].displayMark = 0;
        return;
    }
    SetPointer(0, kPointerHourglass);
    // One known-charge map for the whole flood when the computer plays the unit.
    if (IsComputerSide(u.side)) {
        KnownChargeScope charges(u.side);
        Flood(unit, x, y, points, firstStep);
    } else {
        Flood(unit, x, y, points, firstStep);
    }
    gCostFromHex.active = 0;
    SetPointer(0, kPointerArrow);
}
