// The frame present: the screen buffer copied to the front buffer and handed to the display; the
// scripted display turns the 8-bit pixels into 32-bit ones through the palette as the real window does.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "game/shell/layout.h"
#include "platform/gfx/gfx.h"
#include "platform/winsys/scripted.h"
#include "platform/winsys/winsys.h"

namespace {

void BM_PresentFrame(benchmark::State& state) {
    const int width = int(state.range(0));
    winsys::SelectBackend(winsys::Backend::Scripted);
    winsys::scripted::Reset();
    winsys::scripted::KeepFrames(1);
    winsys::scripted::ConvertOnPresent(true);
    winsys::scripted::SetMetrics(4000, 4000, 4, 4000, 4000);
    gfx::SetDisplaySink([](const uint8_t* pixels, int w, int h, int pitch, const uint8_t palette[768]) {
        winsys::Present(pixels, w, h, pitch, palette);
    });
    gBaseWidth = width;
    gBaseHeight = 0;
    gFullScreen = true;
    ApplyScreenSize();
    CreateGraphicsBuffers();
    for (int i = 0; i < 256; ++i) {
        uint8_t rgb[4] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7), 0};
        gfx::SetPaletteEntry(i, rgb);
    }
    uint8_t* pixels = gfx::WindowPixels(gScreenBuffer);
    for (int i = 0; i < gScreenWidth * gScreenHeight; ++i)
        pixels[i] = uint8_t(i * 13);
    for (auto _ : state) {
        PresentFrame();
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::to_string(gScreenWidth) + "x" + std::to_string(gScreenHeight));
    FreeGraphicsBuffers();
    gfx::SetDisplaySink(nullptr);
}
BENCHMARK(BM_PresentFrame)->Arg(640)->Arg(1600)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
