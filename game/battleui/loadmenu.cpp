/*
 * Puts a unit aboard a carrier, chosen by a click on the map or by a platoon-wide menu item, and
 * unloads a unit that already carries something. LoadUnitMenu settles the cases that need no menu
 * first, then loops until a load succeeds or the player cancels. A map click goes to TryLoadPair,
 * which checks the two units, decides which one carries the other and explains a refusal. The
 * rules are looser during deployment, meaning turn 0 or editor mode.
 */
#include "game/battleui/loadmenu.h"

#include "game/battleui/bartext.h"
#include "game/battleui/undo.h"
#include "game/common/battlestate.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/forces/formations.h"
#include "game/forces/transport.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitorder.h"
#include "game/forces/unitrules.h"
#include "game/map/mapdraw.h"
#include "game/map/mapview.h"
#include "game/map/overview.h"
#include "game/map/viewstate.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"
#include "game/campaign/auxiliary.h"
#include "game/turn/movestep.h"
#include "game/turn/pathfind.h"
#include "game/turn/radius.h"
#include "game/turn/retreat.h"

namespace {

// Takes a signed number, so an unsigned 0xFFFF handed to LoadUnitMenu has become -1 by now and is
// refused.
bool ValidUnit(int16_t u) {
    return u >= 0 && u < gUnitCount && u < kUnitSlots;
}

// When true, units may be paired at any distance, and the platoon item fills transports without
// going hex by hex.
bool InDeployment() {
    return gScenario.turn == 0 || gEditorMode;
}

bool IsBoat(int16_t u) {
    return gUnit[u].unitClass == kClassLandingBarge || gUnit[u].unitClass == 42;
}

// The ids given here are the case values in LoadUnitMenu's switch, so the two must be changed
// together.
void DrawLoadMenu() {
    gCurrentPane = kRightPanel;
    if (gPanes[kRightPanel]) gfx::FillPane(gPanes[kRightPanel], 0);
    MenuSetActive(&gScreenMenu);
    gTextLeftMargin = 4;
    MenuOpen(&gScreenMenu, 18, 43, -1, "Load Unit");
    MenuAddImageButton(&gScreenMenu, 2, 18, 73, gScreenShapes, 810, '+');
    MenuAddImageButton(&gScreenMenu, 3, 53, 73, gScreenShapes, 815, '-');
    MenuAddImageButton(&gScreenMenu, 6, 18, 103, gScreenShapes, 770, 'l');
    MenuAddImageButton(&gScreenMenu, 7, 53, 103, gScreenShapes, 470, 'd');
    MenuAddImageButton(&gScreenMenu, 4, 18, 133, gScreenShapes, 455, 'f');
    MenuAddImageButton(&gScreenMenu, 5, 53, 133, gScreenShapes, 835, 'q');
    DrawOverviewMap(gCurrentPlayer, false);
    RefreshScreen();
    SetHelpText(2, "Zoom the Map\n");
    SetHelpText(3, "Unzoom the Map\n");
    SetHelpText(6, "Mount up all units into platoon transport(s) - ONLY for this hex");
    SetHelpText(7, "Mount up ALL units into platoon transport(s) - ENTIRE platoon");
    SetHelpText(4, "Centre on the unit");
    SetHelpText(5, "Cancel Load Order\n");
}

// Mounts every unit of the formation on its own hex; the last carrier used, or the unit.
int16_t MountFormationOnOwnHexes(int16_t unit) {
    int16_t result = unit;
    const uint16_t formation = gUnit[unit].formation;
    for (int16_t u = 0; u < gUnitCount && u < kUnitSlots; ++u) {
        if (gUnit[u].inUse != 1 || gUnit[u].side != gCurrentPlayer || gUnit[u].formation != formation) continue;
        // Asks for loading on the hex of each unit of the formation in turn. A negative answer, or
        // the unit itself, isn't counted as a carrier, so the result stays the starting unit if no
        // other carrier turns up.
        const int16_t c = LoadFormationOnHex(gCurrentPlayer, int16_t(formation), gLoc[u].x, gLoc[u].y);
        if (c >= 0 && c != u) result = c;
    }
    return result;
}

} // namespace

// Returns the number that LoadUnit gives on success and -1 on every refusal. The units may be
// given in either order, as capacity decides which one carries.
int16_t TryLoadPair(int16_t loader, int16_t clicked) {
    if (!ValidUnit(loader) || !ValidUnit(clicked)) return -1;
    if (clicked == loader) {
        ShowUnitMessage(loader, "<<<CAN'T LOAD SELF>>>");
        return -1;
    }
    if (gUnit[clicked].side != gUnit[loader].side) {
        ShowUnitMessage(loader, "<<<WRONG PLAYER>>>");
        return -1;
    }
    // Units with auxStatus 2 can't be loaded on turn 0, except in the editor.
    if (gUnit[clicked].auxStatus == 2 && gScenario.turn == 0 && !gEditorMode) {
        ShowAuxiliaryMessage(1);
        return -1;
    }
    if (!InDeployment()) {
        // In play both units must share a hex, a distance of 0; if either is a boat, a distance of
        // 1 is allowed too.
        const int16_t reach = IsBoat(loader) || IsBoat(clicked) ? 1 : 0;
        if (UnitDistance(loader, clicked) > reach) {
            ShowUnitMessage(loader, "<<< %.15s IS TOO FAR AWAY>>>", gUnit[clicked].name);
            return -1;
        }
    }
    // Only the clicked unit is tested, since LoadUnitMenu has already turned away a fleeing
    // loader.
    if (gUnit[clicked].status >= kStatusRetreating) {
        ShowUnitMessage(loader, "<<< %.15s IS FLEEING>>>", gUnit[clicked].name);
        return -1;
    }
    // The unit with the larger capacity carries: 4 against 0 makes the loader the carrier. On a
    // tie the clicked unit carries.
    const bool loaderCarries = gUnit[loader].capacity > gUnit[clicked].capacity;
    const int16_t carrier = loaderCarries ? loader : clicked, passenger = loaderCarries ? clicked : loader;
    // Negative codes become messages here and are then reduced to -1, so callers see only success
    // or failure.
    const int16_t r = LoadUnit(carrier, passenger);
    if (r >= 0) return r;
    if (r == -2)
        ShowUnitMessage(loader, "<<< %.15s IS TOO HEAVY>>>", gUnit[passenger].name);
    else if (r == -5)
        ShowUnitMessage(loader, "<<<YOU CANNOT LOAD TROOPS HERE>>>");
    else if (r == -6)
        ShowUnitMessage(loader, "<<<ONE VEHICLE ALREADY LOADED>>>");
    else
        ShowUnitMessage(loader, "<<< %.15s NOT LOADED>>>", gUnit[passenger].name);
    return -1;
}

