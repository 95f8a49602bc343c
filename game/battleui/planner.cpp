/*
 * Runs the map screen on which a spotting unit's support missions are planned, and a smaller
 * variant that picks one hex for a firing unit. SupportPlannerScreen owns the loop: each pass
 * redraws if asked, polls the menu once and then serves either a button or the keyboard, overview
 * map and map clicks. Button numbers from 1000 to 7999 carry both a command and a unit, which
 * ListCommand takes apart. The Planner record holds the state of one call, and its visit part is
 * handed on to the mission functions. Handlers mostly just set the redraw flag, and Redraw
 * rebuilds the menu, help texts, list and map on the next pass.
 */
#include "game/battleui/planner.h"

#include <cstring>
#include <memory>

#include "game/battleui/bartext.h"
#include "game/battleui/facing.h"
#include "game/battleui/firelist.h"
#include "game/battleui/markers.h"
#include "game/battleui/missionorders.h"
#include "game/battleui/panelmap.h"
#include "game/battleui/pretargets.h"
#include "game/combat/sighting.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/common/upcalls.h"
#include "game/forces/unitclass.h"
#include "game/map/mapdraw.h"
#include "game/map/mapview.h"
#include "game/map/overview.h"
#include "game/map/viewstate.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/hexgeom.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/settings.h"
#include "game/shell/text.h"
#include "game/unitinfo/unitdatascreen.h"
#include "game/unitinfo/statusline.h"

