// What the computer player measures around a unit: enemies it sees, the nearest enemy in good order
// (seen or not), the nearest spotted one, whether a transport helicopter is armed; and two steps at
// the start of a computer turn: the look-around of suppressed units and firing demolition charges.
#pragma once

#include <cstdint>

#include "game/common/upcalls.h"

// The nearest enemy found by the last CountSeenEnemies that saw any; -1 after NearestEnemyDistance
// and NearestSpottedEnemy.
extern int16_t gNearestSeenEnemy;

// True when the computer plays the side (gCompSide is the side, or 3 for both).
bool ComputerPlaysSide(int16_t side);
// The side a unit belongs to for the computer's measures: the owner of its map object.
int16_t OwnerSide(int16_t unit);
// The units the unit sees that are of another side, on the battlefield and not abandoned or
// destroyed; the nearest of them goes to gNearestSeenEnemy (unchanged when there is none).
int16_t CountSeenEnemies(int16_t unit);
// The unit distance to the nearest spotted enemy in good order that is not off-map support; 999
// and enemy -1 when there is none.
int16_t NearestSpottedEnemy(int16_t unit, int16_t& enemy);
// Classes 53 and 204 only: a weapon with a warhead above 1 that kills soft targets well (HE kill
// above 12) or is an anti-tank guided missile.
bool HelicopterIsArmed(int16_t unit);
// Suppressed units of a computer side may turn about on the spot to see what threatens them.
void ScanAroundSuppressedUnits(int16_t side);
// 0..90: how keen a demolition charge is to go off, from the spotted enemies next to it.
int16_t DemolitionFireChance(int16_t charge);
// Charges of every side with a radio and a command link go off by their chance.
void FireDemolitionCharges(int16_t side);
