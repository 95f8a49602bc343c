// Palette cycling on window timer 1.
#include "game/shell/palcycle.h"

#include <cstdio>

#include "game/common/appstate.h"
#include "platform/gfx/gfx.h"
#include "platform/winsys/files.h"
#include "platform/winsys/winsys.h"

namespace {

constexpr ColourCycle kBuiltInCycles[kCycleRows] = {
    {240, 243, 4, 0}, {244, 249, 6, 0}, {250, 255, 6, 0}, {112, 116, 5, 0}, {224, 228, 5, 0},
    {117, 119, 3, 0}, {229, 231, 3, 0}, {120, 127, 8, 0}, {232, 239, 8, 0},
};

// A row is used only when every entry it moves stays inside the palette.
bool ValidCycle(int first, int last, int wrap, int phase) {
    return first >= 0 && first <= last && last <= 255 && wrap >= 1 && wrap <= last - first + 1 &&
           phase >= 0 && phase < wrap;
}

void PaletteCycleTimerProc(winsys::Hwnd, uint32_t, uintptr_t, uint32_t) {
    if (gPaletteCycling) StepPaletteCycle();
}

} // namespace

ColourCycle gColourCycles[kCycleRows] = {
    {240, 243, 4, 0}, {244, 249, 6, 0}, {250, 255, 6, 0}, {112, 116, 5, 0}, {224, 228, 5, 0},
    {117, 119, 3, 0}, {229, 231, 3, 0}, {120, 127, 8, 0}, {232, 239, 8, 0},
};
bool gPaletteCycling = false;
int32_t gPaletteCycleCountdown = 0;
bool gPaletteCycleBusy = false;
uintptr_t gPaletteCycleTimer = 0;
uint8_t gGamePalette[768];

void ResetColourCycles() {
    for (int r = 0; r < kCycleRows; ++r)
        gColourCycles[r] = kBuiltInCycles[r];
}

void LoadColourCycles() {
    FILE* f = winsys::OpenFile("game data\\cycle.dat", "r");
    if (!f) return;
    char line[256];
    for (int r = 0; r < kCycleRows; ++r) {
        if (!std::fgets(line, sizeof line, f)) break;
        int first, last, wrap, phase;
        // A line that does not give four values inside the palette leaves its row built in.
        if (std::sscanf(line, "%d %d %d %d", &first, &last, &wrap, &phase) == 4 &&
            ValidCycle(first, last, wrap, phase))
            gColourCycles[r] = {int16_t(first), int16_t(last), int16_t(wrap), int16_t(phase)};
    }
    std::fclose(f);
}

bool StartPaletteCycleTimer() {
    if (gPaletteCycleTimer) return true;
    gPaletteCycleTimer = winsys::SetTimer(gMainWindow, 1, 1000, PaletteCycleTimerProc);
    return gPaletteCycleTimer != 0;
}

void StopPaletteCycleTimer() {
    if (!gPaletteCycleTimer) return;
    winsys::KillTimer(gMainWindow, 1);
    gPaletteCycleTimer = 0;
}

void StartPaletteCycle() {
    if (gPaletteCycling) return;
    gPaletteCycling = true;
    gPaletteCycleCountdown = 1;
}

void StopPaletteCycle() {
    if (!gPaletteCycling) return;
    gPaletteCycling = false;
    UploadPalette();
}

void StepPaletteCycle() {
    if (gPaletteCycleBusy) return;
    gPaletteCycleBusy = true;
    if (gPaletteCycleCountdown > 0) --gPaletteCycleCountdown;
    if (gPaletteCycling && gPaletteCycleCountdown == 0) {
        for (ColourCycle& row : gColourCycles) {
            if (!ValidCycle(row.first, row.last, row.wrap, row.phase)) continue;
            for (int i = row.first; i <= row.last; ++i) {
                int target = row.phase + i;
                if (target > row.last) target -= row.wrap;
                if (target >= 0 && target <= 255) gfx::SetPaletteEntry(target, &gGamePalette[i * 3]);
            }
            row.phase = int16_t(row.phase + 1);
            if (row.phase >= row.wrap) row.phase = 0;
        }
    }
    gPaletteCycleBusy = false;
}

void UploadPalette() {
    for (int i = 0; i < 256; ++i)
        gfx::SetPaletteEntry(i, &gGamePalette[i * 3]);
}
