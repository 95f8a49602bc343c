/*
 * Runs the HQ menu as one loop in HqMenu, which redraws only when HqState asks for it and then
 * turns the chosen item id into an action. Draw rebuilds the whole screen: it builds the side's
 * formation list, has LayOutHqMenuPage choose the rows that fit, and adds items whose ids carry a
 * formation or unit number on top of a base such as 1000 or 5000. HqMenu takes the number back out
 * of the id, so the bases in both functions must change together. Paging works through the
 * formation number that the layout stopped at, and results also leave through shared globals such
 * as gHqMenuPick and gFormCon.
 */
#include "game/battleui/hqmenu.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "game/battleui/bartext.h"
#include "game/battleui/company.h"
#include "game/common/battlestate.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/records.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/common/special.h"
#include "game/common/upcalls.h"
#include "game/forces/formations.h"
#include "game/forces/oobfile.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitcreate.h"
#include "game/ai/waypoints.h"
#include "game/forces/unitorder.h"
#include "game/map/mapdraw.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/inputline.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/palcycle.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"
#include "game/unitinfo/statusline.h"

namespace {

// The parameter is 32 bits wide so that an unsigned 0xFFFF arrives as 65535 and fails the upper
// bound, while a signed -1 fails the lower one.
bool ValidUnit(int32_t u) {
    return u >= 0 && u < kUnitSlots;
}
bool ValidFormation(int32_t f) {
    return f >= 0 && f < kFormationSlots;
}

// An invalid formation gives an empty string, so callers can print the result without a check of
// their own.
std::string Designator(int32_t f) {
    return ValidFormation(f) ? FormationDesignator(int16_t(f)) : "";
}

// Scans the whole unit table on each call. The layout needs this total before it places a
// formation's first row, to know whether the whole block fits.
int16_t UnitsOfFormation(int16_t side, int16_t f) {
    int16_t n = 0;
    for (int16_t u = 0; u < kUnitSlots; ++u)
        if (gUnit[u].inUse == 1 && gUnit[u].side == side && gUnit[u].formation == uint16_t(f)) ++n;
    return n;
}

// Indexes gForm without a check, so f must already be valid. A formation with no valid HQ unit
// counts as on the board.
bool HqOffBoard(int16_t f) {
    const uint16_t hq = gForm[f].hqUnit;
    return ValidUnit(hq) && IsOffBoardClass(gUnit[hq].unitClass);
}

const char* LeaderTitle(const LeaderRecord& l) {
    return RankTitle(l.nation, l.rank);
}

} // namespace

// In this menu an off-board HQ blocks way-points, the change of control and the leader pick; an
// off-board unit row can't be picked either.
bool IsOffBoardClass(uint8_t unitClass) {
    return unitClass == 10 || unitClass == 44 || unitClass == 155 || unitClass == 156 || unitClass == 223;
}

// Walks the formation list once, in list order, and gives each accepted row a unit and a pixel
// position. It stops at the first formation that won't fit, leaving more set and stopFormation
// naming it, so no formation is begun and then cut off by the height test.
void LayOutHqMenuPage(int16_t side, int16_t first, HqMenuPage& page) {
    std::memset(&page, 0, sizeof page);
    // 0 is a valid formation number, so the cleared page needs -1 to say that nothing was left
    // over.
    page.stopFormation = -1;
    // Because lastMet starts at 0, a page that opens with formation 0 gets no gap and its first
    // row sits at y 35. A page that opens with another formation starts at 38.
    int16_t lastMet = 0, gaps = 0;
    for (int i = 0; i < kFormationListRows; ++i) {
        const FormationListRow& row = gFormationList.rows[i];
        // The first invalid unit number ends the list; rows after it are not looked at.
        if (!ValidUnit(row.unit)) break;
        const UnitRecord& r = gUnit[row.unit];
        const int16_t f = int16_t(r.formation);
        // Paging compares formation numbers, not list positions: a row whose formation is numbered
        // below first is passed over wherever it stands in the list.
        if (r.inUse != 1 || r.side != side || f < first || !ValidFormation(f)) continue;
        if (f != lastMet) {
            // Each change of formation adds 3 pixels that push down every later row, which sets
            // the blocks apart.
            gaps = int16_t(gaps + 3);
            if (!page.seen[f]) {
                // Tests the whole block before its first row is placed. With the last row at y
                // 400, five units give 400 + 35 = 435 and fit, while six give 442 and end the
                // page.
                const int16_t c = UnitsOfFormation(side, f);
                const int16_t lastY = page.rows > 0 ? page.y[page.rows - 1] : int16_t(35);
                if (c > 0 && lastY + 7 * c >= 436) {
                    page.more = true;
                    page.stopFormation = f;
                    return;
                }
            }
        }
        lastMet = f;
        if (!page.seen[f]) {
            // The count goes up before the test and is put back on failure, so the twentieth
            // formation leaves formations at 19 and becomes the start of the next page.
            if (++page.formations > kHqPageFormations) {
                --page.formations;
                page.more = true;
                page.stopFormation = f;
                return;
            }
            page.seen[f] = true;
        }
        page.unit[page.rows] = row.unit;
        // Example: the third row (rows is 2) after two changes of formation (gaps is 6) lands at
        // 14 + 6 + 35 = 55.
        page.y[page.rows] = int16_t(7 * page.rows + gaps + 35);
        ++page.rows;
    }
}

