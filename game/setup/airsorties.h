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
// The same roll in two parts, for a battle whose points are set after the roll: the draws, with the
// points bonus left out, returning the sides that earn it (bit 0 side 0, bit 1 side 1); then the
// bonus of the points now set for those sides.
uint8_t RollAirSortiesBeforePoints();
void AddAirSortieBonus(uint8_t sides);
