// Palette cycling: nine ranges of palette entries rotated one step per tick of window timer 1
// while a map screen shows; switching off restores the loaded palette.
#pragma once

#include <cstdint>

inline constexpr int kCycleRows = 9;
struct ColourCycle {
    int16_t first, last, wrap, phase;
};
extern ColourCycle gColourCycles[kCycleRows];
extern bool gPaletteCycling;
extern int32_t gPaletteCycleCountdown;
extern bool gPaletteCycleBusy;
extern uintptr_t gPaletteCycleTimer;
// The loaded game palette, the source colours of cycling (filled at start-up).
extern uint8_t gGamePalette[768];

// Reads "game data\cycle.dat" over the built-in rows; malformed lines are refused.
void LoadColourCycles();
// Puts the built-in rows back (start-up and tests).
void ResetColourCycles();
bool StartPaletteCycleTimer();
void StopPaletteCycleTimer();
void StartPaletteCycle();
void StopPaletteCycle();
void StepPaletteCycle();
// Sets the graphics library's palette to gGamePalette.
void UploadPalette();
