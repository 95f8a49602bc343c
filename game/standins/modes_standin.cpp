// Stands in for the game modes, list screens and PBEM security store the opening menu calls, until
// they land. A game mode shows one line saying it is not here yet and returns to the menu.
#include "game/standins/modes.h"

#include <cstdio>
#include <cstring>

#include "game/common/saveglobals.h"
#include "game/common/scenario.h"
#include "game/app/gamedata.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"
#include "platform/winsys/files.h"
#include "platform/winsys/winsys.h"

std::string gStandInCalls;
bool gStandInNotices = true;

char gNationName[100][16] = {};

namespace {

struct NationNames {
    NationNames() {
        for (int n = 0; n < 100; ++n)
            std::snprintf(gNationName[n], sizeof gNationName[n], "NATION %d", n);
    }
} gNationNamesFilled;

void Log(const char* name, int a = -32768) {
    char line[80];
    if (a == -32768)
        std::snprintf(line, sizeof line, "%s ", name);
    else
        std::snprintf(line, sizeof line, "%s(%d) ", name, a);
    gStandInCalls += line;
}

// The one-line notice of a game mode that is not built yet, until a key, a click or two seconds.
void Notice(const char* name, int a = -32768) {
    Log(name, a);
    if (!gStandInNotices) return;
    int32_t ox = 0, oy = 0;
    GetCentringOffset(ox, oy);
    ClearScreen(0);
    int16_t savedPane = gCurrentPane;
    gCurrentPane = 0;
    gTextColourMaps[0][9] = 13;
    PrintCentred(int16_t(ox), int16_t(oy + 230), int16_t(ox + 639), int16_t(oy + 250),
                 "%s is not in this build yet - press a key", name);
    gCurrentPane = savedPane;
    PresentFrame();
    DelayUntilInput(2000);
    gKeyCode = 0;
    ClearMouseButtons();
}

} // namespace

void PlayNewBattle() {
    Notice("PlayNewBattle");
}
void ScenarioEditorSetupScreen() {
    Notice("ScenarioEditorSetupScreen");
}
void EncyclopaediaScreen() {
    Notice("EncyclopaediaScreen");
}
void UserCampaignEditorScreen(int16_t slot) {
    Notice("UserCampaignEditorScreen", slot);
}
void RunGeneratedCampaign() {
    Notice("RunGeneratedCampaign");
}
void RunPbemCampaign() {
    Notice("RunPbemCampaign");
}
void RunLongCampaign() {
    Notice("RunLongCampaign");
}
void RunUserCampaign(int16_t number) {
    Notice("RunUserCampaign", number);
}
void PlayerControlScreen(int16_t mode) {
    Log("PlayerControlScreen", mode);
}
void SecurityMenuScreen(int16_t side) {
    Log("SecurityMenuScreen", side);
    if (side >= 0 && side < 2 && gEmail.password[side][0] == 0)
        std::snprintf(gEmail.password[side], kPasswordLength, "x");
}
void RebuildMapObjectsAfterLoad() {
    Log("RebuildMapObjectsAfterLoad");
}
void WithdrawReinforcements() {
    Log("WithdrawReinforcements");
}
void ResetUnitFireSettings() {}

// The load lists, slot loaders and save lists have landed in game/forces/savelists.
