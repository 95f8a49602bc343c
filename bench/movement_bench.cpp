// Path search and movement radius on a battle's map, each beside a baseline measured in the same
// run: the path search against a breadth-first search over a passability plane of the same map
// computed beforehand, the movement radius against a plain best-first flood that gives the same
// marks. The counters give the medians of single calls and their ratio.
//
// The battle is what a full-size game has: a generated 160 x 200 farmland map with towns, woods,
// streams, hills and roads; 500 units a side of infantry, tanks, carriers, trucks and guns, each side
// on its own third of the map, some of them wrecks; the defender's demolition charges, half of them
// hidden; the computer plays the moving side, so its crowding and known-charge rules apply.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iterator>
#include <queue>
#include <random>
#include <vector>

#include "bench/computersearches.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/forces/mapobjects.h"
#include "game/forces/unitclass.h"
#include "game/map/mapgen.h"
#include "game/map/terrain.h"
#include "game/shell/heap.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"
#include "game/turn/movecost.h"
#include "game/turn/pathfind.h"
#include "game/turn/radius.h"

namespace {

using benchkit::ClearUnits;
using benchkit::GenerateFarmlandMap;
using benchkit::Unit;

// A hex a unit may stand on: not water, swamp or impassable ground.
bool Standable(int16_t x, int16_t y) {
    const HexRecord& h = gBlock[HexIndex(x, y)];
    return h.elevation >= 0 && (h.flags & (kHexWater | kHexImpassable | kHexSwamp)) == 0;
}

// Infantry, tanks, tracked and wheeled carriers, trucks, towed guns, scouts: a side's mix.
constexpr uint8_t kClasses[] = {1, 1, 1, 13, 13, 27, 23, 25, 5, 4, 14, 2};

void BuildBattle() {
    static const bool heap = CreateBlockHeap(8'000'000);
    (void)heap;
    ClearUnits();
    GenerateFarmlandMap(3);
    gCompSide = 0;
    gCurrentPlayer = 0;
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> row(2, 197), pct(0, 99);
    for (int16_t u = 0; u < 1000; ++u) {
        const int16_t side = int16_t(u % 2);
        std::uniform_int_distribution<int> col(side == 0 ? 2 : 107, side == 0 ? 52 : 157);
        int16_t x, y;
        do {
            x = int16_t(col(rng));
            y = int16_t(row(rng));
        } while (!Standable(x, y));
        UnitRecord& r = Unit(u, side, kClasses[(u / 2) % std::size(kClasses)], x, y);
        if (pct(rng) < 4) r.status = kStatusDestroyed;
    }
    // Thirty of the defender's slots are demolition charges on its third.
    std::uniform_int_distribution<int> right(107, 157);
    for (int16_t u = 1; u < 1000 && u < 61; u += 2) {
        Unit(u, 1, kClassDemolition, int16_t(right(rng)), int16_t(row(rng)));
        gLoc[u].hidden = uint8_t(pct(rng) < 50);
    }
}

// The unit's passability of every hex, as the baseline search reads it.
std::vector<uint8_t> PassabilityPlane(int16_t unit) {
    std::vector<uint8_t> plane(kHexCount, 0);
    BuildOccupancyMap(gCurrentPlayer);
    for (int16_t x = 1; x < gMaxX - 1; ++x)
        for (int16_t y = 1; y < gMaxY - 1; ++y)
            plane[size_t(HexIndex(x, y))] = MoveCost(x, y, unit, 0) < kImpassable;
    return plane;
}

constexpr int kStepOffset[2][6] = {
    {kMapRows, 1, 1 - kMapRows, -kMapRows, -1 - kMapRows, -1},
    {kMapRows, kMapRows + 1, 1, -kMapRows, -1, kMapRows - 1},
};

// Breadth-first search over a passability plane from one hex to another: the steps, -1 none.
int BreadthFirstSteps(const std::vector<uint8_t>& plane, int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    static int16_t steps[kHexCount];
    static int32_t queue[kHexCount];
    std::memset(steps, 0xFF, sizeof steps);
    const int goal = HexIndex(x1, y1);
    int head = 0, tail = 0;
    queue[tail++] = HexIndex(x0, y0);
    steps[HexIndex(x0, y0)] = 0;
    while (head < tail) {
        const int idx = queue[head++];
        if (idx == goal) return steps[idx];
        const int y = idx % kMapRows;
        const int* step = kStepOffset[y & 1];
        for (int d = 0; d < 6; ++d) {
            const int n = idx + step[d];
            if (!plane[size_t(n)] || steps[n] >= 0) continue;
            steps[n] = int16_t(steps[idx] + 1);
            queue[tail++] = n;
        }
    }
    return -1;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

template <class F> double Micros(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(t1 - t0).count();
}

// Searches across the map: units of the computer's side, of every kind, each to a hex on the far
// third, one after another as the computer's turn asks for them. Each iteration times every search
// and the baseline search for the same unit and goal.
void BM_FindPathAcrossTheMap(benchmark::State& state) {
    BuildBattle();
    struct Search {
        int16_t unit, x1, y1;
        std::vector<uint8_t> plane;
    };
    std::vector<Search> searches;
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> col(110, 155), row(3, 196);
    for (int16_t u = 62; searches.size() < 40 && u < 1000; u += 2) {
        if (gUnit[u].status >= kStatusRetreating || classMoveClass[gUnit[u].unitClass] == kMoveAir) continue;
        int16_t x, y;
        do {
            x = int16_t(col(rng));
            y = int16_t(row(rng));
        } while (!Standable(x, y));
        searches.push_back({u, x, y, PassabilityPlane(u)});
    }
    std::vector<double> path, baseline;
    int routes = 0;
    for (auto _ : state) {
        ForgetKeptSearches(); // every search worked out, not answered from the last round
        for (const Search& s : searches) {
            int16_t n = 0;
            int b = 0;
            path.push_back(Micros([&] {
                n = FindPath(s.unit, kPathSearchPoints, gLoc[s.unit].x, gLoc[s.unit].y, s.x1, s.y1);
            }));
            baseline.push_back(
                Micros([&] { b = BreadthFirstSteps(s.plane, gLoc[s.unit].x, gLoc[s.unit].y, s.x1, s.y1); }));
            routes += n > 0;
            benchmark::DoNotOptimize(b);
        }
    }
    const double p = Median(path), q = Median(baseline);
    state.counters["path_us"] = p;
    state.counters["bfs_plane_us"] = q;
    state.counters["ratio"] = q > 0 ? p / q : 0;
    state.counters["routes"] = double(routes) / double(state.iterations());
}
BENCHMARK(BM_FindPathAcrossTheMap)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The plain best-first flood the radius is measured against: the same set-up of the map's marks
// and unit counts, then the hexes taken by most points left from a binary heap, every step's cost
// asked of the rules.
void PlainRadiusFlood(int16_t unit, std::vector<uint8_t>& marks) {
    const UnitRecord& u = gUnit[unit];
    const int16_t points = int16_t(u.speed - u.movesUsed);
    const int16_t firstStep = u.movesUsed == 0 ? points : int16_t(-1);
    BuildOccupancyMap(int16_t(gLoc[unit].owner));
    static int16_t best[kHexCount];
    std::fill(std::begin(best), std::end(best), int16_t(-1));
    marks.assign(kHexCount, 1);
    const MoveCostUnit mover = MoveCostUnitOf(unit);
    std::priority_queue<std::pair<int16_t, int32_t>> open;
    const int16_t x0 = gLoc[unit].x, y0 = gLoc[unit].y;
    best[HexIndex(x0, y0)] = points;
    open.push({points, HexIndex(x0, y0)});
    while (!open.empty()) {
        const auto [p, idx] = open.top();
        open.pop();
        if (best[idx] != p || p < 1) continue;
        const int16_t x = int16_t(idx / kMapRows), y = int16_t(idx % kMapRows);
        for (int16_t d = 0; d < 6; ++d) {
            int16_t nx, ny;
            HexStep(d, 1, x, y, nx, ny);
            if (nx < 1 || nx >= gMaxX - 1 || ny < 1 || ny >= gMaxY - 1) continue;
            gCostFromHex = {1, x, y};
            const int32_t cost = MoveCostFor(mover, nx, ny, 0);
            const int n = HexIndex(nx, ny);
            if ((p - cost > best[n] || best[n] == -1) &&
                (cost <= p || (p == firstStep && cost < kImpassable))) {
                best[n] = int16_t(std::max<int32_t>(0, p - cost));
                marks[size_t(n)] = 0;
                open.push({best[n], n});
            }
        }
    }
    gCostFromHex.active = 0;
}

// The movement radius of a tank of the player's side at its front line, at speeds from a turn's
// move to more than the map (argument: the speed), as the orders map shows it on every selection.
void BM_MarkMovementRadius(benchmark::State& state) {
    BuildBattle();
    gPref.PREF_MOVE_RADIUS = 1;
    int16_t unit = 1;
    while (gUnit[unit].unitClass != 13 || gUnit[unit].status != kStatusReady)
        unit = int16_t(unit + 2);
    PlaceObject(unit, 106, 100);
    gUnit[unit].speed = uint8_t(state.range(0));
    std::vector<uint8_t> marks;
    PlainRadiusFlood(unit, marks);
    MarkMovementRadius(unit);
    for (int i = 0; i < gMaxX * kMapRows; ++i)
        if (gBlock[i].displayMark != marks[size_t(i)]) {
            state.SkipWithError("the plain flood marks other hexes");
            return;
        }
    std::vector<double> radius, baseline;
    for (auto _ : state) {
        radius.push_back(Micros([&] { MarkMovementRadius(unit); }));
        baseline.push_back(Micros([&] { PlainRadiusFlood(unit, marks); }));
    }
    const double r = Median(radius), q = Median(baseline);
    state.counters["radius_ms"] = r / 1000;
    state.counters["plain_flood_ms"] = q / 1000;
    state.counters["ratio"] = q > 0 ? r / q : 0;
    state.counters["hexes"] = gRadiusHexCount;
}
BENCHMARK(BM_MarkMovementRadius)->Arg(30)->Arg(60)->Arg(100)->Arg(250)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
