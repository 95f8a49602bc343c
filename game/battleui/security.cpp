/*
 * Runs the password menu of a PBEM game, writes the turn file and reports the load, quit and
 * failure counters. The menu keeps the typed text in a local buffer, hands it over for storing and
 * redraws after each change; the drawing code sees only its length. Whether a side has a password
 * steers the rest: it decides if the security mode is offered, if player 2 may continue, and if a
 * turn is saved or a report shown at all. Text settings and the current pane are globals, so the
 * routines that borrow them put them back.
 */
#include "game/battleui/security.h"

#include <cstdio>
#include <cstring>

#include "game/battleui/bartext.h"
#include "game/battleui/passwords.h"
#include "game/battleui/phasemenu.h"
#include "game/common/battlestate.h"
#include "game/common/gamemodes.h"
#include "game/common/nations.h"
#include "game/common/scenario.h"
#include "game/files/pbem.h"
#include "game/files/pbemslots.h"
#include "game/files/saveblock.h"
#include "game/map/mapdraw.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/inputline.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/palcycle.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"

namespace {

bool InPbemCampaign() {
    return gCampNum == kModePbemCampaign;
}

void DrawSecurityMenu(int16_t side, size_t typedLength) {
    int32_t ox = 0, oy = 0;
    CentreLayoutPanes(ox, oy);
    // Set on each draw, before the mode is read for the label, so a PBEM campaign shows and plays
    // as basic whatever was chosen earlier.
    if (InPbemCampaign()) gPBEMMode = kBasicPbemSecurity;
    SetHelpLineArea(int(66 + ox), int(4 + oy), int(572 + ox), int(20 + oy));
    StopPaletteCycle();
    LoadShapeFile("BATTLE.SHP");
    DrawGraphicsFile("BIGLCD2.Shp");
    gCurrentPane = kWholeScreenPane;
    MenuOpen(&gScreenMenu, 240, 90, -1, "");
    PrintCentred(250, 70, 390, 80, "SECURITY MENU");
    PrintCentred(250, 82, 390, 92, "%s Player", NationName(gScenario.nation[side]));
    MenuAddButton(&gScreenMenu, 2, 270, 288, gScreenShapes, 8, "Continue");
    MenuAddButton(&gScreenMenu, 4, 270, 178, gScreenShapes, 8, "Password");
    // The mode is shown only once player 1 has a password and no proof from player 2 is pending.
    // Player 1 gets a button to change it, player 2 only a line of text.
    if (!Player2ProofPending() && SideHasPassword(0)) {
        const bool basic = gPBEMMode == kBasicPbemSecurity;
        if (side == 0) {
            MenuAddButton(&gScreenMenu, 3, 270, 220, gScreenShapes, 8, "%s",
                          basic ? "Basic Security\n" : "Full Security\n");
            if (InPbemCampaign())
                SetHelpText(3, "PBEM Security Mode is BASIC in PBEM Campaigns\n");
            else if (basic)
                SetHelpText(3, "PBEM Security Mode is BASIC - press to change\n");
            else
                SetHelpText(3, "PBEM Security Mode is FULL - press to change\n");
        } else {
            gCurrentPane = kWholeScreenPane;
            PrintAt(260, 220, "%s", basic ? "Basic PBEM Security" : "Full  PBEM Security");
        }
    }
    DrawPasswordBox(typedLength);
    DrawPhasePictureColumns(ox, oy);
    if (side == 1)
        SetHelpText(2, "Go to the Deployment Menu\n");
    else
        SetHelpText(2, "Press Continue then select one of the email save slots IF a SECURE PBEM game\n");
    SetHelpText(4, "Enter a Security Password (+ENTER) THEN press Continue for a SECURE PBEM game\n");
    MenuSetActive(&gScreenMenu);
    RefreshScreen();
}

// A message the player must acknowledge, on the right panel as the save messages are.
void ShowAcknowledged(const char* text) {
    if (gfx::Pane* p = PaneByNumber(1)) gfx::FillPane(p, 15);
    const int16_t saved = gCurrentPane;
    gCurrentPane = 1;
    PrintAt(16, 8, "%s", text);
    PresentFrame();
    WaitForKeyOrClick();
    // The key that dismissed the message is dropped, or the next screen would read it as its own
    // input.
    gKeyCode = 0;
    gCurrentPane = saved;
}

void ShowBoxFor(const char* text, uint32_t ms) {
    // A negative result means there is no box to close; the delay runs all the same.
    const int box = OpenMessageBox(190, 41, 450, 55, text);
    Delay(ms);
    if (box >= 0) CloseTempPane(box);
}

} // namespace

