#include "game/forces/idtags.h"

#include "game/common/battlestate.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/forces/mapobjects.h"
#include "game/forces/nationcodes.h"

void PlaceUnitIdTags() {
    // Each tag placed restacks its hex: from the hex table, not a look at every unit slot.
    const UnitsByHexScope byHex;
    const int16_t count = int16_t(gUnitCount < kUnitSlots ? gUnitCount : kUnitSlots);
    for (int16_t u = 0; u < count; ++u) {
        const UnitRecord& r = gUnit[u];
        const MapObjectRecord& o = gLoc[u];
        const int16_t tag = int16_t(kObjIdTagFirst + u);
        MapObjectRecord& t = gLoc[tag];
        if (o.x <= 0 || o.y <= 0 || r.finished == 1 || r.inUse != 1 || r.carriedBy >= 0) {
            t.shape0 = kNoShape;
            t.shape1 = kNoShape;
            // A tag already in place is not moved again, so a load records no replay event for it.
            if (t.x >= 0 || t.y >= 0) RemoveObject(tag);
            continue;
        }
        if (t.x != o.x || t.y != o.y) PlaceObject(tag, o.x, o.y);
        t.owner = o.owner;
        t.hidden = gEditorMode ? 0 : 1;
        // Side 1 shows nation 100's flags when both sides share a nation.
        const uint16_t nation = gScenario.nation[0] == gScenario.nation[1] && o.owner == 1 ? 100 : r.nation;
        t.shape0 = NationFlagFrame(nation, 2);
        t.direction0 = 5;
        t.shape1 = kNoShape;
        t.direction1 = -1;
    }
}
