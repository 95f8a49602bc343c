// Arithmetic of the rules: a value times a decimal factor is the exact product of the integer and
// the factor's double constant, truncated toward zero. A double product would round first (50 x 1.2
// gives 60 there, where the rules want 59; 0.15 x 20 gives 3 where they want 2); the 64-bit mantissa
// of a long double keeps the product's fraction for the values and factors the rules use.
#pragma once

#include <cstdint>

// The untruncated product, for rules that compare against it.
inline long double FactorProduct(int32_t value, double factor) {
    return static_cast<long double>(value) * static_cast<long double>(factor);
}

// The product truncated toward zero.
inline int32_t MulFactor(int32_t value, double factor) {
    return static_cast<int32_t>(FactorProduct(value, factor));
}
