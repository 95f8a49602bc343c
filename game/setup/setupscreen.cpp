/*
 * Runs the screen on which a battle is set up: nations, missions, date, map type, water,
 * visibility, and who plays, buys and deploys. BattleSetupScreen sets defaults, then loops: Redraw
 * rebuilds the menu from the current state, MenuPoll returns an id, and Act applies it and asks
 * for another redraw. The choices live partly in a local SetupState, which drives the drawing, and
 * partly in gScenario and other globals, which outlast the screen, so the two must stay in step.
 * On leaving, KeepChoices stores both halves, and RestoreChoices puts them back when
 * gBattleSetupAsLeft asks for it.
 */
#include "game/setup/setupscreen.h"

#include <algorithm>

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/nations.h"
#include "game/common/prefs.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/files/pbem.h"
#include "game/forces/nationcodes.h"
#include "game/map/mapgen.h"
#include "game/menus/prefscreen.h"
#include "game/setup/battleloc.h"
#include "game/setup/nations.h"
#include "game/setup/newbattle.h"
#include "game/setup/setupstate.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/settings.h"
#include "game/shell/text.h"
#include "platform/winsys/winsys.h"

namespace {

constexpr int kWholeScreen = 5;

// Button ids.
enum : int16_t {
    kPlayer1Flag = 1000,
    kPlayer2Flag = 1001,
    // First of five consecutive ids, 170 to 174; the offset from it is the mission choice, 0 to 4.
    kMissionFirst = 170,
    // The two switches of a row lie two ids apart, since DrawSwitchRow adds 2 * p and Act divides
    // the difference by 2 to get the player back.
    kPlaySwitch1 = 180,
    kPlaySwitch2 = 182,
    kBuySwitch1 = 380,
    kBuySwitch2 = 382,
    kDeploySwitch1 = 480,
    kDeploySwitch2 = 482,
    kRandomMap = 150,
    // Must stay kRandomMap + 1: Act stores id - kRandomMap in gCustomMap, and Redraw adds that
    // flag back to find the pressed button.
    kCustomMap = 151,
    kMapSize = 209,
    kPreferences = 197,
    kExit = 198,
    kContinue = 199,
    kPrevMonth = 201,
    kNextMonth = 202,
    kPrevDecade = 237,
    kNextDecade = 238,
    kPrevYear = 239,
    kNextYear = 240,
    kVisibilityUp = 1900,
    kVisibilityDown = 1901,
    kWaterUp = 1902,
    kWaterDown = 1903,
};

// Frames of the screen's shape set.
enum : int16_t {
    // Frames 1 to 5, between this one and kSwitchHuman, are the five mission pictures, drawn as
    // st.mission + 1.
    kPictureFrame = 0,
    kSwitchHuman = 6,
    kSwitchComputer = 7,
    kButtonFrame = 8,
    kSmallButtonFrame = 258,
    kValueBoxFrame = 274,
    kUpArrowFrame = 275,
    kDownArrowFrame = 280,
    // This frame and the next are a pair: the selected player gets 289 and the other gets 290.
    kSelectedMarkFrame = 289,
    kWideBoxFrame = 292,
};

constexpr uint8_t kHeadingInk = 240;

const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
// Indexed by the water choice; the clamp to 0..3 in Act must match the number of names here.
const char* const kWaterNames[4] = {"NO MAJOR WATER", "WIDE RIVER (N to S)", "BEACH", "WIDE RIVER (Random)"};
const char* const kMissionCaptions[5] = {"PLAYER 2 ASSAULTS PLAYER 1", "PLAYER 2 ADVANCES",
                                         "MEETING ENGAGEMENT", "PLAYER 1 ADVANCES",
                                         "PLAYER 1 ASSAULTS PLAYER 2"};
// Turns the play word into gCompSide: 0 (both human) gives 2, 1 (the computer has player 1) gives
// 0, 2 (it has player 2) gives 1, and 3 (it has both) gives 3.
constexpr uint16_t kCompSideOfPlayWord[4] = {2, 0, 1, 3};

struct Zone {
    int16_t x0, y0, x1, y1;
};
// Side by side across the mission picture, from left to right in the same order as
// kMissionCaptions and the pairs in MissionsOfChoice; reordering one means reordering them all.
constexpr Zone kMissionZones[5] = {{233, 268, 267, 298},
                                   {268, 268, 301, 298},
                                   {302, 268, 335, 298},
                                   {336, 268, 371, 298},
                                   {372, 268, 403, 298}};

// The screen's own state while it is open.
struct SetupState {
    int selected = 0; // the player whose flag the grid sets
    // The defaults of play, buy, deploy and mission repeat what BattleSetupScreen writes to the
    // globals; if they differed, the first drawing would show something other than what the battle
    // gets.
    uint8_t play = 2; // bit 0: the computer takes player 1; bit 1: player 2
    uint8_t buy = 2;
    uint8_t deploy = 2;
    int mission = 2; // the choice of the mission picture
    int water = 0;   // the water choice shown
    // Offset of the centred layout, filled in by CentreLayoutPanes; the help line's area is placed
    // with it.
    int32_t dx = 0, dy = 0;
};

const char* MonthName(int month) {
    // A month outside 1 to 12 gives "?" rather than an index outside the table.
    return month >= 1 && month <= 12 ? kMonthNames[month - 1] : "?";
}

const char* ControlName(uint8_t word, int player) {
    // With word 2, player 0 reads as Human and player 1 as Computer.
    return (word >> player) & 1 ? "Computer" : "Human";
}

bool SideAssaults() {
    return gScenario.mission[0] == kMissionAssault || gScenario.mission[1] == kMissionAssault;
}

void Heading(int16_t x, int16_t y, const char* text, uint8_t ink = kHeadingInk) {
    // The font and ink stay set after the heading, so text that follows must choose its own unless
    // it wants these.
    UseFontIfLoaded(gFont1);
    SetTextInk(ink);
    PrintAt(x, y, "%s", text);
}

void Frame(int16_t frame, int16_t x, int16_t y) {
    DrawShapeFrame(gPanes[kWholeScreen], gScreenShapes, frame, x, y);
}

void ArrowButton(int16_t id, int16_t x, int16_t y, bool up) {
    MenuAddButton(&gScreenMenu, id, x, y, gScreenShapes, up ? kUpArrowFrame : kDownArrowFrame, "%s", "");
}

// One row of Human/Computer switches: each player's picture with a hot zone over it, down to the
// row's bottom for that player.
void DrawSwitchRow(uint8_t word, int16_t y, int16_t bottom1, int16_t bottom2, int16_t id1,
                   const char* helpFormat) {
    for (int p = 0; p < 2; ++p) {
        const int16_t x = p == 0 ? 233 : 332;
        const int16_t id = int16_t(id1 + 2 * p);
        // For example, word 2 and p = 1 give (2 >> 1) & 1 = 1, so the computer's picture is drawn
        // at x 332 with id id1 + 2.
        Frame((word >> p) & 1 ? kSwitchComputer : kSwitchHuman, x, y);
        MenuAddHotZone(&gScreenMenu, id, x, y, int16_t(x + 70), p == 0 ? bottom1 : bottom2);
        // The format must take two strings, the controller first and then the nation.
        SetHelpText(id, helpFormat, ControlName(word, p), NationName(gScenario.nation[p]));
    }
}

void Redraw(SetupState& st) {
    ScenarioRecord& s = gScenario;
    // Recomputed at every redraw. A flipped play switch always asks for a redraw, and that comes
    // before the next poll, so the value is current when the screen is left.
    gCompSide = kCompSideOfPlayWord[st.play & 3];
    MenuSetActive(&gScreenMenu);
    LoadShapeFile("Battle.shp");
    gTextBackground = -1;

    // Help texts and menu items are built afresh on each redraw because their wording and the set
    // of items depend on the choices; the water arrows, for instance, are present only with an
    // assault.
    ClearHelpTexts();
    SetHelpLineArea(int(st.dx + 66), int(st.dy + 4), int(st.dx + 572), int(st.dy + 20));
    gCurrentPane = kWholeScreen;
    MenuOpen(&gScreenMenu, 110, 330, -1, "");
    // The background picture goes down before the rest, which is drawn over it.
    Frame(kPictureFrame, 0, 0);
    UpdateHelpLine(0, false);

    AddNationFlagGrid(&gScreenMenu, gScreenShapes, true);

    MenuAddButton(&gScreenMenu, kPlayer1Flag, 233, 310, gScreenShapes,
                  int16_t(NationFlagFrame(s.nation[0], 1)), "%s", "");
    MenuAddButton(&gScreenMenu, kPlayer2Flag, 361, 310, gScreenShapes,
                  int16_t(NationFlagFrame(s.nation[1], 1)), "%s", "");
    SetHelpText(kPlayer1Flag, "Set player 1 nationality (%s)", NationName(s.nation[0]));
    SetHelpText(kPlayer2Flag, "Set player 2 nationality (%s)", NationName(s.nation[1]));
    // With player 1 selected the marks are frames 289 and 290 from left to right; with player 2
    // selected they are 290 and 289.
    Frame(int16_t(kSelectedMarkFrame + st.selected), 233, 300);
    Frame(int16_t(kSelectedMarkFrame + 1 - st.selected), 361, 300);

    Heading(247, 341, "PLAYER 1");
    Heading(347, 341, "PLAYER 2");
    DrawSwitchRow(st.play, 350, 377, 377, kPlaySwitch1, "%s %s, press to change");
    Heading(247, 380, "PURCHASE");
    Heading(346, 380, "PURCHASE");
    DrawSwitchRow(st.buy, 389, 416, 416, kBuySwitch1, "%s Purchase %s");
    Heading(252, 418, "DEPLOY");
    Heading(351, 418, "DEPLOY");
    DrawSwitchRow(st.deploy, 426, 452, 453, kDeploySwitch1, "%s Deploy %s");

    Heading(103, 331, "MAP TYPE");
    UseFontIfLoaded(gKfFont1);
    SetTextInk(10);
    MenuAddButton(&gScreenMenu, kCustomMap, 52, 341, gScreenShapes, kSmallButtonFrame, "%s", "Custom");
    MenuSetItemDrawHook(&gScreenMenu, kCustomMap, UseSwappedTextColours);
    SetHelpText(kCustomMap, "Use a Custom Battle Map");
    MenuAddButton(&gScreenMenu, kRandomMap, 132, 341, gScreenShapes, kSmallButtonFrame, "%s", "Random");
    MenuSetItemDrawHook(&gScreenMenu, kRandomMap, UseSwappedTextColours);
    SetHelpText(kRandomMap, "Use a Random Generated Battle Map");
    // Gives 150 for a random map and 151 for a custom one, the id of the button to show pressed.
    const int16_t mapType = int16_t(kRandomMap + (gCustomMap ? 1 : 0));
    MenuSetItemState(&gScreenMenu, mapType, kItemPressed);
    MenuSetItemSelected(&gScreenMenu, mapType, 1);
    MenuRedrawItem(&gScreenMenu, mapType, 0);

    Heading(465, 288, "BATTLE DATE");
    Heading(109, 280, "MAP SIZE");
    UseFontIfLoaded(gKfFont1);
    SetTextInk(10);
    // Height comes before width, as in the help text: a map 60 wide and 40 high reads 40x60.
    MenuAddButton(&gScreenMenu, kMapSize, 94, 290, gScreenShapes, kSmallButtonFrame, "%dx%d", int(gMaxY),
                  int(gMaxX));
    MenuSetItemDrawHook(&gScreenMenu, kMapSize, UseSwappedTextColours);
    SetHelpText(kMapSize, "MAP SIZE = %d High by %d Wide.  Press to change these numbers in Preferences.",
                int(gMaxY), int(gMaxX));

    // Water is offered only when one side assaults, which is the case for mission choices 0 and 4.
    if (SideAssaults()) {
        Heading(85, 385, "WATER CONDITIONS");
        Frame(kWideBoxFrame, 73, 400);
        SetTextInk(13);
        // Printed in gFont1, which the heading above left selected; only the ink is changed.
        PrintCentred(28, 315, 228, 510, "%s", kWaterNames[st.water]);
        ArrowButton(kWaterUp, 181, 402, true);
        ArrowButton(kWaterDown, 181, 414, false);
        SetHelpText(kWaterUp, "current setting is %s, press to increment", kWaterNames[st.water]);
        SetHelpText(kWaterDown, "current setting is %s, press to decrement", kWaterNames[st.water]);
    }

    Heading(292, 300, "VISIBILITY", 11);
    Frame(kValueBoxFrame, 293, 310);
    ArrowButton(kVisibilityUp, 324, 312, true);
    ArrowButton(kVisibilityDown, 324, 324, false);
    SetHelpText(kVisibilityUp, "visibility is %d, press to increase", s.visibility);
    SetHelpText(kVisibilityDown, "visibility is %d, press to decrease", s.visibility);
    UseFontIfLoaded(gKfFont4);
    SetTextInk(13);
    PrintCentred(292, 319, 322, 328, "%d", s.visibility);

    UseFontIfLoaded(gKfFont1);
    struct Command {
        int16_t id, y;
        const char* label;
        const char* help;
    };
    static const Command kCommands[] = {{kPreferences, 350, "PREFERENCES", "Go to the Preference Menu"},
                                        {kExit, 385, "EXIT", "Cancel this battle"},
                                        {kContinue, 420, "CONTINUE", "Build this battle"}};
    for (const Command& c : kCommands) {
        MenuAddButton(&gScreenMenu, c.id, 440, c.y, gScreenShapes, kButtonFrame, "%s", c.label);
        MenuSetItemDrawHook(&gScreenMenu, c.id, UseSharedInkTextColours);
        SetHelpText(c.id, "%s", c.help);
    }

    Frame(kWideBoxFrame, 443, 300);
    UseFontIfLoaded(gFont1);
    SetTextInk(13);
    // The year counts from 1900: 85 prints as 1985, and 105 takes the other branch and prints as
    // 2005, with the two-digit format supplying the zero.
    if (s.year < 100)
        PrintCentred(443, 305, 545, 323, "%s 19%d", MonthName(s.month), s.year);
    else
        PrintCentred(443, 305, 548, 323, "%s 20%.2d", MonthName(s.month), s.year - 100);
    struct DateButton {
        int16_t id, x, y;
        bool up;
        const char* name;
    };
    static const DateButton kDateButtons[] = {
        {kNextMonth, 432, 302, true, "Next Month"},   {kPrevMonth, 432, 314, false, "Previous Month"},
        {kNextDecade, 551, 302, true, "Next Decade"}, {kPrevDecade, 551, 314, false, "Previous Decade"},
        {kNextYear, 563, 302, true, "Next Year"},     {kPrevYear, 563, 314, false, "Previous Year"}};
    for (const DateButton& b : kDateButtons) {
        ArrowButton(b.id, b.x, b.y, b.up);
        SetHelpText(b.id, "%s", b.name);
    }

    UseFontIfLoaded(gFont1);
    SetTextInk(11);
    PrintCentred(225, 251, 411, 261, "%s", kMissionCaptions[st.mission]);
    // Drawing also changes state here: a mission without an assault drops the water choice, so
    // going from an assault to an advance and back starts again at no major water.
    if (st.mission >= 1 && st.mission <= 3) {
        st.water = 0;
        gWaterChoice = 0;
    }

    Frame(int16_t(st.mission + 1), 233, 268);
    const char* const n1 = NationName(s.nation[0]);
    const char* const n2 = NationName(s.nation[1]);
    for (int c = 0; c < 5; ++c) {
        const Zone& z = kMissionZones[c];
        const int16_t id = int16_t(kMissionFirst + c);
        MenuAddHotZone(&gScreenMenu, id, z.x0, z.y0, z.x1, z.y1);
        // The nation named first is the one that attacks: player 2 in choices 0 and 1, player 1 in
        // 3 and 4. The meeting engagement simply names player 1 first.
        switch (c) {
        case 0:
            SetHelpText(id, "%s Assaults %s", n2, n1);
            break;
        case 1:
            SetHelpText(id, "%s Advances vs %s", n2, n1);
            break;
        case 2:
            SetHelpText(id, "Meeting Engagement between %s and %s", n1, n2);
            break;
        case 3:
            SetHelpText(id, "%s Advances vs %s", n1, n2);
            break;
        default:
            SetHelpText(id, "%s Assaults %s", n1, n2);
            break;
        }
    }
    RefreshScreenForPane(kWholeScreen);
}

int RollVisibility() {
    // Taking RandomBelow(n) as 0 to n - 1 and RandomOneTo(n) as 1 to n, the base is 10 to 47, with
    // the middle values likelier than the ends.
    const int a = RandomBelow(10);
    const int b = RandomBelow(20);
    const int c = RandomBelow(10);
    int v = a + b + c + 10;
    // Up to four bonuses of 1 to 10 follow, two at odds of 3 in 5 and two at 1 in 2, so the value
    // can reach 87.
    for (int i = 0; i < 2; ++i)
        if (RandomOneTo(5) > 2) v += RandomOneTo(10);
    for (int i = 0; i < 2; ++i)
        if (RandomOneTo(2) == 1) v += RandomOneTo(10);
    // One time in six a result under 55 is thrown away for a clear day of 71 to 89. The whole roll
    // thus stays within 10 to 89, inside the 1 to 99 the arrows allow.
    if (v < 55 && RandomOneTo(6) == 1) {
        const int d = RandomOneTo(10);
        const int e = RandomBelow(10);
        v = d + e + 70;
    }
    return v;
}

// Flips the player's bit of a control word; the player's control byte takes the bit.
void FlipControl(uint8_t& word, int player, uint8_t* control) {
    // Flipping player 0 in word 2 gives 3 and a control byte of 1; the other player's bit is
    // untouched.
    word = uint8_t(word ^ (1u << player));
    control[player] = uint8_t((word >> player) & 1);
}

void StepYear(int step) {
    // The sum is made as an int and clamped before it is narrowed, so a decade back from 50 gives
    // 46, not 40. The range is 1946 to 2020.
    gScenario.year = uint8_t(std::clamp(int(gScenario.year) + step, 46, 120));
    // The direction of the step is passed on, so that the fitting knows which way the player was
    // moving.
    FitBattleDateToNations(step > 0);
}

// Acts on a polled id; false when the screen is to be left.
bool Act(SetupState& st, int id, bool& redraw) {
    ScenarioRecord& s = gScenario;
    // A negative nation marks an id that is no flag; it falls through to the tests below, where no
    // case lies in 2 to 93, so nothing changes.
    const int16_t flagNation = id >= 2 && id <= 93 ? NationOfFlagButton(int16_t(id)) : int16_t(-1);
    if (flagNation >= 0) {
        s.nation[st.selected] = uint8_t(flagNation);
        redraw = true;
        return true;
    }
    if (id >= kMissionFirst && id < kMissionFirst + 5) {
        st.mission = id - kMissionFirst;
        // Sets both sides' missions together with st.mission, so that the picture and the scenario
        // agree.
        MissionsOfChoice(st.mission, s.mission[0], s.mission[1]);
        redraw = true;
        return true;
    }
    switch (id) {
    case kPlayer1Flag:
    case kPlayer2Flag:
        st.selected = id - kPlayer1Flag;
        break;
    case kPlaySwitch1:
    case kPlaySwitch2:
        FlipControl(st.play, (id - kPlaySwitch1) / 2, gComputerPlayer);
        break;
    case kBuySwitch1:
    case kBuySwitch2:
        FlipControl(st.buy, (id - kBuySwitch1) / 2, gCompBuy);
        break;
    case kDeploySwitch1:
    case kDeploySwitch2:
        FlipControl(st.deploy, (id - kDeploySwitch1) / 2, gCompDeploy);
        break;
    case kRandomMap:
    case kCustomMap:
        gCustomMap = uint8_t(id - kRandomMap);
        break;
    case kMapSize:
    case kPreferences:
        PreferencesScreen(1, 1);
        // Redraw does not lay the tiled background, so it is put back here after the preferences
        // screen.
        DrawTiledBackground(0);
        break;
    case kExit:
        // Exit and Continue both end the loop and run the same closing steps; this flag is what
        // tells the caller that the battle was cancelled.
        gStopFlag = 1;
        return false;
    case kContinue:
        return false;
    case kPrevMonth:
    case kNextMonth:
        // The month wraps from 12 to 1 and from 1 to 12 without touching the year.
        if (id == kNextMonth)
            s.month = uint8_t(s.month >= 12 ? 1 : s.month + 1);
        else
            s.month = uint8_t(s.month <= 1 ? 12 : s.month - 1);
        FitBattleMonthToNations(id == kNextMonth);
        break;
    case kPrevYear:
        StepYear(-1);
        break;
    case kNextYear:
        StepYear(1);
        break;
    case kPrevDecade:
        StepYear(-10);
        break;
    case kNextDecade:
        StepYear(10);
        break;
    case kVisibilityUp:
        if (s.visibility < 99) ++s.visibility;
        break;
    case kVisibilityDown:
        if (s.visibility > 1) --s.visibility;
        break;
    case kWaterUp:
    case kWaterDown:
        // Unlike the month, the water choice stops at its ends instead of wrapping.
        st.water = std::clamp(st.water + (id == kWaterUp ? 1 : -1), 0, 3);
        gWaterChoice = uint8_t(st.water);
        break;
    default:
        return true; // Escape and clicks on nothing change nothing
    }
    // Reached by the cases that broke out of the switch; an idle poll returned earlier, so the
    // screen is not rebuilt on every pass of the loop.
    redraw = true;
    return true;
}

// What the player chose when he last left the screen, for a screen opened again as he left it.
struct Choices {
    SetupState st;
    uint8_t nation[2] = {}, month = 1, year = 46, mission[2] = {}, visibility = 50;
    uint8_t customMap = 0, waterChoice = 0;
    uint16_t compSide = 3;
    uint8_t computerPlayer[2] = {}, compBuy[2] = {}, compDeploy[2] = {};
};
Choices gLastChoices;
// False until the screen has been left once; before that gLastChoices holds just its initial
// values and must not be restored.
bool gHaveLastChoices = false;

void KeepChoices(const SetupState& st) {
    const ScenarioRecord& s = gScenario;
    Choices& c = gLastChoices;
    // Copies the layout offset too, which RestoreChoices then ignores. The map size is not kept,
    // as it is read from the preferences at each opening.
    c.st = st;
    c.nation[0] = s.nation[0];
    c.nation[1] = s.nation[1];
    c.month = s.month;
    c.year = s.year;
    c.mission[0] = s.mission[0];
    c.mission[1] = s.mission[1];
    c.visibility = s.visibility;
    c.customMap = gCustomMap;
    c.waterChoice = gWaterChoice;
    c.compSide = gCompSide;
    for (int p = 0; p < 2; ++p) {
        c.computerPlayer[p] = gComputerPlayer[p];
        c.compBuy[p] = gCompBuy[p];
        c.compDeploy[p] = gCompDeploy[p];
    }
    gHaveLastChoices = true;
}

void RestoreChoices(SetupState& st) {
    ScenarioRecord& s = gScenario;
    const Choices& c = gLastChoices;
    // The offset belongs to the current opening of the screen, so it is saved across the copy of
    // the old state.
    const int32_t dx = st.dx, dy = st.dy;
    st = c.st;
    st.dx = dx;
    st.dy = dy;
    s.nation[0] = c.nation[0];
    s.nation[1] = c.nation[1];
    s.month = c.month;
    s.year = c.year;
    s.mission[0] = c.mission[0];
    s.mission[1] = c.mission[1];
    s.visibility = c.visibility;
    gCustomMap = c.customMap;
    gWaterChoice = c.waterChoice;
    gCompSide = c.compSide;
    for (int p = 0; p < 2; ++p) {
        gComputerPlayer[p] = c.computerPlayer[p];
        gCompBuy[p] = c.compBuy[p];
        gCompDeploy[p] = c.compDeploy[p];
    }
}

} // namespace

