// A whole nation priced: the sample U.S. file as it is, and the same units repeated over all 999
// slots, with and without the debug log; reading the file alone is the baseline.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "game/forces/ooblayout.h"
#include "tools/unitcost/costengine.h"

namespace {

// A scratch folder for the bench's files, removed at the end.
struct Scratch {
    std::filesystem::path path = std::filesystem::temp_directory_path() / "unitcost_bench";
    Scratch() { std::filesystem::create_directories(path); }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string Path() const { return path.string(); }
};

const std::string kSample = std::string(VASK_SAMPLE_FOLDER) + "/game data/oobs/obat012.obf";

// The sample's units copied round into every unit slot, column by column.
std::string FullFile(const Scratch& folder) {
    unitcost::OobBuffer image;
    unitcost::ReadOobBuffer(kSample, image);
    int used = 1;
    while (used < 999 && IsOobEntryUsed(image.data(), kOobUnitName, used + 1))
        ++used;
    for (const OobColumn& c : kOobColumns) {
        if (c.entries != kOobUnitEntries || c.start < kOobUnitName || c.start >= kOobFormationName) continue;
        for (int u = used + 1; u <= 999; ++u) {
            const int from = 1 + (u - 1) % used;
            std::memcpy(&image[c.start + c.width * uint32_t(u)], &image[c.start + c.width * uint32_t(from)],
                        c.width);
        }
    }
    const std::string path = folder.Path() + "/obat099.obf";
    unitcost::WriteOobBufferFile(path, image);
    return path;
}

void BM_ReadFileOnly(benchmark::State& state) {
    unitcost::OobBuffer image;
    for (auto _ : state)
        benchmark::DoNotOptimize(unitcost::ReadOobBuffer(kSample, image));
}
BENCHMARK(BM_ReadFileOnly)->Unit(benchmark::kMillisecond);

// Arguments: 0 the sample nation, 1 all 999 slots used; then debug log off or on.
void BM_NationCostRun(benchmark::State& state) {
    Scratch folder;
    const std::string path = state.range(0) ? FullFile(folder) : kSample;
    unitcost::CostCalculator calc;
    calc.outputFolder = folder.Path();
    calc.debugText = state.range(1) != 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(calc.LoadOb(path));
}
BENCHMARK(BM_NationCostRun)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
