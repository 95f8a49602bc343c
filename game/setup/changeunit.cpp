/*
 * Runs the screen on which a unit is exchanged for another type from its nation's order of battle,
 * at a price. ChangeUnitScreen loads that order of battle and then loops: Redraw builds the menus
 * and the list of choices, MenuPoll gives back an id, and the id either alters the ChangeState or
 * leads to ChangeUnitType. Choices are filtered by nation, date and money, then by one rule set
 * for the editor and another for the campaign. The list and the menu ids depend on each other, so
 * a click is only valid against the rows drawn last.
 */
#include "game/setup/changeunit.h"

#include <algorithm>
#include <initializer_list>

#include "game/common/battlestate.h"
#include "game/common/records.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/forces/formations.h"
#include "game/forces/morale.h"
#include "game/forces/oobfile.h"
#include "game/forces/transport.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitcreate.h"
#include "game/setup/unitlist.h"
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

enum : int16_t { kMore = 1000, kPrevious = 1001, kArmour = 2001, kMisc = 2004, kExit = 2099 };
constexpr int kRowsPerPage = 20;
// Row ids start at 2, so 998 rows end at id 999, just below kMore.
constexpr int kMaxRows = 998;

bool In(int c, std::initializer_list<int> set) {
    return std::find(set.begin(), set.end(), c) != set.end();
}
uint8_t Category(int c) {
    return c >= 0 && c < kUnitClasses ? classCategory[c] : 0;
}

// Class 223 is left out because EditorAccepts treats it apart: units that are not fixed-wing may
// take it, though they are refused every class listed here.
const std::initializer_list<int> kFixedWing = {44, 47, 50, 60, 61, 62, 214, 215, 253};
const std::initializer_list<int> kHelicopters = {53, 203, 204, 205, 221, 222};
const std::initializer_list<int> kSelfPropelled = {18, 19, 21, 22, 30, 38, 39, 52, 128, 130, 137, 139};
const std::initializer_list<int> kObservers = {63, 229, 243};
const std::initializer_list<int> kMachineGuns = {4, 29, 144, 149, 176, 177, 193, 194, 254};

// Classes 42 and 54 can neither be changed nor be chosen. After the aircraft rules, the page
// decides which group of classes is shown.
bool EditorAccepts(const UnitRecord& u, int16_t unit, int c, int16_t page) {
    const int own = u.unitClass;
    if (c == 42 || c == 54 || own == 42 || own == 54) return false;
    const bool ownFixedWing = In(own, kFixedWing) || own == 223;
    // A fixed-wing aircraft takes only Fighter-Bomber and COIN Fighter types; no other unit takes
    // a fixed-wing type but the COIN Fighter.
    if (ownFixedWing && c != 44 && c != 223) return false;
    if (!ownFixedWing && In(c, kFixedWing)) return false;
    const int16_t group = ClassGroupOf(uint8_t(c));
    switch (page) {
    case 1:
        // Classes 44 and 223 are shown on page 2 and class 0 on page 4, so they are kept off this
        // page even if their group is 1.
        return group == 1 && c != 0 && c != 44 && c != 223;
    case 2:
        return group == 2 || c == 44 || c == 223;
    case 3:
        // The first unit of side 0 may also take group 1 classes on this page.
        return group == 3 || (group == 1 && u.side == 0 && unit == FirstUnitOfSide(0));
    case 4:
        return group == 4 || c == 0;
    default:
        return true;
    }
}

