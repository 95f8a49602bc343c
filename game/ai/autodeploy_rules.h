// Small shared arithmetic of the automatic deployment and its passes: map fractions, class lists,
// the unit tests they keep repeating.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "game/common/mapdata.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/forces/unitclass.h"
#include "game/shell/arith.h"
#include "game/shell/random.h"

namespace deployrules {

// A fraction of a map length (or of the battle length), truncated.
inline int16_t Frac(double factor, int32_t value) {
    return int16_t(MulFactor(value, factor));
}

inline int16_t Clamp(int v, int lo, int hi) {
    return int16_t(v < lo ? lo : v > hi ? hi : v);
}

inline bool ClassIn(int c, std::initializer_list<int> list) {
    for (int k : list)
        if (k == c) return true;
    return false;
}

inline bool Attacks(int side) {
    return gScenario.mission[side] < kMissionDelay;
}

inline int16_t Dir(int side) {
    return int16_t(gScenario.mapSide[side] == 1 ? 1 : -1);
}

inline uint8_t CategoryOf(int16_t unit) {
    return classCategory[gUnit[unit].unitClass];
}

inline int16_t UnitTableEnd() {
    return int16_t(gUnitCount < kUnitSlots ? gUnitCount : kUnitSlots);
}

inline uint32_t HexFlags(int x, int y) {
    const HexRecord* h = IsOnMap(x, y) ? HexAt(x, y) : nullptr;
    return h ? h->flags : 0;
}

// The HQ unit of a formation in use, or -1.
inline int16_t FormationHq(int16_t formation) {
    if (formation < 0 || formation >= kFormationSlots || gForm[formation].inUse != 1) return -1;
    const uint16_t hq = gForm[formation].hqUnit;
    return hq < kUnitSlots ? int16_t(hq) : int16_t(-1);
}

} // namespace deployrules
