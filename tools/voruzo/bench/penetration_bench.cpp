// One penetration grid of 5000 trials for a tank gun with every kind of round, against the same
// number of bare rolls as the baseline.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "game/combat/penetration.h"
#include "game/common/records.h"
#include "game/forces/oobfile.h"
#include "game/forces/typetables.h"
#include "game/shell/random.h"
#include "tools/voruzo/apcalc.h"

namespace {

// The sample U.S. file's 120 mm gun: AP, sabot, HEAT and HE rounds.
constexpr int16_t kNation = 12, kSlot = 18;

class SampleFolder {
  public:
    // The game reads the nation's file below the current folder.
    SampleFolder() {
        std::filesystem::create_directories(path_ / "game data/oobs");
        std::filesystem::copy_file(std::filesystem::path(VASK_SAMPLE_FOLDER) / "game data/oobs/obat012.obf",
                                   path_ / "game data/oobs/obat012.obf",
                                   std::filesystem::copy_options::overwrite_existing);
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
        ClearTypeTables();
        ForgetOobCache();
    }
    ~SampleFolder() {
        std::filesystem::current_path(previous_);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string Dump() const { return (path_ / "HEATDUMP.DAT").string(); }

  private:
    std::filesystem::path path_ = std::filesystem::temp_directory_path() / "voruzo_bench", previous_;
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
