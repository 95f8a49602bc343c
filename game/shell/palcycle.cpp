// Palette cycling on window timer 1.
#include "game/shell/palcycle.h"

#include <algorithm>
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

// The phase after a step: one more, back to 0 at the wrap (in int, so a 16-bit phase cannot overflow).
int NextPhase(int phase, int wrap) {
    return phase + 1 >= wrap ? 0 : phase + 1;
}

// A row is used when every entry it reads and writes lies inside the palette at every phase it
// reaches: its start phase, counting up from there to wrap - 1, then 0 to wrap - 1 round and round.
// Its wrap may be longer than its range as long as the entries it writes stay in the palette.
bool CycleStaysInPalette(int first, int last, int wrap, int phase) {
    if (first > last) return true; // it moves nothing
    if (first < 0 || last > 255) return false;
    const int spans[2][2] = {{phase, std::max(phase, wrap - 1)}, {0, std::max(0, wrap - 1)}};
    for (const auto& span : spans) {
        const int a = span[0], b = span[1];
        for (int i = first; i <= last; ++i) {
            // Phases up to last - i put entry i at phase + i, the later ones at phase + i - wrap.
            if (a <= std::min(b, last - i) && a + i < 0) return false;
            const int lo = std::max(a, last - i + 1);
            if (lo <= b && (lo + i - wrap < 0 || b + i - wrap > 255)) return false;
        }
    }
    return true;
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
        if (std::sscanf(line, "%d %d %d %d", &first, &last, &wrap, &phase) != 4) continue;
        const ColourCycle row = {int16_t(first), int16_t(last), int16_t(wrap), int16_t(phase)};
        // A row that would move entries outside the palette leaves its row built in.
        if (CycleStaysInPalette(row.first, row.last, row.wrap, row.phase)) gColourCycles[r] = row;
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
            if (!CycleStaysInPalette(row.first, row.last, row.wrap, row.phase)) continue;
            for (int i = row.first; i <= row.last; ++i) {
                int target = row.phase + i;
                if (target > row.last) target -= row.wrap;
                if (target >= 0 && target <= 255) gfx::SetPaletteEntry(target, &gGamePalette[i * 3]);
            }
            row.phase = int16_t(NextPhase(row.phase, row.wrap));
        }
    }
    gPaletteCycleBusy = false;
}

void UploadPalette() {
    for (int i = 0; i < 256; ++i)
        gfx::SetPaletteEntry(i, &gGamePalette[i * 3]);
}
