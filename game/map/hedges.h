// Hedgerows and trench lines: river-layer lines laid hex by hex from a start hex toward a target,
// turning by at most one direction a hex. A hedgerow stands on a raised bank; a trench line laid in a
// battle's deployment costs the side one build point a new hex.
#pragma once

#include <cstdint>

// -1 when the line leaves the map or meets a blocking hex; otherwise the last heading.
int16_t BuildHedgerow(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t direction);
// -1 when the line leaves the map, meets a blocking hex in free mode or runs out of build points.
int16_t BuildTrenchLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t direction);
