// Sample scenarios for the scenario lists and one tournament scenario, written with the game's own
// save-file writer.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/files/saveblock.h"
#include "game/common/saveglobals.h"
#include "game/common/scenario.h"
#include "game/common/mapdata.h"
#include "game/shell/heap.h"
#include "sampledata/generator.h"

namespace {

// The battles behind the scenarios the opening menu's sample lists (their comments and briefings
// are written with the menu's texts): kind, slot, date, nations (of the sample OOB files) and map
// size of each. The game's battles are dated from 1946 on.
struct SampleScenario {
    int16_t kind, slot;
    uint8_t month, year; // year after 1900
    uint8_t nation0, nation1;
    int32_t width, height;
};

const SampleScenario kScenarios[] = {
    {kSaveScenario, 0, 7, 76, 7, 11, 40, 30},
    {kSaveScenario, 1, 11, 84, 12, 44, 50, 40},
    {kSaveScenario, 2, 3, 91, 4, 17, 60, 40},
    {kSaveTournament, 0, 5, 88, 7, 11, 40, 30},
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
        ok = ok && WriteSaveFile(s.kind, s.slot, 0, nullptr);
    }
    // The tournament list shows its slot by its 200-byte comment.
    std::vector<uint8_t> comment(200, 0);
    const char kTournament[] = "Meeting at the Varn crossroads";
    std::memcpy(comment.data(), kTournament, sizeof kTournament);
    ctx.Write("Tournaments/KfTScn000.cmt", comment);
    if (ownHeap) DestroyBlockHeap();
    std::filesystem::current_path(previous);
    if (!ok) throw std::runtime_error("a sample scenario could not be written");
}

} // namespace

SAMPLE_STEP(saves, 60, WriteScenarios);
