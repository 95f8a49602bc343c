#include "tools/camputil/startup.h"

#include <cstdio>
#include <filesystem>

#include "game/common/appstate.h"
#include "game/common/resources.h"
#include "game/files/prefs.h"
#include "game/shell/heap.h"
#include "platform/winsys/files.h"

namespace camputil {

namespace {
bool gStarted = false;
}

StartUpResult StartGameData() {
    StartUpResult r;
    const std::string cwd = winsys::GetCurrentDirectory();
    std::snprintf(gGameFolder, sizeof gGameFolder, "%s", cwd.c_str());
    std::error_code ec;
    if (!std::filesystem::is_directory(winsys::ResolvePath("game data"), ec)) {
        r.exitCode = kExitNoFont; // the game's code for a folder without its data
        r.text = cwd + " is not a game folder: it has no \"game data\" folder.\n"
                       "Start the campaign utility from inside the game folder.";
        return r;
    }
    uint32_t size = kHeapArenaSize;
    while (!CreateBlockHeap(size)) {
        if (size < kHeapArenaMinimum + kHeapArenaStep) {
            r.exitCode = kExitNoHeapOrCache;
            r.text = "Not enough memory for game";
            return r;
        }
        size -= kHeapArenaStep;
    }
    gHeapArenaBytes = size;
    // As in the game: a small arena has no room for the recorder's channels.
    if (size < kRecorderArenaMinimum) gRecorderEnabled = 0;
    gStarted = true;
    ReadPreferencesFile();
    WritePreferencesFile();
    return r;
}

void StopGameData() {
    if (!gStarted) return;
    DestroyBlockHeap();
    gStarted = false;
}

} // namespace camputil
