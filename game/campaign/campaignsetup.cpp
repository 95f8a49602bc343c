/*
 * Runs the campaign set-up screen in two forms, generated and PBEM, which share one loop and
 * differ by a constant Variant. RunSetupScreen fills the starting values, then each pass draws if
 * needed, polls the menu and hands the button id to Act, which changes the state and asks for a
 * redraw. Dates, battle count and difficulty wait in SetupState until Continue copies them into
 * gScenario, while the players' nations and the location are changed directly in globals. The
 * functions at the end also give the flags, names and date step that follow from those choices.
 */
#include "game/campaign/campaignsetup.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/campaign/campaigndates.h"
#include "game/common/battlestate.h"
#include "game/common/gamemodes.h"
#include "game/common/gamestate.h"
#include "game/common/nations.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/files/pbem.h"
#include "game/forces/nationcodes.h"
#include "game/menus/prefscreen.h"
#include "game/setup/locationtable.h"
#include "game/setup/nations.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/settings.h"
#include "game/shell/text.h"

namespace {

constexpr int kWholeScreen = 5;
// Value of locationRow for the default map. It lies above the choices 0 to 4, so LocationName
// gives null for it and Draw falls back to its own label.
constexpr uint16_t kNoCampaignLocation = 999;
constexpr int16_t kFirstLocationRow = 126;

enum : int16_t {
    // Act tests ids 2 to 93 as grid flags before anything else, so the controls here must stay
    // outside that range.
    kPlayerFlagFirst = 1000,
    kLocation = 2000,
    kPreferences = 197,
    kExit = 198,
    kContinue = 199,
    kBattlesUp = 300,
    kBattlesDown = 301,
    kBattlesUpTen = 302,
    kBattlesDownTen = 303,
    kDifficultyUp = 400,
    kDifficultyDown = 401,
};

// Frames of "battle.shp".
enum : int16_t {
    kButtonFrame = 8,
    kSmallBoxFrame = 274,
    kUpArrowFrame = 275,
    kDownArrowFrame = 280,
    kWideBoxFrame = 292,
};

constexpr uint8_t kLabelInk = 242;
constexpr uint8_t kValueInk = 13;

// Doubled per cent signs: the labels are drawn as formats.
const char* const kDifficultyLabels[7] = {
    "Easiest (repair +20%%)", "Easier (repair +10%%)", "Easy (repair +5%%)",    "Normal",
    "Hard (repair -5%%)",     "Harder (repair -10%%)", "Hardest (repair -20%%)"};

// Croatia's period is unrestricted, but its flag waits for its independence.
constexpr CampaignDateRange kCroatiaFlagWindow = {6, 91, 12, 120};
constexpr int16_t kCroatia = 60;

// Starting values of one form of the screen. Four nations are given even for two players, because
// Continue copies four. The limits on the battle count are not here but in Act.
struct Variant {
    bool pbem;
    int players;
    int16_t nations[4];
    CampaignDateRange dates;
    int16_t battles;
    const char* title;
};
// Dates run start month, start year, end month, end year, with years counted from 1900: April 1976
// to September 1976. With 10 battles that makes a date step of 5 * 100 / 10 = 50.
constexpr Variant kGenerated = {false, 4, {11, 7, 12, 30}, {4, 76, 9, 76}, 10, "CAMPAIGN SET UP"};
constexpr Variant kPbem = {true, 2, {7, 11, 11, 11}, {5, 74, 6, 74}, 3, "PBEM CAMPAIGN SET UP"};

// State of one visit to the screen. redraw starts true so that the menu is built before the first
// poll; done ends the loop, and started tells CONTINUE from EXIT.
struct SetupState {
    const Variant* v;
    int selected = 0;
    CampaignDateRange dates{};
    int16_t battles = 0;
    int8_t difficulty = 0;
    bool redraw = true, done = false, started = false;
    int32_t ox = 0, oy = 0;
};

const char* MonthName(int month) {
    return CampaignMonthName(month);
}

void Label(int16_t x, int16_t y, const uint8_t* font, uint8_t ink, const char* text) {
    UseFontIfLoaded(font);
    SetTextInk(ink);
    PrintAt(x, y, "%s", text);
}

void Frame(int16_t frame, int16_t x, int16_t y) {
    DrawShapeFrame(gPanes[kWholeScreen], gScreenShapes, frame, x, y);
}

void Arrow(int16_t id, int16_t x, int16_t y, bool up, const char* help) {
    MenuAddButton(&gScreenMenu, id, x, y, gScreenShapes, up ? kUpArrowFrame : kDownArrowFrame, "%s", "");
    SetHelpText(id, "%s", help);
}

void TextButton(int16_t id, int16_t y, const char* label) {
    MenuAddButton(&gScreenMenu, id, 477, y, gScreenShapes, kButtonFrame, "%s", label);
    MenuSetItemDrawHook(&gScreenMenu, id, UseSharedInkTextColours);
}

// Choices 0 to 4 are rows 126 to 130 of the location table. Callers must handle the null for any
// other value.
const char* LocationName(uint16_t choice) {
    return choice <= 4 ? LocationDefaultName(kFirstLocationRow + choice) : nullptr;
}

// The date "%s 19%d" before 2000 and "%s 20%.2d" from 2000 on, centred in the box.
void DrawDate(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t month, int16_t year) {
    UseFontIfLoaded(gFont1);
    SetTextInk(kValueInk);
    // Year 86 prints as 1986; year 105 becomes 5 and is padded to two digits, giving 2005.
    if (year < 100)
        PrintCentred(x0, y0, x1, y1, "%s 19%d", MonthName(month), year);
    else
        PrintCentred(x0, y0, x1, y1, "%s 20%.2d", MonthName(month), year - 100);
}

// A date's box and its six arrows: month at the left, decade and year at the right.
struct DateButtons {
    // Both callers fill this by position, so the order of the members decides which arrow gets
    // which id.
    int16_t nextMonth, prevMonth, nextDecade, prevDecade, nextYear, prevYear;
};
// y places the box and arrows, while textY0 and textY1 bound the area in which the date is
// centred; the three must move together.
void DrawDateBox(int16_t y, int16_t textY0, int16_t textY1, int16_t month, int16_t year,
                 const DateButtons& b) {
    Frame(kWideBoxFrame, 309, y);
    DrawDate(265, textY0, 460, textY1, month, year);
    Arrow(b.nextMonth, 297, y, true, "Next Month");
    Arrow(b.prevMonth, 297, int16_t(y + 12), false, "Previous Month");
    Arrow(b.nextDecade, 417, y, true, "Next Decade");
    Arrow(b.prevDecade, 417, int16_t(y + 12), false, "Previous Decade");
    Arrow(b.nextYear, 429, y, true, "Next Year");
    Arrow(b.prevYear, 429, int16_t(y + 12), false, "Previous Year");
}

// The grid's columns stand at x 50 + 45 k here, every cell on its column (the battle set-up's grid
// has one flag a pixel off).
int16_t ColumnX(int16_t x) {
    // Adding 22, half a column, before the division rounds to the nearest column: x 94 gives 66 /
    // 45 = 1 and x 96 gives 68 / 45 = 1, both ending at 95.
    return int16_t(50 + 45 * ((x - 50 + 22) / 45));
}

// Only nations whose period suits the campaign dates get a button, so the grid must be rebuilt
// when a date changes. FlagButtonId makes the id that Act turns back into a nation.
void AddFlagGrid(const CampaignDateRange& d) {
    for (const FlagCell& c : kFlagGrid) {
        const int16_t id = FlagButtonId(c.code);
        if (CampaignFlagShown(c.code, d.startMonth, d.startYear, d.endMonth, d.endYear))
            MenuAddButton(&gScreenMenu, id, ColumnX(c.x), c.y, gScreenShapes,
                          int16_t(NationFlagFrame(c.code, 1)), "%s", "");
    }
    // Every flag's help text, a hidden flag's too.
    for (const FlagCell& c : kFlagGrid)
        SetHelpText(FlagButtonId(c.code), "%s", CampaignFlagName(c.code));
}

// Rebuilds the whole screen from the state, not just the part that changed. It also writes to
// gScenario, so it is more than a painter.
void Draw(SetupState& st) {
    const Variant& v = *st.v;
    ScenarioRecord& s = gScenario;
    if (v.pbem) {
        // PBEM shows two player flags; the other two nations follow player 2, so the four that
        // Continue copies are all current.
        gCampaignPlayerNation[2] = gCampaignPlayerNation[3] = gCampaignPlayerNation[1];
        // Clears the bytes from battlesPlanned up to, but not including, battleMenLost, so the
        // member order of ScenarioRecord decides what is wiped. This happens at every redraw,
        // which is why the battle count is held in SetupState until CONTINUE.
        std::memset(&s.battlesPlanned, 0,
                    offsetof(ScenarioRecord, battleMenLost) - offsetof(ScenarioRecord, battlesPlanned));
    } else {
        gCompSide = 1;
    }
    // Some flags change with the date: the grid shows those of the campaign's start.
    s.month = uint8_t(st.dates.startMonth);
    // Month and year must be set before AddFlagGrid and the player flags ask for their frames.
    s.year = uint8_t(st.dates.startYear);
    MenuSetActive(&gScreenMenu);
    // The flags, boxes, arrows and text buttons below all take their frames from gScreenShapes, so
    // the load comes before them.
    LoadShapeFile("battle.shp");
    DrawGraphicsFile("BIGLCD2.SHP");
    gTextBackground = -1;
    ClearHelpTexts();
    // The centring offset is added by hand here; the other coordinates in this function leave it
    // out, as CentreLayoutPanes was given it for the panes.
    SetHelpLineArea(int(st.ox + 66), int(st.oy + 4), int(st.ox + 572), int(st.oy + 20));
    gCurrentPane = kWholeScreen;
    MenuOpen(&gScreenMenu, 110, 330, -1, "");

    AddFlagGrid(st.dates);
    Label(250, 280, gKfFont1, 14, v.title);

    static constexpr int16_t kFlagX[4] = {40, 90, 90, 90}, kFlagY[4] = {320, 320, 360, 400};
    static const char* const kPlayerLabels[4] = {"PLAYER 1", "PLAYER 2", "PLAYER 3", "PLAYER 4"};
    for (int p = 0; p < v.players; ++p) {
        const int16_t id = int16_t(kPlayerFlagFirst + p);
        const int16_t nation = gCampaignPlayerNation[p];
        MenuAddButton(&gScreenMenu, id, kFlagX[p], kFlagY[p], gScreenShapes,
                      int16_t(NationFlagFrame(uint16_t(nation), 1)), "%s", "");
        // The menu is opened afresh on each draw, so the pressed look has to be put back from
        // st.selected. This is the player who gets the next flag clicked in the grid.
        if (p == st.selected) {
            MenuSetItemState(&gScreenMenu, id, kItemPressed);
            MenuSetItemSelected(&gScreenMenu, id, 1);
            MenuRedrawItem(&gScreenMenu, id, 0);
        }
        SetHelpText(id, "Set player %d nationality (%s)", p + 1, NationName(nation));
        Label(kFlagX[p], int16_t(kFlagY[p] - 10), gFont1, 10, kPlayerLabels[p]);
    }

    // The player captions left gFont1 in use, and TextButton chooses no font itself.
    UseFontIfLoaded(gKfFont1);
    const char* place = LocationName(s.locationRow);
    TextButton(kLocation, 310, place ? place : "DEFAULT MAP");
    SetHelpText(kLocation, "Battle location is : %s", place ? place : "Default Map");
    UseFontIfLoaded(gKfFont1);
    TextButton(kPreferences, 345, "PREFERENCES");
    SetHelpText(kPreferences, "Go to the Preference Menu");
    TextButton(kExit, 380, "EXIT");
    SetHelpText(kExit, "Cancel this campaign");
    TextButton(kContinue, 415, "CONTINUE");
    SetHelpText(kContinue, "Start this campaign");

    Label(335, 310, gKfFont4, kLabelInk, "START DATE");
    DrawDateBox(325, 305, 370, st.dates.startMonth, st.dates.startYear,
                {kStartNextMonth, kStartPrevMonth, kStartNextDecade, kStartPrevDecade, kStartNextYear,
                 kStartPrevYear});
    Label(337, 370, gKfFont4, kLabelInk, "END DATE");
    DrawDateBox(385, 365, 430, st.dates.endMonth, st.dates.endYear,
                {kEndNextMonth, kEndPrevMonth, kEndNextDecade, kEndPrevDecade, kEndNextYear, kEndPrevYear});

    Label(175, 370, gKfFont4, kLabelInk, "BATTLES");
    Frame(kSmallBoxFrame, 179, 385);
    // PBEM has no arrows for steps of ten, and Act ignores their ids there as well.
    if (v.pbem) {
        Arrow(kBattlesUp, 211, 386, true, "Increase number of battles.");
        Arrow(kBattlesDown, 211, 398, false, "Decrease number of battles.");
    } else {
        Arrow(kBattlesUp, 211, 386, true, "Increase number of battles by 1.");
        Arrow(kBattlesDown, 211, 398, false, "Decrease number of battles by 1.");
        Arrow(kBattlesUpTen, 166, 386, true, "Increase number of battles by 10.");
        Arrow(kBattlesDownTen, 166, 398, false, "Decrease number of battles by 10.");
    }
    UseFontIfLoaded(gKfFont4);
    SetTextInk(kValueInk);
    PrintCentred(172, 388, 215, 407, "%d", st.battles);

    Label(164, 310, gKfFont4, kLabelInk, "DIFFICULTY LEVEL");
    Frame(kWideBoxFrame, 152, 323);
    Arrow(kDifficultyUp, 260, 324, true, "Increase campaign difficulty level");
    Arrow(kDifficultyDown, 260, 336, false, "Decrease campaign difficulty level");
    if (st.difficulty < -3 || st.difficulty > 3) st.difficulty = 0;
    UseFontIfLoaded(gKfFont4);
    SetTextInk(kValueInk);
    PrintCentred(152, 323, 258, 347, DifficultyLabel(st.difficulty));

    RefreshScreenForPane(kWholeScreen);
}

// Commits the choices to gScenario. The start date goes in twice, as the campaign's start and as
// the current month and year; the location is already there because Act writes it directly.
void Continue(SetupState& st) {
    ScenarioRecord& s = gScenario;
    s.battlesPlanned = st.battles;
    s.campaignFlag = st.difficulty;
    for (int i = 0; i < 4; ++i)
        s.campaignNations[i] = gCampaignPlayerNation[i];
    s.startMonth = st.dates.startMonth;
    s.month = uint8_t(st.dates.startMonth);
    s.startYear = st.dates.startYear;
    s.year = uint8_t(st.dates.startYear);
    s.endMonth = st.dates.endMonth;
    s.endYear = st.dates.endYear;
    s.dateStep = CampaignDateStep(st.dates.startMonth, st.dates.startYear, st.dates.endMonth,
                                  st.dates.endYear, st.battles);
    s.dateStepCarry = 0;
    if (st.v->pbem) s.setupDone = 5;
    st.started = st.done = true;
}

// Tries the id as a grid flag, a player flag, a date arrow and then a fixed control. Cases that
// break out of the switch share the redraw at the end; those that return either set it themselves
// or need none.
void Act(SetupState& st, int id) {
    const Variant& v = *st.v;
    // Ids outside the grid's range give -1, and a result of zero or less is treated as no flag, so
    // the id goes on to the later tests.
    const int16_t flagNation = id >= 2 && id <= 93 ? NationOfFlagButton(int16_t(id)) : int16_t(-1);
    if (flagNation > 0) {
        gCampaignPlayerNation[st.selected] = flagNation;
        st.redraw = true;
        return;
    }
    // The upper bound follows the variant: ids 1000 to 1003 for four players, 1000 and 1001 for
    // PBEM.
    if (id >= kPlayerFlagFirst && id < kPlayerFlagFirst + v.players) {
        st.selected = id - kPlayerFlagFirst;
        st.redraw = true;
        return;
    }
    // The redraw does more than show the new date, since AddFlagGrid chooses its flags by the
    // changed range.
    if (StepCampaignDate(int16_t(id), v.pbem, st.dates)) {
        st.redraw = true;
        return;
    }
    // Limits for the single steps: 3 to 21 battles in PBEM, 5 to 200 otherwise.
    const int16_t top = v.pbem ? 21 : 200, bottom = v.pbem ? 3 : 5;
    switch (id) {
    case kLocation: {
        const uint16_t location = gScenario.locationRow;
        // One button cycles through the choices: 999, 0, 1, 2, 3, 4 and back to 999.
        gScenario.locationRow = location == kNoCampaignLocation ? 0
                                : location >= 4                 ? kNoCampaignLocation
                                                                : uint16_t(location + 1);
        break;
    }
    case kPreferences:
        PreferencesScreen(1, 1);
        // The preferences screen has drawn over this one, so the background is laid again before
        // the full redraw.
        DrawTiledBackground(0);
        break;
    case kExit:
        st.done = true;
        return;
    case kContinue:
        Continue(st);
        return;
    case kBattlesUp:
        if (st.battles < top) ++st.battles;
        break;
    case kBattlesDown:
        if (st.battles > bottom) --st.battles;
        break;
    case kBattlesUpTen:
        // 190 is the last count that can take ten more without passing 200; from 191 up the button
        // changes nothing.
        if (!v.pbem && st.battles <= 190) st.battles = int16_t(st.battles + 10);
        break;
    case kBattlesDownTen:
        // 16 is the lowest count that moves, to 6; the last step down to 5 needs the single arrow.
        if (!v.pbem && st.battles > 15) st.battles = int16_t(st.battles - 10);
        break;
    case kDifficultyUp:
        if (st.difficulty < 3) ++st.difficulty;
        break;
    case kDifficultyDown:
        if (st.difficulty > -3) --st.difficulty;
        break;
    default:
        return; // Escape and every other id change nothing
    }
    st.redraw = true;
}

// Returns true after CONTINUE and false after EXIT. Every entry starts from the variant's values,
// so choices of an earlier visit are not kept, and the clean-up below the loop runs for both ways
// out.
bool RunSetupScreen(const Variant& v) {
    SetupState st;
    st.v = &v;
    GetCentringOffset(st.ox, st.oy);
    MenuClearActive();
    ClearMouseButtons();
    ClearHelpTexts();
    // Read before the assignments below, so those stand whatever the settings hold.
    ReadGameSettings();
    for (int i = 0; i < 4; ++i)
        gCampaignPlayerNation[i] = v.nations[i];
    st.dates = v.dates;
    st.battles = v.battles;
    gScenario.locationRow = kNoCampaignLocation;
    // Draw sets the text background to -1; the caller's value is put back after the loop.
    const int16_t savedBackground = gTextBackground;
    // PBEM clears the computer's play, buy and deploy flags for both sides; a generated campaign
    // sets them for side 1 only.
    if (v.pbem) {
        gCompSide = 2;
        gComputerPlayer[0] = gComputerPlayer[1] = 0;
        gCompBuy[0] = gCompBuy[1] = 0;
        gCompDeploy[0] = gCompDeploy[1] = 0;
    } else {
        gCompSide = 1;
        gComputerPlayer[0] = 0;
        gComputerPlayer[1] = 1;
        gCompBuy[0] = 0;
        gCompBuy[1] = 1;
        gCompDeploy[0] = 0;
        gCompDeploy[1] = 1;
    }
    CentreLayoutPanes(st.ox, st.oy);

    while (!st.done) {
        ServeMessageQueue();
        // Drawing comes before the poll because the buttons exist only once Draw has added them.
        if (st.redraw) {
            Draw(st);
            st.redraw = false;
        }
        ReseedFromClock();
        const int id = MenuPoll(true);
        UpdateHelpLine(0, false);
        Act(st, id);
        PresentFrame();
    }

    if (!v.pbem) {
        // A generated campaign drops any user campaign held in memory, even when the player leaves
        // by EXIT. PBEM leaves it alone.
        std::memset(gUserCampaignImage, 0, sizeof gUserCampaignImage);
        gUsrCampNum = 0;
    }
    ClearMouseButtons();
    MenuClose(&gScreenMenu);
    MenuClearActive();
    gCurrentPane = kWholeScreen;
    // Copied after the loop, so the values are those in force when the screen closes.
    gEmail.compSide = gCompSide;
    gEmail.computerPlayer[0] = gComputerPlayer[0];
    gEmail.computerPlayer[1] = gComputerPlayer[1];
    gEmail.controlSet = 1;
    gTextBackground = savedBackground;
    UseFontIfLoaded(gKfFont4);
    SetTextInk(10);
    DrawTiledBackground(0);
    return st.started;
}

} // namespace

