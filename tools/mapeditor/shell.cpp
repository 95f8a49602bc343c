/*
 * Starts the map editor, runs it until its main menu returns, and shuts it down. WinMain fixes the
 * game folder first, then reads the settings, sizes the screen and opens the window; RunMapEditor
 * starts the display, sets the editor's state and hands control to the menu. Input travels through
 * globals: the window procedure stores key codes and arrow flags for other code to take. Shared
 * game code is steered through hooks that WinMain points at the editor's own functions.
 */
#include "tools/mapeditor/shell.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "game/app/app.h"
#include "game/app/gamedata.h"
#include "game/app/resources.h"
#include "game/common/appstate.h"
#include "game/common/battlestate.h"
#include "game/common/gamemodes.h"
#include "game/common/gamestate.h"
#include "game/common/mapdata.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/files/pbem.h"
#include "game/files/prefs.h"
#include "game/forces/oobfile.h"
#include "game/map/edittools.h"
#include "game/map/mapdraw.h"
#include "game/map/mapgen.h"
#include "game/map/viewstate.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/palcycle.h"
#include "game/shell/process.h"
#include "game/shell/screenloop.h"
#include "game/shell/settings.h"
#include "game/shell/sound.h"
#include "game/shell/startup.h"
#include "platform/gfx/gfx.h"
#include "platform/winsys/files.h"
#include "screensizes/screensizes.h"
#include "tools/mapeditor/mainmenu.h"
#include "tools/mapeditor/selection.h"
#include "tools/mapeditor/undoring.h"

namespace mapeditor {

// Called by the window procedure with a channel number; while it is null, sound messages get only
// the default handling.
int32_t (*gEditorSoundEvents)(int32_t channel) = HandleSoundEvent;

namespace {

// Both ends count, which gives channels 0 to 20: WM_USER + 12 is channel 2.
constexpr int kFirstSoundMessage = winsys::WM_USER + 10, kLastSoundMessage = winsys::WM_USER + 30;

// The system cross hair alone, or all three pointers from their files; a missing file leaves its
// pointer empty.
void LoadEditorPointers() {
    gPointers[0] = gPointers[1] = gPointers[2] = 0;
    if (gUseWindowsCrossHairIcon) {
        // Only the middle pointer is filled here; the other two stay at 0 and the pointer files
        // are not loaded.
        gPointers[1] = winsys::LoadSystemCursor(winsys::SystemCursor::Cross);
        return;
    }
    LoadPointerFiles();
}

// Reads one number from the game section of the settings file; a missing key gives defaultValue.
int32_t ReadGameKey(const char* key, int32_t defaultValue) {
    return winsys::GetPrivateProfileInt("game", key, defaultValue, GameSettingsIni());
}

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) {
    return v < lo ? lo : v > hi ? hi : v;
}

// A map size from the preferences: outside 20..max it is max.
int32_t PreferredSize(int32_t value, int32_t max) {
    // This is not a clamp: with a max of 160, 20 stays 20, but 19 and 161 both become 160.
    return value < 20 || value > max ? max : value;
}

} // namespace

int WinMain() {
    // The program name and the hooks are set before any shared start-up code runs, so that code
    // finds the editor's versions and not the game's.
    gProgramName = kEditorProgram;
    gSystemLayerShutDown = 0;
    gHeartbeatTimer = 0;
    gMainWindow = nullptr;
    gGameWindowProc = EditorWindowProc;
    gShutdownHook = ShutdownSystemLayer;
    gGameSectionReader = ReadEditorGameSettings;
    gTrim1366Desktop = false;
    ConnectDisplay();

    // There is no COM: the flag says whether the sound layer may be used and released.
    gComInitialised = true;
    const std::string cwd = winsys::GetCurrentDirectory();
    if (!SetGameFolder(cwd)) {
        // Settings and preferences are read and written under this folder: never under a cut one.
        const std::string text = GameFolderRefusal(cwd);
        std::fprintf(stderr, "%s: %s\n", gProgramName, text.c_str());
        ShowErrorBox("Fatal Error", text.c_str());
        return kExitGameFolderPath;
    }
    // Must follow SetGameFolder, as settings are read under that folder.
    ReadDisplaySettings();

    ReadScreenMetrics();
    LoadEditorPointers();

    SizeScreen([] { ApplyEditorScreenSize(1); });

    if (!winsys::StartLayer(kEditorTitle, ExitFromSystemLayer)) return 0;
    gMainWindow = CreateProgramWindow(kEditorTitle, EditorWindowProc);
    if (!gMainWindow) {
        // The system layer is already running here and the normal shutdown below is not reached,
        // so it is closed before leaving. When StartLayer itself fails, the return is direct.
        ShutdownSystemLayer();
        return 0;
    }
    winsys::InstallWindowProc(EditorWindowProc);
    ResetSoundChannels();
    RunMapEditor();
    ShutdownApplication();
    return 0;
}

