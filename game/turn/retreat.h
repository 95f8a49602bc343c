// Moves without a player's order: a unit that breaks in a close assault flees one hex, a vehicle
// backs up, and a retreating or routed unit walks toward its rally point or home edge and leaves
// the battle at the map's side edges.
#pragma once

#include <cstdint>

#include "game/common/upcalls.h"

// Hexes the current move order has taken (the orders screen, the movement radius display and the
// computer player read it).
extern int16_t gMoveStepCount;

// range is the distance to the enemy (the close assault passes 1).
void PanicRetreat(int16_t unit, int16_t range, int16_t enemy);
void ReverseVehicle(int16_t unit, int16_t viewSide, bool show);
void RetreatUnitToward(int16_t unit, int16_t x, int16_t y);
