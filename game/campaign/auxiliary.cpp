/*
 * Manages the auxiliary status in the unit records and the refusals shown when it may not be
 * changed. CycleAuxiliaryStatus writes the status and, for a fixed unit, its hex;
 * PlaceAuxiliaryUnits later reads both to put units on their hexes or off the map. The trench
 * clean-up at the end works on map flags and markers alone.
 */
#include "game/campaign/auxiliary.h"

#include <algorithm>
#include <iterator>

#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/forces/formations.h"
#include "game/forces/mapobjects.h"
#include "game/shell/layout.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"

namespace {

constexpr int kMessageBar = 3;
constexpr int kLoadFollowSteps = 12; // a carrier's load is at most 13 units

bool IsUnitIndex(int unit) {
    return unit >= 0 && unit < kObjUnitCount;
}

} // namespace

const char* AuxiliaryMessageText(int16_t code) {
    switch (code) {
    case 1:
        return "Loading/unloading is not available for 'Fixed Auxiliary' units in deployment";
    case 2:
        return "HQ option is not available for Auxiliary units";
    case 3:
        return "Cannot change deployment position of 'Fixed Auxiliary' units";
    case 4:
        return "Cannot change deployment facing of 'Fixed Auxiliary' units";
    case 5:
        return "The HQ unit will NOT form part of the auxiliary troops for the User Campaign scenario - "
               "ignored";
    case 6:
        return "Auxiliary status is only valid for the Human player in User Campaign scenarios - ignored";
    default:
        return "This option is not available for 'Fixed Auxiliary' units in deployment";
    }
}

void ShowAuxiliaryMessage(int16_t code) {
    // The pane and background are shared by all text output, so both are put back after the
    // message.
    const int16_t savedPane = gCurrentPane;
    const int16_t savedBackground = gTextBackground;
    gTextBackground = -1;
    FillPaneRecorded(kMessageBar, 15);
    gCurrentPane = kMessageBar;
    PrintAt(3, 3, "%s", AuxiliaryMessageText(code));
    RefreshScreen();
    Delay(1000);
    gCurrentPane = savedPane;
    gTextBackground = savedBackground;
}

void CycleAuxiliaryStatus(int16_t unit) {
    if (!IsUnitIndex(unit)) return;
    UnitRecord& u = gUnit[unit];
    if (u.side != 0) {
        ShowAuxiliaryMessage(6);
        u.auxStatus = kAuxNone;
        return;
    }
    if (unit == FirstUnitOfSide(0)) {
        ShowAuxiliaryMessage(5);
        u.auxStatus = kAuxNone;
        return;
    }
    // Values above 2 also return to 0, so a stray status cannot grow further.
    u.auxStatus = u.auxStatus >= kAuxFixed ? kAuxNone : uint8_t(u.auxStatus + 1);
    if (u.auxStatus == kAuxFixed) {
        u.entryX = uint8_t(gLoc[unit].x);
        u.entryY = uint8_t(gLoc[unit].y);
    } else {
        u.entryX = u.entryY = 0;
    }
    // The carrier's load shares its status: the first passenger, then up to twelve links on.
    int p = u.firstPassenger;
    // Steps 0 to 12 visit at most 13 passengers, each linked through the one before. An index of
    // -1 ends the walk early, and the test against the carrier stops a chain that leads back to
    // it.
    for (int step = 0; step <= kLoadFollowSteps && IsUnitIndex(p) && p != unit; ++step) {
        gUnit[p].auxStatus = u.auxStatus;
        p = gUnit[p].firstPassenger;
    }
}

void PlaceAuxiliaryUnits(bool hidden) {
    for (int n = 0; n < gUnitCount && n < kObjUnitCount; ++n) {
        UnitRecord& u = gUnit[n];
        if (u.auxStatus == kAuxNone || u.reinforceTurn != 0) continue;
        // A stored hex off the map in play (a damaged battle file) counts as no hex: off the map.
        if (u.auxStatus == kAuxFixed && u.carriedBy == -1 && IsOnMap(u.entryX, u.entryY)) {
            PlaceObject(int16_t(n), u.entryX, u.entryY);
            gLoc[n].hidden = hidden ? 0 : 1;
        } else {
            PlaceObject(int16_t(n), -1, -1);
        }
    }
}

void ClearOrphanTrenchFlags() {
    // The hexes where an entrenchment marker of a side stands, found once.
    static bool marked[kHexCount];
    // The array is static and keeps its marks between calls, so it is cleared each time.
    std::fill(std::begin(marked), std::end(marked), false);
    for (int o = kObjEntrenchFirst; o < kObjPlannedFireFirst; ++o) {
        const MapObjectRecord& m = gLoc[o];
        // An owner of 0xFFFF means none. The table check must come before HexIndex, as free
        // markers may hold positions outside it.
        if (m.owner != 0xFFFF && IsInHexTables(m.x, m.y)) marked[HexIndex(m.x, m.y)] = true;
    }
    // Clamped to the table size so that a larger map size cannot index past it.
    const int columns = std::clamp(int(gMaxX), 0, kMapColumns);
    const int rows = std::clamp(int(gMaxY), 0, kMapRows);
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y)
            if (!marked[HexIndex(x, y)]) ClearHexFlags(HexIndex(x, y), kHexDugIn);
}
