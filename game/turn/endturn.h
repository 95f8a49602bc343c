// The pass that closes one side's turn: in a fixed order it lands the side's air transports and
// paratroops, settles morale, wrecks, drowning and smoke, lands the other side's support missions,
// fires counter-battery, rolls surrenders and retreats, lets engineers work, links units to their
// headquarters, resupplies ammunition and carries shots over; then it prepares the other side's
// turn and refreshes every unit's sighting. Later passes see what earlier ones did.
#pragma once

#include <cstdint>

#include "game/common/upcalls.h"

// EndSideTurn(side) is declared with the upcalls: the battle loop calls it after each side's orders
// phase and once per side before the first turn.

// Destroys the units that stand on deep water with nothing to keep them afloat; cluster minelets
// of on-map launchers fire only once.
void DrownUnitsInDeepWater();
// The side's coming turn: movement, firing charges, halt flags and mission counters reset, units
// that stayed put dig in.
void PrepareSideTurn(int16_t side);
// Shots spent count half against the side's coming turn (a unit on a bombardment mission starts
// fresh).
void HalveShotsFired(int16_t side);
// A side ends its own turn with at most half of each slot's rate counted as spent.
void CapCarriedOverShots(int16_t side);
