// Hits on units without armour to speak of (infantry, weapon teams, guns, trucks, aircraft): the men
// lost to direct hits and blast, suppression, melee losses at close quarters, destruction when no
// man is left, immobilised soft vehicles, and survivors who pull back, hit the deck or take cover.
// Also the plain loss of men in one hex that collapsing buildings and the movement step cause.
#pragma once

#include <cstdint>

#include "game/common/upcalls.h"

// ResolveSoftTargetHit(target, heKill, warheadSize, hitsTimes100, firer) is declared with the
// upcalls (the force rules' unloading calls it for the passengers of a hit carrier). The firer may
// be off the map, or -1 when nobody aimed the hit: it then counts as a distant unknown firer.

// Men the unit loses to one hit (0..men): direct hits that survive the saving rolls, then blast
// rolls by cover and movement. Changes only the unit's hexes moved and fired-this-turn flag.
int16_t RollSoftCasualties(int16_t unit, int16_t warheadSize, int16_t heKill, int16_t hitsTimes100);
// The cover the unit's place gives against a warhead of the size: 80 dug in, in stone or rough, 40
// in trees, wood or a stream or beside a vehicle of its side, halved after firing, 20 more in a
// trench, less s x (s + 1) / 2, at least 0.
int16_t SoftTargetCover(int16_t unit, int16_t warheadSize);
// Every foot unit on the hex loses up to maxLoss men, never its last; nothing on the outer ring.
void InflictHexCasualties(int16_t x, int16_t y, int16_t maxLoss);
