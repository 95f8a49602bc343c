#include "game/setup/rebuild.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "game/common/battlestate.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/common/typerecords.h"
#include "game/common/upcalls.h"
#include "game/forces/mapobjects.h"
#include "game/forces/typetables.h"
#include "game/forces/unitcreate.h"
#include "game/map/fixup.h"
#include "game/map/mapgen.h"
#include "game/map/terrain.h"
#include "game/map/viewstate.h"
#include "game/campaign/auxiliary.h"

namespace {

constexpr uint16_t kMineShapeFirst = 1426;
constexpr uint16_t kObstacleShape = 1491;
constexpr uint16_t kLargestMinefield = 1000; // a larger marker value is an obstacle code

// Fighter-Bomber, Level Bomber, SEAD Aircraft, Gunship Aircraft, COIN Fighter, COIN Bomber.
bool IsStrikeAircraftClass(uint8_t c) {
    for (uint8_t k : {44, 62, 214, 215, 223, 253})
        if (c == k) return true;
    return false;
}

void RefreshFromType(int16_t unit) {
    const UnitTypeRecord* t = UnitTypeOf(unit);
    if (!t) return; // a type index the loaded file got wrong: the unit keeps what it has
    UnitRecord& u = gUnit[unit];
    if (u.keepLoadout == 0) {
        SetUnitArmourFromType(unit);
        u.icon = t->icon;
        u.desertIcon = t->desertIcon;
        u.winterIcon = t->winterIcon;
        return;
    }
    if (u.icon == 0) u.icon = t->icon;
    if (u.desertIcon == 0) u.desertIcon = t->desertIcon ? t->desertIcon : t->icon;
    if (u.winterIcon == 0) u.winterIcon = t->winterIcon ? t->winterIcon : t->icon;
}

} // namespace

void RebuildMapObjectsAfterLoad() {
    // The unit counts per hex and the last shot's values are not saved: a loaded game starts without
    // those of the game in memory before it, as it does in a program just started.
    std::memset(gHexOccupancy, 0, sizeof gHexOccupancy);
    ResetShotState();
    ResetMapBorder();
    FixUpMapHexes();
    BuildEdgeTiles();
    MarkBuildingHexes();

    const int count = std::clamp<int>(gUnitCount, 0, kUnitSlots);
    for (int16_t n = 0; n < count; ++n) {
        UnitRecord& u = gUnit[n];
        if (u.inUse != 1) continue;
        if (IsStrikeAircraftClass(u.unitClass)) RemoveObject(n);
        if (gScenario.turn == 0) RefreshFromType(n);
        SetUnitIconShapes(int16_t(u.side), n);
        UpdateUnitIcon(n);
    }
    for (int o = kObjIdTagFirst; o < kObjMinefieldFirst; ++o) {
        gLoc[o].shape0 = gLoc[o].shape1 = kNoShape;
        RemoveObject(int16_t(o));
    }
    for (int o = kObjMinefieldFirst; o < kObjMinefieldFirst + kObjMinefieldCount; ++o) {
        MapObjectRecord& m = gLoc[o];
        const uint16_t value = uint16_t(m.direction1);
        if (value <= kLargestMinefield) {
            m.shape0 = uint16_t(kMineShapeFirst + std::min(3, std::max(0, value / 10 - 1)));
        } else {
            m.shape0 = kObstacleShape;
            m.hidden = 1;
        }
    }
    PlaceUnitIdTags();
    ClearOrphanTrenchFlags();
}