namespace {

// Lives for one run of HqMenu. Draw refills page from first each time, and the Next item then
// reads page.stopFormation, so the page must be the one last drawn.
struct HqState {
    int16_t formation;
    int16_t first = 0;
    bool redraw = true;
    HqMenuPage page;
};

// Prints a condition code and a radio mark left of the unit's name. The tests run from worst to
// mildest and the first match wins: a unit with speed 0 that isn't on foot shows IM even if its
// damage is 5. Otherwise 0 shows as --, 7 as -7 and 12 as 12.
void DrawUnitCommandMarks(int16_t u, int16_t y) {
    const UnitRecord& r = gUnit[u];
    char code[8];
    if (r.status == kStatusAbandoned)
        std::snprintf(code, sizeof code, "AB");
    else if (r.status == kStatusDestroyed)
        std::snprintf(code, sizeof code, "KO");
    else if (r.speed == 0 && classMoveClass[r.unitClass] != kMoveFoot)
        std::snprintf(code, sizeof code, "IM");
    else if (r.damage == 0)
        std::snprintf(code, sizeof code, "--");
    else if (r.damage < 10)
        std::snprintf(code, sizeof code, "-%d", int(r.damage));
    else
        std::snprintf(code, sizeof code, "%2d", int(r.damage));
    // The ink of both marks shows the link to the HQ: 14 for a link of 1, 15 for 0 and 11 for
    // other values.
    const uint8_t ink = r.hqLink == 1 ? 14 : r.hqLink == 0 ? 15 : 11;
    SetTextInk(ink);
    PrintAt(485, y, "%s", code);
    PrintAt(465, y, "%s", r.radio ? "R" : "*");
}

// Prints the panel from top to bottom with y as a running cursor, so a block that is left out
// moves everything below it up. An invalid formation prints nothing.
void FormationInfoPanel(int16_t f) {
    if (!ValidFormation(f)) return;
    const FormationRecord& r = gForm[f];
    const std::string des = Designator(f);
    const int16_t step = 10;
    int16_t y = 36;
    UseFontIfLoaded(gKfFont4);
    SetTextInk(14);
    const bool hq = r.hqLevel == 1 || r.hqLevel == 3;
    PrintAt(275, y, r.hqLevel == 1   ? "FORMATION %s (Company HQ)"
                    : r.hqLevel == 3 ? "FORMATION %s (Battle Group HQ)"
                                     : "FORMATION %s (Platoon)",
            des.c_str());
    y = int16_t(y + 12);
    UseFontIfLoaded(gFont1);
    SetTextInk(11);
    PrintAt(275, y, "%.15s", r.name);
    y = int16_t(y + step);
    SetTextInk(13);
    PrintAt(275, y, "%s Controlled", gFormCon[f] ? "Computer" : "Human");
    y = int16_t(y + 2 * step);
    // A turn of 0 prints no line.
    if (r.reactionTurn != 0) {
        SetTextInk(118);
        PrintAt(275, y, "Reaction Turn: %d", r.reactionTurn);
        y = int16_t(y + 2 * step);
    }
    // commandUnit serves as an index into gLeader here. A negative value after the cast means a
    // dead leader, and an index at or beyond kLeaderSlots prints no leader block at all.
    const int16_t leader = int16_t(r.commandUnit);
    if (leader < 0) {
        SetTextInk(15);
        PrintAt(275, y, "<<Leader Dead!>>");
        y = int16_t(y + step);
    } else if (leader < kLeaderSlots) {
        const LeaderRecord& l = gLeader[leader];
        SetTextInk(242);
        PrintAt(275, y, "Leader   %s %.15s", LeaderTitle(l), l.name);
        y = int16_t(y + 2 * step);
        SetTextInk(67);
        static const char* const kLinks[] = {"None", "Radio", "Contact"};
        // Only the last decimal digit of orders gives the link, capped to the last label: 11 gives
        // Radio, while 12 and 17 both give Contact.
        int link = r.orders % 10;
        if (link > 2) link = 2;
        // Rally is shown after strain, so a rating of 6 with a strain of 2 prints 4. The command
        // ratings print as stored.
        const struct {
            const char* label;
            int value;
        } pairs[] = {{"Rally", l.rally - l.rallyStrain},
                     {"Infantry", l.command[0]},
                     {"Artillery", l.command[1]},
                     {"Armour", l.command[2]}};
        PrintAt(275, y, "CHQ Link");
        PrintAt(368, y, "%s", kLinks[link]);
        y = int16_t(y + step);
        for (const auto& p : pairs) {
            PrintAt(275, y, "%s", p.label);
            PrintAt(368, y, "%3d", p.value);
            y = int16_t(y + step);
        }
    }
    y = int16_t(y + step);
    SetTextInk(15);
    PrintAt(368, y, "UNITS");
    y = int16_t(y + 2 * step);
    SetTextInk(13);
    for (int16_t u = 0; u < kUnitSlots; ++u) {
        const UnitRecord& m = gUnit[u];
        if (m.inUse != 1 || m.formation != uint16_t(f)) continue;
        PrintAt(266, y, "%s%d>  ", des.c_str(), int(m.formationSlot));
        PrintAt(290, y, "%-15.15s ", m.name);
        PrintAt(380, y, "%s ", UnitConditionText(u, true));
        y = int16_t(y + step);
    }
    y = int16_t(y + step);
    SetTextInk(40);
    if (hq) {
        PrintAt(275, y, "Commands:");
        y = int16_t(y + step);
        // Lists formations of the same side whose parentHq is this formation's HQ unit and whose
        // level is 0 or 1.
        for (int16_t g = 0; g < kFormationSlots; ++g) {
            const FormationRecord& c = gForm[g];
            if (c.inUse != 1 || c.side != r.side || c.hqLevel >= 2 || c.parentHq != r.hqUnit) continue;
            // The row that lands beyond y 316 is still printed, with the note 10 pixels under it,
            // and the loop ends. Rows at 310 and 320 put the note at 330, just above the buttons
            // that begin at 340.
            if (y > 316) {
                PrintAt(275, y, "%s - %s ", Designator(g).c_str(), c.name);
                PrintAt(275, int16_t(y + step), "(+ more not listed)");
                break;
            }
            PrintAt(275, y, "%s - %.15s", Designator(g).c_str(), c.name);
            y = int16_t(y + step);
        }
    } else if (ValidUnit(r.parentHq)) {
        // The link upward is a unit, not a formation: the parent HQ unit's own formation is the
        // company, and that record leads to the leader.
        const int16_t company = int16_t(gUnit[r.parentHq].formation);
        if (ValidFormation(company)) {
            const FormationRecord& c = gForm[company];
            PrintAt(275, y, "Commanded by %s Company", Designator(company).c_str());
            y = int16_t(y + step);
            PrintAt(275, y, "%.15s", c.name);
            y = int16_t(y + step);
            const int16_t cl = int16_t(c.commandUnit);
            if (cl < 0 || cl >= kLeaderSlots) {
                SetTextInk(15);
                PrintAt(275, y, "<<LEADER IS DEAD!>>");
            } else {
                PrintAt(275, y, "%s%d %.15s ", Designator(company).c_str(), int(gUnit[r.parentHq].formationSlot),
                        gUnit[r.parentHq].name);
                y = int16_t(y + step);
                PrintAt(275, y, "%s %.15s", LeaderTitle(gLeader[cl]), gLeader[cl].name);
            }
        }
    }
}

// Builds menu, help texts and picture from nothing, so it must run after any change that affects
// what is shown. It reads the formation in hand and first from the state and writes page back into
// it.
void Draw(HqState& s) {
    MenuSetActive(&gScreenMenu);
    StopPaletteCycle();
    int32_t ox = 0, oy = 0;
    CentreLayoutPanes(ox, oy);
    gCurrentPane = kWholeScreenPane;
    ClearScreen(0);
    DrawGraphicsFile("BIGLCD2.SHP");
    gTextBackground = -1;
    UseFontIfLoaded(gFont1);
    MenuOpen(&gScreenMenu, 210, 25, -1, "");
    ClearHelpTexts();
    gSelectedFormation = s.formation;
    const int16_t side = gCurrentPlayer;
    // Must come before LayOutHqMenuPage, which reads the gFormationList filled here.
    BuildFormationList(uint16_t(side));
    SetHelpLineArea(int(66 + ox), int(4 + oy), int(572 + ox), int(20 + oy));
    LoadShapeFile("batbut.shp");
    gTextLeftMargin = 468;
    LayOutHqMenuPage(side, s.first, s.page);
    for (int16_t i = 0; i < s.page.rows; ++i) {
        const int16_t u = s.page.unit[i], y = s.page.y[i];
        const UnitRecord& r = gUnit[u];
        const int16_t f = int16_t(r.formation);
        // The formation's HQ unit gets a letter for its command level; the other units get a dash
        // set 20 pixels further right.
        if (gForm[f].hqUnit == uint16_t(u)) {
            const uint8_t level = gForm[f].hqLevel;
            SetTextInk(level == 3 ? 15 : level == 2 ? 243 : level == 1 ? 14 : 118);
            PrintAt(455, y, "%s", level == 3 ? "H" : level == 2 ? "B" : level == 1 ? "C" : "P");
        } else {
            SetTextInk(11);
            PrintAt(475, y, "-");
        }
        DrawUnitCommandMarks(u, y);
        const std::string des = Designator(f);
        // Outside a campaign, and for core units in one, the designator is followed by a plain >.
        // In a campaign, other units get x> when auxStatus is set and s> when it is 0.
        const char* form = !gCamp || r.campaignCore ? "%s> %.15s\n" : r.auxStatus ? "%sx> %.15s\n" : "%ss> %.15s\n";
        // Plain rows in the reversed inks: a framed item is taller than the 7-pixel row.
        gItemStyle = {1, 0, 0, 0, 0, 0, UseReversedTextColours};
        MenuAddTextAt(int16_t(5000 + u), 505, y, &gScreenMenu, form, des.c_str(), r.name);
        // The style is shared by later menu calls, so it is cleared after each row to keep it off
        // the items that follow.
        gItemStyle = {};
    }
    if (s.first > 0) {
        MenuAddTextAt(8000, 540, 445, &gScreenMenu, "First\n");
        SetHelpText(8000, "Back to the first unit.");
    }
    if (s.page.more) {
        MenuAddTextAt(8001, 488, 445, &gScreenMenu, "Next\n");
        SetHelpText(8001, "Start with the next formation.");
    }
    ResetTextColours();
    LoadShapeFile("newbut.shp");
    // 0xFFFF stands for no HQ and fails ValidUnit, so the map cursor stays where it was instead of
    // jumping to the HQ's hex.
    const uint16_t hq = ValidFormation(s.formation) ? gForm[s.formation].hqUnit : uint16_t(0xFFFF);
    if (ValidUnit(hq)) {
        gCursorX = gLoc[hq].x;
        gCursorY = gLoc[hq].y;
    }
    FormationInfoPanel(s.formation);
    UseFontIfLoaded(gFont1);
    if (gEditorMode) {
        MenuAddButton(&gScreenMenu, 8, 268, 400, gMenuBut1Shapes, 40, "REACTION");
        SetHelpText(8, "Set the AI defenders Reaction Turn\n");
        MenuAddButton(&gScreenMenu, 9, 268, 380, gMenuBut1Shapes, 40, "FIX CMD");
        SetHelpText(9, "fix cmd level ID (old scenarios)");
    }
    // The totals appear only on turn 0, the turn that the load menu treats as deployment.
    if (gScenario.turn == 0) {
        SetTextInk(11);
        PrintAt(125, 445, "Formations : %d", CountFormationsOfSide(side));
        PrintAt(225, 445, "Units : %d", CountUnits(side));
        PrintAt(299, 445, "FORCE VALUE %d", int(ForceValueOfSide(side)));
    }
    MenuAddButton(&gScreenMenu, 10, 268, 340, gMenuBut1Shapes, 40, "Show Company Details");
    SetHelpText(10, "Show this company's organisational detail");
    MenuAddButton(&gScreenMenu, 12, 268, 360, gMenuBut1Shapes, 40, "Show/Hide Formation IDs");
    SetHelpText(12, "Show or hide the organisational detail labels on the troops");
    UseFontIfLoaded(gKfFont1);
    MenuAddButton(&gScreenMenu, 7, 299, 420, gMenuBut1Shapes, 5, "EXIT");
    UseFontIfLoaded(gFont1);
    int16_t k = 0;
    // Adds the control rows only for formations on the current page, so at most 19 are drawn, the
    // last at y 40 + 20 * 18 = 400.
    for (int16_t f = 0; f < kFormationSlots; ++f) {
        const FormationRecord& r = gForm[f];
        if (r.inUse != 1 || r.side != uint16_t(side) || !ValidUnit(r.hqUnit) || !s.page.seen[f]) continue;
        const UnitRecord& h = gUnit[r.hqUnit];
        // A formation whose HQ unit is gone, abandoned or worse gets no buttons, though its units
        // stay in the list at the right.
        if (h.inUse != 1 || r.hqUnit >= gUnitCount || h.status >= kStatusAbandoned) continue;
        // k advances only for formations that pass the tests, which closes up the rows: the third
        // one shown sits at y 80 whatever its number.
        const int16_t y = int16_t(40 + 20 * k++);
        MenuAddImageButton(&gScreenMenu, int16_t(1000 + f), 35, y, gScreenShapes, 510, 'w');
        const bool computer = gFormCon[f] != 0;
        // The id holds the present control state, and HqMenu switches to the opposite one.
        // Formation 12 under human control gets 2012, and choosing it hands the formation to the
        // computer.
        const int16_t control = int16_t((computer ? 3000 : 2000) + f);
        MenuAddImageButton(&gScreenMenu, control, 57, y, gScreenShapes, computer ? 520 : 515, computer ? 'c' : 'h');
        // The buttons stay visible for an off-board HQ, but HqMenu withholds their actions, and
        // the help text says so.
        if (IsOffBoardClass(h.unitClass)) {
            SetHelpText(int16_t(1000 + f), "not available");
            SetHelpText(control, "not available");
            SetHelpText(int16_t(4000 + f), "not available");
        } else {
            SetHelpText(int16_t(1000 + f), "Set Movement Way-Points");
            SetHelpText(control, "%s", computer ? "Toggle to Human Control\n" : "Toggle to Computer Control\n");
        }
        const std::string des = Designator(f);
        static const char* const kLevels[] = {"%s>", "%s>     Company HQ", "%s>     Batallion HQ",
                                              "%s>     Battle Group HQ"};
        static const uint8_t kInks[] = {118, 14, 243, 15};
        SetTextInk(r.hqLevel < 4 ? kInks[r.hqLevel] : 11);
        PrintAt(80, int16_t(y + 6), r.hqLevel < 4 ? kLevels[r.hqLevel] : "%s>", des.c_str());
        const uint16_t l = h.leader;
        // Without a valid leader the label stays empty, but the button is still added so that the
        // HQ unit can be picked.
        char label[48] = "";
        if (l < kLeaderSlots) std::snprintf(label, sizeof label, " %s %.15s", LeaderTitle(gLeader[l]), gLeader[l].name);
        gItemStyle = {1, 0, 0, 1, 6, 3, nullptr};
        MenuAddButton(&gScreenMenu, int16_t(4000 + f), 96, int16_t(y + 3), gMenuBut1Shapes, 40, "%s", label);
        gItemStyle = {};
    }
    RefreshScreen();
}

// entered tells Escape from a typed number; when it is false, value holds the cancel code and must
// not be used.
void Prompt(const char* text, int16_t& value, bool& entered) {
    const int16_t n = InputNumber(kHelpLinePane, text);
    entered = n != kInputCancelled;
    value = n;
}

} // namespace

