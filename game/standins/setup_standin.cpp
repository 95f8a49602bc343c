// Stands in for battle setup and force purchase until it lands.
#include "game/standins/setup.h"

#include <array>
#include <cstdio>
#include <string>

#include "game/common/battlestate.h"
#include "game/common/upcalls.h"
#include "game/files/opfire.h"
#include "game/standins/notices.h"

int16_t PickBattleLocation(int16_t, int16_t, int16_t, int16_t) {
    return 0;
}
void SetSideColours() {}

void PlayNewBattle() {
    StandInNotice("PlayNewBattle");
}
void ScenarioEditorSetupScreen() {
    StandInNotice("ScenarioEditorSetupScreen");
}
void RebuildMapObjectsAfterLoad() {
    StandInLog("RebuildMapObjectsAfterLoad");
}
// The fire ranges and the formations' fire settings are the setup's to reset; the op-fire filters
// are cleared already, so each game mode starts with none.
void ResetUnitFireSettings() {
    ClearAllOpFireFilters();
}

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

// Until the nation table lands: numbered names. The table stays here with its names, so whatever
// reads it links them.
char gNationName[100][16] = {};

namespace {
struct NationNames {
    NationNames() {
        for (int n = 0; n < 100; ++n)
            std::snprintf(gNationName[n], sizeof gNationName[n], "NATION %d", n);
    }
} gNationNamesFilled;
} // namespace
