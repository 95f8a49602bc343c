/*
 * Prices one unit's step into one hex, in movement points. MoveCost takes a snapshot of the unit
 * with MoveCostUnitOf and gives it to the inline MoveCostFor, which prices the common ground
 * itself and passes other hexes to MoveCostRuled and on to FullMoveCost. That function is an
 * ordered list of early returns, so a rule's position decides which rules it beats. Crowding (occ)
 * and the wire and charge surcharge (s) are gathered apart from the ground cost and joined at a
 * return. A KnownChargeScope switches the charge test from walking a hex's units to a prepared
 * bitset, through two file-wide variables.
 */
#include "game/turn/movecost.h"

#include <bitset>

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/forces/mapobjects.h"
#include "game/forces/unitclass.h"
#include "game/map/terrain.h"
#include "game/turn/engineers.h"
#include "game/turn/turnclasses.h"

// Static storage starts at zero, so it is inactive until a flood sets it.
CostFromHex gCostFromHex;

namespace {

// Base costs per move class: foot, soft wheeled, wheeled armoured, tracked, boat, assault boat,
// amphibious, air.
using CostRow = int16_t[8];
constexpr int16_t X = kImpassable;
constexpr CostRow kClear = {2, 3, 2, 2, X, X, 2, 0};
constexpr CostRow kField = {2, 4, 2, 2, X, X, 2, 0};
// A boat in trees adds kImpassable twice, 39998, which is why costs are summed in 32 bits and
// clamped by Result.
constexpr CostRow kTrees = {1, 6, 4, 2, X, X, 2, 0}; // added to the terrain cost
// Also the row for volcanic sand, so a change here moves both.
constexpr CostRow kStream = {6, 28, 21, 18, 2, 2, 3, 0};
constexpr CostRow kStoneBuilding = {3, 18, 15, 12, X, X, 15, 0};
constexpr CostRow kWoodenBuilding = {3, 14, 12, 10, X, X, 12, 0};
constexpr CostRow kRoad = {1, 1, 1, 1, X, X, 1, 0};
constexpr CostRow kPavedRoad = {1, 1, 1, 1, X, X, 1, 0};
constexpr CostRow kWoodBridge = {1, 1, 1, 1, X, 2, 1, 0};
constexpr CostRow kStoneBridge = {1, 1, 1, 1, X, 2, 1, 0};
constexpr CostRow kSwamp = {3, 12, 9, 6, 2, 2, 4, 0};
// Hedgerows, trenches and impassable ground build on this row too.
constexpr CostRow kRough = {3, 11, 8, 5, X, X, 9, 0};

// These ids repeat the header's terrain id constants, by which the inline part decides what to
// hand over. Change both together, or the inline part could price a paddy as open ground.
constexpr int16_t kRiverWaterId = 40;
constexpr int16_t kPaddyFirstId = 230;
constexpr int16_t kPaddyLastId = 245;
constexpr uint8_t kRegionJungle = 3;

constexpr uint32_t kRoadTypeFlags = kHexRoad | kHexPavedRoad | kHexWoodBridge | kHexStoneBridge |
                                    kHexTramline | kHexRailway | kHexPavedGround;
constexpr uint32_t kBridgeFlags = kHexWoodBridge | kHexStoneBridge;

// The known-charge map of the side a search runs for; -1 while no search holds one.
int16_t gKnownChargeSide = -1;
// One bit for each hex index, meaningful only for the side named in gKnownChargeSide.
std::bitset<kHexCount> gKnownCharges;

bool IsFrozenWinter() {
    return gScenario.season == kSeasonWinter && gScenario.region != kRegionJungle && gScenario.month < 3;
}

// Clamps before narrowing, so that 19999 + 12 comes back as 19999 and callers can compare with
// kImpassable for equality.
int16_t Result(int32_t cost) {
    return int16_t(cost >= kImpassable ? kImpassable : cost);
}

} // namespace

bool IsComputerSide(int side) {
    return gCompSide == 3 || int(gCompSide) == side;
}

