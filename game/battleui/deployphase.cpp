/*
 * Runs the menu a side sees before it deploys. It draws the panel, asks for the side's password
 * when one is set, then polls the buttons until the side quits deployment or confirms ending the
 * game. Both deploy buttons lead to the same deployment map, the computer's one after it has
 * placed the units. Results go back through globals: gDeployRefused for a failed password,
 * gScenario.turn and gGameAbandoned for an ended game. A handled button that stays in the loop
 * sets a flag, and the next pass rebuilds the panel and its menu from scratch.
 */
#include "game/battleui/deployphase.h"

#include "game/ai/autodeploy.h"
#include "game/battleui/bartext.h"
#include "game/battleui/deploymap.h"
#include "game/battleui/passwords.h"
#include "game/battleui/phasemenu.h"
#include "game/common/battlestate.h"
#include "game/common/gamemodes.h"
#include "game/common/mapviewvars.h"
#include "game/common/nations.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/common/upcalls.h"
#include "game/files/pbem.h"
#include "game/forces/nationcodes.h"
#include "game/menus/savelists.h"
#include "game/setup/battleloc.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/palcycle.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"

namespace {

// Campaign number 3 is the user campaign; DeploymentLineColumn tests the same number before it
// takes a stored limit column.
bool IsUserCampaign() {
    return gCampNum == 3;
}

// Opens gScreenMenu anew and fills it, so the caller has to make the menu active again afterwards.
// The entry draw passes first as true, which leaves out PrintPhaseMenuPassword; the later draws
// pass false.
void Draw(int16_t side, bool first) {
    int32_t ox = 0, oy = 0;
    CentreLayoutPanes(ox, oy);
    SetHelpLineArea(int(66 + ox), int(4 + oy), int(572 + ox), int(20 + oy));
    LoadShapeFile("battle.shp");
    DrawGraphicsFile("BIGLCD2.Shp");
    gCurrentPane = kWholeScreenPane;
    MenuOpen(&gScreenMenu, 240, 90, -1, "");
    UseFontIfLoaded(gKfFont1);
    SetTextInk(10);
    const uint8_t nation = gScenario.nation[side];
    PrintCentred(200, 60, 439, 70, "%s Player", NationName(nation));
    LoadShapeFile("Icon0095.shp");
    // When both sides field the same nation, side 1 gets flag 100 instead of its own, so the two
    // players' panels can be told apart.
    if (gScenario.nation[0] == gScenario.nation[1] && side == 1)
        DrawShapeFrame(gPanes[kWholeScreenPane], gScreenShapes, NationFlagFrame(100, 3), 320, 85);
    else
        DrawShapeFrame(gPanes[kWholeScreenPane], gScreenShapes, NationFlagFrame(nation, 3), 317, 85);
    // The buttons below take frame 8 from gScreenShapes, so battle.shp has to be loaded again
    // after the flag's file.
    LoadShapeFile("battle.shp");
    UseFontIfLoaded(gKfFont4);
    auto button = [](int16_t id, int16_t y, const char* label) {
        MenuAddButton(&gScreenMenu, id, 250, y, gScreenShapes, 8, "%s", label);
        MenuSetItemDrawHook(&gScreenMenu, id, UseSharedInkTextColours);
    };
    if (!IsUserCampaign()) button(2, 108, "AUTO DEPLOY");
    button(3, 150, "HUMAN DEPLOY");
    button(6, 192, "QUIT DEPLOY");
    if (!AnyPbemPassword()) button(5, 234, "SAVE GAME");
    MenuAddButton(&gScreenMenu, 11, 240, 414, gMenuBut1Shapes, 40, "Mission");
    MenuSetItemDrawHook(&gScreenMenu, 11, UseSharedInkTextColours);
    button(7, 336, "EXIT GAME");
    DrawPhasePictureColumns(ox, oy);
    if (!first) PrintPhaseMenuPassword(side);
    ClearMouseButtons();
    SetHelpText(2, "Your units will be deployed by the computer\n");
    SetHelpText(3, "Go to Map - Deploy Your Units\n");
    SetHelpText(6, "Quit the Deploy Phase - Start the Game\n");
    SetHelpText(5, "Save the Game in Progress\n");
    SetHelpText(11, "Show Mission Data");
    SetHelpText(7, "Exit the Game and go to the Start Menu\n");
    RefreshScreen();
}

// Draw puts the help line in a strip at the top of the panel. The map needs it back in the
// layout's own pane, so this runs before DeploymentMapScreen; the redraw afterwards moves it to
// the strip again.
void UseLayoutHelpPane() {
    SetHelpLineArea(gPaneRects[kHelpLinePane][0], gPaneRects[kHelpLinePane][1], gPaneRects[kHelpLinePane][2],
                    gPaneRects[kHelpLinePane][3]);
}

// Only the answer 'y' ends the game. With any other answer the turn counter and gSpecialBattle
// stay as they were and the menu goes on.
bool ConfirmExit() {
    gGameAbandoned = 0;
    FillPaneRecorded(kHelpLinePane, 0);
    gCurrentPane = kHelpLinePane;
    PrintAt(16, 2, "DO YOU REALLY WANT TO END THE GAME ? Y/N ");
    if (WaitAnswer() != 'y') return false;
    gSpecialBattle = 0;
    gScenario.turn = 99;
    gGameAbandoned = 1;
    return true;
}

// Closes what Draw opened. It runs on all three ways out after the panel is up: refused password,
// confirmed exit and quit.
void Leave() {
    gCurrentPane = kWholeScreenPane;
    MenuClose(&gScreenMenu);
    ClearMouseButtons();
    MenuClearActive();
}

} // namespace

