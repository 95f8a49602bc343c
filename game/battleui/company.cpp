/*
 * Runs two full-screen menus over the formation and unit tables: one shows a company with its
 * platoons, the other moves a platoon to another HQ. Both list formations through LayOut, give row
 * i the button id 100 + i, and turn a click back into a formation through page.rows. They share
 * gScreenMenu and rebuild the whole screen when their redraw flag is set. A platoon is tied to its
 * company by parentHq, which holds the index of the HQ unit and not of a formation, so assigning
 * it means rewriting that one field.
 */
#include "game/battleui/company.h"

#include <cstdio>
#include <string>

#include "game/battleui/bartext.h"
#include "game/common/battlestate.h"
#include "game/common/records.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/common/upcalls.h"
#include "game/forces/formations.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/palcycle.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"
#include "game/unitinfo/statusline.h"

namespace {

// The wide parameter lets 16-bit record fields arrive unchanged, so a no-unit value fails the test
// whether it reads as -1 or as 65535. Indexes from records are checked here before they reach
// gUnit.
bool ValidUnit(int32_t u) {
    return u >= 0 && u < kUnitSlots;
}
bool ValidFormation(int32_t f) {
    return f >= 0 && f < kFormationSlots;
}
// An invalid formation gives an empty string, so the result can go straight into a print call.
std::string Designator(int32_t f) {
    return ValidFormation(f) ? FormationDesignator(int16_t(f)) : "";
}
// A formation counts as core through its HQ unit; without a valid HQ unit it is not core.
bool CoreHq(int16_t f) {
    return ValidFormation(f) && ValidUnit(gForm[f].hqUnit) && gUnit[gForm[f].hqUnit].campaignCore == 1;
}
// "" core, "x" auxiliary, "s" support.
const char* Tail(int16_t u) {
    // Core is tested first, so a core unit gets no suffix whatever its auxStatus.
    return gUnit[u].campaignCore ? "" : gUnit[u].auxStatus ? "x" : "s";
}

// Walks the formations from first, keeps those the filter accepts and moves y down 15 for each
// until it passes 375. From startY 75 that is 21 rows: the 20th brings y to 375, which still
// passes, and the 21st to 390. A page that fills up sets more without looking for a further match,
// so Next Page may find nothing; the second pass then lists from 0.
template <typename Test>
CompanyPage LayOut(int16_t first, int16_t startY, Test listed) {
    CompanyPage page{};
    page.lastListed = -1;
    for (int pass = 0; pass < 2; ++pass) {
        int16_t y = startY;
        for (int16_t f = first; f < kFormationSlots; ++f) {
            if (!listed(f)) continue;
            // Keeps the row array within bounds whatever startY is; with the screens' own start
            // heights the y limit ends the page sooner.
            if (page.count < kCompanyRows) page.rows[page.count++] = f;
            y = int16_t(y + 15);
            if (y > 375) {
                page.more = true;
                page.lastListed = f;
                break;
            }
        }
        // A pass with no rows has not touched more or lastListed either, so the second pass starts
        // from a clean page. If first was 0 already, a second pass would find the same nothing.
        if (page.count > 0 || first == 0) break;
        first = 0;
    }
    return page;
}

} // namespace

int16_t CompanyOfFormation(int16_t formation) {
    if (!ValidFormation(formation)) return -1;
    const FormationRecord& f = gForm[formation];
    // Level 3 is a battle group HQ and level 1 a company, as the titles in CompanyStructureScreen
    // show; level 0 is a platoon.
    if (f.hqLevel == 3 || f.hqLevel == 1) return formation;
    // Goes from the parent HQ unit to the formation that unit belongs to. The value is not
    // range-checked here, so the caller tests it with ValidFormation.
    return ValidUnit(f.parentHq) ? int16_t(gUnit[f.parentHq].formation) : -1;
}

CompanyPage LayOutPlatoonPage(int16_t companyHq, int16_t side, int16_t first, int16_t startY) {
    return LayOut(first, startY, [&](int16_t f) {
        const FormationRecord& r = gForm[f];
        return r.inUse == 1 && r.side == uint16_t(side) && r.hqLevel == 0 && r.parentHq == uint16_t(companyHq);
    });
}

