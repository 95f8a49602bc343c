/*
 * Asks for, checks and stores the passwords of e-mail games. Typed text comes in through the
 * masked help line, is checked or turned into a verifier by the pbem functions, and is overwritten
 * afterwards. A verifier in gEmail.password marks a side as protected, while the two security
 * words of gScenario mark player 2's initial password as still to be proved. The organiser's visit
 * sets those marks; player 2's visit proves the password, then clears both marks and verifier so
 * that he can choose his own.
 */
#include "game/battleui/passwords.h"

#include <array>
#include <cstring>

#include "game/battleui/bartext.h"
#include "game/battleui/phasemenu.h"
#include "game/common/battlestate.h"
#include "game/common/nations.h"
#include "game/common/scenario.h"
#include "game/files/pbem.h"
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

constexpr int kPasswordBoxFill = 15, kPasswordBoxFrame = 14;

// Leaves gCurrentPane on the help line, so a PrintAt that follows lands there; a caller that needs
// the former pane must save it first.
void HelpLineStrip(int colour) {
    int32_t ox = 0, oy = 0;
    GetCentringOffset(ox, oy);
    SetHelpLineArea(int(66 + ox), int(4 + oy), int(572 + ox), int(20 + oy));
    if (gfx::Pane* p = PaneByNumber(kHelpLinePane)) gfx::FillPane(p, uint8_t(colour));
    gCurrentPane = kHelpLinePane;
}

void SetMarker(uint16_t a, uint16_t b) {
    gScenario.securityA = a;
    gScenario.securityB = b;
}

} // namespace

bool SideHasPassword(int16_t side) {
    return side >= 0 && side <= 1 && gEmail.password[side][0] != 0;
}

bool Player2ProofPending() {
    return gScenario.securityA == kPendingPasswordMark && gScenario.securityB == kPendingPasswordMark &&
           SideHasPassword(1);
}

void WipeTyped(char* buffer, size_t size) {
    // The volatile writes keep the compiler from dropping the clearing of a buffer that is not
    // read again.
    volatile char* p = buffer;
    for (size_t i = 0; i < size; ++i)
        p[i] = 0;
}

int OpenMessageBox(int16_t x0, int16_t y0, int16_t x1, int16_t y1, const char* text) {
    int32_t ox = 0, oy = 0;
    GetCentringOffset(ox, oy);
    const int pane = OpenTempPane(int(x0 + ox), int(y0 + oy), int(x1 + ox), int(y1 + oy));
    if (pane < 0) return -1;
    FramePane(pane, kPasswordBoxFill, kPasswordBoxFrame);
    // The current pane is borrowed for the text and put back, so the caller's later printing does
    // not land in the box.
    const int16_t saved = gCurrentPane;
    gCurrentPane = int16_t(pane);
    if (text) PrintCentred(1, 1, int16_t(x1 - x0), int16_t(y1 - y0 - 1), "%s", text);
    gCurrentPane = saved;
    RefreshScreen();
    return pane;
}

void DrawPasswordBox(size_t typedLength) {
    int32_t ox = 0, oy = 0;
    GetCentringOffset(ox, oy);
    const int pane = OpenTempPane(int(170 + ox), int(400 + oy), int(470 + ox), int(414 + oy));
    if (pane < 0) return;
    FramePane(pane, 1, 8);
    char masked[kPasswordLength] = {};
    // Capped one below the buffer size, so the last byte stays zero and ends the string; six typed
    // characters give "PASSWORD: ******".
    std::memset(masked, '*', typedLength < kPasswordLength - 1 ? typedLength : kPasswordLength - 1);
    const int16_t saved = gCurrentPane;
    gCurrentPane = int16_t(pane);
    PrintCentred(1, 1, 300, 13, "PASSWORD: %s", masked);
    gCurrentPane = saved;
    RefreshScreen();
    CloseTempPane(pane);
}

