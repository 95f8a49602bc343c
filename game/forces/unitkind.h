// Whether fire against a unit is resolved as against a soft target (the soft-target hit) or as
// against a vehicle (the vehicle hit). Unit creation, the fire order checks, gun fire, the sighting
// and reaction filters, the blast routines and the computer player ask it.
#pragma once

#include <cstdint>

#include "game/forces/classset.h"

// The soft classes: infantry, weapon teams, guns, aircraft, helicopters and a few transports (168
// of the 256); the others (fortifications, tanks, armoured cars, carriers, trucks, boats, off-map
// artillery...) are soft only by their armour.
inline constexpr ClassSet kSoftClasses{{1, 9},     16,         20,         29,         40,         44,
                                       45,         47,         {49, 51},   {53, 55},   58,         {60, 101},
                                       {109, 119}, {140, 147}, {149, 154}, 157,        158,        {160, 166},
                                       {168, 174}, {176, 179}, {184, 196}, {200, 209}, {212, 215}, 218,
                                       {221, 236}, {240, 244}, {246, 250}, {252, 255}};

// A code above 1000 (a hex order) is soft; a unit of a soft class is soft; fortifications never are;
// any other unit is soft while its side-hull steel armour is 0. A code that is neither a unit nor a
// hex order is not soft.
bool IsSoftTarget(int16_t code);
