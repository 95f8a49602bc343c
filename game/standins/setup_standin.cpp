// Stands in for battle setup and force purchase until it lands.
#include "game/standins/setup.h"

#include <array>
#include <cstdio>
#include <string>

#include "game/common/battlestate.h"
#include "game/common/upcalls.h"
#include "game/files/opfire.h"
#include "game/standins/notices.h"

void SetSideColours() {}

void ScenarioEditorSetupScreen() {
    StandInNotice("ScenarioEditorSetupScreen");
}
void RebuildMapObjectsAfterLoad() {
    StandInLog("RebuildMapObjectsAfterLoad");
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


bool gStandInPurchaseAnswer = true;

void BattleSetupScreen() {
    StandInLog("BattleSetupScreen");
}
void SetUpBattleLocation() {
    StandInLog("SetUpBattleLocation");
}
int16_t ComputeExtraTurns(int16_t) {
    return 0;
}
bool PurchaseScreen(int16_t side) {
    StandInLog("PurchaseScreen", side);
    return gStandInPurchaseAnswer;
}
void UnitListPanel(int16_t, int16_t, int16_t, int16_t, int16_t) {
    StandInLog("UnitListPanel");
}
uint8_t NationColour(int16_t) {
    return 0;
}
