// libFuzzer target of the leader-name and rank-title readers. The first byte picks the nation
// (some outside the tables), the rest is the file's text. Whatever the text, every name and title
// stays terminated inside its slot, titles hold only the characters a title may have, and no other
// nation's slots change.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/forces/formations.h"

namespace {

bool Blank(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; ++i)
        if (b[i]) return false;
    return true;
}

void CheckNames(int16_t nation) {
    for (int n = 0; n < kNameNations; ++n) {
        if (n != nation) {
            if (!Blank(gLeaderNames[n], sizeof gLeaderNames[n])) __builtin_trap();
            continue;
        }
        for (const char* name : gLeaderNames[n])
            if (name[15] != 0) __builtin_trap();
    }
}

void CheckTitles(int16_t nation) {
    for (int n = 0; n < kRankNations; ++n) {
        if (n != nation) {
            if (!Blank(gRankTitles[n], sizeof gRankTitles[n])) __builtin_trap();
            continue;
        }
        for (int r = 0; r < kRankTitles; ++r) {
            const char* t = RankTitle(int16_t(n), int16_t(r));
            if (t[kRankTitleSize - 1] != 0) __builtin_trap();
            for (const char* c = t; *c; ++c)
                if (*c < ' ' || *c > 'z') __builtin_trap();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int16_t nation = int16_t(int(data[0]) - 2); // -2 .. 253
    // The text is copied so that reading one past its end is caught.
    const std::vector<char> text(data + 1, data + size);
    ParseLeaderNames(nation, text.data(), text.size());
    CheckNames(nation);
    ParseRankTitles(nation, text.data(), text.size());
    CheckTitles(nation);
    std::memset(gLeaderNames, 0, sizeof gLeaderNames);
    std::memset(gRankTitles, 0, sizeof gRankTitles);
    return 0;
}
