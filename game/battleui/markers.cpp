/*
 * Keeps three groups of map objects in step with the game state: planned fire markers,
 * entrenchments and objective flags. The first two use one object slot per unit, at a group's
 * first index plus the unit's index, so a marker can be found from its unit and replaced in place.
 * Entrenching also writes the dug-in flags of the hexes, which have to agree with the markers. The
 * objective flags follow the preference and redraw the map themselves.
 */
#include "game/battleui/markers.h"

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/forces/mapobjects.h"
#include "game/forces/nationcodes.h"
#include "game/forces/unitclass.h"
#include "game/map/mapdraw.h"
#include "game/map/mapview.h"
#include "game/shell/random.h"

namespace {

// Capped at the table size, so loops over units stay inside gUnit and the marker groups.
int16_t UnitCount() {
    return int16_t(gUnitCount < kUnitSlots ? gUnitCount : kUnitSlots);
}

// Side 1 shows nation 100's flags when both sides share a nation.
uint16_t FlagNation(uint16_t nation, uint16_t owner) {
    return gScenario.nation[0] == gScenario.nation[1] && owner == 1 ? 100 : nation;
}

void SetMarker(int object, int16_t x, int16_t y, uint16_t owner, uint8_t hidden, uint16_t shape) {
    PlaceObject(int16_t(object), x, y);
    MapObjectRecord& m = gLoc[object];
    m.owner = owner;
    m.hidden = hidden;
    m.shape0 = shape;
    m.direction0 = 5;
    m.shape1 = kNoShape;
    m.direction1 = -1;
}

void ShowTargetPoints(uint8_t shown) {
    // gPri has rows for sides 0 and 1, so another current player must not index it.
    if (gCurrentPlayer < 0 || gCurrentPlayer > 1) return;
    for (auto& point : gPri[gCurrentPlayer])
        point[1] = shown;
}

} // namespace

// Can be called repeatedly: a unit that no longer qualifies has its marker removed, so cancelled
// orders leave nothing behind.
void PlacePlannedFireMarkers() {
    for (int16_t u = 0; u < UnitCount(); ++u) {
        const UnitRecord& r = gUnit[u];
        const int marker = kObjPlannedFireFirst + u;
        const bool planned = r.fireOrder == 1001 || r.fireOrder == 1002 || r.fireOrder == 1006;
        if (r.inUse != 1 || r.side != gCurrentPlayer || !planned || r.unitClass == kClassFortifications) {
            RemoveObject(int16_t(marker));
            continue;
        }
        // Order 1002 takes precedence over the unit class: class 50 gets 1803 with it but 1817
        // with 1001 or 1006. Classes without a shape of their own keep 1800.
        uint16_t shape = 1800;
        if (r.fireOrder == 1002)
            shape = 1803;
        else if (r.unitClass == 47 || r.unitClass == 60 || r.unitClass == 61)
            shape = 1816;
        else if (r.unitClass == 50)
            shape = 1817;
        SetMarker(marker, r.targetX, r.targetY, gLoc[u].owner, 1, shape);
    }
    ShowTargetPoints(1);
}

void RemovePlannedFireMarkers() {
    // Clears the whole group up to the next one, not just the slots of the current player's units.
    for (int object = kObjPlannedFireFirst; object < kObjIdTagFirst; ++object)
        RemoveObject(int16_t(object));
    ShowTargetPoints(0);
}

