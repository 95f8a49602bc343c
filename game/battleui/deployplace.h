// Where a side may put its units on the deployment map and how the mouse places, selects and turns
// them: the deployment line, the side's zone behind it, and the map clicks of the deployment screen.
#pragma once

#include <cstdint>

// The column of the side's deployment line: the half-map column moved back toward the side's edge
// by four tenths of it for an attacking side, or the side's stored limit column in a user campaign.
int16_t DeploymentLineColumn(int16_t side);
// The side's stored limit column (0 none).
uint16_t DeploymentLimitColumn(int16_t side);
void SetDeploymentLimitColumn(int16_t side, uint16_t column);
// True when the column lies strictly on the side's own side of its line.
bool InDeploymentZone(int16_t side, int16_t column);
// Darkens the line's column; nothing for a line outside the map.
void MarkDeploymentLine(int16_t side);
// True when the unit's class may go on the column (the zone, or its own half for a demolition
// charge); always true in the scenario editor.
bool MayPlaceOnColumn(int16_t side, int16_t unit, int16_t column);

// The deployment screen's hand: its side, current unit and whether it wants a redraw.
struct DeployHand {
    int16_t side;
    int16_t unit; // -1 none
    bool redraw;
};
// Makes the unit the one in hand and its formation the current one.
void TakeDeployUnit(DeployHand& hand, int16_t unit);
// The map clicks of one pass; true when a click on the map was handled.
bool HandleDeployClicks(DeployHand& hand);