// Maps -3 to 3 onto the seven labels, so 1 gives index 4, the first "Hard" one; anything outside
// reads as "Normal". The result must go to a print call as its format, or the per cent signs come
// out doubled.
const char* DifficultyLabel(int difficulty) {
    if (difficulty < -3 || difficulty > 3) difficulty = 0;
    return kDifficultyLabels[difficulty + 3];
}

// Gives the time between battles in hundredths of a month. April 1976 to September 1986 is 125
// months, so 20 battles give 12500 / 20 = 625, or six and a quarter months each. The division
// drops any remainder: one month over 3 battles gives 33.
int16_t CampaignDateStep(int16_t startMonth, int16_t startYear, int16_t endMonth, int16_t endYear,
                         int16_t battles) {
    const int months = (endYear - startYear) * 12 + (endMonth - startMonth);
    // An empty or reversed range gives 0, and the test on battles also keeps the division from
    // meeting zero.
    if (months <= 0 || battles <= 0) return 0;
    return int16_t(months * 100 / battles);
}

bool CampaignFlagShown(int16_t nation, int16_t startMonth, int16_t startYear, int16_t endMonth,
                       int16_t endYear) {
    CampaignDateRange w;
    if (nation == kCroatia)
        w = kCroatiaFlagWindow;
    else
        NationDateWindow(nation, w.startMonth, w.startYear, w.endMonth, w.endYear);
    // The nation's window goes first and the campaign's range second. Both are plain month and
    // year numbers, so swapping the groups would still compile.
    return DateRangeInWindow(w.startMonth, w.startYear, w.endMonth, w.endYear, startMonth, startYear,
                             endMonth, endYear);
}

