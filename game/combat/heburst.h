// The burst of one exploding shell, bomb or rocket among the units around its hex. The unit the shot
// was aimed at has been resolved by the caller; the burst decides for every other unit within the
// blast radius whether it is caught, by distance, cover and digging in, and hands it to the soft or
// the armoured hit with blast values cut to match.
#pragma once

#include <cstdint>

// 1 while the burst resolves a unit outside the burst hex; the vehicle hit reads it.
extern uint8_t gBlastFromNearbyHex;

// target: the unit the caller already resolved, or a code of 1000 or more for none (negative counts
// as 1001); kind: the ammunition kind 0..3.
void ApplyHeBurst(int16_t x, int16_t y, int16_t target, int16_t firer, int16_t weapon, int16_t kind);
// The blast radius in hexes that ApplyHeBurst uses (its first draw included).
int16_t HeBurstRadius(int16_t x, int16_t y, int16_t target, int16_t firer, int16_t weapon, int16_t kind, int16_t kill);
