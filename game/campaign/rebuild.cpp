/*
 * Runs the screen on which a side spends repair points on its core units between campaign battles,
 * and holds the sums behind it. RebuildScreen first pays the income into gMoney, then loops: it
 * redraws, polls the menu and turns the chosen id into a row action, a new mode, a page change or
 * another screen, until Continue leads to FinalRefit. Each redraw builds the list and its table
 * from row to unit slot anew, so a row id holds only for the page last drawn. gMoney is the
 * balance that fixes and core purchases draw on; a PBEM campaign keeps one per side in gMoney2.
 */
#include "game/campaign/rebuild.h"

#include <algorithm>

#include "game/campaign/campaigndates.h"
#include "game/campaign/gamemodes.h"
#include "game/campaign/refit.h"
#include "game/campaign/usercampaign.h"
#include "game/common/battlestate.h"
#include "game/common/gamemodes.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/forces/formations.h"
#include "game/forces/mapobjects.h"
#include "game/forces/morale.h"
#include "game/forces/oobfile.h"
#include "game/forces/transport.h"
#include "game/forces/typetables.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitcreate.h"
#include "game/forces/unitorder.h"
#include "game/menus/prefscreen.h"
#include "game/setup/changeunit.h"
#include "game/setup/purchase.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/palcycle.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"
#include "game/unitinfo/encyclopaedia.h"
#include "game/unitinfo/unitdatascreen.h"

// 1 from the entry of RebuildScreen until its final refit is done.
uint8_t gRebuildActive = 0;

