/*
 * Draws two full-screen steps of a PBEM campaign, works out and runs the second side's purchase,
 * and adds a battle's result to both sides' counters. Both screens draw through the shared
 * gScreenMenu and the global text state, which a scope guard copies at entry and puts back when
 * they return. The purchase talks to its screen through globals: gSpent, gAllowed and gMineBuy are
 * set before the call, and gMineBuy is read back after it.
 */
#include "game/campaign/pbemscreens.h"

#include <algorithm>

#include "game/battleui/passwords.h"
#include "game/campaign/summary.h"
#include "game/campaign/usercampaign.h"
#include "game/common/battlestate.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/files/pbemslots.h"
#include "game/forces/formations.h"
#include "game/forces/unitcreate.h"
#include "game/setup/purchase.h"
#include "game/setup/unitlist.h"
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

bool (*gPbemPurchaseScreen)(int16_t side) = PurchaseScreen;
int16_t (*gPbemUnitList)(uint8_t, int16_t, uint8_t, uint8_t, int16_t) = UnitListPanel;

namespace {

constexpr int16_t kWholeScreen = 5;
constexpr int16_t kMenuButtonFrame = 5;

// Draws three pictures 100 apart, at y 95, 195 and 295. The row indexes the table unchecked, so
// callers draw it with RandomBelow(kCampaignPictureRows).
void ShowPictureRow(int32_t ox, int32_t oy, int16_t x, int16_t row) {
    for (int k = 0; k < 3; ++k)
        ShowPicture(CampaignPictureTable[row][k], int16_t(ox + x), int16_t(oy + 95 + 100 * k));
}

// The text state both screens write; put back when they leave.
struct KeptScreenText {
    // The initialisers copy the globals when the object is made, so it must be declared before the
    // first write to any of them. The font is not kept: the hand-over leaves gKfFont4 set.
    int16_t pane = gCurrentPane;
    int16_t background = gTextBackground;
    int16_t margin = gTextLeftMargin;
    int16_t minWidth = gMinItemWidth;
    ~KeptScreenText() {
        gCurrentPane = pane;
        gTextBackground = background;
        gTextLeftMargin = margin;
        gMinItemWidth = minWidth;
    }
};

} // namespace

void PbemCampaignMessageScreen(int16_t message) {
    const KeptScreenText kept;
    StopPaletteCycle();
    int32_t ox = 0, oy = 0;
    CentreLayoutPanes(ox, oy);
    DrawTiledBackground(0);
    MenuClose(&gScreenMenu);
    DrawGraphicsFile("biglcd2.shp");
    SetTextInk(13);
    gTextBackground = -1;
    gCurrentPane = kWholeScreen;

    // Old help texts go first; cleared any later, the text for CONTINUE would go with them.
    ClearHelpTexts();
    SetHelpLineArea(int(ox + 66), int(oy + 4), int(ox + 572), int(oy + 20));
    MenuSetActive(&gScreenMenu);
    MenuOpen(&gScreenMenu, 124, 378, -1, "");
    SetTextInk(10);
    MenuAddButton(&gScreenMenu, 1, 270, 400, gMenuBut1Shapes, kMenuButtonFrame, "%s", "CONTINUE");
    SetHelpText(1, "Press this button to continue");

    ShowPictureRow(ox, oy, 430, RandomBelow(kCampaignPictureRows));

    SetTextInk(14);
    PrintAt(160, 40, "PBEM CAMPAIGN MESSAGE");
    SetTextInk(11);
    if (message == kPbemMessageSaved)
        PrintAt(60, 95, "SAVED IN SLOT %d >> now SEND TO OPPONENT!\n", int(gPbemSlot));
    else if (message == kPbemMessageChooseSlot)
        PrintAt(60, 95, "CHOOSE A PBEM SAVE SLOT FOR THIS GAME\n");

    PresentFrame();
    SetTextInk(10);
    // -1 means that nothing is chosen yet. There is one button, so the id that ends the loop need
    // not be looked at.
    for (int id = -1; id == -1;) {
        ServeMessageQueue();
        id = MenuPoll(true);
        UpdateHelpLine(0, false);
        PresentFrame();
    }
    MenuClose(&gScreenMenu);
    MenuClearActive();
    ClearMouseButtons();
}

