// A specified pause of the game (Delay) on the real window layer: how long it lasts and how much of
// a core it holds. Beside it in the same run the pause as a wait that only pumps the queue and reads
// the clock, never sleeping. The counters give the process's processor time as a share of the wall
// time and how far the pause went past its length.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdlib>

#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "platform/winsys/winsys.h"

namespace {

double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

bool StartWindow(benchmark::State& state) {
    if (winsys::LayerStarted()) return true;
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    winsys::UseSdlBackend();
    winsys::SelectBackend(winsys::Backend::Sdl);
    winsys::WindowClass cls;
    cls.className = "pause";
    winsys::SetDisplayMode(640, 480, false);
    if (!winsys::StartLayer("pause", [] {}) || !winsys::CreateMainWindow(cls)) {
        state.SkipWithError("no window back end");
        return false;
    }
    winsys::StartDisplay();
    return true;
}

void BusyPause(uint32_t ms) {
    const uint32_t start = winsys::TimeGetTime();
    uint32_t elapsed;
    do {
        elapsed = winsys::TimeGetTime() - start;
        winsys::PumpMessages();
        MenuPoll(false);
    } while (elapsed < ms);
}

template <bool kGame> void Pause(benchmark::State& state) {
    if (!StartWindow(state)) return;
    // The test run's smoke pass only checks that the pause runs.
    const uint32_t ms = std::getenv("VASK_BENCH_SMOKE") ? 100u : uint32_t(state.range(0));
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        const double c0 = Seconds(CLOCK_PROCESS_CPUTIME_ID), w0 = Seconds(CLOCK_MONOTONIC);
        if (kGame)
            Delay(ms);
        else
            BusyPause(ms);
        cpu += Seconds(CLOCK_PROCESS_CPUTIME_ID) - c0;
        wall += Seconds(CLOCK_MONOTONIC) - w0;
    }
    const double n = double(state.iterations());
    state.counters["cpu_share"] = wall > 0 ? cpu / wall : 0;
    state.counters["wall_ms"] = wall / n * 1000;
    state.counters["over_ms"] = wall / n * 1000 - ms;
}

void BM_GamePause(benchmark::State& state) {
    Pause<true>(state);
}
void BM_PauseThatNeverSleeps(benchmark::State& state) {
    Pause<false>(state);
}

BENCHMARK(BM_GamePause)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PauseThatNeverSleeps)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