namespace {

constexpr int kWholeScreen = 5;
constexpr int16_t kButtonFrame = 20;
// Limits the balance after the ordinary income; the income worked out from a user campaign's build
// points is not held to it.
constexpr int32_t kRepairPointsCap = 10000;
constexpr uint8_t kTitleInk = 14;
constexpr uint8_t kDataInk = 13;
constexpr uint8_t kPlainInk = 10;
constexpr int16_t kColumnX = 40;
constexpr int16_t kListX = 200;
constexpr int16_t kListY = 84;

// The values are offsets from the id kRebuildFix, so their order must stay that of the Fix, Change
// and Review ids.
enum Mode : int16_t { kModeFix = 0, kModeChange = 1, kModeReview = 2 };

struct RebuildState {
    int16_t side = 0;
    int16_t mode = kModeFix;
    // An index into the formation list, not a unit slot.
    int16_t firstRow = 0;
    int16_t nextFirstRow = -1; // -1: the list ends on this page
    int16_t rows = 0;
    // The unit slot behind each row; the entries from rows onward are left over from earlier
    // pages.
    int16_t rowUnit[kRebuildRowsPerPage] = {};
};

bool Pbem() {
    return gCampNum == kModePbemCampaign;
}

// The bonus a battle's result adds to the repair points.
int32_t ResultBonus(int16_t result) {
    // Flat points, not percentages. A draw and any unlisted result get 100.
    switch (result) {
    case -2:
        return 66;
    case -1:
        return 75;
    case 1:
        return 150;
    case 2:
        return 200;
    default:
        return 100;
    }
}

// 0 stands for no build points, both outside a user campaign and for a battle whose entry is 0;
// PayRepairIncome then pays the ordinary income.
int32_t UserCampaignBuildPoints() {
    if (gCampNum != kModeUserCampaign) return 0;
    return UcGet(kUcBuildPoints, gScenario.campaignBattle);
}

int32_t AddToBalance(int32_t balance, int32_t points) {
    // Added in 64 bits and held at the ends of the 32-bit range, so a huge balance stays at the
    // top and does not turn negative.
    return int32_t(std::clamp<int64_t>(int64_t(balance) + points, INT32_MIN, INT32_MAX));
}

void AddButton(int16_t id, int16_t y, const char* label, const char* help) {
    MenuAddButton(&gScreenMenu, id, kColumnX, y, gScreenShapes, kButtonFrame, "%s", label);
    SetHelpText(id, "%s", help);
}

// The rows of the side's core from the page's first row of the formation list, at most a page.
void AddListRows(RebuildState& s) {
    BuildFormationList(uint16_t(s.side));
    s.rows = 0;
    s.nextFirstRow = -1;
    int16_t y = kListY;
    for (int16_t r = s.firstRow; r < gUnitCount && r < gFormationList.count; ++r) {
        const int16_t unit = gFormationList.rows[r].unit;
        // A freed slot keeps its old fields: it is no unit of the force.
        if (!IsUnitInUse(unit)) continue;
        UnitRecord& u = gUnit[unit];
        // Building the list also resets state: it clears dugIn, and carriesBoat for core units
        // other than barge carriers.
        u.dugIn = 0;
        if (u.campaignCore == 1 && u.unitClass != kClassBargeCarrier) u.carriesBoat = 0;
        if (u.side != s.side || u.campaignCore != 1 || u.oobEntry == kCrewEntry) continue;
        // A further page exists only once another unit that qualifies turns up after the page is
        // full. That unit's row is kept, so the next page starts with it; if the units exactly
        // fill the page, nextFirstRow stays -1.
        if (s.rows == kRebuildRowsPerPage) {
            s.nextFirstRow = r;
            break;
        }
        // Row ids start at 1; RebuildScreen takes the 1 off again to index rowUnit.
        const int16_t id = int16_t(s.rows + 1);
        s.rowUnit[s.rows++] = unit;
        MenuAddTextAt(id, kListX, y, &gScreenMenu, "%-s%-d %-15.15s Fix Cost %3d\n",
                      FormationDesignator(int16_t(u.formation)), int(u.formationSlot), u.name,
                      int(FixCostShown(unit)));
        SetHelpText(id, "%.15s", u.name);
        // Goes on where the item just added ended, and at least one line lower.
        y = std::max<int16_t>(int16_t(y + 1), gItemEndY);
    }
    if (s.firstRow != 0) {
        MenuAddTextAt(kRebuildFirstUnits, kListX, y, &gScreenMenu, " First Unit\n");
        SetHelpText(kRebuildFirstUnits, "Go to the first unit");
        y = std::max<int16_t>(int16_t(y + 1), gItemEndY);
    }
    if (s.nextFirstRow >= 0) {
        MenuAddTextAt(kRebuildNextUnits, kListX, y, &gScreenMenu, " Next Unit\n");
        SetHelpText(kRebuildNextUnits, "Go to the next unit");
    }
}

void Redraw(RebuildState& s) {
    // Each choice but Continue is followed by a redraw, so the side's stored balance is up to date
    // by the time Continue is pressed.
    if (Pbem()) gMoney2[s.side] = gMoney;
    int32_t ox = 0, oy = 0;
    CentreLayoutPanes(ox, oy);
    StopPaletteCycle();
    gCurrentPane = kWholeScreen;
    gTextBackground = -1;
    gTextLeftMargin = 0;
    MenuSetActive(&gScreenMenu);
    ClearHelpTexts();
    SetHelpLineArea(int(ox + 66), int(oy + 4), int(ox + 572), int(oy + 20));
    DrawGraphicsFile("BIGLCD2.SHP");
    LoadShapeFile("batbut.shp");
    MenuOpen(&gScreenMenu, 0, 0, -1, "");

    UseFontIfLoaded(gKfFont1);
    SetTextInk(kTitleInk);
    PrintAt(kColumnX, 36, "SELECT UNIT TO REBUILD     Points: %d\n", int(gMoney));
    UseFontIfLoaded(gKfFont4);
    SetTextInk(kDataInk);
    const int year = gScenario.year;
    // The year counts from 1900: 44 prints as 1944, 103 as 2003.
    if (year < 100)
        PrintAt(kColumnX, 58, "Timeline: %s 19%.2d", CampaignMonthName(gScenario.month), year);
    else
        PrintAt(kColumnX, 58, "Timeline: %s 20%.2d", CampaignMonthName(gScenario.month), year - 100);
    PrintAt(kListX, 58, "FORCE VALUE %d", int(ForceValueOfSide(s.side)));
    SetTextInk(kPlainInk);

    AddListRows(s);

    AddButton(kRebuildFixAll, 84, "Fix All", "Repair All Damaged Units");
    AddButton(kRebuildFix, 124, "Fix", "Repair Unit Damage");
    AddButton(kRebuildChange, 150, "Change", "Change to a Different Type of Unit");
    AddButton(kRebuildReview, 176, "Review", "Inspect your troops data");
    if (gMoney > 0)
        AddButton(kRebuildExpandCore, 216, "Expand Core",
                  "Use your repair/upgrade points to purchase more core troops");
    if (gCampNum != kModeUserCampaign)
        AddButton(kRebuildPreferences, 242, "MAP/Preferences",
                  "Access game preferences. Set your map sizes before proceding further!");
    AddButton(kRebuildEncyclopaedia, 394, "Encyclopaedia", "View Weapons Encyclopaedia");
    AddButton(kRebuildContinue, 424, "Continue", "Exit the Rebuild Menu");
    // Shows the current mode's button as pressed. The redraw has just made all buttons anew, so
    // this must come after them.
    const int16_t modeId = int16_t(kRebuildFix + s.mode);
    MenuSetItemState(&gScreenMenu, modeId, kItemPressed);
    MenuSetItemSelected(&gScreenMenu, modeId, 1);
    MenuRedrawItem(&gScreenMenu, modeId, 0);
    RefreshScreen();
}

// The caller has checked the row against s.rows. In Fix mode a click on an undamaged unit does
// nothing, whereas Fix All passes such a unit to FixUnit, which refits it at no charge.
void ChooseRow(const RebuildState& s, int16_t row) {
    const int16_t unit = s.rowUnit[row];
    switch (s.mode) {
    case kModeFix:
        if (gUnit[unit].damage != 0) FixUnit(unit);
        break;
    case kModeChange:
        ChangeUnitScreen(unit);
        break;
    default:
        CoreUnitDataScreen(unit);
        break;
    }
}

// Continue: the whole core ready for the battle.
// value x percent / 100, truncated toward zero: the exact product of a decimal factor.
int32_t Percent(int32_t value, int32_t percent) {
    // Widened before the multiplication, so the product cannot overflow: 824 x 66 / 100 gives 543.
    return int32_t(int64_t(value) * percent / 100);
}

// Works in two passes: speeds and placement for the side's core units first, then the supplies. A
// unit without a type record keeps its speeds.
void FinalRefit(int16_t side) {
    for (int16_t i = 0; i < gUnitCount && i < kUnitSlots; ++i) {
        UnitRecord& u = gUnit[i];
        if (u.inUse != 1 || u.campaignCore != 1 || u.side != side) continue;
        if (const UnitTypeRecord* t = UnitTypeOf(i)) {
            u.speed = t->speed;
            u.swimSpeed = t->swimSpeed;
        }
        if (u.status >= kStatusAbandoned) PlaceObject(i, -1, -1);
    }
    ClearScreen(0);
    MenuClose(&gScreenMenu);
    ClearMouseButtons();
    MenuClearActive();
    // Starts only when the first pass has finished with all units, so ResupplyUnit sees their
    // final speeds and places.
    for (int16_t i = 0; i < kUnitSlots; ++i) {
        const UnitRecord& u = gUnit[i];
        if (u.inUse == 1 && u.campaignCore == 1 && u.side == side) ResupplyUnit(i);
    }
}

} // namespace

