// The unit class groups the movement, minefield and engineer rules name, each as the table that
// defines it.
#pragma once

#include <cstdint>
#include <initializer_list>

// A set of unit classes 0..255 built at compile time; a lookup is one bit test.
class TurnClassSet {
  public:
    struct Range {
        constexpr Range(int c) : first(c), last(c) {}
        constexpr Range(int from, int to) : first(from), last(to) {}
        int first, last;
    };
    constexpr TurnClassSet(std::initializer_list<Range> ranges) {
        for (const Range& r : ranges)
            for (int c = r.first; c <= r.last; ++c)
                if (c >= 0 && c < 256) bits_[c >> 6] |= uint64_t(1) << (c & 63);
    }
    constexpr bool Has(int c) const { return c >= 0 && c < 256 && ((bits_[c >> 6] >> (c & 63)) & 1) != 0; }

  private:
    uint64_t bits_[4] = {};
};

inline constexpr uint8_t kClassHovercraft = 239;
inline constexpr uint8_t kClassHalftrack = 24;
inline constexpr uint8_t kClassMineclearTank = 36;
inline constexpr uint8_t kClassEngineerTank = 37;
inline constexpr uint8_t kClassAssaultBoat = 42;
inline constexpr uint8_t kClassSnowVehicle = 167;

// Cavalry, boats and landing craft, motorcycles, wagons, bicycles, pack animals and the hovercraft
// turn back at barbed wire.
inline constexpr TurnClassSet kRefuseWireClasses{3,   41,  42,  43,  46,  49,  109, 150, 167,
                                                 172, 179, 182, 187, 188, 197, 198, 199, 239};
// Commandos and rangers.
inline constexpr TurnClassSet kCommandoClasses{{83, 88}, 111, 114, 145, 146, 147, {246, 250}};
// Motorcycles and wagons: they count as vehicles on soft ground.
inline constexpr TurnClassSet kWheelsAndAnimalClasses{49, 109, 187, 188};
// Foot classes that cannot cross impassable ground either (every move class but foot cannot).
inline constexpr TurnClassSet kNoImpassableFootClasses{3, 49, 150, 187, 188};
// Bicycles and pack animals pay their way over impassable ground.
inline constexpr TurnClassSet kBicycleAndPackClasses{172, 179, 182};
// Ski troops and the snow vehicle.
inline constexpr TurnClassSet kTerrainPenaltyExemptClasses{{162, 169}};
inline constexpr TurnClassSet kEngineerClasses{20, 36, 37, 140, 141, 145, 166, 170, 171, 174, 195, 250};
// The MRV carriers and fighting vehicles.
inline constexpr TurnClassSet kMineProtectedClasses{217, 219, 220, 237, 238};
inline constexpr TurnClassSet kMotorcycleClasses{49, 187, 188};
// Motorcycles, wagons and bicycles crush no building.
inline constexpr TurnClassSet kNoCollapseClasses{49, 109, 172, 179, 187, 188};
// Aircraft that keep their planned fire while they move.
inline constexpr TurnClassSet kFireOnTheMoveClasses{44, 214, 215, 223};
