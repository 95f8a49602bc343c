// The short nation names by nation code 0..99, as messages, save comments and reports print them.
#pragma once

#include <cstdint>

inline constexpr int kNationCodes = 100;
extern const char* const gNationName[kNationCodes];

// The short name of a nation code; "?" for a code outside the table (a damaged file).
inline const char* NationName(int code) {
    return code >= 0 && code < kNationCodes ? gNationName[code] : "?";
}