// Returns the carrier after a load, or the unit itself when it is invalid or fleeing, or when the
// player cancels.
uint16_t LoadUnitMenu(uint16_t unit16) {
    const KeptTextSettings keptText;
    const int16_t unit = int16_t(unit16);
    if (!ValidUnit(unit)) return unit16;
    const UnitRecord& u = gUnit[unit];
    if (u.status >= kStatusRetreating) {
        ShowUnitMessage(unit, "<<< %.15s IS FLEEING>>>", u.name);
        return unit16;
    }
    // A unit with a passenger is unloaded at once and no menu opens. The code from UnloadCarrier
    // is returned as unsigned, so a failure of -2 reaches the caller as 65534.
    if (u.firstPassenger >= 0) {
        const int16_t r = UnloadCarrier(unit, true, 0, 0, 0);
        if (r == -2) ShowUnitMessage(unit, "<<< %.15s CAN'T UNLOAD HERE>>>", u.name);
        if (r == -3) ShowUnitMessage(unit, "<<<YOU CANNOT UNLOAD HERE>>>");
        return uint16_t(r);
    }
    int16_t result = unit;
    bool redraw = true, done = false;
    while (!done) {
        ServeMessageQueue();
        if (redraw) {
            DrawLoadMenu();
            redraw = false;
        }
        int id = -1;
        // A click on the overview map takes the whole pass: the menu isn't polled and id stays -1.
        if (HandleOverviewClick(gCurrentPlayer, true)) {
            DrawOverviewMap(gCurrentPlayer, false);
            CentreViewOnHex(gCursorX, gCursorY, false, gCurrentPlayer);
            RefreshScreenForPane(1);
            RefreshScreenForPane(0);
        } else {
            id = MenuPoll(true);
        }
        UpdateHelpLine(15, true);
        // Marks the pass as used, so that one input isn't also taken as scrolling or as a click on
        // the map. Ids without a case reset it in the default branch.
        bool pending = id > 0;
        switch (id) {
        case 2:
            // Zoom stays between 0 and 5; at either limit the view is only centred again on the
            // cursor hex.
            if (gZoom < 5) SetMapZoom(int16_t(gZoom + 1));
            CentreViewOnHex(gCursorX, gCursorY, true, gCurrentPlayer);
            break;
        case 3:
            if (gZoom > 0) SetMapZoom(int16_t(gZoom - 1));
            CentreViewOnHex(gCursorX, gCursorY, true, gCurrentPlayer);
            break;
        case 4:
            CentreViewOnUnit(unit);
            RefreshScreenForPane(0);
            break;
        case 5:
            CentreViewOnHex(gCursorX, gCursorY, true, gCurrentPlayer);
            done = true;
            break;
        case 6: {
            // Loads only on the unit's own hex, and falls back to the unit itself if nothing was
            // loaded.
            const int16_t c = LoadFormationOnHex(gCurrentPlayer, int16_t(u.formation), gLoc[unit].x, gLoc[unit].y);
            result = c >= 0 ? c : unit;
            done = true;
            break;
        }
        case 7:
            if (InDeployment()) {
                LoadFormationIntoTransports(gCurrentPlayer, int16_t(u.formation), 0);
                // The unit may now sit in a carrier that is itself carried, so the top of the
                // chain is returned, or the unit if there is none.
                result = CarrierChainTop(unit);
                if (result < 0) result = unit;
            } else {
                result = MountFormationOnOwnHexes(unit);
            }
            done = true;
            break;
        case kEscapeId:
            done = true;
            break;
        default:
            pending = false;
            break;
        }
        // A scroll redraws the map and uses up the pass, so no map click is handled in it.
        if (!pending && !done && ScrollViewByKeysOrEdge()) {
            DrawMapView(true, gCurrentPlayer);
            pending = true;
        }
        if (!pending && !done && HandleMapLeftClick()) {
            BuildOccupancyMap(gCurrentPlayer);
            const int16_t clicked = gSelectedUnit;
            // Clicks on unused, abandoned or worse units are ignored without a message.
            if (ValidUnit(clicked) && gUnit[clicked].inUse == 1 && gUnit[clicked].status < kStatusAbandoned) {
                const int16_t c = TryLoadPair(unit, clicked);
                // A refused pair leaves the menu open, so the player can click another unit.
                if (c >= 0) {
                    result = c;
                    done = true;
                }
            }
            redraw = true;
        }
        PresentFrame();
    }
    MenuClose(&gScreenMenu);
    return uint16_t(result);
}