// The tests run from the special to the general and the first match decides, so their order
// matters. The side's first unit may become anything outside kNever that is not naval, whatever
// its own class.
bool CampaignAccepts(const UnitRecord& u, int16_t unit, int c, bool naval) {
    static const std::initializer_list<int> kNever = {0,  41, 42, 43,  44,  46,  47,  48,  50, 54,
                                                      55, 60, 61, 62, 134, 214, 215, 223, 253};
    if (In(c, kNever)) return false;
    const int own = u.unitClass;
    const uint8_t ownCat = Category(own);
    const uint8_t cat = Category(c);
    if (unit == FirstUnitOfSide(u.side)) return !naval;
    if (In(own, kHelicopters)) return In(c, kHelicopters) || cat == 2;
    // Has to stand before the plain category 1 test below, which would hold these classes to
    // category 1.
    if (ownCat == 1 && In(own, kSelfPropelled)) return (cat == 1 || cat == 2 || cat == 3 || cat == 7) && !naval;
    if (own == 11 || own == 108) return cat == 1 || cat == 2;
    if (own == 57) return (In(c, kObservers) || c == 57 || c == 204 || cat == 2 || cat == 3 || cat == 7) && !naval;
    if (ownCat == 1) return cat == 1;
    if (ownCat == 2 || ownCat == 6) return cat == 2 || cat == 6 || In(c, {11, 32, 49, 108, 187, 188});
    if (ownCat == 3 || ownCat == 7) {
        if (naval) return false;
        // The return below admits machine guns for category 3 and 7 alike, so category 7 is turned
        // away here first.
        if (ownCat == 7 && In(c, kMachineGuns)) return false;
        return cat == 3 || cat == 7 || In(c, kSelfPropelled) || In(c, {133, 181, 245}) || In(c, kMachineGuns) ||
               In(c, kObservers) || c == 204 || c == 57;
    }
    if (ownCat == 4 || ownCat == 5) {
        if (cat == 4 || cat == 5) return true;
        if (c == 57) return In(own, kObservers);
        if (cat == 3) return In(own, kMachineGuns) && !naval;
        return false;
    }
    return false;
}

// Both end years count, and the months matter only in those years. With a first year of 60 and
// first month of 5, month 4 of year 60 is refused while month 1 of year 61 passes.
bool AvailableAtDate(const uint8_t* img, int e) {
    int first = OobByte(img, kOobFirstYear, e);
    if (first < 10) first = 10;
    const int last = OobByte(img, kOobLastYear, e);
    const int y = gScenario.year, m = gScenario.month;
    if (y < first || y > last) return false;
    if (y == first && m < OobByte(img, kOobFirstMonth, e)) return false;
    if (y == last && m > OobByte(img, kOobLastMonth, e)) return false;
    return true;
}

struct ChangeState {
    int16_t unit = 0;
    int16_t side = 0;
    int16_t nation = 0;
    int16_t page = 0;
    int firstRow = 0;
    // Filled by Redraw and indexed by the click that follows it.
    std::vector<int16_t> rows;
    int16_t firstUnit = 0;
    // Set by UnitListPanel on each redraw; a negative value leaves the list where it is.
    int16_t nextUnit = -1;
    // First units of the pages already left, so that Previous can step back through them.
    int16_t stack[UnitListPaging::kHistory] = {};
    int16_t depth = 0;
    // Starts as a unit row id so that the first Redraw takes its page and nation from the unit.
    int lastId = kUnitRowId;
};

// The one-pixel frame round the 160 by 80 hover picture box, drawn on every pass of the loop.
void DrawPictureBoxFrame(int32_t ox, int32_t oy) {
    gfx::Pane* p = gPanes[5];
    if (!p) return;
    // The picture starts at 267, 42, so the frame lies one pixel outside it, from 266 to 427
    // across and 41 to 122 down.
    const int x0 = int(ox) + 266, y0 = int(oy) + 41, x1 = int(ox) + 267 + 160, y1 = int(oy) + 42 + 80;
    gfx::DrawLine(p, x0, y0, x1, y0, 0, 14);
    gfx::DrawLine(p, x0, y1, x1, y1, 0, 14);
    gfx::DrawLine(p, x0, y0, x0, y1, 0, 14);
    gfx::DrawLine(p, x1, y0, x1, y1, 0, 14);
}

