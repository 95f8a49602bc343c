// Waterside settings of a whole map: every stream widened into a wide river of open water between
// marsh and bank bands, or one half of the map turned into sea behind a strip of beach.
#pragma once

#include <cstdint>

// width 1..10: open water out to width - 2 from each stream hex, marsh and bank out to width.
void WidenStreamsIntoRiver(int16_t width);
// side 0 sea on the left, 1 (any positive) on the right, negative: the landing side decides.
void MakeBeachStrip(int16_t side);

// True while the map's wide river is frozen over.
bool IsRiverFrozen();
