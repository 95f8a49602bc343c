// The BATTLE REPORT screen and the outcome text that follows it.
#include "game/common/battlestate.h"
#include "game/common/gamemodes.h"
#include "game/common/nations.h"
#include "game/common/records.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/common/typerecords.h"
#include "game/files/opfire.h"
#include "game/menus/savelists.h"
#include "game/setup/battleend.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/palcycle.h"
#include "game/shell/screenloop.h"
#include "game/shell/settings.h"
#include "game/shell/text.h"
#include "game/battleui/roster.h"
#include "game/battleui/reviewmap.h"

// Each unit in use gets the range of its first weapon as its engageRange. An index outside 0 to
// kWeaponSlots - 1, such as -1, gives 1 instead and never reaches the weapon table. Slots not in
// use keep what they hold.
void ResetUnitFireSettings() {
    for (int u = 0; u < kUnitSlots; ++u) {
        UnitRecord& r = gUnit[u];
        if (r.inUse != 1) continue;
        const int16_t w = r.weapon[0];
        r.engageRange = w >= 0 && w < kWeaponSlots ? gWeaponTable[w].range : 1;
    }
    for (FormationRecord& f : gForm)
        if (f.inUse == 1) f.fireSettingA = f.fireSettingB = 0;
    ClearAllOpFireFilters();
}

// The report opens the map through this pointer, so a test can put a logging function in its place
// and restore it afterwards.
void (*gReportReviewMap)() = ReviewMapScreen;

namespace {

// The report's buttons are the text pagers' button of the same shape set.
constexpr int16_t kReportButtonFrame = 8;
// The two player ids must stay one above the side index: the roster call subtracts 1 from the id
// to get side 0 or 1.
enum : int16_t { kReportPlayer1 = 1, kReportPlayer2 = 2, kReportViewMap = 3, kReportContinue = 9999 };

bool IsPbemCampaign() {
    return gCampNum == kModePbemCampaign;
}

// The widths are fixed so that the rows line up under the headings: 37, 120, 212 and 530 print as
// "   37 :   120       212 :   530". The casts to int match %5d.
void LossRow(int16_t y, uint8_t ink, const char* label, uint32_t b0, uint32_t t0, uint32_t b1, uint32_t t1) {
    SetTextInk(ink);
    PrintAt(70, y, "%s", label);
    PrintAt(220, y, "%5d : %5d     %5d : %5d", int(b0), int(t0), int(b1), int(t1));
}

// Rebuilds the whole screen, menu included, so it can be called again after a roster or the map
// has drawn over it.
void DrawReport() {
    int32_t ox = 0, oy = 0;
    CentreLayoutPanes(ox, oy);
    gCurrentPane = 5;
    DrawGraphicsFile("biglcd2.shp");
    LoadShapeFile("battle.shp");
    MenuSetActive(&gScreenMenu);
    ClearHelpTexts();
    SetHelpLineArea(int16_t(ox + 66), int16_t(oy + 4), int16_t(ox + 572), int16_t(oy + 20));
    UseFontIfLoaded(gKfFont4);
    gTextBackground = -1;
    MenuOpen(&gScreenMenu, 110, 330, -1, "");

    const ScenarioRecord& s = gScenario;
    // Fixed pitch is wanted for the title alone, so the earlier setting is put back straight after
    // it.
    const uint8_t pitch = gFixedPitch;
    gFixedPitch = 1;
    SetTextInk(242);
    PrintAt(230, 60, "BATTLE REPORT");
    gFixedPitch = pitch;
    SetTextInk(13);
    // %-15.15s both pads and cuts a name to 15 characters, so a long first name cannot push the
    // second out of its column.
    PrintAt(199, 85, "   %-15.15s   %-15.15s", NationName(s.nation[0]), NationName(s.nation[1]));
    SetTextInk(14);
    PrintAt(199, 95, "  Player 1 Losses   Player 2 Losses");
    SetTextInk(13);
    PrintAt(199, 105, "  battle : total    battle : total");

    // Going through uint16_t first keeps a total from being sign-extended: a stored -1 would print
    // as 65535.
    LossRow(120, 16, "Men", s.battleMenLost[0], uint32_t(uint16_t(s.totalMenLost[0])), s.battleMenLost[1],
            uint32_t(uint16_t(s.totalMenLost[1])));
    struct Row {
        int16_t y;
        uint8_t ink;
        const char* label;
        int category;
    };
    // The last number indexes the loss arrays, whose order differs from the rows' order on the
    // screen. Of categories 0 to 9, numbers 0, 4, 5 and 7 have no row here.
    static const Row kRows[] = {{130, 27, "Artillery", 3},           {140, 17, "Soft Vehicles", 6},
                                {150, 67, "APCs", 2},                {160, 179, "AFVs", 1},
                                {170, 40, "Air Transports/Helos", 9}, {180, 118, "Aircraft", 8}};
    for (const Row& r : kRows)
        LossRow(r.y, r.ink, r.label, s.battleLosses[0][r.category], s.totalLosses[0][r.category],
                s.battleLosses[1][r.category], s.totalLosses[1][r.category]);

    SetTextInk(14);
    PrintAt(70, 250, "SCORE");
    SetTextInk(10);
    PrintAt(70, 260, "%-20s %6u ", NationName(s.nation[0]), unsigned(s.score[0]));
    PrintAt(70, 270, "%-20s %6u ", NationName(s.nation[1]), unsigned(s.score[1]));

    UseFontIfLoaded(gKfFont1);
    MenuAddButton(&gScreenMenu, kReportContinue, 48, 400, gScreenShapes, kReportButtonFrame, "%s", "Continue");
    SetHelpText(kReportContinue, "Exit this screen.");
    if (!IsPbemCampaign()) {
        MenuAddButton(&gScreenMenu, kReportPlayer1, 183, 400, gScreenShapes, kReportButtonFrame, "%s", "Player 1");
        MenuAddButton(&gScreenMenu, kReportPlayer2, 318, 400, gScreenShapes, kReportButtonFrame, "%s", "Player 2");
        MenuAddButton(&gScreenMenu, kReportViewMap, 453, 400, gScreenShapes, kReportButtonFrame, "%s", "View Map");
        SetHelpText(kReportPlayer1, "View player one's units.");
        SetHelpText(kReportPlayer2, "View player two's units.");
        SetHelpText(kReportViewMap, "Review the end of battle positions of both players");
    }
    UseFontIfLoaded(gKfFont4);
    ServeWholeScreenFrame();
}

// Reads the levels in lastResult, so BattleReportScreen must have settled them before calling it.
void ShowOutcomeText() {
    const ScenarioRecord& s = gScenario;
    if (gCampNum == kModeSingleBattle || gCampNum == kModeGeneratedCampaign) {
        int16_t level;
        // With gCompSide 2 or 3 and gCamp 0, phase 9 selects side 1's level and any other phase
        // side 0's. Otherwise side 1's level is read only when gCompSide is 0.
        if ((gCompSide == 2 || gCompSide == 3) && gCamp == 0)
            level = s.phase == 9 ? s.lastResult[1] : s.lastResult[0];
        else
            level = gCompSide == 0 ? s.lastResult[1] : s.lastResult[0];
        // Levels count up and down from 1003: a level of 2 shows text 1005 and a level of -2 shows
        // text 1001.
        ShowScenarioText(int16_t(1003 + level));
        return;
    }
    // The narrowing matters for the range test below: a location of 65535 becomes battle 0 and
    // shows no text, as does 26, which becomes battle 27.
    const int16_t battle = int16_t(s.location + 1);
    // Side 0's level picks the part: 0 or less gives 1, exactly 1 gives 2, and 2 or more gives 3.
    const int16_t part = s.lastResult[0] < 1 ? 1 : s.lastResult[0] == 1 ? 2 : 3;
    if (battle >= 1 && battle <= 26) ShowCampaignBattleText(gCampNum, battle, part, "Go on", false);
}

} // namespace

