// Small readings of a unit's record that the hit and fire routines share.
#pragma once

#include <algorithm>
#include <cstdint>

#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"

// A unit index inside the table (0..999).
inline bool IsTableUnit(int32_t u) {
    return u >= 0 && u < kUnitSlots;
}
// A unit index below gUnitCount.
inline bool IsCountedUnit(int32_t u) {
    return u >= 0 && u < gUnitCount && u < kUnitSlots;
}
// The units a scan over the table looks at: 0 .. gUnitCount - 1.
inline int16_t UnitsToScan() {
    return int16_t(std::clamp<int>(gUnitCount, 0, kUnitSlots));
}
// The unit is off the map just now: a reinforcement still waiting, an aircraft between its runs, a
// unit that has left the battle, off-map support from creation.
inline bool IsOffMapNow(const UnitRecord& u) {
    return u.finished != 0;
}
// The men lost this battle, kept in their byte without wrapping.
inline void AddMenLost(UnitRecord& u, int32_t n) {
    const int32_t v = u.hitsTaken + n;
    u.hitsTaken = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}
// Feature flags of the unit's hex; 0 off the map.
inline uint32_t UnitHexFlags(int16_t unit) {
    const HexRecord* h = HexAt(gLoc[unit].x, gLoc[unit].y);
    return h ? h->flags : 0;
}
inline bool OnHex(int16_t u, int16_t x, int16_t y) {
    return gLoc[u].x == x && gLoc[u].y == y;
}
