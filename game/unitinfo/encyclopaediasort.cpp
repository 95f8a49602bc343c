// The encyclopaedia's sort selection.
#include "game/unitinfo/encyclopaediasort.h"

#include "game/campaign/summary.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/palcycle.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"
#include "game/unitinfo/encyclopaedia.h"

namespace {

// Runs a blocking screen that sets the order of the encyclopaedia's list and its date filter.
// EncyclopaediaSortScreen polls the menu in a loop, writes each choice straight to the two globals
// and asks for a redraw. Draw then rebuilds the whole screen from those globals, buttons and help
// texts included, so the state lines follow every click. The ids below tie the two together: Draw
// registers buttons under them and the loop tests them.
enum : int16_t {
    kDefault = 1,
    kUnitClass = 2,
    kUnitType = 3,
    kDateAvail = 4,
    kAllDates = 50,
    kCurrentDate = 51,
    kSetDefaults = 100,
};

void AddButton(int16_t id, int16_t x, int16_t y, const char* label) {
    MenuAddButton(&gScreenMenu, id, x, y, gScreenShapes, 5, "%s", label);
}

// Stacks one row's three pictures 100 pixels apart, at y 95, 195 and 295 before the pane offset is
// added. The row is not checked, so it must lie inside the table.
void ShowRow(int row, int16_t x, int32_t ox, int32_t oy) {
    for (int k = 0; k < 3; ++k)
        ShowPicture(CampaignPictureTable[row][k], int16_t(ox + x), int16_t(oy + 95 + 100 * k));
}

// Needs no earlier screen state, since it sets pane, fonts and inks itself. It leaves the font
// changed, which is why the caller saves it. The pictures are drawn afresh by lot on each call, so
// they change with every sort or filter click.
void Draw() {
    int32_t ox = 0, oy = 0;
    gCurrentPane = 5;
    CentreLayoutPanes(ox, oy);
    LoadShapeFile("MenuBut1.shp");
    DrawGraphicsFile("biglcd.shp");
    UseFontIfLoaded(gKfFont1);
    SetTextInk(13);
    PrintAt(228, 40, "Encyclopaedia Sort Selection");
    UseFontIfLoaded(gFont1);
    MenuSetActive(&gScreenMenu);
    MenuOpen(&gScreenMenu, 110, 330, -1, "");
    ClearHelpTexts();
    SetHelpLineArea(gLayoutRects[4][0], gLayoutRects[4][1], gLayoutRects[4][2], gLayoutRects[4][3]);
    SetTextInk(14);
    PrintAt(244, 113, "Sort Type");
    SetTextInk(118);
    PrintAt(345, 113, "Date Filter");
    SetTextInk(10);

    // The year counts from 1900. The help text prints it as stored, so May 2005 reads 5/105 there,
    // while the filter line below spells out the century.
    const int month = gScenario.month, year = gScenario.year;
    AddButton(kDefault, 219, 127, "DEFAULT");
    SetHelpText(kDefault, "%s", "Use default sort on unit ID number");
    AddButton(kUnitClass, 219, 157, "UNIT CLASS");
    SetHelpText(kUnitClass, "%s", "Sort on Unit Class");
    AddButton(kUnitType, 219, 187, "UNIT TYPE");
    SetHelpText(kUnitType, "%s", "Sort on Unit Type (Armour, APC, etc )");
    AddButton(kDateAvail, 219, 217, "DATE AVAIL");
    SetHelpText(kDateAvail, "%s", "Sort on Unit Availability Date");
    AddButton(kAllDates, 324, 127, "ALL DATES");
    SetHelpText(kAllDates, "%s", "Show units for all dates");
    AddButton(kCurrentDate, 324, 157, "CURRENT DATE");
    SetHelpText(kCurrentDate, "Show ONLY units available at this scenario date (%d/%d)", month, year);
    AddButton(kSetDefaults, 272, 300, "SET DEFAULTS");
    SetHelpText(kSetDefaults, "%s", "Set default values and exit this screen");
    AddButton(kEscapeId, 272, 330, "EXIT");
    SetHelpText(kEscapeId, "%s", "Quit this screen");

    static const char* const kSortLines[4] = {"DEFAULT SORT", "SORT ON UNIT CLASS", "SORT ON UNIT TYPE",
                                              "SORT ON UNIT AVAILABILITY DATE"};
    // The state lines reuse the inks of their column headings, 14 for the sort and 118 for the
    // filter.
    SetTextInk(14);
    // A sort value outside 0 to 3 prints an empty line rather than reading past the table.
    PrintAt(212, 61, "%s",
            gEncyclopaediaSort >= 0 && gEncyclopaediaSort <= 3 ? kSortLines[gEncyclopaediaSort] : "");
    SetTextInk(118);
    // Only 1 turns the filter on; any other value reads as all units. The two-digit padding
    // matters from 2000 on: year 100 leaves 0 and prints 2000, year 105 prints 2005.
    if (gEncyclopaediaDateFilter != 1)
        PrintAt(212, 71, "SHOW ALL UNITS");
    else if (year < 100)
        PrintAt(212, 71, "SHOW ONLY CURRENTLY AVAILABLE UNITS (%d/19%2.2d)", month, year);
    else
        PrintAt(212, 71, "SHOW ONLY CURRENTLY AVAILABLE UNITS (%d/20%2.2d)", month, year - 100);
    SetTextInk(10);

    const int k = RandomBelow(kCampaignPictureRows);
    ShowRow(k, 50, ox, oy);
    int m = RandomBelow(kCampaignPictureRows);
    // Draws again until the right column differs from the left: 7, 7, 9 gives rows 7 and 9. With a
    // table of one row this would never end.
    while (m == k)
        m = RandomBelow(kCampaignPictureRows);
    ShowRow(m, 430, ox, oy);
    gCurrentPane = 5;
    RefreshScreenForPane(5);
}

} // namespace

