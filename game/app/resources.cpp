// Game resources: the start-up load with its exit codes, the teardown, and the zoomed terrain sets.
#include "game/app/resources.h"

#include "game/files/recorder.h"
#include "game/map/zoomterrain.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "game/common/appstate.h"
#include "game/files/prefs.h"
#include "game/forces/formations.h"
#include "game/forces/mapobjects.h"
#include "game/map/viewstate.h"
#include "game/shell/datapaths.h"
#include "game/shell/heap.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/palcycle.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/settings.h"
#include "game/shell/shapecache.h"
#include "game/shell/sound.h"
#include "game/shell/text.h"
#include "platform/gfx/font.h"
#include "platform/gfx/gfx.h"
#include "platform/gfx/shape.h"
#include "platform/winsys/files.h"
#include "platform/winsys/winsys.h"

namespace {

constexpr uint8_t kInks[kTextColourMapCount] = {10, 11, 14, 15, 13, 118};

// A whole file in a new heap block, or null when it is missing or empty.
uint8_t* LoadImage(const char* path) {
    return static_cast<uint8_t*>(LoadWholeFile(path, nullptr));
}

void FreeImage(uint8_t*& image) {
    if (image) FreeBlock(image);
    image = nullptr;
}

// Said with every start-up failure, so a user knows where the program must be started; only the
// game can be played on the sample game folder with one command.
std::string HowToStart() {
    std::string text = std::string("Start ") + gProgramName +
                       " from inside a game folder (the folder that holds \"game data\")";
    if (std::strcmp(gProgramName, kGameProgramName) == 0)
        text += ", or run scripts/play to play on the sample game folder";
    return text + ".";
}

// Which file in which folder, and whether it is missing or there but unreadable.
std::string FileProblem(const char* path) {
    std::string shown = path;
    for (char& c : shown)
        if (c == '\\') c = '/';
    return "\"" + shown + "\" in " + gGameFolder +
           (winsys::FileExists(path) ? " is damaged." : " is missing.");
}

// Tells the failure on standard error and in a message box, then ends the process with its code.
[[noreturn]] void EndStartUp(int code, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", gProgramName, text.c_str());
    std::fflush(stderr);
    ShowErrorBox("Fatal Error", text.c_str());
    EndProcessWithCode(code);
}

// A font that is missing or not a whole font ends the start-up: drawing text from a broken image
// would only show garbage.
uint8_t* LoadFontOrExit(const char* path) {
    uint8_t* font = LoadImage(path);
    if (font && !gfx::FontValid(font, ImageSize(font))) FreeImage(font);
    if (!font) EndStartUp(kExitNoFont, "The font " + FileProblem(path) + "\n" + HowToStart());
    return font;
}

// Interface shape files are checked whole, like any shape file the screens draw from.
uint8_t* LoadShapesOrExit(const char* path) {
    uint8_t* shapes = LoadImage(path);
    if (shapes && !IsValidShapeImage(shapes, ImageSize(shapes))) FreeImage(shapes);
    if (!shapes)
        EndStartUp(kExitNoInterfaceShape,
                   "The interface shape file " + FileProblem(path) + "\n" + HowToStart());
    return shapes;
}

void SetUpTextColourMaps(const uint8_t* font1) {
    int32_t key;
    std::memcpy(&key, font1 + 12, sizeof key);
    for (int m = 0; m < kTextColourMapCount; ++m) {
        gTextColourMaps[m][9] = kInks[m];
        gTextColourMaps[m][0] = 0;
        // A key outside the palette names no colour map entry; it is ignored rather than written
        // past the map.
        if (key >= 0 && key <= 255) gTextColourMaps[m][key] = 255;
    }
    gStateColourMaps[0] = gTextColourMaps[1];
    gStateColourMaps[1] = gTextColourMaps[2];
    gStateColourMaps[2] = gTextColourMaps[4];
    gStateColourMaps[3] = gTextColourMaps[5];
    gStateColourMaps[4] = gTextColourMaps[3];
}

void LoadPaletteOrExit() {
    const char* const path = "Game Data/Pictures/Interface/palette.lbm";
    uint8_t* picture = LoadImage(path);
    CheckBlockHeap();
    bool ok = picture && gfx::IlbmPalette(picture, ImageSize(picture), gGamePalette);
    CheckBlockHeap();
    FreeImage(picture);
    // A picture without a readable palette is as good as none: every colour would be wrong.
    if (!ok)
        EndStartUp(kExitNoPalette, std::string("palette.lbm not loaded\n") + "The palette picture " +
                                       FileProblem(path) + "\n" + HowToStart());
}

void SetPaneClips() {
    for (int i = 0; i < kPaneCount; ++i)
        gPaneClips[i] = {gScreenBuffer, gPaneRects[i][0], gPaneRects[i][1], gPaneRects[i][2] - 1,
                         gPaneRects[i][3] - 1};
}

void BuildRemaps() {
    for (int i = 0; i < 256; ++i)
        gHighlightRemap[i] = uint8_t(i >= 16 && i <= 127 ? i + 112 : i);
    gfx::SelectColourTable(gHighlightRemap);
    std::memset(gShadowRemap, 83, sizeof gShadowRemap);
}

void ResetMapObjectStacks() {
    for (MapObjectRecord& o : gLoc) {
        o.x = -1;
        o.stackIndex = 0;
        o.stackCount = 1;
    }
}

} // namespace

