// Scatterable-mine and cluster fire at a hex: the shot handed to the hex bombardment, the rounds
// spent, and now and then a minefield left on the hex, known to both sides.
#pragma once

#include <cstdint>

// Mine marker shapes: by the mine count, 1426 below 20, 1427 from 20, 1428 at 30.
inline constexpr uint16_t kMineMarkerShape = 1426;
// The most mines scattered fire leaves on one hex.
inline constexpr int16_t kMostScatteredMines = 30;

// A scatterable-mine mission (order 1006) or a bomblet or minelet weapon fired from the slot at hex
// (x, y).
void FireScatterableAtHex(int16_t firer, int16_t slot, int16_t x, int16_t y);
// Four times in a hundred the hex is mined.
void MaybeScatterMines(int16_t x, int16_t y);
// 4 to 10 more mines on the hex (at most 30) under its marker; none on wire or on the map's rim.
void ScatterMinesAtHex(int16_t x, int16_t y);
