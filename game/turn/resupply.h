// Ammunition resupply at the end of a side's turn: each ready ammunition carrier of the side spends
// a fresh budget, measured in warhead size, topping up the rounds of friendly units round it in unit
// order. Nothing is shown; only ammunition counts change.
#pragma once

#include <cstdint>

inline constexpr uint8_t kClassAmmoCarrier = 56;

void ResupplyAmmunition(int16_t side);