bool PbemHandOverScreen(int16_t side) {
    const KeptScreenText kept;
    MenuClearActive();
    UpdateMusic();
    ClearMouseButtons();
    ClearHelpTexts();
    DrawTiledBackground(0);
    ServeMessageQueue();
    Delay(5);

    int32_t ox = 0, oy = 0;
    CentreLayoutPanes(ox, oy);
    SetHelpLineArea(int(ox + 66), int(oy + 4), int(ox + 572), int(oy + 20));

    LoadShapeFile("battle.shp");
    DrawTiledBackground(0);
    DrawGraphicsFile("BIGLCD2.Shp");
    gTextBackground = -1;
    MenuSetActive(&gScreenMenu);
    gCurrentPane = kWholeScreen;
    gTextLeftMargin = 260;
    gMinItemWidth = 120;
    MenuOpen(&gScreenMenu, 240, 90, -1, "");
    UseFontIfLoaded(gKfFont1);
    SetTextInk(10);
    LoadShapeFile("Icon0095.shp");

    // The two columns never show the same row.
    const int16_t left = RandomBelow(kCampaignPictureRows);
    ShowPictureRow(ox, oy, 50, left);
    int16_t right = RandomBelow(kCampaignPictureRows);
    // Ends only because the table has more than one row: with left 4, draws of 4, 4 and 9 give 9.
    while (right == left)
        right = RandomBelow(kCampaignPictureRows);
    ShowPictureRow(ox, oy, 430, right);

    // The answer is held until the clean-up is done, so a refused password leaves the same state
    // as a right one: menu closed, screen cleared, music stopped.
    const bool proved = AskPlayerPassword(side);

    RefreshScreen();
    UseFontIfLoaded(gKfFont4);
    SetTextInk(10);
    PresentFrame();
    MenuClose(&gScreenMenu);
    ClearMouseButtons();
    MenuClearActive();
    ClearScreen(0);
    StopMusic();
    return proved;
}

// Scales player 1's force by the factor, in tenths, of player 2's mission and takes off the force
// player 2 already has. A mission number above 3 gets factor 0.
uint16_t PbemPlayer2Points(int32_t force0, int32_t force1) {
    const uint8_t m0 = gScenario.mission[0], m1 = gScenario.mission[1];
    int64_t points = force0;
    // When both sides advance the force counts unscaled; the table's 20 would double it.
    if (!(m0 == kMissionAdvance && m1 == kMissionAdvance)) {
        static constexpr int64_t kFactor[4] = {25, 20, 5, 4}; // assault, advance, delay, defend
        points = int64_t(force0) * (m1 < 4 ? kFactor[m1] : 0) / 10;
    }
    // The limit is applied before the subtraction: 75000 is first held to 65000, and a force of
    // 1000 then leaves 64000.
    points = std::clamp<int64_t>(points, 0, kCampaignPointsLimit);
    // Only a shortfall earns the fixed 100. 800 points against a force of 900 give 100, but
    // against 800 they give 0.
    if (points < force1) return 100;
    return uint16_t(points - force1);
}

bool PbemPlayer2Purchase() {
    // Both forces are valued before either screen runs.
    const int32_t f0 = ForceValueOfSide(0), f1 = ForceValueOfSide(1);
    gCurrentPlayer = 1;
    gPbemUnitList(1, FirstUnitOfSide(1), 0, 0, -1);
    gSpent = 0;
    gAllowed = PbemPlayer2Points(f0, f1);
    gMineBuy = 0;
    const bool bought = gPbemPurchaseScreen(1);
    // Copied after a cancelled purchase too, with whatever count the screen left in gMineBuy.
    gMineBuy2[1] = gMineBuy;
    return bought;
}

// Reads side 0's result alone and gives side 1 the mirrored counter: 2 is a decisive victory for
// side 0 and a decisive defeat for side 1. Values outside -2 to 2 count nothing. Each call adds
// again, so it must run once per battle.
void TallyPbemResult() {
    ScenarioRecord& s = gScenario;
    switch (s.lastResult[0]) {
    case 2:
        ++s.decisiveVictories[0];
        ++s.decisiveDefeats[1];
        break;
    case 1:
        ++s.marginalVictories[0];
        ++s.marginalDefeats[1];
        break;
    case 0:
        ++s.draws[0];
        ++s.draws[1];
        break;
    case -1:
        ++s.marginalDefeats[0];
        ++s.marginalVictories[1];
        break;
    case -2:
        ++s.decisiveDefeats[0];
        ++s.decisiveVictories[1];
        break;
    default:
        break;
    }
}
