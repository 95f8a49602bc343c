// Prepared demolition charges (class 134) put on crossings in the side's own half near the centre,
// or on a random suitable hex there, and now and then on a defender's victory hex.
#pragma once

#include <cstdint>

void PlaceSideDemolitions(int16_t side);
bool IsOtherDemolitionAtHex(int16_t unit, int16_t x, int16_t y);
bool TryPlaceDemolitionOnCrossing(int16_t unit, int16_t x, int16_t y);
// At most kDemolitionCandidates hexes are drawn; when none qualifies the charge stays where it is.
void PlaceDemolitionRandomly(int16_t unit);
inline constexpr int kDemolitionCandidates = 500;
