/*
 * Shows the current player's units as a paged list of rows and deletes the formation of a chosen
 * row. UnitListPanel draws one page from a given first unit, registers rows as menu items whose id
 * is kUnitRowId plus the unit slot, and returns the last unit drawn. UnitListPaging::Handle turns
 * such an id back into a slot, runs DeleteLastFormation and asks UnitListPageAfterDelete where the
 * page should now start. It changes the page start but does not redraw the list, so the panel has
 * to be drawn again afterwards. Refusals and confirmations share one small message box.
 */
#include "game/setup/unitlist.h"

#include <algorithm>
#include <cstdio>

#include "game/campaign/rebuild.h"
#include "game/campaign/userdriver.h"
#include "game/common/battlestate.h"
#include "game/common/records.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/files/pbem.h"
#include "game/files/recorder.h"
#include "game/forces/formations.h"
#include "game/forces/typetables.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitorder.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"

namespace {

constexpr int16_t kPanelX = 478;
constexpr int16_t kPanelBottom = 430;

// The range test comes before the array access, so a negative slot such as the -1 of an exhausted
// search may be passed in.
bool InUse(int32_t u) {
    return u >= 0 && u < kUnitSlots && gUnit[u].inUse == 1;
}
bool IsFormation(int32_t f) {
    return f >= 0 && f < kFormationSlots;
}
// The force HQ's formation is that of the side's first unit, wherever its slot lies.
int32_t ForceHqFormation(int16_t side) {
    const int16_t first = FirstUnitOfSide(side);
    // Formation numbers are unsigned, so the -1 for a side without units equals none of them.
    return InUse(first) ? int32_t(gUnit[first].formation) : -1;
}

// Opens the framed box with the text; -1 when no temporary pane is free, and the help line then
// carries the text, so no refusal goes unseen.
int OpenBox(const char* text) {
    int32_t ox = 0, oy = 0;
    GetCentringOffset(ox, oy);
    // The pane is 260 by 14 pixels, which is why the frame below runs from 0 to 259 and from 0 to
    // 13. Change these numbers together.
    const int pane = OpenTempPane(ox + 190, oy + 41, ox + 450, oy + 55);
    // Pane, background and font are global. They are put back before returning, so that a caller
    // in the middle of printing carries on where it was.
    const int16_t saved = gCurrentPane;
    const int16_t savedBackground = gTextBackground;
    const uint8_t* savedFont = gCurrentFont;
    gTextBackground = -1;
    // The small default font: the longest refusal fits the 260-pixel strip, one line high.
    UseFontIfLoaded(gKfFont4);
    if (pane < 0) {
        if (gPanes[4]) {
            gfx::FillPane(gPanes[4], 15);
            gCurrentPane = 4;
            PrintAt(8, 4, "%s", text);
        }
    } else {
        gfx::Pane* p = gPanes[pane];
        gfx::FillPane(p, 15);
        gfx::DrawLine(p, 0, 0, 0, 13, 0, 14);
        gfx::DrawLine(p, 0, 0, 259, 0, 0, 14);
        gfx::DrawLine(p, 259, 0, 259, 13, 0, 14);
        gfx::DrawLine(p, 0, 13, 259, 13, 0, 14);
        gCurrentPane = int16_t(pane);
        PrintCentred(1, 1, 260, 12, "%s", text);
    }
    gCurrentPane = saved;
    gTextBackground = savedBackground;
    gCurrentFont = savedFont;
    RefreshScreen();
    return pane;
}

// The confirmation of deleting an existing core formation: y or Y.
bool Confirm(const char* text) {
    const int pane = OpenBox(text);
    WaitForKeyOrClick();
    // Any key code other than y or Y counts as a refusal.
    const bool yes = gKeyCode == 'y' || gKeyCode == 'Y';
    if (pane >= 0) CloseTempPane(pane);
    return yes;
}

} // namespace