int16_t HqMenu(int16_t formation) {
    const KeptTextSettings keptText;
    // An invalid formation opens no menu. The side's first unit becomes the pick and its formation
    // is returned, or 0 if the side has no unit.
    if (formation >= kFormationSlots || formation < 0) {
        const int16_t u = FirstUnitOfSide(gCurrentPlayer);
        gHqMenuPick = u;
        return ValidUnit(u) ? int16_t(gUnit[u].formation) : 0;
    }
    MenuClearActive();
    gMapHelpInfo = 0;
    ClearHelpTexts();
    // -1 means no pick, so a caller can't mistake the choice of an earlier visit for a new one.
    gHqMenuPick = -1;
    // The test keeps the index into the scenario's nations to players 0 and 1.
    if (gCurrentPlayer >= 0 && gCurrentPlayer <= 1) LoadOobFile(int16_t(gScenario.nation[gCurrentPlayer]));
    // The two arrays in the page take 4000 bytes, which this keeps off the stack.
    auto state = std::make_unique<HqState>();
    HqState& s = *state;
    s.formation = formation;
    for (;;) {
        ServeMessageQueue();
        if (s.redraw) {
            Draw(s);
            s.redraw = false;
        }
        // Set on every pass because Draw clears all help texts.
        SetHelpText(7, "Quit the HQ Menu\n");
        const int id = MenuPoll(true);
        UpdateHelpLine(15, false);
        if (id == 7 || id == kExitChosen) break;
        if (id >= 1000 && id < 5000) {
            // Ids from 1000 to 4999 hold the action in the thousands and the formation in the
            // rest: 3012 is action 3 on formation 12. This needs formation numbers below 1000.
            const int16_t f = int16_t(id % 1000);
            if (!ValidFormation(f)) continue;
            s.formation = f;
            // An off-board HQ only blocks the action; the formation still becomes the one in hand
            // and is what HqMenu returns if nothing else is chosen.
            const bool off = HqOffBoard(f);
            if (id < 2000) {
                if (!off) {
                    gMapHelpInfo = 1;
                    WayPointScreen(f);
                    gMapHelpInfo = 0;
                    s.redraw = true;
                }
            } else if (id < 3000) {
                if (!off) {
                    gFormCon[f] = 1;
                    s.redraw = true;
                }
            } else if (id < 4000) {
                if (!off) {
                    gFormCon[f] = 0;
                    s.redraw = true;
                }
            } else {
                // A pick doesn't close the menu. The last one made before leaving is what the
                // caller finds.
                if (!off) gHqMenuPick = int16_t(gForm[f].hqUnit);
                s.redraw = true;
            }
        } else if (id >= 5000 && id < 5000 + kUnitSlots) {
            const int16_t u = int16_t(id - 5000);
            // The formation follows the row even when the unit is off the board, in which case an
            // earlier pick stays as it was.
            s.formation = int16_t(gUnit[u].formation);
            if (!IsOffBoardClass(gUnit[u].unitClass)) gHqMenuPick = u;
            s.redraw = true;
        } else if (id == 8 && gEditorMode) {
            int16_t v = 0;
            bool entered = false;
            // Only the low byte of the answer is stored, so 260 would become 4.
            Prompt("Enter Reaction Turn : ", v, entered);
            // Escape keeps the turn as it was.
            if (entered) gForm[s.formation].reactionTurn = uint8_t(v & 0xFF);
            s.redraw = true;
        } else if (id == 9 && gEditorMode) {
            int16_t v = 0;
            bool entered = false;
            Prompt("Enter correct level (0=Plt 1=Co 3=BGHQ) :", v, entered);
            // Every answer but 1 and 3, Escape included, is a platoon.
            gForm[s.formation].hqLevel = uint8_t(entered && v == 1 ? 1 : entered && v == 3 ? 3 : 0);
            s.redraw = true;
        } else if (id == 10) {
            // Puts the shared display and input state in order before the company screen takes
            // over; the redraw afterwards sets up this menu again.
            gTextBackground = 0;
            gMapHelpInfo = 1;
            gCurrentPane = kWholeScreenPane;
            ClearMouseButtons();
            MenuClearActive();
            const uint16_t hq = gForm[s.formation].hqUnit;
            CompanyStructureScreen(s.formation, ValidUnit(hq) ? int16_t(gLoc[hq].owner) : gCurrentPlayer);
            gMapHelpInfo = 0;
            s.redraw = true;
        } else if (id == 12) {
            // Needs no redraw, since the labels belong to the troops on the map and not to this
            // screen.
            gShowUnitIds = gShowUnitIds ? 0 : 1;
        } else if (id == 8000) {
            s.first = 0;
            s.redraw = true;
        } else if (id == 8001) {
            // stopFormation is -1 when the whole list fitted, and then the page start must not
            // change.
            if (s.page.stopFormation >= 0) s.first = s.page.stopFormation;
            s.redraw = true;
        }
        PresentFrame();
    }
    // Undoes what Draw and the loop left in shared state, such as the text background of -1 and
    // the map help switched off, before control goes back to the caller.
    gTextBackground = 0;
    gMapHelpInfo = 1;
    gCurrentPane = kWholeScreenPane;
    MenuClose(&gScreenMenu);
    ClearMouseButtons();
    MenuClearActive();
    return s.formation;
}
