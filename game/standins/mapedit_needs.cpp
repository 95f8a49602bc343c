// Stands in for the fire code, the battle setup's region names and the map generator screen until
// they land.
#include "game/standins/mapedit_needs.h"

#include <array>
#include <string>

#include "game/common/mapdata.h"

void ApplyBlastToHex(int16_t, int16_t, int16_t, int16_t) {} // stands in until the fire code lands

const char* gRegionNames[kRegionNameCount] = {};

namespace {

// Until the battle setup lands with its table: a few place names, the rest numbered.
struct RegionNameFiller {
    std::array<std::string, kRegionNameCount> text;
    RegionNameFiller() {
        static const char* const kKnown[] = {"Northern Europe", "Eastern Europe", "Western Europe",
                                             "Southern Europe", "North Africa"};
        for (int i = 0; i < kRegionNameCount; ++i) {
            if (i < int(sizeof kKnown / sizeof kKnown[0]))
                text[size_t(i)] = kKnown[i];
            else if (i == kRegionNameCount - 1)
                text[size_t(i)] = "Shatt al-Arab";
            else
                text[size_t(i)] = "Region " + std::to_string(i);
            gRegionNames[i] = text[size_t(i)].c_str();
        }
    }
} gRegionNameFiller;

} // namespace

__attribute__((weak)) int16_t FindFreeMapLabel() {
    for (int16_t k = 1; k < kMapTextCount; ++k)
        if (gMapText[k][0] == 0) return k;
    return -1;
}

__attribute__((weak)) void MapGeneratorScreen() {} // stands in until the generator screen lands
