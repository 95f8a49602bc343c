// A map screen for the map view's drawing tests: the scripted window at 640 by 480, a heap, the
// graphics buffers and panes, the shape cache with its icon and terrain runs, the palette, the
// remap tables and a legible label font, over a game folder holding the sample terrain, icon and
// animation shapes written by the sample generator's own steps. A fixed test map shows terrain of
// every kind with roads, a stream, buildings, trees, labels, smoke, units, a wreck and markers.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/forces/mapobjects.h"
#include "game/forces/unitrules.h"
#include "game/map/mapdraw.h"
#include "game/map/mapview.h"
#include "game/map/overview.h"
#include "game/map/terrain.h"
#include "game/map/viewstate.h"
#include "game/map/zoomterrain.h"
#include "game/shell/animations.h"
#include "game/shell/datapaths.h"
#include "game/shell/heap.h"
#include "game/shell/hexgeom.h"
#include "game/shell/layout.h"
#include "game/shell/random.h"
#include "game/shell/screenkit_fixture.h"
#include "game/shell/settings.h"
#include "game/shell/shapecache.h"
#include "game/shell/text.h"
#include "platform/gfx/gfx.h"
#include "platform/gfx/ilbm.h"
#include "sampledata/generator.h"
#include "testkit/testkit.h"

