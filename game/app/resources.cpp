// Game resources: the start-up load with its exit codes, the teardown, and the zoomed terrain sets.
#include "game/app/resources.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/forces/formations.h"
#include "game/files/prefs.h"
#include "game/app/app.h"
#include "game/shell/datapaths.h"
#include "game/shell/heap.h"
#include "game/shell/layout.h"
#include "game/map/mapobjects.h"
#include "game/shell/menu.h"
#include "game/shell/palcycle.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/settings.h"
#include "game/shell/shapecache.h"
#include "game/shell/sound.h"
#include "game/shell/text.h"
#include "game/map/viewstate.h"
#include "platform/gfx/font.h"
#include "platform/gfx/gfx.h"
#include "platform/gfx/shape.h"
#include "platform/winsys/files.h"
#include "platform/winsys/winsys.h"

uint8_t gRecorderEnabled = 1;
uint32_t gHeapArenaBytes = 0;
uint8_t* gScreenCopy = nullptr;

uint8_t* gFont1 = nullptr;
uint8_t* gFont2 = nullptr;
uint8_t* gKfFont4 = nullptr;
uint8_t* gKfFont6 = nullptr;
uint8_t* gKfFont1 = nullptr;
uint8_t* gKfFont7 = nullptr;
uint8_t* gKfFont8 = nullptr;

uint8_t* gMouseShapes = nullptr;
uint8_t* gMbmuzShapes = nullptr;
uint8_t* gPzButShapes = nullptr;
uint8_t* gMenuBut1Shapes = nullptr;
uint8_t* gMenuBut2Shapes = nullptr;
uint8_t* gMenuBut3Shapes = nullptr;
uint8_t* gActMenuShapes = nullptr;

uint8_t gHighlightRemap[256];
uint8_t gShadowRemap[256];

void* gIconRunTable[kIconRunSlots];
void* gTerrainRunTable[kTerrainZoomLevels][kTerrainRunSlots];
int32_t gIconRun = -1;
int32_t gTerrainRun[kTerrainZoomLevels] = {-1, -1, -1, -1, -1, -1};
void* gCurrentTerrainSet = nullptr;
const int16_t kZoomTileSize[kTerrainZoomLevels] = {90, 120, 150, 180, 220, 330};

