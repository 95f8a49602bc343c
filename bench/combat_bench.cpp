// The fire kernel's hot calls: the hit chance of a shot (asked for every slot against every target
// by the reaction-fire checks, the computer's target choice and the orders screen's target list) and
// the penetration roll (made for every round that strikes, and many thousand times per weapon by the
// penetration calculator).
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "game/combat/hitchance.h"
#include "game/combat/penetration.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/forces/mapobjects.h"
#include "game/forces/typetables.h"
#include "game/forces/unitclass.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"

namespace {

struct Shot {
    int16_t firer, weapon, target, range, slot;
};

// Weapons of every kind the fire code meets: rifles, machine guns, guns light to heavy, AA guns,
// ATGMs and SAMs.
void BuildWeapons(std::mt19937& rng) {
    ClearTypeTables();
    const uint8_t classes[] = {1, 2, 5, 6, 7, 4, 13, 20, 12, 19, 24, 3};
    std::uniform_int_distribution<int> pct(0, 99);
    for (int16_t w = 0; w < 60; ++w) {
        WeaponRecord& r = gWeaponTable[w];
        r.inUse = 1;
        r.weaponClass = classes[w % 12];
        r.warheadSize = uint8_t(1 + pct(rng) % 6);
        r.accuracy = uint8_t(5 + pct(rng) % 30);
        r.range = uint8_t(10 + pct(rng) % 60);
        r.sabotRange = uint8_t(r.weaponClass == 13 || r.weaponClass == 20 || r.weaponClass == 12 ? 2 : 20);
        for (int k = 0; k < 4; ++k)
            r.penetration[k] = uint8_t(pct(rng) < 5 ? 222 : 2 + pct(rng) % 40);
        r.kill[0] = uint8_t(1 + pct(rng) % 8);
    }
}

// 400 units of infantry, teams, guns, tanks, carriers and trucks on a 160 x 200 map with woods,
// buildings, rough and water, and the shots between them within weapon range (each firer's fire
// order on its last target).
std::vector<Shot> BuildBattle(std::mt19937& rng) {
    std::memset(gUnit, 0, sizeof gUnit);
    ClearMapObjectPositions();
    ClearMapData();
    gMaxX = kMapColumns;
    gMaxY = kMapRows;
    ClearScenario();
    gScenario.visibility = 12;
    gScenario.year = 80;
    gPref = PreferencesRecord{};
    std::uniform_int_distribution<int> pct(0, 99);
    const uint32_t flags[] = {0, kHexTrees, kHexBuilding, kHexRough, kHexWater, kHexField, kHexWoodenBuilding, 0};
    for (HexRecord& h : gBlock) {
        h.flags = flags[pct(rng) % 8];
        h.elevation = int16_t(10 * (pct(rng) % 4));
    }
    const uint8_t classes[] = {1, 2, 4, 6, 13, 14, 23, 26, 15, 19, 5, 45};
    for (int16_t u = 0; u < 400; ++u) {
        UnitRecord& r = gUnit[u];
        r.inUse = 1;
        r.side = uint8_t(u % 2);
        r.unitClass = classes[pct(rng) % 12];
        r.moveClass = classMoveClass[r.unitClass];
        r.vehicle = r.moveClass != 0;
        r.size = uint8_t(pct(rng) % 5);
        r.experience = uint8_t(40 + pct(rng) % 80);
        r.fireControl = uint8_t(pct(rng) % 8);
        r.rangeFinder = uint8_t(pct(rng) % 6);
        r.stabiliser = uint8_t(pct(rng) % 4);
        r.hexesMoved = uint8_t(pct(rng) < 60 ? 0 : pct(rng) % 8);
        r.suppression = uint8_t(pct(rng) % 20);
        r.rangingCount = uint8_t(pct(rng) % 4);
        r.leader = kNoUnit;
        r.formation = 0;
        r.carriedBy = -1;
        r.firstPassenger = -1;
        r.fireOrder = kNoFireOrder;
        for (int s = 0; s < 4; ++s) {
            r.weapon[s] = int16_t(pct(rng) % 60);
            r.weaponActive[s] = 1;
            r.ammo[s][0] = r.ammo[s][1] = 10;
        }
        const int16_t x = int16_t(20 + (u % 2) * 60 + pct(rng) % 60), y = int16_t(5 + pct(rng) % 190);
        gLoc[u].owner = r.side;
        PlaceObject(u, x, y);
    }
    gUnitCount = 400;
    std::vector<Shot> shots;
    for (int16_t f = 0; f < 400; f += 2)
        for (int16_t t = 1; t < 400; t += 6) {
            const int16_t slot = int16_t(pct(rng) % 4);
            const int16_t d = HexDistance(gLoc[f].x, gLoc[f].y, gLoc[t].x, gLoc[t].y);
            const int16_t w = gUnit[f].weapon[slot];
            if (d > gWeaponTable[w].range) continue; // out of range is refused at once
            gUnit[f].fireOrder = uint16_t(t);
            shots.push_back({f, w, t, d, slot});
        }
    return shots;
}

void BM_HitChance(benchmark::State& state) {
    std::mt19937 rng(77);
    BuildWeapons(rng);
    const std::vector<Shot> shots = BuildBattle(rng);
    gShotAmmoKind = uint8_t(state.range(0));
    SeedRandom(5);
    int64_t sum = 0, chances = 0;
    for (auto _ : state) {
        for (const Shot& s : shots) {
            const int16_t c = HitChance(s.firer, s.weapon, s.target, s.range, s.slot);
            sum += c;
            chances += c > 0;
        }
        benchmark::DoNotOptimize(sum);
    }
    const double calls = double(state.iterations() * int64_t(shots.size()));
    state.SetItemsProcessed(state.iterations() * int64_t(shots.size()));
    state.counters["mean"] = double(sum) / calls;
    state.counters["chances"] = double(chances) / calls; // share that ran the whole chain
    gShotAmmoKind = 0;
}
BENCHMARK(BM_HitChance)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PenetrationAtRange(benchmark::State& state) {
    std::mt19937 rng(78);
    BuildWeapons(rng);
    const int16_t kind = int16_t(state.range(0));
    SeedRandom(6);
    int64_t sum = 0;
    for (auto _ : state) {
        for (int16_t w = 0; w < 60; ++w)
            for (int16_t range = 0; range < 40; range += 3)
                sum += PenetrationAtRange(w, range, kind);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 60 * 14);
}
BENCHMARK(BM_PenetrationAtRange)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
