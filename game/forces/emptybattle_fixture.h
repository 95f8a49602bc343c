// The empty battle that the purchase tests and the headless battle buy their forces into.
#pragma once

#include "game/common/prefs.h"
#include "game/common/scenario.h"
#include "game/forces/emptybattle.h"

// The battle's tables empty (ClearBattleTables); a cleared scenario of a 20-turn summer battle in
// June, side 0 assaulting from map side 0, side 1 defending map side 1; the preferences as they start.
inline void ResetEmptyBattle() {
    ClearBattleTables();
    gScenario.month = 6;
    gScenario.season = kSeasonSummer;
    gScenario.mission[0] = kMissionAssault;
    gScenario.mission[1] = kMissionDefend;
    gScenario.mapSide[0] = 0;
    gScenario.mapSide[1] = 1;
    gScenario.length = 20;
    gPref = PreferencesRecord{};
}
