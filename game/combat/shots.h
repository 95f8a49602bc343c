// The bookkeeping every fire routine shares: shots a slot may still fire this turn, rounds left and
// spent, fired shots with the firing signature and the movement firing uses up, a unit's best hit
// chance at a target, and the marker object of a wreck or a damaged vehicle.
#pragma once

#include <cstdint>

#include "game/common/upcalls.h"

// Marker shapes of PlaceUnitMarker.
inline constexpr uint16_t kWreckShape = 1467; // with a spread of 3
inline constexpr uint16_t kDamagedShape = 1483;
inline constexpr uint16_t kCrewLostShape = 1490;
// RecordShotsFired's slot for every slot at once (-1, read as 65535).
inline constexpr int16_t kAllSlots = -1;

// Shots the slot may still fire this turn (0 or more); ignoreMovement leaves out the cut for the
// movement made this turn.
int16_t ShotsAvailable(int16_t unit, int16_t slot, int16_t ignoreMovement);
// Rounds of the kind (0..3) left in the slot; every kind together for a kind below 0.
int16_t AmmoInSlot(int16_t unit, int16_t slot, int16_t kind);
// One round of the kind used, while ammunition is limited.
void SpendAmmo(int16_t unit, int16_t slot, int16_t kind);
// Counts shots against a slot (0..3) or against every slot (any other value, without reveal). The
// first openly fired shot of a fire call raises the signature and charges the firing's movement.
void RecordShotsFired(int16_t unit, int16_t slot, int16_t shots, int16_t reveal);
// The movement points one fire call uses up under the move-and-shoot preference.
void ChargeFiringMovement(int16_t unit, int16_t slot);
// The best hit chance over the unit's slots that may fire at the target, 0 when none can.
int16_t BestHitChance(int16_t unit, int16_t target);
// Puts the unit's marker object (1000 + unit) on its hex with shape + a random spread; a wreck
// sinks on open water and sets its hex burning.
void PlaceUnitMarker(int16_t unit, uint16_t shape, int16_t spread);
