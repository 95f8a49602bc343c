// An attacking computer side carries its infantry forward: foot units are paired with carriers at
// the start of its turn, and in the action cycles each paired unit unloads near the enemy, drives
// straight at its objective, boards, or closes up with its partner. Recon vehicles dash at their
// target in the first turns.
#pragma once

#include <cstdint>

#include "game/common/records.h"

// The partner of a unit (its carrier, or the foot unit a carrier is paired with), kept in the unit
// record's computer-goal word; kUnpaired (65535) alone means none: unit 0 is a partner like any other.
inline constexpr uint16_t kUnpaired = 0xFFFF;
inline uint16_t PairedUnit(int16_t unit) {
    return gUnit[unit].aiObjective;
}
inline void SetPairedUnit(int16_t unit, uint16_t partner) {
    gUnit[unit].aiObjective = partner;
}
inline bool HasPartner(int16_t unit) {
    return PairedUnit(unit) < kUnitSlots;
}

void PairInfantryWithTransports(int16_t side);
void ManagePairedTransport(int16_t unit);
void AdvanceTowardsTarget(int16_t unit);
