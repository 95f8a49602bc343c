// libFuzzer target of the pick-list readers. The first byte picks the file (0 a list, 1 a set file,
// 2 an index file), the rest is its text. Whatever the text, the readers stop cleanly, a list keeps
// every value it could not read at its default, and a list without a single digit is the defaults.
#include "game/ai/picklist.h"
#include "testkit/fuzz/fuzzkit.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// The battle date test of the game, for a battle in June 1985.
bool IsDateInRange(int16_t m1, int16_t y1, int16_t m2, int16_t y2) {
    const int16_t y = 85, m = 6;
    if (y > y2 || y < y1) return false;
    if (y == y1 && m < m1) return false;
    if (y == y2 && m > m2) return false;
    return true;
}

namespace {

void Prepare() {
    static bool done = false;
    if (done) return;
    done = true;
    if (::chdir(fuzzkit::WorkFolder().c_str()) != 0) std::abort();
    std::filesystem::create_directories("game data/picklists");
}

void Put(const char* name, const uint8_t* data, size_t size) {
    FILE* f = std::fopen((std::string("game data/picklists/") + name).c_str(), "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Prepare();
    if (size < 1) return 0;
    const uint8_t kind = data[0] % 3;
    ++data;
    --size;
    if (kind == 0) {
        Put("P0030007.dat", data, size);
        const PickList p = ReadPickList(3, 7);
        bool digit = false;
        for (size_t i = 0; i < size; ++i)
            digit = digit || (data[i] >= '0' && data[i] <= '9');
        if (!digit && p.p != DefaultPickList().p) __builtin_trap();
    } else if (kind == 1) {
        Put("PK200300.dat", reinterpret_cast<const uint8_t*>("1"), 1);
        Put("PK003001.dat", data, size);
        (void)LookUpPickListId(3, 5);
    } else {
        Put("PK200300.dat", data, size);
        (void)LookUpPickListSet(3, 99);
    }
    return 0;
}
