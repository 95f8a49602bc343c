// Turning a unit into a loss, once for the whole battle: what "destroyed" means in the data, the
// carried chain that dies with its carrier, the kill credit, and the secondary explosions a loss can
// set off: an ammunition carrier blowing up, demolition charges and napalm going off.
#pragma once

#include <cstdint>

#include "game/common/typerecords.h"
#include "game/common/upcalls.h"

// 1 while DestroyUnit runs; carried charges that go off then do not destroy their unit a second time.
extern uint8_t gDestroyInProgress;

// The explosion of an ammunition load, as a weapon for its hits on armour (HE kill 96, warhead 48).
extern const WeaponRecord kAmmunitionExplosion;
// The radius in hexes of an ammunition explosion.
inline constexpr int16_t kAmmunitionBlastRadius = 3;

// DestroyUnit(unit, withPassengers, killer) is declared with the upcalls. killer -1: nobody is
// credited.
// When set, told of every unit that DestroyUnit turns into a loss, before anything of it changes,
// with the killer it was given (a report of the battle's losses listens here).
extern void (*gUnitLossWatch)(int16_t unit, int16_t killer);

// 1 when the unit carried loaded charges and they went off (the unit is then destroyed and off the
// map), else 0.
int16_t DetonateCarriedCharges(int16_t unit);
// 1 when the slot held explosives or napalm with rounds and they went off.
int16_t DetonateSlotCharges(int16_t unit, int16_t slot);
// The blast of an exploding ammunition load at the hex on every unit within 3 hexes but the source.
void ExplodeAmmunitionAt(int16_t x, int16_t y, int16_t source);
// The blast circle on a spotted unit that an explosion caught, when blast circles are shown.
void ShowBlastMark(int16_t unit);
// A slot with a weapon of the table, active, not knocked out and with HE rounds.
bool IsLoadedSlot(int16_t unit, int16_t slot);
