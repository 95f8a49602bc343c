// The rules' arithmetic: a value times a decimal factor is the exact product of the integer and the
// factor's double constant, truncated toward zero. A double product would round 50 x 1.2 up to 60;
// the extended product keeps the constant's shortfall (1.2 is stored a little below 1.2), so the
// rules get 59, and 139 for 100 x 1.4, 6 for 10 x 0.7, 66 for 100 x 0.66. Every rule that scales by
// a decimal factor goes through these, so all round alike.
#pragma once

#include <cstdint>

// The untruncated product, for the rules that compare against it.
inline long double FactorProduct(int64_t value, double factor) {
    return static_cast<long double>(value) * static_cast<long double>(factor);
}

// value x factor, truncated toward zero.
inline int32_t MulFactor(int32_t value, double factor) {
    return static_cast<int32_t>(static_cast<int64_t>(FactorProduct(value, factor)));
}

// A product kept in 32 bits as a 32-bit score keeps it: it wraps modulo 2^32, without the undefined
// behaviour of a signed overflow.
inline int32_t Wrap32(int64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}
