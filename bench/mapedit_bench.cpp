// One click of the map editor on a full-size 160 x 200 map: the tool on the hex, then the
// whole-map passes every click runs (building marks, hex fix-up, edge tiles) and the overview map
// drawn again from scratch.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "game/common/scenario.h"
#include "game/map/edittools.h"
#include "game/map/fixup.h"
#include "game/common/mapdata.h"
#include "game/map/overview.h"
#include "game/map/terrain.h"
#include "game/shell/heap.h"
#include "game/shell/layout.h"
#include "game/shell/random.h"

namespace {

// Summer ground in patches of every level, with a stream and a wood.
void FillMap() {
    SeedRandom(5);
    ClearMapData();
    gMaxX = kMapColumns;
    gMaxY = kMapRows;
    gScenario.season = kSeasonSummer;
    gScenario.month = 6;
    for (int x = 0; x < kMapColumns; ++x)
        for (int y = 0; y < kMapRows; ++y) {
            const int i = HexIndex(x, y);
            const int16_t level = int16_t(((x / 12) + (y / 15)) % 4);
            SetHexBaseTerrain(int16_t(x), int16_t(y), TerrainKindRow(kTerrainSummerClear, level));
            gBlock[i].elevation = int16_t(level * 10);
            gRiver[i] = gRoad[i] = gPaved[i] = gField[i] = gSmoke[i] = kNoTile;
        }
    for (int16_t x = 20; x < 60; ++x)
        for (int16_t y = 30; y < 70; ++y)
            ApplyEditorTool(x, y, kToolTrees);
    BuildEdgeTiles();
}

void BM_EditorClick(benchmark::State& state) {
    CreateBlockHeap(8'000'000);
    gBaseWidth = 640;
    gBaseHeight = 480;
    ApplyScreenSize();
    CreateGraphicsBuffers();
    gOverviewBlocked = 0;
    FillMap();
    int16_t x = 80, y = 100;
    for (auto _ : state) {
        ApplyEditorTool(x, y, kToolRough);
        MarkBuildingHexes();
        FixUpMapHexes();
        BuildEdgeTiles();
        MarkOverviewStale();
        DrawOverviewMap(2, false);
        x = int16_t(x % 150 + 3);
    }
    FreeGraphicsBuffers();
    DestroyBlockHeap();
}
BENCHMARK(BM_EditorClick)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
