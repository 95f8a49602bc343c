/*
 * Defines the program's one copy of two shared bytes, both starting at 0.
 */
#include "game/turn/pendingkernel.h"
uint8_t gCombatOccurred = 0;
uint8_t gStopFiring = 0;
