/*
 * Lets the player edit a unit's op-fire filter: the armour limits, the ranges per target kind and
 * an overwatch circle. OpFireFilterScreen loads the unit's record into a working copy, and Command
 * and map clicks change that copy. The unit's own record changes only on clear, on apply or on
 * applying to the formation. Going to another unit through Take loads that unit's filter and drops
 * edits not applied. One overwatch marker object is shared by all units, so it is moved as the
 * unit in hand changes and taken off on leaving.
 */
#include "game/battleui/opfilter.h"

#include <cstdio>
#include <cstring>

#include "game/battleui/bartext.h"
#include "game/battleui/panelmap.h"
#include "game/battleui/planner.h"
#include "game/battleui/undo.h"
#include "game/combat/sighting.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/records.h"
#include "game/common/resources.h"
#include "game/common/special.h"
#include "game/common/upcalls.h"
#include "game/forces/mapobjects.h"
#include "game/forces/unitorder.h"
#include "game/map/mapdraw.h"
#include "game/map/mapview.h"
#include "game/map/overview.h"
#include "game/map/viewstate.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/inputline.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"

// Saturates instead of wrapping: 300 becomes 255 and -5 becomes 0.
uint8_t ClampFilterValue(int32_t value) {
    return uint8_t(value < 0 ? 0 : value > 255 ? 255 : value);
}

// The maximum cannot fall below the minimum: with a minimum of 50, an entry of 30 is stored as 50.
// To lower both, the minimum has to be lowered first.
void SetFilterArmourMax(OpFireFilterRecord& f, int32_t value) {
    uint8_t v = ClampFilterValue(value);
    if (v < f.armourMin) v = f.armourMin;
    f.armourMax = v;
}

// The mirror of SetFilterArmourMax: with a maximum of 100, an entry of 120 is stored as 100. To
// raise both, the maximum has to be raised first.
void SetFilterArmourMin(OpFireFilterRecord& f, int32_t value) {
    uint8_t v = ClampFilterValue(value);
    if (v > f.armourMax) v = f.armourMax;
    f.armourMin = v;
}

// A negative value drops the overwatch hex as well as the radius. Zero is a real radius, covering
// just the hex itself, and leaves the hex in place.
void SetFilterRadius(OpFireFilterRecord& f, int32_t value) {
    if (value < 0) {
        f.overwatchRadius = 0;
        f.overwatchX = f.overwatchY = 0;
        return;
    }
    // A radius beyond the map draws a circle no pane can hold and means no more than the whole map.
    const int32_t cap = gMaxX > gMaxY ? gMaxX : gMaxY;
    // On a map of 100 by 80 the cap is 100, so an entry of 500 is stored as 100.
    f.overwatchRadius = uint16_t(value > cap ? cap : value);
}

// Returns how many units in use of that side and formation were given the filter. The given unit
// gets it in any case, even when it is not in that formation and so is not counted. An invalid
// unit changes nothing and returns 0.
int16_t ApplyFilterToFormation(int16_t unit, const OpFireFilterRecord& f, int16_t formation) {
    if (unit < 0 || unit >= kUnitSlots) return 0;
    // The active flag is set on a local copy, so the caller's record stays as it was.
    OpFireFilterRecord w = f;
    w.active = 1;
    *OpFireFilterOf(unit) = w;
    int16_t count = 0;
    const uint8_t side = gUnit[unit].side;
    for (int16_t u = 0; u < kUnitSlots; ++u) {
        const UnitRecord& r = gUnit[u];
        // Side and formation are tested together, so units of the other side with the same
        // formation number are left alone.
        if (r.inUse != 1 || r.side != side || r.formation != uint16_t(formation)) continue;
        *OpFireFilterOf(u) = w;
        ++count;
    }
    return count;
}