// Mouse messages are stored and still get the default handling. Key messages end here with 0.
// Sound messages go to the hook and then, like all others, to the default handling.
winsys::LResult EditorWindowProc(winsys::Hwnd window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // A held key repeats its press; the flag is a single step until a scroll takes it.
    auto arrow = [](int32_t& flag) {
        // Only raises the flag: 0 becomes 1, while a larger value set elsewhere is kept.
        if (flag < 1) flag = 1;
    };
    if (StoreMouseMessage(message, lParam)) return winsys::DefWindowProc(window, message, wParam, lParam);
    switch (message) {
    case winsys::WM_KEYDOWN:
        switch (wParam) {
        case winsys::VK_LEFT:
            arrow(gArrowLeft);
            break;
        case winsys::VK_UP:
            arrow(gArrowUp);
            break;
        case winsys::VK_RIGHT:
            arrow(gArrowRight);
            break;
        case winsys::VK_DOWN:
            arrow(gArrowDown);
            break;
        default:
            break;
        }
        // Stores the low byte for each key, arrows included. A letter key can store twice: 0x41
        // from the press of A, then 0x61 from WM_CHAR for a small a.
        gKeyCode.Store(int16_t(wParam & 0xFF));
        return 0;
    case winsys::WM_CHAR:
        gKeyCode.Store(int16_t(wParam & 0xFF));
        return 0;
    default:
        if (message >= uint32_t(kFirstSoundMessage) && message <= uint32_t(kLastSoundMessage) &&
            gEditorSoundEvents)
            gEditorSoundEvents(int32_t(message - kFirstSoundMessage));
        break;
    }
    return winsys::DefWindowProc(window, message, wParam, lParam);
}

void RunMapEditor() {
    winsys::SetDisplayOption(3, 0);
    SetFullScreen(gLaunchInFullScreen != 0);
    winsys::SetDisplayOption(7, gUseDXInWindows ? 1 : 0);
    winsys::StartDisplay();
    InitEditorState();
    winsys::PumpMessages();
    StartHeartbeatTimer();
    // Holds control for the whole session. The calls after it undo the start in turn, timers
    // before graphics.
    EditorMainMenu();
    StopTimers();
    TeardownGraphics();
}

// Puts each editor global at its starting value, loads the resources and clears the map. Order
// matters: some values set here are placeholders that the settings file replaces near the end.
void InitEditorState() {
    // Nothing is created outside a game folder.
    CheckGameFolder();
    // The generator's eight settings, defaults and working values: all 0 but the roadside code.
    gFrozenRiver = gFreezeRivers = 0;
    gLastGenArid = gAridTerrain = 0;
    gLastGenSavannah = gSavannahTerrain = 0;
    gLastGenAltFieldsA = gAltFieldsA = 0;
    gLastGenAltFieldsB = gAltFieldsB = 0;
    gLastGenSeasonCode = gSeasonCode = 0;
    gLastGenRoadsideMode = gRoadsideMode = -1;
    gLastGenTownDensity = gTownDensity = 0;

    ClearUndoState();
    CancelSelection();
    // Opening with "wb" empties the file, so with the debug file on, each session starts with a
    // blank one.
    if (gDebugFileOn)
        if (FILE* f = winsys::OpenFile("debug.txt", "wb")) std::fclose(f);
    SetBattleAndCampaignStartValues();

    LoadGameResources();
    StartPaletteCycleTimer();
    StartSystemLayer();
    gMaxX = PreferredSize(gPref.PREF_MAP_WIDTH, kMapColumns);
    gMaxY = PreferredSize(gPref.PREF_MAP_HEIGHT, kMapRows);
    ResetMapViewState();
    LoadOobFile(12);

    gWideRiver = gBeach = 0;
    // These two nations last only until ReadEditorGameSettings below, which replaces them with the
    // file's values, or 7 and 11 when the keys are missing.
    gScenario.nation[0] = 12;
    gScenario.nation[1] = 44;
    gBaseTerrainKind = 1;
    gScenario.season = kSeasonSummer;
    std::memset(gEmail.password, 0, sizeof gEmail.password);
    gHouseTypeLock = gLastHouseType = kNoHouseType;
    gRangeCode = 0;
    gShowIdNumbers = 0;
    gUsrCampNum = 0;

    ClearMap();
    gMaxX = PreferredSize(gPref.PREF_MAP_WIDTH, kMapColumns);
    // Has to come after the fixed values above; run earlier, its nations, range code and ID number
    // switch would be overwritten.
    ReadEditorGameSettings();
    gShowLabels = 1;
    gMapHelpInfo = 0;
    LoadColourCycles();
}

// Also installed by WinMain as gGameSectionReader, so it may run again after start-up and put the
// file's values back over changes made since.
void ReadEditorGameSettings() {
    gScrollSensitivity = ReadGameKey("ScrollSensitivity", 10);
    // The key the control panel writes and the game reads: the panel's scroll speed reaches both.
    gScrollSpeed = ReadGameKey("ScrollSpeed", 100);
    gShotgunPercent = int16_t(ReadGameKey("KFVShotgunpercent", 50));
    // Only exactly 1 turns the numbers on; 2 or -1 counts as off.
    gShowIdNumbers = ReadGameKey("KFVShowIDNos", 0) == 1 ? 1 : 0;
    gInterfaceClick = int16_t(ReadGameKey("KFVInterfaceClick", 1));
    gRangeCode = int16_t(ReadGameKey("KFVRangeCode", 0));
    gScenario.nation[0] = uint8_t(ReadGameKey("KFVPlayer0", 7));
    gScenario.nation[1] = uint8_t(ReadGameKey("KFVPlayer1", 11));
    // A month of 0 becomes 1 and 13 becomes 12.
    gScenario.month = uint8_t(Clamp(ReadGameKey("KFVScenarioMonth", 5), 1, 12));
    // The limit is applied before the cast to eight bits: 300 becomes 120, where casting first
    // would give 44.
    gScenario.year = uint8_t(Clamp(ReadGameKey("KFVScenarioYear", 70), 49, 120));
}

// The size number is ignored, so the 1 passed from WinMain has no effect on the layout.
void ApplyEditorScreenSize(int) {
    // The game's screen size and layout, with a 1366-wide desktop used at its full width.
    gTrim1366Desktop = false;
    ApplyScreenSize();
}

} // namespace mapeditor
