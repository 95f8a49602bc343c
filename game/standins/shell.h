// Stands in for the opening menu's state until the opening menu lands.
#pragma once

#include <cstdint>

extern uint8_t gNoSortieMode; // set by the opening menu around one call: purchases use no air sortie
