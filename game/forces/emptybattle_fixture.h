// The empty battle that the purchase tests and the headless battle buy their forces into.
#pragma once

#include <cstring>

#include "game/common/mapobjects.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/saveglobals.h"
#include "game/common/scenario.h"
#include "game/forces/formations.h"
#include "game/forces/typetables.h"

// No units, formations, leaders, sightings or formation contacts, no leader name taken, no unit or
// weapon types, every map object off the map with no shape; a cleared scenario of a 20-turn summer
// battle in June, side 0 assaulting from map side 0, side 1 defending map side 1; the preferences
// as they start.
inline void ResetEmptyBattle() {
    std::memset(gUnit, 0, sizeof gUnit);
    std::memset(gForm, 0, sizeof gForm);
    std::memset(gLeader, 0, sizeof gLeader);
    std::memset(gLosList, 0, sizeof gLosList);
    std::memset(gFormCon, 0, sizeof gFormCon);
    ClearLeaderNamesUsed();
    gUnitCount = 0;
    ClearTypeTables();
    for (MapObjectRecord& o : gLoc) {
        std::memset(&o, 0, sizeof o);
        o.x = o.y = -1;
        o.shape0 = o.shape1 = kNoShape;
    }
    ClearScenario();
    gScenario.month = 6;
    gScenario.season = kSeasonSummer;
    gScenario.mission[0] = kMissionAssault;
    gScenario.mission[1] = kMissionDefend;
    gScenario.mapSide[0] = 0;
    gScenario.mapSide[1] = 1;
    gScenario.length = 20;
    gPref = PreferencesRecord{};
}
