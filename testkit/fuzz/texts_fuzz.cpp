// libFuzzer target of the game's text files: the pages of help, briefing and description texts drawn
// by the pager, the colour-cycle table and the slots' comment files. The first byte picks the file
// (0 a text page, 1 the colour cycles, 2 a comment), the rest is the file. The run works in a copy of
// the sample game folder with the game's data started there once. Whatever the file holds: the pager
// pages through it, each page starting after the one before, until it reports the end; the colour
// cycles keep every row that moves entries inside the palette, and cycle; and a comment is read as a
// terminated text of its 200 bytes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "game/app/gamedata.h"
#include "game/common/appstate.h"
#include "game/common/resources.h"
#include "game/menus/comments.h"
#include "game/shell/layout.h"
#include "game/shell/pager.h"
#include "game/shell/palcycle.h"
#include "game/shell/settings.h"
#include "game/shell/text.h"
#include "platform/winsys/scripted.h"
#include "platform/winsys/winsys.h"
#include "screensizes/screensizes.h"
#include "testkit/fuzz/fuzzkit.h"

namespace {

void Pages(const uint8_t* data, size_t size) {
    const char* file = "game data/text/help000.txt";
    fuzzkit::WriteFile(fuzzkit::SampleCopy() + "/" + file, data, size);
    int32_t at = 0;
    for (int page = 0; page <= int(size) + 1; ++page) {
        // The help screen's box.
        const int32_t next = ShowTextFilePage(file, 40, 40, 430, 420, false, at);
        if (next == kTextFileEnd) return;
        if (next <= at) __builtin_trap();
        at = next;
    }
    __builtin_trap(); // more pages than the file has bytes
}

void ColourCycles(const uint8_t* data, size_t size) {
    fuzzkit::WriteFile(fuzzkit::SampleCopy() + "/game data/cycle.dat", data, size);
    ResetColourCycles();
    LoadColourCycles();
    // A row whose first entry lies after its last moves nothing; any other lies inside the palette.
    for (const ColourCycle& row : gColourCycles)
        if (row.first <= row.last && (row.first < 0 || row.last > 255)) __builtin_trap();
    StopPaletteCycle();
    StartPaletteCycle();
    for (int tick = 0; tick < 3; ++tick)
        StepPaletteCycle();
    StopPaletteCycle();
}

void Comment(const uint8_t* data, size_t size) {
    fuzzkit::WriteFile(fuzzkit::SampleCopy() + "/scenarios/kfscn007.cmt", data, size);
    ReadScenarioComment(7);
    if (std::memchr(gScenarioComment, 0, sizeof gScenarioComment) == nullptr) __builtin_trap();
    if (std::memcmp(gScenarioComment, data, std::min<size_t>(size, 199)) != 0) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (chdir(fuzzkit::SampleCopy().c_str()) != 0) std::abort();
    std::snprintf(gGameFolder, sizeof gGameFolder, "%s", fuzzkit::SampleCopy().c_str());
    winsys::scripted::Reset();
    winsys::SelectBackend(winsys::Backend::Scripted);
    winsys::scripted::SetWatchdog(std::numeric_limits<uint32_t>::max());
    ReadDisplaySettings();
    ReadScreenMetrics();
    gBaseWidth = gScreenWidthSetting;
    gBaseHeight = 0;
    setScreenSizes(gBaseWidth, gBaseHeight, gScreenExtraX, gScreenExtraY);
    ApplyScreenSize();
    CreateGraphicsBuffers();
    InitGameData();
    gCurrentFont = gFont1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    switch (data[0] % 3) {
    case 0:
        Pages(data + 1, size - 1);
        break;
    case 1:
        ColourCycles(data + 1, size - 1);
        break;
    default:
        Comment(data + 1, size - 1);
        break;
    }
    return 0;
}
