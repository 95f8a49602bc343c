// The chance in percent that one shot of a weapon slot hits a target unit at a range: a base score
// from the weapon's accuracy at the range, scaled by training, the target's apparent size, ranging,
// fire control and rangefinders, a long series of penalties, then close-range bonuses and clamps.
#pragma once

#include <cstdint>

// Results of HitChance besides a chance of 1..99.
inline constexpr int16_t kHitRefused = 0;        // the weapon may not engage the target at all
inline constexpr int16_t kHitBadArguments = -9;  // index out of range, or the firer is broken
inline constexpr int16_t kHitTargetOnEdge = -8;  // target on the map's outer ring (not in stand-off)
inline constexpr int16_t kHitOutOfRangeHE = -20; // no accuracy at the range on the HE path
inline constexpr int16_t kHitOutOfRangeAP = -30; // the same on the armour-piercing path

// Chance 1..99 (at most 90 in a stand-off attack), or one of the codes above. Changes no state; only
// its draws advance the random generator, and none are made for the random factors while
// gHitChancePreview is set.
int16_t HitChance(int16_t firer, int16_t weapon, int16_t target, int16_t range, int16_t slot);
// The weapon's accuracy score at the range (0 or more): for an unguided weapon 490 at range 0, 250
// at a tenth of its accuracy x 10 in hexes, 10 at its maximum range; -4 for a weapon index of 500 or
// more, -2 beyond its range, -3 inside a guided weapon's minimum range.
int32_t AccuracyAtRange(int16_t weapon, int16_t range);
// Percent by the modified size class (below -7 counts as -7); size 1 is 100 for a vehicle, 75 else.
int32_t TargetSizeFactor(int32_t size, int16_t target);
// chance x 0.75 when the battle visibility is below 7, then 1..99; vision has no effect.
int16_t VisibilityHitAdjust(int32_t chance, int16_t vision);
