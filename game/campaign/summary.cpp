/*
 * Computes campaign scores and verdicts from the tallies in gScenario and draws the two summary
 * screens. Both screens run the same way: a SummaryScreenState saves and sets the text state,
 * BeginSummary draws the heading, the screen prints its rows, and EndSummary adds the button and
 * pictures and waits for an answer. The state object must be made before the drawing and outlive
 * EndSummary, because its destructor puts the globals back. The score functions draw nothing,
 * though CampaignScore may change the stored divisor.
 */
#include "game/campaign/summary.h"

#include <array>

#include "game/campaign/gamemodes.h"
#include "game/campaign/usercampaign.h"
#include "game/common/battlestate.h"
#include "game/common/gamemodes.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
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

constexpr int kWholeScreen = 5;
constexpr int16_t kMenuButtonFrame = 5;

// Three runs of 75 pictures turn through the three places of a row; the last rows take the rest
// in order, so every picture of the set appears.
constexpr std::array<std::array<uint16_t, 3>, kCampaignPictureRows> BuildPictureTable() {
    // Row 1 shows the turn: 11211 goes to place 1, 11287 to place 2 and 11362 to place 0. The
    // first run ends at 11284 and the second starts at 11286, so 11285 is left for row 75.
    std::array<std::array<uint16_t, 3>, kCampaignPictureRows> t{};
    for (int r = 0; r < 75; ++r) {
        t[size_t(r)][size_t(r % 3)] = uint16_t(r == 0 ? 1 : 11210 + r);
        t[size_t(r)][size_t((r + 1) % 3)] = uint16_t(11286 + r);
        t[size_t(r)][size_t((r + 2) % 3)] = uint16_t(11361 + r);
    }
    // The 54 places of the last 18 rows take 11285 and then 11433..11485, so 11433..11435, already
    // used by the third run, appear twice.
    uint16_t next = 11433;
    for (int r = 75; r < kCampaignPictureRows; ++r)
        for (int k = 0; k < 3; ++k)
            t[size_t(r)][size_t(k)] = r == 75 && k == 0 ? uint16_t(11285) : next++;
    return t;
}
constexpr auto kPictureTable = BuildPictureTable();
static_assert(kPictureTable[92][2] == 11485);

// The tally of one side in the order of the rows: decisive defeats .. decisive victories.
std::array<uint16_t, 5> Tally(int side) {
    const ScenarioRecord& s = gScenario;
    return {s.decisiveDefeats[side], s.marginalDefeats[side], s.draws[side], s.marginalVictories[side],
            s.decisiveVictories[side]};
}

// One draw picks a whole row, so its three pictures stay together, at 95, 195 and 295 below oy.
// The left and right columns draw separately and may show the same row.
void ShowPictureColumn(int32_t ox, int32_t oy, int16_t x) {
    const int16_t row = RandomBelow(kCampaignPictureRows);
    for (int k = 0; k < 3; ++k)
        ShowPicture(CampaignPictureTable[row][k], int16_t(ox + x), int16_t(oy + 95 + 100 * k));
}

// The title lines and the screen around the rows; the rows, scores and verdict come between.
void BeginSummary(bool finished, const char* runningTitle, const char* finishedTitle) {
    DrawGraphicsFile("biglcd2.shp");
    gTextLeftMargin = 230;
    SetTextInk(finished ? 14 : 13);
    const ScenarioRecord& s = gScenario;
    if (finished) {
        PrintAt(250, 95, "%s", finishedTitle);
        PrintAt(259, 105, "Here is your final score:");
    } else {
        PrintAt(268, 95, "%s", runningTitle);
        // The year counts from 1900: 84 prints as 1984 and 100 as 2000.
        if (s.year < 100)
            PrintAt(288, 105, "Date: %d/19%.2d\n", s.month, s.year);
        else
            PrintAt(288, 105, "Date: %d/20%.2d\n", s.month, s.year - 100);
    }
    SetTextInk(13);
}

