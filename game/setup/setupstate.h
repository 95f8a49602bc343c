// Choices of the setup screens that the purchase screens read: each side's own nation (the
// scenario's nation may be an ally's while buying), the captured-equipment mode and the campaign
// core purchase under way.
#pragma once

#include <cstdint>

#include "game/forces/unitcreate.h"

// The unit creation's own pair: while gAllyBuy is set, new units take their tables, leaders and
// flag from gAllyNation, the side's own nation.
inline uint8_t (&gHomeNation)[2] = gAllyNation; // per side its own nation
inline uint8_t& gCapturedMode = gAllyBuy;       // 1: tables and leaders come from the home nation
extern uint8_t gCorePurchase;  // 1 while a campaign's core force is being bought
