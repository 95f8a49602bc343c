/*
 * Lets a player follow the computer's turn and change display and sound settings while it runs.
 * The key handler pumps the window's messages, takes one pending key from gKeyCode and acts on it
 * at once; a key with no case of its own raises gTakeOverRequested and returns. Messages are drawn
 * in the bar, refreshed and then held by MessagePause. Two keys reach their screens through
 * function pointers that start out null.
 */
#include "game/ai/turndisplay.h"

#include <cstdio>

#include "game/ai/deployhelpers.h"
#include "game/combat/messages.h"
#include "game/common/battlestate.h"
#include "game/common/gamestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/common/mapviewvars.h"
#include "game/common/prefs.h"
#include "game/common/scenario.h"
#include "game/map/mapdraw.h"
#include "game/map/mapview.h"
#include "game/map/overview.h"
#include "game/map/viewstate.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"
#include "platform/winsys/winsys.h"

void (*gComputerTurnPreferencesScreen)() = nullptr;
void (*gComputerTurnObjectiveFlags)() = nullptr;

void ShowComputerTurnProgress(int16_t unit, int16_t side, int16_t mission) {
    if (unit % 10 != 0) return;
    DrawMissionPanel(side, mission);
    PresentFrame();
}

void AnnounceComputerMove(int16_t unit, const char* text) {
    if (gCompSide != 3) return;
    // A unit out of range or without a hex (x below 0) leaves the view where it is; the text is
    // still shown.
    if (unit >= 0 && unit < kUnitSlots && gLoc[unit].x >= 0)
        CentreViewOnHex(gLoc[unit].x, gLoc[unit].y, true, gViewSide);
    ClearMessageBar();
    PrintAt(16, 12, "%s", text);
    RefreshScreen();
    MessagePause();
}

namespace {

void Announce(const char* text) {
    ClearMessageBar();
    PrintAt(18, 4, "%s", text);
    RefreshScreen();
    MessagePause();
}

// Swaps 0 and 1 and expects nothing else: 2 would give -1.
int16_t Flip(int16_t v) {
    return int16_t(1 - v);
}

} // namespace

void HandleComputerTurnKeys() {
    winsys::PumpMessages();
    const char key = char(gKeyCode & 0xFF);
    if (key == 0) return;
    // Taken out before the switch, so a screen opened by the key does not find it still pending.
    gKeyCode = 0;
    switch (key) {
    case 'z':
        // Steps up to 5 and then wraps: 4 gives 5, 5 gives 0.
        SetMapZoom(gZoom < 5 ? int16_t(gZoom + 1) : int16_t(0));
        CentreViewOnHex(gCursorX, gCursorY, true, 2);
        break;
    case 'u':
        gSmokeShown = uint8_t(1 - gSmokeShown);
        break;
    case ']':
        gPref.PREF_ID_TAG = Flip(gPref.PREF_ID_TAG);
        break;
    case 'a':
        gPref.PREF_ANIMATION = Flip(gPref.PREF_ANIMATION);
        Announce(gPref.PREF_ANIMATION == 1 ? "ANIMATIONS ON" : "Animations Off");
        break;
    case 's':
        // Music follows sound, not its own old value: with sound 1 and music 0 both become 0.
        gPref.PREF_MUSIC = Flip(gPref.PREF_SOUND);
        gPref.PREF_SOUND = gPref.PREF_MUSIC;
        Announce(gPref.PREF_SOUND == 1 ? "SOUND ON" : "Sound Off");
        break;
    case 'm':
        gSmoothMove = uint8_t(1 - gSmoothMove);
        Announce(gSmoothMove == 1 ? "SMOOTH MOVE ON" : "Smooth Move Off");
        break;
    case 'y':
    case ',': {
        // Runs through 0 to 4 and round again: 3 gives 4, 4 gives 0.
        gPref.PREF_DELAY = int16_t(gPref.PREF_DELAY >= 4 ? 0 : gPref.PREF_DELAY + 1);
        char text[32];
        std::snprintf(text, sizeof text, "Delay Length %d", int(gPref.PREF_DELAY));
        Announce(text);
        break;
    }
    case 'p':
        if (!gComputerTurnPreferencesScreen) break;
        gComputerTurnPreferencesScreen();
        // The panes are blanked before the drawing calls below, so the fill cannot wipe what those
        // put on the screen.
        for (int pane : {3, 1, 2, 4, 5})
            FillPaneRecorded(int16_t(pane), 0);
        CentreViewOnHex(int16_t(gMaxX / 2), int16_t(gMaxY / 2), false, gViewSide);
        // The mask keeps the mission index at 0 or 1.
        DrawMissionPanel(gViewSide, gScenario.mission[gViewSide & 1]);
        DrawOverviewMap(gViewSide, true);
        LoadShapeFile("batbut.shp");
        SetHelpLineArea(gLayoutRects[4][0], gLayoutRects[4][1], gLayoutRects[4][2], gLayoutRects[4][3]);
        break;
    case 'o':
        if (gComputerTurnObjectiveFlags) gComputerTurnObjectiveFlags();
        break;
    case '[':
        gPref.PREF_FAST_ART = 1;
        break;
    default:
        gTakeOverRequested = 1;
        break;
    }
}
