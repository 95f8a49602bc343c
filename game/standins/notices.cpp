#include "game/standins/notices.h"

#include <cstdio>

#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"

std::string gStandInCalls;
bool gStandInNotices = true;

void StandInLog(const char* name, int a) {
    char line[80];
    if (a == -32768)
        std::snprintf(line, sizeof line, "%s ", name);
    else
        std::snprintf(line, sizeof line, "%s(%d) ", name, a);
    gStandInCalls += line;
}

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
                 "%s is not in this build yet - press a key", name);
    gCurrentPane = savedPane;
    PresentFrame();
    DelayUntilInput(2000);
    gKeyCode = 0;
    ClearMouseButtons();
}