int16_t IsKnownChargeAt(int16_t side, int16_t x, int16_t y) {
    // The hex's units, from its chain while units are kept by hex.
    const int16_t n = gUnitCount < kUnitSlots ? gUnitCount : int16_t(kUnitSlots);
    // Starting from -1 asks for the first unit; each later call passes the unit just seen to get
    // the next.
    for (int16_t c = NextUnitOnHex(x, y, -1); c >= 0 && c < n; c = NextUnitOnHex(x, y, c)) {
        const UnitRecord& u = gUnit[c];
        if (u.unitClass != kClassDemolition || u.inUse != 1) continue;
        if (u.side == side || gLoc[c].hidden == 0) return 1;
    }
    return 0;
}

// The initialiser saves the side in force before the body replaces it, which lets the destructor
// tell a nested scope of the same side from one of another side.
KnownChargeScope::KnownChargeScope(int16_t side) : previous_(gKnownChargeSide), side_(side) {
    gKnownCharges.reset();
    for (int16_t c = 0; c < gUnitCount && c < kUnitSlots; ++c) {
        const UnitRecord& u = gUnit[c];
        if (u.unitClass != kClassDemolition || u.inUse != 1) continue;
        const int x = gLoc[c].x, y = gLoc[c].y;
        // A unit off the map has no bit; its index must not reach the bitset.
        if (!IsInHexTables(x, y)) continue;
        if (u.side == side || gLoc[c].hidden == 0) gKnownCharges.set(size_t(HexIndex(x, y)));
    }
    gKnownChargeSide = side;
}

KnownChargeScope::~KnownChargeScope() {
    // An outer scope of another side finds its map overwritten: it takes the scan from here on.
    gKnownChargeSide = previous_ == side_ ? previous_ : -1;
}

int16_t IsTerrainPenaltyExempt(int16_t unit) {
    if (unit < 0 || unit >= kUnitSlots) return 0;
    return kTerrainPenaltyExemptClasses.Has(gUnit[unit].unitClass) ? 1 : 0;
}

namespace {
int16_t FullMoveCost(const MoveCostUnit& m, int16_t x, int16_t y, int16_t actualMove, int idx, int32_t occ);

// The known-charge test, from the search's map when one is held for the side.
inline bool KnownChargeAt(int16_t side, int16_t x, int16_t y, int idx) {
    return gKnownChargeSide == side ? gKnownCharges.test(size_t(idx)) : IsKnownChargeAt(side, x, y) != 0;
}
} // namespace

// An index outside the slots returns with valid false, which every pricing path turns into
// kImpassable. Later changes to the class, side, mission or season need a new snapshot.
MoveCostUnit MoveCostUnitOf(int16_t unit) {
    MoveCostUnit m{};
    m.unit = unit;
    if (unit < 0 || unit >= kUnitSlots) return m;
    const UnitRecord& u = gUnit[unit];
    // The cost rows have eight columns, so a higher move class would read past their end.
    m.valid = u.moveClass <= kMoveAir;
    m.moveClass = u.moveClass;
    m.unitClass = u.unitClass;
    m.side = u.side;
    m.hover = u.unitClass == kClassHovercraft;
    m.flying = u.flying != 0;
    m.vehicle = u.vehicle != 0;
    m.aircraft = IsAircraftClass(u.unitClass);
    m.computer = IsComputerSide(u.side);
    m.watchCharges = m.computer && !IsEngineerUnit(unit);
    // The side is checked first because it indexes the mission array.
    m.defending = u.side < 2 && gScenario.mission[u.side] == kMissionDefend;
    m.exempt = kTerrainPenaltyExemptClasses.Has(u.unitClass);
    m.swimmerOnly = u.swimSpeed > 0 && u.speed == 0;
    m.winter = gScenario.season == kSeasonWinter;
    if (m.valid) {
        m.clear = m.hover ? 2 : kClear[m.moveClass];
        m.field = m.hover ? 2 : kField[m.moveClass];
        m.trees = kTrees[m.moveClass];
        // Stays 0 for the air column; the inline part takes 0 as "no road price" and asks the full
        // rules.
        m.road = m.hover ? 1 : kRoad[m.moveClass];
    }
    return m;
}

int16_t MoveCost(int16_t x, int16_t y, int16_t unit, int16_t actualMove) {
    return MoveCostFor(MoveCostUnitOf(unit), x, y, actualMove);
}

