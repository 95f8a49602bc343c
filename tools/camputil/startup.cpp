#include "tools/camputil/startup.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "game/app/resources.h"
#include "game/common/appstate.h"
#include "game/common/resources.h"
#include "game/shell/process.h"
#include "game/shell/shapecache.h"
#include "game/shell/writefail.h"
#include "platform/forms/messages.h"
#include "platform/forms/startupboxes.h"
#include "platform/winsys/files.h"
#include "platform/winsys/scripted.h"
#include "platform/winsys/winsys.h"
#include "tools/camputil/slots.h"

namespace camputil {

namespace {

bool gStarted = false;

// The game's start-up tells a missing resource in a box of the window layer, which the headless
// back end only logs: the box is shown again through the program's own boxes before the end.
void ShowStartUpFailure() {
    forms::ShowLoggedBox(winsys::scripted::MessageBoxLog(), "Fatal Error");
    winsys::ShutdownLayer();
}

// The game's start-up writes its preferences and security store; in a read-only or full game
// folder those writes fail, and each is told in one box once the start-up is done.
forms::StartUpWriteFailures gStartUpWriteFailures;

void NoteStartUpWriteFailure(const std::string& path, int error, const char* consequence) {
    gStartUpWriteFailures.Note(gGameFolder, path, error, consequence);
}

} // namespace

void StartGameData() {
    static bool once = false;
    if (once) return;
    once = true;
    const std::string cwd = winsys::GetCurrentDirectory();
    // The game's start-up and write failures name the program the user started.
    gProgramName = "MarchwrightTRV";
    // The game's start-up writes the preferences under this folder: never under a cut one.
    if (forms::RefuseUnusableFolder(cwd, gProgramName, "Fatal Error") || !SetGameFolder(cwd))
        std::exit(kExitGameFolderPath);
    winsys::SelectBackend(winsys::Backend::Scripted);
    winsys::scripted::Reset();
    winsys::scripted::SetWatchdog(std::numeric_limits<uint32_t>::max());
    gShutdownHook = ShowStartUpFailure;
    // Nothing is created outside a game folder.
    CheckGameFolder();
    gWriteFailureTeller = NoteStartUpWriteFailure;
    LoadGameResources();
    gWriteFailureTeller = nullptr;
    gStartUpWriteFailures.Tell(kAppTitle);
    gStarted = true;
}

void StopGameData() {
    if (!gStarted) return;
    ReleaseGameResources();
    AdhShutdown();
    gStarted = false;
}

} // namespace camputil
