/*
 * Holds the zoom table and the unit icon table, and sets the shared view, cursor and map object
 * globals from them. A zoom change copies one table row into the globals and then sizes the view
 * from the rectangle of pane 0, so gPaneRects has to be filled in before. The reset takes the same
 * path, passing a level outside the table to reach the default zoom.
 */
#include "game/map/viewstate.h"

#include <array>
#include <cstring>

#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/forces/mapobjects.h"
#include "game/map/mapview.h"
#include "game/map/terrain.h"
#include "game/shell/layout.h"

const ZoomLevel gZoomTable[kZoomLevels] = {
    {15000, 16}, {30000, 8}, {45000, 4}, {60000, 2}, {65536, 2}, {98304, 2},
};

namespace {

// The shared icon table with the map objects' mark for no shape.
constexpr std::array<std::array<uint16_t, 2>, kIconCount> BuildIconTable() {
    std::array<std::array<uint16_t, 2>, kIconCount> t{};
    for (size_t i = 0; i < t.size(); ++i)
        for (int k = 0; k < 2; ++k) {
            const int16_t s = k == 0 ? kUnitIconShapes[i].hull : kUnitIconShapes[i].turret;
            // A negative source number is replaced here because a bare cast would turn -2 into
            // 65534, which looks like a real shape.
            t[i][size_t(k)] = s < 0 ? kNoShape : uint16_t(s);
        }
    return t;
}

} // namespace

const std::array<std::array<uint16_t, 2>, kIconCount> gIconShapes = BuildIconTable();

void SetMapZoom(int16_t level) {
    if (level < 0 || level >= kZoomLevels) level = kDefaultZoom;
    gZoom = level;
    gZoomScale = gZoomTable[level].scale;
    gScrollStep = gZoomTable[level].scrollStep;
    UpdateViewSizeForPane(0);
}

void UpdateViewSizeForPane(int16_t pane) {
    if (pane < 0 || pane >= kPaneCount) return;
    const int16_t* r = gPaneRects[pane];
    ComputeViewSizeInHexes(int16_t(r[2] - r[0]), int16_t(r[3] - r[1]));
}

void ResetMapViewState() {
    gViewX = 0;
    gViewY = 0;
    gGridLayout = 1;
    gMapPane = 0;
    SetMapZoom(-1);
    // Bytes of 0xFF make a signed coordinate -1 and a shape number 65535, so one fill takes the
    // objects off the map and leaves them without shapes.
    std::memset(gLoc, 0xFF, sizeof gLoc);
    gCursorX = 1;
    gCursorY = 1;
    gCursorHidden = 0;
    gCursorTile = int16_t(kTilesPerSheet * gTerrainDef[0].sheet + 1);
}

void SetUnitIconShapes(int16_t side, int16_t unit) {
    if (side < 0 || side >= 2 || unit < 0 || unit >= gUnitCount || unit >= kUnitSlots) return;
    const UnitRecord& u = gUnit[unit];
    uint16_t icon = u.icon;
    if (gScenario.season == kSeasonWinter) {
        // Region 3 keeps the ordinary icon even in winter. A zero alternative icon means the unit
        // has none, so icon number 0 can't serve as one.
        if (gScenario.region != 3 && u.winterIcon != 0) icon = u.winterIcon;
    } else if (gScenario.season == kSeasonDesert ||
               (gScenario.season == kSeasonSummer && gScenario.region == 0)) {
        if (u.desertIcon != 0) icon = u.desertIcon;
    }
    MapObjectRecord& o = gLoc[unit];
    o.owner = uint16_t(side);
    // An icon number past the table (a damaged file) draws nothing rather than reading beyond it.
    o.shape0 = icon < kIconCount ? gIconShapes[icon][0] : kNoShape;
    o.shape1 = icon < kIconCount ? gIconShapes[icon][1] : kNoShape;
}
