// The deployment map screen: a human side places its units before the battle; in the scenario
// editor the same screen edits the battle. Side 2 shows the map view of the purchase screen.
#pragma once

#include <cstdint>

// Set by the purchase screen before it opens the view: 1 offers the VIEW MAP menu, 0 the plain view.
extern uint8_t gMapChangeAllowed;

void DeploymentMapScreen(int16_t side);
// The unit in hand on the open screen, -1 none.
int16_t DeploymentScreenUnit();
