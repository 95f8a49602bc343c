// libFuzzer target of the OOB editor's settings file: the input is the file, read as the editor reads
// it at start. Whatever it holds, the transparent colour is a palette index, the hint pause follows
// from the file's delay, and every nation and unit class has a name.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/winsys/files.h"
#include "testkit/fuzz/fuzzkit.h"
#include "tools/oobeditor/names.h"

using namespace oobeditor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzzkit::InWork("OSTRV.ini");
    fuzzkit::WriteFile(path, data, size);
    readinifile(path);
    if (transparentColour < 0 || transparentColour > 255) __builtin_trap();
    if (showHints != (winsys::GetPrivateProfileInt("Oobsmith", "Hints", 1, path) == 1)) __builtin_trap();
    for (int n = 1; n <= 99; ++n)
        if (NationName(n) != NationNames[size_t(n)]) __builtin_trap();
    if (NationName(0) != "Unknown" || NationName(100) != "Unknown") __builtin_trap();
    for (int c = 0; c <= 255; ++c)
        if (UnitClassName(c) != UnitClassNames[size_t(c)]) __builtin_trap();
    return 0;
}
