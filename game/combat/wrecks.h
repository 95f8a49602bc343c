// Wrecks at the end of a side's turn: the marker object of every lost or damaged unit brought up to
// date, and abandoned vehicles overrun by an enemy in good order destroyed. Also the signed
// difference of two positions on a ring that the retreat scoring uses for directions.
#pragma once

#include <cstdint>

// Marker shapes of the wreck rules.
inline constexpr uint16_t kHulkShape = 1483;       // a damaged or abandoned hulk, a destroyed gun
inline constexpr uint16_t kRuinedFortShape = 1448; // + 0 or 1, over a hulk: a destroyed fortification

void UpdateWreckMarkers();
void DestroyOverrunAbandoned();
// b - a on a ring of n positions, in -(n / 2) .. n / 2 (a difference of exactly n / 2 keeps its sign).
int16_t WrapDelta(int16_t a, int16_t b, int16_t n);
