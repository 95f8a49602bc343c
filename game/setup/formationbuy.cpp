/*
 * Runs the screen on which a side buys one formation and may swap the unit types planned for it.
 * The plan in gPurchasePlan is the shared state: it is made once on entry, listed with its cost,
 * and rewritten when the player picks another type. Redraw rebuilds the whole menu from that plan
 * and records which unit stands behind each row id, and the screen loop resolves clicks through
 * that record. So a change of page or plan has to be followed by a redraw before the menu is
 * polled again. Classes, names and costs are read from the loaded OOB image, which must be that of
 * the buying side's nation.
 */
#include "game/setup/formationbuy.h"

#include <cstdio>
#include <vector>

#include "game/common/battlestate.h"
#include "game/common/records.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/common/upcalls.h"
#include "game/forces/formations.h"
#include "game/forces/morale.h"
#include "game/forces/oobfile.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitcreate.h"
#include "game/setup/unitlist.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/pager.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/settings.h"
#include "game/shell/text.h"
#include "game/unitinfo/datasheet.h"

namespace {

enum : int16_t { kBuy = 2, kExit = 4, kInformation = 333, kUnitData = 334, kFirst = 1000, kNext = 1001 };
constexpr int16_t kFirstAlternative = 101;
constexpr int16_t kLastAlternative = 150;
// The longest class that still fits a page of its own: 71 + 10 + 15 * 23 = 426, just under the
// limit of 428 in Redraw. With 24 types a class would never fit, and Next would keep returning to
// it.
constexpr int kTypesPerClass = 23;

struct ClassOfPlan {
    int cls;
    int16_t unit; // the unit planned for it
};
// One clickable row: the unit entry it offers and the class whose plan rows it replaces. Its place
// in BuyState::alternatives is its menu id less kFirstAlternative.
struct Alternative {
    int16_t entry;
    int cls;
};

// What has to outlive a redraw. Pages are remembered by the index of their first class, because
// the number of classes on a page varies; nextPageClass is -1 when nothing is left over.
struct BuyState {
    int16_t side = 0;
    int16_t formation = 0;
    int16_t nation = 0;
    int32_t cost = 0;
    int16_t selected = 0;
    int8_t expMod = 0, moraleMod = 0;
    int pageFirstClass = 0;
    int nextPageClass = -1;
    std::vector<Alternative> alternatives;
    int lastMoveClass = -1;
    UnitListPaging list;
};

// Null while no OOB is loaded, which gOobNation shows by being negative.
const uint8_t* Image() {
    return gOobNation >= 0 ? gOobImage : nullptr;
}

// Lists each class of the plan once, in order of first appearance: rows of classes 5, 7, 5 give 5,
// 7. Rows whose entry is 0 or out of range are passed over.
std::vector<ClassOfPlan> PlanClasses() {
    std::vector<ClassOfPlan> classes;
    const uint8_t* img = Image();
    if (!img) return classes;
    for (const PurchasePlanRow& r : gPurchasePlan) {
        if (r.unitEntry <= 0 || r.unitEntry >= kOobUnitEntries) continue;
        const int c = OobByte(img, kOobUnitClass, r.unitEntry);
        bool known = false;
        for (const ClassOfPlan& k : classes)
            known = known || k.cls == c;
        if (!known) classes.push_back({c, r.unitEntry});
    }
    return classes;
}

// Collects the entries of a class that are marked in gAvailableUnit, in OOB order, stopping at
// kTypesPerClass. Entry 0 is skipped because it stands for no unit.
std::vector<int16_t> AvailableOfClass(int cls) {
    std::vector<int16_t> out;
    const uint8_t* img = Image();
    for (int16_t e = 1; img && e < kOobUnitEntries && int(out.size()) < kTypesPerClass; ++e)
        if (gAvailableUnit[e] && OobByte(img, kOobUnitClass, e) == cls) out.push_back(e);
    return out;
}

// The first plan row of the class decides which alternative is shown pressed. The 0 for "none"
// matches no row, since offered entries start at 1.
int16_t PlannedUnitOfClass(int cls) {
    const uint8_t* img = Image();
    for (const PurchasePlanRow& r : gPurchasePlan)
        if (img && r.unitEntry > 0 && r.unitEntry < kOobUnitEntries && OobByte(img, kOobUnitClass, r.unitEntry) == cls)
            return r.unitEntry;
    return 0;
}

// Guns are tested first and get one star, or two when their size is above 2. Classes 44 and 223
// show the heat value in brackets, but only when it is above 0. Names are cut at 15 characters.
void AddAlternativeRow(int16_t id, int16_t e, int16_t y) {
    const uint8_t* img = Image();
    const char* name = OobName(img, kOobUnitName, e);
    const int c = OobByte(img, kOobUnitClass, e);
    const bool numbers = gShowIdNumbers == 1;
    const int heat = OobByte(img, kOobArmour, e, 14, 13);
    if (classCategory[c] == kCategoryGun && OobByte(img, kOobUnitSize, e) > 2)
        numbers ? MenuAddTextAt(id, 33, y, &gScreenMenu, " %d - %.15s**\n", int(e), name)
                : MenuAddTextAt(id, 33, y, &gScreenMenu, "  %.15s**\n", name);
    else if (classCategory[c] == kCategoryGun)
        numbers ? MenuAddTextAt(id, 33, y, &gScreenMenu, "  %d - %.15s*\n", int(e), name)
                : MenuAddTextAt(id, 33, y, &gScreenMenu, "  %.15s*\n", name);
    else if ((c == 44 || c == 223) && heat > 0)
        numbers ? MenuAddTextAt(id, 33, y, &gScreenMenu, " %d - %.15s (%d)\n", int(e), name, heat)
                : MenuAddTextAt(id, 33, y, &gScreenMenu, "  %.15s (%d)\n", name, heat);
    else
        numbers ? MenuAddTextAt(id, 33, y, &gScreenMenu, " %d - %.15s\n", int(e), name)
                : MenuAddTextAt(id, 33, y, &gScreenMenu, "  %.15s\n", name);
}

// Returns false when no alternative at all could be offered (the screen then closes).
bool Redraw(BuyState& s) {
    int32_t ox = 0, oy = 0;
    GetCentringOffset(ox, oy);
    UseFontIfLoaded(gFont1);
    SetTextInk(10);
    gCurrentPane = 5;
    MenuSetActive(&gScreenMenu);
    ClearHelpTexts();
    MenuOpen(&gScreenMenu, 33, 80, -1, "\n");
    // A negative first entry means the list has no position yet, so it is started before the panel
    // is drawn from it.
    if (s.list.first < 0) s.list.Start(s.side);
    s.list.last = UnitListPanel(1, s.list.first, 1, 1, -1);

    UseFontIfLoaded(gFont1);
    SetTextInk(10);
    const std::vector<ClassOfPlan> classes = PlanClasses();
    s.alternatives.clear();
    s.nextPageClass = -1;
    int16_t y = 71;
    int16_t id = kFirstAlternative;
    for (size_t k = size_t(s.pageFirstClass); k < classes.size(); ++k) {
        const std::vector<int16_t> types = AvailableOfClass(classes[k].cls);
        // A class is never split between pages. After a first class of 10 types y is 231, so a
        // class of 13 would need 231 + 10 + 195 = 436 and becomes the start of the next page.
        if (y + 10 + 15 * int(types.size()) >= 428) {
            s.nextPageClass = int(k);
            break;
        }
        y = int16_t(y + 10);
        MenuAddTextAt(-2, 33, y, &gScreenMenu, "%s", "");
        UseFontIfLoaded(gKfFont4);
        SetTextInk(1);
        PrintAt(32, y, "  %s", kUnitClassNames[classes[k].cls]);
        UseFontIfLoaded(gFont1);
        SetTextInk(10);
        const int16_t planned = PlannedUnitOfClass(classes[k].cls);
        for (int16_t e : types) {
            // Normally 15 pixels a row, but more if the previous item ended lower, so that rows
            // don't overlap.
            y = int16_t(y + 15 > gItemEndY ? y + 15 : gItemEndY);
            AddAlternativeRow(id, e, y);
            if (e == planned) {
                MenuSetItemState(&gScreenMenu, id, kItemPressed);
                MenuSetItemSelected(&gScreenMenu, id, 1);
                MenuRedrawItem(&gScreenMenu, id, 0);
            }
            // The push and the id must advance together, because a click is looked up as id -
            // kFirstAlternative.
            s.alternatives.push_back({e, classes[k].cls});
            ++id;
        }
    }
    if (s.alternatives.empty()) {
        ShowNoUnitsAvailable();
        return false;
    }
    if (s.pageFirstClass > 0) MenuAddButtonWithKey(&gScreenMenu, kFirst, 33, 438, gScreenShapes, 20, '<', "%s", "First\n");
    if (s.nextPageClass >= 0) MenuAddButtonWithKey(&gScreenMenu, kNext, 160, 438, gScreenShapes, 20, '>', "%s", "Next\n");

    const uint8_t* img = Image();
    UseFontIfLoaded(gKfFont6);
    SetTextInk(243);
    if (gShowIdNumbers == 1)
        PrintAt(270, 36, "[%d] %.15s\n", int(s.formation), OobName(img, kOobFormationName, s.formation));
    else
        PrintAt(270, 36, "%.15s\n", OobName(img, kOobFormationName, s.formation));
    UseFontIfLoaded(gFont1);
    SetTextInk(240);
    PrintAt(270, 54, "Cost: %u   Points Remaining: %u\n", unsigned(s.cost), unsigned(int32_t(gAllowed) - int32_t(gSpent)));
    SetTextInk(14);
    PrintAt(270, 64, "Experience Mod: %d  Morale Mod: %d \n\n", int(s.expMod), int(s.moraleMod));
    int16_t line = gTextCursorY;
    for (const PurchasePlanRow& r : gPurchasePlan) {
        if (r.unitEntry <= 0 || r.unitEntry >= kOobUnitEntries) continue;
        const int c = OobByte(img, kOobUnitClass, r.unitEntry);
        SetTextInk(r.group % 2 == 0 ? 40 : 99);
        PrintAt(260, line, "%s", kUnitClassNames[c]);
        PrintAt(377, line, "%.15s\n", OobName(img, kOobUnitName, r.unitEntry));
        line = gTextCursorY;
        // After the loop this holds the move class of the last row listed; the screen loop reads
        // it once the formation is bought.
        s.lastMoveClass = classMoveClass[c];
        if (line >= 430) {
            SetTextInk(14);
            PrintAt(300, line, "--- More (not listed) ---\n");
            line = gTextCursorY;
            break;
        }
    }
    // The picture starts at 175 and the unit panel below at 240, so each is drawn only if the
    // plan's listing ended above it.
    if (line < 175 && s.selected > 0)
        ShowPicture(OobWord(img, kOobPictureId, s.selected), int16_t(ox + 270), int16_t(oy + 175));
    gUnitPanelX = int16_t(235);
    UseFontIfLoaded(gKfFont4);
    SetTextInk(10);
    gTextLeftMargin = 4;
    MenuAddTextAt(-2, 35, 36, &gScreenMenu, "%s", "");
    MenuAddButton(&gScreenMenu, kBuy, 33, 36, gScreenShapes, 5, "%s", "BUY");
    MenuAddButton(&gScreenMenu, kExit, 130, 36, gScreenShapes, 5, "%s", "EXIT");
    char path[64];
    // The precision pads with zeros: nation 7 and formation 45 give ft007045.txt. The button
    // appears only if that file is found.
    std::snprintf(path, sizeof path, "game data/text/ft%-.3d%-.3d.txt", int(s.nation), int(s.formation));
    if (GetDataFileSize(path) >= 0) MenuAddButton(&gScreenMenu, kInformation, 35, 64, gScreenShapes, 20, "%s", "Information");
    if (line < 240 && s.selected > 0) {
        gUnitPanelY = 240;
        // The panel takes no modifiers as arguments, so these globals are set before it is drawn.
        gBuyMoraleMod = s.moraleMod;
        gBuyExperienceMod = s.expMod;
        DrawUnitTypePanel(s.selected, s.side, 1);
    }
    MenuAddButton(&gScreenMenu, kUnitData, 151, 64, gScreenShapes, 20, "%s", "Unit Data");
    RefreshScreen();
    return true;
}

} // namespace

