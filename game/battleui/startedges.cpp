/*
 * Puts units on the map before a battle: one formation around the cursor, or whole sides lined up
 * in a column at their map edge. The edge routines first settle landing craft, then walk the unit
 * table, giving each unit on the map a hex, facing, status, cover and raft, and lastly move land
 * units off water. A side's map edge decides its column, and a row counter for each side spreads
 * its units down it. Id tags are placed after the walk, when positions are final, and way points
 * are cleared only if core units are not kept.
 */
#include "game/battleui/startedges.h"

#include "game/ai/landingcraft.h"

#include "game/common/battlestate.h"
#include "game/common/gamemodes.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/common/upcalls.h"
#include "game/forces/formations.h"
#include "game/forces/mapobjects.h"
#include "game/forces/unitclass.h"
#include "game/map/viewstate.h"
#include "game/setup/mapsides.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"

namespace {

// Indexed by map edge, then slot modulo 10, then dx and dy. The second table mirrors dx, so the
// rear rank stands toward the side's own edge: dx -1 on the low-column side, +1 on the high one.
constexpr int8_t kPattern[2][10][2] = {
    {{0, 0}, {0, -1}, {0, 1}, {0, -2}, {-1, 0}, {-1, -1}, {-1, 1}, {-1, -2}, {0, 2}, {-1, 2}},
    {{0, 0}, {0, -1}, {0, 1}, {0, -2}, {1, 0}, {1, -1}, {1, 1}, {1, -2}, {0, 2}, {1, 2}},
};

constexpr uint8_t kClassCavalry = 3, kClassMotorcycle = 49, kClassLightAircraft = 50,
                  kClassCavalryScouts = 150, kClassPackAnimals = 182, kClassMotorcycleLightInf = 187,
                  kClassMotorcycleHeavyInf = 188;
constexpr uint8_t kClassFighterBomber = 44, kClassCoinFighter = 223;

int16_t Clamp(int v, int lo, int hi) {
    return int16_t(v < lo ? lo : v > hi ? hi : v);
}

bool Attacks(int side) {
    const uint8_t m = gScenario.mission[side];
    return m == kMissionAssault || m == kMissionAdvance;
}

// Capped at the table size, so the loops stay inside gUnit and gLoc even if the count runs higher.
int16_t UnitTableEnd() {
    return int16_t(gUnitCount < kUnitSlots ? gUnitCount : kUnitSlots);
}

// Foot units cross a wide river on rafts when side 0 attacks over it; horsemen and riders swim.
void GiveRiverRaft(UnitRecord& u) {
    // Only side 0's mission is asked about, so units of either side get the raft. A unit that does
    // not qualify keeps its present carriesBoat value.
    if (u.crewed != 0 || !Attacks(0) || gWideRiver != 1 || u.flying != 0) return;
    switch (u.unitClass) {
    case kClassCavalry:
    case kClassMotorcycle:
    case kClassCavalryScouts:
    case kClassPackAnimals:
    case kClassMotorcycleLightInf:
    case kClassMotorcycleHeavyInf:
        return;
    default:
        u.carriesBoat = 1;
    }
}

// A hex that HexAt does not give counts as dry.
bool IsWaterHex(int16_t x, int16_t y) {
    const HexRecord* h = HexAt(x, y);
    return h && (h->flags & kHexWater) != 0;
}

// A land unit lined up on water goes down its column to the first dry row.
void MoveOffWater(int16_t unit) {
    const UnitRecord& u = gUnit[unit];
    const MapObjectRecord& o = gLoc[unit];
    // Units not on the map, reinforcements still to come, swimmers, carried units and flyers stay
    // where they are.
    if (o.x < 0 || u.reinforceTurn != 0 || u.swimSpeed != 0 || u.carriedBy >= 0 || u.flying != 0) return;
    if (!IsWaterHex(o.x, o.y)) return;
    // The search starts at row 1, not at the unit's own row: from a wet row 7 with rows 1 and 2
    // wet and 3 dry it lands on 3. A column that is all water leaves it in place. Other units in
    // the hex are not looked at.
    for (int16_t y = 1; y <= gMaxY - 2; ++y)
        if (!IsWaterHex(o.x, y)) {
            PlaceObject(unit, o.x, y);
            return;
        }
}

void FaceEdge(int16_t unit, int16_t facing) {
    gLoc[unit].direction0 = facing;
    gLoc[unit].direction1 = facing;
    gUnit[unit].hullBearing = uint16_t(DirectionBearing(facing));
    gUnit[unit].turretBearing = uint16_t(DirectionBearing(facing));
}

void RefreshIcon(int16_t side, int16_t unit) {
    SetUnitIconShapes(side, unit);
    UpdateUnitIcon(unit);
}

void ClearWayPoints() {
    for (auto& formation : gWay)
        for (WayPoint& w : formation)
            w = {0xFFFF, 0xFFFF};
}

// With gMaxX 40 this gives column 38 for map side 1 and column 1 otherwise, so the outermost
// columns stay free.
int16_t EdgeColumn(int mapSide) {
    return int16_t(mapSide == 1 ? gMaxX - 2 : 1);
}

// With gMaxY 30, row 28 is followed by row 1, so a long side starts sharing hexes from the top
// again.
void NextRow(int16_t& row) {
    if (++row > gMaxY - 2) row = 1;
}

bool IsOffMapClass(uint8_t c) {
    return c == 10 || c == 155 || c == 156 || c == 31 || c == 210 || c == 211;
}
// 44, 223 and 50 are the fighter-bomber, COIN fighter and light aircraft constants above.
bool IsAirClass(uint8_t c) {
    return c == 44 || c == 223 || c == 62 || c == 253 || c == 214 || c == 215 || c == 50;
}

} // namespace