// Takes 20 percent of the force value plus 100, scales it by the result and pays it into gMoney. A
// force of 4000 after a marginal victory gives 820, then 984, and with the bonus of 150 pays 1134.
int32_t PayRepairIncome(int32_t forceValue, int16_t result) {
    // The income takes its factors at their decimal value, truncating only the exact product:
    // 4020 x 1.2 pays 4824, where the battle rules' double constants would give 4823. The
    // difficulty does not enter: the set-up screen's repair percentages are its labels only, and
    // the difficulty tells in the support points instead.
    int32_t income = Percent(forceValue + 100, 20);
    switch (result) {
    case -2:
        income = Percent(income, 66);
        break;
    case -1:
        income = Percent(income, 80);
        break;
    case 1:
        income = Percent(income, 120);
        break;
    case 2:
        income = Percent(income, 133);
        break;
    default:
        break;
    }
    // The factor applies whatever the result, the extra 1000 only to a victory: 984 becomes 1230,
    // then 2230.
    if (gSpecialBattle > 0) {
        income = Percent(income, 125);
        if (result > 0) income += 1000;
    }
    const int32_t build = UserCampaignBuildPoints();
    // With build points set, CampaignBudget decides the income, and the minimum, the bonus and the
    // cap below do not apply.
    if (build != 0) {
        income = CampaignBudget(build, income);
        gMoney = AddToBalance(gMoney, income);
        return income;
    }
    // The minimum is applied before the bonus, so even an empty force after a decisive defeat gets
    // 150 + 66 = 216.
    income = std::max<int32_t>(income, 150) + ResultBonus(result);
    // The cap limits the balance, not the returned income: 9500 plus 1134 leaves 10000, and 1134
    // is still returned.
    gMoney = std::min(AddToBalance(gMoney, income), kRepairPointsCap);
    return income;
}