// A request for one opening: set it before calling BattleSetupScreen, which clears it on entry and
// ignores it if no choices have been kept.
bool gBattleSetupAsLeft = false;

void MissionsOfChoice(int choice, uint8_t& player1, uint8_t& player2) {
    static const uint8_t kPairs[5][2] = {{kMissionDefend, kMissionAssault},
                                         {kMissionDelay, kMissionAdvance},
                                         {kMissionAdvance, kMissionAdvance},
                                         {kMissionAdvance, kMissionDelay},
                                         {kMissionAssault, kMissionDefend}};
    // A choice out of range takes the nearest end: -1 counts as 0 and 9 as 4.
    const int c = std::clamp(choice, 0, 4);
    player1 = kPairs[c][0];
    player2 = kPairs[c][1];
}

void BattleSetupScreen() {
    const KeptTextSettings keptText;
    ScenarioRecord& s = gScenario;
    // Must be read before the next line clears the request.
    const bool asLeft = gBattleSetupAsLeft && gHaveLastChoices;
    gBattleSetupAsLeft = false;
    gMaxX = gPref.PREF_MAP_WIDTH;
    gMaxY = gPref.PREF_MAP_HEIGHT;
    MenuClearActive();
    // No roll when reopening, since RestoreChoices brings back the earlier visibility.
    if (!asLeft) s.visibility = uint8_t(RollVisibility());
    ReadGameSettings();
    // Both sides advancing is choice 2, the meeting engagement, matching the default of
    // SetupState.
    s.mission[0] = s.mission[1] = kMissionAdvance;
    gFireRevealOff = 0;
    gCustomMap = 0;
    gCompSide = 3;
    gComputerPlayer[0] = 0;
    gComputerPlayer[1] = 1;
    gCompBuy[0] = 0;
    gCompBuy[1] = 1;
    gCompDeploy[0] = 0;
    gCompDeploy[1] = 1;
    gCorePurchase = 0;
    gPurchaseMode = 1;
    gRiverRandom = 0;
    gWaterChoice = 0;
    gLight = 5;
    gTownDensityRequest = -1;
    gTownDensity = 0;
    ClearMouseButtons();

    SetupState st;
    // Brought back after a battle that could not be built, the screen shows what the player chose.
    if (asLeft) RestoreChoices(st);
    FitBattleDateToNations(false);
    DrawTiledBackground(0);
    CentreLayoutPanes(st.dx, st.dy);
    bool redraw = true;
    for (bool open = true; open;) {
        ServeMessageQueue();
        winsys::Sleep(5);
        // Drawing comes before polling, so the menu is already built when the first id is read.
        if (redraw) {
            Redraw(st);
            redraw = false;
        }
        ReseedFromClock();
        const int id = MenuPoll(true);
        UpdateHelpLine(0, false);
        open = Act(st, id, redraw);
        PresentFrame();
    }

    // A battle without an assault leaves with no water. This precedes KeepChoices so that the kept
    // state agrees with it.
    if (s.mission[0] != kMissionAssault && s.mission[1] != kMissionAssault) {
        st.water = 0;
        gWaterChoice = 0;
    }
    KeepChoices(st);
    MenuClose(&gScreenMenu);
    ClearMouseButtons();
    MenuClearActive();
    gCurrentPane = kWholeScreen;
    // The control choices are copied to the e-mail game's record, with controlSet marking them as
    // filled in.
    gEmail.compSide = gCompSide;
    gEmail.computerPlayer[0] = gComputerPlayer[0];
    gEmail.computerPlayer[1] = gComputerPlayer[1];
    gEmail.controlSet = 1;
    gHomeNation[0] = s.nation[0];
    gHomeNation[1] = s.nation[1];
    gCapturedMode = 0;
}