void Redraw(ChangeState& s) {
    int32_t ox = 0, oy = 0;
    CentreLayoutPanes(ox, oy);
    // Only a click on a unit resets the page to that unit's group. After other clicks the page
    // picked with the buttons is kept.
    if (s.lastId >= kUnitRowId && s.lastId < kUnitRowId + kUnitSlots) {
        s.page = ClassGroupOf(gUnit[s.unit].unitClass);
        s.nation = SideNation(s.side);
        ClearHelpTexts();
        gHoverPictureMode = 1;
        gHoverUnitPanel = 1;
    }
    // Cleared first, or a shorter list would leave pictures of the former one behind its last row.
    for (int i = 0; i <= 1000; ++i)
        gButtonPictures[i] = gButtonUnitEntries[i] = 0;
    MenuSetActive(&gScreenMenu);
    SetHelpLineArea(int(ox + 66), int(oy + 4), int(ox + 572), int(oy + 20));
    LoadShapeFile("batbut.shp");
    gCurrentPane = 5;
    MenuOpen(&gScreenMenu, 10, 40, -1, "");
    gHoverPanelInk = 1;
    gCurrentPlayer = s.side;
    s.nextUnit = UnitListPanel(1, s.firstUnit, 1, 1, s.unit);

    gTextBackground = -1;
    gTextLeftMargin = 40;
    const int16_t savedWidth = gMinItemWidth;
    gMinItemWidth = 180;
    UseFontIfLoaded(gKfFont1);
    SetTextInk(243);
    PrintAt(67, 44, "CHANGE UNIT MENU");
    if (gEditorMode == 0) {
        UseFontIfLoaded(gKfFont4);
        SetTextInk(10);
        PrintAt(45, 59, "Spend: %d\n", int(gMoney));
    }
    UseFontIfLoaded(gFont1);
    MenuAddTextAt(-2, 40, 71, &gScreenMenu, "%s", "");
    SetTextInk(1);
    PrintAt(38, 76, "   SELECT UNIT TYPE");

    // Built anew each time, since a change of type alters both the money and the unit's class.
    s.rows = ChangeUnitChoices(s.unit, s.page, s.nation);
    const uint8_t* img = gOobNation >= 0 ? gOobImage : nullptr;
    int16_t y = 86;
    for (int r = s.firstRow; img && r < int(s.rows.size()) && r < s.firstRow + kRowsPerPage; ++r) {
        const int16_t e = s.rows[size_t(r)];
        const int c = OobByte(img, kOobUnitClass, e);
        const bool towed = Category(c) == kCategoryGun && OobByte(img, kOobSpeed, e) == 0;
        const char* name = OobName(img, kOobUnitName, e);
        // The id counts from the start of the whole list, not of the page: the first row of the
        // second page is 20 and gets id 22.
        const int16_t id = int16_t(2 + r);
        if (towed && OobByte(img, kOobUnitSize, e) > 2)
            MenuAddTextAt(id, 40, y, &gScreenMenu, "  %.15s**\n", name);
        else if (towed)
            MenuAddTextAt(id, 40, y, &gScreenMenu, "  %.15s*\n", name);
        else
            MenuAddTextAt(id, 40, y, &gScreenMenu, "  %.15s\n", name);
        y = int16_t(gItemEndY > y ? gItemEndY : y + 10);
    }
    for (size_t r = 0; img && r < s.rows.size() && r < 999; ++r) {
        gButtonUnitEntries[r] = s.rows[r];
        gButtonPictures[r] = int16_t(OobWord(img, kOobPictureId, s.rows[r]));
        SetHelpText(int16_t(2 + r), "%.15s", OobName(img, kOobUnitName, s.rows[r]));
    }
    // With 45 rows the pages start at 0, 20 and 40, and the last one shows no link for more
    // because 60 is past the end.
    if (s.firstRow + kRowsPerPage < int(s.rows.size())) {
        MenuAddTextAt(kMore, 40, y, &gScreenMenu, "  More units\n");
        SetHelpText(kMore, "Show more unit types");
        y = gItemEndY;
    }
    if (s.firstRow > 0) {
        MenuAddTextAt(kPrevious, 40, y, &gScreenMenu, "  Previous\n");
        SetHelpText(kPrevious, "Show previous unit types");
    }
    gMinItemWidth = savedWidth;
    // The page buttons belong to the editor, as CampaignAccepts does not look at the page.
    if (gEditorMode == 1) {
        MenuAddButton(&gScreenMenu, 2001, 237, 360, gScreenShapes, 5, "%s", "Armour");
        MenuAddButton(&gScreenMenu, 2003, 357, 360, gScreenShapes, 5, "%s", "Infantry");
        MenuAddButton(&gScreenMenu, 2002, 237, 400, gScreenShapes, 5, "%s", "Artillery");
        MenuAddButton(&gScreenMenu, 2004, 357, 400, gScreenShapes, 5, "%s", "Misc");
        SetHelpText(2001, "Select Armoured Units");
        SetHelpText(2003, "Select Infantry Type Units");
        SetHelpText(2002, "Select Gun and Artillery Units");
        SetHelpText(2004, "Select Miscellaneous Units");
    }
    MenuAddButton(&gScreenMenu, kExit, 50, 400, gScreenShapes, 5, "%s", "Exit");
    SetHelpText(kExit, "Exit Change unit screen");
    RefreshScreen();
}

