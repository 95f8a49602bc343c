// The unit class groups the movement, minefield and engineer rules name, each as the table that
// defines it.
#pragma once

#include <cstdint>

#include "game/forces/classset.h"

inline constexpr uint8_t kClassHovercraft = 239;
inline constexpr uint8_t kClassHalftrack = 24;
inline constexpr uint8_t kClassMineclearTank = 36;
inline constexpr uint8_t kClassEngineerTank = 37;
inline constexpr uint8_t kClassAssaultBoat = 42;
inline constexpr uint8_t kClassSnowVehicle = 167;

// Cavalry, boats and landing craft, motorcycles, wagons, bicycles, pack animals and the hovercraft
// turn back at barbed wire.
inline constexpr ClassSet kRefuseWireClasses{3,   41,  42,  43,  46,  49,  109, 150, 167,
                                             172, 179, 182, 187, 188, 197, 198, 199, 239};
// Commandos and rangers.
inline constexpr ClassSet kCommandoClasses{{83, 88}, 111, 114, 145, 146, 147, {246, 250}};
// Motorcycles and wagons: they count as vehicles on soft ground.
inline constexpr ClassSet kWheelsAndAnimalClasses{49, 109, 187, 188};
// Foot classes that cannot cross impassable ground either (every move class but foot cannot).
inline constexpr ClassSet kNoImpassableFootClasses{3, 49, 150, 187, 188};
// Bicycles and pack animals pay their way over impassable ground.
inline constexpr ClassSet kBicycleAndPackClasses{172, 179, 182};
// Ski troops and the snow vehicle.
inline constexpr ClassSet kTerrainPenaltyExemptClasses{{162, 169}};
inline constexpr ClassSet kEngineerClasses{20, 36, 37, 140, 141, 145, 166, 170, 171, 174, 195, 250};
// The MRV carriers and fighting vehicles.
inline constexpr ClassSet kMineProtectedClasses{217, 219, 220, 237, 238};
inline constexpr ClassSet kMotorcycleClasses{49, 187, 188};
// Motorcycles, wagons and bicycles crush no building.
inline constexpr ClassSet kNoCollapseClasses{49, 109, 172, 179, 187, 188};
// Aircraft that keep their planned fire while they move.
inline constexpr ClassSet kFireOnTheMoveClasses{44, 214, 215, 223};
