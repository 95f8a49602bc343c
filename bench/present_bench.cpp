// The frame present: the screen buffer copied to the front buffer and handed to the display; the
// scripted display turns the 8-bit pixels into 32-bit ones through the palette as the real window does.
// The real window's present (the SDL back end: compare with the frame shown, convert and upload what
// changed, draw) is measured beside it on the display the environment gives (SDL_VIDEODRIVER, DISPLAY;
// the dummy driver when there is none), for a frame whose every row changed, a computer turn's
// message bar (16 rows) and a frame unchanged since the last.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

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

// A 640 x 480 frame presented to a real window, state.range(0) of its rows changed each time.
void BM_PresentToWindow(benchmark::State& state) {
    const int w = 640, h = 480, changed = int(state.range(0));
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    winsys::UseSdlBackend();
    winsys::SelectBackend(winsys::Backend::Sdl);
    if (!winsys::StartLayer("present", [] {})) {
        state.SkipWithError("no window back end");
        return;
    }
    winsys::WindowClass cls;
    cls.className = "present";
    winsys::SetDisplayMode(w, h, false);
    if (!winsys::CreateMainWindow(cls)) {
        winsys::ShutdownLayer();
        state.SkipWithError("no window");
        return;
    }
    winsys::StartDisplay();
    std::vector<uint8_t> pixels(size_t(w) * h);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t(i * 13);
    uint8_t palette[768];
    for (int i = 0; i < 768; ++i)
        palette[i] = uint8_t(i * 5);
    winsys::Present(pixels.data(), w, h, w, palette);
    uint8_t n = 0;
    for (auto _ : state) {
        ++n;
        for (int y = h - changed; y < h; ++y)
            for (int x = 0; x < w; x += 8)
                pixels[size_t(y) * w + size_t(x)] = n;
        winsys::Present(pixels.data(), w, h, w, palette);
        winsys::PumpMessages();
    }
    state.SetLabel(std::to_string(changed) + " rows changed");
    winsys::ShutdownLayer();
    winsys::SelectBackend(winsys::Backend::Scripted);
}
BENCHMARK(BM_PresentToWindow)->Arg(480)->Arg(16)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