// Candidates are HQ formations of the same side other than the present company. A core platoon may
// join only a core HQ, while a support platoon may join either kind.
CompanyPage LayOutCrossAttachPage(int16_t platoon, int16_t company, int16_t side, int16_t first, int16_t startY) {
    const bool core = CoreHq(platoon);
    return LayOut(first, startY, [&](int16_t f) {
        const FormationRecord& r = gForm[f];
        return r.inUse == 1 && r.side == uint16_t(side) && f != company && r.hqLevel != 0 && (!core || CoreHq(f));
    });
}

namespace {

// Called at each redraw before any text or button: it clears the screen, draws the background
// picture and opens gScreenMenu, to which the caller then adds its buttons. The help line area is
// shifted by the same offsets as the centred panes.
void Layout() {
    int32_t ox = 0, oy = 0;
    CentreLayoutPanes(ox, oy);
    gCurrentPane = kWholeScreenPane;
    MenuSetActive(&gScreenMenu);
    LoadShapeFile("battle.shp");
    ClearScreen(0);
    DrawGraphicsFile("BIGLCD2.SHP");
    SetHelpLineArea(int(66 + ox), int(4 + oy), int(572 + ox), int(20 + oy));
    MenuOpen(&gScreenMenu, 110, 330, -1, "");
    gTextBackground = -1;
}

// Common way out of both screens. CompanyStructureScreen also calls it when it finds no company,
// before Layout has run.
void Leave() {
    MenuClose(&gScreenMenu);
    ClearMouseButtons();
    MenuClearActive();
    gCurrentPane = kWholeScreenPane;
    UseFontIfLoaded(gFont1);
}

// Despite its name, commandUnit is used as an index into gLeader. The cast turns 65535 into -1, so
// an unset leader fails the range test and deadText is printed in ink 15.
void Commander(int16_t x, int16_t y, int16_t formation, const char* deadText, uint8_t ink) {
    const int16_t l = int16_t(gForm[formation].commandUnit);
    if (l < 0 || l >= kLeaderSlots) {
        SetTextInk(15);
        PrintAt(x, y, "%s", deadText);
    } else {
        SetTextInk(ink);
        PrintAt(x, y, "Commander : %s %.15s", RankTitle(gLeader[l].nation, gLeader[l].rank), gLeader[l].name);
    }
}

// A member line of the HQ platoon or the selected platoon.
void MemberLine(int16_t u, int16_t y, int16_t xName, int16_t xStatus, int16_t xLeader, const char* label) {
    // The caller sets the ink for the label, which is printed before any change of ink below.
    const UnitRecord& r = gUnit[u];
    PrintAt(xName, y, "%s", label);
    if (r.status < kStatusAbandoned) {
        // Ink 0 means keep the caller's ink. A unit that is not ready has its condition and leader
        // in ink 14, and one at kStatusAbandoned or beyond has its condition in 15 and no leader.
        const uint8_t ink = r.status != kStatusReady ? 14 : 0;
        if (ink) SetTextInk(ink);
        PrintAt(xStatus, y, "%s", UnitConditionText(u, true));
        if (r.leader < kLeaderSlots)
            PrintAt(xLeader, y, "%s %.15s", RankTitle(gLeader[r.leader].nation, gLeader[r.leader].rank),
                    gLeader[r.leader].name);
    } else {
        SetTextInk(15);
        PrintAt(xStatus, y, "%s", UnitConditionText(u, true));
    }
}

void FixedLabelButton(int16_t id, int16_t x, int16_t y, const char* text) {
    // gItemStyle is global, so it is set for this one button and reset after it; otherwise later
    // buttons would take the style too. The label goes through %s so that a percent sign in a
    // formation's name is not read as a format.
    gItemStyle = {1, 1, 0, 0, 0, 0, nullptr};
    MenuAddButton(&gScreenMenu, id, x, y, gMenuBut1Shapes, 10, "%s", text);
    gItemStyle = {};
}

// The item is drawn already: it is drawn again in its new state.
void Press(int16_t id) {
    MenuSetItemState(&gScreenMenu, id, kItemPressed);
    MenuSetItemSelected(&gScreenMenu, id, 1);
    MenuRedrawItem(&gScreenMenu, id, 0);
}

// Both buttons appear together, and only when the page filled up. The screens' loops handle 901 by
// going back to formation 0 and 902 by starting after lastListed.
void PageButtons(bool more, int16_t y) {
    if (!more) return;
    MenuAddButton(&gScreenMenu, 901, 35, y, gMenuBut1Shapes, 10, "First Page");
    SetHelpText(901, "Move to first page of platoons listing");
    MenuAddButton(&gScreenMenu, 902, 35, int16_t(y + 15), gMenuBut1Shapes, 10, "Next Page");
    SetHelpText(902, "Move to next page of platoons listing");
}

} // namespace

