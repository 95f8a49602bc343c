// Minefields in battle: a unit entering or leaving a mined hex, and the search for enemy mines and
// demolition charges at the end of each side's turn.
#pragma once

#include <cstdint>

#include "game/common/upcalls.h"

// Declared with the upcalls: EnterMinefield (x, y, unit). The caller looks at the unit's speed and
// men afterwards (speed 0 immobilised, men 0 destroyed).

// The unit in good order looks for enemy minefields and enemy demolition charges near it.
void SearchForMinesAndCharges(int16_t unit);
