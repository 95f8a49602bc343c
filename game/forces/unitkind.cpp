/*
 * Tests the order-code range before anything else, so that gUnit is read only with an index from 0
 * to kUnitSlots - 1.
 */
#include "game/forces/unitkind.h"

#include "game/common/records.h"
#include "game/forces/unitclass.h"

bool IsSoftTarget(int16_t code) {
    if (code > 1000) return true;
    if (code < 0 || code >= kUnitSlots) return false;
    const UnitRecord& u = gUnit[code];
    if (kSoftClasses.Has(u.unitClass)) return true;
    if (u.unitClass == kClassFortifications) return false;
    return u.armour[kHitHullSideA][kAmmoAP] == 0;
}