// A column or row below 1, or an invalid unit, removes the marker; callers pass -1, -1 for this.
// Otherwise the single marker object moves to the new hex and takes the unit's owner.
void PlaceOverwatchMarker(int16_t unit, int16_t x, int16_t y) {
    if (x < 1 || y < 1 || unit < 0 || unit >= kUnitSlots) {
        RemoveObject(int16_t(kObjOverwatchMarker));
        return;
    }
    PlaceObject(int16_t(kObjOverwatchMarker), x, y);
    MapObjectRecord& m = gLoc[kObjOverwatchMarker];
    m.shape0 = 1800;
    m.direction0 = 5;
    // The marker uses one shape only, so its second slot is set to none instead of keeping what
    // the object held before.
    m.shape1 = kNoShape;
    m.direction1 = -1;
    m.hidden = 1;
    m.owner = gLoc[unit].owner;
}

// Gives mark 1 to hexes the unit cannot see and 0 to those it can, overwriting earlier marks.
// ClearHexMarks takes them off again.
void MarkUnitSightHexes(int16_t unit) {
    // A sight test is made for nearly every hex of the map, which can take a while, hence the
    // hourglass.
    SetPointer(0, kPointerHourglass);
    for (int16_t x = 1; x <= gMaxX - 2; ++x)
        for (int16_t y = 0; y < gMaxY; ++y)
            if (HexRecord* h = HexAt(x, y))
                h->displayMark = SightRange(unit, int16_t(-x), int16_t(-y)) < kCannotSee ? 0 : 1;
    SetPointer(0, kPointerArrow);
}

