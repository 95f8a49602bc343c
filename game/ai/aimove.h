// One decision of the computer for one of its units, carried out: stay put for the turn, an ambush
// or area-fire shot, a way-point run, or one step toward its fire target, its HQ, a barge, the far
// bank or beach, or an objective. The turn calls it again while it reports a move.
#pragma once

#include <cstdint>

// 1 when the unit moved at least one hex in this call.
int16_t ComputerMoveUnit(int16_t unit);
// Whether the unit can head straight along its row for its objective: every column of the way
// within a cost allowance that grows from 4 to 8 movement points.
bool StraightRouteIsOpen(int16_t unit);
