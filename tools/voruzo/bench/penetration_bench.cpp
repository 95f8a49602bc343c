// One penetration grid of 5000 trials for a tank gun with every kind of round, against the same
// number of bare rolls as the baseline.
#include <benchmark/benchmark.h>

#include <string>

#include "game/combat/penetration.h"
#include "game/common/records.h"
#include "game/forces/oobfile.h"
#include "game/forces/typetables.h"
#include "game/shell/random.h"
#include "testkit/testkit.h"
#include "tools/voruzo/apcalc.h"

namespace {

// The sample U.S. file's 120 mm gun: AP, sabot, HEAT and HE rounds.
constexpr int16_t kNation = 12, kSlot = 18;

class SampleFolder {
  public:
    SampleFolder() {
        folder_.Write("game data/oobs/obat012.obf",
                      ReadAll(std::string(VASK_SAMPLE_FOLDER) + "/game data/oobs/obat012.obf"));
        ClearTypeTables();
        ForgetOobCache();
    }
    std::string Dump() const { return folder_.Path() + "/HEATDUMP.DAT"; }

  private:
    static std::string ReadAll(const std::string& path) {
        std::string bytes;
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            char buf[65536];
            for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
                bytes.append(buf, n);
            std::fclose(f);
        }
        return bytes;
    }
    testkit::TempGameFolder folder_;
};

void BM_PenetrationGrid(benchmark::State& state) {
    SampleFolder folder;
    voruzo::ResultGrid grid;
    std::string message;
    SeedRandom(56);
    for (auto _ : state)
        benchmark::DoNotOptimize(voruzo::RunPenetrationTrials(kNation, kSlot, folder.Dump(), grid, message));
}
BENCHMARK(BM_PenetrationGrid)->Unit(benchmark::kMillisecond);

void BM_BareRolls(benchmark::State& state) {
    SampleFolder folder;
    const int16_t w = RegisterWeapon(kNation, kSlot);
    SeedRandom(56);
    const auto& ranges = voruzo::PenetrationRanges();
    for (auto _ : state) {
        int32_t sum = 0;
        for (int t = 0; t < voruzo::kTrials; ++t) {
            sum += PenetrationAtRange(w, 1, kAmmoHEAT) + PenetrationAtRange(w, 1, kAmmoHE);
            for (int16_t r : ranges)
                sum += PenetrationAtRange(w, r, kAmmoAP) + PenetrationAtRange(w, r, kAmmoSabot);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_BareRolls)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