namespace {

struct Planner {
    bool full;
    int16_t unit; // the spotting unit (full planner) or the firing unit (hex picker)
    int16_t side;
    // The unit last picked in the list, -1 before the first pick. The hex picker puts its firing
    // unit here, so a map click records that unit as its own spotter.
    int16_t current = -1;
    MissionPageKind page = MissionPageKind::Artillery;
    // Toggled by buttons 5 and 6 and passed to the list functions, so it affects the list as well
    // as the button's label.
    uint8_t zonesShown = 0;
    // Scroll position of the list. It goes back to 0 when the page changes, because the pages list
    // different things.
    int16_t firstRow = 0;
    bool redraw = true;
    // Holds the designated hex, the last list unit and the unit whose mission is being shifted; a
    // shiftUnit that is not a valid slot means that no shift is in progress.
    PlannerVisit visit;
};

// Guards indexing of gUnit and gLoc; the value -1, used here for no unit, fails the test.
bool Valid(int16_t u) {
    return u >= 0 && u < kUnitSlots;
}

const char* PageTitle(MissionPageKind k) {
    return k == MissionPageKind::Artillery ? "BOMBARD" : k == MissionPageKind::Spotters ? "SPOTTERS" : "AIRBORNE";
}

void AddTextButton(int16_t id, int16_t x, int16_t y, const char* label) {
    MenuAddButton(&gScreenMenu, id, x, y, gMenuBut1Shapes, 20, "%s", label);
}

// Rebuilds the whole screen from the Planner record. MenuOpen comes before the buttons are added,
// and the choice of buttons depends on the mode and, in the full planner, on whether the battle
// has begun. The button numbers given here must match the cases in SupportPlannerScreen.
void Redraw(Planner& p) {
    MenuSetActive(&gScreenMenu);
    gMapHelpInfo = 1;
    LoadShapeFile("newbut.shp");
    SetHelpLineArea(gPaneRects[kHelpLinePane][0], gPaneRects[kHelpLinePane][1], gPaneRects[kHelpLinePane][2],
                    gPaneRects[kHelpLinePane][3]);
    if (gScreenWidth == 640 && gScreenShapes && gPanes[kWholeScreenPane])
        DrawShapeFrame(gPanes[kWholeScreenPane], gScreenShapes, p.full ? 1 : 12, 0, 0);
    const UnitRecord& u = gUnit[p.unit];
    if (gPanes[kMessageBarPane]) gfx::FillPane(gPanes[kMessageBarPane], 0);
    gCurrentPane = kMessageBarPane;
    SetTextInk(13);
    PrintAt(16, 6, p.full ? "Spotting unit is %s%d> %.15s" : "Firing unit is %s%d> %.15s",
            FormationDesignator(int16_t(u.formation)), int(u.formationSlot), u.name);
    if (gPanes[kRightPanel]) gfx::FillPane(gPanes[kRightPanel], 0);
    gCurrentPane = kRightPanel;
    SetTextInk(10);
    gTextLeftMargin = 4;
    MenuOpen(&gScreenMenu, 14, 395, -1, "");
    if (p.full) PrintAt(228, 2, "%s", PageTitle(p.page));
    // Turn 0 is the time before the battle. Priority targets and the turn buttons are offered
    // then; later the blast radius button takes their place and the page switch moves down from y
    // 325 to 365.
    const bool before = gScenario.turn == 0;
    MenuAddImageButton(&gScreenMenu, 2, p.full ? 14 : 6, p.full ? 401 : 4, gScreenShapes, 300, '+');
    SetHelpText(2, "Zoom the Map\n");
    MenuAddImageButton(&gScreenMenu, 3, p.full ? 46 : 38, p.full ? 401 : 4, gScreenShapes, 305, '-');
    SetHelpText(3, "Unzoom the Map\n");
    if (p.full) {
        MenuAddImageButton(&gScreenMenu, 4, 78, 401, gScreenShapes, 455, 'f');
        SetHelpText(4, "Go to the Current/Spotter Unit\n");
    }
    MenuAddImageButton(&gScreenMenu, kExitChosen, p.full ? 110 : 70, p.full ? 401 : 4, gScreenShapes, 485, 'x');
    SetHelpText(kExitChosen, "%s", p.full ? "Exit Bombard Menu - Return to Orders Menu\n" : "Exit - Return to Orders Menu");
    if (p.full) {
        if (!before) {
            PrintAt(210, 325, "Blast Radius On/Off ");
            AddTextButton(88, 225, 340, "Blast Radius");
            SetHelpText(88, "Blast Radius displayed on Map during game-- ON or OFF ");
        }
        PrintAt(12, 365, "Air Entry and Exit");
        if (p.zonesShown) {
            AddTextButton(5, 20, 380, "Displayed");
            SetHelpText(5, "Air entry and exit are displayed, press to hide");
        } else {
            AddTextButton(6, 20, 380, "Hidden");
            SetHelpText(6, "Air entry and exit are hidden, press to display");
        }
        PrintAt(225, before ? 325 : 365, "Switch to:");
        // The button names the page that a press leads to, so this order must stay the same as in
        // case 77 of the loop: artillery, spotters, airborne, then artillery again.
        const char* next = p.page == MissionPageKind::Artillery ? "Spotters"
                           : p.page == MissionPageKind::Spotters ? "Airborne"
                                                                 : "Artillery";
        AddTextButton(77, 225, before ? 340 : 380, next);
        SetHelpText(77, "%s", p.page == MissionPageKind::Artillery   ? "Display observation plane missions"
                              : p.page == MissionPageKind::Spotters ? "Display air transportation missions"
                                                                    : "Display air strike and artillery missions");
        if (before) {
            PrintAt(212, 365, "Priority tgt hex (%d)", AllowedTargetPoints(p.side));
            AddTextButton(7, 225, 380, "Target");
            SetHelpText(7, "Toggle to make hex a priority target on/off");
            MenuAddImageButton(&gScreenMenu, 9000, 141, 401, gScreenShapes, 926, '+');
            MenuAddImageButton(&gScreenMenu, 9001, 171, 401, gScreenShapes, 931, '-');
            // The same two buttons change different variables by page: the bombardment turn on the
            // artillery page, the arrival turn on the other two. The help texts contain the
            // current number, so they have to be set again after each change.
            if (p.page == MissionPageKind::Artillery) {
                SetHelpText(9000, "Artillery Bombardment turn is %d, press to increase", gBombardmentTurn);
                SetHelpText(9001, "Artillery Bombardment turn is %d, press to decrease", gBombardmentTurn);
                PrintAt(122, 15, "Bombardment Turn: %d", gBombardmentTurn);
            } else {
                SetHelpText(9000, "Arrival turn is %d, press to increase", gAirArrivalTurn);
                SetHelpText(9001, "Arrival turn is %d, press to decrease", gAirArrivalTurn);
                PrintAt(122, 15, "Entry Turn: %d", gAirArrivalTurn);
            }
        }
        PrintAt(115, 365, "Clear dark hexes");
        AddTextButton(499, 122, 380, "Clear");
        SetHelpText(499, "Clear dark hexes");
    }
    DrawOverviewMap(gCurrentPlayer, false);
    if (p.full) {
        // The list and the message for an empty list belong in the right panel, so it is selected
        // again after the overview map is drawn.
        gCurrentPane = kRightPanel;
        int16_t rows = 0;
        const char* none = "NO ARTILLERY UNITS AVAILABLE!";
        switch (p.page) {
        case MissionPageKind::Artillery:
            rows = DrawFireMissionList(p.unit, p.zonesShown, p.visit.shiftUnit, p.firstRow);
            break;
        case MissionPageKind::Airborne:
            rows = DrawLandingZoneList(p.unit, p.zonesShown, p.visit.shiftUnit, p.firstRow);
            none = "NO AIR TRANSPORT UNITS AVAILABLE!";
            break;
        case MissionPageKind::Spotters:
            rows = DrawObservationAreaList(p.unit, p.zonesShown, p.visit.shiftUnit, p.firstRow);
            none = "NO SPOTTER PLANES AVAILABLE!";
            break;
        }
        if (rows == 0) PrintAt(60, 50, "%s", none);
    }
    DrawMapView(false, gCurrentPlayer);
    // While a mission is being shifted, a circle marks the hex it is being moved from. The radius
    // is two and a half horizontal map steps, so a step of 16 gives 40 and the circle grows with
    // the zoom.
    if (Valid(p.visit.shiftUnit))
        DrawMapCircle(p.visit.designatedX, p.visit.designatedY, ZoomStepX(gZoom) * 5 / 2, 15);
    DrawMapHeader();
    RefreshScreen();
}

// Flips the display switch and shows the new state for a second. The key argument tells the R key
// from the menu button and changes only the colours of the message; both callers ask for a redraw
// afterwards.
void ToggleBlastCircles(bool key) {
    gShowBlastCircles = gShowBlastCircles ? 0 : 1;
    gCurrentPane = kMessageBarPane;
    if (gPanes[kMessageBarPane]) gfx::FillPane(gPanes[kMessageBarPane], key ? 12 : 0);
    SetTextInk(key ? 11 : 14);
    PrintAt(20, 4, "%s", gShowBlastCircles ? "Blast Circle Display is ON" : "Blast Circle Display is OFF");
    RefreshScreen();
    Delay(1000);
    MessagePause();
}

// Tells which buttons are dead while a mission is being shifted. The numbers 6000 to 6999 are left
// out so that the shift button can be pressed again to call the shift off: 6012 passes, while 2012
// and the page switch 77 do not. Zooming and the air zone buttons also stay usable.
bool ShiftBlocks(int id) {
    return (id >= 11 && id <= 5999) || (id >= 7000 && id <= 9998);
}

// The level is held within 0..5, so a press at either end leaves it as it was. The view is centred
// on the cursor hex afterwards.
void Zoom(int16_t step) {
    int16_t z = int16_t(gZoom + step);
    if (z > 5) z = 5;
    if (z < 0) z = 0;
    SetMapZoom(z);
    CentreViewOnHex(gCursorX, gCursorY, false, gCurrentPlayer);
}

void ShowCursorAt(int16_t x, int16_t y) {
    gCursorX = x;
    gCursorY = y;
    gCursorHidden = 0;
    CentreViewOnHex(x, y, false, gCurrentPlayer);
}

// The commands of the list buttons and the air zone buttons.
void ListCommand(Planner& p, int id) {
    PlannerVisit& v = p.visit;
    // The thousands give the command and the rest the unit slot: 5012 opens the data screen of
    // unit 12, and 2012 gives it an ordinary mission.
    if (id >= 1000 && id <= 7999) {
        const int16_t u = int16_t(id % 1000);
        p.current = u;
        // Turning to another unit drops the designated hex of the previous one and starts again
        // from the spotting unit's own target. This comes before the command is carried out,
        // because the mission functions receive the visit record.
        if (u != v.lastListUnit) {
            v.designatedX = gUnit[p.unit].targetX;
            v.designatedY = gUnit[p.unit].targetY;
        }
        v.lastListUnit = u;
        p.redraw = true;
        UnitRecord& r = gUnit[u];
        switch (id / 1000) {
        case 1:
            // A target coordinate of 0 means that the unit has no target. With a target, the hex
            // becomes the designated one and is also copied to the spotting unit; without one the
            // cursor is hidden.
            if (r.targetX > 0 && r.targetY > 0) {
                v.designatedX = r.targetX;
                v.designatedY = r.targetY;
                ShowCursorAt(r.targetX, r.targetY);
                gUnit[p.unit].targetX = r.targetX;
                gUnit[p.unit].targetY = r.targetY;
            } else {
                gCursorHidden = 1;
            }
            break;
        case 5:
            UnitDataScreen(u);
            // The right panel is widened again after the data screen, as it was when the full
            // planner opened.
            WidenRightPanel();
            break;
        case 6:
            // A second press on the same unit ends the shift. A unit without a target cannot start
            // one, since there is no mission hex to move.
            if (v.shiftUnit == u) {
                v.shiftUnit = -1;
            } else if (r.targetX > 0 && r.targetY > 0) {
                v.shiftUnit = u;
                v.designatedX = r.targetX;
                v.designatedY = r.targetY;
                gCursorX = r.targetX;
                gCursorY = r.targetY;
            }
            break;
        case 7: GiveSupportMission(v, u, kOrderClusterMission); break;
        case 2: GiveSupportMission(v, u, kOrderMission); break;
        case 3: GiveSupportMission(v, u, kOrderSmokeMission); break;
        case 4: CancelSupportMission(v, u); break;
        default: break;
        }
    } else if (id >= 10000 && id <= 10007) {
        ChooseAirEntryZone(int16_t(id - 10000));
        p.redraw = true;
    } else if (id >= 10600 && id <= 10607) {
        ChooseAirExitZone(int16_t(id - 10600));
        p.redraw = true;
    }
}

// A left click on the map; true when the hex picker ends with the distance.
bool MapClick(Planner& p, int16_t& result) {
    if (!HandleMapLeftClick()) return false;
    const int16_t x = gCursorX, y = gCursorY;
    // The outermost hexes of the map are refused: with gMaxX at 60, x may run from 1 to 58.
    if (x < 1 || x > gMaxX - 2 || y < 1 || y > gMaxY - 2) return false;
    PlannerVisit& v = p.visit;
    // During a shift the click moves that unit's mission and leaves the spotting unit's target
    // alone. A click on the hex the mission already has is not a move and falls through to the
    // ordinary handling below.
    if (Valid(v.shiftUnit) && !(gUnit[v.shiftUnit].targetX == x && gUnit[v.shiftUnit].targetY == y)) {
        if (ShiftSupportMission(v, x, y)) {
            gCursorHidden = 0;
            PlacePlannedFireMarkers();
            p.redraw = true;
        }
        return false;
    }
    // The target is stored before the range test, so in the hex picker even a click out of reach
    // moves the unit's target hex. Coordinates are kept in one byte each.
    UnitRecord& s = gUnit[p.unit];
    s.targetX = uint8_t(x);
    s.targetY = uint8_t(y);
    if (Valid(p.current)) gUnit[p.current].spotter = uint16_t(p.unit);
    if (p.full) {
        v.designatedX = x;
        v.designatedY = y;
        p.redraw = true;
        return false;
    }
    // A result of 99 or more counts as out of range. Either sight or fire range is enough; if both
    // fail, the picker stays open for another click.
    const bool reach = SightRange(p.unit, int16_t(-x), int16_t(-y)) < 99 ||
                       MaxFireRangeToward(p.unit, int16_t(-x), int16_t(-y)) < 99;
    if (!reach) return false;
    result = HexDistance(gLoc[p.unit].x, gLoc[p.unit].y, x, y);
    return true;
}

} // namespace

