// The "Encyclopaedia Sort Selection" screen: the order of the encyclopaedia's list and whether it
// lists only the units available at the scenario date, between two columns of random pictures.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kSortPictureRows = 93;

// Runs the screen until EXIT, SET DEFAULTS or Escape; changes only gEncyclopaediaSort and
// gEncyclopaediaDateFilter.
void EncyclopaediaSortScreen();

// The screen's rows of three picture numbers (game data/pictures/pm%5.5d.lbm).
const std::array<std::array<int16_t, 3>, kSortPictureRows>& SortPictureTable();
