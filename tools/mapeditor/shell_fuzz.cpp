// libFuzzer target of the map editor's reading of the game's settings file: the input is the file,
// read as the editor reads it at start ([graphics], [screen] and [debug] as the game reads them, then
// the editor's own [game] keys), followed by the editor's screen size and the flags its main menu
// shows for the two nations. Whatever the file holds, the month and year come out clamped, the screen
// is one the layout code sizes, and the flags are found.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/common/appstate.h"
#include "game/common/scenario.h"
#include "game/forces/nationcodes.h"
#include "game/shell/layout.h"
#include "game/shell/settings.h"
#include "platform/winsys/scripted.h"
#include "platform/winsys/winsys.h"
#include "screensizes/screensizes.h"
#include "testkit/fuzz/fuzzkit.h"
#include "tools/mapeditor/shell.h"

// Keeps the frames from being optimised away.
unsigned sink;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string folder = fuzzkit::InWork("game");
    fuzzkit::WriteFile(folder + "/game data/.keep", "", 0);
    if (chdir(folder.c_str()) != 0) std::abort();
    std::snprintf(gGameFolder, sizeof gGameFolder, "%s", folder.c_str());
    winsys::scripted::Reset();
    winsys::SelectBackend(winsys::Backend::Scripted);
    gGameSectionReader = mapeditor::ReadEditorGameSettings;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzkit::WriteFile(fuzzkit::InWork("game/game data/VASKGAME.INI"), data, size);
    ReadDisplaySettings();
    if (gScenario.month < 1 || gScenario.month > 12 || gScenario.year < 49 || gScenario.year > 120)
        __builtin_trap();
    ReadScreenMetrics();
    gBaseWidth = gScreenWidthSetting;
    gBaseHeight = 0;
    setScreenSizes(gBaseWidth, gBaseHeight, gScreenExtraX, gScreenExtraY);
    mapeditor::ApplyEditorScreenSize(1);
    if (gScreenWidth < 640 || gScreenHeight < 480 || gScreenWidth > 4096 || gScreenHeight > 4096)
        __builtin_trap();
    for (int side = 0; side < 2; ++side)
        sink += NationFlagFrame(gScenario.nation[side], 1);
    return 0;
}