void FormationPlaceOffset(int16_t slot, int16_t mapSide, int16_t& dx, int16_t& dy) {
    // The sign is dropped first because % keeps it in C++ and a negative index would fall outside
    // the table. Slot 14 gives k = 4: offset (-1, 0) on map side 0 and (1, 0) on map side 1.
    const int k = (slot < 0 ? -slot : slot) % 10;
    const int e = mapSide == 1 ? 1 : 0;
    dx = kPattern[e][k][0];
    dy = kPattern[e][k][1];
}

bool IsSuitableDeployHex(int16_t unit, int16_t x, int16_t y) {
    const HexRecord* h = HexAt(x, y);
    if (!h || unit < 0 || unit >= kUnitSlots) return false;
    const UnitRecord& u = gUnit[unit];
    const uint8_t move = classMoveClass[u.unitClass];
    const uint32_t badGround = kHexBuilding | kHexWoodenBuilding | kHexSwamp | kHexMud | kHexImpassable;
    // Foot units may stand on all of these, impassable ground included.
    if ((h->flags & badGround) != 0 && move != kMoveFoot) return false;
    // Water at elevation -1 still counts as shallow; -2 is deep.
    const bool deep = (h->flags & kHexWater) != 0 && h->elevation < -1;
    // A side above 1 is read as 0 to keep the mission index in range.
    const int side = u.side < 2 ? u.side : 0;
    if (deep && move <= kMoveTracked && !(u.swimSpeed != 0 && Attacks(side))) return false;
    return gMine[HexIndex(x, y)] != 1;
}

