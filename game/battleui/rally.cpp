/*
 * Runs the page on which a formation's rally hex is shown, set, cleared and copied to other
 * formations. The hex lives in the formation record, column in fireSettingA and row in
 * fireSettingB, with 0,0 for none; RallyState carries a working copy that Adopt and Draw read back
 * from the record. Buttons arrive from MenuPoll as ids and go through one switch, while scrolling
 * and map clicks are tried only when no id came. Step changes the formation and moves the marker,
 * the working copy and the view together.
 */
#include "game/battleui/rally.h"

#include <cstdio>

#include "game/battleui/bartext.h"
#include "game/battleui/opfilter.h"
#include "game/battleui/undo.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/records.h"
#include "game/common/upcalls.h"
#include "game/forces/formations.h"
#include "game/forces/mapobjects.h"
#include "game/forces/unitorder.h"
#include "game/map/mapdraw.h"
#include "game/map/mapview.h"
#include "game/map/overview.h"
#include "game/map/viewstate.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"

namespace {

// The 32-bit parameter lets signed and unsigned fields share one test: a signed -1 fails the lower
// bound, and an unsigned 0xFFFF arrives as 65535 and fails the upper one.
bool ValidUnit(int32_t u) {
    return u >= 0 && u < kUnitSlots;
}
bool ValidFormation(int32_t f) {
    return f >= 0 && f < kFormationSlots;
}

// Keeps a one-hex border out: with gMaxX at 50, columns 1 to 48 pass. Because 0 never passes, a
// hex accepted here cannot be mistaken for "no rally hex".
bool Inside(int16_t x, int16_t y) {
    return x >= 1 && x <= gMaxX - 2 && y >= 1 && y <= gMaxY - 2;
}

// A unit of the formation standing inside the map, -1 none.
int16_t MemberInside(int16_t f) {
    for (int16_t u = 0; u < kUnitSlots; ++u) {
        const UnitRecord& r = gUnit[u];
        // Units off the map or with a reinforcement turn still set cannot stand in for the HQ;
        // among the rest the lowest unit number wins.
        if (r.inUse != 1 || r.formation != uint16_t(f) || r.offMap || r.reinforceTurn != 0) continue;
        const MapObjectRecord& m = gLoc[u];
        if (m.y != 0 && m.x >= 1 && m.x <= gMaxX - 2 && m.y >= 0 && m.y < gMaxY) return u;
    }
    return -1;
}

// The unit the formation offers as the previous one, -1 when it does not qualify.
int16_t Qualifies(int16_t f, uint16_t side, bool& takeAtOnce) {
    const FormationRecord& r = gForm[f];
    takeAtOnce = false;
    if (r.inUse != 1 || r.side != side || !ValidUnit(r.hqUnit)) return -1;
    const int16_t hq = int16_t(r.hqUnit);
    // An HQ that is off the map rules the formation out altogether, even if some of its members
    // are on the map.
    if (gUnit[hq].offMap) return -1;
    if (Inside(gLoc[hq].x, gLoc[hq].y)) {
        takeAtOnce = true;
        return hq;
    }
    return MemberInside(f);
}

// Follows one step of carrying only; a unit that is not carried comes back unchanged.
int16_t CarrierOf(int16_t u) {
    const int16_t c = gUnit[u].carriedBy;
    return ValidUnit(c) ? c : u;
}

} // namespace

// Callers may pass a stored hex without testing it: the 0,0 of a formation without a rally hex
// ends in the removal branch, as does the -1,-1 used to clear the marker.
void PlaceRallyMarker(int16_t unit, int16_t x, int16_t y) {
    if (x < 1 || y < 1 || !ValidUnit(unit)) {
        RemoveObject(int16_t(kObjRallyMarker));
        return;
    }
    // There is a single marker slot, so placing it for one formation takes it away from the one
    // shown before.
    PlaceObject(int16_t(kObjRallyMarker), x, y);
    MapObjectRecord& m = gLoc[kObjRallyMarker];
    m.shape0 = 1818;
    m.direction0 = 5;
    m.shape1 = kNoShape;
    m.direction1 = -1;
    m.hidden = 1;
    m.owner = gLoc[unit].owner;
}

