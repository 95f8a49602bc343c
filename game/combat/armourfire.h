// Fire at units that are not soft targets (armoured vehicles, fortifications) and at anything
// flying: guns, guided missiles, rockets, bombs and flame. The ammunition and the hit chance with
// the modifiers of this kind of fire, the target's defences against guided weapons (VIRSS smoke and
// close-in weapon systems, ECM, evasive manoeuvres), the roll and the shot on the map, the hit handed
// to the vehicle or aircraft rules, and the burst. Around it the targets' own reactions: turning
// toward the attacker and firing smoke dischargers, or a foot unit turning toward an unseen firer.
#pragma once

#include <cstdint>

// One weapon slot of the firer at the target unit.
void FireMissile(int16_t firer, int16_t slot, int16_t target);
// The VIRSS salvo: the target's turret turns to the firer and its dischargers lay smoke without
// using up a load.
void FireVirssSmoke(int16_t target, int16_t firer);
// The close-in weapon system's burst one hex toward the firer.
void FireCloseInWeapon(int16_t target, int16_t firer);
// An armoured target fired upon may turn toward its attacker and cover itself with smoke (which stops
// the attacker's remaining slots).
void ReactToArmourFire(int16_t target, int16_t firer);
// A foot unit fired upon by a firer it cannot see may turn toward it.
void ReactToHiddenFire(int16_t target, int16_t firer);

// EW values of a vehicle's defences against guided missiles: 1 and 2 the charges of a close-in
// weapon system, 3 and 4 those of VIRSS.
inline constexpr uint8_t kLastCloseInCharge = 2;
inline constexpr uint8_t kLastVirssCharge = 4;
