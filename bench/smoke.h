// The smoke run of the test command (scripts/bench-smoke sets VASK_BENCH_SMOKE=1): each benchmark
// runs once on a small case, to show that it still runs; its times mean nothing.
#pragma once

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

} // namespace benchkit
