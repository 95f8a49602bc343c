// The air sorties each side may buy and fly in the coming battle, rolled from the two nations and
// the year, the size of the forces, the season and the visibility.
#pragma once

#include <cstdint>

inline constexpr int kAirYearBands = 13;
// The largest sortie roll of a nation (row: nation code) in a year band; 0 = no air support.
extern const uint16_t kAirSortieTable[100][kAirYearBands];

// The year band 0..12 of a year after 1900.
int16_t AirYearBand(int16_t year);
// Sets gAirControl for both sides.
void RollAirSorties();
