// Sets of unit or weapon classes, built at compile time from single classes and ranges, so each
// rule's group reads as the table that defines it and a lookup is one bit test.
#pragma once

#include <cstdint>
#include <initializer_list>

struct ClassRange {
    constexpr ClassRange(int c) : first(c), last(c) {}
    constexpr ClassRange(int from, int to) : first(from), last(to) {}
    int first, last; // inclusive
};

class ClassSet {
  public:
    constexpr ClassSet(std::initializer_list<ClassRange> ranges) {
        for (const ClassRange& r : ranges)
            for (int c = r.first; c <= r.last; ++c)
                if (c >= 0 && c < 256) bits_[c >> 6] |= uint64_t(1) << (c & 63);
    }
    constexpr bool Has(int c) const { return c >= 0 && c < 256 && ((bits_[c >> 6] >> (c & 63)) & 1) != 0; }
    constexpr int Count() const {
        int n = 0;
        for (int c = 0; c < 256; ++c)
            n += Has(c) ? 1 : 0;
        return n;
    }

  private:
    uint64_t bits_[4] = {};
};

// Weapon classes the fire rules name as groups: guided weapons, and the anti-tank guided missiles
// among them.
inline constexpr ClassSet kGuidedWeapons{12, 13, 16, 17, 20, 21};
inline constexpr ClassSet kAntiTankGuided{13, 20, 21};

// Unit classes of the aircraft that are no helicopter.
inline constexpr ClassSet kFixedWingClasses{44, 47, 50, 60, 61, 62, 214, 215, 223, 253};
// Unit classes of the aircraft and helicopters that carry troops.
inline constexpr ClassSet kAirTransportClasses{47, 53, 60, 61, 204, 205};
// Unit classes that cross water whatever their swimming speed: the boats and the air transports.
inline constexpr ClassSet kWaterCrossingClasses{33, 34, 41, 42, 47, 53, 60, 61, 204, 205};