// Half the damage but at most half the cost, both rounded up, where FixCharge rounds down: damage
// 7 on a unit costing 100 shows 4 and is charged 3. A free slot shows 0.
int32_t FixCostShown(int16_t unit) {
    if (!IsUnitInUse(unit)) return 0;
    const UnitRecord& u = gUnit[unit];
    const int32_t shown = std::min((int32_t(u.damage) + 1) / 2, (int32_t(u.cost) + 1) / 2);
    return shown == 0 && u.damage != 0 ? 1 : shown;
}

int32_t FixCharge(int16_t unit) {
    if (!IsUnitInUse(unit)) return 0;
    const UnitRecord& u = gUnit[unit];
    const int32_t charge = std::min(int32_t(u.damage) / 2, int32_t(u.cost) / 2);
    // Damage 1 halves to 0 and is raised to 1, so no damaged unit is fixed for nothing.
    return charge == 0 && u.damage != 0 ? 1 : charge;
}

// Charges for the damage and brings the unit back to full strength. A charge equal to the balance
// is still accepted; a larger one leaves the unit unfixed and the balance untouched.
void FixUnit(int16_t unit) {
    if (!IsUnitInUse(unit)) return;
    UnitRecord& u = gUnit[unit];
    // The cut comes before the charge is worked out, since the charge depends on the damage.
    if (const UnitTypeRecord* t = UnitTypeOf(unit))
        if (u.damage > t->cost) u.damage = t->cost;
    const int32_t charge = FixCharge(unit);
    if (charge > gMoney) return;
    u.damage = 0;
    const uint16_t crew = u.crewLink;
    // The crew is put back only if both records point at each other and the unit is marked as
    // crewed. The range test comes first because crewLink is used as an index.
    if (crew < kUnitSlots && gUnit[crew].crewLink == uint16_t(unit) && u.crewed)
        RemountCrew(unit, int16_t(crew), 999);
    // A unit without men is created again from its OOB entry. The charge was worked out before
    // this, from the fields the unit had until now.
    if (u.men == 0) CreateUnitFromOob(unit, int16_t(u.oobEntry), u.side, true);
    if (const UnitTypeRecord* t = UnitTypeOf(unit)) {
        u.speed = t->speed;
        u.swimSpeed = t->swimSpeed;
        u.men = t->crew;
    }
    SetUnitArmourFromType(unit);
    gMoney -= charge;
    // gSpent is 16 bits wide, so the sum is held at 65535 and cannot wrap.
    gSpent = uint16_t(std::min<int32_t>(int32_t(gSpent) + charge, 0xFFFF));
    u.status = kStatusReady;
    u.movedForSighting = 0;
    AddSuppression(unit, -999);
}

// Goes through the slots in order and pays from the one balance. A unit that costs too much is
// passed over and later ones are still tried: with 10 points and charges of 8, 5 and 2, the first
// and third are fixed.
void FixAllUnits(int16_t side) {
    for (int16_t i = 0; i < kUnitSlots; ++i)
        if (gUnit[i].inUse == 1 && gUnit[i].side == side) FixUnit(i);
}