// Looks downwards from the unit's formation first, then through the higher numbers, keeping the
// last that qualifies. If formations 2, 5 and 9 qualify, 5 leads to 2, and 2 leads to 9. The
// unit's own formation is skipped in both passes, and with no other candidate the side's first
// unit is the answer.
int16_t PreviousFormationHq(int16_t unit) {
    if (!ValidUnit(unit)) return -1;
    const uint16_t side = gLoc[unit].owner;
    // A formation value of 0xFFFF becomes -1 here, so the downward pass does nothing and the
    // upward one starts at 0.
    const int16_t f = int16_t(gUnit[unit].formation);
    bool atOnce = false;
    for (int16_t g = int16_t(f - 1); g >= 0; --g) {
        const int16_t pick = Qualifies(g, side, atOnce);
        if (pick >= 0) return pick;
    }
    int16_t last = -1;
    for (int16_t g = int16_t(f + 1); g < kFormationSlots; ++g)
        if (Qualifies(g, side, atOnce) >= 0) last = g;
    if (last >= 0) return int16_t(gForm[last].hqUnit);
    return FirstUnitOfSide(int16_t(side));
}

// Copying 0,0 is allowed and removes the rally hex from the whole company; an invalid formation
// changes nothing and counts 0.
int16_t CopyRallyHexToCompany(int16_t formation, uint8_t x, uint8_t y) {
    if (!ValidFormation(formation)) return 0;
    const FormationRecord& f = gForm[formation];
    // Targets are flagged first and written afterwards, so a formation reached in more than one
    // way is counted once.
    bool target[kFormationSlots] = {};
    target[formation] = true;
    const bool platoon = f.hqLevel == 0;
    // parentHq and hqUnit hold unit numbers, not formation numbers. If platoon 7 has parentHq 40
    // and unit 40 belongs to formation 3, then 3 and 7 are flagged, and so are the side's other
    // formations whose parentHq is 40.
    const uint16_t commander = platoon ? f.parentHq : f.hqUnit;
    if (platoon && ValidUnit(f.parentHq)) {
        const uint16_t company = gUnit[f.parentHq].formation;
        if (ValidFormation(company)) target[company] = true;
    }
    for (int16_t g = 0; g < kFormationSlots; ++g)
        if (gForm[g].inUse == 1 && gForm[g].side == f.side && gForm[g].parentHq == commander) target[g] = true;
    int16_t count = 0;
    for (int16_t g = 0; g < kFormationSlots; ++g)
        if (target[g]) {
            gForm[g].fireSettingA = x;
            gForm[g].fireSettingB = y;
            ++count;
        }
    return count;
}

int16_t CopyRallyHexToForce(int16_t side, uint8_t x, uint8_t y) {
    int16_t count = 0;
    for (FormationRecord& f : gForm)
        if (f.inUse == 1 && f.side == uint16_t(side)) {
            f.fireSettingA = x;
            f.fireSettingB = y;
            ++count;
        }
    return count;
}

