// The encyclopaedia screen and its list helpers.
#include "game/unitinfo/encyclopaedia.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "game/campaign/nationpicker.h"
#include "game/common/nations.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/common/upcalls.h"
#include "game/forces/nationcodes.h"
#include "game/forces/oobfile.h"
#include "game/forces/unitclass.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/palcycle.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/settings.h"
#include "game/shell/text.h"
#include "game/unitinfo/datasheet.h"
#include "game/unitinfo/encyclopaediasort.h"
#include "platform/gfx/gfx.h"

// BuildList reads both settings whenever the list is rebuilt, so a choice outlasts the screen and
// applies the next time it opens.
int16_t gEncyclopaediaSort = kSortDefault;
uint8_t gEncyclopaediaDateFilter = 0;

namespace {

// These ids also index gButtonPictures and gButtonUnitEntries, where a row's hover picture and
// slot are kept. With 29 rows to a page, 102 to 130 are in use; the rest up to 198 stay free.
enum : int16_t {
    kFlag = 55,
    kFirstRow = 102,
    kLastRow = 198,
    kExit = 199,
    kNext = 201,
    kPrevious = 202,
    kSort = 204,
};

// Both 0 and the -1 filler fail this test, so callers can use it on any place of a list.
bool IsSlot(int16_t e) {
    return e >= 1 && e < kOobUnitEntries;
}
int Byte(uint32_t column, int16_t e) {
    return OobByte(gOobImage, column, e);
}

// The first count places with a slot, with the places beyond count left alone.
template <class Key> void StableSortBy(int16_t* list, int16_t count, Key key) {
    // A count beyond the list size is cut to it, which bounds the range sorted.
    if (!list || count <= 0) return;
    const int n = std::min<int>(count, kEncyclopaediaListSize);
    std::stable_sort(list, list + n, [&](int16_t a, int16_t b) { return key(a) < key(b); });
}

// The page is the half-open range from pageStart to pageEnd of list. Setting redraw alone paints
// the same page again; rebuild also makes the list anew and returns to the first page.
struct Screen {
    int16_t shown = 0, starting = 0;
    int16_t list[kEncyclopaediaListSize];
    int16_t count = 0;
    int16_t pageStart = 0, pageEnd = 0;
    bool redraw = true, rebuild = true, firstDraw = true;
    int32_t ox = 0, oy = 0;
};

// The picture position includes the offset of the centred layout, the panel position does not.
void HoverAt(Screen& s) {
    gHoverPictureMode = 1;
    gHoverUnitPanel = 1;
    gUnitPicturePos = {int16_t(s.ox + 275), int16_t(s.oy + 121)};
    gUnitPanelX = 45;
    gUnitPanelY = 70;
}

// Takes the shown nation's slots whose first year is 40 or later and last year at most 200, in
// slot order. Sorting precedes the date filter, which keeps the order it finds.
void BuildList(Screen& s) {
    s.pageStart = 0;
    s.pageEnd = kEncyclopaediaPageRows;
    s.count = 0;
    std::fill(std::begin(s.list), std::end(s.list), int16_t(-1));
    for (int16_t e = 1; e < kOobUnitEntries; ++e)
        if (Byte(kOobUnitNation, e) == s.shown && Byte(kOobFirstYear, e) >= 40 &&
            Byte(kOobLastYear, e) <= 200)
            s.list[s.count++] = e;
    s.pageEnd = std::min<int16_t>(kEncyclopaediaPageRows, s.count);
    if (gEncyclopaediaSort == kSortClass)
        SortEntriesByClass(s.list, s.count);
    else if (gEncyclopaediaSort == kSortType)
        SortEntriesByCategory(s.list, s.count);
    else if (gEncyclopaediaSort == kSortDate)
        SortEntriesByDate(s.list, s.count);
    if (gEncyclopaediaDateFilter == 1) {
        s.count = FilterEntriesByDate(s.list, s.count);
        // The filter may leave less than a page: 40 slots filtered to 12 bring pageEnd down from
        // 29 to 12.
        s.pageEnd = std::min(s.pageEnd, s.count);
    }
}

void AddButton(int16_t id, int16_t x, const char* label, const char* help) {
    MenuAddButton(&gScreenMenu, id, x, 407, gMenuBut1Shapes, 5, "%s", label);
    SetHelpText(id, "%s", help);
}

void Draw(Screen& s) {
    CentreLayoutPanes(s.ox, s.oy);
    MenuSetActive(&gScreenMenu);
    SetHelpLineArea(int(s.ox + 66), int(s.oy + 4), int(s.ox + 572), int(s.oy + 20));
    LoadShapeFile("battle.shp");
    DrawGraphicsFile("BIGLCD3.shp");
    gTextBackground = -1;
    gCurrentPane = 5;
    MenuOpen(&gScreenMenu, 250, 10, -1, "");

    UseFontIfLoaded(gKfFont1);
    SetTextInk(14);
    PrintAt(200, 37, "ENCYCLOPAEDIA");
    SetTextInk(242);
    PrintCentred(245, 53, 265, 63, "%s", NationName(s.shown));
    UseFontIfLoaded(gKfFont4);
    SetTextInk(118);
    PrintCentred(41, 440, 436, 452, "%.80s", reinterpret_cast<const char*>(gOobImage + kOobComment));
    SetTextInk(10);

    // Must come before the rows and the NEXT and PREVIOUS buttons, which depend on the page limits
    // it sets.
    if (s.rebuild) BuildList(s);

    // Rows that show no slot keep no entry, so an empty list shows no panel.
    for (int r = 0; r < kEncyclopaediaPageRows; ++r)
        gButtonPictures[kFirstRow + r] = gButtonUnitEntries[kFirstRow + r] = 0;
    for (int p = s.pageStart; p < s.pageEnd && p < kEncyclopaediaListSize; ++p) {
        const int16_t r = int16_t(p - s.pageStart), id = int16_t(kFirstRow + r), e = s.list[p];
        // The category sort leaves -1 at the end of the count, and those places get no row.
        if (!IsSlot(e)) continue;
        const char* name = OobName(gOobImage, kOobUnitName, e);
        MenuAddButton(&gScreenMenu, id, 444, int16_t(40 + 14 * r), gMenuBut1Shapes, 40, "%.15s", name);
        gButtonPictures[id] = int16_t(OobWord(gOobImage, kOobPictureId, e));
        gButtonUnitEntries[id] = e;
        if (gShowIdNumbers == 1)
            SetHelpText(id, "%.15s %d", name, int(e));
        else
            SetHelpText(id, "%.15s", name);
    }

    UseFontIfLoaded(gKfFont1);
    MenuAddButton(&gScreenMenu, kFlag, 334, 87, gScreenShapes, int16_t(NationFlagFrame(uint16_t(s.shown), 1)),
                  "%s", "");
    SetHelpText(kFlag, "%s", "Click here to select a different nation");
    AddButton(kExit, 40, "EXIT", "Exit the Encyclopaedia");
    AddButton(kSort, 140, "SORT", "Sort Unit listing");
    if (s.pageEnd < s.count) AddButton(kNext, 240, "NEXT", "Go to the End of the List");
    if (s.pageStart > 0) AddButton(kPrevious, 340, "PREVIOUS", "Go to the Top of the List");

    // The first row's panel is drawn on entry and after a rebuild only; turning a page leaves the
    // panel as it is.
    if (s.firstDraw || s.rebuild) {
        DefinePane(6, int(s.ox + 45), int(s.oy + 70), int(s.ox + 265), int(s.oy + 390));
        if (gPanes[6]) gfx::FillPane(gPanes[6], 0);
        UseFontIfLoaded(gFont1);
        SetTextInk(11);
        gTextBackground = -1;
        gCurrentPane = 5;
        DrawUnitTypePanel(gButtonUnitEntries[kFirstRow], -1, 0);
        gTextBackground = 15;
        UseFontIfLoaded(gKfFont4);
        SetTextInk(10);
        s.firstDraw = false;
    }
    // Cleared only now because the panel block above still needs it.
    s.rebuild = false;
    RefreshScreen();
    s.redraw = false;
}

void Handle(Screen& s, int id) {
    if (id >= kFirstRow && id <= kLastRow) {
        // The row number counts from the top of the page, so it is added to pageStart: the third
        // row of a page starting at 29 is place 31.
        const int p = s.pageStart + id - kFirstRow;
        if (p >= 0 && p < kEncyclopaediaListSize && IsSlot(s.list[p])) ShowUnitDataSheet(s.list[p], s.shown);
        s.redraw = true;
    } else if (id == kNext) {
        // The last page is kept full by overlapping the one before. With 100 entries the page
        // starts run 0, 29, 58, 71; with 30 entries the second page starts at 1.
        if (s.pageEnd + kEncyclopaediaPageRows < s.count) {
            s.pageStart = int16_t(s.pageStart + kEncyclopaediaPageRows);
            s.pageEnd = int16_t(s.pageEnd + kEncyclopaediaPageRows);
        } else if (s.pageEnd < s.count) {
            s.pageEnd = s.count;
            s.pageStart = int16_t(s.count - kEncyclopaediaPageRows);
        }
        s.redraw = true;
    } else if (id == kPrevious) {
        // A start of 30 or less goes straight to the top instead of stopping a place or two below
        // it. From 71 the starts run 42, 13, 0. A start above 0 implies more than 29 entries, so
        // pageEnd 29 is within the list.
        if (s.pageStart > 30) {
            s.pageStart = int16_t(s.pageStart - kEncyclopaediaPageRows);
            s.pageEnd = int16_t(s.pageEnd - kEncyclopaediaPageRows);
        } else if (s.pageStart > 0) {
            s.pageStart = 0;
            s.pageEnd = kEncyclopaediaPageRows;
        }
        s.redraw = true;
    } else if (id == kSort) {
        // The row panel is switched off while the sort screen is up, so that hovering there cannot
        // bring it up.
        gHoverUnitPanel = 0;
        EncyclopaediaSortScreen();
        gHoverUnitPanel = 1;
        s.rebuild = s.redraw = true;
    } else if (id == kFlag) {
        gHoverPictureMode = 0;
        gHoverUnitPanel = 0;
        const int16_t nation = NationPickerScreen(0);
        // The help texts are dropped before HoverAt turns the hover displays on again; the next
        // Draw sets this screen's own.
        ClearHelpTexts();
        HoverAt(s);
        s.shown = nation;
        LoadOobFile(nation);
        s.rebuild = s.redraw = true;
    }
}

} // namespace

