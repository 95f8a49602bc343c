// Test helpers for the unit rules: the battle state reset to a known start, and units placed
// directly into their slots for the rules that need no OOB file.
#pragma once

#include <cstring>

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/forces/emptybattle.h"
#include "game/forces/formations.h"
#include "game/forces/mapobjects.h"
#include "game/forces/typetables.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitcreate.h"
#include "game/forces/unitrules.h"
#include "game/map/viewstate.h"
#include "game/shell/random.h"
#include "game/shell/settings.h"

// A 1980 battle (band 11) in June between nations 10 and 11, both attacking, on a 40 x 40 map.
inline void ResetBattle() {
    ClearBattleTables();
    gScenario.year = 80;
    gScenario.month = 6;
    gSettingsYear = 80; // the date the shell's date test reads until it reads the scenario record
    gSettingsMonth = 6;
    gScenario.nation[0] = 10;
    gScenario.nation[1] = 11;
    gScenario.turn = 1;
    gPref = PreferencesRecord{};
    ClearMapData();
    gMaxX = 40;
    gMaxY = 40;
    gBeach = 0;
    gWideRiver = 0;
    gCamp = 0;
    gSpecialBattle = 0;
    gAllowed = 0;
    gSpent = 0;
    gAllyBuy = 0;
    gAllyNation[0] = gAllyNation[1] = 0;
    gBuyExperienceMod = gBuyMoraleMod = 0;
    gCompSide = 2;
    gCurrentPlayer = 0;
    gPickMark = 0;
    gNoSortieMode = 0;
    SeedRandom(1);
}

// A unit in slot i of the side, of the class, on hex (x, y) (x < 0: off the map), with the class's
// movement flags, crewed unless a foot soldier, and its own leader.
inline UnitRecord& PutUnit(int16_t i, int16_t side, uint8_t unitClass, int16_t x = 5, int16_t y = 5) {
    UnitRecord& u = gUnit[i];
    std::memset(&u, 0, sizeof u);
    u.inUse = 1;
    u.side = uint8_t(side);
    u.unitClass = unitClass;
    u.moveClass = classMoveClass[unitClass];
    u.vehicle = u.moveClass != 0;
    u.flying = IsAircraftClass(unitClass);
    u.crewed = !(classCategory[unitClass] == kCategoryInfantry || classCategory[unitClass] == kCategoryTeam);
    u.men = 5;
    u.morale = 70;
    u.experience = 70;
    u.firstPassenger = -1;
    u.carriedBy = -1;
    u.fireOrder = kNoFireOrder;
    u.crewLink = kNoUnit;
    u.unitType = kNoUnit;
    u.leader = uint16_t(i);
    u.formation = 0;
    gLeader[i] = LeaderRecord{};
    gLeader[i].inUse = 1;
    gLeader[i].unit = uint16_t(i);
    gLoc[i].owner = uint16_t(side);
    if (x >= 0) PlaceObject(i, x, y);
    CountUnits(-1);
    return u;
}
