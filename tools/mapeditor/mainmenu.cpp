/*
 * Builds and runs a menu screen in a loop: draw the screen if it is stale, poll for a button,
 * carry the button out, present the frame. A MenuState passed through these steps says what must
 * be rebuilt, while the choices themselves live in the shared gScenario, which the date, flags and
 * season buttons write. Carry sets the chosen id back to -1 after each command except leaving, and
 * that is what keeps the loop alive. The table of picture rows is worked out at compile time, and
 * two different rows of it flank the buttons.
 */
#include "tools/mapeditor/mainmenu.h"

#include <cstring>

#include "game/campaign/nationpicker.h"
#include "game/common/battlestate.h"
#include "game/common/gamestate.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/forces/nationcodes.h"
#include "game/map/fixup.h"
#include "game/map/mapdraw.h"
#include "game/map/mapgen.h"
#include "game/map/overview.h"
#include "game/map/terrain.h"
#include "game/menus/prefscreen.h"
#include "game/menus/savelists.h"
#include "game/setup/battleloc.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/palcycle.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"
#include "tools/mapeditor/editscreen.h"
#include "tools/mapeditor/selection.h"

namespace mapeditor {

namespace {

// Rows 0 to 74 take one picture from each of three runs, each run one picture further on per row,
// the runs taking turns at the three places; the last rows run through the pictures after them.
struct PictureSetTable {
    int32_t rows[kPictureSetCount][3];
    constexpr PictureSetTable() : rows{} {
        // Row 0 has 1 as its first picture in place of one from the 11211 run, so that run starts
        // at row 1. The third run is held at 11434: row 73 reaches it and row 74, which would give
        // 11435, repeats it.
        for (int r = 0; r < 75; ++r) {
            const int32_t a = r == 0 ? 1 : 11211 + r - 1;
            const int32_t b = 11286 + r;
            const int32_t c = 11361 + r > 11434 ? 11434 : 11361 + r;
            // The remainder of r by 3 picks the rotation. Row 1 has a = 11211, b = 11287 and c =
            // 11362 and takes the second order, which gives 11362, 11211, 11287.
            const int32_t order[3][3] = {{a, b, c}, {c, a, b}, {b, c, a}};
            for (int k = 0; k < 3; ++k)
                rows[r][k] = order[r % 3][k];
        }
        // Three consecutive numbers per row without overlap: row 75 holds 11435 to 11437 and row
        // 87 holds 11471 to 11473.
        for (int r = 75; r <= 87; ++r)
            for (int k = 0; k < 3; ++k)
                rows[r][k] = 11435 + 3 * (r - 75) + k;
        // Written out because these rows leave the step of three: 11472 and 11473 are in row 87
        // too, and 11474 ends row 88 and begins row 89.
        const int32_t last[5][3] = {{11472, 11473, 11474},
                                    {11474, 11475, 11476},
                                    {11477, 11478, 11479},
                                    {11480, 11481, 11482},
                                    {11483, 11484, 11485}};
        for (int r = 88; r <= 92; ++r)
            for (int k = 0; k < 3; ++k)
                rows[r][k] = last[r - 88][k];
    }
};
constexpr PictureSetTable kPictureSetTable;

constexpr int16_t kButtonX = 270;
constexpr int16_t kButtonFrame = 5;
constexpr int16_t kUpFrame = 275, kDownFrame = 280, kDateBoxFrame = 292;
constexpr const char* kMonthNames[12] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};

// Different from the start, so the two rows on show differ even before the first BuildScreen draws
// lots.
MainMenuPictures gPictures = {0, 1};

struct MenuState {
    // Both flags start true, so the first pass of the loop builds the screen and picks pictures
    // before any button is polled.
    bool redraw = true;
    bool newPictures = true;
    // The id polled this pass, or -1 for none. A value still here after Carry ends the menu.
    int16_t chosen = -1;
    // BuildScreen takes the season button from this field and not from gScenario.season, so Carry
    // has to write the two together.
    uint8_t seasonShown = kSeasonSummer;
    // Offsets of the centred layout, added to positions that are given for the whole screen and
    // not for a pane, such as the pictures and the help line.
    int32_t ox = 0, oy = 0;
};

void TextButton(int16_t id, const char* label, int16_t y, const char* help) {
    MenuAddButton(&gScreenMenu, id, kButtonX, y, gMenuBut1Shapes, kButtonFrame, "%s", label);
    SetHelpText(id, "%s", help);
}

void IconButton(int16_t id, int16_t x, int16_t y, int16_t frame, const char* help) {
    MenuAddButton(&gScreenMenu, id, x, y, gScreenShapes, frame, "%s", "");
    SetHelpText(id, "%s", help);
}

// Adds one button whose id tells the season on show, not the one a press selects. Carry relies on
// this to step on from the current season without looking it up.
void AddSeasonButton(uint8_t shown) {
    if (shown == kSeasonDesert)
        TextButton(kMenuDesert, "Desert", 160,
                   "Use Desert Terrain for map Builds-- Press once for Winter, Press twice for Summert");
    else if (shown == kSeasonSummer)
        TextButton(kMenuSummer, "Summer", 160,
                   "Use Summer Terrain for map Builds-- Press once for Desert, Press twice for Winter");
    else
        TextButton(kMenuWinter, "Winter", 160,
                   "Use Winter Terrain for map Builds- Press once for Summer, Press twice for Desert");
    // The id must be the one just added above, as the draw hook is attached by id; a value that is
    // neither desert nor summer counts as winter in both places.
    const int16_t id = shown == kSeasonDesert   ? kMenuDesert
                       : shown == kSeasonSummer ? kMenuSummer
                                                : kMenuWinter;
    MenuSetItemDrawHook(&gScreenMenu, id, UseSwappedTextColours);
}

void DrawDate() {
    // A month outside 1 to 12 is shown as January, which keeps the index into kMonthNames within
    // its twelve entries. gScenario itself is not corrected.
    const int month = gScenario.month >= 1 && gScenario.month <= 12 ? gScenario.month : 1;
    DrawShapeFrame(gPanes[5], gScreenShapes, kDateBoxFrame, 263, 200);
    // The year counts from 1900: 46 prints as 1946, while 103 goes to the other branch and prints
    // as 2003, padded to two digits.
    if (gScenario.year < 100)
        PrintCentred(263, 205, 365, 223, "%s 19%d", kMonthNames[month - 1], gScenario.year);
    else
        PrintCentred(263, 205, 368, 223, "%s 20%.2d", kMonthNames[month - 1], gScenario.year - 100);
}

// Set A goes down the left side and set B down the right, at heights 95, 195 and 295 plus the
// offset. BuildScreen must have centred the layout first, or the offsets are out of date.
void ShowPictureSets(const MenuState& m) {
    for (int k = 0; k < 3; ++k) {
        ShowPicture(kPictureSets[gPictures.setA][k], int16_t(m.ox + 50), int16_t(m.oy + 95 + 100 * k));
        ShowPicture(kPictureSets[gPictures.setB][k], int16_t(m.ox + 430), int16_t(m.oy + 95 + 100 * k));
    }
}

// Rebuilds everything from the current state. Fonts and inks are global settings that apply to
// whatever is added or printed next, so moving a button or text across a SetFont or SetTextInk
// call can change its look.
void BuildScreen(MenuState& m) {
    DrawTiledBackground(0);
    CentreLayoutPanes(m.ox, m.oy);
    MenuClose(&gScreenMenu);
    // The result is kept until the end, so that the message about a missing file comes after the
    // whole menu has been built.
    const bool pictures = LoadShapeFile("battle.shp");
    MenuOpen(&gScreenMenu, 110, 330, -1, "");
    DrawShapeFrame(gPanes[5], gScreenShapes, 0, 0, 0);

    SetTextInk(13);
    gTextBackground = -1;
    gCurrentPane = 5;
    ClearHelpTexts();
    SetHelpLineArea(m.ox + 66, m.oy + 4, m.ox + 572, m.oy + 20);
    SetFont(gKfFont4);
    MenuSetActive(&gScreenMenu);
    MenuOpen(&gScreenMenu, 124, 378, -1, "");

    SetFont(gKfFont8);
    SetTextInk(14);
    PrintAt(220, 50, "TRV VASK MAP EDITOR V 2.00");
    SetFont(gKfFont4);
    SetTextInk(11);

    TextButton(kMenuLoadMap, "Load map", 250, "Load an existing map for editing");
    TextButton(kMenuEditMap, "Edit map", 290, "Enter Map Edit Screen");
    TextButton(kMenuPreferences, "Preferences", 120, "Enter Game Preferences Screen");
    AddSeasonButton(m.seasonShown);

    SetTextInk(13);
    SetFont(gKfFont1);
    DrawDate();
    IconButton(kMenuNextMonth, 252, 202, kUpFrame, "Next Month");
    IconButton(kMenuPreviousMonth, 252, 214, kDownFrame, "Previous Month");
    IconButton(kMenuNextDecade, 371, 202, kUpFrame, "Next Decade");
    IconButton(kMenuPreviousDecade, 371, 214, kDownFrame, "Previous Decade");
    IconButton(kMenuNextYear, 383, 202, kUpFrame, "Next Year");
    IconButton(kMenuPreviousYear, 383, 214, kDownFrame, "Previous Year");

    IconButton(kMenuNation0, 270, 80, int16_t(NationFlagFrame(gScenario.nation[0], 1)),
               "Click here to select a different nation for Player 1");
    IconButton(kMenuNation1, 324, 80, int16_t(NationFlagFrame(gScenario.nation[1], 1)),
               "Click here to select a different nation for Player 2");

    if (m.newPictures) {
        gPictures.setA = RandomBelow(kPictureSetCount);
        // Draws again until the second row differs from the first. This ends only because the
        // table has more than one row.
        do {
            gPictures.setB = RandomBelow(kPictureSetCount);
        } while (gPictures.setB == gPictures.setA);
        // Cleared here so that a rebuild after a mere date step keeps the same pictures; commands
        // that want others set the flag again.
        m.newPictures = false;
    }
    ShowPictureSets(m);

    SetFont(gKfFont4);
    SetTextInk(10);
    TextButton(kMenuExit, "EXIT", 330, "Quit the Map Editor");
    if (!pictures) TellMissingScreenShapes("battle.shp");
    m.redraw = false;
}

// What the edit screen's buttons, the generator and the location code rely on is set afresh each
// time the map in memory was replaced or changed from here.
void AfterEditing(MenuState& m) {
    StopPaletteCycle();
    // Only asks for other pictures; the rebuild itself comes from the redraw flag that Carry sets
    // after the command.
    m.newPictures = true;
}

// Places the panels and pictures for the picker through globals, so these have to be set before
// NationPickerScreen runs. The side is 0 or 1 and indexes gScenario.nation.
void PickNation(MenuState& m, int16_t side) {
    gUnitPanelX = 250;
    gUnitPanelY = 180;
    gUnitPicturePos = {240, 40};
    gHoverPictureMode = 0;
    gHoverUnitPanel = 0;
    gScenario.nation[side] = NationPickerScreen(uint16_t(side));
    // Runs after the new nation is stored, because the location depends on the nations.
    SetUpBattleLocation();
    m.newPictures = true;
}

// Carries out the polled command. With nothing chosen it returns at once and leaves redraw alone,
// so an idle pass does not rebuild the screen.
void Carry(MenuState& m) {
    if (m.chosen == -1) return;
    switch (m.chosen) {
    case kMenuEditMap:
        StandaloneMapEditScreen();
        AfterEditing(m);
        break;
    case kMenuLoadMap:
        gShowLabels = 1;
        gTownDensity = 0;
        // Leaving the list without a map skips the edit screen, but the menu is still redrawn
        // below because the list has covered it.
        if (LoadMapListScreen()) {
            MarkOverviewStale();
            StandaloneMapEditScreen();
            AfterEditing(m);
        }
        break;
    case kMenuPreferences:
        PreferencesScreen(1, 1);
        // The map's derived tiles and marks are worked out again once the preferences screen has
        // closed.
        FixUpMapHexes();
        BuildEdgeTiles();
        ResetMapBorder();
        MarkBuildingHexes();
        m.newPictures = true;
        break;
    // Presses go round in one direction: summer to desert, desert to winter, winter to summer.
    case kMenuDesert:
        gScenario.season = m.seasonShown = kSeasonWinter;
        m.newPictures = true;
        break;
    case kMenuSummer:
        gScenario.season = m.seasonShown = kSeasonDesert;
        m.newPictures = true;
        break;
    case kMenuWinter:
        gScenario.season = m.seasonShown = kSeasonSummer;
        m.newPictures = true;
        break;
    case kMenuNation0:
        PickNation(m, 0);
        break;
    case kMenuNation1:
        PickNation(m, 1);
        break;
    case kMenuNextMonth:
    case kMenuPreviousMonth:
        gScenario.month = uint8_t(StepMonth(gScenario.month, m.chosen == kMenuNextMonth ? 1 : -1));
        break;
    case kMenuNextDecade:
    case kMenuPreviousDecade:
        gScenario.year = uint8_t(StepYear(gScenario.year, m.chosen == kMenuNextDecade ? 10 : -10));
        break;
    case kMenuNextYear:
    case kMenuPreviousYear:
        gScenario.year = uint8_t(StepYear(gScenario.year, m.chosen == kMenuNextYear ? 1 : -1));
        break;
    // Returns with chosen still set, which makes the loop condition in EditorMainMenu fail;
    // falling through to the reset below would keep the menu open.
    case kMenuExit:
    case kEscapeId:
        return;
    default:
        break;
    }
    m.redraw = true;
    m.chosen = -1;
}

} // namespace

