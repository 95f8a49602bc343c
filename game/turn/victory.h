// Victory hexes: the battle's 21 objectives, laid out at set-up by the sides' missions and map
// sides, valued by the defender's mission and the map's height, and taken by the units that enter
// them.
#pragma once

#include <cstdint>

#include "game/common/upcalls.h"

// Declared with the upcalls: PlaceVictoryHexes () and CaptureVictoryHex (unit).

// The layout when both sides advance; called by PlaceVictoryHexes only.
void PlaceMeetingVictoryHexes();
// The scattered layout; called by PlaceVictoryHexes only.
void ScatterVictoryHexes();
// Shows the owner's flag on victory hex i (0..20) and keeps its hex in view.
void PlaceVictoryFlag(int16_t i);
// The points every victory hex gains on a map of this height.
int16_t VictoryHeightBonus(int32_t height);
