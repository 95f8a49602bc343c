// Stands in for the battle map interface until it lands: what the force rules read and call.
#pragma once

#include <cstdint>

extern uint16_t gCompSide; // side the computer plays: 0, 1, 2 none, 3 both
// The side giving orders and whose phase runs: one variable for every module (the help line, the
// map view, movement, loading and the trench rules all read it).
extern int16_t gCurrentPlayer;

// Puts each unit's ID tag on its hex, or off the map when it is carried or gone.
void PlaceUnitIdTags();

extern int16_t gSelectedFormation; // the formation the map screen has selected
