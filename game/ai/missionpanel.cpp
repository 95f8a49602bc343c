/*
 * Draws the side panel with the mission's name, the turn and the side's flag. The panes are
 * defined first because the text and the flag both go into pane 1, and the font is switched again
 * at the end for whatever is printed next.
 */
#include "game/ai/deployhelpers.h"

#include "game/common/records.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/forces/nationcodes.h"
#include "game/shell/datapaths.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"

namespace {
const char* const kMissionNames[4] = {"Assault", "Advance", "Delay", "Defend"};
} // namespace

void DrawMissionPanel(int16_t side, int16_t mission) {
    for (int pane : {5, 4, 3, 2, 1, 7})
        DefinePane(pane, gLayoutRects[pane][0], gLayoutRects[pane][1], gLayoutRects[pane][2], gLayoutRects[pane][3]);
    gTextBackground = -1;
    gCurrentPane = 1;
    SetTextInk(10);
    UseFontIfLoaded(gKfFont1);
    PrintAt(25, 58, "MISSION\n");
    // The mask keeps the index within the four names.
    PrintAt(25, 70, "%s", kMissionNames[mission & 3]);
    PrintAt(25, 90, "Turn %2d", int(gScenario.turn));
    LoadShapeFile("Icon0095.shp");
    const int16_t s = int16_t(side & 1);
    // When both sides share a nation, side 1 passes code 100 instead, which tells the two apart.
    const uint16_t nation = gScenario.nation[0] == gScenario.nation[1] && s == 1 ? 100 : gScenario.nation[s];
    DrawShapeFrame(gPanes[1], gScreenShapes, NationFlagFrame(nation, 3), 38, 25);
    RefreshScreen();
    UseFontIfLoaded(gKfFont4);
}