// The failed load's message, in the help line for a moment.
void TellOobMissing(int16_t nation) {
    if (gPanes[4]) {
        gfx::FillPane(gPanes[4], 15);
        const int16_t saved = gCurrentPane;
        gCurrentPane = 4;
        PrintAt(8, 4, "The order of battle of nation %d cannot be loaded!", int(nation));
        gCurrentPane = saved;
        RefreshScreen();
    }
    DelayUntilInput(2000);
}

} // namespace

int16_t ClassGroupOf(uint8_t unitClass) {
    // Indexed by category 0 to 7 and gives the page: categories 3 and 7 share page 2, 4 and 5
    // share page 3, 2 and 6 share page 4.
    static const int16_t kGroup[8] = {0, 1, 4, 2, 3, 3, 4, 2};
    const uint8_t cat = classCategory[unitClass];
    return cat < 8 ? kGroup[cat] : 0;
}

std::vector<int16_t> ChangeUnitChoices(int16_t unit, int16_t page, int16_t nation) {
    std::vector<int16_t> rows;
    // The image in memory must belong to the nation asked for; otherwise the list comes back
    // empty.
    if (unit < 0 || unit >= kUnitSlots || gOobNation != nation) return rows;
    const UnitRecord& u = gUnit[unit];
    const uint8_t* img = gOobImage;
    const bool editor = gEditorMode == 1;
    // The outer loop runs over classes, so the list is grouped by class and keeps file order
    // within each one.
    for (int c = editor ? 0 : 1; c <= 255; ++c) {
        for (int e = 0; e < kOobUnitEntries && int(rows.size()) < kMaxRows; ++e) {
            if (OobByte(img, kOobUnitClass, e) != c) continue;
            if (OobByte(img, kOobUnitNation, e) != nation && c != 41 && c != 42) continue;
            if (!AvailableAtDate(img, e)) continue;
            if (!editor && UnitPurchaseCost(OobWord(img, kOobCost, e), u.side, 0, 0) > gMoney) continue;
            const int w = OobByte(img, kOobWeapons, e, 4, 0);
            // The index is checked before the weapon table is read. Only the weapon in slot 0
            // decides whether a type counts as naval.
            const bool naval = w > 0 && w < kOobWeaponEntries && OobByte(img, kOobWeaponClass, w) == 10;
            if (editor ? !EditorAccepts(u, unit, c, page) : !CampaignAccepts(u, unit, c, naval)) continue;
            rows.push_back(int16_t(e));
        }
    }
    return rows;
}

void ChangeUnitType(int16_t unit, int16_t entry) {
    if (unit < 0 || unit >= kUnitSlots || entry < 0 || entry >= kOobUnitEntries) return;
    UnitRecord& u = gUnit[unit];
    // Kept aside because the unit is created anew below.
    const uint8_t experience = u.experience, morale = u.morale;
    u.damage = 0;
    const uint16_t crew = u.crewLink;
    // The crew is remounted only if both units link to each other. The range check comes first, as
    // the link is used as an index.
    if (crew < kUnitSlots && gUnit[crew].crewLink == uint16_t(unit) && u.crewed)
        RemountCrew(unit, int16_t(crew), 999);
    for (int k = 0; k < 4; ++k) {
        u.weapon[k] = -1;
        u.reservedA7[k] = -1;
        u.weaponNation[k] = 0;
        u.weaponEntry[k] = 0;
    }
    if (u.men > 0) {
        CreateUnitFromOob(unit, entry, u.side, false);
        u.morale = morale;
        // Outside the editor a change costs a twentieth of the experience, rounded down: 80
        // becomes 76 and 50 becomes 47.
        u.experience = gEditorMode == 1 ? experience : uint8_t(experience * 95 / 100);
    } else {
        CreateUnitFromOob(unit, entry, u.side, true);
    }
    const int32_t price = UnitPurchaseCost(OobWord(gOobImage, kOobCost, entry), u.side, 0, 0);
    // The sum is formed in 32 bits and held at 65535, so the 16-bit total cannot wrap round to a
    // small number.
    gSpent = uint16_t(std::min<int32_t>(65535, int32_t(gSpent) + price));
    gMoney -= price;
    u.cost = uint16_t(std::clamp<int32_t>(price, 0, 65535));
}

