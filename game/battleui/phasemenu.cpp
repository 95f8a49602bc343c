/*
 * Shows the menu that opens a side's orders phase and carries out the choice made there.
 * OrdersPhaseMenu first decides whether the menu is needed at all, then puts a protected side
 * through the password gate, and then polls the buttons until a choice ends the loop. A redraw
 * rebuilds the whole screen through Draw, menu and help texts included. The picture columns at the
 * sides are picked at random from a table built at compile time, and the password screen uses them
 * too.
 */
#include "game/battleui/phasemenu.h"

#include <array>

#include "game/battleui/bartext.h"
#include "game/battleui/ordersmap.h"
#include "game/battleui/passwords.h"
#include "game/battleui/security.h"
#include "game/common/battlestate.h"
#include "game/common/mapviewvars.h"
#include "game/common/nations.h"
#include "game/common/records.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/common/upcalls.h"
#include "game/files/pbem.h"
#include "game/files/pbemslots.h"
#include "game/forces/nationcodes.h"
#include "game/menus/savelists.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/palcycle.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/sound.h"
#include "game/shell/text.h"
#include "platform/winsys/winsys.h"

namespace {

// Three picture numbers per row: row 1 is 11362, 11211, 11287, row 75 is 11436, 11285, 11361, and
// from row 76 on the numbers run in consecutive triples starting at 11437. The first and last rows
// fall outside these patterns and are written out.
constexpr std::array<std::array<int16_t, 3>, kPhasePictureRows> MakeTable() {
    std::array<std::array<int16_t, 3>, kPhasePictureRows> t{};
    t[0] = {1, 11286, 11361};
    for (int i = 1; i <= 75; ++i)
        t[i] = {int16_t(11361 + i), int16_t(11210 + i), int16_t(11286 + i)};
    for (int i = 76; i < kPhasePictureRows - 1; ++i) {
        const int16_t p = int16_t(11437 + 3 * (i - 76));
        t[i] = {p, int16_t(p + 1), int16_t(p + 2)};
    }
    t[kPhasePictureRows - 1] = {11483, 11484, 11485};
    return t;
}
constexpr auto kTable = MakeTable();
}

const std::array<std::array<int16_t, 3>, kPhasePictureRows>& PhasePictureTable() {
    return kTable;
}

void DrawPhasePictureColumns(int32_t ox, int32_t oy) {
    const int16_t k = int16_t(RandomBelow(kPhasePictureRows));
    // Drawn again until it differs, so the left and right columns do not show the same row.
    int16_t k2 = k;
    while (k2 == k)
        k2 = int16_t(RandomBelow(kPhasePictureRows));
    for (int i = 0; i < 3; ++i) {
        ShowPicture(kTable[size_t(k)][size_t(i)], int16_t(50 + ox), int16_t(95 + 100 * i + oy));
        ShowPicture(kTable[size_t(k2)][size_t(i)], int16_t(430 + ox), int16_t(95 + 100 * i + oy));
    }
}

void PrintPhaseMenuPassword(int16_t side) {
    if (side < 0 || side > 1 || gEmail.password[side][0] == 0) return;
    char masked[kPasswordLength + 1] = {};
    for (int i = 0; i < kPasswordLength - 1 && gEmail.password[side][i]; ++i)
        masked[i] = '*';
    gCurrentPane = kWholeScreenPane;
    PrintAt(270, 400, "PASSWORD: %s", masked);
}

