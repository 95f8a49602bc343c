// The orders phase menu between the turns of a battle for a human side.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kPhasePictureRows = 93;
// Three pictures per row, shown down each side of the menu.
const std::array<std::array<int16_t, 3>, kPhasePictureRows>& PhasePictureTable();
// Two different rows of the table, drawn (random draws: the left row, then the right until it
// differs) in the columns at x 50 and 430 of the centred layout.
void DrawPhasePictureColumns(int32_t ox, int32_t oy);
// "PASSWORD: " and one star for each character of the side's password at (270, 400) of the whole
// screen, when the side has one.
void PrintPhaseMenuPassword(int16_t side);

// True when the side's orders phase is over (orders given, skipped or the battle ended); false after
// three failed passwords.
bool OrdersPhaseMenu(int16_t side);
