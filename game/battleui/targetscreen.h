// The TARGET screen: the enemies the current unit sees and can hit, nearest first; set one as the
// unit's target, or set it and fire.
#pragma once

#include <cstdint>

void DrawLineOfFire(int16_t unit, int16_t target);
void TargetScreen(int16_t unit, int16_t currentTarget);
// The entry after index i of a list of n entries (wrapping to the first), and the one before it.
int16_t NextTargetEntry(int16_t i, int16_t n);
int16_t PreviousTargetEntry(int16_t i, int16_t n);