namespace maptest {

// Runs one of the sample generator's steps into the test's folder.
inline void RunSampleStep(const std::string& root, const std::string& name) {
    sample::RunStep(root, name);
}

// Units of the test map: side 0 tanks and infantry, side 1 carriers and a hidden gun.
inline void PutUnit(int16_t u, int16_t x, int16_t y, int side, uint16_t icon, uint16_t facing,
                    bool hidden = false) {
    UnitRecord& r = gUnit[u];
    r.inUse = 1;
    r.side = uint8_t(side);
    r.unitClass = 13; // a tank class: ground movement
    r.hullBearing = facing;
    r.turretBearing = uint16_t((facing + 30) % 360);
    r.status = 0;
    r.carriedBy = -1;
    if (gUnitCount <= u) gUnitCount = int16_t(u + 1);
    MapObjectRecord& o = gLoc[u];
    o.owner = uint16_t(side);
    o.hidden = hidden ? 1 : 0;
    o.shape0 = gIconShapes[icon][0];
    o.shape1 = gIconShapes[icon][1];
    PlaceObject(u, x, y);
}

inline void SetTile(HexTileLayer& layer, int16_t x, int16_t y, int16_t tile) {
    layer[HexIndex(x, y)] = tile;
}

inline int16_t SheetOf(int16_t row) {
    return gTerrainDef[size_t(row)].sheet;
}

// The fixed test map: 40 by 30 hexes of summer ground with patches of every kind.
inline void BuildTestMap() {
    ClearMapData();
    std::memset(gLoc, 0xFF, sizeof gLoc);
    std::memset(gUnit, 0, sizeof gUnit);
    gUnitCount = 0;
    for (int i = 0; i < kHexCount; ++i) {
        gTerrain[i] = gRiver[i] = gRoad[i] = gPaved[i] = gField[i] = gSmoke[i] = kNoTile;
        gTerId[i] = kTerrainSummerClear;
    }
    gMaxX = 40;
    gMaxY = 30;
    gScenario.season = kSeasonSummer;
    gScenario.month = 6;
    SeedRandom(7);
    auto patch = [](int x0, int y0, int x1, int y1, int16_t kind, int level, uint32_t flags) {
        for (int16_t x = int16_t(x0); x <= x1; ++x)
            for (int16_t y = int16_t(y0); y <= y1; ++y) {
                SetHexBaseTerrain(x, y, TerrainKindRow(kind, int16_t(level)));
                HexRecord& h = gBlock[HexIndex(x, y)];
                h.elevation = int16_t(level * 10);
                h.flags |= flags;
            }
    };
    patch(0, 0, 39, 29, kTerrainSummerClear, 0, kHexGrass);
    patch(2, 2, 7, 6, kTerrainRough, 0, kHexRough);
    patch(10, 2, 15, 7, kTerrainGreenCrop, 0, kHexField);
    patch(18, 2, 22, 6, kTerrainSwamp, 0, kHexSwamp);
    patch(25, 2, 30, 7, kTerrainTallGrass, 0, kHexTallGrass);
    patch(2, 17, 9, 26, kTerrainSummerClear, 1, 0);
    patch(4, 19, 7, 24, kTerrainSummerClear, 2, 0);
    patch(5, 21, 6, 22, kTerrainSummerClear, 3, 0);
    patch(30, 20, 37, 27, kTerrainWater, 0, kHexWater);
    for (int16_t x = 30; x <= 37; ++x)
        for (int16_t y = 20; y <= 27; ++y)
            gBlock[HexIndex(x, y)].elevation = -2;
    patch(12, 20, 16, 26, kTerrainWheat, 0, kHexField);
    BuildEdgeTiles();
    // Woods: tree crowns over the ground.
    for (int16_t x = 18; x <= 24; ++x)
        for (int16_t y = 18; y <= 25; ++y)
            if ((x + y) % 5 != 0) {
                SetTile(gField, x, y, RandomBaseTile(kTerrainTreesInLeaf));
                gBlock[HexIndex(x, y)].flags |= kHexTrees;
            }
    // A road along row 12, a stream along row 16, a village of buildings by the road.
    for (int16_t x = 0; x < 40; ++x) {
        SetTile(gRoad, x, 12, LineTileNumber(936));
        gBlock[HexIndex(x, 12)].flags |= kHexRoad;
        if (x < 29) {
            SetTile(gRiver, x, 16, int16_t(kTilesPerSheet * SheetOf(kTerrainStreamPieces)));
            gBlock[HexIndex(x, 16)].flags |= kHexStream;
        }
    }
    for (int16_t x = 26; x <= 31; ++x)
        for (int16_t y = 10; y <= 14; ++y)
            if (y != 12 && (x + y) % 3 != 0) {
                SetTile(gPaved, x, y, int16_t(6250 + (x * 7 + y) % 30));
                gBlock[HexIndex(x, y)].flags |= kHexBuilding;
            }
    // Smoke over the village's east end and a burning hex.
    for (int16_t y = 9; y <= 11; ++y)
        SetTile(gSmoke, 32, y, RandomBaseTile(kTerrainSmoke));
    // Labels.
    std::snprintf(gMapText[1], kMapTextLength, "%s", "Hill 30");
    std::snprintf(gMapText[2], kMapTextLength, "%s", "Millbrook");
    gBlock[HexIndex(5, 21)].label = 1;
    gBlock[HexIndex(28, 9)].label = 2;
    // Units: a stack of three tanks, infantry, carriers, a hidden enemy gun and a wreck.
    PutUnit(0, 12, 11, 0, 13, 0);
    PutUnit(1, 12, 11, 0, 13, 90);
    PutUnit(2, 12, 11, 0, 19, 180);
    PutUnit(3, 14, 13, 0, 48, 0);
    PutUnit(4, 20, 12, 1, 25, 200);
    PutUnit(5, 21, 13, 1, 25, 270);
    PutUnit(6, 24, 14, 1, 35, 180, true);
    PutUnit(7, 8, 13, 0, 43, 315);
    MapObjectRecord& wreck = gLoc[kObjWreckFirst + 7];
    wreck.shape0 = 1467;
    wreck.shape1 = kNoShape;
    wreck.direction0 = 5;
    wreck.owner = 2;
    wreck.hidden = 0;
    PlaceObject(int16_t(kObjWreckFirst + 7), 9, 12);
    // A minefield marker and a planned-fire marker.
    MapObjectRecord& mines = gLoc[kObjMinefieldFirst];
    mines.shape0 = 1428;
    mines.shape1 = kNoShape;
    mines.direction0 = 5;
    mines.owner = 0;
    mines.hidden = 1;
    PlaceObject(int16_t(kObjMinefieldFirst), 17, 13);
    MapObjectRecord& fire = gLoc[kObjPlannedFireFirst + 3];
    fire.shape0 = 1800;
    fire.shape1 = kNoShape;
    fire.direction0 = 5;
    fire.owner = 0;
    fire.hidden = 1;
    PlaceObject(int16_t(kObjPlannedFireFirst + 3), 22, 9);
    gCursorX = 14;
    gCursorY = 13;
    gCursorHidden = 0;
    gCursorTile = int16_t(kTilesPerSheet * gTerrainDef[0].sheet + 1);
}

class MapScreen : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder_ = new testkit::TempGameFolder();
        for (const char* step : {"palette", "terrain", "icons", "anims"})
            RunSampleStep(folder_->Path(), step);
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }

    void SetUp() override {
        std::filesystem::current_path(folder_->Path());
        window_ = testkit::StartScriptedWindow(nullptr);
        testkit::ConnectGraphicsToDisplay();
        ASSERT_TRUE(CreateBlockHeap(24'000'000));
        gHeapOutOfMemoryHook = EvictForMemory;
        gFullScreen = true;
        gFullScreenClientWidth = 640;
        gFullScreenClientHeight = 480;
        gBaseWidth = 640;
        gBaseHeight = 480;
        ApplyScreenSize();
        CreateGraphicsBuffers();
        ASSERT_NE(gScreenBuffer, nullptr);
        LoadPalette();
        ASSERT_EQ(AdhInit(kShapeCacheSlots, AllocBlock, FreeBlock, GetDataFileSize, ShapeCacheFileName,
                          LoadWholeFile),
                  kShapeCacheSlots);
        ReserveShapeCacheRuns();
        for (int i = 0; i < 256; ++i) {
            gHighlightRemap[i] = uint8_t(i >= 16 && i <= 127 ? i + 112 : i);
            gShadowRemap[i] = 83;
        }
        gFont2 = screenkit_test::MakeTestFont();
        SetFont(gFont2);
        for (auto& map : gTextColourMaps) {
            std::memset(map, 0, 256);
            map[255] = 255;
        }
        gTextBackground = -1;
        gDisplayDelays = 1;
        gGraphDelay = 20;
        gPref = PreferencesRecord{};
        gShowLabels = 1;
        gSmokeShown = 1;
        gShowUnitIds = 0;
        gOverviewBlocked = 0;
        gCurrentPlayer = 0;
        // Every global the drawing reads starts the same whichever tests ran before.
        gViewX = gViewY = 0;
        gOverviewX = gOverviewY = 0;
        gSelectedFormation = 0;
        gCompSide = 2;
        gAirRunActive = 0;
        gShotSound = 0;
        gEditorMode = 0;
        std::memset(gForm, 0, sizeof gForm);
        std::memset(gPri, 0, sizeof gPri);
        std::memset(gHexOccupancy, 0, sizeof gHexOccupancy);
        for (int k = 0; k < kVictoryHexes; ++k)
            gScenario.vhX[k] = gScenario.vhY[k] = 222;
        BuildTestMap();
        SetMapZoom(4);
    }
    void TearDown() override {
        StopAllAnimations();
        AdhShutdown();
        std::memset(gIconRunTable, 0, sizeof gIconRunTable);
        std::memset(gTerrainRunTable, 0, sizeof gTerrainRunTable);
        FreeGraphicsBuffers();
        DestroyBlockHeap();
        gFont2 = nullptr;
        gCurrentFont = nullptr;
        gfx::SetDisplaySink(nullptr);
        winsys::ShutdownLayer();
    }

    static void LoadPalette() {
        std::ifstream in("game data/pictures/interface/palette.lbm", std::ios::binary);
        std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        uint8_t pal[768];
        ASSERT_TRUE(gfx::IlbmPalette(file.data(), file.size(), pal));
        for (int i = 0; i < 256; ++i)
            gfx::SetPaletteEntry(i, &pal[i * 3]);
    }

    // The map pane's pixels as they stand in the screen buffer.
    static std::vector<uint8_t> MapPixels() {
        gfx::Pane* p = gPanes[0];
        std::vector<uint8_t> out;
        for (int y = 0; y < gfx::PaneHeight(p); ++y)
            for (int x = 0; x < gfx::PaneWidth(p); ++x)
                out.push_back(uint8_t(gfx::GetPixel(p, x, y)));
        return out;
    }
    static int MapPixel(int x, int y) { return gfx::GetPixel(gPanes[0], x, y); }

    // Pixel classes of a picture: how many colours it uses, how many pixels have one colour.
    static int DistinctColours(const std::vector<uint8_t>& pixels) {
        bool seen[256] = {};
        int n = 0;
        for (uint8_t p : pixels)
            if (!seen[p]) seen[p] = true, ++n;
        return n;
    }
    static int CountColour(const std::vector<uint8_t>& pixels, int colour) {
        int n = 0;
        for (uint8_t p : pixels)
            n += p == colour;
        return n;
    }
    // Pixels that differ between two drawings of the map pane in the middle of a map hex's cell (a
    // square of half the cell's width round its centre), with the view as it stands. A hex whose
    // square is not wholly inside the pane counts as out of view: 0, and `area` 0 (else its size).
    static int ChangedAtHex(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int x, int y,
                            int* area = nullptr) {
        int16_t px, py;
        HexToPixelCentre(int16_t(x - gViewX), int16_t(y - gViewY), px, py);
        int16_t tx, ty;
        HexToPixel(int16_t(x - gViewX), int16_t(y - gViewY), tx, ty);
        const int q = std::max(1, (px - tx) / 2);
        const int w = gfx::PaneWidth(gPanes[0]), h = gfx::PaneHeight(gPanes[0]);
        if (area) *area = 0;
        if (px - q < 0 || py - q < 0 || px + q > w || py + q > h) return 0;
        int n = 0;
        for (int yy = py - q; yy < py + q; ++yy)
            for (int xx = px - q; xx < px + q; ++xx)
                n += a[size_t(yy * w + xx)] != b[size_t(yy * w + xx)];
        if (area) *area = 4 * q * q;
        return n;
    }

    // Compares a picture's hash with the one stored in the source tree's map test data; with
    // VASK_UPDATE_EXPECTED=1 in the environment the stored hash is rewritten instead.
    static void ExpectGolden(const std::string& name, const std::vector<uint8_t>& pixels) {
        testkit::ExpectGoldenHash("game/map/testdata", name, pixels, "drawing");
    }

    static testkit::TempGameFolder* folder_;
    winsys::Hwnd window_ = nullptr;
};

inline testkit::TempGameFolder* MapScreen::folder_ = nullptr;

} // namespace maptest