void SecurityMenuScreen(int16_t side) {
    const KeptTextSettings keptText;
    if (side < 0 || side > 1) return;
    // With a proof pending, player 2 must get through the password screen first and keeps what was
    // set there. Otherwise the side's password and its entered mark are cleared, so each visit
    // starts without one.
    if (side == 1 && Player2ProofPending()) {
        if (!SetPlayer2PasswordScreen(1)) return;
    } else {
        SetPbemPassword(side, "");
        gEmail.passwordEntered[side] = 0;
    }
    // This test comes after the password step, so the step above takes effect even when the menu
    // is not opened.
    if (gCompSide != 2) return;
    MenuClearActive();
    ClearMouseButtons();
    ClearHelpTexts();
    SetPointer(0, 0);
    char typed[kPasswordLength] = {};
    bool redraw = true;
    for (;;) {
        ServeMessageQueue();
        if (redraw) {
            DrawSecurityMenu(side, std::strlen(typed));
            redraw = false;
        }
        const int id = MenuPoll(true);
        UpdateHelpLine(0, false);
        if (id == 2) {
            // Continue is refused in one case only: player 2 is at the menu, player 1 has a
            // password and player 2 has none. Player 1 may always go on, with or without a
            // password.
            if (!SideHasPassword(0) || SideHasPassword(1) || side == 0) break;
            ShowBoxFor(" A Password is Required! ", 1500);
            redraw = true;
        } else if (id == 3 && side == 0) {
            if (!InPbemCampaign()) {
                // Switches between 333 and 0; a value other than 333 becomes basic.
                gPBEMMode = gPBEMMode == kBasicPbemSecurity ? kFullPbemSecurity : kBasicPbemSecurity;
                redraw = true;
            }
        } else if (id == 4) {
            const int box = OpenMessageBox(190, 41, 450, 55, "Enter Password Now");
            int32_t ox = 0, oy = 0;
            GetCentringOffset(ox, oy);
            SetHelpLineArea(int(66 + ox), int(4 + oy), int(572 + ox), int(20 + oy));
            if (gfx::Pane* p = PaneByNumber(kHelpLinePane)) gfx::FillPane(p, 12);
            // The text typed in this visit is kept so a second press extends it; the field only
            // ever holds its verifier.
            InputMaskedLine(kHelpLinePane, typed, kPasswordLength, 3, 3, false);
            if (box >= 0) CloseTempPane(box);
            if (StoreTypedPassword(side, typed)) {
                gEmail.passwordEntered[side] = 1;
                NoteOwnPbemPassword(side); // this machine's player set it
            } else {
                // Rejected text is wiped, or the next press would extend it instead of starting
                // afresh.
                WipeTyped(typed, sizeof typed);
            }
            redraw = true;
        }
        PresentFrame();
    }
    // The loop ends only through Continue, so this one wipe covers every way out after text was
    // typed.
    WipeTyped(typed, sizeof typed);
    int32_t ox = 0, oy = 0;
    GetCentringOffset(ox, oy);
    SetHelpLineArea(int(66 + ox), int(9 + oy), int(454 + ox), int(24 + oy));
    DrawPaneShapeFrame(kWholeScreenPane, 3, false);
    MenuClose(&gScreenMenu);
    ClearMouseButtons();
    MenuClearActive();
}

PbemSaveResult SavePbemTurn(int16_t side, int16_t force) {
    // A nonzero force passes over the password test but not the slot test below.
    if (!force && !AnyPbemPassword()) return PbemSaveResult::kSkipped;
    if (gPbemSlot < 0 || gPbemSlot >= kPbemSlots) {
        char text[128];
        std::snprintf(text, sizeof text,
                      "PBEM slot %d does not exist - the turn was NOT saved.  Press any key ...",
                      int(gPbemSlot));
        ShowAcknowledged(text);
        return PbemSaveResult::kSlotRefused;
    }
    BlockIdList ids;
    // The extra ids go into a copy, so the default list stays as it is for other saves.
    std::memcpy(ids, gDefaultBlockIds, sizeof ids);
    for (uint32_t id : {48u, 49u, 50u, 55u, 58u})
        AddBlockId(id, ids);
    // The security state is brought up to date before the write, so that the file carries the new
    // state and not that of the turn before.
    UpdatePbemSecurityState(gPbemSlot, side, 0, 0, -1);
    return WriteSaveFile(kSavePbemGame, int16_t(gPbemSlot), 0, ids) ? PbemSaveResult::kSaved
                                                                    : PbemSaveResult::kFailed;
}

void ShowPbemSecurityReport(int16_t waitForKey) {
    if (!AnyPbemPassword()) return;
    gfx::Pane* bar = PaneByNumber(kMessageBarPane);
    if (!bar) return;
    gfx::FillPane(bar, 0);
    // Both globals are saved only after the early returns, so each path that changes them also
    // reaches the restoring lines at the end.
    const int16_t saved = gCurrentPane;
    gCurrentPane = kMessageBarPane;
    const int16_t savedBackground = gTextBackground;
    gTextBackground = -1;
    const PbemBlock& b = gPbemBlock;
    if (gPBEMMode == kBasicPbemSecurity) {
        PrintAt(5, 5, "Basic PBEM Security Mode");
    } else {
        // Counters are padded to three digits: 7 prints as 007.
        PrintAt(5, 5, "Player 1 (%s): Loads: %3.3d, Quits: %3.3d Fails: %3.3d",
                NationName(gScenario.nation[0]), int(b.loads[0]), int(b.quits1), int(b.failures1));
        PrintAt(5, 25, "Player 2 (%s): : Loads: %3.3d, Quits: %3.3d Fails: %3.3d",
                NationName(gScenario.nation[1]), int(b.loads[1]), int(b.quits2), int(b.failures2));
    }
    if (waitForKey) {
        PrintAt(320, 15, "Press any key to continue game...");
        PresentFrame();
        WaitForKeyOrClick();
        gKeyCode = 0;
    } else {
        PresentFrame();
        Delay(2000);
    }
    gTextBackground = savedBackground;
    gCurrentPane = saved;
}