namespace {

// unit, formation and side have no starting values; RallyPointScreen must fill them, through Adopt
// for the first two, before anything is drawn.
struct RallyState {
    int16_t unit; // the working unit: the formation's HQ unit
    int16_t formation;
    int16_t side;
    uint8_t x = 0, y = 0;
    bool redraw = true;
};

// Switches the state to the unit's formation, going from the unit to its carrier and from there to
// the HQ unit. An invalid number leaves everything as it was, so a search that found nothing keeps
// the current formation. The side is not touched.
void Adopt(RallyState& s, int16_t unit) {
    if (!ValidUnit(unit)) return;
    unit = CarrierOf(unit);
    s.formation = int16_t(gUnit[unit].formation);
    const uint16_t hq = ValidFormation(s.formation) ? gForm[s.formation].hqUnit : uint16_t(0xFFFF);
    s.unit = ValidUnit(hq) ? int16_t(hq) : unit;
    s.x = ValidFormation(s.formation) ? gForm[s.formation].fireSettingA : 0;
    s.y = ValidFormation(s.formation) ? gForm[s.formation].fireSettingB : 0;
    gSelectedFormation = s.formation;
}

struct RallyButton {
    int16_t id, x, y, frame;
    char key;
    const char* help;
};
// Apart from kExitChosen, the ids must stay within 2 to 31, the range the loop lets through to its
// switch, and each needs its case there.
const RallyButton kRallyButtons[] = {
    {2, 4, 32, 300, '+', "Zoom Map IN [+]"},
    {3, 36, 32, 305, '-', "Zoom Map OUT [-]"},
    {7, 68, 32, 290, 'r', "Find the Current Formation Rally Hex [R]"},
    {4, 4, 64, 455, 'f', "Find the Current Formation HQ Unit [F]"},
    {6, 36, 64, 210, 'p', "Find the Previous Formation HQ Unit [P]"},
    {25, 68, 64, 765, 'g', "Find the Next Formation HQ Unit [G]"},
    {18, 4, 96, 830, '.', "CLEAR this formation's Rally Point [.]"},
    {19, 36, 96, 280, 'c', "Apply this rally hex to the entire company [C]"},
    {8, 68, 96, 825, 'a', "Apply this rally hex to the entire force [A]"},
    {30, 4, 128, 875, 'd', "Clear dark hexes [D]"},
    {31, 36, 128, 795, '}', "Show all hexes visible to unit (in all directions) [}]"},
    {kExitChosen, 68, 128, 485, 0, "Exit To Main Menu [ESC]"},
};

void Draw(RallyState& s, int16_t& caller) {
    // The caller's variable follows the formation on show; the closing steps of RallyPointScreen
    // rely on it.
    caller = s.unit;
    MenuSetActive(&gScreenMenu);
    LoadShapeFile("newbut.shp");
    SetHelpLineArea(gPaneRects[kHelpLinePane][0], gPaneRects[kHelpLinePane][1], gPaneRects[kHelpLinePane][2],
                    gPaneRects[kHelpLinePane][3]);
    if (gScreenWidth == 640 && gScreenShapes && gPanes[kWholeScreenPane])
        DrawShapeFrame(gPanes[kWholeScreenPane], gScreenShapes, 1, 0, 0);
    gTextBackground = -1;
    if (gPanes[kMessageBarPane]) gfx::FillPane(gPanes[kMessageBarPane], 0);
    if (gPanes[kRightPanel]) gfx::FillPane(gPanes[kRightPanel], 0);
    gCurrentPane = kRightPanel;
    gTextLeftMargin = 4;
    MenuOpen(&gScreenMenu, 14, 395, -1, "");
    SetTextInk(10);
    PrintAt(12, 12, "SET RALLY POINT");
    for (const RallyButton& b : kRallyButtons) {
        MenuAddImageButton(&gScreenMenu, b.id, b.x, b.y, gScreenShapes, b.frame, int16_t(b.key));
        SetHelpText(b.id, "%s", b.help);
    }
    // The record is the master copy. A change made only in s.x and s.y would be lost here.
    if (ValidFormation(s.formation)) {
        s.x = gForm[s.formation].fireSettingA;
        s.y = gForm[s.formation].fireSettingB;
    }
    PlaceRallyMarker(s.unit, s.x, s.y);
    SetTextInk(11);
    if (s.x != 0 && s.y != 0) PrintAt(2, 168, "Rally Hex: %d,%d", s.x, s.y);
    DrawOverviewMap(gCurrentPlayer, false);
    ClearMessageBar();
    DrawUnitStatusLine(s.unit, 1);
    RefreshScreen();
}

// Holds the zoom to 0..5, so a step at either end only centres the view on the cursor again.
void Zoom(int16_t step) {
    int16_t z = int16_t(gZoom + step);
    if (z > 5) z = 5;
    if (z < 0) z = 0;
    SetMapZoom(z);
    CentreViewOnHex(gCursorX, gCursorY, false, gCurrentPlayer);
}

void Step(RallyState& s, int16_t to) {
    // The marker goes before the state changes and is placed again from the new state; if Adopt
    // refuses the unit, it returns to the old hex.
    PlaceRallyMarker(s.unit, -1, -1);
    Adopt(s, to);
    PlaceRallyMarker(s.unit, s.x, s.y);
    ClearHexMarks();
    CentreViewOnUnit(s.unit);
}

// The format must take exactly one integer. The delay gives time to read the text, since the
// redraw that follows clears the message bar.
void Report(const char* format, int16_t n) {
    gCurrentPane = kMessageBarPane;
    ClearMessageBar();
    PrintAt(2, 10, format, n);
    RefreshScreen();
    Delay(1000);
}

} // namespace