// Sets up the visit, runs the loop and puts the pointer, cursor and panes back. Leaving by the
// exit button returns kPlannerLeft; a distance comes back only from an accepted click in the hex
// picker. An invalid unit returns at once, before the planner's globals are changed.
int16_t SupportPlannerScreen(int16_t unit, int16_t mode) {
    const KeptTextSettings keptText;
    if (!Valid(unit)) return kPlannerLeft;
    auto state = std::make_unique<Planner>();
    Planner& p = *state;
    p.full = mode != kPlannerHexPicker;
    p.unit = unit;
    gFixedPitch = 0;
    MenuClearActive();
    SetPointer(0, kPointerGunSight);
    if (!p.full) {
        p.current = unit;
        gPointerFollowsSight = 1;
    }
    p.side = int16_t(gLoc[unit].owner);
    BeginPlannerVisit(p.visit, unit);
    gPlannerActive = 1;
    ClearHelpTexts();
    // Light aircraft with no rate of fire are given 9. The change is made in the unit records
    // themselves and is not undone when the planner closes.
    for (int16_t u = 0; u < kUnitSlots; ++u)
        if (ClassNamed(gUnit[u].unitClass, {"Light Aircraft"}) && gUnit[u].rateOfFire == 0) gUnit[u].rateOfFire = 9;
    if (p.full) {
        WidenRightPanel();
        const int16_t tx = p.visit.designatedX, ty = p.visit.designatedY;
        // A usable earlier target becomes the starting view. Otherwise the cursor stays hidden and
        // the view starts at the unit's own position.
        if (!IsEdgeHex(tx, ty) && tx > 0 && ty > 0) {
            ShowCursorAt(tx, ty);
        } else {
            gCursorHidden = 1;
            CentreViewOnHex(gLoc[unit].x, gLoc[unit].y, false, gCurrentPlayer);
        }
    }
    MarkFacingArcView(unit);
    // The first pass handles no command: it places the markers and draws the map.
    if (p.full) PlacePlannedFireMarkers();
    SetMapZoom(gZoom);
    int16_t result = kPlannerLeft;
    for (;;) {
        ServeMessageQueue();
        Delay(5);
        // Remembers that this pass has already drawn everything, so that scrolling, which would
        // draw the map again, waits for the next pass.
        bool redrawn = false;
        if (p.redraw) {
            Redraw(p);
            p.redraw = false;
            redrawn = true;
        }
        int id = MenuPoll(true);
        UpdateHelpLine(15, true);
        if (id == kExitChosen) break;
        // The value -2 matches neither the button branch nor the -1 branch below, so a blocked
        // button does nothing at all.
        if (Valid(p.visit.shiftUnit) && ShiftBlocks(id)) id = -2;
        bool done = false;
        if (id >= 2) {
            switch (id) {
            case 2: Zoom(1); break;
            case 3: Zoom(-1); break;
            case 4:
                gCursorX = gLoc[unit].x;
                gCursorY = gLoc[unit].y;
                KeepCursorInViewMargin();
                break;
            case 88: ToggleBlastCircles(false); break;
            case 5: p.zonesShown = 0; break;
            case 6: p.zonesShown = 1; break;
            case 77:
                p.page = p.page == MissionPageKind::Artillery  ? MissionPageKind::Spotters
                         : p.page == MissionPageKind::Spotters ? MissionPageKind::Airborne
                                                               : MissionPageKind::Artillery;
                p.firstRow = 0;
                ClearMessageBar();
                break;
            case 7:
                if (gScenario.turn == 0) ToggleTargetPoint(p.side);
                break;
            case 9000:
                // The bombardment turn can run from 0 to 42 but the arrival turn from 1 to 42; at
                // a limit the press changes nothing.
                if (p.page == MissionPageKind::Artillery) {
                    if (gBombardmentTurn < 42) ++gBombardmentTurn;
                } else if (gAirArrivalTurn < 42) {
                    ++gAirArrivalTurn;
                }
                break;
            case 9001:
                if (p.page == MissionPageKind::Artillery) {
                    if (gBombardmentTurn > 0) --gBombardmentTurn;
                } else if (gAirArrivalTurn > 1) {
                    --gAirArrivalTurn;
                }
                break;
            case 499:
                gSmokeShown = gSmokeShown ? 0 : 1;
                ClearHexMarks();
                break;
            case 8000: p.firstRow = 0; break;
            // Moves the list on by one page step; button 8000 returns it to the top.
            case 8001: p.firstRow = int16_t(p.firstRow + kMissionPageStep); break;
            default: break;
            }
            // Centring on the unit changes only the view, and the map drawing below covers that,
            // so the full rebuild is skipped.
            if (id != 4) p.redraw = true;
            // Called for each button handled here. It ignores numbers outside its own ranges, so
            // the small numbers served by the switch pass through without effect.
            ListCommand(p, id);
            if (p.full) PlacePlannedFireMarkers();
            SetMapZoom(gZoom);
            DrawMapView(false, gCurrentPlayer);
        } else if (id == -1) {
            if (!redrawn && ScrollViewByKeysOrEdge()) DrawMapView(false, gCurrentPlayer);
            // The key is cleared once it is used, otherwise the next pass could read it again and
            // flip the display back.
            if (gKeyCode == 'r' || gKeyCode == 'R') {
                gKeyCode = 0;
                ToggleBlastCircles(true);
                p.redraw = true;
            } else if (HandleOverviewClick(gCurrentPlayer, false)) {
                DrawOverviewMap(gCurrentPlayer, false);
                gCursorX = gUnit[p.unit].targetX;
                gCursorY = gUnit[p.unit].targetY;
                DrawMapView(false, gCurrentPlayer);
            } else {
                done = MapClick(p, result);
            }
        }
        PresentFrame();
        if (done) break;
    }
    // Both ways out of the loop come through here, so the globals set at the start are put back in
    // one place. Only the full planner widened the panel, so only it restores the map panes and
    // centres on the designated hex.
    ClearMouseButtons();
    ClearHexMarks();
    ClearScreen(0);
    gPlannerActive = 0;
    SetPointer(0, kPointerArrow);
    MenuClose(&gScreenMenu);
    MenuClearActive();
    gCursorHidden = 0;
    gPointerFollowsSight = 1;
    if (p.full) {
        RestoreMapPanes();
        CentreViewOnHex(p.visit.designatedX, p.visit.designatedY, false, gCurrentPlayer);
    }
    RemovePlannedFireMarkers();
    return result;
}
