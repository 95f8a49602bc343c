// The editor's whole-map commands on a full-size 160 x 200 map after a battle: an undo push (the
// copy every changing command and every map click makes) beside a plain copy of the same bytes, and
// the removal of all damage from the map, with its status line drawn and presented as the user sees
// it (at most once a frame), beside the same clearing of every hex without the display.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "game/common/appstate.h"
#include "game/common/gamestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/forces/mapobjects.h"
#include "game/map/edittools.h"
#include "game/map/terrain.h"
#include "game/shell/datapaths.h"
#include "game/shell/heap.h"
#include "game/shell/layout.h"
#include "game/shell/random.h"
#include "game/shell/text.h"
#include "platform/gfx/font.h"
#include "platform/gfx/gfx.h"
#include "platform/winsys/scripted.h"
#include "platform/winsys/winsys.h"
#include "tools/mapeditor/selection.h"
#include "tools/mapeditor/undoring.h"

namespace {

using namespace mapeditor;

// A font of plain boxes: the status line's cost is in drawing glyphs, not in their shapes.
std::vector<uint8_t> BoxFont() {
    std::vector<gfx::FontGlyph> glyphs(256);
    for (int c = 32; c < 128; ++c) {
        glyphs[size_t(c)].width = 7;
        glyphs[size_t(c)].height = 12;
        glyphs[size_t(c)].pixels.assign(7 * 12, c == ' ' ? 0 : 9);
    }
    return gfx::WriteFont(glyphs, 12, 255, 10);
}

struct Screen {
    Screen() {
        winsys::SelectBackend(winsys::Backend::Scripted);
        winsys::scripted::Reset();
        winsys::scripted::KeepFrames(1);
        winsys::scripted::SetMetrics(1920, 1050, 4, 1920, 1080);
        winsys::StartLayer("bench", nullptr);
        winsys::WindowClass cls;
        cls.className = "bench";
        gMainWindow = winsys::CreateMainWindow(cls);
        gfx::SetDisplaySink(
            [](const uint8_t* pixels, int width, int height, int pitch, const uint8_t palette[768]) {
                winsys::Present(pixels, width, height, pitch, palette);
            });
        CreateBlockHeap(8'000'000);
        gFullScreen = true;
        gBaseWidth = 640;
        gBaseHeight = 480;
        ApplyScreenSize();
        CreateGraphicsBuffers();
        const std::vector<uint8_t> font = BoxFont();
        gKfFont4 = static_cast<uint8_t*>(AllocBlock(uint32_t(font.size())));
        std::memcpy(gKfFont4, font.data(), font.size());
        SetFont(gKfFont4);
        gDisplayDelays = 0;
    }
    ~Screen() {
        gfx::SetDisplaySink(nullptr);
        FreeGraphicsBuffers();
        gKfFont4 = nullptr;
        DestroyBlockHeap();
        winsys::ShutdownLayer();
    }
};

// Summer ground of every level with a wood, and what a battle leaves: wrecks of a hundred units,
// three thousand craters and burning hexes, the twenty-one objective flags.
void BattleMap() {
    SeedRandom(11);
    ClearMapData();
    ClearMapObjectPositions();
    gMaxX = kMapColumns;
    gMaxY = kMapRows;
    gScenario.season = kSeasonSummer;
    gScenario.month = 6;
    gBaseTerrainKind = kTerrainSummerClear;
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

void ScatterDamage() {
    for (int o = kObjWreckFirst; o < kObjWreckFirst + 100; ++o)
        PlaceObject(int16_t(o), RandomBelow(kMapColumns), RandomBelow(kMapRows));
    for (int k = 0; k < kObjFlagCount; ++k)
        PlaceObject(int16_t(kObjFlagFirst + k), RandomBelow(kMapColumns), RandomBelow(kMapRows));
    for (int o = kObjFreeFirst; o < kObjFreeFirst + 3000; ++o) {
        const int16_t x = RandomBelow(kMapColumns), y = RandomBelow(kMapRows);
        gLoc[o].shape0 = uint16_t(1448 + o % 17);
        PlaceObject(int16_t(o), x, y);
        gBlock[HexIndex(x, y)].flags |= kHexHole | kHexRough;
    }
}

void BM_PlainCopyOfAMapImage(benchmark::State& state) {
    static uint8_t from[sizeof(MapImage)], to[sizeof(MapImage)];
    std::memset(from, 7, sizeof from);
    for (auto _ : state) {
        std::memcpy(to, from, sizeof to);
        benchmark::DoNotOptimize(to);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sizeof to));
}
BENCHMARK(BM_PlainCopyOfAMapImage);

void BM_PushUndo(benchmark::State& state) {
    BattleMap();
    ScatterDamage();
    ClearUndoState();
    for (auto _ : state)
        PushUndo();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sizeof(MapImage)));
}
BENCHMARK(BM_PushUndo);

void BM_ClearHexDamageOfEveryHex(benchmark::State& state) {
    BattleMap();
    for (auto _ : state) {
        state.PauseTiming();
        ScatterDamage();
        state.ResumeTiming();
        HexObjectsScope objects; // as the whole-map and selection clearings keep them
        for (int16_t x = 0; x < gMaxX; ++x)
            for (int16_t y = 0; y < gMaxY; ++y)
                ClearHexDamage(x, y);
    }
}
BENCHMARK(BM_ClearHexDamageOfEveryHex)->Unit(benchmark::kMillisecond);

void BM_RemoveAllDamage(benchmark::State& state) {
    Screen screen;
    BattleMap();
    for (auto _ : state) {
        state.PauseTiming();
        ScatterDamage();
        state.ResumeTiming();
        RemoveAllDamage();
    }
}
BENCHMARK(BM_RemoveAllDamage)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
