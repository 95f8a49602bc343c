// How long a called artillery or air mission takes to arrive: the starting value of the firer's
// mission delay counter (counted down by 6 a turn), from who calls the fire, the training of the
// gunners and of the calling chain, the era, the kind of firer, and whether the target is one of the
// side's pre-registered points.
#pragma once

#include <cstdint>

// Modes of ArtilleryResponseDelay.
inline constexpr int16_t kNewMission = 0;
inline constexpr int16_t kRetaskedMission = 1; // the firer already holds a mission (its old target)

// The delay for the firer's mission on the spotter's target hex; 0 when either unit index lies
// outside 0..999 or the unit is not in use (the mission is due at once).
uint16_t ArtilleryResponseDelay(int16_t firer, int16_t spotter, int16_t mode);