// Borrows the campaign purchase screen by switching gCamp to the core stage, and puts the stage
// back afterwards.
void ExpandCore(int16_t side) {
    const int16_t stage = gCamp;
    gExpandCore = 1;
    gCamp = kStageCore;
    gMineBuy = 0;
    // The points are 16 bits wide. When the force and the balance together pass the top, both
    // ends move down so that what is on offer is still the balance (up to the top), and the part
    // of the balance that is not offered stays in it.
    const int32_t offered = std::clamp<int32_t>(gMoney, 0, 0xFFFF);
    // With a force of 63000 and a balance of 9000, spent becomes 56535 and gAllowed 65535, so
    // exactly 9000 is on offer.
    const int32_t spent = std::min<int32_t>(ForceValueOfSide(side), 0xFFFF - offered);
    gSpent = uint16_t(spent);
    gAllowed = uint16_t(spent + offered);
    gPurchaseNoExit = 1;
    gCampaignPurchaseScreen(side);
    gPurchaseNoExit = 0;
    // What was not offered stays, and what was not spent comes back: buying for 1000 out of those
    // 9000 leaves 8000.
    gMoney = AddToBalance(gMoney - offered, int32_t(gAllowed) - int32_t(gSpent));
    gCamp = stage;
    gExpandCore = 0;
    SetPointer(0, 0);
}

void RebuildScreen(int16_t side) {
    // Any value but 1 becomes 0, which keeps the array indices below in range.
    side = side == 1 ? 1 : 0;
    gRebuildActive = 1;
    MenuClearActive();
    ClearHelpTexts();
    gSpent = 0;
    gPref.PREF_AIR0 = gPref.PREF_AIR1 = -1;
    const int16_t result = gScenario.lastResult[side];
    // The side's own balance must be loaded before the income is added to it.
    if (Pbem()) gMoney = gMoney2[side];
    PayRepairIncome(ForceValueOfSide(side), result);
    // Sets the flag for the side's core units and clears it for all other slots.
    for (UnitRecord& u : gUnit)
        u.unloadFlag = u.inUse == 1 && u.campaignCore == 1 && u.side == side ? 1 : 0;

    // Saved before the first Redraw, which overwrites all three.
    const int16_t savedBackground = gTextBackground;
    const int16_t savedMargin = gTextLeftMargin;
    const uint8_t* savedFont = gCurrentFont;
    RebuildState s;
    s.side = side;
    bool redraw = true;
    for (;;) {
        ServeMessageQueue();
        if (redraw) {
            Redraw(s);
            redraw = false;
        }
        const int id = MenuPoll(true);
        UpdateHelpLine(0, false);
        // Escape does not leave this screen; it counts as no choice, and only Continue ends the
        // loop.
        if (id < 0 || id == kEscapeId) {
            PresentFrame();
            continue;
        }
        if (id == kRebuildContinue) break;
        redraw = true;
        if (id >= 1 && id <= s.rows) {
            ChooseRow(s, int16_t(id - 1));
        } else if (id == kRebuildFixAll) {
            FixAllUnits(side);
        } else if (id >= kRebuildFix && id <= kRebuildReview) {
            s.mode = int16_t(id - kRebuildFix);
        } else if (id == kRebuildEncyclopaedia) {
            EncyclopaediaScreen();
            // FixUnit may create a unit from the OOB data, so the side's own nation is loaded
            // again after the encyclopaedia.
            LoadOobFile(gScenario.nation[side]);
        } else if (id == kRebuildExpandCore) {
            if (gMoney > 0) ExpandCore(side);
        } else if (id == kRebuildPreferences) {
            if (gCampNum != kModeUserCampaign) {
                PreferencesScreen(1, 1);
                // Set to -1 again, as at entry, whatever was chosen on the preferences screen.
                gPref.PREF_AIR0 = gPref.PREF_AIR1 = -1;
            }
        } else if (id == kRebuildNextUnits) {
            if (s.nextFirstRow >= 0) s.firstRow = s.nextFirstRow;
        } else if (id == kRebuildFirstUnits) {
            s.firstRow = 0;
        }
    }
    // Closes the menu and clears the screen as well, so the text state is put back only after it.
    FinalRefit(side);
    gTextBackground = savedBackground;
    gTextLeftMargin = savedMargin;
    SetFont(savedFont);
    SetTextInk(kPlainInk);
    gRebuildActive = 0;
}
