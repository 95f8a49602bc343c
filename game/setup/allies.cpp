/*
 * Runs a menu screen on which a player swaps the nation held in the scenario and switches between
 * allied and captured units. Each pick is written to gScenario and gCapturedMode at once, and Draw
 * rebuilds the whole screen from those two. The loop therefore only changes state and asks for a
 * redraw. Leaving by EXIT puts back the nation saved on entry.
 */
#include "game/setup/allies.h"
#include "game/setup/setupstate.h"

#include "game/common/nations.h"
#include "game/common/scenario.h"
#include "game/common/resources.h"
#include "game/forces/nationcodes.h"
#include "game/forces/unitcreate.h"
#include "game/menus/prefscreen.h"
#include "game/setup/nations.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"

namespace {

// The loop asks for a flag button before it compares these ids, so they must stay apart from the
// ids of the flag grid. kCurrentFlag has no branch there; its button shows the chosen flag and
// carries a help text.
enum : int16_t { kCurrentFlag = 1000, kPreferences = 197, kExit = 198, kContinue = 199, kToggle = 200 };

// Takes no nation argument: it reads the scenario again, so the pick just stored by the loop is
// the one shown. The player must be 0 or 1, which the caller ensures.
void Draw(int16_t player) {
    int32_t ox = 0, oy = 0;
    CentreLayoutPanes(ox, oy);
    MenuSetActive(&gScreenMenu);
    LoadShapeFile("battle.shp");
    DrawGraphicsFile("BIGLCD2.SHP");
    gTextBackground = -1;
    ClearHelpTexts();
    SetHelpLineArea(int(ox + 66), int(oy + 4), int(ox + 572), int(oy + 20));
    gCurrentPane = 5;
    MenuOpen(&gScreenMenu, 110, 330, -1, "");
    UpdateHelpLine(0, false);
    gHelpShownId = -1;
    gHelpMouseX = gHelpMouseY = -1;

    const int16_t nation = gScenario.nation[player];
    AddNationFlagGrid(&gScreenMenu, gScreenShapes, true);
    MenuAddButton(&gScreenMenu, kCurrentFlag, 297, 325, gScreenShapes, int16_t(NationFlagFrame(uint16_t(nation), 1)),
                  "%s", "");
    SetHelpText(kCurrentFlag, "Player %d nationality is %s", player + 1, NationName(nation));
    UseFontIfLoaded(gKfFont1);
    SetTextInk(14);
    // The heading names the mode in force, while the toggle button names the one a click would
    // switch to.
    const bool captured = gCapturedMode == 1;
    if (captured)
        PrintAt(284, 308, "CAPTURED");
    else
        PrintAt(296, 308, "ALLIED");
    UseSwappedTextColours();
    MenuAddButton(&gScreenMenu, kToggle, 50, 390, gScreenShapes, 8, "%s", captured ? "SET ALLIED" : "SET CAPTURED");
    if (captured)
        SetHelpText(kToggle, "Set %s units to allied status", NationName(nation));
    else
        SetHelpText(kToggle, "Use %s units as captured items", NationName(nation));
    MenuAddButton(&gScreenMenu, kPreferences, 185, 390, gScreenShapes, 8, "%s", "PREFERENCES");
    SetHelpText(kPreferences, "Go to the Preference Menu");
    MenuAddButton(&gScreenMenu, kExit, 320, 390, gScreenShapes, 8, "%s", "EXIT");
    SetHelpText(kExit, "Cancel this selection");
    MenuAddButton(&gScreenMenu, kContinue, 455, 390, gScreenShapes, 8, "%s", "CONTINUE");
    if (captured)
        SetHelpText(kContinue, "Pick %s as captured units and return to purchase menu", NationName(nation));
    else
        SetHelpText(kContinue, "Pick %s as an ally and return to purchase menu", NationName(nation));
    ResetTextColours();
    RefreshScreen();
}

} // namespace

// Loops until EXIT or CONTINUE and returns whatever nation the scenario then holds, so a caller
// cannot tell from the result alone whether the choice was cancelled.
uint8_t AlliedNationScreen(int16_t player) {
    const KeptTextSettings keptText;
    // Any value other than 1 means player 0, which keeps the index into the nation pair in range.
    player = player == 1 ? 1 : 0;
    int32_t ox = 0, oy = 0;
    CentreLayoutPanes(ox, oy);
    MenuClearActive();
    gHoverPictureMode = 0;
    gHoverUnitPanel = 0;
    // Must be saved before the loop, since a flag click overwrites the scenario's nation directly.
    const uint8_t kept = gScenario.nation[player];
    ClearMouseButtons();
    bool redraw = true;
    bool restore = false;
    for (;;) {
        ServeMessageQueue();
        // True on the first pass, so the buttons exist before the menu is polled. After that only
        // a change sets it.
        if (redraw) {
            Draw(player);
            redraw = false;
        }
        const int id = MenuPoll(true);
        UpdateHelpLine(0, false);
        const int16_t flagNation = NationOfFlagButton(int16_t(id));
        // A flag that does not belong to the battle's date is not accepted, and the nation stays
        // as it was.
        if (flagNation >= 0 && FlagShownAtBattleDate(flagNation)) {
            gScenario.nation[player] = uint8_t(flagNation);
            redraw = true;
        } else if (id == kToggle) {
            gCapturedMode = gCapturedMode == 1 ? 0 : 1;
            redraw = true;
        } else if (id == kPreferences) {
            PreferencesScreen(0, 0);
            // The preferences screen has taken over the display, so this one has to be built anew.
            redraw = true;
        } else if (id == kExit) {
            restore = true;
            break;
        } else if (id == kContinue) {
            break;
        }
        PresentFrame();
    }
    // Must precede the return, which reads the nation from the scenario again.
    if (restore) gScenario.nation[player] = kept;
    MenuClose(&gScreenMenu);
    ClearMouseButtons();
    MenuClearActive();
    gCurrentPane = 5;
    return gScenario.nation[player];
}
