#include "game/turn/radius.h"

#include <algorithm>
#include <iterator>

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

struct FloodEntry {
    int16_t x, y, points;
};
// The flood's stack holds the hexes of the route it is following. Each step into a hex raises that
// hex's best points and the points never grow along the route, so no hex stands on it twice: one
// entry per hex is room for the longest route, and the flood is never cut short.
FloodEntry gFloodStack[kHexCount + 1];

void Flood(int16_t unit, int16_t x0, int16_t y0, int16_t points, int16_t firstStep) {
    const int width = gMaxX, height = gMaxY;
    const MoveCostUnit mover = MoveCostUnitOf(unit);
    int32_t depth = 0;
    int16_t x = x0, y = y0;
    gRadiusPoints[HexIndex(x, y)] = points;
    for (;;) {
        gFloodStack[depth++] = {x, y, points};
        bool stepped = false;
        for (int16_t d = 0; d < 6 && points >= 1; ++d) {
            int16_t nx, ny;
            HexStep(d, 1, x, y, nx, ny);
            if (nx < 1 || nx >= width - 1 || ny < 1 || ny >= height - 1) continue;
            gCostFromHex = {1, x, y};
            const int32_t cost = MoveCostFor(mover, nx, ny, 0);
            const int n = HexIndex(nx, ny);
            const int16_t best = gRadiusPoints[n];
            if ((points - cost > best || best == -1) &&
                (cost <= points || (points == firstStep && cost < kImpassable))) {
                points = int16_t(std::max<int32_t>(0, points - cost));
                gRadiusPoints[n] = points;
                gBlock[n].displayMark = 0;
                if (gRadiusHexCount < INT16_MAX) ++gRadiusHexCount; // a large flood stops at the top
                x = nx;
                y = ny;
                stepped = true;
                break;
            }
        }
        if (stepped) continue;
        // Back up: off the hex just tried, and on from the one before it with its stored points.
        --depth;
        if (depth == 0) break;
        const FloodEntry& e = gFloodStack[--depth];
        x = e.x;
        y = e.y;
        points = e.points;
    }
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