// Blocks for ms milliseconds. When no temporary pane was free there is nothing to close, and the
// text stays on the help line until something draws over it.
void ShowPurchaseBox(const char* text, uint32_t ms) {
    const int pane = OpenBox(text);
    Delay(ms);
    if (pane >= 0) CloseTempPane(pane);
}

int16_t UnitListPanel(uint8_t drawBackground, int16_t firstUnit, uint8_t selectable, uint8_t paging,
                      int16_t selectedUnit) {
    const int16_t side = gCurrentPlayer;
    if (drawBackground == 1) DrawGraphicsFile(gHoverPanelInk == 1 ? "BIGLCD4.SHP" : "BIGLCD2.SHP");
    gCurrentPane = 5;
    gTextBackground = -1;
    UseFontIfLoaded(gKfFont4);
    SetTextInk(118);
    PrintAt(474, 35, "UNIT LIST  Cost %u\n", unsigned(gSpent));
    gTextLeftMargin = 468;
    UseFontIfLoaded(gFont1);
    SetTextInk(13);
    // The rows are 7 pixels apart: plain items drawn in the upper-palette inks, so no frame of a row
    // covers the row above.
    gItemStyle = {1, 0, 0, 0, 0, 0, UseUpperPaletteTextColours};

    // A negative selectedUnit puts the list in deletion mode; otherwise a click on a row selects a
    // unit, and the row of selectedUnit is drawn pressed.
    const bool deletion = selectedUnit < 0;
    const int32_t hqFormation = ForceHqFormation(side);
    const int16_t sideFirst = FirstUnitOfSide(side);
    int16_t line = gTextCursorY;
    int16_t u = firstUnit;
    int16_t last = -1;
    int32_t previousFormation = 0;
    // The guard ends the walk after kUnitSlots rows, even if the formation order should loop
    // without coming back to the side's first unit.
    for (int guard = 0; guard < kUnitSlots && InUse(u) && gUnit[u].side == side; ++guard) {
        const UnitRecord& r = gUnit[u];
        // A change of formation adds a gap of 3 pixels. After a menu row at 100 the next row
        // stands at 107 within the same formation and at 110 in a new one.
        if (int32_t(r.formation) != previousFormation) line = int16_t(line + 3);
        previousFormation = r.formation;
        last = u;
        char d[8];
        std::snprintf(d, sizeof d, "%s%s", FormationDesignator(int16_t(r.formation)),
                      gCamp > 0 && r.unloadFlag == 1 ? "c" : "");
        // In deletion mode the rows of the force headquarters' formation are printed as plain
        // text, so they have no id to click.
        const bool rowSelectable = selectable == 1 && (int32_t(r.formation) != hqFormation || !deletion);
        if (rowSelectable) {
            const int16_t id = int16_t(kUnitRowId + u);
            if (r.campaignCore == 1 || gCamp == 0)
                MenuAddTextAt(id, kPanelX, line, &gScreenMenu, "%s>  %.15s", d, r.name);
            else
                MenuAddTextAt(id, kPanelX, line, &gScreenMenu, "%ss> %.15s", d, r.name);
            if (!deletion && u == selectedUnit) {
                MenuSetItemSelected(&gScreenMenu, id, 1);
                MenuSetItemState(&gScreenMenu, id, kItemPressed);
                MenuRedrawItem(&gScreenMenu, id, 0);
            }
            if (deletion)
                SetHelpText(id, "Delete formation %s", d);
            else if (gHoverPanelInk != 1)
                SetHelpText(id, "Select this unit %s", d);
            line = int16_t(line + 7);
        } else {
            if (r.campaignCore == 1)
                PrintAt(kPanelX, line, "%s>  %.15s\n", d, r.name);
            else
                PrintAt(kPanelX, line, "%ss> %.15s\n", d, r.name);
            line = gTextCursorY;
        }
        // The test follows the drawing and leaves u on the row just drawn. So u differs from
        // sideFirst, which offers Next below, and the next page repeats this row at its top.
        if (line > kPanelBottom) break;
        const int16_t next = NextUnitInFormationOrder(u, side, true);
        // Coming back to the same unit or to the side's first one means the list is complete.
        // Setting u to sideFirst is the signal that hides Next.
        if (next == last || next == sideFirst) {
            u = sideFirst;
            break;
        }
        u = next;
    }
    if (paging == 1) {
        const bool previous = firstUnit != sideFirst;
        const bool next = u != sideFirst;
        if (previous) {
            MenuAddTextAt(kUnitListPrevious, 550, 440, &gScreenMenu, "Previous");
            SetHelpText(kUnitListPrevious, "Previous units");
        }
        if (next) {
            MenuAddTextAt(kUnitListNext, 460, 440, &gScreenMenu, "Next");
            SetHelpText(kUnitListNext, "Next units");
        } else if (previous) {
            MenuAddTextAt(kUnitListFirst, 460, 440, &gScreenMenu, "First Unit");
            SetHelpText(kUnitListFirst, "Go to first unit");
        }
    }
    ResetTextColours();
    gItemStyle = {};
    UseFontIfLoaded(gKfFont4);
    SetTextInk(10);
    return last;
}

