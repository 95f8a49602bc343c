// Sight lines between every pair of 500 observers and 500 targets on a full-size map with hills,
// woods, buildings and smoke: the sighting update's worst case after an action.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "game/common/mapdata.h"
#include "game/shell/hexgeom.h"

namespace {

struct Spot {
    int16_t x, y, h;
};

// Hills are raised before cover is laid, and everything is drawn from rng in a fixed order, so one
// seed gives one map. An added or moved draw changes the map and with it the figures measured on
// it.
void BuildVariedMap(std::mt19937& rng) {
    ClearMapData();
    gMaxX = kMapColumns;
    gMaxY = kMapRows;
    std::uniform_int_distribution<int> col(1, kMapColumns - 2), row(1, kMapRows - 2), pct(0, 99);
    // Rounded hills of levels 1..4.
    for (int hill = 0; hill < 40; ++hill) {
        const int cx = col(rng), cy = row(rng), r = 3 + pct(rng) % 8, top = 10 * (1 + pct(rng) % 4);
        for (int x = cx - r; x <= cx + r; ++x)
            for (int y = cy - r; y <= cy + r; ++y) {
                if (!IsInHexTables(x, y)) continue;
                const int d = HexDistance(int16_t(cx), int16_t(cy), int16_t(x), int16_t(y));
                if (d > r) continue;
                HexRecord& h = gBlock[HexIndex(x, y)];
                // Height falls from the centre to nothing at distance r, in whole numbers: top 40,
                // r 4 and d 1 give 40 * 3 / 4 = 30. Where hills overlap the higher one counts;
                // they do not add up.
                const int e = top * (r - d) / r;
                if (e > h.elevation) h.elevation = int16_t(e);
            }
    }
    for (HexRecord& h : gBlock) {
        // One draw decides the cover: 15 in 100 woods, the next 3 buildings, the next 12 tall
        // grass; the remaining 70 keep what ClearMapData left.
        const int p = pct(rng);
        if (p < 15) { // woods
            h.coverHeight = 5;
            h.sightCost = 20;
        } else if (p < 18) { // buildings
            h.coverHeight = 15;
            h.sightCost = 110;
        } else if (p < 30) { // tall grass
            h.coverHeight = 2;
            h.sightCost = 10;
        }
        if (pct(rng) < 3) h.smoke = uint8_t(pct(rng) < 20 ? kSmokeBurning : 20 + pct(rng) % 80);
    }
}

std::vector<Spot> PlaceSpots(std::mt19937& rng, int n) {
    std::uniform_int_distribution<int> col(1, kMapColumns - 1), row(1, kMapRows - 1);
    std::vector<Spot> spots;
    for (int i = 0; i < n; ++i) {
        const int16_t x = int16_t(col(rng)), y = int16_t(row(rng));
        // Reads the elevation, so the map must be built before spots are placed.
        spots.push_back({x, y, int16_t(gBlock[HexIndex(x, y)].elevation + 2)});
    }
    return spots;
}

void BM_TraceSightLineAllPairs(benchmark::State& state) {
    std::mt19937 rng(1234);
    BuildVariedMap(rng);
    const std::vector<Spot> observers = PlaceSpots(rng, 500), targets = PlaceSpots(rng, 500);
    const bool seeThrough = state.range(0) != 0;
    int64_t seen = 0;
    for (auto _ : state) {
        // 250,000 lines a pass; a result of 0 or more counts as seen.
        for (const Spot& o : observers)
            for (const Spot& t : targets)
                seen += TraceSightLine(o.x, o.y, o.h, t.x, t.y, t.h, 400, seeThrough) >= 0;
        benchmark::DoNotOptimize(seen);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(observers.size() * targets.size()));
    // seen adds up over all passes, so the division gives the visible pairs of one.
    state.counters["visible"] = double(seen) / double(state.iterations());
}
BENCHMARK(BM_TraceSightLineAllPairs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