void EndSummary(int32_t ox, int32_t oy) {
    PresentFrame();
    ClearHelpTexts();
    SetHelpLineArea(int(ox + 66), int(oy + 4), int(ox + 572), int(oy + 20));
    MenuOpen(&gScreenMenu, 124, 378, -1, "");
    MenuSetActive(&gScreenMenu);
    SetTextInk(10);
    MenuAddButton(&gScreenMenu, 1, 270, 400, gMenuBut1Shapes, kMenuButtonFrame, "%s", "CONTINUE");
    SetHelpText(1, "Press this button to continue");
    ShowPictureColumn(ox, oy, 50);
    ShowPictureColumn(ox, oy, 430);
    RefreshScreen();
    // Waits until the menu reports something other than -1. The id is dropped, because the button
    // and Escape both just lead on. The message queue is served on each turn so that input can
    // reach the menu.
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

// What the two screens set up and put back: panes, text state and the menu.
struct SummaryScreenState {
    int32_t ox = 0, oy = 0;
    int16_t background, margin, pane;
    // The initialisers copy the globals before the body changes them; a copy taken after the
    // changes would put back the wrong values.
    SummaryScreenState() : background(gTextBackground), margin(gTextLeftMargin), pane(gCurrentPane) {
        StopPaletteCycle();
        CentreLayoutPanes(ox, oy);
        MenuClose(&gScreenMenu);
        gCurrentPane = kWholeScreen;
        gTextBackground = -1;
    }
    // Ink is not saved but set to 10, and the palette cycle stays stopped, so a caller that needs
    // either must set it again.
    ~SummaryScreenState() {
        gTextBackground = background;
        gTextLeftMargin = margin;
        gCurrentPane = pane;
        UseFontIfLoaded(gKfFont4);
        SetTextInk(10);
    }
};

const char* const kRowLabels[5] = {"Decisive Defeats", "Marginal Defeats", "Drawn Battles",
                                   "Marginal Victories", "Decisive Victories"};

} // namespace

// Nine tens and three single rows spell out the 93 entries by hand. If kCampaignPictureRows grows,
// this list must grow too: missing entries would become zeros without an error.
const uint16_t CampaignPictureTable[kCampaignPictureRows][3] = {
#define ROW(r)                                                                                               \
    { kPictureTable[r][0], kPictureTable[r][1], kPictureTable[r][2] }
#define ROWS10(b)                                                                                            \
    ROW(b), ROW(b + 1), ROW(b + 2), ROW(b + 3), ROW(b + 4), ROW(b + 5), ROW(b + 6), ROW(b + 7), ROW(b + 8),  \
        ROW(b + 9)
    ROWS10(0),  ROWS10(10), ROWS10(20), ROWS10(30), ROWS10(40), ROWS10(50),
    ROWS10(60), ROWS10(70), ROWS10(80), ROW(90),    ROW(91),    ROW(92),
#undef ROWS10
#undef ROW
};

int16_t CampaignScore() {
    const ScenarioRecord& s = gScenario;
    int16_t score = int16_t(3 * s.decisiveVictories[0] + 2 * s.marginalVictories[0] + s.draws[0]);
    if (gCampNum == kModeUserCampaign) {
        int32_t divisor = UcGet(kUcBprDivisor);
        // A divisor of 0 means no bonus and must not reach the division.
        if (divisor != 0) {
            // A divisor of 20000 becomes 9999, so 30000 points add 3. The write changes the
            // campaign image itself, and later reads see 9999.
            if (divisor > 9999) {
                divisor = 9999;
                UcSet(kUcBprDivisor, divisor);
            }
            score = int16_t(score + gMoney / divisor);
        }
    }
    return score;
}

uint16_t PbemCampaignScore(int side) {
    if (side < 0 || side > 1) return 0;
    const std::array<uint16_t, 5> t = Tally(side);
    // A decisive result gives 5 and 1, a marginal one 4 and 2, a draw 3 and 3, so with matching
    // tallies a battle is worth 6 points between the players.
    return uint16_t(t[4] * 5 + t[3] * 4 + t[2] * 3 + t[1] * 2 + t[0]);
}

