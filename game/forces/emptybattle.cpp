/*
 * Returns the battle's global tables to an empty state by overwriting them in place.
 * ClearBattleTables does the whole reset and runs the two smaller clears as its last steps. Those
 * two touch only their own counters, so they can also be called alone.
 */
#include "game/forces/emptybattle.h"

#include <cstring>

#include "game/common/battlestate.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/forces/formations.h"
#include "game/forces/typetables.h"

void ClearMinesBought() {
    gMineBuy = 0;
    gMineBuy2[0] = gMineBuy2[1] = 0;
}

void ClearAirSorties() {
    gAirControl[0] = gAirControl[1] = 0;
}

void ClearBattleTables() {
    std::memset(gUnit, 0, sizeof gUnit);
    std::memset(gForm, 0, sizeof gForm);
    std::memset(gLeader, 0, sizeof gLeader);
    std::memset(gWay, 0, sizeof gWay);
    std::memset(gLosList, 0, sizeof gLosList);
    std::memset(gFormCon, 0, sizeof gFormCon);
    std::memset(gUnitExp, 0, sizeof gUnitExp);
    std::memset(gLeadExp, 0, sizeof gLeadExp);
    std::memset(gHexOccupancy, 0, sizeof gHexOccupancy);
    gUnitCount = 0;
    ClearLeaderNamesUsed();
    ClearTypeTables();
    for (MapObjectRecord& o : gLoc) {
        std::memset(&o, 0, sizeof o);
        // Must follow the memset, which would turn these marks back into 0.
        o.x = o.y = -1;
        o.shape0 = o.shape1 = kNoShape;
    }
    ClearScenario();
    ClearMinesBought();
    ClearAirSorties();
}
