/*
 * Checks the movement prices with GoogleTest on a battle that ResetTurnBattle rebuilds for each
 * test. A large table pins single rules to exact numbers, and further tests cover the map border,
 * known charges and the exempt classes. Two tests compare different routes to the same answer: the
 * charge scan against the prepared map, and the inline pricing against the full rules. The last
 * group also covers two helpers of the searches, HexDirection and InsertOpenNode. Random layouts
 * use fixed seeds, so a failure can be repeated.
 */
#include "game/turn/movecost.h"

#include <gtest/gtest.h>

#include <functional>

#include "game/forces/mapobjects.h"
#include "game/shell/hexgeom.h"
#include "game/shell/openlist.h"
#include "game/turn/turnfixture.h"

namespace {

using namespace turntest;

constexpr int16_t kX = 21, kY = 20; // the hex priced; the unit stands on (20, 20)

// One row of the price table. setUp runs on a fresh battle and changes the unit or the target hex,
// so expected is the price with those changes alone. Rows that name no actualMove are priced as
// planning.
struct CostCase {
    const char* name;
    uint8_t unitClass;
    std::function<void(UnitRecord&, HexRecord&)> setUp;
    int16_t expected;
    int16_t actualMove = 0;
};

// Adds to the flags already set, so a row can combine features.
void Flags(HexRecord& h, uint32_t f) {
    h.flags |= f;
}

class MoveCostTest : public ::testing::Test {
  protected:
    // Globals hold the whole battle, so without this reset a test would inherit the units and
    // flags of the one before.
    void SetUp() override { ResetTurnBattle(); }
};

// The Part's edge cases and one case for each terrain rule, priced on an open summer map.
TEST_F(MoveCostTest, TableOfTerrainFeatureAndClassRules) {
    // The lambdas below capture this by reference, so it has to live as long as the table.
    const int idx = HexIndex(kX, kY);
    const CostCase cases[] = {
        // Aircraft pay 1 for everything, even impassable, mined or wired hexes.
        {"aircraft over a mined wired impassable hex", 44,
         [&](UnitRecord&, HexRecord& h) {
             // Each of these would stop or charge a ground unit; the aircraft rule returns 1
             // before mines, trees and impassable ground are looked at.
             Flags(h, kHexImpassable | kHexTrees);
             gWire[idx] = 1;
             gMine[idx] = gMineDetect[idx] = 1;
         },
         1},
        // Dragon's teeth: nothing for foot, impassable for vehicles and the hovercraft.
        {"infantry through dragon's teeth", 1, [&](UnitRecord&, HexRecord&) { gDragon[idx] = 1; }, 2},
        {"tank at dragon's teeth", 13, [&](UnitRecord&, HexRecord&) { gDragon[idx] = 1; }, kImpassable},
        {"hovercraft at dragon's teeth", 239, [&](UnitRecord&, HexRecord&) { gDragon[idx] = 1; }, kImpassable},
        // Wire: a commando pays 4 more than open ground, an ordinary squad 12 more.
        {"commando through wire", 83, [&](UnitRecord&, HexRecord&) { gWire[idx] = 1; }, 6},
        {"squad through wire", 1, [&](UnitRecord&, HexRecord&) { gWire[idx] = 1; }, 14},
        {"truck through wire", 27, [&](UnitRecord&, HexRecord&) { gWire[idx] = 1; }, 63},
        {"light halftrack through wire", 24, [&](UnitRecord&, HexRecord&) { gWire[idx] = 1; }, 32},
        {"tank of weight 20 through wire", 13,
         [&](UnitRecord& u, HexRecord&) {
             // Weights from 15 to 24 pay 15 for wire: 2 + 15 = 17.
             u.loadWeight = 20;
             gWire[idx] = 1;
         },
         17},
        {"tank of weight 30 through wire", 13,
         [&](UnitRecord& u, HexRecord&) {
             // From weight 25 the wire costs 10: 2 + 10 = 12.
             u.loadWeight = 30;
             gWire[idx] = 1;
         },
         12},
        {"cavalry at wire", 3, [&](UnitRecord&, HexRecord&) { gWire[idx] = 1; }, kImpassable},
        // Known mines cost 10 more and the terrain is not looked at; a defender knows every field.
        {"known mines in rough", 1,
         [&](UnitRecord&, HexRecord& h) {
             // The mine rule returns 0 + 0 + 10 before the ground is priced, so the 3 for rough
             // never joins in. gMineDetect is what makes the field known to an attacker.
             Flags(h, kHexRough);
             gMine[idx] = gMineDetect[idx] = 1;
         },
         10},
        {"defender at unknown mines", 1,
         [&](UnitRecord& u, HexRecord&) {
             // gMineDetect stays 0, so the 10 can come only from the side's defend mission. The
             // next row repeats it for side 0 and pays the plain 2.
             u.side = 1;
             gMine[idx] = 1;
         },
         10},
        {"attacker at unknown mines", 1, [&](UnitRecord&, HexRecord&) { gMine[idx] = 1; }, 2},
        {"hovercraft over known mines", 239, [&](UnitRecord&, HexRecord&) { gMine[idx] = gMineDetect[idx] = 1; }, 2},
        // Crowding: 4 units cost a computer side 22 extra, a human side 4.
        {"four units, human side", 1, [&](UnitRecord&, HexRecord&) { gHexOccupancy[idx] = 4; }, 6},
        {"four units, computer side", 1,
         [&](UnitRecord&, HexRecord&) {
             // From four units on, the computer counts 4 * 4 + 6 = 22, and open ground adds 2. The
             // human row above pays 4 + 2.
             gHexOccupancy[idx] = 4;
             gCompSide = 0;
         },
         24},
        {"three units, computer side", 1,
         [&](UnitRecord&, HexRecord&) {
             // One unit below the limit, so the count is taken as it is: 3 + 2 = 5. A gCompSide of
             // 3 gives both sides to the computer.
             gHexOccupancy[idx] = 3;
             gCompSide = 3;
         },
         5},
        // Hovercraft: cheap over water, swamp and paddies, barred by buildings, trees, hedgerows.
        {"hovercraft on water", 239,
         [&](UnitRecord& u, HexRecord& h) {
             // The swimmer rule needs a swim speed above 0. It comes before the rule on deep
             // water, so the elevation of -3 does not matter.
             u.swimSpeed = 10;
             h.elevation = -3;
             Flags(h, kHexWater);
         },
         1},
        {"hovercraft on swamp", 239, [&](UnitRecord&, HexRecord& h) { Flags(h, kHexSwamp); }, 2},
        {"hovercraft on a paddy", 239, [&](UnitRecord&, HexRecord&) { gTerId[idx] = 230; }, 1},
        {"hovercraft in a building", 239, [&](UnitRecord&, HexRecord& h) { Flags(h, kHexWoodenBuilding); }, kImpassable},
        {"hovercraft in trees", 239, [&](UnitRecord&, HexRecord& h) { Flags(h, kHexTrees); }, kImpassable},
        {"hovercraft at a hedgerow", 239, [&](UnitRecord&, HexRecord& h) { Flags(h, kHexHedgerow); }, kImpassable},
        {"hovercraft on rough", 239, [&](UnitRecord&, HexRecord& h) { Flags(h, kHexRough); }, 6},
        {"hovercraft on a trench", 239, [&](UnitRecord&, HexRecord& h) { Flags(h, kHexTrench); }, 34},
        {"hovercraft on a slope from below", 239,
         [&](UnitRecord&, HexRecord& h) {
             // The unit's hex lies lower, and a hovercraft pays 4 for the climb where others pay
             // 1: 2 + 4 = 6.
             Flags(h, kHexSlope);
             h.elevation = 10;
         },
         6},
        // Swimmers and boats.
        {"landing barge on land", 41, [&](UnitRecord&, HexRecord&) {}, kImpassable},
        {"landing barge on water", 41,
         [&](UnitRecord& u, HexRecord& h) {
             // The swimmer rule goes by the swim speed, not the move class; without it the boat
             // column would close the hex.
             u.swimSpeed = 8;
             h.elevation = -3;
             Flags(h, kHexWater);
         },
         1},
        {"landing barge on its last points", 41,
         [&](UnitRecord& u, HexRecord& h) {
             // 8 points used is no longer below a swim speed of 8, so the price jumps from 1 to 9.
             u.swimSpeed = 8;
             u.movesUsed = 8;
             Flags(h, kHexWater);
         },
         9},
        {"landing barge under a bridge", 41,
         [&](UnitRecord& u, HexRecord& h) {
             // 1 for the water, 1 for the hole and 6 for a boat at a bridge make 8.
             u.swimSpeed = 8;
             Flags(h, kHexWater | kHexWoodBridge | kHexHole);
         },
         8},
        {"amphibian at a bridge", 33,
         [&](UnitRecord& u, HexRecord& h) {
             // Only boats and hovercraft pay the extra 6 at a bridge, so an amphibian keeps the
             // price of 1.
             u.swimSpeed = 8;
             Flags(h, kHexWater | kHexStoneBridge);
         },
         1},
        {"infantry in shallow water", 1,
         [&](UnitRecord&, HexRecord& h) {
             // An elevation of -1 is the deepest water a unit without swim speed can wade, for a
             // flat 9.
             h.elevation = -1;
             Flags(h, kHexWater);
         },
         9},
        {"infantry at deep water", 1,
         [&](UnitRecord&, HexRecord& h) {
             // Below -1 and with no boat, the hex is closed for planning too.
             h.elevation = -3;
             Flags(h, kHexWater);
         },
         kImpassable},
        {"infantry with a raft plans across deep water", 1,
         [&](UnitRecord& u, HexRecord& h) {
             // With a boat the planner passes the water rule and takes the open ground price of 2.
             u.carriesBoat = 1;
             h.elevation = -3;
             Flags(h, kHexWater);
         },
         2},
        {"infantry with a raft steps into deep water", 1,
         [&](UnitRecord& u, HexRecord& h) {
             // The same hex as above, but the final 1 in this row asks for a real step, which is
             // refused.
             u.carriesBoat = 1;
             h.elevation = -3;
             Flags(h, kHexWater);
         },
         kImpassable, 1},
        {"a swimmer without speed plans over land", 33,
         [&](UnitRecord& u, HexRecord&) {
             // A flat 5 replaces the ground price and applies to planning alone. The hex is plain,
             // so the inline part answers through swimmerOnly.
             u.swimSpeed = 6;
             u.speed = 0;
         },
         5},
        {"tank in a paddy", 13, [&](UnitRecord&, HexRecord&) { gTerId[idx] = 240; }, 5},
        {"amphibian in a paddy", 33, [&](UnitRecord& u, HexRecord&) { u.swimSpeed = 6; gTerId[idx] = 240; }, 2},
        // Road-type hexes: trees do not count there; slope, rails and winter add to them.
        {"truck on a road in trees", 27, [&](UnitRecord&, HexRecord& h) { Flags(h, kHexRoad | kHexTrees); }, 1},
        {"truck on a road up a slope", 27,
         [&](UnitRecord&, HexRecord& h) {
             // The slope sends this road to the full rules: 1 for the road and 1 for climbing from
             // the lower hex.
             Flags(h, kHexRoad | kHexSlope);
             h.elevation = 10;
         },
         2},
        {"truck on a road in winter", 27,
         [&](UnitRecord&, HexRecord& h) {
             // A road price of 1 is below 4, so winter adds 1. This one stays in the inline part.
             Flags(h, kHexRoad);
             gScenario.season = kSeasonWinter;
         },
         2},
        {"truck on a road through a stone building", 27,
         [&](UnitRecord&, HexRecord& h) { Flags(h, kHexRoad | kHexBuilding); }, 18},
        {"truck on a railway alone", 27, [&](UnitRecord&, HexRecord& h) { Flags(h, kHexRailway); }, 3},
        {"truck on a railway with a hole", 27, [&](UnitRecord&, HexRecord& h) { Flags(h, kHexRailway | kHexHole); }, 3},
        {"infantry on a tramline", 1, [&](UnitRecord&, HexRecord& h) { Flags(h, kHexTramline); }, 1},
        {"hovercraft on a street", 239, [&](UnitRecord&, HexRecord& h) { Flags(h, kHexPavedGround); }, 1},
        // Impassable ground.
        {"infantry over impassable ground", 1, [&](UnitRecord&, HexRecord& h) { Flags(h, kHexImpassable); }, 6},
        {"commando over impassable ground", 83, [&](UnitRecord&, HexRecord& h) { Flags(h, kHexImpassable); }, 4},
        {"tank at impassable ground", 13, [&](UnitRecord&, HexRecord& h) { Flags(h, kHexImpassable); }, kImpassable},
        {"cavalry at impassable ground", 3, [&](UnitRecord&, HexRecord& h) { Flags(h, kHexImpassable); }, kImpassable},
        {"bicycles over impassable ground", 179, [&](UnitRecord&, HexRecord& h) { Flags(h, kHexImpassable); }, 20},
        {"tank on an impassable hex's railway", 13,
         [&](UnitRecord&, HexRecord& h) { Flags(h, kHexImpassable | kHexRailway); }, 3},
        // The bridge is a road-type hex: its rule comes before the impassable ground's.
        {"tank on an impassable hex's broken bridge", 13,
         [&](UnitRecord&, HexRecord& h) { Flags(h, kHexImpassable | kHexStoneBridge | kHexHole); }, 2},
        // Terrain costs by class.
        {"infantry in trees", 1, [&](UnitRecord&, HexRecord& h) { Flags(h, kHexTrees); }, 3},
        {"truck in trees", 27, [&](UnitRecord&, HexRecord& h) { Flags(h, kHexTrees); }, 9},
        {"truck in a stone building", 27, [&](UnitRecord&, HexRecord& h) { Flags(h, kHexBuilding); }, 18},
        {"infantry in a wooden building", 1, [&](UnitRecord&, HexRecord& h) { Flags(h, kHexWoodenBuilding); }, 3},
        {"tank on rough", 13, [&](UnitRecord&, HexRecord& h) { Flags(h, kHexRough); }, 5},
        {"infantry at a hedgerow", 1, [&](UnitRecord&, HexRecord& h) { Flags(h, kHexHedgerow); }, 5},
        {"truck at a hedgerow", 27, [&](UnitRecord&, HexRecord& h) { Flags(h, kHexHedgerow); }, 23},
        {"armoured car at a hedgerow", 11, [&](UnitRecord&, HexRecord& h) { Flags(h, kHexHedgerow); }, 17},
        {"tank at a hedgerow", 13, [&](UnitRecord&, HexRecord& h) { Flags(h, kHexHedgerow); }, 11},
        {"tank in a stream", 13, [&](UnitRecord&, HexRecord& h) { Flags(h, kHexStream); }, 18},
        {"tank at a ford", 13,
         [&](UnitRecord&, HexRecord& h) {
             // An elevation of exactly -1 makes the stream a ford, at half of 18.
             Flags(h, kHexStream);
             h.elevation = -1;
         },
         9},
        {"infantry at a ford", 1,
         [&](UnitRecord&, HexRecord& h) {
             // Half of the foot price of 6, still above the lower limit of 2.
             Flags(h, kHexStream);
             h.elevation = -1;
         },
         3},
        {"tank over a frozen ford", 13,
         [&](UnitRecord&, HexRecord& h) {
             // Month 1 freezes the stream, so the tank pays open ground at 2, and 1 for winter. At
             // -1 the extra point for depth does not apply.
             Flags(h, kHexStream);
             h.elevation = -1;
             gScenario.season = kSeasonWinter;
             gScenario.month = 1;
         },
         3},
        {"tank over a frozen deep stream", 13,
         [&](UnitRecord&, HexRecord& h) {
             // The grass flag holds back the winter point, so the 3 is 2 for the ice and 1 for the
             // depth. Without it the two points could not be told apart.
             Flags(h, kHexStream | kHexGrass);
             h.elevation = -2;
             gScenario.season = kSeasonWinter;
             gScenario.month = 2;
         },
         3},
        {"tank on thick ice", 13, [&](UnitRecord&, HexRecord&) { gTerId[idx] = kThickIceTerrainId; }, 3},
        {"tank in swamp", 13, [&](UnitRecord&, HexRecord& h) { Flags(h, kHexSwamp); }, 6},
        {"tank on volcanic sand", 13, [&](UnitRecord&, HexRecord& h) { Flags(h, kHexVolcanicSand); }, 18},
        {"infantry in mud", 1, [&](UnitRecord&, HexRecord& h) { Flags(h, kHexMud); }, 4},
        {"truck in mud", 27, [&](UnitRecord&, HexRecord& h) { Flags(h, kHexMud); }, 30},
        {"armoured car in mud", 11, [&](UnitRecord&, HexRecord& h) { Flags(h, kHexMud); }, 21},
        {"tank in mud", 13, [&](UnitRecord&, HexRecord& h) { Flags(h, kHexMud); }, 14},
        {"infantry in a trench", 1, [&](UnitRecord&, HexRecord& h) { Flags(h, kHexTrench); }, 4},
        {"tank at a trench", 13, [&](UnitRecord&, HexRecord& h) { Flags(h, kHexTrench); }, 18},
        {"truck in a field", 27, [&](UnitRecord&, HexRecord& h) { Flags(h, kHexField); }, 4},
        // Additions.
        {"infantry up a slope", 1,
         [&](UnitRecord&, HexRecord& h) {
             // 2 for open ground and 1 for the climb. The next row leaves both hexes level and
             // pays no extra.
             Flags(h, kHexSlope);
             h.elevation = 10;
         },
         3},
        {"infantry along a slope", 1, [&](UnitRecord&, HexRecord& h) { Flags(h, kHexSlope); }, 2},
        {"tank in soft sand", 13, [&](UnitRecord&, HexRecord& h) { Flags(h, kHexSoftSand); }, 5},
        {"infantry in soft sand", 1, [&](UnitRecord&, HexRecord& h) { Flags(h, kHexSoftSand); }, 3},
        {"truck in soft sand", 27, [&](UnitRecord&, HexRecord& h) { Flags(h, kHexSoftSand); }, 7},
        {"bicycles in soft sand", 179, [&](UnitRecord&, HexRecord& h) { Flags(h, kHexSoftSand); }, 4},
        {"infantry in winter", 1, [&](UnitRecord&, HexRecord&) { gScenario.season = kSeasonWinter; }, 3},
        {"infantry on winter grass", 1,
         [&](UnitRecord&, HexRecord& h) {
             // Grass cancels the winter point that the row above pays.
             Flags(h, kHexGrass);
             gScenario.season = kSeasonWinter;
         },
         2},
        {"ski troops in winter", 162, [&](UnitRecord&, HexRecord&) { gScenario.season = kSeasonWinter; }, 2},
        {"tank in snowdrifts", 13, [&](UnitRecord&, HexRecord& h) { Flags(h, kHexSnowdrifts); }, 5},
        {"ski troops in snowdrifts", 162, [&](UnitRecord&, HexRecord& h) { Flags(h, kHexSnowdrifts); }, 3},
        {"snow vehicle in snowdrifts", 167, [&](UnitRecord&, HexRecord& h) { Flags(h, kHexSnowdrifts); }, 3},
        {"infantry in a hole", 1, [&](UnitRecord&, HexRecord& h) { Flags(h, kHexHole); }, 3},
        {"hovercraft in a hole", 239, [&](UnitRecord&, HexRecord& h) { Flags(h, kHexHole); }, 4},
        // The map's border: top and bottom rows are closed, no base tile is closed.
        {"a hex without a base tile", 1, [&](UnitRecord&, HexRecord&) { gTerrain[idx] = 0; }, kImpassable},
    };
    // The name printed with each check tells which row failed; EXPECT lets the remaining rows run.
    for (const CostCase& c : cases) {
        // Reset per row, because the setups write to global maps and one row's wire or mines would
        // otherwise price the next.
        ResetTurnBattle();
        UnitRecord& u = PutUnit(0, 0, c.unitClass, 20, 20);
        // Called after the unit is placed, so that a row can override what PutUnit filled in.
        c.setUp(u, Hex(kX, kY));
        EXPECT_EQ(MoveCost(kX, kY, 0, c.actualMove), c.expected) << c.name;
    }
}

TEST_F(MoveCostTest, TopAndBottomRowsAreClosedTheOuterColumnsOpen) {
    // The prices below are asked for hexes far from the unit: MoveCost does not check that the
    // target is a neighbour.
    PutUnit(0, 0, 1, 20, 1);
    EXPECT_EQ(MoveCost(20, 0, 0, 0), kImpassable);
    EXPECT_EQ(MoveCost(20, int16_t(gMaxY - 1), 0, 0), kImpassable);
    // gMaxY - 2 is the last open row, so this and the line above fix the limit from both sides.
    EXPECT_EQ(MoveCost(20, int16_t(gMaxY - 2), 0, 0), 2);
    // The first and last columns have no such rule and cost the plain 2.
    EXPECT_EQ(MoveCost(0, 20, 0, 0), 2);
    EXPECT_EQ(MoveCost(int16_t(gMaxX - 1), 20, 0, 0), 2);
    // Nothing outside the tables or without a unit.
    EXPECT_EQ(MoveCost(-1, 20, 0, 0), kImpassable);
    // A bad unit index gives a snapshot with valid false, which closes every hex.
    EXPECT_EQ(MoveCost(20, 20, -1, 0), kImpassable);
    // Meant to lie beyond the unit slots, as -1 lies before them.
    EXPECT_EQ(MoveCost(20, 20, 1000, 0), kImpassable);
}

// The top and bottom rows are closed on every kind of ground, and the rows next to them are open:
// on plain ground as in rough, swamp or a stone building (a foot unit pays 2, 3, 3, 3), by the
// inline part and by the whole rule book alike.
TEST_F(MoveCostTest, TopAndBottomRowsAreClosedOnEveryKindOfGround) {
    struct Ground {
        const char* name;
        uint32_t flags;
        int16_t cost;
    } grounds[] = {{"open", 0, 2},
                   {"rough", kHexRough, 3},
                   {"swamp", kHexSwamp, 3},
                   {"stone building", kHexBuilding, 3}};
    // One foot unit serves all grounds, since its position plays no part in these prices.
    PutUnit(0, 0, 1, 20, 20);
    for (const Ground& g : grounds) {
        // Two closed rows and the open row next to each, so a limit that is off by one fails on
        // either edge.
        const struct {
            int16_t y, want;
        } rows[] = {
            {0, kImpassable}, {1, g.cost}, {int16_t(gMaxY - 2), g.cost}, {int16_t(gMaxY - 1), kImpassable}};
        for (const auto& r : rows) {
            // Assigned, not added, so the ground of the previous round does not linger.
            Hex(20, r.y).flags = g.flags;
            EXPECT_EQ(MoveCost(20, r.y, 0, 0), r.want) << g.name << " on row " << r.y;
            // None of these grounds has a rule that depends on actualMove, so a real step must
            // cost the same.
            EXPECT_EQ(MoveCost(20, r.y, 0, 1), r.want) << g.name << " on row " << r.y << ", moving";
            // Called directly because MoveCostFor prices open ground itself and would never reach
            // the full rules there.
            EXPECT_EQ(MoveCostRuled(MoveCostUnitOf(0), 20, r.y, 0), r.want)
                << g.name << " on row " << r.y << ", by the whole rule book";
        }
    }
}

// A computer side pays 20 more where it knows of a charge, own or spotted; its engineers do not,
// and a hovercraft cannot take the surcharge at all.
TEST_F(MoveCostTest, KnownChargesForTheComputerSide) {
    // Side 0 must belong to the computer, or the charge test is not made at all.
    gCompSide = 0;
    PutUnit(0, 0, 13, 20, 20);
    PutUnit(1, 1, kClassDemolition, kX, kY);
    // An enemy charge that is hidden must not leak into the computer's prices.
    gLoc[1].hidden = 1;
    EXPECT_EQ(IsKnownChargeAt(0, kX, kY), 0);
    EXPECT_EQ(MoveCost(kX, kY, 0, 0), 2); // hidden from side 0
    gLoc[1].hidden = 0;
    EXPECT_EQ(IsKnownChargeAt(0, kX, kY), 1);
    // 2 for open ground and 20 for the charge.
    EXPECT_EQ(MoveCost(kX, kY, 0, 0), 22);
    PutUnit(2, 0, 37, 20, 21); // engineer tank
    // IsEngineerUnit clears watchCharges in the snapshot, so the same hex costs the engineers its
    // plain price.
    EXPECT_EQ(MoveCost(kX, kY, 2, 0), 2);
    PutUnit(3, 0, 239, 20, 22);
    // For a hovercraft any surcharge above 0 closes the hex instead of adding to the price.
    EXPECT_EQ(MoveCost(kX, kY, 3, 0), kImpassable);
    // An own charge is known even while hidden.
    PutUnit(4, 0, kClassDemolition, 25, 25);
    // Shows that the side is tested apart from the hidden mark: the owner counts its charge either
    // way.
    gLoc[4].hidden = 1;
    EXPECT_EQ(MoveCost(25, 25, 0, 0), 22);
    // A human side never pays for charges.
    gCompSide = 1;
    // The spotted charge is still there, but side 0 is now played by a human.
    EXPECT_EQ(MoveCost(kX, kY, 0, 0), 2);
}

// The per-search map of known charges, and the scan of each hex's units kept by hex, give the same
// answers as the scan of every slot.
TEST_F(MoveCostTest, KnownChargeMapAgreesWithTheScan) {
    // A fixed seed gives the same layout on each run.
    SeedRandom(11);
    // The charges fall on columns and rows 1 to 38, the same area the loops below price.
    for (int16_t c = 0; c < 60; ++c) {
        PutUnit(c, int16_t(RandomBelow(2)), kClassDemolition, int16_t(1 + RandomBelow(38)),
                int16_t(1 + RandomBelow(38)));
        gLoc[c].hidden = uint8_t(RandomBelow(2));
        // About one in five slots is freed after it was filled. All three methods must skip these,
        // whatever their side or hidden mark.
        if (RandomBelow(5) == 0) gUnit[c].inUse = 0;
    }
    // One tank for each side, neither an engineer, so both feel the surcharge.
    PutUnit(70, 0, 13, 20, 20);
    PutUnit(71, 1, 13, 20, 21);
    // 3 turns on the charge rule for both sides in one run.
    gCompSide = 3;
    for (int16_t side : {0, 1}) {
        const int16_t unit = side == 0 ? 70 : 71;
        // The baseline is taken while no scope lives, so each price comes from IsKnownChargeAt.
        std::vector<int16_t> scanned;
        for (int16_t x = 1; x < 39; ++x)
            for (int16_t y = 1; y < 39; ++y)
                scanned.push_back(MoveCost(x, y, unit, 0));
        {
            // Confined to its own block, so that it has ended before the charge map is tested.
            UnitsByHexScope byHex; // the scan walks each hex's units
            // Follows the baseline in the order it was filled; the loops must run x outside and y
            // inside, as above.
            size_t k = 0;
            for (int16_t x = 1; x < 39; ++x)
                for (int16_t y = 1; y < 39; ++y)
                    ASSERT_EQ(MoveCost(x, y, unit, 0), scanned[k++])
                        << x << "," << y << " by hex, side " << side;
        }
        // Made after the charges are in place, since the map is not updated later. It ends with
        // this round, so the next side's baseline is scanned again.
        KnownChargeScope scope(side);
        size_t k = 0;
        for (int16_t x = 1; x < 39; ++x)
            for (int16_t y = 1; y < 39; ++y)
                ASSERT_EQ(MoveCost(x, y, unit, 0), scanned[k++]) << x << "," << y << " side " << side;
    }
}

TEST_F(MoveCostTest, TerrainPenaltyExemptClasses) {
    // Runs two classes past each end of 162..169, so a limit that is off by one shows.
    for (int c = 160; c <= 171; ++c) {
        PutUnit(0, 0, uint8_t(c));
        EXPECT_EQ(IsTerrainPenaltyExempt(0), c >= 162 && c <= 169 ? 1 : 0) << c;
    }
    // A bad index answers 0 instead of reading outside the unit table.
    EXPECT_EQ(IsTerrainPenaltyExempt(-1), 0);
}

// The direction toward a hex: a neighbour gives its own direction, a hex straight above or below
// gives 4 or 2 (d is 3 when x0 >= x1), a flat line east or west, a steep one the diagonal.
TEST_F(MoveCostTest, HexDirectionTowardAHex) {
    // Tries an even and an odd row.
    for (int16_t y0 : {10, 11})
        for (int16_t d = 0; d < 6; ++d) {
            int16_t x, y;
            // One step out in direction d must be read back as d.
            HexStep(d, 1, 10, y0, x, y);
            EXPECT_EQ(HexDirection(10, y0, x, y), d) << "row " << y0;
        }
    // Straight up or down has no sideways part. The expected 4 and 2 are diagonals on the side of
    // direction 3.
    EXPECT_EQ(HexDirection(10, 10, 10, 4), 4);
    EXPECT_EQ(HexDirection(10, 10, 10, 16), 2);
    // 10 across and 1 down: 0.67 x 10 = 6.7 is not below 1, so the line counts as flat.
    EXPECT_EQ(HexDirection(10, 10, 20, 11), 0);
    EXPECT_EQ(HexDirection(10, 10, 2, 12), 3);
    // 3 across and 7 up: 2.01 is below 7, so the line counts as steep and the diagonal is taken.
    EXPECT_EQ(HexDirection(10, 10, 13, 3), 5);
    EXPECT_EQ(HexDirection(10, 10, 13, 17), 1);
    EXPECT_EQ(HexDirection(10, 10, 7, 17), 2);
    // 0.67 x 3 = 2.01 is not below 2: still east.
    EXPECT_EQ(HexDirection(10, 10, 13, 8), 0);
}

// The open list of the force rules' searches: a node goes before the older nodes of its key.
TEST_F(MoveCostTest, InsertOpenNodeKeepsKeyOrderNewestFirstAmongEquals) {
    // Eight places for five nodes, so the insertions have room to shift the list.
    OpenNode list[8] = {};
    int16_t n = 0;
    // The function returns the new length, which has to be passed to the next call.
    n = InsertOpenNode(1, 0, 0, n, 5, list);
    n = InsertOpenNode(2, 0, 0, n, 3, list);
    n = InsertOpenNode(3, 0, 0, n, 5, list);
    n = InsertOpenNode(4, 0, 0, n, 9, list);
    n = InsertOpenNode(5, 0, 0, n, 3, list);
    // ASSERT stops here on a wrong count, before entries that were never filled are compared.
    ASSERT_EQ(n, 5);
    // The list grows as 1, then 2 1, then 2 3 1, then 2 3 1 4, and last 5 2 3 1 4: node 5 goes
    // before node 2 of the same key 3, as node 3 went before node 1.
    const int16_t order[5] = {5, 2, 3, 1, 4};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(list[i].x, order[i]) << i;
}

} // namespace

