/*
 * Lets the players choose who is human and who is the computer, then sets the phase and the PBEM
 * state that follow from it. A two-bit index holds the choice while the screen is open: bit 0 for
 * player 1 and bit 1 for player 2, set when the computer plays. PlayerControlScreen flips these
 * bits on clicks and has DrawControlScreen show them, and ComputerSideForControl turns the index
 * into gCompSide. On leaving, the choice is stored in gEmail, from which the next visit starts.
 */
#include "game/battleui/playercontrol.h"

#include "game/battleui/bartext.h"
#include "game/battleui/passwords.h"
#include "game/battleui/phasemenu.h"
#include "game/battleui/security.h"
#include "game/common/battlestate.h"
#include "game/common/nations.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/files/pbem.h"
#include "game/files/pbemslots.h"
#include "game/forces/nationcodes.h"
#include "game/menus/savelists.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"

namespace {

constexpr int16_t kPlayerOneZone = 180, kPlayerTwoZone = 182, kContinue = 199;

// Draws one player's switch and flag and adds the hot zone that toggles it. It needs a menu that
// is already open.
void DrawPlayer(int player, int index) {
    const int16_t y = player == 0 ? 186 : 286;
    const bool computer = (index >> player) & 1;
    const uint8_t nation = gScenario.nation[player];
    gCurrentPane = kWholeScreenPane;
    LoadShapeFile("BATTLE.SHP");
    DrawShapeFrame(gPanes[kWholeScreenPane], gScreenShapes, computer ? 7 : 6, 130, y);
    LoadShapeFile("Icon0095.shp");
    DrawShapeFrame(gPanes[kWholeScreenPane], gScreenShapes, NationFlagFrame(nation, 3), 75, y);
    // The flag came from another shape file, so BATTLE.SHP is loaded again; the next switch and
    // the Continue button take their frames from gScreenShapes.
    LoadShapeFile("BATTLE.SHP");
    PrintCentred(55, int16_t(y - 12), 125, int16_t(y - 2), "%s", NationName(nation));
    const int16_t id = player == 0 ? kPlayerOneZone : kPlayerTwoZone;
    MenuAddHotZone(&gScreenMenu, id, 130, y, 200, int16_t(y + 28));
    if (player == 1 && computer && gCamp != 0)
        SetHelpText(id, "This Option is NOT AVAILABLE in Campaign Games");
    else
        SetHelpText(id, "%s %s", computer ? "Computer" : "Human", NationName(nation));
}

void DrawControlScreen(int index) {
    int32_t ox = 0, oy = 0;
    // Fills in the offsets of the centred layout, which the help line area and the pictures below
    // add to their own coordinates.
    CentreLayoutPanes(ox, oy);
    SetHelpLineArea(int(66 + ox), int(4 + oy), int(572 + ox), int(20 + oy));
    DrawGraphicsFile("BIGLCD2.Shp");
    LoadShapeFile("BATTLE.SHP");
    gCompSide = ComputerSideForControl(index);
    gCurrentPane = kWholeScreenPane;
    MenuOpen(&gScreenMenu, 230, 90, -1, "");
    UseFontIfLoaded(gKfFont1);
    SetTextInk(242);
    PrintAt(67, 110, "SET PLAYER CONTROL");
    UseFontIfLoaded(gKfFont4);
    SetTextInk(118);
    PrintAt(115, 170, "PLAYER 1");
    PrintAt(115, 270, "PLAYER 2");
    DrawPlayer(0, index);
    DrawPlayer(1, index);
    const auto& table = PhasePictureTable();
    // Two independent draws, so both columns can show the same row. The left column runs through
    // its row backwards and the right one forwards.
    const int16_t r = int16_t(RandomBelow(kPhasePictureRows));
    const int16_t r2 = int16_t(RandomBelow(kPhasePictureRows));
    for (int i = 0; i < 3; ++i) {
        ShowPicture(table[size_t(r)][size_t(2 - i)], int16_t(265 + ox), int16_t(95 + 100 * i + oy));
        ShowPicture(table[size_t(r2)][size_t(i)], int16_t(430 + ox), int16_t(95 + 100 * i + oy));
    }
    SetTextInk(10);
    MenuAddButton(&gScreenMenu, kContinue, 447, 396, gScreenShapes, 8, "Continue");
    SetHelpText(kContinue, "Continue with this Set Up");
    MenuSetActive(&gScreenMenu);
    RefreshScreen();
}

} // namespace