namespace {

struct FilterScreen {
    int16_t unit;
    int16_t side;
    // The copy being edited. Its changes reach the unit through commands 8, 18 and 19 of Command.
    OpFireFilterRecord work;
    bool redraw = true;
};

// A column of 0 or less means that no overwatch hex is set. The signed result lets callers test
// this with a plain comparison against 1.
int16_t Column(const OpFireFilterRecord& f) {
    return int16_t(f.overwatchX);
}
int16_t Row(const OpFireFilterRecord& f) {
    return int16_t(f.overwatchY);
}

// Makes another unit the one in hand. An invalid number leaves the previous unit and its working
// copy in place; the marker removed at the top then returns with the next Draw.
void Take(FilterScreen& s, int16_t unit) {
    PlaceOverwatchMarker(s.unit, -1, -1);
    if (unit < 0 || unit >= kUnitSlots) return;
    s.unit = unit;
    s.work = *OpFireFilterOf(unit);
    PlaceOverwatchMarker(unit, Column(s.work), Row(s.work));
    ClearHexMarks();
    gSelectedFormation = int16_t(gUnit[unit].formation);
    CentreViewOnUnit(unit);
}

void Button(int16_t id, int16_t x, int16_t y, int16_t frame, int16_t key, const char* help) {
    MenuAddButtonWithKey(&gScreenMenu, id, x, y, gScreenShapes, frame, key, "%s", "");
    // The help text goes through "%s" because it is free text, in which a percent sign would
    // otherwise be read as a format.
    SetHelpText(id, "%s", help);
}

void TextButton(int16_t id, int16_t x, int16_t y, int16_t frame, int16_t key, const char* label, const char* help) {
    MenuAddButtonWithKey(&gScreenMenu, id, x, y, gMenuBut1Shapes, frame, key, "%s", label);
    SetHelpText(id, "%s", help);
}

// Draws nothing while no overwatch hex is set. It has to follow each DrawMapView, which would
// paint over the circle.
void DrawFilterCircle(const FilterScreen& s) {
    if (Column(s.work) < 1) return;
    const int16_t w = ZoomStepX(gZoom);
    // The extra half step carries the circle to the outer edge of the last hex: a radius of 3 at
    // 16 pixels a hex gives 48 + 8 = 56. A radius of 0 still rings its own hex.
    DrawMapCircle(Column(s.work), Row(s.work), int32_t(s.work.overwatchRadius) * w + w / 2, 15);
}

// Rebuilds the whole screen from the working copy. The marker is placed before the maps are drawn
// so that they include it, and the circle comes last, on top of the map.
void Draw(FilterScreen& s) {
    // The unit in hand is the current unit while the screen runs: the pointer follows its sight.
    gOrdersUnit = s.unit;
    MenuSetActive(&gScreenMenu);
    LoadShapeFile("newbut.shp");
    if (gScreenWidth == 640 && gScreenShapes && gPanes[kWholeScreenPane])
        DrawShapeFrame(gPanes[kWholeScreenPane], gScreenShapes, 1, 0, 0);
    if (gPanes[kMessageBarPane]) gfx::FillPane(gPanes[kMessageBarPane], 0);
    if (gPanes[kRightPanel]) gfx::FillPane(gPanes[kRightPanel], 0);
    gCurrentPane = kRightPanel;
    SetTextInk(10);
    MenuOpen(&gScreenMenu, 14, 395, -1, "");
    PrintAt(228, 2, "OP FIRE FILTER");
    Button(2, 14, 32, 300, '+', "Zoom Map IN [+]");
    Button(3, 46, 32, 305, '-', "Zoom Map OUT [-]");
    Button(4, 78, 32, 455, 'f', "Find Current Unit [F]");
    Button(5, 110, 32, 200, 'n', "Next Unit [N]");
    Button(6, 142, 32, 210, 'p', "Previous Unit [P]");
    Button(25, 174, 32, 765, 'g', "Find the Next Formation HQ Unit\n");
    Button(7, 206, 32, 290, 'o', "Find Op-Fire Overwatch Hex [O]");
    Button(18, 14, 400, 875, '.', "CLEAR this unit's Op-Fire filtering [.]");
    Button(19, 46, 400, 280, '/', "APPLY this op-fire filtering scheme to the unit [/]");
    Button(8, 78, 400, 825, 'm', "Apply this unit's Op-Fire filtering to the entire Platoon [M]");
    // This id ends the loop in OpFireFilterScreen and so has no case in Command.
    Button(kExitChosen, 110, 400, 485, 0, "Exit To Main Menu [ESC]");
    Button(22, 14, 350, 845, '1', "Load Standard Filter 1 [1]");
    Button(23, 46, 350, 845, '2', "Load Standard Filter 2 [2]");
    Button(24, 78, 350, 845, '3', "Load Standard Filter 3 [3]");
    Button(26, 142, 350, 1081, '1', "SAVE current scheme as Standard Filter 1 [5]");
    Button(27, 174, 350, 1081, '2', "SAVE current scheme as Standard Filter 2 [6]");
    Button(28, 206, 350, 1081, '3', "SAVE current scheme as Standard Filter 3 [7]");
    TextButton(30, 20, 382, 20, 'd', "Clear Dark", "Clear dark hexes [D]");
    TextButton(31, 100, 382, 20, '}', "Unit View", "Show all hexes visible to unit (in all directions) [}]");
    TextButton(9, 240, 100, 20, 'r', "Radius", "Change Overwatch Hex Radius [R]");
    TextButton(10, 10, 120, 20, 'a', "AFV?", "Engage AFV if in Overwatch Radius? [A]");
    TextButton(11, 75, 120, 20, 's', "Soft Veh?", "Engage Soft vehicles if in Overwatch Radius? [S]");
    TextButton(12, 140, 120, 20, 'i', "Infantry?", "Engage Infantry if in Overwatch Radius [I]");
    TextButton(17, 205, 120, 20, 'v', "ATG/M?", "Engage ATG/ATGM if in Overwatch Radius? [V]");
    struct RangeRow {
        int16_t id, y;
        int16_t key;
        const char* label;
        const char* help;
        // A value of -1 means the row has no number and shows Yes or No from aaaHold. The other
        // rows hold byte values, which are not negative.
        int value;
    };
    const OpFireFilterRecord& w = s.work;
    const RangeRow rows[] = {
        {14, 180, 'x', "Steel Armour Front MAX", "Engage Armoured targets if STEEL FRONT is <= This Maximum value [X]",
         w.armourMax},
        {13, 195, 'z', "Steel Armour Front MIN", "Engage Armoured targets if STEEL FRONT is >= This minimum value [Z]",
         w.armourMin},
        {15, 210, 'c', "Armour Engagement Range", "Engage Armoured targets at this range or less [C]", w.afvRange},
        {16, 225, 'i', "Infantry Engagement Range", "Engage Infantry targets at this range or less [I]",
         w.infantryRange},
        {20, 240, 's', "Soft Vehicle Engagement Range", "Engage soft vehicles at this range or less [S]", w.softRange},
        {21, 255, 'u', "ATG/ATGM Engagement Range", "Engage AT-Guns or ATGM targets at this range or less [U]",
         w.atgRange},
        {32, 270, ';', "AAA Weapons Hold", "Engage Aircraft targets (or not) [;]", -1},
    };
    for (const RangeRow& r : rows) {
        TextButton(r.id, 9, r.y, 40, r.key, r.label, r.help);
        if (r.value >= 0)
            PrintAt(200, int16_t(r.y + 2), "%3.3d", r.value);
        else
            PrintAt(200, int16_t(r.y + 2), "%s", w.aaaHold ? "Yes" : "No");
    }
    PlaceOverwatchMarker(s.unit, Column(w), Row(w));
    DrawOverviewMap(gCurrentPlayer, false);
    PrintAt(2, 80, "%s", Column(w) > 0 ? "OVERWATCH HEX (ACTIVE)" : "OVERWATCH HEX");
    const UnitRecord& u = gUnit[s.unit];
    SetTextInk(w.active ? 13 : 14);
    PrintAt(2, 16, w.active ? "Unit %s%d - %.15s (FILTERED)" : "Unit %s%d - %.15s (NOT Filtered)",
            FormationDesignator(int16_t(u.formation)), int(u.formationSlot), u.name);
    SetTextInk(10);
    // Each target kind taken on inside the circle shows its letter and the others a dash: AFVs and
    // infantry alone read A:-:I:-.
    PrintAt(20, 100, " Overwatch Hex %3.3d:%3.3d Radius %2.2d %c:%c:%c:%c", int(Column(w)), int(Row(w)),
            int(w.overwatchRadius), w.circleAfv ? 'A' : '-', w.circleSoft ? 'S' : '-', w.circleInfantry ? 'I' : '-',
            w.circleAtg ? 'G' : '-');
    PrintAt(2, 160, "RANGES FROM CURRENT UNIT HEX");
    DrawOverviewMap(gCurrentPlayer, false);
    DrawUnitStatusLine(s.unit, 1);
    DrawMapView(false, gCurrentPlayer);
    DrawFilterCircle(s);
    RefreshScreen();
}

// For the range fields, which are bytes: a negative entry is stored as 0 and one above 255 as 255.
uint8_t Prompt(const char* text) {
    return ClampFilterValue(InputNumber(kMessageBarPane, text));
}

// Zoom stops at 0 and 5, and the view is centred on the cursor again at the new scale.
void Zoom(int16_t step) {
    int16_t z = int16_t(gZoom + step);
    if (z > 5) z = 5;
    if (z < 0) z = 0;
    SetMapZoom(z);
    CentreViewOnHex(gCursorX, gCursorY, false, gCurrentPlayer);
}

// Gives the unit itself when carriedBy is no valid slot. Only one level is followed: the carrier's
// own carrier is not looked up.
int16_t CarrierOf(int16_t u) {
    const int16_t c = gUnit[u].carriedBy;
    return c >= 0 && c < kUnitSlots ? c : u;
}

// Carries out one button. Cases that break ask for a full redraw; an unknown id returns without
// one.
void Command(FilterScreen& s, int id) {
    OpFireFilterRecord& w = s.work;
    switch (id) {
    case 2: Zoom(1); break;
    case 3: Zoom(-1); break;
    case 4:
        s.unit = CarrierOf(s.unit);
        CentreViewOnUnit(s.unit);
        break;
    case 5: Take(s, NextUnitInFormationOrder(s.unit, s.side, false)); break;
    case 6: Take(s, PreviousUnitInFormationOrder(s.unit)); break;
    case 25: {
        const int16_t next = NextFormationUnit(s.unit);
        // The number is checked before CarrierOf because that indexes gUnit. An invalid one goes
        // on to Take, which ignores it.
        Take(s, next >= 0 && next < kUnitSlots ? CarrierOf(next) : next);
        break;
    }
    case 7:
        if (Column(w) > 0) {
            gCursorX = Column(w);
            gCursorY = Row(w);
            KeepCursorInView();
        }
        break;
    // Switches the filter off but stores its settings, so a later apply can bring them back
    // without entering them again.
    case 18:
        w.active = 0;
        *OpFireFilterOf(s.unit) = w;
        break;
    // Apply is the step that puts the working copy, with all edits made so far, into force for
    // this unit.
    case 19:
        w.active = 1;
        *OpFireFilterOf(s.unit) = w;
        break;
    case 8: {
        const int16_t formation = int16_t(gUnit[s.unit].formation);
        w.active = 1;
        // The working copy is already marked active here, so the page then shows this unit as
        // filtered too.
        const int16_t n = ApplyFilterToFormation(s.unit, w, formation);
        char text[80];
        std::snprintf(text, sizeof text, "%d Units Changed in formation %s", n, FormationDesignator(formation));
        BarNotice(16, 8, text);
        break;
    }
    // Button ids map to the standard slots 1 to 3: 23 - 21 = 2 for loading and 27 - 25 = 2 for
    // saving. Only the working copy is passed, so a loaded scheme still has to be applied to the
    // unit.
    case 22: case 23: case 24: LoadOpFireFilter(int16_t(id - 21), w); break;
    case 26: case 27: case 28: SaveOpFireFilter(int16_t(id - 25), w); break;
    case 30: ClearHexMarks(); break;
    case 31: MarkUnitSightHexes(s.unit); break;
    case 9:
        SetFilterRadius(w, InputNumber(kMessageBarPane, "Overwatch Radius in Hexes (0=this hex ONLY, -1 CLEAR) : "));
        // An entry of -1 has just cleared the hex, so the marker goes too.
        if (Column(w) < 1) PlaceOverwatchMarker(s.unit, -1, -1);
        break;
    case 10: w.circleAfv = w.circleAfv ? 0 : 1; break;
    case 11: w.circleSoft = w.circleSoft ? 0 : 1; break;
    case 12: w.circleInfantry = w.circleInfantry ? 0 : 1; break;
    case 17: w.circleAtg = w.circleAtg ? 0 : 1; break;
    // The raw number is passed on, because the setter both clamps it to a byte and holds it
    // against the other armour limit.
    case 14: SetFilterArmourMax(w, InputNumber(kMessageBarPane, "Maximum Armour thickness to engage ? : ")); break;
    case 13: SetFilterArmourMin(w, InputNumber(kMessageBarPane, "Minimum Armour thickness to engage ? : ")); break;
    case 15: w.afvRange = Prompt("Max range to engage AFV? (hexes): "); break;
    case 16: w.infantryRange = Prompt("Max range to engage Infantry? (hexes): "); break;
    case 20: w.softRange = Prompt("Max range to engage Soft Vehicles? (hexes): "); break;
    case 21: w.atgRange = Prompt("Max range to engage AT-Guns and ATGMs? (hexes): "); break;
    case 32: {
        // Any answer other than y or n leaves the hold as it was.
        const int16_t key = BarQuestion(8, 2, "Hold AAA Fire [Y/N] : ", 10);
        if (key == 'y') w.aaaHold = 1;
        if (key == 'n') w.aaaHold = 0;
        break;
    }
    default: return;
    }
    s.redraw = true;
}

} // namespace

