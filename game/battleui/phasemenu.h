// The orders phase menu between the turns of a battle for a human side.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kPhasePictureRows = 93;
// Three pictures per row, shown down each side of the menu.
const std::array<std::array<int16_t, 3>, kPhasePictureRows>& PhasePictureTable();

// True when the side's orders phase is over (orders given, skipped or the battle ended); false after
// three failed passwords.
bool OrdersPhaseMenu(int16_t side);
