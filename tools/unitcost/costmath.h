// The cost rules' integer steps in 32 bits: sums and products wrap as 32-bit registers do (a scale
// set may hold any whole number), division rounds toward zero, and a real value becomes an integer
// toward zero or upward, saturating where it leaves the 32-bit range.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "game/shell/arith.h"

namespace unitcost {

inline int32_t Add32(int64_t a, int64_t b) {
    return Wrap32(a + b);
}
inline int32_t Mul32(int64_t a, int64_t b) {
    return Wrap32(a * b);
}
// a / b toward zero; the one quotient that does not fit wraps, and a division by 0 gives 0 (no
// scale of 0 reaches the rules: every way into the scale table refuses it).
inline int32_t Div32(int32_t a, int32_t b) {
    if (b == 0) return 0;
    return Wrap32(int64_t(a) / b);
}
inline int32_t Saturated32(long double v) {
    if (!(v == v)) return 0;
    if (v >= static_cast<long double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (v <= static_cast<long double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}
inline int32_t TruncTo32(long double v) {
    return Saturated32(std::trunc(v));
}
inline int32_t CeilTo32(long double v) {
    return Saturated32(std::ceil(v));
}

} // namespace unitcost