void DeleteLastFormation(int16_t unit) {
    // Every input is checked before anything changes, so a deletion is whole or not at all.
    if (!InUse(unit) || !IsFormation(gUnit[unit].formation) || gUnit[unit].side > 1 ||
        gForm[gUnit[unit].formation].inUse != 1) {
        AppendTextLine(kPbemPathsFile, "Crash detected in DeleteLastFormation with index %d \n", int(unit));
        ShowPurchaseBox("This formation cannot be deleted!", 1000);
        return;
    }
    const UnitRecord& chosen = gUnit[unit];
    const int16_t side = chosen.side;
    const uint16_t f = chosen.formation;
    if (gEditorMode == 0 && chosen.auxStatus > 0) {
        ShowPurchaseBox("You cannot delete an auxiliary troop formation!", 1000);
        return;
    }
    // The force headquarters stays, without a word: its row is not offered for deletion anyway.
    if (unit == FirstUnitOfSide(side) || int32_t(f) == ForceHqFormation(side)) return;
    bool existingCore = false;
    for (int i = 0; i < kUnitSlots; ++i) {
        const UnitRecord& r = gUnit[i];
        if (r.inUse == 1 && r.side == side && r.formation == f && (r.unloadFlag == 1 || r.campaignCore == 1))
            existingCore = true;
    }
    bool refundToAllowed = false;
    if (existingCore) {
        // Core units may go during a rebuild, or before the first battle unless the campaign fixes
        // its core. Either way the player has to confirm.
        if (gRebuildActive == 1 || (gScenario.battlesFought == 0 && gUserCampaignFixedCore != 1)) {
            if (!Confirm("Delete existing core formation? Y/N")) return;
            refundToAllowed = gScenario.battlesFought > 0;
        } else {
            ShowPurchaseBox("You cannot delete an existing core formation!", 1000);
            return;
        }
    }
    // Kept in a local because it is needed after the units are removed, to find the formations
    // that reported to this headquarters.
    const uint16_t hq = gForm[f].hqUnit;
    bool sortieBack = false;
    for (int i = 0; i < kUnitSlots; ++i) {
        UnitRecord& r = gUnit[i];
        if (r.inUse != 1 || r.side != side || r.formation != f) continue;
        if (i == hq && classMoveClass[r.unitClass] == kMoveAir && IsAirStrikeClass(r.unitClass))
            sortieBack = true;
        if (refundToAllowed) {
            // After a battle the refund raises the allowance instead of lowering the spending, and
            // damage is deducted: cost 100 with damage 30 gives back 70. The sum stops at 65535,
            // the limit of the 16-bit field.
            const int32_t back = r.damage > 0 ? int32_t(r.cost) - int32_t(r.damage) : int32_t(r.cost);
            if (back > 0) gAllowed = uint16_t(std::min<int32_t>(65535, int32_t(gAllowed) + back));
        } else {
            // Stops at 0 rather than wrapping round: 50 spent less a cost of 80 leaves 0.
            gSpent = r.cost > gSpent ? 0 : uint16_t(gSpent - r.cost);
        }
        RemoveUnit(int16_t(i));
    }
    if (sortieBack) gAirControl[side] = uint8_t(gAirControl[side] + 1);
    // Formations under the deleted one move up to its own parent. This must precede
    // ClearFormation, because gForm[f].parentHq is still read here.
    for (FormationRecord& g : gForm)
        if (g.inUse == 1 && g.side == uint16_t(side) && g.parentHq == hq) g.parentHq = gForm[f].parentHq;
    ClearFormation(int16_t(f));
}

