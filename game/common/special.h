// The special values that fields and results carry, with named tests, so no caller writes the
// bare number.
#pragma once

#include <cstdint>

inline constexpr uint16_t kNoUnit = 0xFFFF;       // "none" for a unit index or a target; -1 as i16
inline constexpr int16_t kCannotSee = 999;        // a sight range: the target is not visible
inline constexpr uint8_t kUnusedEntry = 222;      // an unused victory hex; a HEAT round's penetration
inline constexpr int16_t kExitChosen = 9999;      // a screen's exit (Escape)
inline constexpr int16_t kInputCancelled = -9999; // a cancelled number entry
inline constexpr int32_t kImpassable = 19999;     // a move cost at or above it cannot be paid

// A unit index that names no unit: 65535 or any negative value.
inline bool IsNoUnit(int32_t unit) {
    return unit < 0 || unit == kNoUnit;
}
// A sight range that sees: below 999.
inline bool CanSeeAtRange(int32_t range) {
    return range < kCannotSee;
}
inline bool IsImpassableCost(int32_t cost) {
    return cost >= kImpassable;
}
