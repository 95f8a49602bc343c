// The armour diagram of a unit of the battle (hull and turret pictures with the armour of each hit
// location around them) and the two pixel effects of the picture panels drawn over the map.
#pragma once

#include <cstdint>

// The diagram's views; any other value draws the pictures alone.
enum : int16_t { kArmourSteel = 0, kArmourHeat = 1, kArmourReactive = 2 };

// Draws on the current pane in the current font at (x, y). useMapShapes 0 takes the pictures from
// the unit's icon for the season, any other value from the shapes of its map object.
void DrawUnitArmourPanel(int16_t x, int16_t y, int16_t unit, uint8_t useMapShapes, int16_t view);
// Blanks the rectangle (both corners included) of pane gPanes[pane]: every pixel above 0 becomes 0.
void ClearPaneRect(int32_t pane, int16_t x0, int16_t y0, int16_t x1, int16_t y1);
// Shifts the rectangle's colours into the upper half of the palette behind a unit's picture.
void HighlightPaneRect(int32_t pane, int16_t x0, int16_t y0, int16_t x1, int16_t y1);
