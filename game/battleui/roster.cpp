/*
 * Shows one side's units as a paged table and returns the unit clicked. UnitRosterScreen builds
 * the formation list once, then loops on the menu; the layout picks list rows from a start row,
 * Draw paints them, and the page it hands back gives the start of the following one. Unit lines
 * and page buttons share one menu and are told apart by id range. The list must be built before a
 * page is laid out, since paging counts list rows, not unit indexes.
 */
#include "game/battleui/roster.h"

#include <algorithm>
#include <cstdio>

#include "game/combat/shots.h"
#include "game/common/records.h"
#include "game/common/resources.h"
#include "game/common/upcalls.h"
#include "game/forces/formations.h"
#include "game/forces/unitorder.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/palcycle.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"

// Counting goes on after the page is full, so met above shown tells Draw that more units follow:
// with 40 matching units from first on, shown stops at 25 and met reaches 40. Rows with an index
// outside the table, a slot not in use or the other side's unit are passed over.
RosterPage LayOutRosterPage(uint16_t side, int16_t first) {
    RosterPage page{};
    page.lastRow = -1;
    for (int16_t row = std::max<int16_t>(first, 0); row < gFormationList.count; ++row) {
        const int16_t u = gFormationList.rows[row].unit;
        if (u < 0 || u >= kUnitSlots || gUnit[u].inUse != 1 || gUnit[u].side != side) continue;
        ++page.met;
        if (page.shown >= kRosterLines) continue;
        page.rows[page.shown++] = row;
        page.lastRow = row;
    }
    return page;
}

// The last line shown comes up again at the top of the next page. With 60 rows, all of them shown,
// the starts run 0, 24, 35; from 35 only 25 rows are left, so met cannot exceed shown and NEXT
// goes away. Short lists and an empty page give 0.
int16_t NextRosterPageStart(const RosterPage& page) {
    return int16_t(std::max(0, std::min<int>(page.lastRow, gFormationList.count - kRosterLines)));
}

namespace {

// Colour maps by role.
const uint8_t* Plain() {
    return gStateColourMaps[0];
}
const uint8_t* Hover() {
    return gStateColourMaps[1];
}
const uint8_t* Pressed() {
    return gStateColourMaps[2];
}
const uint8_t* Inert() {
    return gStateColourMaps[4];
}

void DrawLine(int16_t k, int16_t u, bool allowGoto) {
    const UnitRecord& r = gUnit[u];
    // Lines stand 14 apart, so the 25th (k = 24) is at 406, above the page buttons at 430.
    const int16_t y = int16_t(70 + 14 * k);
    if (allowGoto) SetHelpText(int16_t(kRosterUnitIdBase + u), "Goto %.15s", r.name);
    char id[32];
    const char tail = r.campaignCore ? ' ' : r.auxStatus ? 'x' : 's';
    std::snprintf(id, sizeof id, "%-s%-d%c", FormationDesignator(int16_t(r.formation)), r.formationSlot, tail);
    gItemStyle = {1, 1, 1, 0, 0, 0, nullptr};
    MenuAddButton(&gScreenMenu, int16_t(kRosterUnitIdBase + u), 50, int16_t(68 + 14 * k), gMenuBut1Shapes, 20,
                  "  %-6.6s", id);
    // The style is global; it is put back so that the page buttons added later do not take it
    // over.
    gItemStyle = {};
    PrintAtInColours(118, y, Plain(), "%.15s", r.name);
    // Inert stays for finished units and for a status other than ready or pinned; a ready unit
    // that is being carried gets the Pressed map.
    const uint8_t* statusInk = Inert();
    if (r.finished != 1 && r.status == kStatusReady) statusInk = r.carriedBy >= 0 ? Pressed() : Plain();
    if (r.finished != 1 && r.status == kStatusPinned) statusInk = Hover();
    PrintAtInColours(233, y, statusInk, "%s", UnitStatusDetailText(u, 0));
    // More moves used than speed shows as 0: speed 6 with 8 used does not print -2.
    PrintAtInColours(323, y, Plain(), "%d", std::max(0, int(r.speed) - int(r.movesUsed)));
    const int16_t s1 = ShotsAvailable(u, 0, 0);
    PrintAtInColours(358, y, s1 >= 4 ? Pressed() : s1 >= 1 ? Hover() : Inert(), "%d", s1);
    // The largest of the three results, not their sum: 2, 0 and 5 show as 5.
    int16_t others = 0;
    for (int16_t s = 1; s < 4; ++s)
        others = std::max(others, ShotsAvailable(u, s, 0));
    PrintAtInColours(366, y, Plain(), ":");
    PrintAtInColours(374, y, Plain(), "%d", others);
    PrintAtInColours(403, y, Plain(), "%d", r.suppression);
    PrintAtInColours(433, y, Plain(), "%d", r.ammo[0][kAmmoHE]);
    PrintAtInColours(457, y, Plain(), ":");
    PrintAtInColours(465, y, Plain(), "%d", r.ammo[0][kAmmoAP]);
    PrintAtInColours(490, y, r.damage == 0 ? Plain() : Inert(), "%d", r.damage);
    PrintAtInColours(510, y, Plain(), "%d", r.experience);
    PrintAtInColours(540, y, Plain(), "%d", r.morale);
}

RosterPage Draw(uint16_t side, int16_t first, bool allowGoto) {
    int32_t ox = 0, oy = 0;
    CentreLayoutPanes(ox, oy);
    SetHelpLineArea(int(66 + ox), int(4 + oy), int(572 + ox), int(20 + oy));
    MenuSetActive(&gScreenMenu);
    ClearHelpTexts();
    gCurrentPane = 5;
    MenuOpen(&gScreenMenu, 1, 1, -1, "");
    // A larger screen shows the page alone.
    ClearScreen(0);
    DrawGraphicsFile("BIGLCD2.Shp");
    UseFontIfLoaded(gKfFont4);
    const struct {
        int16_t x;
        const char* text;
    } heads[] = {{80, "ID"},  {118, "Name"}, {233, "Status"}, {323, "Move"}, {358, "Shots"}, {403, "Sup"},
                 {433, "HE"}, {457, ":"},    {465, "AP"},     {484, "Dam"},  {510, "Exp"},   {540, "Mor"}};
    for (const auto& h : heads)
        PrintAtInColours(h.x, 55, Pressed(), "%s", h.text);
    const RosterPage page = LayOutRosterPage(side, first);
    for (int16_t k = 0; k < page.shown; ++k)
        DrawLine(k, gFormationList.rows[page.rows[k]].unit, allowGoto);
    MenuAddButton(&gScreenMenu, kEscapeId, 215, 430, gMenuBut1Shapes, 20, "EXIT");
    SetHelpText(kEscapeId, "Exit this menu");
    if (first > 0) {
        MenuAddButton(&gScreenMenu, kRosterFirstId, 280, 430, gMenuBut1Shapes, 20, "FIRST");
        SetHelpText(kRosterFirstId, "First page of units");
    }
    if (page.met > page.shown) {
        MenuAddButton(&gScreenMenu, kRosterNextId, 345, 430, gMenuBut1Shapes, 20, "NEXT");
        SetHelpText(kRosterNextId, "Next page of units");
    }
    RefreshScreen();
    return page;
}

} // namespace