// Works in place: kept cannot overtake p, so no place is overwritten before it has been read.
int16_t FilterEntriesByDate(int16_t* list, int16_t count) {
    if (!list || count <= 0) return 0;
    const int n = std::min<int>(count, kEncyclopaediaListSize);
    int16_t kept = 0;
    for (int p = 0; p < n; ++p) {
        const int16_t e = list[p];
        if (!IsSlot(e)) continue;
        if (IsDateInRange(int16_t(Byte(kOobFirstMonth, e)), int16_t(Byte(kOobFirstYear, e)),
                          int16_t(Byte(kOobLastMonth, e)), int16_t(Byte(kOobLastYear, e))))
            list[kept++] = e;
    }
    std::fill(list + kept, list + n, int16_t(-1));
    return kept;
}

// Places without a slot sort after every slot.
void SortEntriesByClass(int16_t* list, int16_t count) {
    // The class is a byte, so 256 is greater than any real class.
    StableSortBy(list, count, [](int16_t e) { return IsSlot(e) ? Byte(kOobUnitClass, e) : 256; });
}

void SortEntriesByCategory(int16_t* list, int16_t count) {
    if (!list || count <= 0) return;
    const int n = std::min<int>(count, kEncyclopaediaListSize);
    std::vector<int16_t> kept;
    // Slots of the error category are dropped here, which is why this sort cannot use
    // StableSortBy.
    for (int p = 0; p < n; ++p)
        if (IsSlot(list[p]) && classCategory[Byte(kOobUnitClass, list[p])] != kCategoryError)
            kept.push_back(list[p]);
    std::stable_sort(kept.begin(), kept.end(), [](int16_t a, int16_t b) {
        const int ca = Byte(kOobUnitClass, a), cb = Byte(kOobUnitClass, b);
        if (classCategory[ca] != classCategory[cb]) return classCategory[ca] < classCategory[cb];
        return ca < cb;
    });
    std::copy(kept.begin(), kept.end(), list);
    std::fill(list + kept.size(), list + n, int16_t(-1));
}

