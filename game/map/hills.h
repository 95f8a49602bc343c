// Relief of the random map generator: elongated hills of overlapping mounds (the first three by the
// first objective, recording objective positions on their upper hexes) and broad terraces round
// every level-2 hex.
#pragma once

#include <cstdint>

void BuildHills(int16_t hillDensity, int16_t maxHillHeight, int16_t hillBaseSize);
void BuildHillTerraces(int16_t hillDensity);
