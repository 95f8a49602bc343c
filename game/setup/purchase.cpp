/*
 * Runs a poll, act and redraw loop in which one side buys formations, mines and extra points.
 * PurchaseScreen loads the nation's order of battle image, computes per-formation facts from it,
 * then keeps its place in a PurchaseState. Redraw rebuilds the menu from that state and records
 * which formation each row shows and which limits held, and the loop uses those records to
 * interpret the next click. The listing filter reads the loaded image, the facts and the global
 * battle state together, so the facts must be recomputed whenever another nation's image is
 * loaded.
 */
#include "game/setup/purchase.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <tuple>

#include "game/battleui/deploymap.h"
#include "game/common/battlestate.h"
#include "game/common/gamemodes.h"
#include "game/common/mapdata.h"
#include "game/common/nations.h"
#include "game/common/records.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/forces/formations.h"
#include "game/forces/morale.h"
#include "game/forces/oobfile.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitcreate.h"
#include "game/setup/allies.h"
#include "game/setup/battleloc.h"
#include "game/setup/formationbuy.h"
#include "game/setup/setupstate.h"
#include "game/setup/unitlist.h"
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
#include "game/unitinfo/encyclopaedia.h"

uint8_t gExpandCore = 0;
uint8_t gPurchaseNoExit = 0;

