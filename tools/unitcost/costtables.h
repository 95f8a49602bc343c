// The cost calculator's fixed tables: the class names and default move classes of both eras, the
// infantry classes, which class routine prices a class, the class extras and factors, and the
// older-era nations a batch walks.
#pragma once

#include <array>
#include <cstdint>

#include "game/forces/classset.h"

namespace unitcost {

enum class Era : uint8_t { Modern, Older };

// Move classes: 0 foot, 1 soft wheeled, 2 wheeled armoured, 3 tracked, 4 boat, 5 assault boat,
// 6 amphibious, 7 air, 8 none.
inline constexpr int kMoveAir = 7;

const char* ClassName(Era era, int unitClass);
int DefaultMoveClass(Era era, int unitClass);
bool IsInfantryClass(int unitClass);

enum class ClassRoutine : uint8_t {
    Mortar,
    AAA,
    OnMapArty,
    OffMapArty,
    Others,
    StrikePlane,
    TransportPlane,
    Helicopter,
    Spotter
};
ClassRoutine RoutineFor(Era era, int unitClass);

// The one class extra a class may carry: n x scale, logged with its text; n 0 for none.
struct ClassExtra {
    int n = 0;
    const char* text = nullptr;
};
ClassExtra ClassExtraFor(Era era, int unitClass);

enum class ClassFactor : uint8_t { None, Fort, Gun, Elite };
ClassFactor ClassFactorFor(Era era, int unitClass);

// Scouts that pay one scale more when small.
inline constexpr ClassSet kSmallScoutClasses{58, 80, 81, 82, 88, 94, 101, 168};
// The classes whose AP rounds cost 1.75 times as much (modern rules).
inline constexpr ClassSet kDearApClasses{5,   9,          10,  21,  38,         130, 133, 137,
                                         139, {152, 156}, 184, 196, {200, 202}, 252, 255};
// The classes whose lift capacity over 100 counts three or six more.
inline constexpr ClassSet kAirLiftClasses{47, 60, 61, 255};

inline int DemolitionClass(Era era) {
    return era == Era::Modern ? 134 : 228;
}

// The older-era nations of a batch, in order.
inline constexpr std::array<int16_t, 36> kOlderEraBatchNations{
    1,  2,  3,  4,  5,  6,  7,  8,  9,  11, 12, 13, 14, 15, 16, 18, 19, 20,
    21, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43};

} // namespace unitcost