const char* CampaignFlagName(int16_t nation) {
    // Names of the campaign grid that differ from the battle grid's, some padded to 17 characters.
    static const struct {
        int16_t nation;
        const char* name;
    } kOwn[] = {
        {11, "Soviet Union"},      {1, "Egypt            "},  {3, "Syria            "},
        {4, "Israel           "},  {8, "PLO              "},  {9, "Jordan           "},
        {10, "Iran             "}, {17, "Iraq             "}, {21, "Taiwan           "},
        {22, "Mujadeen         "}, {23, "North Vietnam    "}, {24, "South Vietnam    "},
        {25, "Pakistan         "}, {26, "Afghanistan      "},
    };
    // Searched before the grid, because a nation listed here would otherwise get the grid's name
    // for it.
    for (const auto& o : kOwn)
        if (o.nation == nation) return o.name;
    for (const FlagCell& c : kFlagGrid)
        if (c.code == nation) return c.name;
    // An unknown nation gets an empty string rather than null, so the result can go straight to a
    // "%s".
    return "";
}

// True means that gScenario holds the full set-up. After false its month, year and location may
// still have changed, since Draw and Act write them as the player goes.
bool CampaignSetupScreen() {
    return RunSetupScreen(kGenerated);
}

bool PbemCampaignSetupScreen() {
    return RunSetupScreen(kPbem);
}
