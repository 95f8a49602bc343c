// The smoke run of the test command (scripts/bench-smoke sets VASK_BENCH_SMOKE=1): each benchmark
// runs once on a small case, to show that it still runs; its times mean nothing. And the clock the
// benchmarks' own medians read.
#pragma once

#include <time.h>

#include <cstdlib>

namespace benchkit {

inline bool Smoke() {
    static const bool smoke = [] {
        const char* v = std::getenv("VASK_BENCH_SMOKE");
        return v && *v && *v != '0';
    }();
    return smoke;
}

// n in a real run, 1 in the smoke run.
inline int Repetitions(int n) {
    return Smoke() ? 1 : n;
}

// The thread's processor time in milliseconds: on a machine shared with other work it varies less
// than the wall clock.
inline double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

} // namespace benchkit
