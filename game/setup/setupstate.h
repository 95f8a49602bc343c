// Choices of the setup screens that the purchase screens read: each side's own nation (the
// scenario's nation may be an ally's while buying), the captured-equipment mode and the campaign
// core purchase under way.
#pragma once

#include <cstdint>

extern uint8_t gHomeNation[2]; // per side its own nation
extern uint8_t gCapturedMode;  // 1: tables and leaders come from the home nation
extern uint8_t gCorePurchase;  // 1 while a campaign's core force is being bought