void DeployFormationAtCursor(int16_t formation) {
    if (formation < 0 || formation >= kFormationSlots) return;
    const int16_t hq = int16_t(gForm[formation].hqUnit);
    // Without an HQ there is no side, edge or facing to deploy by.
    if (hq < 0 || hq >= kUnitSlots || gUnit[hq].side > 1) return;
    const int16_t cx = Clamp(gCursorX, 2, gMaxX - 3);
    const int16_t cy = Clamp(gCursorY, 2, gMaxY - 3);
    const int side = gUnit[hq].side;
    const int16_t edge = gScenario.mapSide[side];
    // Facing and bearing are copied before the loop, since the HQ can be one of the units moved
    // and turned in it.
    const int16_t facing = gLoc[hq].direction0;
    const uint16_t bearing = gUnit[hq].hullBearing;
    for (int16_t n = 0; n < UnitTableEnd(); ++n) {
        UnitRecord& u = gUnit[n];
        if (u.formation != uint16_t(formation) || u.inUse != 1 || u.reinforceTurn != 0 || u.men == 0 ||
            u.auxStatus == 2 || u.carriedBy >= 0 || u.offMap != 0 || u.finished != 0 ||
            u.status >= kStatusAbandoned)
            continue;
        int16_t dx, dy;
        FormationPlaceOffset(u.formationSlot, edge, dx, dy);
        int tx = cx + dx, ty = cy + dy;
        // One value in three replaces the pattern place with a scattered one, up to 3 columns and
        // 5 rows from the cursor, small offsets being likelier. The draws are separate statements
        // because C++ leaves their order open within one expression.
        if (RandomBelow(3) == 1) {
            const int a = RandomBelow(4);
            const int b = RandomBelow(4);
            tx = cx + a - b;
            const int c = RandomBelow(6);
            const int d = RandomBelow(6);
            ty = cy + c - d;
        }
        // A random walk of at most 50 steps, up to 2 columns and 1 row at a time, looks for
        // suitable ground. Clamping comes before the test, so the hex examined is the one used;
        // after 50 steps the unit takes whatever hex it has reached.
        for (int tries = 0;; ++tries) {
            tx = Clamp(tx, 2, gMaxX - 3);
            ty = Clamp(ty, 2, gMaxY - 3);
            if (tries == 50 || IsSuitableDeployHex(n, int16_t(tx), int16_t(ty))) break;
            const int a = RandomBelow(2);
            const int b = RandomBelow(2);
            ty += a - b;
            const int c = RandomBelow(3);
            const int d = RandomBelow(3);
            tx += c - d;
        }
        PlaceObject(n, Clamp(tx, 2, gMaxX - 3), Clamp(ty, 2, gMaxY - 3));
        gLoc[n].direction0 = facing;
        // Infantry keep their second direction, though both bearings below are set for them too.
        if (classCategory[u.unitClass] != kCategoryInfantry) gLoc[n].direction1 = facing;
        u.hullBearing = bearing;
        u.turretBearing = bearing;
    }
}

void PlaceAllUnitsAtStartEdges(int16_t side) {
    ForgetLeftAshore();
    for (int s : {1, 0})
        if (gScenario.mission[s] == kMissionAssault && gBeach == 1 && (!gEditorMode || s == side))
            BuyLandingCraft(int16_t(s));
    // An assault by side 0 counts as 3, the value that makes side 1 dig in further down.
    int entrench = gScenario.mission[0];
    if (entrench == kMissionAssault) entrench = 3;
    // Side 1 takes the column opposite side 0, whatever its own mapSide says. With mapSide[0] = 1
    // and gMaxX 40, side 0 gets column 38 and facing 3, side 1 column 1 and facing 0.
    const int16_t column[2] = {EdgeColumn(gScenario.mapSide[0]),
                               EdgeColumn(gScenario.mapSide[0] == 1 ? 0 : 1)};
    const int16_t facing[2] = {int16_t(gScenario.mapSide[0] == 1 ? 3 : 0),
                               int16_t(gScenario.mapSide[0] == 1 ? 0 : 3)};
    int16_t row[2] = {1, 1};
    auto counts = [](const UnitRecord& u) {
        // A demolition unit counts even with no men.
        return u.inUse == 1 && (u.men > 0 || u.unitClass == kClassDemolition) && u.status < kStatusAbandoned;
    };
    // This pass includes carried units, which the main loop skips, so their icons are refreshed
    // here.
    for (int16_t n = 0; n < UnitTableEnd(); ++n)
        if (counts(gUnit[n])) RefreshIcon(gUnit[n].side, n);
    for (int16_t n = 0; n < UnitTableEnd(); ++n) {
        UnitRecord& u = gUnit[n];
        if (!counts(u) || u.carriedBy >= 0) continue;
        const int s = u.side == 1 ? 1 : 0;
        u.hqLink = 2;
        // A core vehicle damaged to half its cost cannot move: at cost 10, damage 5 stops it and 4
        // does not. The test for damage above 0 spares an undamaged unit whose half cost is 0.
        if (u.campaignCore == 1 && u.damage > 0 && u.vehicle != 0 && u.offMap == 0 &&
            u.damage >= u.cost / 2) {
            u.speed = 0;
            u.swimSpeed = 0;
        }
        if (u.offMap != 0 || u.unitClass == kClassLightAircraft) {
            u.finished = 1;
            if (u.unitClass == kClassLightAircraft) u.indirectFire = 1;
            if (u.unitClass == kClassFighterBomber || u.unitClass == kClassCoinFighter)
                RefreshIcon(u.side, n);
            gLoc[n].owner = u.side;
        } else {
            // Only a unit without a place takes an edge row; one already on the map stays there,
            // and a reinforcement stays off until its turn.
            if (gLoc[n].x == -1 && u.reinforceTurn == 0) {
                PlaceObject(n, column[s], row[s]);
                NextRow(row[s]);
            }
            if (gScenario.keepCore == 0 || gEditorMode) FaceEdge(n, facing[s]);
            RefreshIcon(int16_t(s), n);
            if (u.reinforceTurn == 0) u.finished = 0;
            u.status = kStatusReady;
            if (s == 1 && entrench == 3 && classCategory[u.unitClass] < kCategoryTeam) u.dugIn = 1;
            GiveRiverRaft(u);
        }
        gLoc[n].hidden = 1;
        // This has to follow the placing above, as it tests the hex the unit now holds.
        MoveOffWater(n);
    }
    PlaceUnitIdTags();
    RenumberFormationMembers();
    if (gScenario.keepCore == 0) ClearWayPoints();
}

