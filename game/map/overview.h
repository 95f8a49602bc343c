// The overview map: a picture of the whole map at one pixel per hex in the overview pane, shown
// through the 100 by 80 box (pane 7) with the victory hexes, the units the viewing side may see
// and the outline of the map view; a click in the box recentres the view.
#pragma once

#include <cstdint>

extern int16_t gOverviewX, gOverviewY; // map column and row at the box's top-left pixel
extern uint8_t gOverviewStale;
extern uint8_t gOverviewBlocked; // 1 until the game data is initialised: nothing is drawn

inline constexpr int kOverviewBoxWidth = 100;
inline constexpr int kOverviewBoxHeight = 80;

// The colour of one hex in the overview picture.
uint8_t OverviewHexColour(int16_t x, int16_t y);
void DrawOverviewMap(int16_t viewSide, bool present);
void MarkOverviewStale();
bool HandleOverviewClick(int16_t viewSide, bool moveCursor);
