// The point near which a computer side lands its helicopter-borne troops: aimed at an objective the
// enemy holds or at the enemy's part of the map, then the most open hex round the aim, away from
// enemy units and above all from air defences.
#pragma once

#include <cstdint>

// Per side; a value below 1 in either means not chosen yet.
extern int16_t gLandingZoneX[2];
extern int16_t gLandingZoneY[2];

void ChooseLandingZone(int16_t side);
// The score of one hex from its feature flags: roads and fields are good, trees, bridges, streams,
// swamp, rough ground and buildings bad, open water worst.
int16_t LandingHexScore(int16_t x, int16_t y);
