// Small readings of units, hexes, leaders and chains that the end-of-turn passes share, and the
// guard that puts a switched flag back on every way out of a pass.
#pragma once

#include <algorithm>
#include <cstdint>

#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/common/typerecords.h"
#include "game/forces/unitclass.h"

namespace endpass {

// A carrier or passenger chain is followed for at most this many units, so a chain that a damaged
// file has closed into a ring cannot hold a pass for ever.
inline constexpr int kChainLimit = 13;

// Units a scan over the table looks at: 0 .. gUnitCount - 1, held to the table.
inline int16_t ScanCount() {
    return int16_t(std::clamp<int>(gUnitCount, 0, kUnitSlots));
}
inline bool IsUnitSlot(int32_t u) {
    return u >= 0 && u < kUnitSlots;
}
// The off-map flag: a reinforcement still waiting, off-map support, a unit that has left the battle.
inline bool IsOffMap(const UnitRecord& u) {
    return u.finished != 0;
}
inline bool IsCarried(const UnitRecord& u) {
    return u.carriedBy >= 0;
}
inline uint8_t CategoryOf(const UnitRecord& u) {
    return classCategory[u.unitClass];
}
inline uint8_t MoveClassOf(const UnitRecord& u) {
    return classMoveClass[u.unitClass];
}
// The unit's hex record, null off the map.
inline const HexRecord* UnitHex(int16_t unit) {
    if (!IsUnitSlot(unit) || !IsOnMap(gLoc[unit].x, gLoc[unit].y)) return nullptr;
    return &gBlock[HexIndex(gLoc[unit].x, gLoc[unit].y)];
}
inline uint32_t UnitHexFlags(int16_t unit) {
    const HexRecord* h = UnitHex(unit);
    return h ? h->flags : 0;
}
// The slot's weapon, null for an empty slot or an index outside the weapon table.
inline const WeaponRecord* SlotWeapon(const UnitRecord& u, int slot) {
    const int16_t w = u.weapon[slot];
    return w >= 0 && w < kWeaponSlots ? &gWeaponTable[w] : nullptr;
}
// The unit's type record, null when its index lies outside the table.
inline const UnitTypeRecord* TypeOf(const UnitRecord& u) {
    return u.unitType < kUnitTypeSlots ? &gUnitTypeTable[u.unitType] : nullptr;
}
// The leader record a unit names, null when it names none, an index outside the table or a record
// not in use: every rating read through it is then 0.
inline const LeaderRecord* LeaderOf(int32_t unit) {
    if (!IsUnitSlot(unit)) return nullptr;
    const uint16_t l = gUnit[unit].leader;
    if (l >= kLeaderSlots || gLeader[l].inUse != 1) return nullptr;
    return &gLeader[l];
}
inline FormationRecord* FormationOf(const UnitRecord& u) {
    return u.formation < kFormationSlots ? &gForm[u.formation] : nullptr;
}
// The top of the unit's carrier chain (the unit itself when it is not carried), at most
// kChainLimit links up.
inline int16_t TopCarrier(int16_t unit) {
    int16_t u = unit;
    for (int links = 0; links < kChainLimit && IsUnitSlot(u); ++links) {
        const int16_t next = gUnit[u].carriedBy;
        if (!IsUnitSlot(next)) break;
        u = next;
    }
    return u;
}

// Sets a variable for the life of the scope and gives it the value `after` on every way out.
template <class T> class ScopedSetting {
  public:
    ScopedSetting(T& variable, T during, T after) : variable_(variable), after_(after) { variable_ = during; }
    ~ScopedSetting() { variable_ = after_; }
    ScopedSetting(const ScopedSetting&) = delete;
    ScopedSetting& operator=(const ScopedSetting&) = delete;

  private:
    T& variable_;
    T after_;
};

} // namespace endpass