namespace {

constexpr uint8_t kInks[kTextColourMapCount] = {10, 11, 14, 15, 13, 118};

// Stands in until the battle event recorder lands: there is no channel to close.
void CloseRecorderChannelStandIn(int16_t) {}

// A whole file in a new heap block, or null when it is missing or empty.
uint8_t* LoadImage(const char* path) {
    return static_cast<uint8_t*>(LoadWholeFile(path, nullptr));
}

void FreeImage(uint8_t*& image) {
    if (image) FreeBlock(image);
    image = nullptr;
}

// A font that is missing or not a whole font ends the start-up: drawing text from a broken image
// would only show garbage.
uint8_t* LoadFontOrExit(const char* path) {
    uint8_t* font = LoadImage(path);
    if (font && !gfx::FontValid(font, ImageSize(font))) FreeImage(font);
    if (!font) EndProcessWithCode(kExitNoFont);
    return font;
}

// Interface shape files are checked whole, like any shape file the screens draw from.
uint8_t* LoadShapesOrExit(const char* path) {
    uint8_t* shapes = LoadImage(path);
    if (shapes && !IsValidShapeImage(shapes, ImageSize(shapes))) FreeImage(shapes);
    if (!shapes) EndProcessWithCode(kExitNoInterfaceShape);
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
    uint8_t* picture = LoadImage("Game Data/Pictures/Interface/palette.lbm");
    CheckBlockHeap();
    bool ok = picture && gfx::IlbmPalette(picture, ImageSize(picture), gGamePalette);
    CheckBlockHeap();
    FreeImage(picture);
    // A picture without a readable palette is as good as none: every colour would be wrong.
    if (!ok) {
        ShowErrorBox("Fatal Error", "palette.lbm not loaded\n");
        EndProcessWithCode(kExitNoPalette);
    }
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

// ---- zoomed terrain ----

// A set that the cache holds is drawn from without further checks, so each one is checked once
// here; a malformed one is dropped.
bool KeepIfValid(void*& cell) {
    if (!cell) return false;
    if (IsValidShapeImage(cell, ImageSize(cell))) return true;
    FreeBlock(cell);
    cell = nullptr;
    return false;
}

void ShowBuildProgress(int frame, const char* mark) {
    if (frame % 16 == 0) {
        PrintAtCursor("%s", mark);
        RefreshScreenForPane(3);
    }
    // The pause keeps the screen alive while a set is built; it is feel, not work, so it is
    // skipped with the display delays.
    if (gDisplayDelays) {
        PresentFrame();
        Delay(50);
    }
}

// Scales frame `frame` of a full-size set to the zoom's factor (nearest pixel, from the top-left
// corner, so a scaled tile lands where the drawing puts it) and codes it as an image record.
// The scratch block holds the decoded full-size frame.
std::vector<uint8_t> ScaleFrame(const uint8_t* set, size_t setSize, int frame, int32_t factor, int16_t area,
                                std::vector<uint8_t>& pixels, int& outWidth, int& outHeight) {
    gfx::ShapeFrame f;
    int w = 0, h = 0;
    bool located = gfx::LocateShapeFrame(set, setSize, frame, f);
    if (located) {
        w = f.width;
        h = f.height;
    }
    int sw = std::clamp(int((int64_t(w) * factor) >> 16), 0, int(area));
    int sh = std::clamp(int((int64_t(h) * factor) >> 16), 0, int(area));
    outWidth = std::max(sw, 1);
    outHeight = std::max(sh, 1);
    pixels.assign(size_t(outWidth) * size_t(outHeight), gfx::kShapeTransparent);
    if (located && w > 0 && h > 0 && sw > 0 && sh > 0) {
        void* scratch = AllocBlock(uint32_t(w) * uint32_t(h));
        if (!scratch) {
            std::printf("\nCan't create shape tranbuf\n");
            std::fflush(stdout);
            EndProcessWithCode(kExitNoScalingBuffer);
        }
        auto* src = static_cast<uint8_t*>(scratch);
        std::memset(src, gfx::kShapeTransparent, size_t(w) * size_t(h));
        gfx::DecodeShapeFrame(f, src, size_t(w));
        std::vector<int> column(static_cast<size_t>(sw));
        for (int x = 0; x < sw; ++x)
            column[size_t(x)] = std::min(w - 1, int((int64_t(x) << 16) / factor));
        for (int y = 0; y < sh; ++y) {
            const uint8_t* row = src + size_t(std::min(h - 1, int((int64_t(y) << 16) / factor))) * size_t(w);
            uint8_t* out = pixels.data() + size_t(y) * size_t(sw);
            for (int x = 0; x < sw; ++x)
                out[x] = row[column[size_t(x)]];
        }
        FreeBlock(scratch);
    }
    return gfx::EncodeShapeImage(pixels.data(), outWidth, outHeight, size_t(outWidth));
}

// Shows the scaled tile in the top-left corner of the screen while a set is built.
void ShowScaledTile(const std::vector<uint8_t>& pixels, int width, int height, int16_t area, bool clear) {
    if (!gScreenBuffer) return;
    uint8_t* screen = gfx::WindowPixels(gScreenBuffer);
    const int sw = gfx::WindowWidth(gScreenBuffer), sh = gfx::WindowHeight(gScreenBuffer);
    const int side = std::min<int>(area, std::min(sw, sh));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            uint8_t v = clear ? 0 : 255;
            if (!clear && x < width && y < height) v = pixels[size_t(y) * size_t(width) + size_t(x)];
            screen[size_t(y) * size_t(sw) + size_t(x)] = v;
        }
}

} // namespace

[[noreturn]] void EndProcessWithCode(int code) {
    std::fflush(stdout);
    ShutdownSystemLayer();
    std::exit(code);
}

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

void ShapeCacheFileName(char* out, uint32_t run, uint32_t index) {
    if (!out) return;
    if (gIconRun >= 0 && run == uint32_t(gIconRun)) {
        std::snprintf(out, kAdhFileNameSize, "Game Data\\Graphics\\icon%4.4u.shp", index);
        return;
    }
    for (int z = 0; z < kTerrainZoomLevels; ++z)
        if (gTerrainRun[z] >= 0 && run == uint32_t(gTerrainRun[z])) {
            std::snprintf(out, kAdhFileNameSize, "Game Data\\Graphics\\ter%2.2uz%1.1d.shp", index, z);
            return;
        }
}

void ReserveShapeCacheRuns() {
    std::memset(gIconRunTable, 0, sizeof gIconRunTable);
    std::memset(gTerrainRunTable, 0, sizeof gTerrainRunTable);
    gIconRun = AdhReserve(kIconRunSlots, -1, gIconRunTable, 1);
    for (int z = 0; z < kTerrainZoomLevels; ++z)
        gTerrainRun[z] = AdhReserve(kTerrainRunSlots, -1, gTerrainRunTable[z], 1);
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
    ReadPreferencesFile();
    WritePreferencesFile();
    UploadPalette();
    SetPointer(0, kPointerArrow);

    ResetMapObjectStacks();
    PrebuildAllZoomTerrain();
    LoadLeaderNameFiles();
    LoadRankTitleFiles();
}

