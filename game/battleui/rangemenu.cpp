/*
 * Sets engageRange, the distance in hexes up to which a unit opens fire on its own. The menu
 * offers fixed ranges, fractions of the longest usable range and a typed number. Clicks and keys
 * are brought to the same item ids, KeyCommand doing so for keys, and one chain of tests in
 * FiringRangeMenu acts on them. The unit's own record is written first, and after the loop its
 * value may be copied to the rest of the formation.
 */
#include "game/battleui/rangemenu.h"

#include "game/battleui/bartext.h"
#include "game/battleui/opfilter.h"
#include "game/combat/shots.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/records.h"
#include "game/common/resources.h"
#include "game/common/typerecords.h"
#include "game/common/upcalls.h"
#include "game/files/opfire.h"
#include "game/map/mapdraw.h"
#include "game/map/overview.h"
#include "game/shell/arith.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/inputline.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"
#include "platform/winsys/winsys.h"

// With weapons of range 8 and 20 in working slots, an empty magazine for the second gives 8. A
// unit with no usable weapon, or an invalid unit number, gives the floor of 2.
int16_t LongestUsableRange(int16_t unit) {
    int16_t best = 2;
    if (unit < 0 || unit >= kUnitSlots) return best;
    const UnitRecord& u = gUnit[unit];
    for (int16_t s = 0; s < 4; ++s) {
        const int16_t w = u.weapon[s];
        // The weapon number is checked here before it is used as an index into gWeaponTable below.
        if (w < 0 || w >= kWeaponSlots || u.slotHit[s] != 0 || AmmoInSlot(unit, s, -1) <= 0) continue;
        if (gWeaponTable[w].range > best) best = gWeaponTable[w].range;
    }
    return best;
}

namespace {

// The formation flag changes only the wording of item 17. The ids given out here must agree with
// KeyCommand and with the tests in FiringRangeMenu.
void DrawMenu(int16_t unit, bool formation) {
    if (gPanes[kRightPanel]) gfx::FillPane(gPanes[kRightPanel], 0);
    DrawMapView(false, gCurrentPlayer);
    ClearHelpTexts();
    MenuSetActive(&gScreenMenu);
    DrawUnitStatusLine(unit, 1);
    gCurrentPane = kRightPanel;
    UseFontIfLoaded(gKfFont4);
    // The items stand one under the other from the title's column, whatever margin, inks and
    // item style the screen before left.
    gTextLeftMargin = 20;
    gFixedPitch = 0;
    gItemStyle = {};
    gMinItemWidth = 0;
    ResetTextColours();
    MenuOpen(&gScreenMenu, 20, 30, -1, "   RANGE\n");
    MenuAddTextWithId(2, &gScreenMenu, "  0\n");
    SetHelpText(2, "Set Max Fire Range to Zero\n");
    MenuAddTextWithId(3, &gScreenMenu, "  1\n");
    SetHelpText(3, "Set Max Fire Range to 1 hex\n");
    // A fixed range n has the id n + 2, so the item for 5 hexes is 7 and the menu gets the range
    // back by taking 2 off.
    for (int16_t n = 2; n <= 9; ++n) {
        MenuAddTextWithId(int16_t(n + 2), &gScreenMenu, "  %d\n", n);
        SetHelpText(int16_t(n + 2), "Set Max Fire Range to %d hexes\n", n);
    }
    MenuAddTextWithId(12, &gScreenMenu, "Q.1/4\n");
    // The help text is a format string, hence the doubled percent sign.
    SetHelpText(12, "Set Max Fire Range to 25%% of Maximum Range\n");
    MenuAddTextWithId(13, &gScreenMenu, "H.1/2\n");
    SetHelpText(13, "Set Max Fire Range to 50%% of Maximum Range\n");
    MenuAddTextWithId(14, &gScreenMenu, "T.3/4\n");
    SetHelpText(14, "Set Max Fire Range to 75%% of Maximum Range\n");
    MenuAddTextWithId(15, &gScreenMenu, "M.Max\n");
    SetHelpText(15, "Set Max Fire Range to Maximum Range\n");
    MenuAddTextWithId(16, &gScreenMenu, "RANGE\n");
    SetHelpText(16, "Choose a specific range (E)");
    MenuAddTextWithId(17, &gScreenMenu, formation ? "FORM \n" : "UNIT \n");
    SetHelpText(17, formation ? "Range will apply to all units in this formation, press to change (A)"
                              : "Range will apply to this unit only, press to change (A)");
    MenuAddTextWithId(18, &gScreenMenu, "FILTR\n");
    SetHelpText(18, "Op-Fire Filtering [,]");
    MenuAddTextWithId(19, &gScreenMenu, "QUIT \n");
    SetHelpText(19, "Exit without changes (ESC or X)");
    DrawOverviewMap(gCurrentPlayer, false);
    RefreshScreen();
}

// The keys of the items, read when no item was clicked.
int16_t KeyCommand(int16_t key) {
    // Same offset as the menu items: the key 7 gives id 9, which is stored as range 7.
    if (key >= '0' && key <= '9') return int16_t(key - '0' + 2);
    // Only lower-case letters are listed, because the caller has already folded capitals; an
    // unknown key gives -1 and the menu stays open.
    switch (key) {
    case 'q': return 12;
    case 'h': return 13;
    case 't': return 14;
    case 'm': return 15;
    case 'e': return 16;
    case 'a': return 17;
    case ',': return 18;
    case 'x': return 19;
    default: return -1;
    }
}

} // namespace

