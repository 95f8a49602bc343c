// The op-fire filter's rules in battle: a unit whose filter is active opens reaction fire only at
// the kinds of enemy, up to the ranges and inside the overwatch circle the player set, and a unit
// fired upon widens its filter so that it may answer its attacker. The filter records live in the
// op-fire file's block (game/files/opfire.h); the filter screen belongs to the battle map.
#pragma once

#include <cstdint>

// The reaction of a unit with an active filter to a sighted ground target: 1 when it close-
// assaulted the target or fired at it (a slot fired), 0 when the filter allows no shot or none went.
int16_t OpFireFilterReaction(int16_t reactor, int16_t target);
// After a shot at the unit from the attacker's weapon at the range: the filter, when active, is
// widened to take in the attacker (ranges raised to range + 1, the armour limits spread, the hold
// on anti-aircraft fire released by an attack from the air). It never narrows.
void AdaptOpFireFilter(int16_t unit, int16_t attacker, int16_t range, int16_t weapon);