void PlaceSideUnitsAtStartEdge(int16_t side) {
    if (side < 0 || side > 1) return;
    for (int16_t n = 0; n < UnitTableEnd(); ++n) {
        UnitRecord& u = gUnit[n];
        if (u.side == side && u.inUse == 1 && u.offMap == 0 && u.reinforceTurn == 0) u.finished = 0;
    }
    ForgetLeftAshore();
    if (gCampNum != 3)
        for (int s : {1, 0})
            if (Attacks(s) && gBeach == 1) BuyLandingCraft(int16_t(s));
    // When gCampNum is 3, side 1's mission decides about digging in, otherwise side 0's.
    int entrench = gScenario.mission[gCampNum == 3 ? 1 : 0];
    if (entrench == kMissionAssault) entrench = 3;
    const int16_t column = EdgeColumn(gScenario.mapSide[side]);
    const int16_t facing[2] = {int16_t(gScenario.mapSide[0] == 1 ? 3 : 0),
                               int16_t(gScenario.mapSide[0] == 1 ? 0 : 3)};
    int16_t row[2] = {1, 1};
    for (int16_t n = 0; n < UnitTableEnd(); ++n) {
        UnitRecord& u = gUnit[n];
        if (u.inUse != 1 || IsLeftAshore(n)) continue;
        const bool own = u.side == side;
        const bool core = own && u.campaignCore == 1;
        if (core && u.damage == 0) u.heldOffMap = 0;
        // The order of these branches matters: a destroyed core unit is only marked finished and
        // never reaches the edge or the held branch.
        if (core && u.status >= kStatusDestroyed) {
            u.finished = 1;
        } else if (own && u.damage < u.cost && u.carriedBy < 0 && u.status <= kStatusRouted) {
            u.hqLink = 2;
            // These classes leave the map and count as finished; the continue keeps them from
            // using up a row.
            if (IsOffMapClass(u.unitClass) || IsAirClass(u.unitClass)) {
                u.finished = 1;
                PlaceObject(n, -1, -1);
                if (IsAirClass(u.unitClass)) RefreshIcon(u.side, n);
                gLoc[n].owner = u.side;
                continue;
            }
            // Such a unit of side 0 goes to its own entry hex, keeps its facing and takes no row.
            if (side == 0 && u.auxStatus == 2) {
                PlaceObject(n, u.entryX, u.entryY);
            } else {
                PlaceObject(n, column, row[side]);
                NextRow(row[side]);
                FaceEdge(n, facing[side]);
            }
            RefreshIcon(side, n);
            u.finished = 0;
            // Digging in leaves the status as it was, so only the other branch resets it to ready.
            if (entrench == 3 && classCategory[u.unitClass] < kCategoryTeam) {
                u.dugIn = 1;
            } else {
                u.status = kStatusReady;
                u.dugIn = 0;
            }
            GiveRiverRaft(u);
            gLoc[n].hidden = 1;
            MoveOffWater(n);
        } else if (core && u.damage >= u.cost / 2) {
            u.heldOffMap = 1;
            u.finished = 1;
            u.offMap = 1;
            u.status = kStatusReady;
            u.suppression = 0;
            u.aiTargeted = 0;
            gLoc[n].hidden = 1;
            PlaceObject(n, -1, -1);
        }
    }
    PlaceUnitIdTags();
    if (gScenario.keepCore == 0) ClearWayPoints();
}

void ChooseStartingMapSides() {
    ChooseMapSidesByNation();
}
