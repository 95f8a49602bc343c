// "EDIT UNIT DATA": the scenario maker's page for the hardware and quality of one unit, with its
// weapon picker, the leader editors and Clone onto every unit of the same side and type. Every
// change goes straight into the unit's record.
#pragma once

#include <cstdint>

void UnitDataEditor(int16_t unit);

// Whether OOB weapon slot (1..249) of the loaded image may be offered to a unit of the class.
bool WeaponListable(const uint8_t* oobImage, int slot, uint8_t unitClass);
// Draws the weapons a unit of the class may take, from slot 1, 100 or 200 for list code 1, 2 or any
// other value; at most 120 entries. Returns how many were listed.
int WeaponPicker(uint8_t unitClass, int16_t listCode);

// The nine hit locations' armour and reactive armour; nothing when both are the same unit.
void CopyUnitArmour(int16_t destination, int16_t source);
// Clone: the unit's hardware onto every other unit in use of its side and unit type.
void CopyUnitToSameType(int16_t source);