void FiringRangeMenu(int16_t unit) {
    if (unit < 0 || unit >= gUnitCount || unit >= kUnitSlots) return;
    const KeptTextSettings keptText;
    UnitRecord& u = gUnit[unit];
    if (gPanes[kRightPanel]) gfx::FillPane(gPanes[kRightPanel], 0);
    DrawMapView(false, gCurrentPlayer);
    ClearMouseButtons();
    ClearHexMarks();
    MenuClose(&gScreenMenu);
    MenuClearActive();
    ClearHelpTexts();
    gKeyCode = 0;
    // Only the starting choice comes from gFormationMode; switching between FORM and UNIT here
    // leaves that setting alone.
    bool formation = gFormationMode == 1;
    bool redraw = true, done = false;
    while (!done) {
        ServeMessageQueue();
        const int16_t longest = LongestUsableRange(unit);
        if (redraw) {
            DrawMenu(unit, formation);
            redraw = false;
        }
        int id = MenuPoll(true);
        UpdateHelpLine(15, false);
        // Keys count only when no item was chosen. The code is cleared as it is taken, so one
        // press acts once.
        if (id == -1 && gKeyCode > 0) {
            int16_t key = gKeyCode;
            gKeyCode = 0;
            if (key >= 'A' && key <= 'Z') key = int16_t(key + 32);
            id = KeyCommand(key);
        }
        if (id >= 2 && id <= 16) {
            // The fractions work on the longest usable range: with 20 hexes, Q stores 5, H 10 and
            // T 15.
            if (id <= 11)
                u.engageRange = uint8_t(id - 2);
            else if (id == 12)
                u.engageRange = uint8_t(MulFactor(longest, 0.25));
            else if (id == 13)
                u.engageRange = uint8_t(MulFactor(longest, 0.5));
            else if (id == 14)
                u.engageRange = uint8_t(MulFactor(longest, 0.75));
            else if (id == 15)
                u.engageRange = uint8_t(longest);
            else {
                int32_t n = InputNumber(kMessageBarPane, "Enter a max range (in hexes): ");
                // The range is kept in one byte. A negative number becomes 0 and one above 255
                // becomes 200; a plain cast would turn 256 into 0.
                if (n < 0) n = 0;
                if (n > 255) n = 200;
                u.engageRange = uint8_t(n);
            }
            // A newly chosen range also drops the unit's op-fire filter, and the formation copy
            // below does the same for each unit it reaches.
            ClearOpFireFilter(unit);
            done = true;
        } else if (id == 17) {
            // Stays in the menu, and the redraw brings up the other label and help text.
            formation = !formation;
            redraw = true;
        } else if (id == 18) {
            OpFireFilterScreen(unit);
            formation = false;
            done = true;
        } else if (id == 19 || id == kEscapeId) {
            done = true;
        }
        PresentFrame();
    }
    // Every way out with FORM shown gives the formation the unit's limit, QUIT and Escape as well;
    // the filter screen has set the choice back to this unit.
    if (formation)
        for (int16_t v = 0; v < gUnitCount && v < kUnitSlots; ++v) {
            UnitRecord& r = gUnit[v];
            // Only units in use on the current player's side are changed. The chosen unit can
            // match too and simply receives its own value again.
            if (r.inUse != 1 || r.side != gCurrentPlayer || r.formation != u.formation) continue;
            r.engageRange = u.engageRange;
            ClearOpFireFilter(v);
        }
    FillPaneRecorded(kHelpLinePane, 15);
    MenuClose(&gScreenMenu);
    ClearMouseButtons();
    ClearHexMarks();
}