// Returns the unit that should start the page after a deletion, or -1 when the page cannot be
// kept. Handle calls it after the deletion, so the result depends on the formation and side still
// being readable in the freed slots.
int16_t UnitListPageAfterDelete(int16_t pageFirst, int16_t pageLast, int16_t deleted) {
    if (deleted < 0 || deleted >= kUnitSlots || pageFirst < 0 || pageFirst >= kUnitSlots || pageLast < 0 ||
        pageLast >= kUnitSlots)
        return -1;
    const uint16_t d = gUnit[deleted].formation;
    const int16_t side = gUnit[deleted].side;
    const uint16_t ff = gUnit[pageFirst].formation;
    const uint16_t lf = gUnit[pageLast].formation;
    if (lf == d && ff == d) return -1;
    if (lf <= ff) return -1;
    if (pageFirst == deleted || ff == d) {
        // k counts the units of the deleted formation in slots before the page, and the new start
        // moves on by as many. With the formation in slots 10 to 14 and the page starting at 12, k
        // is 2; if units 15, 16 and 17 follow, the page starts at 17.
        int k = 0;
        for (int i = 0; i < pageFirst; ++i)
            if (gUnit[i].side == side && gUnit[i].formation == ff) ++k;
        int16_t u = deleted;
        do {
            u = NextUnitOfSide(side, u, false);
            if (u < 0) return -1;
        } while (gUnit[u].formation == d);
        for (int step = 0; step < k; ++step) {
            u = NextUnitOfSide(side, u, false);
            if (u < 0) return -1;
        }
        return u;
    }
    return pageFirst;
}

void UnitListPaging::Start(int16_t side) {
    first = FirstUnitOfSide(side);
}

// Returns true when the id belonged to the list. The last member is read but not set here; it has
// to hold the value UnitListPanel returned for the page on screen.
bool UnitListPaging::Handle(int id, int16_t side) {
    if (id == kUnitListPrevious) {
        // An empty history goes back to the first page.
        if (depth > 0) {
            --depth;
            first = history[depth];
        } else {
            first = FirstUnitOfSide(side);
        }
        return true;
    }
    if (id == kUnitListNext) {
        if (depth >= kHistory) {
            // At the cap the oldest entry goes.
            for (int i = 1; i < kHistory; ++i)
                history[i - 1] = history[i];
            // Depth drops by one so that the push below fills the final slot instead of writing
            // past the array.
            depth = kHistory - 1;
        }
        history[depth++] = first;
        first = last;
        return true;
    }
    if (id == kUnitListFirst) {
        first = FirstUnitOfSide(side);
        depth = 0;
        return true;
    }
    if (id >= kUnitRowId && id < kUnitRowId + kUnitSlots) {
        const int16_t u = int16_t(id - kUnitRowId);
        DeleteLastFormation(u);
        const int16_t r = UnitListPageAfterDelete(first, last, u);
        // With an empty history the page start is left alone. From the side's first unit that is
        // sound, since DeleteLastFormation refuses to delete that unit's formation. Otherwise -1
        // falls back to the previous page.
        if (depth > 0) {
            if (r < 0) {
                --depth;
                first = history[depth];
            } else {
                first = r;
            }
        }
        return true;
    }
    return false;
}