// The scores must be final before this runs, since the levels are worked out from them here. The
// early return comes before any change, so the levels and fire settings then stay as they were.
void BattleReportScreen() {
    const KeptTextSettings keptText;
    if (gNoBattleReport == 1 && FLAGCheatOn == 0) return;
    MenuClearActive();
    ResetUnitFireSettings();
    StopPaletteCycle();
    ClearMouseButtons();

    // A PBEM campaign at phase 12 keeps the levels already in lastResult, and the outcome text
    // then uses those.
    if (!(gScenario.phase == 12 && IsPbemCampaign())) {
        int16_t level0 = 0, level1 = 0;
        VictoryLevels(gScenario.score[0], gScenario.score[1], level0, level1);
        gScenario.lastResult[0] = level0;
        gScenario.lastResult[1] = level1;
    }

    bool redraw = true;
    for (;;) {
        ServeMessageQueue();
        if (redraw) {
            DrawReport();
            redraw = false;
        }
        const int id = MenuPoll(true);
        UpdateHelpLine(0, false);
        // Tested ahead of the switch because a break inside the switch would leave only the
        // switch, not the loop.
        if (id == kReportContinue) break;
        switch (id) {
        case kReportPlayer1:
        case kReportPlayer2:
            if (IsPbemCampaign()) break;
            UnitRosterScreen(uint16_t(id - 1), false); // read-only
            redraw = true;
            break;
        case kReportViewMap:
            if (IsPbemCampaign()) break;
            gReportReviewMap();
            redraw = true;
            break;
        default:
            break;
        }
        PresentFrame();
    }
    ShowOutcomeText();
    DrawTiledBackground(0);
    MenuClose(&gScreenMenu);
}