PasswordAnswer AskPlayerPasswordAnswer(int16_t side) {
    if (side < 0 || side > 1) return PasswordAnswer::kWrong;
    char text[64];
    std::snprintf(text, sizeof text, "%s player enter your password", NationName(gScenario.nation[side]));
    const int box = OpenMessageBox(190, 41, 450, 55, text);
    const int16_t savedPane = gCurrentPane;
    HelpLineStrip(0);
    char typed[kPasswordLength] = {};
    const bool entered = InputMaskedLine(kHelpLinePane, typed, kPasswordLength, 3, 3, true);
    const bool match = entered && PbemPasswordMatches(side, typed);
    // Wiped as soon as the comparison is done, before the two seconds in which the wrong-password
    // message stays up.
    WipeTyped(typed, sizeof typed);
    // Escape shows the message too, since match is false either way; without a box there is
    // neither message nor wait.
    if (!match && box >= 0) {
        gfx::FillPane(gPanes[box], kPasswordBoxFill);
        const int16_t saved = gCurrentPane;
        gCurrentPane = int16_t(box);
        PrintAt(3, 1, "%s player wrong password", NationName(gScenario.nation[side]));
        gCurrentPane = saved;
        RefreshScreen();
        Delay(2000);
    }
    if (box >= 0) CloseTempPane(box);
    gCurrentPane = savedPane;
    if (match) return PasswordAnswer::kMatch;
    return entered ? PasswordAnswer::kWrong : PasswordAnswer::kEscaped;
}

bool AskPlayerPassword(int16_t side) {
    return AskPlayerPasswordAnswer(side) == PasswordAnswer::kMatch;
}

bool PassPasswordGate(int16_t side) {
    if (!SideHasPassword(side)) return true;
    MenuClearActive();
    // Escape uses up a try just like a wrong entry, because AskPlayerPassword folds both into
    // false.
    for (int attempt = 0; attempt < 3; ++attempt)
        if (AskPlayerPassword(side)) return true;
    return false;
}

bool StoreTypedPassword(int16_t side, const char* typed) {
    if (SetPbemPassword(side, typed)) return true;
    const int box = OpenMessageBox(190, 41, 450, 55, "Password not stored - try again!");
    WaitForKeyOrClick();
    // The key that dismissed the message is dropped, so the calling screen does not take it as
    // input.
    gKeyCode = 0;
    if (box >= 0) CloseTempPane(box);
    return false;
}

// ---- the tournament's initial player-2 password ----

namespace {

struct InitialPasswordVisit {
    int16_t mode;
    // Stays fixed for the visit: set in mode 1, where the password is asked at once and no buttons
    // are drawn.
    bool proving;
    // Kept between redraws for the row of asterisks, and wiped when the visit ends or the entry
    // cannot be stored.
    char typed[kPasswordLength];
};

void DrawPictureColumns() {
    int32_t ox = 0, oy = 0;
    GetCentringOffset(ox, oy);
    DrawPhasePictureColumns(ox, oy);
}

void DrawInitialPasswordScreen(const InitialPasswordVisit& v) {
    int32_t ox = 0, oy = 0;
    CentreLayoutPanes(ox, oy);
    SetHelpLineArea(int(66 + ox), int(4 + oy), int(572 + ox), int(20 + oy));
    StopPaletteCycle();
    LoadShapeFile("BATTLE.SHP");
    DrawGraphicsFile("BIGLCD2.Shp");
    gCurrentPane = kWholeScreenPane;
    MenuOpen(&gScreenMenu, 240, 90, -1, "");
    if (v.mode == 1)
        PrintCentred(250, 70, 390, 80, "PLAYER 2 INITIAL PASSWORD");
    else
        PrintCentred(230, 70, 390, 80, "SETTING P2 INITIAL PASSWORD");
    PrintCentred(250, 82, 390, 92, "%s Player", NationName(gScenario.nation[1]));
    if (!v.proving) {
        MenuAddButton(&gScreenMenu, 2, 270, 288, gScreenShapes, 8, "Continue");
        MenuAddButton(&gScreenMenu, 4, 270, 178, gScreenShapes, 8, "Password");
        DrawPasswordBox(std::strlen(v.typed));
    }
    DrawPictureColumns();
    SetHelpText(2, "continue to next stage");
    SetHelpText(4, "Enter a Security Password (+ENTER) THEN press Continue for a SECURE PBEM game\n");
    SetHelpText(5, "Exit this battle and go to the Start Menu\n");
    MenuSetActive(&gScreenMenu);
    RefreshScreen();
}

void LeaveSecurityScreen() {
    int32_t ox = 0, oy = 0;
    GetCentringOffset(ox, oy);
    SetHelpLineArea(int(66 + ox), int(9 + oy), int(454 + ox), int(24 + oy));
    DrawPaneShapeFrame(kWholeScreenPane, 3, false);
    MenuClose(&gScreenMenu);
    ClearMouseButtons();
    MenuClearActive();
}

} // namespace