uint8_t CrossAttachScreen(int16_t platoon, int16_t platoonHq, int16_t company, int16_t side) {
    // Returns before anything on screen or in the menu is touched, so Leave is not needed here.
    if (!ValidFormation(platoon)) return 1;
    MenuClearActive();
    gMapHelpInfo = 0;
    ClearHelpTexts();
    ClearMouseButtons();
    StopPaletteCycle();
    const bool core = CoreHq(platoon);
    // selected holds a formation index, not a row, so it stays meaningful when the page is laid
    // out again.
    int16_t first = 0, selected = -1;
    CompanyPage page{};
    bool redraw = true;
    uint8_t result = 0;
    const std::string des = Designator(platoon);
    for (;;) {
        ServeMessageQueue();
        if (redraw) {
            redraw = false;
            Layout();
            UseFontIfLoaded(gKfFont1);
            SetTextInk(240);
            PrintAt(50, 37, core ? "Cross Attaching Core Platoon %s" : "Cross Attaching Support Platoon %s",
                    des.c_str());
            UseFontIfLoaded(gFont1);
            SetTextInk(11);
            PrintAt(50, 55, "Platoon Name : %.15s", gForm[platoon].name);
            Commander(250, 55, platoon, "Commander : DEAD!", 11);
            SetTextInk(11);
            if (ValidUnit(platoonHq))
                PrintAt(460, 55, "Unit: %s%d%s %.15s ", des.c_str(), int(gUnit[platoonHq].formationSlot),
                        core ? "" : gUnit[platoonHq].auxStatus ? "x" : "s", gUnit[platoonHq].name);
            page = LayOutCrossAttachPage(platoon, company, side, first, 75);
            // Preselects the first row when nothing is chosen, on opening and after a page change.
            // With no candidates selected stays -1, and the Assign button is not added.
            if (selected < 0 && page.count > 0) selected = page.rows[0];
            int16_t y = 75;
            for (int16_t i = 0; i < page.count; ++i) {
                const int16_t f = page.rows[i];
                const std::string d = Designator(f);
                char label[40];
                std::snprintf(label, sizeof label, " %s Co - %.15s", d.c_str(), gForm[f].name);
                // With at most 30 rows the ids run from 100 to 129, clear of the 900 range used by
                // the fixed buttons.
                FixedLabelButton(int16_t(100 + i), 35, y, label);
                SetHelpText(int16_t(100 + i), "Place under Command of %s Company HQ", d.c_str());
                if (f == selected) Press(int16_t(100 + i));
                y = int16_t(y + 15);
            }
            // A full page of 21 rows ends at 390, which puts First Page at 400 and Next Page at
            // 415.
            y = int16_t(y + 10);
            UseFontIfLoaded(gKfFont1);
            MenuAddButton(&gScreenMenu, 900, 85, 420, gScreenShapes, 8, "CANCEL");
            SetHelpText(900, "Exit this screen [Esc]");
            UseFontIfLoaded(gFont1);
            PageButtons(page.more, y);
            if (ValidFormation(selected)) {
                MenuAddButton(&gScreenMenu, 903, 350, 435, gMenuBut1Shapes, 10, "Assign to this CHQ");
                SetHelpText(903, "Assign this platoon to this Company");
                UseFontIfLoaded(gKfFont4);
                SetTextInk(118);
                PrintAt(270, 157, CoreHq(selected) ? "%s Co - %.15s CORE " : "%s Co - %.15s ",
                        Designator(selected).c_str(), gForm[selected].name);
                UseFontIfLoaded(gFont1);
                Commander(270, 170, selected, "Commander is Dead!", 14);
            }
            RefreshScreen();
        }
        const int id = MenuPoll(true);
        UpdateHelpLine(15, false);
        if (id < 0) {
            PresentFrame();
            continue;
        }
        // The bound is the count of the page last drawn, so a click cannot read past its filled
        // rows.
        if (id >= 100 && id < 100 + page.count) {
            selected = page.rows[id - 100];
            redraw = true;
            continue;
        }
        // The selection is dropped for every choice other than a row, so that a new page
        // preselects its own first row; the old value is kept for the assignment below.
        const int16_t chosen = selected;
        selected = -1;
        redraw = true;
        if (id == 901) {
            first = 0;
        } else if (id == 902) {
            // After a page whose last row was formation 57 the next starts at 58. Without a full
            // page lastListed is -1, and the listing starts from 0.
            first = int16_t(page.lastListed + 1);
            if (first > 399 || page.lastListed < 0) first = 0;
        } else if (id == 900) {
            result = 1;
            break;
        } else if (id == kExitChosen) {
            // result is still 0 here, the same value as after an assignment.
            break;
        } else if (id == 903 && ValidFormation(chosen)) {
            // The assignment itself: the platoon now points at the chosen formation's HQ unit,
            // which is what LayOutPlatoonPage matches, so it moves to that company's list at the
            // next redraw.
            gForm[platoon].parentHq = gForm[chosen].hqUnit;
            UseFontIfLoaded(gFont1);
            SetTextInk(14);
            const std::string to = Designator(chosen);
            PrintAt(350, 425, "%s Platoon Assigned To %s Company", des.c_str(), to.c_str());
            RefreshScreen();
            // Holds the confirmation line on screen before the page is left.
            MessagePause();
            break;
        }
    }
    Leave();
    return result;
}