// The first level above the score decides, so the levels must rise. A level that is not above the
// one before it loses its category: with all four at 0, a score of -3 is decisively beaten and 0
// is already a decisive victory.
const char* UserCampaignVerdict(int32_t score) {
    if (score < UcGet(kUcLevelMarginalLoss)) return "- Decisively beaten";
    if (score < UcGet(kUcLevelDraw)) return "- Marginally beaten";
    if (score < UcGet(kUcLevelMarginalVictory)) return "- A draw";
    if (score < UcGet(kUcLevelDecisiveVictory)) return "- Marginal win";
    return "- Decisive victory";
}

const char* PbemCampaignVerdict(uint16_t player1, uint16_t player2) {
    if (player1 < player2) return "- Player 2 Wins!";
    if (player1 == player2) return "- A draw";
    return "- Player 1 Wins!";
}

const char* CampaignResultWord(int result) {
    static const char* const kWords[5] = {"decisive defeat", "marginal defeat", "draw", "marginal victory",
                                          "decisive victory"};
    return result >= -2 && result <= 2 ? kWords[result + 2] : "";
}

void CampaignSummaryScreen(bool finished) {
    SummaryScreenState screen;
    const int16_t score = CampaignScore();
    BeginSummary(finished, "CAMPAIGN SUMMARY\n", "THE CAMPAIGN IS FINISHED !!");
    const ScenarioRecord& s = gScenario;
    const std::array<uint16_t, 5> tally = Tally(0);
    // Tally and kRowLabels share one order, worst to best, so one index serves both. The rows fill
    // 144..184 and the battle count follows at 194.
    for (int k = 0; k < 5; ++k) {
        PrintAt(230, int16_t(144 + 10 * k), "%s", kRowLabels[k]);
        PrintAt(400, int16_t(144 + 10 * k), "%d", tally[size_t(k)]);
    }
    PrintAt(230, 194, "Battles Fought");
    PrintAt(400, 194, "%d", s.battlesFought);
    PrintAt(230, 245, "Campaign Score");
    PrintAt(350, 245, "%d", score);
    PrintAt(230, 255, "Last Result:");
    PrintAt(330, 255, "%s", CampaignResultWord(s.lastResult[0]));
    // The verdict needs the levels stored in a user campaign, so a generated campaign ends without
    // one.
    if (finished && gCampNum == kModeUserCampaign) {
        PrintAt(230, 265, "Campaign Result");
        PrintAt(340, 265, "%s", UserCampaignVerdict(score));
    }
    EndSummary(screen.ox, screen.oy);
}

void PbemCampaignSummaryScreen(bool finished) {
    UseFontIfLoaded(gKfFont4);
    SummaryScreenState screen;
    const uint16_t p1 = PbemCampaignScore(0), p2 = PbemCampaignScore(1);
    BeginSummary(finished, "PBEM CAMPAIGN SUMMARY", "THE PBEM CAMPAIGN IS FINISHED !!");
    const ScenarioRecord& s = gScenario;
    const std::array<uint16_t, 5> a = Tally(0), b = Tally(1);
    for (int k = 0; k < 5; ++k) {
        PrintAt(230, int16_t(144 + 10 * k), "%s", k == 0 ? "Decisive Defeats (P1/P2)" : kRowLabels[k]);
        PrintAt(390, int16_t(144 + 10 * k), "%d / %d", a[size_t(k)], b[size_t(k)]);
    }
    PrintAt(230, 194, "Battles Fought");
    PrintAt(390, 194, "%d", s.battlesFought);
    PrintAt(230, 214, "Campaign Score  [Player 1] :");
    PrintAt(390, 214, "%d", p1);
    PrintAt(230, 224, "Campaign Score  [Player 2] :");
    PrintAt(390, 224, "%d", p2);
    PrintAt(230, 234, "Last Result [Player 1] :");
    PrintAt(330, 234, "%s", CampaignResultWord(s.lastResult[0]));
    PrintAt(230, 244, "Last Result [Player 2] :");
    PrintAt(330, 244, "%s", CampaignResultWord(s.lastResult[1]));
    if (finished) {
        PrintAt(230, 254, "Campaign Result");
        PrintAt(340, 254, "%s", PbemCampaignVerdict(p1, p2));
    }
    EndSummary(screen.ox, screen.oy);
}
