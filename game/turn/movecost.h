// The one rule book of movement: the points a unit spends to enter a hex, by terrain, features,
// obstacles, weather, crowding and the unit's class. The move step, the path search, the movement
// radius, the retreat direction and the computer player all ask it.
#pragma once

#include <cstdint>

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/special.h"

// The hex a movement radius flood steps from; the slope rule of road hexes reads it while active.
struct CostFromHex {
    uint8_t active;
    int16_t x;
    int16_t y;
};
extern CostFromHex gCostFromHex;

// The movement points the unit spends to enter (x, y), or kImpassable (19999) when it cannot enter
// it at all; every result at or above kImpassable is given as kImpassable exactly. actualMove is 1
// when the move step asks for the hex it is about to enter, 0 when a search or display plans.
int16_t MoveCost(int16_t x, int16_t y, int16_t unit, int16_t actualMove);

// The unit's part of the cost rules, taken once for a search that asks for many hexes: its class
// and move class groups, its side's play and mission, and the season.
struct MoveCostUnit {
    int16_t unit = -1;
    bool valid = false; // a unit index with a move class of the tables
    uint8_t moveClass = 0, unitClass = 0, side = 0;
    bool hover = false, flying = false, vehicle = false, aircraft = false;
    bool computer = false;     // the computer plays its side
    bool watchCharges = false; // ... and it is no engineer: known charges cost it 20
    bool defending = false;    // its side defends: every mined hex counts as known
    bool exempt = false;       // ski troops and the snow vehicle
    bool swimmerOnly = false;  // a swim speed but no speed on land
    bool winter = false;
    int16_t clear = 0; // its cost of open ground
    int16_t field = 0; // of a field
    int16_t trees = 0; // added for trees
    int16_t road = 0;  // of a road
};
MoveCostUnit MoveCostUnitOf(int16_t unit);
// MoveCost for a unit taken with MoveCostUnitOf; the unit's record, its hex and the map are read as
// they stand at the call. Inline for the searches' inner loops.
inline int16_t MoveCostFor(const MoveCostUnit& m, int16_t x, int16_t y, int16_t actualMove);

// 1 when a demolition charge (class 134) in use stands on the hex and belongs to the side or is
// not hidden from it.
int16_t IsKnownChargeAt(int16_t side, int16_t x, int16_t y);
// 1 for ski troops and the snow vehicle (classes 162..169), who pay no winter penalties.
int16_t IsTerrainPenaltyExempt(int16_t unit);
// True when the computer plays the side (gCompSide is the side, or 3 for both).
bool IsComputerSide(int side);

// While one lives, MoveCost answers the known-charge test of the side from a map of the charges
// taken when it was made, instead of a scan of every unit per call. A search makes one for the
// side of the unit it plans for; nothing may move a charge while it lives.
class KnownChargeScope {
  public:
    explicit KnownChargeScope(int16_t side);
    ~KnownChargeScope();
    KnownChargeScope(const KnownChargeScope&) = delete;
    KnownChargeScope& operator=(const KnownChargeScope&) = delete;

  private:
    int16_t previous_;
    int16_t side_;
};

// ---- the inline part of the cost: open ground, fields, trees and roads ----

// Every feature flag a rule of the cost looks at; a hex with none of them is plain ground (the
// winter rule's grass and clear flags are read on plain ground too).
inline constexpr uint32_t kRuledHexFlags =
    kHexField | kHexSlope | kHexTrees | kHexStream | kHexBuilding | kHexWoodenBuilding | kHexRoad |
    kHexPavedRoad | kHexWoodBridge | kHexStoneBridge | kHexSwamp | kHexWater | kHexRough | kHexHole |
    kHexMud | kHexHedgerow | kHexSnowdrifts | kHexSoftSand | kHexTrench | kHexVolcanicSand | kHexPavedGround |
    kHexRailway | kHexTramline | kHexImpassable;
// The ruled flags the inline part takes itself.
inline constexpr uint32_t kCommonHexFlags = kHexField | kHexTrees | kHexRoad;
inline constexpr int16_t kRiverWaterTerrainId = 40;
inline constexpr int16_t kPaddyFirstTerrainId = 230;
inline constexpr int16_t kPaddyLastTerrainId = 245;

// The whole rule book, for every hex the inline part does not take.
int16_t MoveCostRuled(const MoveCostUnit& m, int16_t x, int16_t y, int16_t actualMove);
// The known-charge test of MoveCost, from a search's map when one is held for the side.
bool KnownChargeForSearch(int16_t side, int16_t x, int16_t y, int idx);

inline int16_t MoveCostFor(const MoveCostUnit& m, int16_t x, int16_t y, int16_t actualMove) {
    // Nothing outside the tables or without a unit can be entered.
    if (!m.valid || !IsInHexTables(x, y)) return kImpassable;
    const int idx = HexIndex(x, y);
    // No base terrain, or the top and bottom rows (the outer columns stay open: units leave there).
    const int16_t tile = gTerrain[idx];
    if (tile == 0 || tile == kNoTile || y < 1 || y > gMaxY - 2) return kImpassable;
    const uint32_t f = gBlock[idx].flags;
    const int16_t terId = gTerId[idx];
    if ((f & kRuledHexFlags & ~kCommonHexFlags) ||
        (gDragon[idx] | gWire[idx] | gMine[idx] | gMineDetect[idx]) || terId == kRiverWaterTerrainId ||
        terId == kThickIceTerrainId || (terId >= kPaddyFirstTerrainId && terId <= kPaddyLastTerrainId))
        return MoveCostRuled(m, x, y, actualMove);
    // Open ground, fields, trees and plain roads, by far the most common hexes, take only the rules
    // that can apply to them, in the same order: crowding, the charge surcharge, aircraft, trees that
    // stop a hovercraft, the road table, swimmers planning over land, the field or clear table,
    // trees, and winter.
    int32_t occ = gHexOccupancy[idx];
    if (m.computer && occ >= 4) occ = 4 * occ + 6;
    const int32_t s = m.watchCharges && KnownChargeForSearch(m.side, x, y, idx) ? 20 : 0;
    if (m.aircraft) return 1;
    const bool trees = (f & kHexTrees) != 0;
    if (trees && m.hover) return kImpassable;
    int32_t cost;
    if ((f & kHexRoad) && m.road > 0) {
        int32_t b = m.road;
        if (m.winter && b < 4 && !m.hover) b += 1;
        cost = b + occ + s;
    } else if (f & kHexRoad) {
        return MoveCostRuled(m, x, y, actualMove); // no road table for the unit: the full rules
    } else {
        if (m.swimmerOnly && actualMove == 0) return int16_t(occ + s + 5);
        int32_t t = (f & kHexField) ? m.field : m.clear;
        if (trees) t += m.trees;
        if (m.winter && t < 4 && !m.hover && !(f & (kHexGrass | kHexWinterGrass)) && !m.exempt) t += 1;
        if (m.hover && s > 0) return kImpassable;
        cost = t + occ + s;
    }
    return int16_t(cost >= kImpassable ? kImpassable : cost);
}
