/*
 * Keeps the formations' routes in gWay, moves them up as units arrive and draws them on the map.
 * Advancing measures the units of gCurrentPlayer against slot 0, so that side must be the
 * formation's own when it is called. Drawing leaves the routes unchanged and returns the slot
 * after the last valid one, which is where the next way-point is to be stored.
 */
#include "game/ai/waypoints.h"

#include <algorithm>

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/scenario.h"
#include "game/forces/unitclass.h"
#include "game/map/mapdraw.h"
#include "game/map/mapview.h"
#include "game/shell/hexgeom.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"

namespace {

bool IsFormation(int16_t f) {
    return f >= 0 && f < kFormationSlots;
}

// The hex a route's line starts from: the formation HQ's, or its carrier's; false when there is
// none on the map.
bool StartHex(int16_t f, int16_t& x, int16_t& y) {
    int32_t u = gForm[f].hqUnit;
    if (u < 0 || u >= kUnitSlots) return false;
    const int16_t c = gUnit[u].carriedBy;
    // A carried HQ is found through its carrier. Only one step is taken: the carrier's own
    // location is used as it stands.
    if (c >= 0 && c < kUnitSlots) u = c;
    x = gLoc[u].x;
    y = gLoc[u].y;
    return IsOnMap(x, y);
}

} // namespace

bool HasWayPoint(int16_t formation, int k) {
    // Only the formation is checked here; k must already be in 0 to 124.
    return IsFormation(formation) && WayX(formation, k) > 0 && WayY(formation, k) > 0;
}

bool IsValidWayPoint(int16_t formation, int k) {
    if (!IsFormation(formation) || k < 0 || k >= kWayPointsPerFormation) return false;
    const int16_t x = WayX(formation, k), y = WayY(formation, k);
    // Leaves out the outer ring: on a map 60 wide, x may run from 1 to 58.
    return x > 0 && x < gMaxX - 1 && y > 0 && y < gMaxY - 1;
}

void SetWayPoint(int16_t formation, int k, int16_t x, int16_t y) {
    if (!IsFormation(formation) || k < 0 || k >= kWayPointsPerFormation) return;
    // The fields are unsigned: -1 is stored as 65535, and WayX and WayY turn it back into -1.
    gWay[formation][k].x = uint16_t(x);
    gWay[formation][k].y = uint16_t(y);
}

void ClearWayPoints(int16_t formation) {
    for (int k = 0; k < kWayPointsPerFormation; ++k)
        SetWayPoint(formation, k, -1, -1);
}

void AdvanceWayPoints(int16_t formation) {
    if (!HasWayPoint(formation)) return;
    const int16_t wx = WayX(formation, 0), wy = WayY(formation, 0);
    int32_t far = 0, allowance = 4, marked = 0, counted = 0;
    const int16_t count = gUnitCount < kUnitSlots ? gUnitCount : int16_t(kUnitSlots);
    for (int16_t u = 0; u < count; ++u) {
        const UnitRecord& r = gUnit[u];
        if (r.inUse != 1 || r.side != gCurrentPlayer || r.formation != uint16_t(formation)) continue;
        const bool gone = r.carriedBy >= 0 && gLoc[u].x < 0;
        // Foot units stop counting from status 5, others from 6; a unit carried off the map gets
        // limit 0.
        const int limit = gone ? 0 : (classMoveClass[r.unitClass] == kMoveFoot ? 5 : 6);
        if (r.status >= limit || r.speed <= 5 || !IsOnMap(gLoc[u].x, gLoc[u].y)) continue;
        ++counted;
        const int16_t d = HexDistance(wx, wy, gLoc[u].x, gLoc[u].y);
        if (d < 5) allowance += 4;
        // HexAt's result is used unchecked, which relies on the IsOnMap test above.
        if (HexAt(gLoc[u].x, gLoc[u].y)->flags & kHexField) ++marked;
        far = std::max<int32_t>(far, d);
    }
    // With nobody counted, far would still be 0 and pass as gathered, so that case is stopped
    // first.
    if (counted == 0 || (far > allowance && marked == 0)) return;
    // Copied from the front, so each slot is read before it is overwritten.
    for (int k = 0; k + 1 < kWayPointsPerFormation; ++k)
        gWay[formation][k] = gWay[formation][k + 1];
    SetWayPoint(formation, kWayPointsPerFormation - 1, -1, -1);
}

int16_t DrawWayPoints(int16_t x, int16_t y, int16_t formation) {
    if (!IsFormation(formation)) return 0;
    CentreViewOnHex(x, y, true, gViewSide);
    const int otherColour = gScenario.season == kSeasonSummer ? 9 : 1;
    auto drawRoute = [](int16_t g, int colour) {
        int16_t px = 0, py = 0;
        bool pen = StartHex(g, px, py);
        int next = 0;
        for (int k = 0; k < kWayPointsPerFormation; ++k) {
            if (!IsValidWayPoint(g, k)) continue;
            // A route whose start has no hex begins at its first way-point.
            if (pen) DrawHexLineColoured(px, py, WayX(g, k), WayY(g, k), colour);
            px = WayX(g, k);
            py = WayY(g, k);
            pen = true;
            // Gaps are passed over, not refilled: valid slots 0, 1, 2 and 4 give 5.
            next = k + 1;
        }
        return next;
    };
    // The formation's own route may be drawn here too; drawing it again afterwards puts its colour
    // on top.
    for (int16_t g = 0; g < kFormationSlots; ++g)
        if (gForm[g].inUse == 1 && gForm[g].side == gForm[formation].side) drawRoute(g, otherColour);
    int next = drawRoute(formation, 14);
    // A full route gives 125, held to 124, so a further way-point replaces the last one.
    if (next > kWayPointsPerFormation - 1) next = kWayPointsPerFormation - 1;
    gCurrentPane = 0;
    RefreshScreen();
    return int16_t(next);
}