namespace {

// Menu ids as MenuPoll returns them. The four class pages are 1000 plus the page number, which
// both Redraw and the loop rely on, and formation rows take the ids from kFirstRow upwards.
enum : int16_t {
    kDone = 999,
    kExit = 9999,
    kMission = 101,
    kEncyclopaedia = 102,
    kMaxPoints = 103,
    kViewMap = 104,
    kRepairPoints = 105,
    kFirstRow = 2,
    kPageArmour = 1001,
    kPageMisc = 1004,
    kMines = 2001,
    kAllies = 7000,
    kNextPage = 8001,
    kPreviousPage = 8002,
};
// Rows use ids 2 to 26 and are 14 apart, so the last starts at 55 + 14 * 24 = 391, above the page
// text at 405 and the paging buttons at 418 and 432.
constexpr int kRowsPerPage = 25;

// Formation facts of the loaded image, computed on entry and after ALLIES.
struct FormationFacts {
    // Indexed by formation number and valid only for the image that was loaded when Compute ran.
    std::array<uint8_t, kOobFormationEntries> aircraft{}, airStrike{}, helicopter{};
    void Compute() {
        for (int f = 0; f < kOobFormationEntries; ++f) {
            aircraft[size_t(f)] = FormationHasAircraft(int16_t(f));
            airStrike[size_t(f)] = FormationHasAirStrikeUnit(int16_t(f), false);
            helicopter[size_t(f)] = FormationHasHelicopter(int16_t(f));
        }
    }
};
FormationFacts gFacts;

// The class page a category shows on (0 none).
int16_t PageOfCategory(uint8_t category) {
    // Categories 2, 4 and 5 share page 3, and 3 and 7 share page 2. A category of 8 or more has no
    // page of its own, so it needs a buy page in the image or class 0 to be listed.
    static const int16_t kPage[8] = {0, 1, 3, 2, 3, 3, 4, 2};
    return category < 8 ? kPage[category] : 0;
}

bool Attacking(int16_t side) {
    const uint8_t m = gScenario.mission[side & 1];
    return m == kMissionAssault || m == kMissionAdvance;
}

struct Listed {
    int16_t formation;
    int16_t unit; // representative unit entry
};

// One formation through the purchase filter; category and class of its representative come out.
bool PassesFilter(const uint8_t* img, int16_t f, int16_t side, int16_t page, int16_t nation, int& category,
                  int& cls, int16_t& unit) {
    // The first member slot represents the whole formation; if it holds no unit, the formation
    // cannot be listed.
    int16_t e = FormationMemberUnit(img, f, 0);
    if (e <= 0) return false;
    int c = OobByte(img, kOobUnitClass, e);
    if (c == kClassBargeCarrier) {
        // A barge carrier is judged by what it carries: the unit in slot 1 supplies class and
        // picture, unless that slot is empty.
        const int16_t second = FormationMemberUnit(img, f, 1);
        if (second > 0) {
            e = second;
            c = OobByte(img, kOobUnitClass, e);
        }
    }
    int fromYear = OobByte(img, kOobFromYear, f);
    // A zero start year counts as year 10, whereas a zero end year, tested further down, rejects
    // the formation.
    if (fromYear == 0) fromYear = 10;
    int move = classMoveClass[c];
    // An aircraft in the formation puts it under the air rules even when its representative is a
    // ground unit.
    if (gFacts.aircraft[size_t(f)]) move = kMoveAir;
    int buyPage = OobByte(img, kOobBuyPage, f);
    const int type = OobByte(img, kOobFormType, f);
    const bool sorties = gAirControl[side & 1] > 0;
    if (buyPage == 5) {
        if (gExpandCore) return false;
        buyPage = 3;
        c = sorties ? 1 : 44;
        move = classMoveClass[c];
    }
    if (move == kMoveAir) {
        const bool helicopter = gFacts.helicopter[size_t(f)];
        // With no sorties left, air formations vanish outside the editor. The one exception is
        // helicopters in a campaign's core purchase before its first battle.
        if (!sorties && gEditorMode == 0) {
            if (!(gCamp > 0 && gScenario.battlesFought == 0 && gCorePurchase && helicopter)) return false;
        } else if ((gExpandCore || gCorePurchase) && !helicopter) {
            return false;
        }
    }
    const uint8_t mission = gScenario.mission[side & 1];
    // Works with the type test near the end: type 4 formations appear only for an attacker on a
    // beach, and that attacker gets off-map artillery only as type 4.
    if (IsOffMapArtilleryClass(uint16_t(c)) && gBeach && type != 4 && Attacking(side)) return false;
    if (c == kClassFortifications && mission != kMissionDefend) return false;
    if ((c == kClassFortifications || c == kClassDemolition) && (gExpandCore || gCorePurchase)) return false;
    if ((type == 2 || type == 3) && gFacts.airStrike[size_t(f)]) return false;
    const uint8_t cat = classCategory[c];
    // A page set in the image overrides the one derived from the category, and also skips the
    // class exclusions in the switch below.
    if (buyPage > 0) {
        if (buyPage != page) return false;
    } else {
        const int16_t catPage = PageOfCategory(cat);
        switch (page) {
        case 1:
            // Class 0 is kept off this page because page 4 takes it whatever its category. Classes
            // 44 and 223 need an explicit buy page to be listed here.
            if (catPage != 1 || c == 0 || c == kClassDemolition || c == 44 || c == 223) return false;
            break;
        case 2:
        case 3:
            if (catPage != page) return false;
            break;
        case 4:
            if (catPage != 4 && c != 0) return false;
            break;
        default:
            return false;
        }
    }
    const int toYear = OobByte(img, kOobToYear, f);
    if (toYear == 0) return false;
    if (!IsDateInRange(OobByte(img, kOobFromMonth, f), int16_t(fromYear), OobByte(img, kOobToMonth, f),
                       int16_t(toYear)))
        return false;
    if (OobByte(img, kOobCountry, f) != nation) return false;
    if (!(type <= 3 || (type == 4 && gBeach && Attacking(side)))) return false;
    category = cat;
    cls = c;
    unit = e;
    return true;
}

std::vector<Listed> ListFormations(int16_t side, int16_t page, int16_t nation) {
    std::vector<Listed> out;
    // A negative gOobNation yields an empty list before the image is read.
    if (gOobNation < 0) return out;
    std::vector<std::tuple<int, int, int16_t, int16_t>> keyed;
    for (int16_t f = 0; f < kOobFormationEntries; ++f) {
        int category = 0, cls = 0;
        int16_t unit = 0;
        // An explicit buy page can let category 0 through the filter, so the range is checked
        // again here.
        if (PassesFilter(gOobImage, f, side, page, nation, category, cls, unit) && category >= 1 && category <= 8)
            keyed.emplace_back(category, cls, f, unit);
    }
    // Tuples compare left to right: category, then class, then formation number. A class 11
    // platoon therefore precedes the class 17 ones of the same category, even if its number is
    // higher.
    std::sort(keyed.begin(), keyed.end());
    for (const auto& [category, cls, f, unit] : keyed)
        out.push_back({f, unit});
    return out;
}

// A centred text line around a point of the layout.
void PrintCentredOn(int16_t x, int16_t y, const char* text) {
    const int16_t w = TextWidth(text);
    // Half the width and half the line height are taken off, so a text 100 wide centred on x 345
    // starts at 295.
    PrintAt(int16_t(x - w / 2), int16_t(y - FontLineHeight(gCurrentFont) / 2), "%s", text);
}

// gAllowed's cap for side 0's mission, beyond which repair points buy nothing.
uint16_t RepairPointsCap() {
    // Redraw compares gAllowed with this before offering the trade. The last permitted one still
    // fits 16 bits: 64249 + 750 = 64999.
    switch (gScenario.mission[0]) {
    case kMissionAssault:
    case kMissionAdvance:
        return 64250;
    case kMissionDelay:
        return 31750;
    default:
        return 25250;
    }
}

// Outlives each redraw. The loop changes the pages and the nation; Redraw fills in the rows,
// counts, last page and repair offer that the loop checks on the next click.
struct PurchaseState {
    int16_t side = 0;
    int16_t classPage = 1;
    int16_t formPage = 0;
    int16_t lastFormPage = 0;
    int16_t rowFormation[kRowsPerPage] = {};
    int16_t rowsShown = 0;
    int16_t nation = 0;      // bought from
    int16_t ownNation = 0;   // the side's nation on entry
    // Points left when the screen opened; the Max Points offer stands only while the current
    // remainder equals this.
    int32_t entryRemaining = 0;
    int16_t unitCap = 500;
    int16_t unitsAtRedraw = 0;
    int16_t formationsAtRedraw = 0;
    bool repairOffered = false;
    UnitListPaging list;
};

int32_t Remaining() {
    // Signed and wider than the 16-bit totals, so spending 110 of 100 gives -10 rather than a huge
    // positive number.
    return int32_t(gAllowed) - int32_t(gSpent);
}

void AddButton(int16_t id, int16_t x, int16_t y, int16_t frame, const char* label, const char* help) {
    MenuAddButton(&gScreenMenu, id, x, y, gScreenShapes, frame, "%s", label);
    if (help) SetHelpText(id, "%s", help);
}

// Draws everything from the state and offers only the buttons whose conditions hold now. It also
// corrects the state, for instance when the formation page no longer exists.
void Redraw(PurchaseState& s) {
    int32_t ox = 0, oy = 0;
    StopPaletteCycle();
    gHoverPictureMode = 1;
    s.repairOffered = false;
    CentreLayoutPanes(ox, oy);
    SetHelpLineArea(int(ox + 66), int(oy + 4), int(ox + 572), int(oy + 20));
    gUnitPicturePos = {int16_t(ox + 255), int16_t(oy + 47)};
    MenuSetActive(&gScreenMenu);
    LoadShapeFile("batbut.shp");
    ClearHelpTexts();
    gCurrentPane = 5;
    gTextBackground = -1;
    MenuOpen(&gScreenMenu, 4, 80, -1, "\n");

    // The panel returns where its listing ended, which is kept with the paging state that later
    // handles clicks on the list.
    s.list.last = UnitListPanel(1, s.list.first, 1, 1, -1);

    UseFontIfLoaded(gKfFont4);
    const int16_t side = s.side;
    const bool single = gCamp == 0;
    if (gPurchaseNoExit == 0)
        AddButton(kExit, 286, 365, 5, "EXIT", "Exit back to opening menu. CAUTION!! This cancels any purchasing!");
    AddButton(1001, 336, 169, 5, "ARMOUR", "Select Armoured Units");
    AddButton(1002, 230, 208, 5, "ARTILLERY", "Select Gun and Artillery Units");
    AddButton(1003, 230, 169, 5, "INFANTRY", "Select Infantry Type Units");
    AddButton(1004, 336, 208, 5, "MISC", "Select Miscellaneous Units");
    if (gCamp != 1) AddButton(kAllies, 230, 245, 5, "ALLIES", "Choose units from a different nation");
    AddButton(kDone, 336, 245, 5, "DONE", "End Unit Selection and begin your deployment");
    // The id follows from the page, so page 3 marks 1003, INFANTRY. The button must already have
    // been added above.
    MenuSetItemState(&gScreenMenu, int16_t(1000 + s.classPage), kItemPressed);
    MenuSetItemSelected(&gScreenMenu, int16_t(1000 + s.classPage), 1);
    MenuRedrawItem(&gScreenMenu, int16_t(1000 + s.classPage), 0);
    // The loop repeats this condition before charging for the mines, so the two must be changed
    // together.
    if (gScenario.mission[side] == kMissionDefend && gCamp != 1 && Remaining() >= 10)
        AddButton(kMines, 258, 279, 40, "Mines/DT/Trenches/BW x5",
                  "Spend 10 to Purchase 5 Mines/Dragon Teeth/Barbed Wire or Trenches");
    if (gCamp != 1) AddButton(kViewMap, 258, 294, 40, "View map", "Go view the map");
    AddButton(kEncyclopaedia, 258, 309, 40, "Encyclopaedia", "View Weapons Encyclopaedia");
    if (gCamp != 1) AddButton(kMission, 258, 324, 40, "Mission", "Show Mission Data");
    // Max Points and the repair trade share one place on the screen, hence the else. Buying mines
    // for 10 changes the remainder and removes Max Points; a full refund brings it back.
    if (single && side == 0 && Remaining() == s.entryRemaining) {
        AddButton(kMaxPoints, 258, 339, 40, "Max Points", "Set Purchase Points to Maximum");
    } else if (gCamp != 0 && gScenario.battlesFought > 0 && gExpandCore == 0 && gMoney >= 1000 &&
               gAllowed < RepairPointsCap()) {
        // Remembered so that the loop accepts the trade only if this redraw offered it.
        s.repairOffered = true;
        AddButton(kRepairPoints, 258, 339, 40, "Use Repair Points", nullptr);
        SetHelpText(kRepairPoints,
                    "Spend 1000 Campaign Repair Points (%d remain) to gain 750 Build Points for support troops now",
                    int(gMoney));
    }

    char line[80];
    SetTextInk(14);
    if (gCamp < 2)
        std::snprintf(line, sizeof line, " %s  POINTS %d     \n", NationName(s.nation), int(Remaining()));
    else
        std::snprintf(line, sizeof line, " %s  SUPPORT POINTS %d    \n", NationName(s.nation), int(Remaining()));
    PrintCentredOn(345, 135, line);
    SetTextInk(13);
    PrintAt(290, 149, "FORCE VALUE %d", int(ForceValueOfSide(side)));
    SetTextInk(10);
    PrintAt(260, 139, "Base Experience: %d Morale: %d", int(NationalExperience(side)), int(NationalMorale(side)));
    UseFontIfLoaded(gKfFont1);
    SetTextInk(14);
    PrintAt(65, 40, "SELECT FORMATION");
    UseFontIfLoaded(gKfFont4);
    const int16_t units = CountUnits(side);
    if (gCamp == 1) {
        // The 200 here matches the unit cap PurchaseScreen sets when gCamp is 1.
        if (units < 200) {
            SetTextInk(13);
            PrintAt(240, 34, "Max Core Troops ~= %d [%d remain]", 200, 200 - units);
        } else {
            SetTextInk(14);
            PrintAt(240, 34, "Max Core Troops ~= %d - limit reached", 200);
        }
    }
    // These two counts are what the loop tests against the purchase limits when a row is clicked.
    s.unitsAtRedraw = units;
    s.formationsAtRedraw = CountFormationsOfSide(side);
    const char* labels[4] = {"Units", "Formations", "Mines/DT/Trench/BW", "Remaining Air Strikes"};
    const int values[4] = {units, s.formationsAtRedraw, gMineBuy, gAirControl[side]};
    for (int k = 0; k < 4; ++k) {
        SetTextInk(242);
        PrintAt(277, int16_t(401 + 10 * k), "%s", labels[k]);
        SetTextInk(118);
        PrintAt(377, int16_t(401 + 10 * k), "%d", values[k]);
    }

    const std::vector<Listed> listed = ListFormations(side, s.classPage, s.nation);
    const int total = int(listed.size());
    // 25 formations give last page 0, and 26 give page 1. An empty list is handled apart and also
    // gives 0.
    s.lastFormPage = int16_t(total > 0 ? (total - 1) / kRowsPerPage : 0);
    // A change of nation or a shorter list can leave the page out of range, so it falls back to
    // the first.
    if (s.formPage > s.lastFormPage) s.formPage = 0;
    s.rowsShown = 0;
    // With 26 formations, page 1 runs only for n = 25, which becomes row 0 with id 2.
    for (int n = s.formPage * kRowsPerPage; n < total && n < (s.formPage + 1) * kRowsPerPage; ++n) {
        const Listed& l = listed[size_t(n)];
        const int16_t row = int16_t(n % kRowsPerPage);
        const int16_t id = int16_t(kFirstRow + row);
        const char* name = OobName(gOobImage, kOobFormationName, l.formation);
        if (gShowIdNumbers == 1)
            MenuAddButton(&gScreenMenu, id, 52, int16_t(55 + 14 * row), gScreenShapes, 40, "%d - %.15s",
                          int(l.formation), name);
        else
            MenuAddButton(&gScreenMenu, id, 52, int16_t(55 + 14 * row), gScreenShapes, 40, "%.15s", name);
        // Shows the representative if it is available, otherwise a unit that
        // AvailableUnitForFormation finds. If that result is out of range, the representative is
        // shown after all, so the image lookups below stay within bounds.
        const int16_t preview = gAvailableUnit[l.unit] ? l.unit : int16_t(AvailableUnitForFormation(l.formation));
        const int16_t shown = preview > 0 && preview < kOobUnitEntries ? preview : l.unit;
        gButtonPictures[id] = int16_t(OobWord(gOobImage, kOobPictureId, shown));
        gButtonUnitEntries[id] = shown;
        SetHelpText(id, "%.15s", OobName(gOobImage, kOobUnitName, shown));
        // Maps the row back to its formation for the click; rowsShown bounds which entries are
        // current.
        s.rowFormation[row] = l.formation;
        s.rowsShown = int16_t(row + 1);
    }
    if (total > kRowsPerPage || s.formPage > 0) {
        MenuAddButton(&gScreenMenu, kNextPage, 52, 418, gScreenShapes, 40, "%s", "Next Formations Page");
        if (s.lastFormPage > 0)
            MenuAddButton(&gScreenMenu, kPreviousPage, 52, 432, gScreenShapes, 40, "%s", "Previous Formations Page");
        SetTextInk(14);
        PrintAt(100, 405, "Page %d of %d\n", s.formPage + 1, s.lastFormPage + 1);
    }
    RefreshScreen();
}

// Entry step 5, and the restart after ALLIES.
void LoadNation(PurchaseState& s) {
    // The file is loaded before the availability table is built and the unit list restarted. The
    // formation facts are not refreshed here, so the caller must compute them after a change of
    // nation.
    LoadOobFile(SideNation(s.side));
    BuildAvailableUnitTable(s.side);
    s.list.Start(s.side);
}

} // namespace

