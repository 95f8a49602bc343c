// The facing arc: which hexes a unit covers in front of it, and the turn of a unit toward a hex.
#pragma once

#include <cstdint>

// True when the hex lies within 45 degrees of the unit's facing (its turret for an armoured unit
// with a turret shape, else its hull).
bool InFacingArc(int16_t unit, int16_t x, int16_t y);
// Darkens every hex of the inner columns outside the unit's arc or out of its sight.
void MarkFacingArcView(int16_t unit);
// Turns the unit toward the hex: guns and units that can move turn their hull, all but infantry
// their turret. A fortification without a turret never turns.
void TurnUnitTowardHex(int16_t unit, int16_t x, int16_t y);
