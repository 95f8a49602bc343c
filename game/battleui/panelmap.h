// The layout of the map sub-screens that need a wide right panel (support planner, op-fire filter):
// the map pane gives 200 pixels of its right side to the panel.
#pragma once

#include <cstdint>

void WidenRightPanel();
// Back to the normal layout rectangles, keeping the zoom.
void RestoreMapPanes();
// A circle of the colour on the map pane around the hex's centre.
void DrawMapCircle(int16_t x, int16_t y, int32_t radius, int colour);