int16_t FormationMemberUnit(const uint8_t* image, int16_t formation, int slot) {
    // Rejects a bad image, formation or slot before the read, so callers can loop over slots and
    // test only for a result above 0.
    if (!image || formation < 0 || formation >= kOobFormationEntries || slot < 0 || slot >= kOobFormationMembers)
        return 0;
    const uint16_t m = OobWord(image, kOobMembers, formation, kOobFormationMembers, slot);
    return m >= 1 && m < kOobUnitEntries ? int16_t(m) : 0;
}

std::vector<int16_t> PurchasableFormations(int16_t side, int16_t classPage, int16_t nation) {
    // Recomputed on each call, so a caller needs only a loaded image, not an open purchase screen.
    // The result still depends on the current mission, date, sorties and purchase mode.
    gFacts.Compute();
    std::vector<int16_t> out;
    for (const Listed& l : ListFormations(side, classPage, nation))
        out.push_back(l.formation);
    return out;
}

int16_t NationalMorale(int16_t side) {
    const int nation = SideNation(side);
    const int y = gScenario.year;
    int band;
    // Before 39 is band 0, 39 to 44 have a band each (1 to 6), 45 to 49 share band 7, and then
    // each decade has one up to 12 from 90 on. Year 69 gives 8 + 19 / 10 = 9.
    if (y < 39)
        band = 0;
    else if (y <= 44)
        band = y - 38;
    else if (y <= 49)
        band = 7;
    else if (y >= 90)
        band = 12;
    else
        band = 8 + (y - 50) / 10;
    // A nation outside the table gives morale 0 instead of an out-of-range read.
    if (nation < 0 || nation >= kNationRows) return 0;
    return int16_t(gNationMorale[nation][band]);
}

