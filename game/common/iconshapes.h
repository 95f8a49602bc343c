// The unit icon table: icon number (a unit type's icon, winter icon or desert icon) -> the shape
// numbers of its hull and its turret, -1 when the icon has no such shape. A shape number s is image
// s mod 100 + 1 of the icon shape set s div 100 ("Icon%.4d.shp"). The game draws units from it, the
// OOB editor previews them from it and the sample generator writes the shapes it names.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr int kIconCount = 8384;

struct IconShapePair {
    int16_t hull, turret;
};

namespace iconshapes_detail {

// Most icons have a hull 2n and a turret 2n + 1; the icons named here have their own shapes, and
// icon 9 has no turret, as its turret's number is icon 10's hull.
constexpr std::array<IconShapePair, kIconCount> Build() {
    std::array<IconShapePair, kIconCount> t{};
    for (int i = 0; i < kIconCount; ++i)
        t[std::size_t(i)] = {int16_t(2 * i), int16_t(2 * i + 1)};
    t[4] = {8, 6976};
    t[9] = {18, -1};
    t[10] = {19, -1};
    t[23] = {700, -1};
    t[8383] = {18897, -1};
    return t;
}

} // namespace iconshapes_detail

inline constexpr std::array<IconShapePair, kIconCount> kUnitIconShapes = iconshapes_detail::Build();
