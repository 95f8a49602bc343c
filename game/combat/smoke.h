// Smoke and fire on the map: the density byte of each hex (read by the sight rules) and its smoke
// overlay tile, thinned and drifted once per side's turn; burning hexes keep a value above 100 and
// smoke downwind for the rest of the battle. Also smoke fire at a hex, the computer's automatic
// smoke screen and the random walk that misses and scattered shots use everywhere.
#pragma once

#include <cstdint>

// The scattered aim hex of the first smoke slot of the current fire call.
struct SmokeAim {
    int16_t x, y;
};
extern SmokeAim gSmokeAim;

// Adds smoke to a hex (not on the first or last column, not on a burning hex) and picks its tile;
// an amount of 0 only refreshes the tile of the current density.
void AddHexSmoke(int16_t x, int16_t y, int16_t amount);
// Thins every hex's smoke (x 0.7) and lets about one smoky hex in four, and every fire, drift
// downwind and to both sides of the drift.
void DecaySmoke();
// The hex reached by n random steps from (x, y), brought back onto the map; a start on the map's
// outer ring is returned unchanged.
void ScatterHex(int16_t n, int16_t x, int16_t y, int16_t& outX, int16_t& outY);
// One slot of a smoke order at a hex.
void FireSmokeAtHex(int16_t firer, int16_t slot, int16_t x, int16_t y);
// The computer's smoke screen three quarters of the way toward a threat.
void LaySmokeTowardThreat(int16_t unit, int16_t threat);
