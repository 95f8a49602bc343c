// Infantry next to an armoured vehicle close-assaulting it instead of firing: whether they dare (a
// courage score against the vehicle's protection and state), may fall back on ordinary fire or flee,
// whether passengers beat the assault off, and the roll: destroyed, immobilised or failed.
#pragma once

#include <cstdint>

// fromFireOrder 1 when FireWeapon calls (no fall-back on FireWeapon then); 0 from the reaction
// decisions, where an assaulter that does not assault fires instead.
void CloseAssault(int16_t assaulter, int16_t target, int16_t fromFireOrder);
// The courage of an assault, 0 or more (999 against a fortification); draws RandomOneTo(5) for a
// vehicle whose rear may be open. Also gives the vehicle's protection and whether it counts as open.
struct AssaultOdds {
    int32_t armour;     // a: side armour, x 0.8 when open
    bool open;          // no roof, or a gap at the rear
    bool antiArmour;    // the assaulter has a weapon that can hurt armour
    bool able;          // ... and one that gets through
    bool flame;         // it carries infantry flame
    int32_t courage;    // C
};
AssaultOdds ReckonAssault(int16_t assaulter, int16_t target, int16_t distance);
// The chance in 100 that the assault destroys the vehicle, from the assault value Q and the side
// armour a: Q / 70, at most 90 - 3a, at least 5 (20 for an open vehicle, 17 for a hidden assaulter
// or a shaken target).
int32_t AssaultKillChance(int32_t q, int32_t armour, bool open, bool hidden, int status);
