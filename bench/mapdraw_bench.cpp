// A full redraw of the map view at the smallest and the largest zoom, and of the overview, on a
// 160 by 200 map of varied terrain with 1000 units, drawn from the sample generator's own terrain,
// icon and animation shapes written into a temporary game folder.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "game/common/mapdata.h"
#include "game/common/records.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/files/prefs.h"
#include "game/forces/mapobjects.h"
#include "game/map/mapdraw.h"
#include "game/map/mapview.h"
#include "game/map/overview.h"
#include "game/map/terrain.h"
#include "game/map/viewstate.h"
#include "game/map/zoomterrain.h"
#include "game/shell/datapaths.h"
#include "game/shell/heap.h"
#include "game/shell/layout.h"
#include "game/shell/random.h"
#include "game/shell/shapecache.h"
#include "platform/gfx/gfx.h"
#include "sampledata/generator.h"
#include "testkit/testkit.h"

namespace {

// Needs the heap and the shape cache that Screen sets up first. Two generators with fixed seeds,
// the game's own and a local one, make the map repeatable from run to run.
void BuildMap() {
    ClearMapData();
    // All bits set makes a signed coordinate read -1, which means not on the map. Owner and hidden
    // are overwritten too, so the unit loop sets both before placing each unit.
    std::memset(gLoc, 0xFF, sizeof gLoc);
    std::memset(gUnit, 0, sizeof gUnit);
    gMaxX = kMapColumns;
    gMaxY = kMapRows;
    SeedRandom(11);
    std::mt19937 rng(5);
    const int16_t kinds[] = {kTerrainSummerClear, kTerrainRough, kTerrainGreenCrop, kTerrainSwamp,
                             kTerrainTallGrass,   kTerrainWheat, kTerrainWater};
    for (int16_t x = 0; x < kMapColumns; ++x)
        for (int16_t y = 0; y < kMapRows; ++y) {
            const int i = HexIndex(x, y);
            // Every layer starts without a tile; only the tree and road cases below add one.
            gTerrain[i] = gRiver[i] = gRoad[i] = gPaved[i] = gField[i] = gSmoke[i] = kNoTile;
            const int16_t kind = kinds[((x / 9) * 7 + (y / 11) * 3) % 7];
            // Level runs from 0 to 2 and gives elevations 0, 10 and 20. For x = 45, y = 60 it is
            // (2 + 2) % 3 = 1, so 10; water ignores it and lies at -2.
            const int16_t level = int16_t(((x / 20) + (y / 25)) % 3);
            SetHexBaseTerrain(x, y, TerrainKindRow(kind, kind == kTerrainWater ? 0 : level));
            gBlock[i].elevation = int16_t(kind == kTerrainWater ? -2 : level * 10);
            if (rng() % 5 == 0) {
                gField[i] = RandomBaseTile(kTerrainTreesInLeaf);
                gBlock[i].flags |= kHexTrees;
            }
            // Roads run the full width of the map on rows 0, 12, 24 and so on up to 192.
            if (y % 12 == 0) {
                gRoad[i] = LineTileNumber(936);
                gBlock[i].flags |= kHexRoad;
            }
        }
    BuildEdgeTiles();
    gUnitCount = 1000;
    for (int16_t u = 0; u < 1000; ++u) {
        UnitRecord& r = gUnit[u];
        r.inUse = 1;
        r.side = uint8_t(u / 500);
        r.unitClass = 13;
        r.hullBearing = uint16_t(rng() % 360);
        r.turretBearing = uint16_t(rng() % 360);
        // The zero left by the memset would mean carried by unit 0, so -1 has to be set.
        r.carriedBy = -1;
        MapObjectRecord& o = gLoc[u];
        o.owner = r.side;
        o.hidden = 0;
        // Icons 10 to 29 in turn, 50 units to each.
        const uint16_t icon = uint16_t(10 + u % 20);
        o.shape0 = gIconShapes[icon][0];
        o.shape1 = gIconShapes[icon][1];
        // Columns 1 to 158 and rows 1 to 198 keep units off the outermost hexes; several may share
        // a hex.
        PlaceObject(u, int16_t(1 + rng() % 158), int16_t(1 + rng() % 198));
    }
}

// The folder is a member so that the shape files outlast the constructor and can still be loaded
// during the redraws. The order matters: files first, then the heap, then the cache that allocates
// from it, and the map last.
struct Screen {
    testkit::TempGameFolder folder;
    Screen() {
        for (const char* step : {"palette", "terrain", "icons", "anims"})
            sample::RunStep(folder.Path(), step);
        CreateBlockHeap(40'000'000);
        gHeapOutOfMemoryHook = EvictForMemory;
        gFullScreen = true;
        gFullScreenClientWidth = 640;
        gFullScreenClientHeight = 480;
        gBaseWidth = 640;
        gBaseHeight = 480;
        ApplyScreenSize();
        CreateGraphicsBuffers();
        AdhInit(kShapeCacheSlots, AllocBlock, FreeBlock, GetDataFileSize, ShapeCacheFileName, LoadWholeFile);
        ReserveShapeCacheRuns();
        for (int i = 0; i < 256; ++i) {
            // Colours 16 to 127 move up by 112, so 16 becomes 128 and 127 becomes 239; the others
            // map to themselves. The shadow table sends every colour to 83.
            gHighlightRemap[i] = uint8_t(i >= 16 && i <= 127 ? i + 112 : i);
            gShadowRemap[i] = 83;
        }
        gDisplayDelays = 1;
        gOverviewBlocked = 0;
        gShowLabels = 1;
        BuildMap();
        // The zoomed sheets are built once, as start-up does, not inside the timed redraws.
        for (int16_t zoom : {0, 5}) {
            // These are the two zooms BM_DrawMapView times. Steps of 20 hexes give 8 by 10 view
            // centres at each zoom.
            SetMapZoom(zoom);
            for (int16_t x = 0; x < kMapColumns; x += 20)
                for (int16_t y = 0; y < kMapRows; y += 20)
                    CentreViewOnHex(x, y, false, 0);
        }
    }
};

// Built on the first call and shared by both benchmarks, which call it before their timed loops.
Screen& TheScreen() {
    static Screen s;
    return s;
}

void BM_DrawMapView(benchmark::State& state) {
    TheScreen();
    // The screen outlives each benchmark, so zoom and centre are set anew rather than taken over
    // from the one before.
    SetMapZoom(int16_t(state.range(0)));
    CentreViewOnHex(80, 100, false, 0);
    for (auto _ : state) {
        DrawMapView(false, 0);
        benchmark::DoNotOptimize(gfx::GetPixel(gPanes[0], 10, 10));
    }
}
BENCHMARK(BM_DrawMapView)->Arg(0)->Arg(5)->Unit(benchmark::kMicrosecond);

void BM_DrawOverviewMap(benchmark::State& state) {
    TheScreen();
    SetMapZoom(4);
    CentreViewOnHex(80, 100, false, 0);
    for (auto _ : state) {
        DrawOverviewMap(0, false);
        // Reading back a pixel of the pane just drawn gives the loop a result that the compiler
        // must keep.
        benchmark::DoNotOptimize(gfx::GetPixel(gPanes[7], 10, 10));
    }
}
BENCHMARK(BM_DrawOverviewMap)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
