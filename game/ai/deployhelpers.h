// Tidying an automatic deployment (stacks spread out, land units walked off water), the formation
// type of a formation's order-of-battle entry, the mission panel of the computer's turn and the
// blast circles on the map.
#pragma once

#include <cstdint>

#include "game/common/upcalls.h"

// Units of the side out of hexes holding more than two units, each to its first acceptable
// neighbour (E, SE, SW, W, NW, NE); edge and water neighbours only for swimmers.
void SpreadStackedUnits(int16_t side);
// Land units on water without a bridge walk along their row toward their home edge to land; then
// the side digs in.
void MoveUnitsOffWater(int16_t side);
// The formation-type byte (0 Section, 1 Platoon, 2 Company, 3 Combat Group, 4 Naval, 5 Bn HQ) of the
// formation's entry in the OOB image loaded last; 1 when it has no entry.
uint8_t FormationOobType(int16_t formation);
// The right-hand panel of the computer's turn: "MISSION", the mission's name, the turn and the flag.
void DrawMissionPanel(int16_t side, int16_t mission);
