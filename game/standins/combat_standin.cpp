// Stands in for the parts of fire and combat resolution not built yet: their upcalls do the least
// the callers need.
#include "game/common/records.h"
#include "game/common/upcalls.h"

// The unit is only marked destroyed.
void DestroyUnit(int16_t unit, int16_t, int16_t) {
    if (unit < 0 || unit >= kUnitSlots) return;
    gUnit[unit].status = kStatusDestroyed;
}
void SpreadLossShock(int16_t) {}
void ResolveSoftTargetHit(int16_t, int16_t, int16_t, int16_t, int16_t) {}
void UpdateUnitSighting(int16_t, int16_t, int16_t) {}
void ApplyBlastToHex(int16_t, int16_t, int16_t, int16_t) {}
void DamageHexTerrain(int16_t, int16_t, int16_t) {}
