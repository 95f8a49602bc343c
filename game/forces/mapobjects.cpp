#include "game/forces/mapobjects.h"

#include "game/common/records.h"
#include "game/common/upcalls.h"
#include "game/forces/unitrules.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"
#include "game/shell/settings.h"

namespace {
constexpr int32_t kMapObjectEvent = 4;

int16_t UnitsToScan() {
    if (gUnitCount < 0) return 0;
    return gUnitCount > kObjUnitCount ? int16_t(kObjUnitCount) : gUnitCount;
}
} // namespace

void ClearMapObjectPositions() {
    for (MapObjectRecord& o : gLoc)
        o.x = -1;
}

int16_t RestackHex(int16_t x, int16_t y) {
    if (IsEdgeHex(x, y)) return 0;
    const int16_t units = UnitsToScan();
    int16_t count = 0;
    for (int16_t n = 0; n < units; ++n)
        if (gLoc[n].x == x && gLoc[n].y == y && IsUnitInUse(n)) ++count;
    uint8_t index = 0;
    for (int16_t n = 0; n < units; ++n) {
        if (gLoc[n].x != x || gLoc[n].y != y || !IsUnitInUse(n)) continue;
        gLoc[n].stackIndex = index++;
        gLoc[n].stackCount = uint8_t(count);
    }
    return count;
}

void PlaceObject(int16_t object, int16_t x, int16_t y) {
    if (object < 0 || object >= kMapObjectCount) return;
    MapObjectRecord& o = gLoc[object];
    const int16_t oldX = o.x, oldY = o.y;
    o.x = x;
    o.y = y;
    RestackHex(x, y);
    RestackHex(oldX, oldY);
    RecordEvent(kMapObjectEvent, int32_t(object));
    if (object >= kObjUnitCount || gUnit[object].status >= kStatusAbandoned) return;
    // The ID tag follows a live unit.
    const int16_t tag = int16_t(kObjIdTagFirst + object);
    MapObjectRecord& t = gLoc[tag];
    t.x = o.x;
    t.y = o.y;
    t.hidden = o.hidden;
    t.owner = o.owner;
    // A helicopter placed at altitude 0 pops up; whoever sets one down sets its altitude afterwards.
    UpdateHelicopterAltitude(object, true);
    RecordEvent(kMapObjectEvent, int32_t(tag));
}

void RemoveObject(int16_t object) {
    PlaceObject(object, -1, -1);
}
