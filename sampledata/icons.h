// The icon numbers of the sample units, shared by the OOB files that name them and the icon sets
// that draw them: a base by the kind of the unit's class plus the class's last digit, and the same
// picture in winter whitewash and in desert sand at fixed distances from it.
#pragma once

#include <cstdint>

#include "game/forces/unitclass.h"

namespace sample {

inline constexpr int kWinterIconOffset = 100, kDesertIconOffset = 200;
// Own icons run from 0 to 79.
inline constexpr int kOwnIcons = 80;

inline uint16_t IconOfClass(int cls) {
    static const uint16_t kByCategory[8] = {1, 10, 20, 30, 40, 50, 60, 70};
    return uint16_t(kByCategory[classCategory[cls & 255] & 7] + cls % 10);
}

} // namespace sample
