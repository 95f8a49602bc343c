// The allied and captured nation screen: the buying player picks another nation from the flag grid
// and whether its units join as allies or as captured equipment.
#pragma once

#include <cstdint>

// The captured mode is gCapturedMode (1: units of the chosen nation take the side's own nation,
// gHomeNation, for their flag, tables and leaders). Returns the nation the scenario holds for the
// player when the screen closes.
uint8_t AlliedNationScreen(int16_t player);
