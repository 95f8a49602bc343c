// Auxiliary units of a user campaign battle: troops that join the player's core force for one
// battle only, plain (1) or fixed to a stored hex (2); the refusals of the deployment screen, their
// placement around the support purchase, and two small helpers that live with them.
#pragma once

#include <cstdint>

#include "game/common/upcalls.h"

inline constexpr uint8_t kAuxNone = 0;
inline constexpr uint8_t kAuxPlain = 1;
inline constexpr uint8_t kAuxFixed = 2;

// Steps a side-0 unit's status 0 -> 1 -> 2 -> 0 (at 2 its hex is stored) and gives its whole load
// the same status; the force headquarters and the other side's units are refused and set to 0.
void CycleAuxiliaryStatus(int16_t unit);
// One refusal (code 0..6) in the message bar for a second.
void ShowAuxiliaryMessage(int16_t code);
// The text of a refusal code.
const char* AuxiliaryMessageText(int16_t code);
// Fixed auxiliaries not carried go to their stored hexes, their hidden byte 0 when hidden is true
// and 1 otherwise; every other auxiliary (and one whose stored hex is off the map) goes off the
// map. Reinforcements are left alone.
void PlaceAuxiliaryUnits(bool hidden);
// Clears the dug-in flag 0x4000 of every map hex where no owned entrenchment marker stands.
void ClearOrphanTrenchFlags();
