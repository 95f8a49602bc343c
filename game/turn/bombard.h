// One shell (bomb, rocket or cluster munition) fired at a hex: where it really lands, from the
// spotter, registered points, guidance, experience and range, and what it does there.
#pragma once

#include <cstdint>

// BombardHex and IsPreRegisteredTarget are declared with the calls of the fire rules.
#include "game/common/upcalls.h"

// The hex the last shell of any bombardment landed on; kept between calls.
struct ImpactHex {
    int16_t x, y;
};
extern ImpactHex gLastImpactHex;

// The shell's effects on every live unit standing on hex (x, y).
void BombardHexUnits(int16_t firer, int16_t slot, int16_t x, int16_t y, int16_t heKill, int16_t weapon,
                     int16_t warhead, int16_t weaponClass, int16_t blind, int16_t firerClass, int16_t kind);
