// A weapon's armour penetration for one ammunition kind at a range: the roll made when a round
// strikes, and the same curve without its random factors for choosing rounds and comparing weapons.
// A penetration byte of 222 marks a round of that kind as a HEAT round.
#pragma once

#include <cstdint>

#include "game/common/typerecords.h"

inline constexpr uint8_t kHeatRoundMark = 222;

// Penetration of one round (0 or more); for HE with an HE penetration of 0 or 1 a blast grade 0..2.
// 0 for a weapon index of 500 or more, a kind above 3, and sabot without a sabot range.
int16_t PenetrationAtRange(int16_t weapon, int16_t range, int16_t kind);
// The same roll for a weapon record that is not in the table (an exploding ammunition load).
int16_t PenetrationAtRange(const WeaponRecord& weapon, int16_t range, int16_t kind);
// The same without random factors.
int16_t ExpectedPenetration(int16_t weapon, int16_t range, int16_t kind);
