// The "PLAYER NATIONALITY" screen: the nation of one side chosen from the grid of 92 flags, each
// offered only while its nation exists at the scenario date.
#pragma once

#include <cstdint>

// A click on a flag writes the side's nation into the scenario at once; CONTINUE keeps the last
// choice, EXIT puts back the nation the side had on entry. Returns the side's nation on leaving.
// Leaves the help line's hover picture and type panel off.
uint8_t NationPickerScreen(uint16_t side);
