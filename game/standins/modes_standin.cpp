// Stands in for the game modes, list screens and PBEM security store the opening menu calls, until
// they land. A game mode shows one line saying it is not here yet and returns to the menu.
#include "game/standins/modes.h"

#include <cstdio>
#include <cstring>

#include "game/forces/saveglobals.h"
#include "game/forces/scenario.h"
#include "game/shell/gamedata.h"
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
bool gStandInLoadResult = false;
int16_t gStandInSecurityCode = 0;
bool gStandInNotices = true;
void (*gStandInAfterLoad)() = nullptr;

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

// The 200-byte comment beside a slot file: empty when missing or short.
void ReadComment(const char* path, char (&out)[200]) {
    std::memset(out, 0, sizeof out);
    if (FILE* f = winsys::OpenFile(path, "rb")) {
        size_t n = std::fread(out, 1, sizeof out - 1, f);
        out[n] = 0;
        std::fclose(f);
    }
}

bool Loaded() {
    if (gStandInLoadResult && gStandInAfterLoad) gStandInAfterLoad();
    return gStandInLoadResult;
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

void DrawLoadListPage(int16_t list, int16_t first) {
    static const char* const kTitles[5] = {"LOAD GAME LIST", "SCENARIO LIST", "CAMPAIGN LIST",
                                           "PBEM GAME LIST", "TOURNAMENT SCENARIO LIST"};
    if (list < 0 || list > 4) return;
    gTextColourMaps[0][9] = 77;
    PrintAt(int16_t(list == 1 ? 160 : 155), 50, "%s", kTitles[list]);
    gTextColourMaps[0][9] = 13;
    char path[64], text[200];
    for (int r = 0; r < 25; ++r) {
        const int slot = first + r;
        if (list == 3 && slot >= kPbemSlots) break;
        switch (list) {
        case 0:
            std::snprintf(path, sizeof path, "saved games/KfSv%3.3d.cmt", slot);
            ReadComment(path, text);
            if (!text[0]) std::snprintf(text, sizeof text, "-- Empty Save Game --");
            break;
        case 1:
            std::snprintf(path, sizeof path, "scenarios/kfscn%3.3d.cmt", slot);
            ReadComment(path, text);
            if (!text[0]) std::snprintf(text, sizeof text, "-- Empty Scenario --");
            break;
        case 2: {
            std::memset(gUserCampaignImage, 0, sizeof gUserCampaignImage);
            std::snprintf(path, sizeof path, "campaigns/ucamp%3.3d.dat", slot);
            if (FILE* f = winsys::OpenFile(path, "rb")) {
                size_t n = std::fread(gUserCampaignImage, 1, sizeof gUserCampaignImage, f);
                (void)n;
                std::fclose(f);
            }
            gUserCampaignImage[sizeof gUserCampaignImage - 1] = 0;
            std::snprintf(text, sizeof text, "%s", reinterpret_cast<const char*>(gUserCampaignImage + 1));
            if (!text[0]) std::snprintf(text, sizeof text, " ---- Empty campaign ----");
            break;
        }
        case 3:
            std::snprintf(path, sizeof path, "PBEM Games/KfEml%.3d.cmt", slot);
            ReadComment(path, text);
            if (!text[0]) std::snprintf(text, sizeof text, "-- Empty PBEM Game --");
            break;
        default:
            std::snprintf(path, sizeof path, "Tournaments/KfTScn%3.3d.cmt", slot);
            ReadComment(path, text);
            if (!text[0]) std::snprintf(text, sizeof text, "Tournament-%d (empty)", slot);
            break;
        }
        PrintAt(90, int16_t(66 + 10 * r), "%3.3d", slot);
        MenuAddTextAt(int16_t(500 + r), 125, int16_t(66 + 10 * r), &gScreenMenu, "%s", text);
    }
    if (first > 0) {
        MenuAddTextAt(600, 175, 330, &gScreenMenu, "PREVIOUS");
        SetHelpText(600, "Show previous part of list");
    }
    if (first < (list == 3 ? 225 : 975)) {
        MenuAddTextAt(601, 125, 330, &gScreenMenu, "NEXT");
        SetHelpText(601, "Show next part of list");
    }
}

bool LoadSavedGameSlot(int16_t slot, bool pbem) {
    Log(pbem ? "LoadSavedGameSlot.pbem" : "LoadSavedGameSlot", slot);
    return Loaded();
}
bool LoadScenarioSlot(int16_t slot) {
    Log("LoadScenarioSlot", slot);
    return Loaded();
}
bool LoadTournamentSlot(int16_t slot) {
    Log("LoadTournamentSlot", slot);
    return Loaded();
}
void SaveGameListScreen(int16_t list) {
    Log("SaveGameListScreen", list);
}

int16_t CheckPbemTurnSecurity(int32_t slot) {
    Log("CheckPbemTurnSecurity", slot);
    return gStandInSecurityCode;
}
void UpdatePbemSecurityState(int32_t slot, int16_t, int16_t, int16_t, int16_t) {
    Log("UpdatePbemSecurityState", slot);
}
void StampSecurityStoreTime() {}
