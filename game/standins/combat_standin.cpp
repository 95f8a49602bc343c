// Stands in for fire and combat resolution until it lands: its upcalls do the least the callers
// need.
#include "game/common/records.h"
#include "game/common/upcalls.h"

// The unit is only marked destroyed.
void DestroyUnit(int16_t unit, int16_t, int16_t) {
    if (unit < 0 || unit >= kUnitSlots) return;
    gUnit[unit].status = kStatusDestroyed;
}
void UpdateUnitIcon(int16_t) {}
void SpreadLossShock(int16_t) {}
void ResolveSoftTargetHit(int16_t, int16_t, int16_t, int16_t, int16_t) {}
void UpdateUnitSighting(int16_t, int16_t, int16_t) {}
void RecordShotsFired(int16_t, int16_t, int16_t, int16_t) {}
void MessagePause() {}
// Nothing is in sight or in range.
int16_t SightRange(int16_t, int16_t, int16_t) {
    return 999;
}
int16_t MaxFireRangeToward(int16_t, int16_t, int16_t) {
    return 0;
}
int16_t BestHitChance(int16_t, int16_t) {
    return 0;
}
void ApplyBlastToHex(int16_t, int16_t, int16_t, int16_t) {}
void DamageHexTerrain(int16_t, int16_t, int16_t) {}