uint16_t UnitRosterScreen(uint16_t side, bool allowGoto) {
    const KeptTextSettings keptText;
    int32_t ox = 0, oy = 0;
    CentreLayoutPanes(ox, oy);
    ClearHelpTexts();
    SetHelpLineArea(int(66 + ox), int(4 + oy), int(572 + ox), int(20 + oy));
    gCurrentPane = 5;
    gTextLeftMargin = 68;
    StopPaletteCycle();
    BuildFormationList(side);
    int16_t first = 0;
    uint16_t pick = kNoUnit;
    bool redraw = true;
    RosterPage page{};
    for (;;) {
        ServeMessageQueue();
        if (redraw) {
            page = Draw(side, first, allowGoto);
            redraw = false;
        }
        const int id = MenuPoll(true);
        UpdateHelpLine(0, false);
        if (id < 0) {
            PresentFrame();
            continue;
        }
        // Id 5012 is unit 12; the upper bound keeps u inside gUnit.
        if (id >= kRosterUnitIdBase && id < kRosterUnitIdBase + kUnitSlots) {
            const int16_t u = int16_t(id - kRosterUnitIdBase);
            // A refused click leaves the screen open with the page as drawn.
            if (!allowGoto || gUnit[u].status >= kStatusAbandoned) continue;
            pick = uint16_t(u);
            break;
        }
        if (id == kRosterFirstId) {
            first = 0;
            redraw = true;
            continue;
        }
        if (id == kRosterNextId) {
            first = NextRosterPageStart(page);
            redraw = true;
            continue;
        }
        // EXIT, or an id not handled above, leaves with pick still kNoUnit.
        break;
    }
    UseFontIfLoaded(gKfFont4);
    MenuClose(&gScreenMenu);
    // kNoUnit fails the range tests, so gUnit is not read with it. A finished unit that was
    // clicked closes the screen too but yields no unit.
    if (pick >= uint16_t(gUnitCount) || pick >= kUnitSlots || gUnit[pick].finished == 1) return kNoUnit;
    return pick;
}
