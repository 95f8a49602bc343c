// One weapon slot's direct fire at a unit once the fire order has decided that the slot fires: the
// ammunition kind, the hit chance with its situational modifiers, the rounds, the shot on the map,
// and the hits handed on to the soft-target hit and the burst. Beside it the ammunition choice, the
// damage to an aircraft that a missile hit, and a unit's evasive run toward its own map edge.
#pragma once

#include <cstdint>

inline constexpr int16_t kNoAmmoKind = 9;

void FireGun(int16_t firer, int16_t slot, int16_t target);
// The kind 0..3 the slot uses against the target, 9 for none; canPenetrate (may be null) gets 1 when
// the kind scores 100 or more against the armour. location: an armour location 0..8, or -1 to draw
// where the shot would strike.
int16_t ChooseAmmoKind(int16_t unit, int16_t slot, int16_t target, int16_t* canPenetrate, int16_t location);
void DamageAircraft(int16_t aircraft, int16_t weapon, int16_t firer, int16_t slot, int16_t kind);
void TakeEvasiveAction(int16_t unit);
// The slope in degrees that guards a (part, face) of the unit: the six stored slopes, and a flat top.
int16_t SlopeOf(int16_t unit, int16_t part, int16_t face);