void ReleaseGameResources() {
    if (gDebugFileOn) CloseRecorderChannelStandIn(0);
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

int16_t BuildZoomTerrainShapes(int16_t set) {
    if (set < 0 || set >= kTerrainRunSlots) return 0;
    const int z = (gZoom >= 0 && gZoom < kTerrainZoomLevels) ? gZoom : kFullSizeZoom;
    void*& cell = gTerrainRunTable[z][set];
    if (cell) return 1;
    if (gTerrainRun[z] >= 0 && AdhLoad(uint32_t(gTerrainRun[z]), uint32_t(set)) && KeepIfValid(cell))
        return 1;

    void*& source = gTerrainRunTable[kFullSizeZoom][set];
    if (gTerrainRun[kFullSizeZoom] < 0 || !AdhLoad(uint32_t(gTerrainRun[kFullSizeZoom]), uint32_t(set)) ||
        !KeepIfValid(source))
        return 0;
    gCurrentTerrainSet = source;
    const uint8_t* full = static_cast<const uint8_t*>(source);
    const size_t fullSize = ImageSize(full);

    const uint32_t zBase = uint32_t(gTerrainRun[z]), fBase = uint32_t(gTerrainRun[kFullSizeZoom]);
    AdhLock(zBase, uint32_t(set));
    AdhLock(fBase, uint32_t(set));
    const int16_t area = kZoomTileSize[z];
    gCurrentPane = 3;
    if (gPanes[3]) gfx::FillPane(gPanes[3], 0);
    RefreshScreenForPane(3);
    SetTextCursor(0, 0);

    // Sizing: each frame is scaled and coded once, and kept for the packing below.
    const int frames = gfx::ShapeFrameCount(full, fullSize);
    std::vector<std::vector<uint8_t>> records(size_t(std::max(frames, 0)));
    std::vector<uint8_t> pixels;
    uint64_t total = 0;
    for (int f = 0; f < frames; ++f) {
        int sw = 0, sh = 0;
        records[size_t(f)] = ScaleFrame(full, fullSize, f, gZoomScale, area, pixels, sw, sh);
        total += records[size_t(f)].size();
        ShowScaledTile(pixels, sw, sh, area, false);
        ShowBuildProgress(f, ">");
    }

    const uint64_t headerSize = 8 + 8 * uint64_t(frames);
    void* header = headerSize + total <= 0x7FFFFFFF ? AllocBlock(uint32_t(headerSize)) : nullptr;
    void* block = header ? AllocBlock(uint32_t(headerSize + total)) : nullptr;
    if (!block) {
        if (header) FreeBlock(header);
        SetMapZoom(-1);
        AdhUnlock(zBase, uint32_t(set));
        AdhUnlock(fBase, uint32_t(set));
        return 1;
    }
    auto* h = static_cast<uint8_t*>(header);
    std::memcpy(h, "01.1", 4);
    const uint32_t count = uint32_t(frames);
    std::memcpy(h + 4, &count, 4);

    auto* out = static_cast<uint8_t*>(block);
    std::memcpy(out, h, 8);
    uint32_t offset = uint32_t(headerSize);
    for (int f = 0; f < frames; ++f) {
        const uint32_t zero = 0;
        std::memcpy(out + 8 + 8 * size_t(f), &zero, 4);
        std::memcpy(out + 12 + 8 * size_t(f), &offset, 4);
        const std::vector<uint8_t>& r = records[size_t(f)];
        std::memcpy(out + offset, r.data(), r.size());
        offset += uint32_t(r.size());
        ShowBuildProgress(f, ".");
    }
    FreeBlock(header);
    cell = block;

    char path[64];
    std::snprintf(path, sizeof path, "Game Data\\Graphics\\TER%2.2dz%d.shp", int(set), z);
    winsys::WriteFileAtomic(winsys::ResolvePath(path), out, offset);

    AdhUnlock(zBase, uint32_t(set));
    AdhUnlock(fBase, uint32_t(set));
    ShowScaledTile(pixels, 0, 0, area, true);
    return 1;
}

void PrebuildAllZoomTerrain() {
    if (!gBuildAllTerrain) return;
    static constexpr int16_t kLevels[] = {0, 1, 2, 3, 5};
    for (int16_t level : kLevels) {
        SetMapZoom(level);
        for (int16_t set = 0; set < kTerrainRunSlots; ++set)
            BuildZoomTerrainShapes(set);
    }
    SetMapZoom(5);
}
