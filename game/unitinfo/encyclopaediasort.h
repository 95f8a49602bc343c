// The "Encyclopaedia Sort Selection" screen: the order of the encyclopaedia's list and whether it
// lists only the units available at the scenario date, between two columns of pictures drawn at
// random from the rows of the campaign screens' picture table.
#pragma once

#include <cstdint>

// Runs the screen until EXIT, SET DEFAULTS or Escape; changes only gEncyclopaediaSort and
// gEncyclopaediaDateFilter.
void EncyclopaediaSortScreen();