// Owns the screen until exit and undoes its changes to shared state afterwards. An invalid unit
// returns before any of that state is touched.
void OpFireFilterScreen(int16_t unit) {
    const KeptTextSettings keptText;
    if (unit < 0 || unit >= kUnitSlots) return;
    FilterScreen s;
    s.unit = unit;
    // Draw overwrites gOrdersUnit with the unit in hand, so the caller's value is kept here and
    // put back at the end.
    const int16_t ordersUnit = gOrdersUnit;
    gFixedPitch = 0;
    MenuClearActive();
    SetPointer(0, kPointerGunSight);
    gPlannerActive = 1;
    gPointerFollowsSight = 1;
    ClearHelpTexts();
    s.side = int16_t(gLoc[unit].owner);
    gSelectedFormation = int16_t(gUnit[unit].formation);
    // The wider panel lasts for this screen only; RestoreMapPanes gives the map its room back on
    // the way out.
    WidenRightPanel();
    SetHelpLineArea(gPaneRects[kHelpLinePane][0], gPaneRects[kHelpLinePane][1], gPaneRects[kHelpLinePane][2],
                    gPaneRects[kHelpLinePane][3]);
    // Takes off a marker that may still stand from elsewhere; the first Draw places the one for
    // this unit.
    PlaceOverwatchMarker(unit, -1, -1);
    gCursorHidden = 0;
    gCursorX = gLoc[unit].x;
    gCursorY = gLoc[unit].y;
    CentreViewOnHex(gCursorX, gCursorY, false, gCurrentPlayer);
    ClearHexMarks();
    s.work = *OpFireFilterOf(unit);
    for (;;) {
        ServeMessageQueue();
        Delay(5);
        if (s.redraw) {
            Draw(s);
            s.redraw = false;
        }
        const int id = MenuPoll(true);
        UpdateHelpLine(15, true);
        // Leaving does not store the working copy, so edits not applied by then are lost.
        if (id == kExitChosen) break;
        if (id > 0) {
            Command(s, id);
            SetMapZoom(gZoom);
            // The map is redrawn at once after a command, and the circle has to be drawn again
            // over it.
            DrawMapView(false, gCurrentPlayer);
            DrawFilterCircle(s);
        } else {
            // Without a button, one input is served per pass: scrolling first, then the overview,
            // then a click on the map.
            if (ScrollViewByKeysOrEdge()) {
                DrawMapView(false, gCurrentPlayer);
                DrawFilterCircle(s);
            } else if (HandleOverviewClick(gCurrentPlayer, false)) {
                DrawMapView(false, gCurrentPlayer);
                DrawFilterCircle(s);
            } else if (HandleMapLeftClick() && gCursorX >= 1 && gCursorX <= gMaxX - 2 && gCursorY >= 1 &&
                       gCursorY <= gMaxY - 2) {
                // Only hexes inside the map's border are accepted, columns 1 to 18 on a map 20
                // wide; column 0 would read as no hex at all. The click changes the working copy
                // only.
                s.work.overwatchX = uint16_t(gCursorX);
                s.work.overwatchY = uint16_t(gCursorY);
                PlaceOverwatchMarker(s.unit, gCursorX, gCursorY);
                s.redraw = true;
            }
        }
        PresentFrame();
    }
    // A key or click left over from this screen must not act on the one that follows.
    gKeyCode = 0;
    ClearMouseButtons();
    ClearHexMarks();
    ClearScreen(0);
    gPlannerActive = 0;
    SetPointer(0, kPointerArrow);
    MenuClose(&gScreenMenu);
    MenuClearActive();
    gCursorHidden = 0;
    gPointerFollowsSight = 1;
    RestoreMapPanes();
    PlaceOverwatchMarker(s.unit, -1, -1);
    gOrdersUnit = ordersUnit;
    // The player may have moved on to another unit, so the cursor and view return to the last unit
    // in hand, not to the one the screen was opened with.
    gCursorX = gLoc[s.unit].x;
    gCursorY = gLoc[s.unit].y;
    SetMapZoom(gZoom);
    CentreViewOnHex(gCursorX, gCursorY, false, gCurrentPlayer);
}
