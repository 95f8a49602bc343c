// libFuzzer target of the profile (INI) reader and writer. The input is the file; each run reads a
// set of names from it, writes one entry and reads them again. The written entry must read back,
// and the write must leave every other name's value as it was.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/winsys/files.h"
#include "testkit/fuzz/fuzzkit.h"

namespace {

const char* const kSections[] = {"Game", "sound", "PBEM", "Fz", "a b"};
const char* const kKeys[] = {"Zz", "Volume", "ScrambleKey", "x", "="};
constexpr int kProbes = 25;

const std::string& FilePath() {
    static std::string path = [] {
        return fuzzkit::WorkFolder() + "/settings.ini";
    }();
    return path;
}

void ReadAll(const std::string& path, std::string* values, int32_t* numbers) {
    for (int i = 0; i < kProbes; ++i) {
        values[i] = winsys::GetPrivateProfileString(kSections[i / 5], kKeys[i % 5], "(none)", path);
        numbers[i] = winsys::GetPrivateProfileInt(kSections[i / 5], kKeys[i % 5], -7, path);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = FilePath();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);

    std::string before[kProbes], after[kProbes];
    int32_t beforeN[kProbes], afterN[kProbes];
    ReadAll(path, before, beforeN);
    if (!winsys::WritePrivateProfileString("fz", "zZ", "42", path)) __builtin_trap();
    ReadAll(path, after, afterN);
    for (int i = 0; i < kProbes; ++i) {
        const bool written = i == 3 * 5 + 0; // Fz / Zz, names compared case-blind
        if (written ? after[i] != "42" || afterN[i] != 42 : after[i] != before[i] || afterN[i] != beforeN[i])
            __builtin_trap();
    }
    return 0;
}
