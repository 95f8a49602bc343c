// The scenario utility's start-up of the game data.
#include "tools/scenutil/startup.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "game/app/gamedata.h"
#include "game/common/appstate.h"
#include "game/common/resources.h"
#include "game/forces/unitcreate.h"
#include "game/map/fixup.h"
#include "game/shell/process.h"
#include "game/shell/settings.h"
#include "game/shell/writefail.h"
#include "platform/forms/messages.h"
#include "platform/forms/startupboxes.h"
#include "platform/winsys/files.h"
#include "platform/winsys/scripted.h"
#include "platform/winsys/winsys.h"

namespace scenutil {

std::string gameFolder;

namespace {

// The game's start-up tells a missing resource in a box of the window layer, which the headless
// back end only logs: the box is shown again through the program's own boxes before the end.
void ShowStartUpFailure() {
    forms::ShowLoggedBox(winsys::scripted::MessageBoxLog(), kAppTitle);
    winsys::ShutdownLayer();
}

// The game's start-up writes its preferences and security store; in a read-only or full game
// folder those writes fail, and each is told in one box once the start-up is done.
forms::StartUpWriteFailures gStartUpWriteFailures;

void NoteStartUpWriteFailure(const std::string& path, int error, const char* consequence) {
    gStartUpWriteFailures.Note(gGameFolder, path, error, consequence);
}

} // namespace

void Tell(const std::string& text) {
    forms::ShowMessageBox(text, kAppTitle);
}

bool Ask(const std::string& text) {
    return forms::ShowMessageBox(text, kAppTitle, forms::BoxIcon::None, forms::BoxButtons::OkCancel) ==
           forms::BoxAnswer::Ok;
}

std::string InGameFolder(const std::string& relative) {
    return winsys::PathIn(gameFolder, relative);
}

void StartGameData() {
    // The game's start-up takes its heap and cache once per process.
    static bool started = false;
    if (started) return;
    started = true;
    gameFolder = winsys::GetCurrentDirectory();
    // The game's start-up writes the preferences under this folder: never under a cut one.
    if (forms::RefuseUnusableFolder(gameFolder, "MissionwrightTRV", kAppTitle) || !SetGameFolder(gameFolder))
        std::exit(kExitGameFolderPath);
    // No window of the game's own: its layer runs headless, and its clock never waits for input.
    winsys::SelectBackend(winsys::Backend::Scripted);
    winsys::scripted::Reset();
    winsys::scripted::SetWatchdog(std::numeric_limits<uint32_t>::max());
    gShutdownHook = ShowStartUpFailure;
    // The game's start-up messages name the program the user started.
    gProgramName = "MissionwrightTRV";
    gUnitTypeRules = UnitTypeRules::Older;
    gBuildingRules = BuildingRules::Older;
    ReadDisplaySettings();
    gWriteFailureTeller = NoteStartUpWriteFailure;
    InitGameData();
    gWriteFailureTeller = nullptr;
    gStartUpWriteFailures.Tell(kAppTitle);
}

} // namespace scenutil
