// libFuzzer target of the cost calculator's readers: its OOB files of both families and its scale
// sets, with the cost run each one feeds, and its settings file. The first byte picks the reader (its
// low two bits: 0 an OOB file, 1 a scale set, 2 the settings), the family (the next bit: an older-era
// file, named kfob) and the debug log (the next); the rest is the input: for an OOB file byte patches
// on a blank 191,080-byte file (testkit/fuzz/fuzzkit.h), for a scale set its text, which then prices
// the sample folder's first nation, and for the settings the file. Whatever the inputs hold, the run
// ends; every cost it writes lies in 0..999 (0 for an empty slot); a save writes the whole file and
// changes nothing but the cost column of slots 1..999; and the settings' switches are read as set.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/messages.h"
#include "platform/winsys/files.h"
#include "testkit/fuzz/fuzzkit.h"
#include "tools/unitcost/costengine.h"
#include "tools/unitcost/costfile.h"
#include "tools/unitcost/costtext.h"

using namespace unitcost;

namespace {

uint16_t Cost(const std::vector<uint8_t>& f, int u) {
    return uint16_t(f[72080 + 2 * size_t(u)] | f[72081 + 2 * size_t(u)] << 8);
}

// Saves and checks what the save wrote against what was loaded.
void CheckSave(CostCalculator& calc, const std::vector<uint8_t>& loaded) {
    if (!calc.WriteOobBuffer()) __builtin_trap();
    std::vector<uint8_t> saved;
    if (!fuzzkit::ReadFile(calc.loadedPath, saved) || saved.size() != kOobFileSize) __builtin_trap();
    for (size_t i = 0; i < saved.size(); ++i)
        if ((i < 72082 || i >= 74080) && saved[i] != loaded[i]) __builtin_trap();
    for (int u = 1; u <= 999; ++u) {
        const bool empty = Trimmed(UnitFields{saved.data(), u}.Name()).empty();
        if (Cost(saved, u) > 999 || (empty && Cost(saved, u) != 0)) __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    forms::SetMessageBoxHandler([](const forms::MessageBoxRequest&) { return forms::BoxAnswer::Ok; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::vector<uint8_t> file(kOobFileSize);
    if (size < 1) return 0;
    const int reader = data[0] & 3;
    const std::string folder = fuzzkit::InWork("oobs");
    CostCalculator calc;
    calc.programFolder = calc.outputFolder = folder;
    calc.debugText = (data[0] & 8) != 0;
    if (reader == 2) {
        const std::string ini = fuzzkit::InWork("unitcoster.INI");
        fuzzkit::WriteFile(ini, data + 1, size - 1);
        calc.ReadSettings(ini);
        if (calc.debugText != (winsys::GetPrivateProfileInt("Options", "DebugText", 0, ini) != 0) ||
            calc.fileMode != (winsys::GetPrivateProfileInt("Options", "FileMode", 0, ini) != 0) ||
            calc.outputFolder.empty())
            __builtin_trap();
        return 0;
    }
    const std::string path = folder + (data[0] & 4 ? "/kfob004.obf" : "/obat004.obf");
    if (reader == 0) {
        std::fill(file.begin(), file.end(), 0);
        fuzzkit::ApplyPatches(data + 1, size - 1, file.data(), file.size());
    } else if (!fuzzkit::ReadFile(fuzzkit::SampleFolder() + "/game data/oobs/obat004.obf", file) ||
               file.size() != kOobFileSize) {
        std::abort();
    }
    fuzzkit::WriteFile(path, file.data(), file.size());
    if (!calc.LoadOb(path) || calc.olderEra != ((data[0] & 4) != 0)) __builtin_trap();
    if (reader == 1) {
        const std::string scales = fuzzkit::InWork("scales.sss");
        fuzzkit::WriteFile(scales, data + 1, size - 1);
        calc.LoadScaleSet(scales);
        calc.Recalculate();
    }
    CheckSave(calc, file);
    return 0;
}
