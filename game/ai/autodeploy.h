// Automatic deployment: a side's whole force put on the map before the first turn, without the
// player — its zone (base column and row band), facing, the formation passes, then the follow-up
// passes, field works and demolition charges.
#pragma once

#include <cstdint>

// The row band of each side's deployment; boats and the pre-battle fire plan read it.
extern int16_t gDeployRowTop[2], gDeployRowBottom[2];

void ComputerDeploySide(int16_t side);
// Places the formation's units round the map cursor (gCursorX, gCursorY), at most ten a call.
void PlaceFormationAroundCursor(int16_t formation, int16_t mapSide, int16_t baseX, int16_t mission, int16_t nation);
// Places the formation's units in a flank box (or the rear box of artillery and air defence).
void PlaceFormationInFlankBox(int16_t formation, uint8_t flankOnly);
// The base column of the side's deployment.
int16_t DeployBaseColumn(int16_t side);
