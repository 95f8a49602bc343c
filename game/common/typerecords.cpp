/*
 * Both tables have static storage, so every slot starts zeroed, inUse included.
 */
#include "game/common/typerecords.h"

UnitTypeRecord gUnitTypeTable[kUnitTypeSlots];
WeaponRecord gWeaponTable[kWeaponSlots];