uint16_t ComputerSideForControl(int index) {
    // For index 0 to 3: both human, player 1 computer, player 2 computer, both computer. The four
    // results differ, which lets PlayerControlScreen search for the index that belongs to a stored
    // gCompSide.
    static constexpr uint16_t kTable[4] = {2, 0, 1, 3};
    return kTable[index & 3];
}

void PlayerControlScreen(int16_t mode) {
    const KeptTextSettings keptText;
    ReseedFromClock();
    ClearHelpTexts();
    MenuClearActive();
    ClearMouseButtons();
    DrawTiledBackground(0);
    // Without a stored choice the screen starts with player 1 human and player 2 the computer.
    int index = 2;
    if (gEmail.controlSet != 0) {
        gCompSide = gEmail.compSide;
        // Reduced to 0 or 1 because a click flips the value with an exclusive or.
        gComputerPlayer[0] = gEmail.computerPlayer[0] ? 1 : 0;
        gComputerPlayer[1] = gEmail.computerPlayer[1] ? 1 : 0;
        for (int i = 0; i < 4; ++i)
            if (ComputerSideForControl(i) == gCompSide) index = i;
    }
    // Kept so that the end can tell which sides really changed; a side switched twice counts as
    // unchanged.
    const int startIndex = index;
    // A side guarded by a password changes hands only once its player has proved it in this visit.
    bool proved[2] = {false, false};
    bool redraw = true;
    for (;;) {
        ServeMessageQueue();
        if (redraw) {
            DrawControlScreen(index);
            redraw = false;
        }
        const int id = MenuPoll(true);
        UpdateHelpLine(0, false);
        if (id == kContinue) break;
        const int player = id == kPlayerOneZone ? 0 : id == kPlayerTwoZone ? 1 : -1;
        if (player >= 0) {
            // Set before the checks, so the screen is drawn again even when the click is refused
            // or the password prompt has covered it. In a campaign player 2 cannot be switched.
            redraw = true;
            if (player == 1 && gCamp != 0) continue;
            if (SideHasPassword(int16_t(player)) && !proved[player]) {
                MenuClearActive();
                proved[player] = AskPlayerPassword(int16_t(player));
                if (!proved[player]) continue;
            }
            index ^= 1 << player;
            gComputerPlayer[player] ^= 1;
        }
        PresentFrame();
    }
    gCompSide = ComputerSideForControl(index);
    // Start 2 and end 1 differ in both bits, so both sides are updated; start 2 and end 3 update
    // player 1 alone.
    for (int player = 0; player < 2; ++player)
        if (((index ^ startIndex) >> player) & 1) UpdatePbemSecurityState(gPbemSlot, int16_t(player), 0, 1, -1);
    // Two humans at turn 0 of a freshly loaded scenario go through the security menu. If player 1
    // has no password afterwards, the phase becomes 3; otherwise the security state is updated and
    // the save list opens. Two humans at turn 0 in another mode get phase 6, and in the remaining
    // cases the phase is left alone.
    if (gCompSide == 2 && gScenario.turn == 0 && mode == -11) {
        gPbemBlock.turnState = 1;
        gPbemSecurityState.turnState = 1;
        gScenario.phase = 222;
        SecurityMenuScreen(0);
        if (!SideHasPassword(0)) {
            gScenario.phase = 3;
        } else {
            UpdatePbemSecurityState(gPbemSlot, 0, 0, 0, -1);
            SaveGameListScreen(true);
        }
    } else if (gCompSide == 2 && gScenario.turn == 0) {
        gScenario.phase = 6;
        gPbemBlock.turnState = 0;
        gPbemSecurityState.turnState = 0;
    } else {
        gPbemBlock.turnState = 0;
        gPbemSecurityState.turnState = 0;
    }
    gEmail.compSide = gCompSide;
    gEmail.computerPlayer[0] = gComputerPlayer[0];
    gEmail.computerPlayer[1] = gComputerPlayer[1];
    gEmail.controlSet = 1;
    MenuClose(&gScreenMenu);
    DrawTiledBackground(0);
}
