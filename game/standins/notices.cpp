#include "game/standins/notices.h"

#include <cstdio>
#include <cstring>

#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"

std::string gStandInCalls;
bool gStandInNotices = true;
void (*gStandInHook)(const char* name, int a) = nullptr;

void StandInLog(const char* name, int a) {
    char line[80];
    if (a == -32768)
        std::snprintf(line, sizeof line, "%s ", name);
    else
        std::snprintf(line, sizeof line, "%s(%d) ", name, a);
    gStandInCalls += line;
    if (gStandInHook) gStandInHook(name, a);
}

namespace {

// What the player is told, in his words, for each part that is not here yet.
const char* PlayerWords(const char* name) {
    static const struct {
        const char* name;
        const char* words;
    } kWords[] = {
        {"PlayNewBattle", "Battles cannot be played yet"},
        {"UserCampaignEditorScreen", "The campaign editor is not available yet"},
        {"RunGeneratedCampaign", "Generated campaigns cannot be played yet"},
        {"RunPbemCampaign", "PBEM campaigns cannot be played yet"},
        {"RunLongCampaign", "Campaigns cannot be played yet"},
        {"RunUserCampaign", "User campaigns cannot be played yet"},
    };
    for (const auto& w : kWords)
        if (std::strcmp(w.name, name) == 0) return w.words;
    return "This part of the game is not available yet";
}

} // namespace

// The one-line notice of a game mode that is not built yet, until a key, a click or two seconds.
void StandInNotice(const char* name, int a) {
    StandInLog(name, a);
    if (!gStandInNotices) return;
    int32_t ox = 0, oy = 0;
    GetCentringOffset(ox, oy);
    ClearScreen(0);
    int16_t savedPane = gCurrentPane;
    gCurrentPane = 0;
    gTextColourMaps[0][9] = 13;
    PrintCentred(int16_t(ox), int16_t(oy + 230), int16_t(ox + 639), int16_t(oy + 250),
                 "%s - press a key", PlayerWords(name));
    gCurrentPane = savedPane;
    PresentFrame();
    DelayUntilInput(2000);
    gKeyCode = 0;
    ClearMouseButtons();
}
