// Sample scenarios for the scenario lists, written with the game's own save-file writer.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "game/files/saveblock.h"
#include "game/common/saveglobals.h"
#include "game/common/scenario.h"
#include "game/common/mapdata.h"
#include "game/shell/heap.h"
#include "sampledata/generator.h"

namespace {

// The battles behind the scenarios the opening menu's sample lists (their comments and briefings
// are written with the menu's texts): date, nations and map size of each.
struct SampleScenario {
    int16_t slot;
    uint8_t month, year; // year after 1900
    uint8_t nation0, nation1;
    int32_t width, height;
};

const SampleScenario kScenarios[] = {
    {0, 7, 44, 1, 2, 40, 30},
    {1, 11, 44, 2, 1, 50, 40},
    {2, 3, 45, 1, 3, 60, 40},
};

void WriteScenarios(const sample::Context& ctx) {
    const std::filesystem::path previous = std::filesystem::current_path();
    // The writer works in the game folder, like the game; the packing buffer comes from the heap.
    std::filesystem::current_path(ctx.root);
    const bool ownHeap = CreateBlockHeap(16'000'000);
    bool ok = true;
    for (const SampleScenario& s : kScenarios) {
        gScenario.month = s.month;
        gScenario.year = s.year;
        gScenario.nation[0] = s.nation0;
        gScenario.nation[1] = s.nation1;
        gScenario.turn = 0;
        gMaxX = s.width;
        gMaxY = s.height;
        gEmail = {};
        ok = ok && WriteSaveFile(kSaveScenario, s.slot, 0, nullptr);
    }
    if (ownHeap) DestroyBlockHeap();
    std::filesystem::current_path(previous);
    if (!ok) throw std::runtime_error("a sample scenario could not be written");
}

} // namespace

SAMPLE_STEP(saves, 60, WriteScenarios);
