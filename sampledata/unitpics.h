// The kinds of thing a sample unit picture shows, and the picture number of a unit class: every
// unit of a class, in every nation, shows that class's picture, drawn as the class's kind.
// Header-only, like canvas.h: the OOB step numbers the pictures and the picture step draws them.
#pragma once

#include <cstdint>

#include "game/forces/unitclass.h"

namespace sample {

enum class PictureKind : uint8_t {
    Men,            // riflemen, scouts, engineers, observers, crews
    Headquarters,   // men under a pennant
    WeaponTeam,     // men with a machine gun or launcher on its mount
    Mortar,         // a mortar on its baseplate
    TowedGun,       // a gun on its carriage
    Battery,        // guns far off, firing
    Tank,           // tracks, hull and a turret with its gun
    ArmouredCar,    // an armoured hull with a turret on wheels
    TrackedCarrier, // a tall open hull on tracks, no turret
    WheeledCarrier, // a tall armoured hull on wheels, no turret
    Truck,          // cab and cargo bed
    LightVehicle,   // jeep or motorcycle
    Boat,           // a landing craft or patrol boat on the water
    AssaultBoat,    // a small open boat with men in it
    Helicopter,
    Aircraft,
    Fortification,
};
inline constexpr int kPictureKinds = 17;

inline PictureKind PictureKindOfClass(uint8_t cls) {
    if (cls == kClassFortifications) return PictureKind::Fortification;
    if (cls == kClassHq) return PictureKind::Headquarters;
    if (IsHelicopterClass(cls)) return PictureKind::Helicopter;
    if (IsAircraftClass(cls)) return PictureKind::Aircraft;
    if (IsOffMapArtilleryClass(cls)) return PictureKind::Battery;
    const uint8_t move = classMoveClass[cls];
    if (move == kMoveAssaultBoat) return PictureKind::AssaultBoat;
    if (move == kMoveBoat) return PictureKind::Boat;
    switch (classCategory[cls]) {
    case kCategoryAfv:
        if (move == kMoveFoot || move == kMoveNone) return PictureKind::TowedGun;
        return move == kMoveWheeled || move == kMoveWheeledArmoured ? PictureKind::ArmouredCar
                                                                    : PictureKind::Tank;
    case kCategoryCarrier:
        if (move == kMoveFoot || move == kMoveNone) return PictureKind::Men;
        return move == kMoveWheeled || move == kMoveWheeledArmoured ? PictureKind::WheeledCarrier
                                                                    : PictureKind::TrackedCarrier;
    case kCategoryGun:
        if (move != kMoveFoot && move != kMoveNone) return PictureKind::Tank;
        switch (cls) {
        case 5:
        case 152:
        case 153:
        case 173:
        case 200:
        case 201:
        case 202:
            return PictureKind::Mortar;
        default:
            return PictureKind::TowedGun;
        }
    case kCategoryTeam:
        return move == kMoveFoot || move == kMoveNone ? PictureKind::WeaponTeam : PictureKind::Truck;
    case kCategorySoft:
        if (move == kMoveFoot || move == kMoveNone) return PictureKind::Men;
        return cls == 26 || cls == 49 ? PictureKind::LightVehicle : PictureKind::Truck;
    case kCategoryOffMapNaval:
        return PictureKind::Battery;
    default:
        return PictureKind::Men;
    }
}

// Unit pictures take numbers of their own, clear of the decoration pictures (1..12 and
// 11211..11485) the interface step draws.
inline constexpr int kUnitPictureBase = 20000;
inline uint16_t UnitPictureOfClass(uint8_t cls) {
    return uint16_t(kUnitPictureBase + cls);
}

} // namespace sample