namespace {

// The inline part (open ground, fields, trees, roads) gives what the full rules give, for every
// class and move class, both seasons, crowds, charges, both players and swimmers.
TEST_F(MoveCostTest, TheInlinePartAgreesWithTheFullRules) {
    // None of these flags makes MoveCostFor hand the hex over, so the inline code is really
    // tested. Grass matters only to the winter point; tall grass and dug-in marks must change
    // nothing.
    const uint32_t kinds[] = {0,
                              kHexField,
                              kHexTrees,
                              kHexField | kHexTrees,
                              kHexRoad,
                              kHexRoad | kHexTrees,
                              kHexRoad | kHexField,
                              kHexGrass,
                              kHexWinterGrass | kHexTrees,
                              kHexTallGrass | kHexField,
                              kHexDugIn};
    SeedRandom(21);
    int compared = 0;
    for (int cls = 0; cls < 256; ++cls) {
        ResetTurnBattle();
        // Every third class is priced in winter.
        gScenario.season = cls % 3 == 0 ? kSeasonWinter : kSeasonSummer;
        // 0 and 1 give one side to the computer, 2 neither and 3 both.
        gCompSide = uint16_t(cls % 4);
        UnitRecord& u = PutUnit(0, int16_t(cls % 2), uint8_t(cls), 20, 20);
        // Pairs classes with move classes they may not normally have, since the snapshot keeps the
        // two apart.
        if (cls % 5 == 0) u.moveClass = uint8_t(cls % 8); // an OOB override
        if (cls % 7 == 0) {
            u.swimSpeed = 4;
            // Multiples of 14 get no land speed and so become swimmers only; the odd multiples of
            // 7 keep both speeds.
            u.speed = cls % 14 == 0 ? 0 : 6;
        }
        // Placed inside the priced square, so that the charge surcharge takes part.
        PutUnit(1, 1, kClassDemolition, 22, 22);
        // Taken after the overrides above, because the snapshot does not follow later changes to
        // the record.
        const MoveCostUnit m = MoveCostUnitOf(0);
        for (int16_t x = 15; x < 30; ++x)
            for (int16_t y = 15; y < 30; ++y) {
                Hex(x, y).flags = kinds[RandomBelow(int16_t(std::size(kinds)))];
                // 0 to 6 units, on both sides of the computer's crowding limit of 4.
                gHexOccupancy[HexIndex(x, y)] = uint8_t(RandomBelow(7));
                // Planning and real steps differ for units that only swim.
                for (int16_t actual : {0, 1}) {
                    ASSERT_EQ(MoveCostFor(m, x, y, actual), MoveCostRuled(m, x, y, actual))
                        << "class " << cls << " flags " << Hex(x, y).flags << " at " << x << "," << y;
                    ++compared;
                }
            }
    }
    // 256 classes x 225 hexes x 2 modes make 115200 comparisons; the check catches loops that were
    // cut short.
    EXPECT_GT(compared, 100000);
}

} // namespace