void SortEntriesByDate(int16_t* list, int16_t count) {
    StableSortBy(list, count, [](int16_t e) {
        // The month is a byte, so the year decides first: 6/1970 gives 70 x 256 + 6 = 17926. The
        // largest possible key is 65535, one below the value for an empty place.
        return IsSlot(e) ? Byte(kOobFirstYear, e) * 256 + Byte(kOobFirstMonth, e) : 65536;
    });
}

void EncyclopaediaScreen() {
    Screen s;
    const uint8_t* savedFont = gCurrentFont;
    const int16_t savedBackground = gTextBackground;
    CentreLayoutPanes(s.ox, s.oy);
    StopPaletteCycle();
    MenuClearActive();
    ClearMouseButtons();
    // The nation picker can change side 0's nation, so the first one is remembered for the way
    // out.
    s.starting = s.shown = gScenario.nation[0];
    LoadOobFile(s.shown);
    ClearHelpTexts();
    gUnitPanelLayout = 1;
    HoverAt(s);
    for (int i = 0; i <= 1000; ++i)
        gButtonPictures[i] = gButtonUnitEntries[i] = 0;

    for (;;) {
        ServeMessageQueue();
        // Drawn before the poll, so the buttons exist when the first id is asked for.
        if (s.redraw) Draw(s);
        const int id = MenuPoll(true);
        UpdateHelpLine(15, false);
        if (id == kExit) break;
        Handle(s, id);
        PresentFrame();
    }

    gCurrentPane = 5;
    // The nation is put back before its file is loaded again, leaving both in agreement for the
    // caller.
    gScenario.nation[0] = uint8_t(s.starting);
    LoadOobFile(s.starting);
    gHoverUnitPanel = 0;
    gHoverPictureMode = 0;
    gUnitPanelX = 250;
    gUnitPanelY = 180;
    gUnitPicturePos = {240, 40};
    gUnitPanelLayout = 0;
    SetHelpLineArea(gLayoutRects[4][0], gLayoutRects[4][1], gLayoutRects[4][2], gLayoutRects[4][3]);
    MenuClose(&gScreenMenu);
    ClearMouseButtons();
    MenuClearActive();
    gCurrentFont = savedFont;
    gTextBackground = savedBackground;
    SetTextInk(10);
}
