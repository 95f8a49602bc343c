// What explosions do to the map: whether a blast changes a hex at all, bridges blown with everything
// on them, craters dug and deepened (with ruins where a building stood), woods and buildings set on
// fire, and buildings knocked down together with their neighbours.
#pragma once

#include <cstdint>

#include "game/common/upcalls.h"

// Blast codes of ApplyBlastToHex besides a weapon index 0..499.
inline constexpr int16_t kLargeExplosion = 999;  // size 50, burns like a flame weapon
inline constexpr int16_t kMediumExplosion = 888; // size 30
// Blast sizes of DamageHexTerrain with a meaning of their own.
inline constexpr int16_t kCraterOnly = -1; // only digs or deepens the crater
inline constexpr int16_t kRuinAtOnce = 99; // the crater becomes a ruin at once

// Crater and ruin markers: the objects 6221..31997 (the last two are the sub-screens' markers); the crater kind is kept in direction 1 and the
// next stage in the owner field.
inline constexpr int kCraterFirst = 6221;
inline constexpr int kCraterLast = 31997;

// DamageHexTerrain(x, y, blast size) and ApplyBlastToHex(x, y, code, withTerrain) are declared with
// the upcalls: the movement step and the editor call them too.
void SpreadBuildingCollapse(int16_t x, int16_t y, int16_t size);
// The chance in 100, minus one, that a blast of the size leaves a hex untouched.
int16_t BlastSurvivalValue(int16_t size);