void CompanyStructureScreen(int16_t formation, int16_t side) {
    const KeptTextSettings keptText;
    MenuClearActive();
    gMapHelpInfo = 0;
    ClearMouseButtons();
    StopPaletteCycle();
    const int16_t company = CompanyOfFormation(formation);
    if (!ValidFormation(company)) {
        Leave();
        return;
    }
    // Finds the HQ unit by the same rule as CompanyOfFormation: a company or battle group uses its
    // own hqUnit, a platoon its parentHq. Both values stay fixed while the screen is open.
    const bool own = gForm[formation].hqLevel == 3 || gForm[formation].hqLevel == 1;
    const int16_t companyHq = int16_t(own ? gForm[formation].hqUnit : gForm[formation].parentHq);
    int16_t first = 0, selected = -1;
    CompanyPage page{};
    bool redraw = true;
    for (;;) {
        ServeMessageQueue();
        if (redraw) {
            redraw = false;
            Layout();
            const std::string des = Designator(company);
            const FormationRecord& c = gForm[company];
            UseFontIfLoaded(gKfFont1);
            SetTextInk(240);
            if (c.hqLevel == 3)
                PrintAt(50, 37, "STRUCTURE OF BATTLE GROUP HQ (%s COMPANY)", des.c_str());
            else if (c.hqLevel == 1)
                PrintAt(50, 37, "STRUCTURE OF %s COMPANY", des.c_str());
            if (ValidUnit(companyHq) && gUnit[companyHq].campaignCore == 1) PrintAt(400, 37, "CORE");
            UseFontIfLoaded(gFont1);
            SetTextInk(11);
            PrintAt(50, 55, "Company Name : %.15s", c.name);
            Commander(250, 55, company, "Commander : DEAD!", 11);
            SetTextInk(11);
            if (ValidUnit(companyHq))
                PrintAt(460, 55, "Unit: %s%d%s %.15s ", des.c_str(), int(gUnit[companyHq].formationSlot),
                        Tail(companyHq), gUnit[companyHq].name);
            UseFontIfLoaded(gKfFont1);
            SetTextInk(13);
            PrintAt(50, 66, "HQ Platoon");
            UseFontIfLoaded(gFont1);
            int16_t y = 78;
            for (int16_t u = 0; u < kUnitSlots; ++u) {
                const UnitRecord& r = gUnit[u];
                // The HQ platoon is made up of the units that belong to the company formation
                // itself, not to one of its platoons.
                if (r.inUse != 1 || r.formation != uint16_t(company)) continue;
                // Ink 11 picks out the HQ unit among the members; the platoon details below do the
                // same.
                SetTextInk(u == companyHq ? 11 : 40);
                char slot[24];
                std::snprintf(slot, sizeof slot, "%s%d%s>", des.c_str(), int(r.formationSlot), Tail(u));
                PrintAt(50, y, "%s", slot);
                char name[20];
                std::snprintf(name, sizeof name, "%-15.15s ", r.name);
                MemberLine(u, y, 80, 180, 280, name);
                y = int16_t(y + 10);
            }
            // The platoon list starts below however many HQ units were printed. Three units give
            // 78 + 30 + 20 = 128, which leaves room for 17 platoons before y passes 375.
            y = int16_t(y + 20);
            page = LayOutPlatoonPage(companyHq, side, first, y);
            for (int16_t i = 0; i < page.count; ++i) {
                const int16_t f = page.rows[i];
                if (selected < 0) selected = f;
                const std::string d = Designator(f);
                char label[40];
                std::snprintf(label, sizeof label, " %s Platoon - %.15s", d.c_str(), gForm[f].name);
                FixedLabelButton(int16_t(100 + i), 35, y, label);
                SetHelpText(int16_t(100 + i), "Show details of %s platoon", d.c_str());
                if (f == selected) Press(int16_t(100 + i));
                y = int16_t(y + 15);
            }
            UseFontIfLoaded(gKfFont1);
            MenuAddButton(&gScreenMenu, 900, 85, 420, gScreenShapes, 8, "EXIT");
            SetHelpText(900, "Exit this screen [Esc]");
            UseFontIfLoaded(gFont1);
            PageButtons(page.more, y);
            if (ValidFormation(selected)) {
                // Platoons can be moved before the first turn or in the editor. The same condition
                // is tested again when id 903 is handled.
                if (gScenario.turn == 0 || gEditorMode) {
                    MenuAddButton(&gScreenMenu, 903, 350, 435, gMenuBut1Shapes, 10, "Cross-Attach Platoon");
                    SetHelpText(903, "Place this platoon under a different Company Commander");
                }
                const std::string d = Designator(selected);
                const FormationRecord& p = gForm[selected];
                UseFontIfLoaded(gKfFont4);
                SetTextInk(118);
                PrintAt(270, 157, CoreHq(selected) ? "%s Platoon - %.15s CORE" : "%s Platoon - %.15s", d.c_str(),
                        p.name);
                UseFontIfLoaded(gFont1);
                Commander(270, 170, selected, "Commander is Dead!", 14);
                int16_t py = 170;
                if (ValidUnit(p.hqUnit)) {
                    SetTextInk(14);
                    PrintAt(450, 170, "Unit: %s%d%s %.15s ", d.c_str(), int(gUnit[p.hqUnit].formationSlot),
                            Tail(int16_t(p.hqUnit)), gUnit[p.hqUnit].name);
                }
                // The member list starts at 190, below the commander and unit lines at 170.
                py = int16_t(py + 20);
                for (int16_t u = 0; u < kUnitSlots; ++u) {
                    const UnitRecord& r = gUnit[u];
                    if (r.inUse != 1 || r.formation != uint16_t(selected)) continue;
                    SetTextInk(u == p.hqUnit ? 11 : 40);
                    char label[40];
                    const char* tail = Tail(u);
                    // A core unit has an empty suffix, so a space takes its place and the label is
                    // as long as one with x or s.
                    std::snprintf(label, sizeof label, "%s%d%s> %.15s", d.c_str(), int(r.formationSlot),
                                  *tail ? tail : " ", r.name);
                    MemberLine(u, py, 270, 400, 490, label);
                    py = int16_t(py + 10);
                }
            }
            RefreshScreen();
        }
        const int id = MenuPoll(true);
        UpdateHelpLine(15, false);
        if (id < 0) {
            PresentFrame();
            continue;
        }
        if (id >= 100 && id < 100 + page.count) {
            selected = page.rows[id - 100];
            redraw = true;
        } else if (id == 901) {
            first = 0;
            selected = -1;
            redraw = true;
        } else if (id == 902) {
            first = int16_t(page.lastListed + 1);
            // Next Page starts again from formation 0 once it would pass 399 or when the last page
            // was not full.
            if (first > 399 || page.lastListed < 0) first = 0;
            selected = -1;
            redraw = true;
        } else if (id == 903 && ValidFormation(selected) && (gScenario.turn == 0 || gEditorMode)) {
            // After 0 the platoon may no longer belong to this company, so the selection is
            // dropped and the redraw picks the first row. After CANCEL it stays selected. The
            // redraw is needed either way, because the other screen has drawn over this one and
            // closed the shared menu.
            if (CrossAttachScreen(selected, int16_t(gForm[selected].hqUnit), company, side) == 0) selected = -1;
            redraw = true;
        } else if (id == 900 || id == kExitChosen) {
            break;
        }
        PresentFrame();
    }
    Leave();
}
