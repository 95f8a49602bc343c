// The checks a loaded battle must pass across its blocks, made on the staged blocks before any of
// them is placed, and the move classes a load makes agree with the unit classes.
#pragma once

#include <cstdint>

#include "game/common/mapobjects.h"
#include "game/common/records.h"

// The tables a file would leave: each one the file's where it carries the block (fromFile), or the
// game's own where it does not.
struct LoadedBattle {
    const UnitRecord* units = nullptr;           // kUnitSlots records
    const FormationRecord* formations = nullptr; // kFormationSlots records
    const LeaderRecord* leaders = nullptr;       // kLeaderSlots records
    const MapObjectRecord* objects = nullptr;    // kMapObjectCount records
    int32_t maxX = 0, maxY = 0;
    bool unitsFromFile = false, formationsFromFile = false, leadersFromFile = false, objectsFromFile = false;
};

// False when the file's formation or leader records are in use with a byte other than 0 or 1, when
// one of its map objects stands beyond its own map size (an unused victory hex's flag at its mark
// excepted), or when a unit of its table in use names
// as carrier, passenger, crew, formation or leader a slot that is free, of the other side, or (as
// the head of a carried chain) a unit that cannot carry.
bool IsSoundLoadedBattle(const LoadedBattle& battle);

// A unit whose order-of-battle entry was not found when the types were rebuilt keeps the move class
// its record held; it takes its class's, so the move step and the move costs read the same one.
void AgreeUntypedMoveClasses();