// Works on turn 0 alone, and for an assault or defend mission.
void EntrenchSide(int16_t side) {
    if (side < 0 || side > 1 || gScenario.turn != 0) return;
    const uint8_t mission = gScenario.mission[side];
    if (mission != kMissionAssault && mission != kMissionDefend) return;
    // The hexes under the side's old markers lose their flags before new ones are set; otherwise a
    // unit moved during setup would leave its old hex dug in.
    for (int object = kObjEntrenchFirst; object < kObjPlannedFireFirst; ++object) {
        const MapObjectRecord& m = gLoc[object];
        if (m.owner != uint16_t(side)) continue;
        if (IsInHexTables(m.x, m.y)) ClearHexFlags(HexIndex(m.x, m.y), kHexDugIn | kHexDugInTrench);
    }
    for (int16_t u = 0; u < UnitCount(); ++u) {
        UnitRecord& r = gUnit[u];
        if (r.inUse != 1 || r.side != side) continue;
        const MapObjectRecord& o = gLoc[u];
        const HexRecord* h = HexAt(o.x, o.y);
        const uint32_t bad = kHexBuilding | kHexWoodenBuilding | kHexStream | kHexWater | kHexSwamp | kHexTrench;
        const uint8_t move = classMoveClass[r.unitClass];
        // The null test on h has to come first: it keeps units off the map from reaching the flags
        // and the terrain table.
        bool eligible = h && !(h->flags & bad) && move != kMoveAir && move != kMoveBoat && r.carriedBy < 0 &&
                        r.unitClass != kClassLandingBarge && r.unitClass != 42 &&
                        r.unitClass != kClassDemolition && r.reinforceTurn == 0 && r.status != kStatusDestroyed &&
                        r.finished != 1 && gTerId[HexIndex(o.x, o.y)] != kThickIceTerrainId;
        // In an assault, categories below gun and soft units do not dig in.
        if (mission == kMissionAssault && classCategory[r.unitClass] < kCategoryGun) eligible = false;
        if (mission == kMissionAssault && classCategory[r.unitClass] == kCategorySoft) eligible = false;
        if (!eligible) {
            r.dugIn = 0;
            continue;
        }
        // These units are skipped with dugIn left as it is. A unit that has moved is refused only
        // if it was not already dug in.
        if (o.x < 1 || o.y < 0 || o.owner != uint16_t(side) || (r.dugIn == 0 && r.hexesMoved != 0) ||
            r.unitClass == kClassFortifications)
            continue;
        r.dugIn = 1;
        const uint8_t category = classCategory[r.unitClass];
        const bool foot = category == kCategoryInfantry || category == kCategoryTeam;
        // The random offset varies the picture within the foot or vehicle set; the hex flag below
        // follows the same split.
        const uint16_t shape = uint16_t(foot ? 1464 + RandomBelow(3) : 1430 + RandomBelow(4));
        SetMarker(kObjEntrenchFirst + u, o.x, o.y, o.owner, gEditorMode ? 0 : 1, shape);
        AddHexFlags(HexIndex(o.x, o.y), foot ? kHexDugIn : kHexDugInTrench);
    }
}

// Without toggle it applies the present setting again, which refreshes the flags after an owner or
// hex has changed.
void ToggleObjectiveFlags(bool present, bool toggle) {
    // Flips between 0 and 1, so the preference must hold one of these two.
    if (toggle) gPref.PREF_OBJ_FLAGS = int16_t(1 - gPref.PREF_OBJ_FLAGS);
    if (gPref.PREF_OBJ_FLAGS == 0) {
        for (int k = 0; k < kObjFlagCount; ++k) {
            gLoc[kObjFlagFirst + k].hidden = 1;
            RemoveObject(int16_t(kObjFlagFirst + k));
        }
        ClearHexMarks();
        DrawMapView(false, gCurrentPlayer);
        KeepCursorInViewMargin();
        return;
    }
    for (int k = 0; k < kObjFlagCount; ++k) {
        MapObjectRecord& m = gLoc[kObjFlagFirst + k];
        const uint8_t owner = gScenario.vhOwner[k];
        // Owners 0 and 1 get their nation's flag; other values mean neutral and must not index the
        // nation table.
        if (owner < 2) {
            m.shape0 = uint16_t(9500 + NationFlagFrame(FlagNation(gScenario.nation[owner], owner), 3));
            m.direction0 = 5;
        } else {
            m.shape0 = 9524;
            m.direction0 = 1;
        }
        m.shape1 = kNoShape;
        m.owner = 2;
        m.direction1 = 0;
        m.hidden = 0;
        PlaceObject(int16_t(kObjFlagFirst + k), gScenario.vhX[k], gScenario.vhY[k]);
    }
    CentreViewOnHex(gCursorX, gCursorY, present, gCurrentPlayer);
}
