/*
 * Corrects unit positions after deployment and looks up a formation's type. Both position passes
 * walk the unit table in slot order, skip carried units and move the others with PlaceObject. The
 * stack pass depends on the shared occupancy map, which it builds once and then keeps current
 * itself.
 */
#include "game/ai/deployhelpers.h"

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/records.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/forces/mapobjects.h"
#include "game/forces/nationcodes.h"
#include "game/forces/oobfile.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitrules.h"
#include "game/map/mapview.h"
#include "game/shell/datapaths.h"
#include "game/shell/hexgeom.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/screenloop.h"
#include "game/shell/settings.h"
#include "game/shell/text.h"
#include "game/turn/pathfind.h"
#include "platform/gfx/gfx.h"

namespace {

// Caps the count at the table size, so the loops never index past the unit records.
int16_t Limit() {
    return gUnitCount < kUnitSlots ? gUnitCount : int16_t(kUnitSlots);
}

} // namespace

void SpreadStackedUnits(int16_t side) {
    BuildOccupancyMap(side);
    for (int16_t u = 0; u < Limit(); ++u) {
        const UnitRecord& r = gUnit[u];
        if (r.inUse != 1 || r.side != side || r.carriedBy >= 0) continue;
        const int16_t x = gLoc[u].x, y = gLoc[u].y;
        // The count is read afresh for each unit: of five movable units on a hex the first three
        // leave, then the count is 2 and the rest stay.
        if (IsEdgeHex(x, y) || gHexOccupancy[HexIndex(x, y)] <= 2) continue;
        for (int16_t d = 0; d < 6; ++d) {
            int16_t nx = 0, ny = 0;
            HexStep(d, 1, x, y, nx, ny);
            if (!IsOnMap(nx, ny)) continue;
            if ((IsEdgeHex(nx, ny) || IsWaterHex(nx, ny)) && r.swimSpeed == 0) continue;
            PlaceObject(u, nx, ny);
            uint8_t& to = gHexOccupancy[HexIndex(nx, ny)];
            // The counter is a byte; without the cap a full hex would wrap to 0 and look empty.
            if (to < 255) ++to;
            --gHexOccupancy[HexIndex(x, y)];
            break;
        }
    }
}

void MoveUnitsOffWater(int16_t side) {
    if (side < 0 || side > 1) return;
    const int16_t step = gScenario.mapSide[side] == 0 ? -1 : 1;
    const bool swimmersStay = gBeach == 1 && gScenario.mission[side] == kMissionAssault;
    for (int16_t u = 0; u < Limit(); ++u) {
        const UnitRecord& r = gUnit[u];
        const uint8_t cat = classCategory[r.unitClass];
        if (r.inUse != 1 || r.side != side || gLoc[u].x < 0 || gLoc[u].y < 0 || r.carriedBy >= 0 ||
            r.finished != 0)
            continue;
        // Guns and mortars walk off too: one left on deep water drowns before the first turn.
        if (!(cat == kCategoryAfv || cat == kCategoryCarrier || cat == kCategoryGun ||
              cat == kCategoryInfantry || cat == kCategoryTeam || cat == kCategorySoft) ||
            IsAircraftClass(r.unitClass))
            continue;
        const int16_t row = gLoc[u].y;
        // Off-map hexes count as not water, so testing this first keeps mustMove from reading a
        // hex that does not exist.
        auto water = [](int16_t x, int16_t y) {
            return IsOnMap(x, y) && (HexAt(x, y)->flags & kHexWater) != 0;
        };
        if (!water(gLoc[u].x, row)) continue;
        auto mustMove = [&](int16_t x) {
            const uint32_t f = HexAt(x, row)->flags;
            return (f & (kHexWoodBridge | kHexStoneBridge)) == 0 && !(r.swimSpeed != 0 && swimmersStay);
        };
        int16_t column = gLoc[u].x;
        bool walking = mustMove(column);
        // The row stays fixed. With step -1, a unit in column 12 and water in columns 10 to 12
        // ends in column 9; a bridge on the way also ends the walk.
        while (walking) {
            column = int16_t(column + step);
            // No hex lies beyond the last column: the walk ends on it.
            if (column > gMaxX - 1) {
                column = int16_t(gMaxX - 1);
                break;
            }
            walking = water(column, row) && mustMove(column);
            // If column 0 is water that must be left too, the unit is put on column 1.
            if (walking && column < 1) {
                column = 1;
                walking = false;
            }
        }
        PlaceObject(u, column, row);
    }
    EntrenchSide(side);
}

uint8_t FormationOobType(int16_t formation) {
    if (formation < 0 || formation >= kFormationSlots) return 1;
    const int entry = gForm[formation].oobFormation;
    // Entry 0 means no entry, so valid entries start at 1.
    if (entry <= 0 || entry >= kOobFormationEntries) return 1;
    return OobByte(gOobImage, kOobFormType, entry);
}