// Nine groups of ten and three single rows make the 93. As the source is constexpr, the table is
// filled before any run-time initialisation could read it.
const int32_t kPictureSets[kPictureSetCount][3] = {
#define R(i)                                                                                                 \
    { kPictureSetTable.rows[i][0], kPictureSetTable.rows[i][1], kPictureSetTable.rows[i][2] }
#define R10(i) R(i), R(i + 1), R(i + 2), R(i + 3), R(i + 4), R(i + 5), R(i + 6), R(i + 7), R(i + 8), R(i + 9)
    R10(0), R10(10), R10(20), R10(30), R10(40), R10(50), R10(60), R10(70), R10(80), R(90), R(91), R(92),
#undef R10
#undef R
};

const MainMenuPictures& MainMenuPicturesShown() {
    return gPictures;
}

// A step past an end lands on the other end and drops the rest: 115 plus 10 is 125, which gives 46
// and not 51. Results of 46 to 120 fit the uint8_t that Carry stores them in.
int16_t StepYear(int16_t year, int16_t by) {
    const int16_t y = int16_t(year + by);
    if (y > 120) return 46;
    if (y < 46) return 120;
    return y;
}

int16_t StepMonth(int16_t month, int16_t by) {
    const int16_t m = int16_t(month + by);
    if (m > 12) return 1;
    if (m < 1) return 12;
    return m;
}