namespace {

// One side's password is enough, so the shortened menu also appears for the side that has none.
bool IsEmailGame() {
    return AnyPbemPassword();
}

void Draw(int16_t side, bool first) {
    int32_t ox = 0, oy = 0;
    CentreLayoutPanes(ox, oy);
    SetHelpLineArea(int(66 + ox), int(4 + oy), int(572 + ox), int(20 + oy));
    LoadShapeFile("battle.shp");
    DrawTiledBackground(0);
    DrawGraphicsFile("BIGLCD2.Shp");
    gCurrentPane = kWholeScreenPane;
    MenuOpen(&gScreenMenu, 240, 90, -1, "");
    UseFontIfLoaded(gKfFont1);
    SetTextInk(10);
    const uint8_t nation = gScenario.nation[side];
    PrintCentred(200, 60, 439, 70, "%s Player", NationName(nation));
    LoadShapeFile("Icon0095.shp");
    // With the same nation on both sides, the second one gets another flag frame and position, so
    // the two can be told apart.
    if (gScenario.nation[0] == gScenario.nation[1] && side == 1)
        DrawShapeFrame(gPanes[kWholeScreenPane], gScreenShapes, NationFlagFrame(100, 3), 320, 95);
    else
        DrawShapeFrame(gPanes[kWholeScreenPane], gScreenShapes, NationFlagFrame(nation, 3), 317, 85);
    // The flag file took the place of battle.shp in gScreenShapes, and the buttons below need
    // frame 8 of battle.shp.
    LoadShapeFile("battle.shp");
    UseFontIfLoaded(gKfFont4);
    const bool email = IsEmailGame();
    auto button = [](int16_t id, int16_t y, const char* label) {
        MenuAddButton(&gScreenMenu, id, 250, y, gScreenShapes, 8, "%s", label);
        MenuSetItemDrawHook(&gScreenMenu, id, UseSharedInkTextColours);
    };
    button(2, 144, "START TURN");
    if (!email) {
        button(3, 186, "SAVE GAME");
        button(4, 228, "QUIT ORDERS");
        button(5, 336, "EXIT GAME");
    }
    DrawPhasePictureColumns(ox, oy);
    if (!first) PrintPhaseMenuPassword(side);
    RefreshScreen();
    SetHelpText(2, "Go to Map - Give Orders to Units\n");
    SetHelpText(3, "Save the Game in Progress\n");
    SetHelpText(4, "End the Orders Phase - Go to the Execution Phase\n");
    SetHelpText(5, "Exit the Game and go to the Start Menu\n");
}

void Leave() {
    MenuClose(&gScreenMenu);
    ClearMouseButtons();
    MenuClearActive();
    ClearScreen(0);
    StopMusic();
}

} // namespace


// False means a failed password gate; true covers the other ways out, among them an invalid side,
// QUIT ORDERS and an abandoned game, so a caller has to look at gGameAbandoned as well.
bool OrdersPhaseMenu(int16_t side) {
    const KeptTextSettings keptText;
    if (side < 0 || side > 1) return true;
    gViewSide = uint8_t(side);
    MenuClearActive();
    UpdateMusic();
    // Against the computer the menu is skipped after the first turn, but never for a side that
    // has a password: its gate does not depend on who the selector says plays.
    if ((gCompSide == 0 || gCompSide == 1) && gScenario.turn > 1 && !SideHasPassword(side)) {
        // With gCompSide 1, a side without a password sees the menu on turn 1 and goes straight to
        // the map from turn 2.
        OrdersMapScreen(side);
        return true;
    }
    ClearMouseButtons();
    ClearHelpTexts();
    DrawTiledBackground(0);
    // Drawn once without the asterisks as the backdrop of the prompt, then again with them after
    // the password is proved.
    Draw(side, true);
    if (SideHasPassword(side)) {
        if (!PassPasswordGate(side)) {
            DrawTiledBackground(0);
            ClearMouseButtons();
            MenuClearActive();
            return false;
        }
        Draw(side, false);
    }
    MenuSetActive(&gScreenMenu);
    bool redraw = false;
    for (;;) {
        ServeMessageQueue();
        StopPaletteCycle();
        if (redraw) {
            Draw(side, false);
            MenuSetActive(&gScreenMenu);
            redraw = false;
        }
        UseFontIfLoaded(gKfFont4);
        SetTextInk(10);
        const int id = MenuPoll(true);
        UpdateHelpLine(0, false);
        if (id == 2) {
            if (IsEmailGame()) {
                // The security state is restored, updated and saved before the map opens, so the
                // turn file is dealt with before orders begin; a failed save does not keep the
                // player from the map.
                RestorePbemSecurityState(gPbemSlot);
                UpdatePbemSecurityState(gPbemSlot, side, 1, 0, -1);
                SavePbemTurn(side, 0); // a failure is shown by the save itself
            }
            OrdersMapScreen(side);
            break;
        }
        if (id == 3) {
            SaveGameListScreen(false);
            redraw = true;
        } else if (id == 4) {
            break;
        } else if (id == 5) {
            // Cleared before the question, so an answer other than y leaves the game running.
            gGameAbandoned = 0;
            FillPaneRecorded(kHelpLinePane, 0);
            gCurrentPane = kHelpLinePane;
            SetTextInk(240);
            PrintAt(16, 2, "DO YOU REALLY WANT TO END THE GAME?  Y/N ");
            SetTextInk(10);
            if (WaitAnswer() == 'y') {
                gScenario.turn = 99;
                gGameAbandoned = 1;
                gSpecialBattle = 0;
                break;
            }
            redraw = true;
        }
        PresentFrame();
    }
    Leave();
    return true;
}
