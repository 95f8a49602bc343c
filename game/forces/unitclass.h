// The 256 unit classes: name, category, armoured flag and movement class, and the class sets the
// purchase, air and fire rules test.
#pragma once

#include <cstdint>

inline constexpr int kUnitClasses = 256;

// Categories of classCategory.
enum : uint8_t {
    kCategoryError = 0, // class 216 only
    kCategoryAfv = 1,   // armoured fighting vehicle or armed aircraft
    kCategoryCarrier = 2,
    kCategoryGun = 3, // gun or mortar
    kCategoryInfantry = 4,
    kCategoryTeam = 5, // infantry weapon team
    kCategorySoft = 6, // soft vehicle or transport
    kCategoryOffMapNaval = 7,
};

// Movement classes of classMoveClass.
enum : uint8_t {
    kMoveFoot = 0,
    kMoveWheeled = 1,
    kMoveWheeledArmoured = 2,
    kMoveTracked = 3,
    kMoveBoat = 4,
    kMoveAssaultBoat = 5,
    kMoveAmphibious = 6,
    kMoveAir = 7,
    kMoveNone = 8,
};

// Class codes the rules name.
inline constexpr uint8_t kClassFortifications = 0;
inline constexpr uint8_t kClassLandingBarge = 41;
inline constexpr uint8_t kClassBargeCarrier = 48;
inline constexpr uint8_t kClassCrew = 54;
inline constexpr uint8_t kClassHq = 55;
inline constexpr uint8_t kClassLevelBomber = 62;
inline constexpr uint8_t kClassDemolition = 134;
inline constexpr uint8_t kClassNoUnit = 216;
inline constexpr uint8_t kClassCoinBomber = 253;

extern const uint8_t classCategory[kUnitClasses];
extern const uint8_t classArmoured[kUnitClasses];
extern const uint8_t classMoveClass[kUnitClasses];
extern const char* const kUnitClassNames[kUnitClasses];

bool IsHelicopterClass(uint16_t unitClass);
bool IsAircraftClass(uint16_t unitClass);
bool IsAirStrikeClass(uint16_t unitClass);
bool IsOffMapArtilleryClass(uint16_t unitClass);
bool IsObserverClass(uint16_t unitClass);
bool IsSniperClass(uint16_t unitClass);

// Formation tests on the loaded OOB image (gOobImage): whether any unit of the formation entry, one
// level of sub-formations expanded, has a helicopter or aircraft class. False without a loaded image
// or for an entry outside 0..999.
bool FormationHasHelicopter(int16_t formation);
bool FormationHasAircraft(int16_t formation);
// The members in order up to the first that is 0 or less; a sub-formation member is expanded, or
// with noExpand counts as no match. Whether any tested member has an air-strike class.
bool FormationHasAirStrikeUnit(int16_t formation, bool noExpand);