void EditorMainMenu() {
    MenuState m;
    StopPaletteCycle();
    // Seeds before the first random draws, which are the blank tiles of the paste buffer and the
    // picture rows.
    ReseedFromClock();
    gScenario.season = kSeasonSummer;
    m.seasonShown = kSeasonSummer;
    gEditorMode = 1;
    // Must be set before ClearPasteBuffer, which fills the buffer with tiles of this terrain kind.
    gBaseTerrainKind = kTerrainSummerClear;
    gAridTerrain = gSavannahTerrain = gAltFieldsA = 0;
    gLastGenSavannah = 0;
    std::memset(gScenario.locationName, 0, sizeof gScenario.locationName);
    ClearMap();
    MarkOverviewStale();
    gTownDensity = 0;
    SetUpBattleLocation();
    ClearPasteBuffer();

    do {
        // Building comes before polling, so the buttons exist when MenuPoll looks for a press. A
        // command's redraw request is met at the start of the next pass.
        ServeMessageQueue();
        if (m.redraw) BuildScreen(m);
        m.chosen = int16_t(MenuPoll(true));
        UpdateHelpLine(0, false);
        Carry(m);
        PresentFrame();
    } while (m.chosen == -1);

    MenuClose(&gScreenMenu);
    DrawTiledBackground(0);
    RefreshScreen();
}

} // namespace mapeditor