uint32_t CreateLargestArena(bool (*create)(uint32_t size)) {
    for (uint32_t size = kHeapArenaSize; size >= kHeapArenaMinimum; size -= kHeapArenaStep)
        if (create(size)) return size;
    return 0;
}

void DecideRecorder(uint32_t arenaBytes) {
    if (arenaBytes >= kRecorderArenaMinimum && gRecorderEnabled != 0) return;
    gRecorderEnabled = 0;
    std::printf("INSUFFICIENT memory to use recorder (<%d)\n", int(kRecorderArenaMinimum));
}

void CheckGameFolder() {
    struct stat st;
    const std::string data = winsys::ResolvePath("game data");
    if (::stat(data.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return;
    EndStartUp(kExitNoFont, std::string(gGameFolder) +
                                " is not a game folder: it has no \"game data\" folder.\n" + HowToStart());
}

void ShowErrorBox(const char* title, const char* text) {
    const bool cycling = gPaletteCycling;
    if (cycling) StopPaletteCycle();
    winsys::MessageBox(gMainWindow, text, title, winsys::MB_OK | winsys::MB_ICONERROR);
    if (cycling) StartPaletteCycle();
}

void LoadGameResources() {
    gHeapArenaBytes = CreateLargestArena(CreateBlockHeap);
    if (gHeapArenaBytes == 0) {
        std::printf("Not enough memory for game\n");
        EndProcessWithCode(kExitNoHeapOrCache);
    }
    DecideRecorder(gHeapArenaBytes);

    if (AdhInit(kShapeCacheSlots, AllocBlock, FreeBlock, GetDataFileSize, ShapeCacheFileName, LoadWholeFile) <
        1) {
        std::printf("ADH unable to init\n");
        EndProcessWithCode(kExitNoHeapOrCache);
    }
    ReserveShapeCacheRuns();
    gHeapOutOfMemoryHook = EvictForMemory;
    EnableShiftKeyTest();

    gScreenCopy = static_cast<uint8_t*>(AllocBlock(uint32_t(gScreenWidth) * uint32_t(gScreenHeight)));
    if (!gScreenCopy) EndProcessWithCode(kExitNoScreenCopy);

    gFont1 = LoadFontOrExit("game data/fonts/font1.dat");
    SetUpTextColourMaps(gFont1);
    gFont2 = LoadFontOrExit("game data/fonts/font2.dat");
    gKfFont4 = LoadFontOrExit("game data/fonts/kffont4.dat");
    gKfFont6 = LoadFontOrExit("game data/fonts/kffont6.dat");
    gKfFont1 = LoadFontOrExit("game data/fonts/kffont1.dat");
    gKfFont7 = LoadFontOrExit("game data/fonts/kffont7.dat");
    gKfFont8 = LoadFontOrExit("game data/fonts/kffont8.dat");

    gItemAfterDrawHook = ResetTextColours;
    gMenuClickHook = PlayClickSound;
    SetFont(gKfFont4);

    gMouseShapes = LoadShapesOrExit("Game Data\\Graphics\\mouse.shp");
    std::memset(gTerrainRunTable, 0, sizeof gTerrainRunTable);
    gMbmuzShapes = LoadShapesOrExit("Game Data\\Graphics\\mbmuz.shp");
    gPzButShapes = LoadShapesOrExit("Game Data\\Graphics\\pzbut.shp");
    gMenuBut1Shapes = LoadShapesOrExit("Game Data\\Graphics\\menubut1.shp");
    gMenuBut2Shapes = LoadShapesOrExit("Game Data\\Graphics\\menubut2.shp");
    gMenuBut3Shapes = LoadShapesOrExit("Game Data\\Graphics\\menubut3.shp");
    gActMenuShapes = LoadShapesOrExit("Game Data\\Graphics\\actmenu.shp");

    LoadPaletteOrExit();
    SetPaneClips();
    BuildRemaps();

    SetPointer(0, kPointerArrow);
    // The palette goes up before the preferences are written, so that the box telling of a game
    // folder that cannot be written is seen in its colours, not black on black.
    UploadPalette();
    ReadPreferencesFile();
    WritePreferencesFile();
    SetPointer(0, kPointerArrow);

    ResetMapObjectStacks();
    PrebuildAllZoomTerrain();
    LoadLeaderNameFiles();
    LoadRankTitleFiles();
}

void ReleaseGameResources() {
    // Every recorder channel is closed, not only channel 0 of a debug run: their buffers live in the
    // arena that goes below.
    for (int16_t c = 0; c < kRecorderChannels; ++c)
        CloseRecorderChannel(c);
    FreeImage(gMouseShapes);
    // The current terrain set is a block of the shape cache; it goes with the arena below, and
    // freeing it here would leave the cache's cell pointing at a free block.
    gCurrentTerrainSet = nullptr;
    FreeImage(gScreenCopy);
    // Everything else in the arena goes with it; no pointer into it may outlive it.
    FreeScreenShapes();
    gFont1 = gFont2 = gKfFont4 = gKfFont6 = gKfFont1 = gKfFont7 = gKfFont8 = nullptr;
    gMbmuzShapes = gPzButShapes = gMenuBut1Shapes = gMenuBut2Shapes = gMenuBut3Shapes = gActMenuShapes =
        nullptr;
    if (gCurrentFont && !IsBlockInUse(gCurrentFont)) gCurrentFont = nullptr;
    std::memset(gIconRunTable, 0, sizeof gIconRunTable);
    std::memset(gTerrainRunTable, 0, sizeof gTerrainRunTable);
    DestroyBlockHeap();
    gCurrentFont = nullptr;
}
