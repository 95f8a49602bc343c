// Stands in for the parts of fire and combat resolution not built yet that the built parts call:
// missile fire and the target's reactions, reaction to a sighting, scatterable mines and the op-fire
// filter's adaptation.
#pragma once

#include <cstdint>

// Missile and armour-piercing fire at a unit that is not a soft target, or at anything flying.
void FireMissile(int16_t firer, int16_t slot, int16_t target);
// A foot unit turning toward an unseen attacker after gun fire.
void ReactToHiddenFire(int16_t target, int16_t firer);
// The reaction of a unit that sees the target; its result (0 none).
int16_t ReactToSighting(int16_t reactor, int16_t target);
// Scatterable-mine and cluster fire at a hex.
void FireScatterableAtHex(int16_t firer, int16_t slot, int16_t x, int16_t y);
// The fired-on unit's op-fire filter widens toward its attacker.
void AdaptOpFireFilter(int16_t unit, int16_t attacker, int16_t range, int16_t weapon);
// The signed difference b - a of two positions on a ring of n, in -(n / 2) .. n / 2.
int16_t WrapDelta(int16_t a, int16_t b, int16_t n);
