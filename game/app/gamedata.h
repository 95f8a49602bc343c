// Game-data initialisation: the defined start of the whole game state, run once before the opening
// menu. It clears the large tables, sets the start values the screens expect, truncates the logs,
// loads the start-up resources, the colour cycles and one nation's OOB file, and reads the settings
// again.
#pragma once

#include <cstdint>

#include "game/common/gamestate.h"

// Map size from the preferences: a width outside 20..160 gives 160, a height outside 20..200 200.
int32_t PreferredMapWidth();
int32_t PreferredMapHeight();
void InitGameData();
// The battle and campaign fields of the game state at the start values InitGameData gives them
// (the op-fire filters, the extra block, the logs and the security store aside), for a program that
// runs on the game's data with a start of its own.
void SetBattleAndCampaignStartValues();