// Shows the message in a temporary pane until there is input or the delay of 2000 runs out. If no
// pane can be opened it returns without showing anything. The current pane and text background are
// put back before the wait.
void ShowNoUnitsAvailable() {
    int32_t ox = 0, oy = 0;
    GetCentringOffset(ox, oy);
    const int pane = OpenTempPane(ox + 200, oy + 200, ox + 500, oy + 230);
    if (pane < 0) return;
    gfx::FillPane(gPanes[pane], 12);
    const int16_t saved = gCurrentPane;
    const int16_t savedBackground = gTextBackground;
    gTextBackground = -1;
    gCurrentPane = int16_t(pane);
    SetTextInk(11);
    PrintAt(8, 8, "No units are available for this formation at this date!");
    PrintAt(8, 18, "           - Contact The OOB designer");
    gCurrentPane = saved;
    gTextBackground = savedBackground;
    RefreshScreen();
    // The frame has to be presented before the delay, or the wait would pass without the message
    // on screen.
    PresentFrame();
    DelayUntilInput(2000);
    CloseTempPane(pane);
}

void FormationPurchaseScreen(int16_t side, int16_t oobFormation) {
    const KeptTextSettings keptText;
    BuyState s;
    // Any value other than 1 counts as side 0.
    s.side = side == 1 ? 1 : 0;
    s.formation = oobFormation;
    // Leaves before the OOB, the menu or the panel positions are touched, so the clean-up at the
    // end isn't needed here.
    if (oobFormation < 0 || oobFormation >= kOobFormationEntries) return;
    s.nation = SideNation(s.side);
    LoadOobFile(s.nation);
    MenuClearActive();
    s.cost = PlanFormationPurchase(oobFormation, s.side);
    s.selected = gPurchasePlan[0].unitEntry;
    if (const uint8_t* img = Image()) {
        // The modifiers are signed but stored as bytes: 254 becomes -2.
        s.expMod = int8_t(OobByte(img, kOobExperienceMod, oobFormation));
        s.moraleMod = int8_t(OobByte(img, kOobMoraleMod, oobFormation));
    }
    ClearMouseButtons();
    s.list.Start(s.side);
    bool redraw = true;
    for (;;) {
        ServeMessageQueue();
        if (redraw) {
            if (!Redraw(s)) break;
            redraw = false;
        }
        const int id = MenuPoll(true);
        UpdateHelpLine(15, false);
        if (id == kExit) break;
        // No item was chosen: the frame is presented, but the costly redraw is skipped.
        if (id < 0) {
            PresentFrame();
            continue;
        }
        redraw = true;
        if (id == kBuy) {
            BuyFormation(s.side, oobFormation);
            // After a purchase the screen stays open for another one, unless NewFormation returns
            // a negative value. Outside the editor it also closes when the last listed unit moves
            // by air and the side's gAirControl is 0.
            if (NewFormation(s.side) < 0) break;
            if (s.lastMoveClass == kMoveAir && gAirControl[s.side] == 0 && gEditorMode == 0) break;
        } else if (id >= kFirstAlternative && id <= kLastAlternative &&
                   size_t(id - kFirstAlternative) < s.alternatives.size()) {
            const Alternative& a = s.alternatives[size_t(id - kFirstAlternative)];
            const uint8_t* img = Image();
            int32_t cost = 0;
            // Every row of the chosen class takes the new unit, so three rows of that class change
            // together. The cost is added up afresh over the whole plan, with the formation's
            // modifiers applied to each row.
            for (PurchasePlanRow& r : gPurchasePlan) {
                if (r.unitEntry <= 0 || r.unitEntry >= kOobUnitEntries) continue;
                if (OobByte(img, kOobUnitClass, r.unitEntry) == a.cls) r.unitEntry = a.entry;
                cost += UnitPurchaseCost(OobWord(img, kOobCost, r.unitEntry), s.side, s.moraleMod, s.expMod);
            }
            s.cost = cost;
            s.selected = a.entry;
        } else if (id == kInformation) {
            ShowFormationText(s.nation, oobFormation);
        } else if (id == kUnitData) {
            ShowUnitDataSheet(s.selected, s.nation);
            // The plan's entries are indexes into this nation's OOB, so it is loaded again before
            // the redraw, whatever the data sheet left in memory.
            LoadOobFile(s.nation);
        } else if (id == kFirst) {
            s.pageFirstClass = 0;
            s.nextPageClass = -1;
        } else if (id == kNext) {
            // The next page starts at the class that didn't fit. There is no step back by one
            // page; First returns to the beginning.
            if (s.nextPageClass >= 0) s.pageFirstClass = s.nextPageClass;
        } else {
            // Ids not handled above are passed to the unit list, which shares this menu.
            s.list.Handle(id, s.side);
        }
        PresentFrame();
    }
    // Redraw moves the unit panel down to 240, so the shared positions are set to fixed values on
    // the way out.
    gUnitPanelX = 235;
    gUnitPanelY = 120;
    int32_t ox = 0, oy = 0;
    GetCentringOffset(ox, oy);
    gUnitPicturePos = {int16_t(ox + 240), int16_t(oy + 40)};
    MenuClose(&gScreenMenu);
    ClearMouseButtons();
    MenuClearActive();
}