// Choices take effect on the click, so there is no cancel: EXIT and Escape keep them. The shared
// screen menu is closed on entry and again on return, so a caller that needs its own menu must
// open it anew.
void EncyclopaediaSortScreen() {
    int32_t ox = 0, oy = 0;
    const uint8_t* savedFont = gCurrentFont;
    const int16_t savedBackground = gTextBackground;
    CentreLayoutPanes(ox, oy);
    StopPaletteCycle();
    MenuClose(&gScreenMenu);
    gTextBackground = -1;
    ReseedFromClock();
    // Starts true so that the first pass builds the menu before it is polled.
    bool redraw = true;
    for (;;) {
        ServeMessageQueue();
        if (redraw) {
            Draw();
            redraw = false;
        }
        // The help texts are registered but not shown: the loop leaves the help line alone.
        const int id = MenuPoll(true);
        // The EXIT button is registered under the Escape id, so one test serves both the click and
        // the key.
        if (id == kEscapeId) break;
        if (id == kSetDefaults) {
            gEncyclopaediaSort = kSortDefault;
            gEncyclopaediaDateFilter = 0;
            break;
        }
        // The four sort ids must stay consecutive and in the order of the sort values and of
        // kSortLines: UNIT TYPE, id 3, stores 2 and shows the third line.
        if (id >= kDefault && id <= kDateAvail) {
            gEncyclopaediaSort = int16_t(id - kDefault);
            redraw = true;
        } else if (id == kAllDates || id == kCurrentDate) {
            gEncyclopaediaDateFilter = id == kCurrentDate ? 1 : 0;
            redraw = true;
        }
        PresentFrame();
    }
    RefreshScreenForPane(5);
    MenuClose(&gScreenMenu);
    gCurrentFont = savedFont;
    gTextBackground = savedBackground;
    SetTextInk(10);
}