void RallyPointScreen(int16_t& unit) {
    const KeptTextSettings keptText;
    if (!ValidUnit(unit)) return;
    RallyState s;
    gFixedPitch = 0;
    MenuClearActive();
    ClearHelpTexts();
    const int16_t passed = unit;
    s.side = int16_t(gLoc[passed].owner);
    Adopt(s, passed);
    ApplyScreenSize();
    SetMapZoom(gZoom);
    PlaceRallyMarker(s.unit, s.x, s.y);
    gCursorHidden = 0;
    // The cursor starts on the HQ unit, while the view is centred on the unit the caller passed
    // in.
    gCursorX = gLoc[s.unit].x;
    gCursorY = gLoc[s.unit].y;
    CentreViewOnHex(gLoc[passed].x, gLoc[passed].y, false, gCurrentPlayer);
    ClearHexMarks();
    for (;;) {
        ServeMessageQueue();
        Delay(5);
        if (s.redraw) {
            Draw(s, unit);
            s.redraw = false;
            // Comes after Draw because Draw has just moved the marker.
            DrawMapView(false, gCurrentPlayer);
        }
        SetTextInk(11);
        const int id = MenuPoll(true);
        UpdateHelpLine(15, true);
        if (id == kExitChosen) break;
        if (id >= 2 && id <= 31) {
            switch (id) {
            case 2: Zoom(1); break;
            case 3: Zoom(-1); break;
            case 4:
                s.unit = CarrierOf(s.unit);
                CentreViewOnUnit(s.unit);
                break;
            case 6: Step(s, PreviousFormationHq(s.unit)); break;
            case 25: Step(s, NextFormationUnit(s.unit)); break;
            case 7:
                // Without a rally hex the cursor stays where it is.
                if (s.x > 0) {
                    gCursorX = s.x;
                    gCursorY = s.y;
                    KeepCursorInViewMargin();
                }
                break;
            case 18:
                s.x = s.y = 0;
                // The record has to be cleared along with the working copy, or Draw would bring
                // the old hex back.
                if (ValidFormation(s.formation)) gForm[s.formation].fireSettingA = gForm[s.formation].fireSettingB = 0;
                break;
            case 19: Report("%d Formations changed in this Company", CopyRallyHexToCompany(s.formation, s.x, s.y)); break;
            case 8: Report("%d Formations changed in this force", CopyRallyHexToForce(s.side, s.x, s.y)); break;
            case 30: ClearHexMarks(); break;
            case 31: MarkUnitSightHexes(s.unit); break;
            default: break;
            }
            s.redraw = true;
        } else if (id == -1 && !s.redraw) {
            // The first handler that acts ends the chain, so a click used by the overview is not
            // also taken as a new rally hex.
            if (ScrollViewByKeysOrEdge()) {
                DrawMapView(false, gCurrentPlayer);
            } else if (HandleOverviewClick(gCurrentPlayer, false)) {
                DrawMapView(false, gCurrentPlayer);
            } else if (HandleMapLeftClick() && Inside(gCursorX, gCursorY)) {
                s.x = uint8_t(gCursorX);
                s.y = uint8_t(gCursorY);
                // The choice is stored at once; leaving the page offers no way to take it back.
                if (ValidFormation(s.formation)) {
                    gForm[s.formation].fireSettingA = s.x;
                    gForm[s.formation].fireSettingB = s.y;
                }
                gCursorHidden = 0;
                PlaceRallyMarker(s.unit, s.x, s.y);
                s.redraw = true;
            }
        }
        gKeyCode = 0;
        PresentFrame();
    }
    gKeyCode = 0;
    ClearMouseButtons();
    ClearHexMarks();
    ClearScreen(0);
    SetPointer(0, kPointerArrow);
    MenuClose(&gScreenMenu);
    MenuClearActive();
    gCursorHidden = 0;
    gHqMenuPick = unit;
    // The marker belongs to this page only, so it is taken off before the map is shown again.
    PlaceRallyMarker(unit, -1, -1);
    gCursorX = gLoc[unit].x;
    gCursorY = gLoc[unit].y;
    SetMapZoom(gZoom);
    CentreViewOnHex(gCursorX, gCursorY, false, gCurrentPlayer);
}
