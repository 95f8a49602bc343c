// Road and railway generation: each road pass picks starts on the left or top edge, ends on the
// opposite edge and middles that only mark the sector grid, spreading this and later lines over
// the map; the railway pass lays at most one line from the top edge to the bottom.
#pragma once

#include <cstdint>

void GeneratePavedRoads(int16_t level);
void GenerateRoads(int16_t level);
void GenerateRailways(int16_t level);
