// Whether a weapon slot is worth firing at a target, and the map icon of foot units, weapon teams
// and guns by their men and their side's colours. The soft-target test is the force data's.
#pragma once

#include <cstdint>

#include "game/common/upcalls.h"
#include "game/forces/unitkind.h"

// Whether the firer's slot is worth using against the target unit or hex order code. Against
// infantry it keeps armour-piercing rounds and missiles for where they count, and reaction fire
// and computer firers add random restraint by range.
bool SlotSuitsTarget(int16_t firer, int16_t target, int16_t slot);
// The map shapes of a foot unit, weapon team or gun from its men and its side's colours (declared
// with the upcalls: the force rules call it after changing a unit's men).