void ChangeUnitScreen(int16_t unit) {
    const KeptTextSettings keptText;
    if (unit < 0 || unit >= kUnitSlots || gUnit[unit].inUse != 1) return;
    StopPaletteCycle();
    MenuClearActive();
    ClearMouseButtons();
    ChangeState s;
    s.unit = unit;
    s.side = gUnit[unit].side;
    gCurrentPlayer = s.side;
    s.firstUnit = FirstUnitOfSide(s.side);
    int32_t ox = 0, oy = 0;
    CentreLayoutPanes(ox, oy);
    s.nation = SideNation(s.side);
    // A file that does not load leaves nothing to change into: say so and go back.
    if (!LoadOobFile(s.nation)) {
        TellOobMissing(s.nation);
        MenuClearActive();
        return;
    }
    bool redraw = true;
    for (;;) {
        ServeMessageQueue();
        if (redraw) {
            Redraw(s);
            redraw = false;
        }
        DrawPictureBoxFrame(ox, oy);
        // The picture and panel positions are moved for the length of MenuPoll and given other
        // values straight after it.
        gUnitPicturePos = {int16_t(ox + 267), int16_t(oy + 42)};
        gUnitPanelX = int16_t(ox + 245);
        gUnitPanelY = int16_t(oy + 120);
        gHoverPanelInk = 1;
        const int id = MenuPoll(true);
        UpdateHelpLine(243, false);
        gUnitPanelX = int16_t(ox + 210);
        gUnitPanelY = int16_t(oy + 120);
        gUnitPicturePos = {int16_t(ox + 240), int16_t(oy + 40)};
        gHoverPanelInk = 0;
        if (id == kExit) break;
        // Nothing chosen, or Escape: the frame is shown and polling goes on without a redraw. Only
        // the Exit button leaves the loop.
        if (id < 0 || id == kEscapeId) {
            PresentFrame();
            continue;
        }
        s.lastId = id;
        redraw = true;
        if (id >= 2 && id < 2 + int(s.rows.size())) {
            // The id minus 2 is the index into the full list, the reverse of the numbering in
            // Redraw.
            ChangeUnitType(s.unit, s.rows[size_t(id - 2)]);
        } else if (id >= 2001 && id <= 2004) {
            s.page = int16_t(id - 2000);
        } else if (id == kMore) {
            s.firstRow += kRowsPerPage;
        } else if (id == kPrevious) {
            s.firstRow = std::max(0, s.firstRow - kRowsPerPage);
        } else if (id == kUnitListPrevious) {
            if (s.depth > 0) s.firstUnit = s.stack[--s.depth];
            else s.firstUnit = FirstUnitOfSide(s.side);
        } else if (id == kUnitListNext) {
            // When the history is full the oldest entry is dropped, so the depth never passes the
            // end of the array.
            if (s.depth >= UnitListPaging::kHistory) {
                std::copy(s.stack + 1, s.stack + UnitListPaging::kHistory, s.stack);
                s.depth = UnitListPaging::kHistory - 1;
            }
            s.stack[s.depth++] = s.firstUnit;
            if (s.nextUnit >= 0) s.firstUnit = s.nextUnit;
        } else if (id == kUnitListFirst) {
            s.firstUnit = FirstUnitOfSide(s.side);
            s.depth = 0;
        } else if (id >= kUnitRowId && id < kUnitRowId + kUnitSlots && gUnit[id - kUnitRowId].inUse == 1) {
            s.unit = int16_t(id - kUnitRowId);
        }
        PresentFrame();
    }
    // The hover switches and the help line area are global, so they are put back here or they
    // would carry over into the next screen.
    gCurrentPane = 5;
    gHoverPictureMode = 0;
    gHoverUnitPanel = 0;
    gHoverPanelInk = 0;
    SetHelpLineArea(int(gLayoutRects[4][0] + ox), int(gLayoutRects[4][1] + oy), int(gLayoutRects[4][2] + ox),
                    int(gLayoutRects[4][3] + oy));
    MenuClose(&gScreenMenu);
    ClearMouseButtons();
    MenuClearActive();
}
