// "SET PLAYER CONTROL": who plays each side, human or computer; it also starts the PBEM set-up of a
// two-player scenario.
#pragma once

#include <cstdint>

// Bit 0 set: player 1 is the computer; bit 1: player 2 is. The result is the computer-side selector
// (0 or 1 the computer plays that side, 2 both human, 3 both computer).
uint16_t ComputerSideForControl(int index);

// mode -11 right after a scenario was loaded from the opening menu's list, -1 otherwise. The control
// of a side with a password changes only after that password is proved.
void PlayerControlScreen(int16_t mode);
