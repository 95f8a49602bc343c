// The program's spine: entry, the game run around the opening menu, the window procedure, the
// heartbeat timer and the ways out.
#include "game/app/app.h"

#include "game/shell/process.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "game/app/gamedata.h"
#include "game/app/resources.h"
#include "game/common/appstate.h"
#include "game/common/resources.h"
#include "game/menus/openingmenu.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/palcycle.h"
#include "game/shell/screenloop.h"
#include "game/shell/settings.h"
#include "game/shell/shapecache.h"
#include "game/shell/sound.h"
#include "game/shell/splash.h"
#include "game/shell/startup.h"
#include "platform/gfx/gfx.h"
#include "platform/media/media.h"
#include "platform/winsys/files.h"
#include "platform/winsys/timing.h"
#include "screensizes/screensizes.h"

int32_t gSystemLayerShutDown = 0;
uintptr_t gHeartbeatTimer = 0;
// Start-up failures end the process through the system layer's shutdown, whether or not the
// game's run set the hook yet.
[[maybe_unused]] const bool gShutdownHookInstalled = (gShutdownHook = ShutdownSystemLayer, true);
int32_t (*gSoundEventHandler)(int32_t channel) = HandleSoundEvent;

namespace {

constexpr uintptr_t kHeartbeatTimerId = 8;
int gGameExitCode = 0;

void HeartbeatTimerProc(winsys::Hwnd, uint32_t, uintptr_t, uint32_t) {}

// There is no COM here; the flag says whether sound, music and the splash may play.
bool MediaAvailable() {
    return true;
}

void LoadPointers() {
    gPointers[0] = winsys::LoadSystemCursor(winsys::SystemCursor::Arrow);
    gPointers[1] = 0;
    gPointers[2] = winsys::LoadSystemCursor(winsys::SystemCursor::Wait);
    if (gUseWindowsCrossHairIcon) {
        gPointers[1] = winsys::LoadSystemCursor(winsys::SystemCursor::Cross);
        return;
    }
    LoadPointerFiles();
}

} // namespace

int GameExitCode() {
    return gGameExitCode;
}

int WinMain() {
    gGameExitCode = 0;
    gSystemLayerShutDown = 0;
    gHeartbeatTimer = 0;
    gMainWindow = nullptr;
    gGameWindowProc = MainWindowProc;
    gShutdownHook = ShutdownSystemLayer;
    // Connected on the first start only: a sink installed after it (a test's) stays.
    static bool displayConnected = false;
    if (!displayConnected) ConnectDisplay();
    displayConnected = true;

    gComInitialised = MediaAvailable();
    const std::string cwd = winsys::GetCurrentDirectory();
    if (!SetGameFolder(cwd)) {
        // Settings and preferences are read and written under this folder: never under a cut one.
        const std::string text = GameFolderRefusal(cwd);
        std::fprintf(stderr, "%s: %s\n", gProgramName, text.c_str());
        ShowErrorBox("Fatal Error", text.c_str());
        gGameExitCode = kExitGameFolderPath;
        return 0;
    }
    ReadDisplaySettings();

    ReadScreenMetrics();
    LoadPointers();

    SizeScreen(ApplyScreenSize);

    if (!winsys::StartLayer(kWindowTitle, ExitFromSystemLayer)) return 0;
    gMainWindow = CreateProgramWindow(kWindowTitle, MainWindowProc);
    if (!gMainWindow) {
        ShutdownSystemLayer();
        return 0;
    }
    if (gShowIntro) PlayCutscene("game data\\pictures\\interface\\splash.jpg");
    winsys::InstallWindowProc(MainWindowProc);
    ResetSoundChannels();
    RunGameSession();
    ShutdownApplication();
    winsys::timing::End("leaving the program");
    return 0;
}

void RunGameSession() {
    winsys::SetDisplayOption(3, 0);
    SetFullScreen(gLaunchInFullScreen != 0);
    winsys::SetDisplayOption(7, gUseDXInWindows ? 1 : 0);
    winsys::StartDisplay();
    InitGameData();
    winsys::PumpMessages();
    winsys::Sleep(5);
    StartHeartbeatTimer();
    // Whatever escapes the game is told on standard error, and the process ends with a failure
    // code after the normal teardown, so a broken run never looks like a clean one.
    try {
        OpeningMenu();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "winKFTRV: %s\n", e.what());
        gGameExitCode = 1;
    } catch (...) {
        std::fprintf(stderr, "winKFTRV: unknown exception\n");
        gGameExitCode = 1;
    }
    StopTimers();
    TeardownGraphics();
}

winsys::LResult MainWindowProc(winsys::Hwnd window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (StoreMouseMessage(message, lParam)) return winsys::DefWindowProc(window, message, wParam, lParam);
    switch (message) {
    case winsys::WM_KEYDOWN:
        switch (wParam) {
        case winsys::VK_LEFT:
            ++gArrowLeft;
            break;
        case winsys::VK_UP:
            ++gArrowUp;
            break;
        case winsys::VK_RIGHT:
            ++gArrowRight;
            break;
        case winsys::VK_DOWN:
            ++gArrowDown;
            break;
        default:
            break;
        }
        gKeyCode.Store(int16_t(wParam & 0xFF));
        return 0;
    case winsys::WM_CHAR:
        gKeyCode.Store(int16_t(wParam & 0xFF));
        return 0;
    default:
        if (message >= winsys::WM_USER + 10 && message <= winsys::WM_USER + 30 && gSoundEventHandler)
            gSoundEventHandler(int(message - 0x40A));
        break;
    }
    return winsys::DefWindowProc(window, message, wParam, lParam);
}

void StartHeartbeatTimer() {
    gHeartbeatTimer = winsys::SetTimer(gMainWindow, kHeartbeatTimerId, 1000, HeartbeatTimerProc);
}

void StopTimers() {
    if (gHeartbeatTimer) winsys::KillTimer(gMainWindow, kHeartbeatTimerId);
    gHeartbeatTimer = 0;
}

void TeardownGraphics() {
    SetHelpLineArea(gLayoutRects[4][0], gLayoutRects[4][1], gLayoutRects[4][2], gLayoutRects[4][3]);
    StopPaletteCycleTimer();
    ReleaseGameResources();
    AdhShutdown();
    FreeGraphicsBuffers();
}

void ShutdownSystemLayer() {
    if (gSystemLayerShutDown != 0) return;
    gSystemLayerShutDown = 1;
    winsys::ShutdownLayer();
}

void ExitFromSystemLayer() {
    ShutdownSystemLayer();
    // At once: no static destructor may run while the sound layer's thread can still post.
    std::fflush(nullptr);
    std::_Exit(0);
}

void ShutdownApplication() {
    StopAllSounds();
    // The media layer stands where COM did: released only when it was taken at start.
    if (gComInitialised) {
        media::Shutdown();
        gComInitialised = false;
    }
    ShutdownSystemLayer();
}
