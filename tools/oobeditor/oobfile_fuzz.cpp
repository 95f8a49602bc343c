// libFuzzer target of the OOB editor's reader. The first byte says what runs after the load and the
// save (its high bit: the three CSV dumps; the next: a second load and save of what the save wrote),
// the second is the loaded nation (modulo 100), the rest are byte patches on a blank 191,080-byte file
// (testkit/fuzz/fuzzkit.h): short inputs reach every column, and a mutation is a few bytes instead of
// a whole file (the seeds are the sample nations as patches). A run takes milliseconds, most of it
// the whole-table decode and pack, so the costlier steps are each left to the inputs that ask.
// Whatever the file holds, it decodes; names are held trimmed to 15 characters; a save writes back
// every byte the editor does not interpret as it was read; and a save of what a save wrote writes
// the same.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "testkit/fuzz/fuzzkit.h"
#include "tools/oobeditor/csvdump.h"
#include "tools/oobeditor/names.h"
#include "tools/oobeditor/oobfile.h"

using namespace oobeditor;

namespace {

// Keeps the dumps from being optimised away.
size_t sink;

// The columns the editor decodes and packs: start and bytes per slot, for slots 1..entries-1.
struct Column {
    uint32_t start, width;
    int entries;
};
constexpr Column kInterpreted[] = {
    // weapons
    {80, 15, 250},
    {3830, 1, 250},
    {4330, 1, 250},
    {4580, 1, 250},
    {4830, 2, 250},
    {5330, 2, 250},
    {5830, 1, 250},
    {6080, 1, 250},
    {6330, 1, 250},
    {6580, 1, 250},
    {6830, 1, 250},
    // units
    {10080, 15, 1000},
    {25080, 1, 1000},
    {26080, 1, 1000},
    {27080, 1, 1000},
    {28080, 1, 1000},
    {29080, 4, 1000},
    {33080, 8, 1000},
    {41080, 1, 1000},
    {42080, 14, 1000},
    {56080, 7, 1000},
    {69080, 1, 1000},
    {70080, 1, 1000},
    {71080, 1, 1000},
    {72080, 2, 1000},
    {74080, 1, 1000},
    {75080, 2, 1000},
    {77080, 1, 1000},
    {78080, 1, 1000},
    {79080, 1, 1000},
    {80080, 1, 1000},
    {81080, 1, 1000},
    {82080, 1, 1000},
    {83080, 1, 1000},
    {84080, 1, 1000},
    {85080, 1, 1000},
    {86080, 1, 1000},
    {87080, 1, 1000},
    {88080, 2, 1000},
    {90080, 1, 1000},
    {91080, 1, 1000},
    {92080, 1, 1000},
    {93080, 1, 1000},
    {94080, 1, 1000},
    {95080, 1, 1000},
    {96080, 4, 1000},
    {100080, 1, 1000},
    {101080, 2, 1000},
    {103080, 2, 1000},
    // formations
    {131080, 15, 1000},
    {146080, 1, 1000},
    {147080, 1, 1000},
    {148080, 1, 1000},
    {149080, 1, 1000},
    {150080, 1, 1000},
    {151080, 20, 1000},
    {171080, 1, 1000},
    {172080, 1, 1000},
    {173080, 1, 1000},
    {174080, 1, 1000},
};

// The spans of bytes a save must leave as they were: all but the comment and the slots 1 and up of
// the interpreted columns.
std::vector<std::pair<size_t, size_t>> KeptSpans() {
    std::vector<uint8_t> mask(kOobFileSize, 0);
    for (uint32_t i = 0; i < 80; ++i)
        mask[i] = 1;
    for (const Column& c : kInterpreted)
        for (uint32_t i = c.start + c.width; i < c.start + c.width * uint32_t(c.entries); ++i)
            mask[i] = 1;
    std::vector<std::pair<size_t, size_t>> spans;
    for (size_t i = 0; i < mask.size();) {
        size_t end = i;
        while (end < mask.size() && mask[end] == mask[i])
            ++end;
        if (!mask[i]) spans.emplace_back(i, end - i);
        i = end;
    }
    return spans;
}

void Save() {
    TidyUnits();
    TidyFormations();
    PackWeapons();
    PackUnits();
    PackFormations();
}

bool Trimmed(const std::string& name) {
    return name.size() <= 15 && (name.empty() || (uint8_t(name.front()) > ' ' && uint8_t(name.back()) > ' '));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<std::pair<size_t, size_t>> kept = KeptSpans();
    // Kept between runs: a fresh 191 KB buffer each time costs more than the patches.
    static std::vector<uint8_t> file(kOobFileSize), once(kOobFileSize);
    if (size < 2) return 0;
    std::fill(file.begin(), file.end(), 0);
    fuzzkit::ApplyPatches(data + 2, size - 2, file.data(), file.size());
    loadedNation = uint16_t(data[1] % 100);
    if (!DecodeImage(file)) __builtin_trap();
    for (int s = 1; s < kOobUnitEntries; ++s)
        if (!Trimmed(gTables.units[size_t(s)].name) || !Trimmed(gTables.formations[size_t(s)].name))
            __builtin_trap();
    for (int s = 1; s < kOobWeaponEntries; ++s)
        if (gTables.weapons[size_t(s)].name.size() > 15) __builtin_trap();
    if (gTables.comment.size() > 80) __builtin_trap();
    if (data[0] & 0x80) {
        sink += UnitsCsv().size() + WeaponsCsv().size() + FormationsCsv().size();
        sink += IsFormationMember(size > 2 ? data[2] : 0);
    }
    Save();
    once = gImage.bytes;
    for (const auto& [at, length] : kept)
        if (std::memcmp(once.data() + at, file.data() + at, length) != 0) __builtin_trap();
    if (data[0] & 0x40) {
        if (!DecodeImage(once)) __builtin_trap();
        Save();
        if (gImage.bytes != once) __builtin_trap();
    }
    return 0;
}