bool SetPlayer2PasswordScreen(int16_t mode) {
    gCompSide = 2;
    InitialPasswordVisit v{mode, mode == 1, {}};
    if (mode == 1) {
        // Nothing waits to be proved without the marker and the verifier it guards.
        if (!Player2ProofPending()) {
            // A leftover verifier without the marks is emptied here, and the player goes on
            // without seeing the screen.
            SetPbemPassword(1, "");
            gEmail.passwordEntered[1] = 0;
            return true;
        }
    } else {
        // The marks go in before a password exists; Player2ProofPending still answers false until
        // StoreTypedPassword has put a verifier beside them.
        SetPbemPassword(1, "");
        gEmail.passwordEntered[1] = 0;
        SetMarker(kPendingPasswordMark, kPendingPasswordMark);
    }
    MenuClearActive();
    ClearMouseButtons();
    ClearHelpTexts();
    SetPointer(0, 0);
    gGameAbandoned = 0;
    bool redraw = true, done = false;
    while (!done) {
        ServeMessageQueue();
        if (redraw) {
            DrawInitialPasswordScreen(v);
            redraw = false;
        }
        int id = MenuPoll(true);
        UpdateHelpLine(0, false);
        if (v.proving) {
            // The proof is asked until it is right or the player gives up with Escape; the proof
            // stays pending then and the game is not played on.
            const PasswordAnswer a = AskPlayerPasswordAnswer(1);
            if (a == PasswordAnswer::kMatch) {
                // Random words replace the marks and the verifier is emptied, so the proof is not
                // asked again and player 2 is free to set a password of his own.
                const int16_t a1 = int16_t(RandomBelow(127));
                const int16_t b1 = int16_t(RandomBelow(200));
                SetMarker(uint16_t(a1), uint16_t(b1));
                SetPbemPassword(1, "");
                gEmail.passwordEntered[1] = 0;
                done = true;
            } else if (a == PasswordAnswer::kEscaped) {
                gGameAbandoned = 1;
                gScenario.turn = 99;
                done = true;
            }
            // A wrong entry comes back here and is asked again, without the three-try limit of
            // PassPasswordGate.
            continue;
        }
        // Escape shares the abort question of id 5, which has no button on this screen.
        if (id == kEscapeId) id = 5;
        if (id == 2) {
            if (SideHasPassword(1)) done = true;
        } else if (id == 4) {
            // Once a password is stored, a further press only redraws the screen; after a refused
            // entry the flag is still 0 and the prompt opens again.
            if (gEmail.passwordEntered[1] == 0) {
                const int box = OpenMessageBox(190, 41, 450, 55, "Enter Tournament P2 Password Now");
                HelpLineStrip(12);
                InputMaskedLine(kHelpLinePane, v.typed, kPasswordLength, 3, 3, false);
                if (box >= 0) CloseTempPane(box);
                if (StoreTypedPassword(1, v.typed))
                    gEmail.passwordEntered[1] = 1;
                else
                    WipeTyped(v.typed, sizeof v.typed);
            }
            redraw = true;
        } else if (id == 5) {
            gGameAbandoned = 0;
            HelpLineStrip(12);
            PrintAt(16, 1, "Abort setting password ? [Y/N]");
            PresentFrame();
            if (WaitAnswer() == 'y') {
                gGameAbandoned = 1;
                done = true;
            } else {
                redraw = true;
            }
        }
        PresentFrame();
    }
    WipeTyped(v.typed, sizeof v.typed);
    LeaveSecurityScreen();
    if (gGameAbandoned == 1) return false;
    // The flag is read in opposite senses: 1 means the organiser stored a password, 0 that player
    // 2's proof has used up the initial one.
    return mode == 1 ? gEmail.passwordEntered[1] == 0 : gEmail.passwordEntered[1] == 1;
}