int16_t MoveCostRuled(const MoveCostUnit& m, int16_t x, int16_t y, int16_t actualMove) {
    if (!m.valid || !IsInHexTables(x, y)) return kImpassable;
    const int idx = HexIndex(x, y);
    // The guards of MoveCostFor are repeated because this function can also be called directly.
    // With gMaxY at 40, rows 1 to 38 are open.
    if (gTerrain[idx] == 0 || gTerrain[idx] == kNoTile || y < 1 || y > gMaxY - 2) return kImpassable;
    int32_t occ = gHexOccupancy[idx];
    // Three units cost the computer 3, four cost 4 * 4 + 6 = 22. MoveCostFor holds the same
    // formula and must keep step with it.
    if (m.computer && occ >= 4) occ = 4 * occ + 6;
    return FullMoveCost(m, x, y, actualMove, idx, occ);
}

bool KnownChargeForSearch(int16_t side, int16_t x, int16_t y, int idx) {
    return KnownChargeAt(side, x, y, idx);
}

namespace {

// Expects a valid m, an idx that belongs to (x, y), and occ already scaled for the computer.
// Values that change during a turn, such as movesUsed, are read from the live record and not from
// m.
int16_t FullMoveCost(const MoveCostUnit& m, int16_t x, int16_t y, int16_t actualMove, int idx, int32_t occ) {
    const UnitRecord& u = gUnit[m.unit];
    const int mc = m.moveClass;
    const HexRecord& hex = gBlock[idx];
    const uint32_t f = hex.flags;
    const int cls = m.unitClass;
    const bool hover = m.hover;
    const bool flying = m.flying;
    int32_t s = 0;
    // 2. Dragon's teeth stop everything but foot and flying units, and the hovercraft.
    if (gDragon[idx] && ((mc != kMoveFoot && !flying) || hover)) return kImpassable;
    // 3. Wire.
    const bool wire = gWire[idx] != 0;
    if (wire && !flying) {
        switch (mc) {
        case kMoveWheeled:
            s = 60;
            break;
        case kMoveWheeledArmoured:
            s = u.loadWeight < 15 ? 40 : 30;
            break;
        case kMoveTracked:
            // Heavier vehicles pay less: weight 14 pays 25, weight 20 pays 15, weight 30 pays 10.
            s = u.loadWeight < 15 ? 25 : u.loadWeight < 25 ? 15 : 10;
            break;
        case kMoveFoot:
            s = 24;
            break;
        default:
            break;
        }
        if (cls == kClassHalftrack) s += 5;
    }
    // 4. The computer steers clear of the charges it knows of, except with its engineers.
    if (m.watchCharges && KnownChargeAt(m.side, x, y, idx)) s += 20;
    // 5., 6. Wire turns some classes back and slows foot soldiers by their training.
    if (wire && kRefuseWireClasses.Has(cls)) return kImpassable;
    // Assigns rather than adds, so the 24 from the switch gives way to 4 or 12: a squad on open
    // ground pays 2 + 12 = 14.
    if (wire && mc == kMoveFoot && !flying) s = kCommandoClasses.Has(cls) ? 4 : 12;
    // 7. Aircraft.
    if (m.aircraft) return 1;
    // 8. Known mines; a defender knows every field.
    if ((gMineDetect[idx] == 1 || (m.defending && gMine[idx] != 0)) && !hover) return Result(occ + s + 10);
    // 9. Swimmers on water.
    const int16_t terId = gTerId[idx];
    const bool water = (f & kHexWater) != 0;
    if ((water || terId == kRiverWaterId) && u.swimSpeed > 0) {
        if (f & (kBridgeFlags | kHexRoad | kHexPavedRoad)) {
            int32_t c = occ + s + 1;
            if (f & kHexHole) c += 1;
            // A boat or hovercraft meeting a holed bridge pays 1 + 1 + 6 = 8, where an amphibian
            // pays 2.
            if (mc == kMoveBoat || mc == kMoveAssaultBoat || hover) c += 6;
            return Result(c);
        }
        if (hover) return Result(occ + 1);
        // Water is cheap until the points used reach the swim speed: with speed 8, the price is 1
        // after 7 points and 9 after 8.
        return Result(u.movesUsed < u.swimSpeed ? occ + s + 1 : occ + s + 9);
    }
    // 10. Rice paddies.
    if (terId >= kPaddyFirstId && terId <= kPaddyLastId) {
        if (hover) return Result(occ + s + 1);
        if (u.swimSpeed == 0) return Result(occ + s + 5);
        return Result(u.movesUsed < u.swimSpeed ? occ + s + 2 : occ + s + 5);
    }
    // 11.1 Trees.
    const bool trees = (f & kHexTrees) != 0;
    // Tested ahead of the road rules, so a road through trees does not let a hovercraft in.
    if (trees && hover) return kImpassable;
    const bool winter = m.winter;
    // 11.2 Road-type hexes: trees do not count there.
    if (f & kRoadTypeFlags) {
        // A railway alone sets no base here. It stays 0 and falls through to the ground rules,
        // unless a hole raises it.
        int32_t b = 0;
        if (f & kHexRoad)
            b = kRoad[mc];
        else if (f & kHexPavedRoad)
            b = kPavedRoad[mc];
        else if (f & kHexTramline)
            b = kPavedRoad[mc];
        else if (f & kHexWoodBridge)
            b = kWoodBridge[mc];
        else if (f & kHexStoneBridge)
            b = kStoneBridge[mc];
        else if (f & kHexPavedGround)
            b = kStoneBridge[mc];
        // A building replaces the road price: a truck pays 18 there, not 1.
        if (f & kHexBuilding)
            b = kStoneBuilding[mc];
        else if (f & kHexWoodenBuilding)
            b = kWoodenBuilding[mc];
        if (hover) {
            if (f & (kHexBuilding | kHexWoodenBuilding)) return kImpassable;
            b = 1;
        }
        if (f & kHexHole) b += 1;
        if (b > 0) {
            if (f & kHexSlope) {
                int fx = gLoc[m.unit].x, fy = gLoc[m.unit].y;
                // A radius flood plans from hexes the unit has not reached, so the climb is
                // measured from the flood's hex; a real step uses the unit's own.
                if (gCostFromHex.active && actualMove == 0) fx = gCostFromHex.x, fy = gCostFromHex.y;
                if (IsInHexTables(fx, fy) && gBlock[HexIndex(fx, fy)].elevation < hex.elevation)
                    b += hover ? 4 : 1;
            }
            if (f & kHexRailway) b += u.vehicle ? 2 : 1;
            // Judged after slope and rails, so a road price already raised to 4 gets no winter
            // point.
            if (winter && b < 4 && !hover) b += 1;
            return Result(b + occ + s);
        }
    }
    const bool foot = mc == kMoveFoot;
    const bool wheels = kWheelsAndAnimalClasses.Has(cls);
    const bool vehicleLike = u.vehicle != 0 || wheels;
    // 11.3 Impassable ground: roads and rails still lead through it.
    const bool impassable = (f & kHexImpassable) != 0;
    if (impassable && !flying) {
        if (hover) return kImpassable;
        // Mostly reached by a bare railway, since a road or bridge with a base price has returned
        // already.
        if (f & (kHexRailway | kHexTramline | kHexRoad | kHexPavedRoad | kBridgeFlags))
            return Result((f & kHexHole) ? s + 20 : s + 3);
        if (!foot || kNoImpassableFootClasses.Has(cls)) return kImpassable;
        if (kBicycleAndPackClasses.Has(cls)) return Result(s + 20);
    }
    // 11.4 Water for units that do not swim; deep water is planned across only with a boat.
    if (water && u.swimSpeed == 0) {
        if (hover) return Result(occ + s + 1);
        if (hex.elevation >= -1) return Result(occ + s + 9);
        // A boat carrier that is planning goes on to the ground cost below; the real step is
        // refused.
        if (!(u.carriesBoat && actualMove == 0)) return kImpassable;
    }
    // 11.5 A unit that only swims plans no land hex cheaply.
    if (u.swimSpeed > 0 && u.speed == 0 && !water && actualMove == 0) return Result(occ + s + 5);
    // 11.6 The terrain cost.
    int32_t t;
    // The first match wins: a hex flagged both rough and field is priced as rough.
    if (f & kHexRough) {
        t = hover ? 6 : kRough[mc];
    } else if (f & kHexHedgerow) {
        if (hover) return kImpassable;
        // A truck pays 11 + 12 = 23, a tank 5 + 6 = 11.
        if (foot)
            t = kRough[mc] + 2;
        else if (mc == kMoveWheeled || wheels)
            t = kRough[mc] + 12;
        else if (mc == kMoveWheeledArmoured)
            t = kRough[mc] + 9;
        else
            t = kRough[mc] + 6;
    } else if (f & kHexBuilding) {
        if (hover) return kImpassable;
        t = kStoneBuilding[mc];
    } else if (f & kHexWoodenBuilding) {
        if (hover) return kImpassable;
        t = kWoodenBuilding[mc];
    } else if (f & kHexStream) {
        if (hover) {
            t = 4;
        } else if (IsFrozenWinter()) {
            // Ice over a bed deeper than -1 costs one point more than open ground.
            t = kClear[mc] + (hex.elevation < -1 ? 1 : 0);
        } else {
            t = kStream[mc];
            // A ford halves the row, but never below 2: a tank pays 18 / 2 = 9, while an
            // amphibian's 3 / 2 = 1 becomes 2.
            if (hex.elevation == -1) {
                t /= 2;
                if (t < 2) t = 2;
            }
        }
    } else if (terId == kThickIceTerrainId) {
        t = hover ? 4 : kClear[mc] + 1;
    } else if (f & kHexSwamp) {
        t = hover ? 2 : kSwamp[mc];
    } else if (f & kHexVolcanicSand) {
        t = hover ? 2 : kStream[mc];
    } else if (f & kHexMud) {
        if (hover)
            t = 2;
        else if (foot)
            t = kSwamp[mc] + 1;
        else if (mc == kMoveWheeled || wheels)
            t = kSwamp[mc] + 18;
        else if (mc == kMoveWheeledArmoured || cls == kClassSnowVehicle)
            t = kSwamp[mc] + 12;
        else
            t = kSwamp[mc] + 8;
    } else if (f & kHexTrench) {
        // Infantry pays 3 + 1, a tank 5 + 13.
        t = kRough[mc] + (foot && !wheels ? 1 : 13);
        if (hover) t += 12;
    } else if (f & kHexField) {
        t = hover ? 2 : kField[mc];
    } else if (!impassable) {
        t = hover ? 2 : kClear[mc];
    } else {
        // Reached by foot units that rule 11.3 let pass, at 3 + 3 = 6 or 4 for commandos, and by
        // flying units.
        t = kRough[mc] + (kCommandoClasses.Has(cls) ? 1 : 3);
    }
    // 11.7 Additions, in this order.
    if (f & kHexSlope) {
        // Measured from the unit's own hex even during a flood, unlike the road branch.
        const int ux = gLoc[m.unit].x, uy = gLoc[m.unit].y;
        if (IsInHexTables(ux, uy) && gBlock[HexIndex(ux, uy)].elevation < hex.elevation) t += hover ? 4 : 1;
    }
    if (f & kHexSoftSand) {
        if (hover) {
            t += 1;
        } else {
            // These add up: a truck is vehicle-like and wheeled, so it pays 3 + 3 + 1 = 7.
            if (vehicleLike) t += 3;
            if (foot || mc == kMoveWheeled || wheels) t += 1;
            if (cls == 172 || cls == 179) t += 1;
        }
    }
    const bool exempt = m.exempt;
    if (trees) t += kTrees[mc]; // the hovercraft was turned back above
    // Looks at the sum so far: infantry in trees goes from 3 to 4, while a price of 4 or more
    // stays as it is.
    if (winter && t < 4 && !hover && !(f & (kHexGrass | kHexWinterGrass)) && !exempt) t += 1;
    if (f & kHexSnowdrifts) {
        t += 1;
        // Exempt classes are spared these 2 points but still pay the 1 above.
        if (vehicleLike && !exempt) t += 2;
    }
    if (f & kHexHole) t += hover ? 2 : 1;
    // 11.8 The hovercraft takes no surcharge at all.
    if (hover && s > 0) return kImpassable;
    return Result(t + occ + s);
}

} // namespace
