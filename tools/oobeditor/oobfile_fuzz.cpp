// libFuzzer target of the OOB editor's reader: arbitrary bytes as a file (cut or padded to the
// file's size), decoded, dumped and saved twice. A save of what a save wrote must write the same.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "tools/oobeditor/csvdump.h"
#include "tools/oobeditor/names.h"
#include "tools/oobeditor/oobfile.h"

using namespace oobeditor;

// Keeps the dumps from being optimised away.
size_t sink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(kOobFileSize, 0);
    std::memcpy(bytes.data(), data, size < bytes.size() ? size : bytes.size());
    loadedNation = size ? data[0] % 100 : 0;
    if (!DecodeImage(bytes)) __builtin_trap();
    sink += UnitsCsv().size() + WeaponsCsv().size() + FormationsCsv().size();
    sink += IsFormationMember(size > 1 ? data[1] : 0);
    TidyUnits();
    TidyFormations();
    PackWeapons();
    PackUnits();
    PackFormations();
    const std::vector<uint8_t> once = gImage.bytes;
    if (!DecodeImage(once)) __builtin_trap();
    PackWeapons();
    PackUnits();
    PackFormations();
    if (gImage.bytes != once) __builtin_trap();
    return 0;
}
