// The unit-type and weapon tables: every OOB unit and weapon entry that a unit of the battle uses,
// copied out of its nation's file and keyed by nation x 1000 + entry, so that a battle can mix
// nations while only one OOB file is loaded at a time. Rebuilt from the units after a load, never
// saved.
#pragma once

#include <cstdint>

#include "game/common/typerecords.h"

int32_t OobKey(int16_t nation, int16_t entry);
// Index of the entry in use holding the key; else the lowest free index; -1 when all are in use.
int16_t FindUnitTypeSlot(int32_t key);
int16_t FindWeaponSlot(int32_t key);
// Clear an entry's in-use byte; an index outside the table is ignored.
void FreeUnitTypeSlot(int16_t index);
void FreeWeaponSlot(int16_t index);
// Both tables back to all zero.
void ClearTypeTables();

// Copies OOB unit entry (nation, entry) into the type table and returns its index, or -1 (table
// full, negative nation or entry, entry out of range, or the nation's file unreadable). With unit
// 0 or more the unit's nation and entry are used, its weapons registered, and the result stored in
// its unitType (65535 on failure).
int16_t RegisterUnitType(int16_t unit, int16_t nation, int16_t entry);
// Copies OOB weapon entry (nation, entry) into the weapon table unless its key is already there;
// returns the index, or -1 (table full, bad arguments, file unreadable).
int16_t RegisterWeapon(int16_t nation, int16_t entry);
// Registers the four weapon slots of a unit in use, from its own entry or from the nation and entry
// a slot remembers.
void RegisterUnitWeapons(int16_t unit);
// Recounts the units, clears both tables and re-initialises every unit in use from its type, which
// registers types and weapons again; then puts the ID tags back on the map.
void RebuildTypeTables(int16_t fullInit);
// Takes a unit out of the battle: clears its slot, takes its markers off the map, frees the type and
// weapon entries no other unit holds and releases its leader.
void RemoveUnit(int16_t unit);

// The type and weapon of a unit, or null when it has none (or the index is stale).
const UnitTypeRecord* UnitTypeOf(int16_t unit);
const WeaponRecord* UnitWeapon(int16_t unit, int slot);