uint8_t gDeployRefused = 0;

// A side other than 0 or 1 returns before anything is drawn, with gDeployRefused already cleared.
void DeployPhaseMenu(int16_t side) {
    const KeptTextSettings keptText;
    gDeployRefused = 0;
    if (side < 0 || side > 1) return;
    DrawTiledBackground(0);
    MenuClearActive();
    ClearMouseButtons();
    gViewSide = uint8_t(side);
    ClearHelpTexts();
    Draw(side, true);
    if (gEmail.password[side][0] != 0) {
        MenuClearActive();
        bool ok = false;
        for (int i = 0; i < 3 && !ok; ++i)
            ok = AskPlayerPassword(side);
        if (!ok) {
            // Nothing of the side is deployed, and the caller is told: a PBEM game goes back to the
            // opening menu with its file as it was. A file reloaded gives three tries again, as
            // every prompt of the game does.
            gDeployRefused = 1;
            ClearMouseButtons();
            MenuClearActive();
            Leave();
            return;
        }
        // For a side with a password, PrintPhaseMenuPassword runs only from here on, after the
        // right answer.
        Draw(side, false);
    }
    MenuSetActive(&gScreenMenu);
    bool redraw = false;
    for (;;) {
        ServeMessageQueue();
        StopPaletteCycle();
        // The redraw waits for the top of the next pass, so it comes before the next poll.
        // MenuSetActive has to follow Draw, which has just reopened the menu.
        if (redraw) {
            DrawTiledBackground(0);
            Draw(side, false);
            MenuSetActive(&gScreenMenu);
            redraw = false;
        }
        UseFontIfLoaded(gKfFont4);
        SetTextInk(10);
        const int id = MenuPoll(true);
        UpdateHelpLine(0, false);
        // Quitting leaves the turn counter alone, which is how the caller tells it from an ended
        // battle.
        if (id == 6) break;
        switch (id) {
        case 2:
            // The computer places the units first; the map then opens with them in place, as it
            // does for a human deployment.
            ComputerDeploySide(side);
            UseLayoutHelpPane();
            DeploymentMapScreen(side);
            redraw = true;
            break;
        case 3:
            UseLayoutHelpPane();
            DeploymentMapScreen(side);
            redraw = true;
            break;
        case 5:
            if (!AnyPbemPassword()) {
                SaveGameListScreen(false);
            } else {
                FillPaneRecorded(kMessageBarPane, 0);
                gCurrentPane = kMessageBarPane;
                PrintAt(16, 2, "Email Games are auto-saved.  Press any key to continue playing...");
                WaitAnswer();
            }
            redraw = true;
            break;
        case 7:
            if (ConfirmExit()) {
                Leave();
                return;
            }
            redraw = true;
            break;
        case 11:
            ShowBattleSummary(side);
            redraw = true;
            break;
        default:
            break;
        }
        PresentFrame();
    }
    Leave();
}
