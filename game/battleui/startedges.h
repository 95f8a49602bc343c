// Units put on the map outside the unit-by-unit placement: a whole formation around the cursor, and
// every undeployed unit lined up on its side's start edge before deployment begins.
#pragma once

#include <cstdint>

#include "game/common/upcalls.h"

// The pattern place of formation slot k (mod 10) for a start edge (0 left, 1 right): column and row
// offsets from the centre hex.
void FormationPlaceOffset(int16_t slot, int16_t mapSide, int16_t& dx, int16_t& dy);
// Whether a formation member may be put on the hex (ground, deep water and mines).
bool IsSuitableDeployHex(int16_t unit, int16_t x, int16_t y);
// DeployFormationAtCursor (game/common/upcalls.h) keeps the formation inside columns 2..gMaxX-3
// and rows 2..gMaxY-3.
// Prepares both sides and lines their undeployed units up on their start edges. While the scenario
// editor runs only the named side may buy landing craft; the battle drivers pass -1.
void PlaceAllUnitsAtStartEdges(int16_t side);
// The same for one side under the rules of user and PBEM campaigns: fixed auxiliaries go back to
// their stored hexes, destroyed core units stay off the map, badly damaged ones are withdrawn.
void PlaceSideUnitsAtStartEdge(int16_t side);
// The start edge of each side by the pairing of the nations.
void ChooseStartingMapSides();