bool PurchaseScreen(int16_t side) {
    const KeptTextSettings keptText;
    // Every value other than 1 is treated as side 0, which keeps the per-side arrays in range.
    side = side == 1 ? 1 : 0;
    PurchaseState s;
    s.side = side;
    StopPaletteCycle();
    DrawTiledBackground(0);
    int32_t ox = 0, oy = 0;
    CentreLayoutPanes(ox, oy);
    // The sorties get Expand Core past the no-sorties rule of the filter, which then still admits
    // only helicopters among the air formations.
    if (gExpandCore) gAirControl[side] = 99;
    // Taken before the loop can spend or add points, as the Max Points offer depends on it.
    s.entryRemaining = Remaining();
    gCurrentPlayer = side;
    // In this mode each side has its own balance: it is copied in here and written back after
    // every repair trade.
    if (gCampNum == kModePbemCampaign) gMoney = gMoney2[side];
    LoadOobFile(SideNation(side));
    // Must follow the load, since the facts describe the image in memory.
    gFacts.Compute();
    SetPointer(0, 0);
    gSideBroken[0] = gSideBroken[1] = 0;
    s.unitCap = gCamp == 1 ? 200 : 500;
    MenuClearActive();
    ClearMouseButtons();
    // Kept because ALLIES can switch the nation; it is put back when the screen closes.
    s.ownNation = SideNation(side);
    s.nation = s.ownNation;
    LoadNation(s);

    bool result = true;
    bool redraw = true;
    for (;;) {
        ServeMessageQueue();
        if (redraw) {
            Redraw(s);
            redraw = false;
        }
        const int id = MenuPoll(true);
        UpdateHelpLine(15, false);
        if (id == kDone || id == kExit) {
            if (id == kExit) {
                // Leaving by EXIT also ends the campaign mode, which is how callers find gCamp at
                // 0 after a false result.
                result = false;
                gCamp = 0;
            }
            break;
        }
        if (id < 0) {
            PresentFrame();
            continue;
        }
        // Any handled id may change points, counts or pages, so the whole screen is rebuilt on the
        // next pass.
        redraw = true;
        if (id >= kFirstRow && id < kFirstRow + s.rowsShown) {
            // At 200 formations or at the unit cap the click does nothing. The counts date from
            // the last redraw, which follows every action.
            if (s.formationsAtRedraw < 200 && s.unitsAtRedraw < s.unitCap)
                FormationPurchaseScreen(side, s.rowFormation[id - kFirstRow]);
        } else if (id >= kPageArmour && id <= kPageMisc) {
            s.classPage = int16_t(id - 1000);
            // The page number belonged to the other class's list, so the new one starts at its
            // first page.
            s.formPage = 0;
        } else if (id == kNextPage) {
            // Next wraps from the last page to the first, and Previous below wraps the other way.
            s.formPage = int16_t(s.formPage >= s.lastFormPage ? 0 : s.formPage + 1);
        } else if (id == kPreviousPage) {
            s.formPage = int16_t(s.formPage <= 0 ? s.lastFormPage : s.formPage - 1);
        } else if (id == kMines) {
            // Only while the button is offered, so the points cannot be overspent.
            if (gScenario.mission[side] == kMissionDefend && gCamp != 1 && Remaining() >= 10) {
                gMineBuy = int16_t(gMineBuy + 5);
                gSpent = uint16_t(gSpent + 10);
            }
        } else if (id == kMaxPoints) {
            // Reads side 0's mission because the button is offered to side 0 alone. The total is
            // replaced, not added to.
            gAllowed = gScenario.mission[0] == kMissionDefend ? 26000 : 65000;
        } else if (id == kRepairPoints) {
            if (s.repairOffered && gMoney >= 1000) {
                gMoney -= 1000;
                // The sum is formed in 32 bits and capped at 65535, so the 16-bit total cannot
                // wrap round to a small number.
                gAllowed = uint16_t(std::min<int32_t>(65535, int32_t(gAllowed) + 750));
                if (gCampNum == kModePbemCampaign) gMoney2[side] = gMoney;
            }
        } else if (id == kMission) {
            ShowBattleSummary(side);
        } else if (id == kEncyclopaedia) {
            EncyclopaediaScreen();
            // The rows and filter need the image of the nation being bought from, which may be an
            // ally's, whatever the encyclopaedia left loaded. As it is the same nation as before,
            // the facts still fit.
            LoadOobFile(s.nation);
            gHoverPictureMode = 1;
        } else if (id == kViewMap) {
            gHoverPictureMode = 0;
            // The map may be changed only by side 0 before the first turn, outside user campaigns
            // and the editor.
            gMapChangeAllowed = side == 0 && gScenario.turn == 0 && gCampNum != kModeUserCampaign && gEditorMode == 0 ? 1 : 0;
            DeploymentMapScreen(2);
            // Set again after the map screen so that the purchase continues for the same side.
            gCurrentPlayer = side;
        } else if (id == kAllies) {
            if (gCamp != 1) {
                // The order matters: the chosen nation first, then its image and unit table, and
                // last the facts computed from that image.
                s.nation = AlliedNationScreen(side);
                s.formPage = 0;
                LoadNation(s);
                gFacts.Compute();
            }
        } else {
            // Ids not claimed above go to the unit list, which handles its own rows and paging.
            s.list.Handle(id, side);
        }
        PresentFrame();
    }
    gHoverPictureMode = 0;
    SetPointer(0, 2);
    MenuClose(&gScreenMenu);
    ClearMouseButtons();
    MenuClearActive();
    if (!result) DrawTiledBackground(0);
    // Undoes any switch made through ALLIES, after DONE as well as EXIT, so the side goes on under
    // its own nation while the units it bought remain.
    gScenario.nation[side] = uint8_t(s.ownNation);
    gCapturedMode = 0;
    return result;
}
