// The events of a move step: bogging, collapsing buildings, wire, boats and dust.
#include <gtest/gtest.h>

#include <cmath>

#include "game/common/typerecords.h"
#include "game/forces/oobfixture.h"
#include "game/forces/unitcreate.h"
#include "game/shell/hexgeom.h"
#include "game/turn/movestep.h"
#include "game/turn/turnclasses.h"
#include "game/turn/turnfixture.h"

namespace {

using namespace turntest;

bool At(int16_t unit, int16_t x, int16_t y) {
    return gLoc[unit].x == x && gLoc[unit].y == y;
}

// Side 0's nation file with the raft (246) and the barge (247) the boat launches create.
void WriteBoatEntries() {
    auto img = BlankOobImage();
    OobUnitEntry raft = MakeUnit("Raft", kClassAssaultBoat, 10);
    raft.liftCapacity = 20;
    raft.swimSpeed = 4;
    raft.crew = 2;
    PutOobUnit(img.data(), 246, raft);
    OobUnitEntry barge = MakeUnit("Barge", kClassLandingBarge, 10);
    barge.liftCapacity = 250;
    barge.swimSpeed = 6;
    barge.crew = 4;
    PutOobUnit(img.data(), 247, barge);
    WriteNationFile(10, img);
}

// The share of n trials in which `once` returns true. The trials draw from one stream seeded
// once, whatever a trial's set-up does to the generator.
template <typename F> double Frequency(int n, uint32_t seed, F once) {
    SeedRandom(seed);
    uint64_t state = RandomState();
    int hits = 0;
    for (int i = 0; i < n; ++i) {
        const bool hit = once([&] { SetRandomState(state); });
        state = RandomState();
        hits += hit ? 1 : 0;
    }
    return double(hits) / n;
}

class MoveEventsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetTurnBattle();
        gPref.PREF_BREAK = 1;
    }
    // A medium tank of size 10 and experience 50 that has come 4 hexes steps onto (21, 20); true
    // when it bogged there.
    static bool TankBogs(uint8_t status) {
        UnitRecord& u = gUnit[0];
        PlaceObject(0, 20, 20);
        u.speed = 10;
        u.swimSpeed = 0;
        u.movesUsed = 0;
        u.hexesMoved = 4;
        u.moveDirection = 9;
        u.status = status;
        if (MoveUnitOneHex(21, 20, 0, 2, 0, 1, 0) != 1) ADD_FAILURE() << "no step";
        return u.speed == 0;
    }
};

// Mud for a tank of size 10 on its fifth hex: base (10 + 5 + 7) x 100 = 2200. The crew makes it
// 3300 (a draw above 50: 49 in 100), 1100 (then a draw below 5: 5 in 100) or stays. Mud x 1.3 and
// again x 1.33 give 5705, 1901 and 3803, chances 90, 31 and 63 (a roll below the chance bogs).
// Routed x 1.75 first: 9984, 3327, 6656: 90, 55, 90. The computer's ready units take x 0.15
// (855, 285, 570: 14, 4, 9) and escape 80 in 100 of the bogs they roll.
TEST_F(MoveEventsTest, BogFrequenciesByCrewStatusAndThePlayer) {
    struct Case {
        const char* name;
        uint8_t status;
        bool computer;
        double expected, tolerance;
    };
    const double kept = 0.51 * 0.95, halved = 0.51 * 0.05, worse = 0.49;
    const Case cases[] = {
        {"a person's tank", kStatusReady, false, worse * 0.89 + halved * 0.30 + kept * 0.62, 0.025},
        {"a person's routed tank", kStatusRouted, false, worse * 0.89 + halved * 0.54 + kept * 0.89, 0.025},
        {"the computer's tank", kStatusReady, true, 0.2 * (worse * 0.13 + halved * 0.03 + kept * 0.08),
         0.008},
    };
    for (const Case& c : cases) {
        ResetTurnBattle();
        gPref.PREF_BREAK = 1;
        Hex(21, 20).flags = kHexMud;
        UnitRecord& u = PutUnit(0, 0, 13, 20, 20);
        u.size = 10;
        u.experience = 50;
        if (c.computer) gCompSide = 0;
        const double f = Frequency(6000, 17, [&](auto resume) {
            resume();
            return TankBogs(c.status);
        });
        EXPECT_NEAR(f, c.expected, c.tolerance) << c.name;
    }
}

TEST_F(MoveEventsTest, NoBogsWhereTheRulesForbidThem) {
    struct Case {
        const char* name;
        uint8_t unitClass;
        uint32_t flags;
        int16_t terId;
        bool frozen;
    };
    const Case cases[] = {
        {"a frozen stream", 13, kHexStream, kTerrainSummerClear, true},
        {"thick ice", 13, kHexMud, kThickIceTerrainId, true},
        {"a hovercraft on swamp", 239, kHexSwamp, kTerrainSummerClear, false},
        {"a road through mud", 13, kHexMud | kHexRoad, kTerrainSummerClear, false},
        {"a motorcycle in mud", 49, kHexMud, kTerrainSummerClear, false},
        {"a bridge over a stream", 13, kHexStream | kHexWoodBridge, kTerrainSummerClear, false},
        {"open ground", 13, 0, kTerrainSummerClear, false},
    };
    for (const Case& c : cases) {
        ResetTurnBattle();
        gPref.PREF_BREAK = 1;
        if (c.frozen) {
            gScenario.season = kSeasonWinter;
            gScenario.month = 1;
        }
        Hex(21, 20).flags = c.flags;
        gTerId[HexIndex(21, 20)] = c.terId;
        UnitRecord& u = PutUnit(0, 0, c.unitClass, 20, 20);
        u.size = 60;
        u.experience = 0;
        u.swimSpeed = c.unitClass == 239 ? 10 : 0;
        u.speed = 100;
        int bogged = 0;
        SeedRandom(4);
        for (int i = 0; i < 300; ++i) {
            PlaceObject(0, 20, 20);
            u.movesUsed = 0;
            u.hexesMoved = 10;
            MoveUnitOneHex(21, 20, 0, 2, 0, 1, 0);
            bogged += u.speed == 0;
            u.speed = 100;
        }
        EXPECT_EQ(bogged, 0) << c.name;
    }
    // Without the breakdown preference nothing bogs at all.
    ResetTurnBattle();
    Hex(21, 20).flags = kHexMud;
    UnitRecord& u = PutUnit(0, 0, 13, 20, 20);
    u.size = 60;
    MoveUnitOneHex(21, 20, 0, 2, 0, 1, 0);
    EXPECT_EQ(u.speed, 10);
}

// A bogged vehicle of a person's side is told why.
TEST_F(MoveEventsTest, TheBogMessageNamesTheGround) {
    Hex(21, 20).flags = kHexSnowdrifts;
    UnitRecord& u = PutUnit(0, 0, 27, 20, 20);
    u.size = 250;
    std::snprintf(u.name, sizeof u.name, "Truck");
    TextCapture texts;
    for (int i = 0; i < 50 && u.speed != 0; ++i) {
        PlaceObject(0, 20, 20);
        u.movesUsed = 0;
        MoveUnitOneHex(21, 20, 0, 2, 0, 1, 0);
    }
    ASSERT_EQ(u.speed, 0);
    EXPECT_TRUE(texts.Saw("Truck IMMOBILISED ")) << texts.All();
    EXPECT_TRUE(texts.Saw(">>> Stuck in snowdrift <<<")) << texts.All();
    EXPECT_EQ(u.movesUsed, 0);
}

// A vehicle crushes a building without a road through it: rubble, and a chance of immobilisation
// of cost / 20 (a third of the cost for engineer and mine-clearing tanks).
TEST_F(MoveEventsTest, StructureCollapse) {
    Hex(21, 20).flags = kHexWoodenBuilding;
    gPaved[HexIndex(21, 20)] = 777;
    UnitRecord& u = PutUnit(0, 0, 13, 20, 20);
    gPref.PREF_BREAK = 0;
    TextCapture texts;
    ASSERT_EQ(MoveUnitOneHex(21, 20, 0, 2, 0, 1, 0), 1);
    EXPECT_EQ(+Hex(21, 20).flags & (kHexBuilding | kHexWoodenBuilding), 0u);
    EXPECT_TRUE(+Hex(21, 20).flags & kHexRough);
    EXPECT_EQ(gRoad[HexIndex(21, 20)], gPaved[HexIndex(21, 20)]);
    EXPECT_TRUE(texts.Saw("**** Structure Collapses ****")) << texts.All();
    EXPECT_EQ(u.speed, 10);

    auto collapseImmobilises = [&](uint8_t cls) {
        ResetTurnBattle();
        gPref.PREF_BREAK = 1;
        return Frequency(2000, 8, [&](auto resume) {
            Hex(21, 20).flags = kHexBuilding; // 12 for a tank
            UnitRecord& t = PutUnit(0, 0, cls, 20, 20);
            resume();
            MoveUnitOneHex(21, 20, 0, 2, 0, 1, 0);
            return t.speed == 0;
        });
    };
    EXPECT_NEAR(collapseImmobilises(13), 12.0 / 20, 0.04);
    EXPECT_NEAR(collapseImmobilises(37), 4.0 / 20, 0.03);

    // Motorcycles and a building with a road through it stand.
    ResetTurnBattle();
    Hex(21, 20).flags = kHexWoodenBuilding;
    PutUnit(0, 0, 49, 20, 20);
    MoveUnitOneHex(21, 20, 0, 2, 0, 1, 0);
    EXPECT_EQ(+Hex(21, 20).flags, kHexWoodenBuilding);
    Hex(22, 20).flags = kHexWoodenBuilding;
    gRoad[HexIndex(22, 20)] = 5;
    PutUnit(1, 0, 13, 21, 21);
    MoveUnitOneHex(22, 20, 1, 2, 0, 1, 0);
    EXPECT_EQ(+Hex(22, 20).flags, kHexWoodenBuilding);
}

// Foot soldiers crossing wire lose a man 12 times in 100 (commandos 6), and are suppressed.
TEST_F(MoveEventsTest, CrossingWire) {
    auto lossRate = [](uint8_t cls) {
        ResetTurnBattle();
        gWire[HexIndex(21, 20)] = 1;
        return Frequency(3000, 21, [&](auto resume) {
            UnitRecord& u = PutUnit(0, 0, cls, 20, 20);
            u.men = 9;
            u.speed = 20;
            u.experience = 100;
            resume();
            MoveUnitOneHex(21, 20, 0, 2, 0, 1, 0);
            return u.men < 9;
        });
    };
    EXPECT_NEAR(lossRate(1), 0.12, 0.02);
    EXPECT_NEAR(lossRate(83), 0.06, 0.015);

    ResetTurnBattle();
    gWire[HexIndex(20, 20)] = 1;
    UnitRecord& u = PutUnit(0, 0, 1, 20, 20);
    u.speed = 20;
    TextCapture texts;
    for (int i = 0; i < 60 && u.men == 5; ++i) {
        PlaceObject(0, 20, 20);
        u.movesUsed = 0;
        u.suppression = 0;
        u.status = 0;
        MoveUnitOneHex(21, 20, 0, 2, 0, 1, 0);
    }
    ASSERT_LT(u.men, 5);
    const int lost = 5 - u.men;
    EXPECT_TRUE(texts.Saw(lost == 1 ? "1 CASUALTY CROSSING WIRE (" + std::to_string(u.damage) + ") "
                                    : std::to_string(lost) + " CASUALTIES CROSSING WIRE (" +
                                          std::to_string(u.damage) + ") "))
        << texts.All();
    EXPECT_GT(u.suppression, 0);
    EXPECT_EQ(u.hitsTaken, lost);

    // With the mines preference off nothing happens.
    ResetTurnBattle();
    gPref.PREF_MINES = 0;
    gWire[HexIndex(21, 20)] = 1;
    UnitRecord& v = PutUnit(0, 0, 1, 20, 20);
    v.speed = 20;
    MoveUnitOneHex(21, 20, 0, 2, 0, 1, 0);
    EXPECT_EQ(v.men, 5);
    EXPECT_EQ(v.suppression, 0);
}

// A vehicle flattens wire with chance weight x 1.5 / k (k 2 wheeled armoured, 5 soft wheeled),
// 10..90 in 99; it cuts 1 strand, one more for each of two draws below its weight.
TEST_F(MoveEventsTest, FlatteningWire) {
    auto flattenRate = [](uint8_t cls, uint8_t weight, int& cut) {
        cut = 0;
        ResetTurnBattle();
        gWire[HexIndex(21, 20)] = 1;
        return Frequency(3000, 31, [&](auto resume) {
            PutObstacleMarker(5300, 21, 20, 1009, 1);
            UnitRecord& u = PutUnit(0, 0, cls, 20, 20);
            u.loadWeight = weight;
            u.speed = 100;
            resume();
            MoveUnitOneHex(21, 20, 0, 2, 0, 1, 0);
            cut += 1009 - gLoc[5300].direction1;
            return gLoc[5300].direction1 < 1009;
        });
    };
    int cut = 0;
    EXPECT_NEAR(flattenRate(13, 40, cut), 60.0 / 99, 0.03);
    // Strands per flattening: 1 + 2 x (40 / 99).
    const double flattened = 3000 * 60.0 / 99;
    EXPECT_NEAR(cut / flattened, 1 + 2 * 40.0 / 99, 0.08);
    EXPECT_NEAR(flattenRate(11, 40, cut), 30.0 / 99, 0.03);
    EXPECT_NEAR(flattenRate(27, 40, cut), 12.0 / 99, 0.025);
    EXPECT_NEAR(flattenRate(13, 200, cut), 90.0 / 99, 0.02);

    // The last strands go: the wire is gone.
    ResetTurnBattle();
    gWire[HexIndex(21, 20)] = 1;
    PutObstacleMarker(5300, 21, 20, 1001, 1);
    UnitRecord& u = PutUnit(0, 0, 13, 20, 20);
    u.loadWeight = 200;
    u.speed = 100;
    std::snprintf(u.name, sizeof u.name, "Tiger");
    TextCapture texts;
    for (int i = 0; i < 40 && gWire[HexIndex(21, 20)]; ++i) {
        PlaceObject(0, 20, 20);
        u.movesUsed = 0;
        MoveUnitOneHex(21, 20, 0, 2, 0, 1, 0);
    }
    EXPECT_EQ(gWire[HexIndex(21, 20)], 0);
    EXPECT_EQ(+gLoc[5300].x, -1);
    EXPECT_EQ(uint16_t(gLoc[5300].direction1), 65535);
    EXPECT_TRUE(texts.Saw("Tiger FLATTENS THE WIRE")) << texts.All();
}

// A squad with a raft launches it onto the water and boards it; without a free unit slot it stays.
TEST_F(MoveEventsTest, RaftLaunch) {
    TempGameFolder folder;
    WriteBoatEntries();
    for (int16_t y = 1; y < 39; ++y) {
        Hex(21, y).flags = kHexWater;
        Hex(21, y).elevation = -3;
    }
    gWeaponTable[3].weaponClass = 1;
    gWeaponTable[3].inUse = 1;
    gWeaponTable[4].weaponClass = 2;
    gWeaponTable[4].inUse = 1;
    UnitRecord& u = PutUnit(0, 0, 1, 20, 20);
    u.carriesBoat = 1;
    u.weapon[0] = 4;
    u.weapon[1] = 3;
    u.formation = 2;
    u.formationSlot = 3;
    gLoc[0].hidden = 1;
    EXPECT_EQ(MoveUnitOneHex(21, 20, 0, 2, 0, 1, 0), 0);
    const int16_t raft = 1;
    ASSERT_EQ(gUnit[raft].inUse, 1);
    EXPECT_TRUE(At(raft, 21, 20));
    EXPECT_EQ(+gUnit[raft].oobEntry, 246);
    EXPECT_EQ(gUnit[raft].men, 3);
    EXPECT_EQ(gUnit[raft].movesUsed, 3);
    EXPECT_EQ(gUnit[raft].formationSlot, 53);
    EXPECT_EQ(+gUnit[raft].formation, 2);
    EXPECT_EQ(+gUnit[raft].weapon[0], 3);
    EXPECT_EQ(gUnit[raft].ammo[0][kAmmoHE], 40);
    EXPECT_EQ(gLoc[raft].hidden, 1);
    EXPECT_EQ(u.carriesBoat, 0);
    EXPECT_EQ(+u.carriedBy, raft);

    // Every slot of the side taken: nothing is launched and the raft stays carried.
    ResetTurnBattle();
    for (int16_t y = 1; y < 39; ++y)
        Hex(21, y).flags = kHexWater;
    UnitRecord& v = PutUnit(0, 0, 1, 20, 20);
    v.carriesBoat = 1;
    for (int16_t i = 1; i < 500; ++i) {
        gUnit[i].inUse = 1;
        gUnit[i].side = 0;
    }
    EXPECT_EQ(MoveUnitOneHex(21, 20, 0, 2, 0, 1, 0), 0);
    EXPECT_EQ(v.carriesBoat, 1);
    EXPECT_EQ(gUnit[500].inUse, 0);
}

// A barge carrier with passengers unloads them on its hex and launches its barge; with no free
// slot the carrier keeps its passengers and its barge.
TEST_F(MoveEventsTest, BargeLaunchNeedsAFreeSlotFirst) {
    TempGameFolder folder;
    WriteBoatEntries();
    for (int16_t y = 1; y < 39; ++y)
        Hex(21, y).flags = kHexWater;
    UnitRecord& c = PutUnit(0, 0, kClassBargeCarrier, 20, 20);
    c.carriesBoat = 1;
    c.men = 3;
    c.capacity = 250;
    UnitRecord& p = PutUnit(1, 0, 1, 20, 20);
    c.firstPassenger = 1;
    p.carriedBy = 0;
    RemoveObject(1);
    for (int16_t i = 2; i < 500; ++i) {
        gUnit[i].inUse = 1;
        gUnit[i].side = 0;
    }
    EXPECT_EQ(MoveUnitOneHex(21, 20, 0, 2, 0, 1, 0), 0);
    EXPECT_EQ(c.carriesBoat, 1);
    EXPECT_EQ(+c.firstPassenger, 1);
    EXPECT_EQ(+p.carriedBy, 0);
    EXPECT_EQ(+gLoc[1].x, -1);

    gUnit[499].inUse = 0; // one slot free
    EXPECT_EQ(MoveUnitOneHex(21, 20, 0, 2, 0, 1, 0), 0);
    EXPECT_EQ(c.carriesBoat, 0);
    EXPECT_EQ(+c.firstPassenger, -1);
    EXPECT_EQ(+p.carriedBy, -1);
    EXPECT_TRUE(At(1, 20, 20));
    ASSERT_EQ(gUnit[499].inUse, 1);
    EXPECT_EQ(+gUnit[499].oobEntry, 247);
    EXPECT_TRUE(At(499, 21, 20));
    EXPECT_EQ(gUnit[499].formationSlot, 50);
}

// An assault boat runs ashore with its passengers; a boat puts them ashore and stays afloat.
TEST_F(MoveEventsTest, Landings) {
    for (int16_t x = 1; x <= 20; ++x)
        for (int16_t y = 1; y < 39; ++y) {
            Hex(x, y).flags = kHexWater;
            Hex(x, y).elevation = -3;
        }
    UnitRecord& boat = PutUnit(0, 0, kClassAssaultBoat, 20, 20);
    boat.swimSpeed = 6;
    boat.capacity = 250;
    UnitRecord& p = PutUnit(1, 0, 1, -1, -1);
    boat.firstPassenger = 1;
    p.carriedBy = 0;
    EXPECT_EQ(MoveUnitOneHex(21, 20, 0, 2, 0, 1, 0), 0);
    EXPECT_TRUE(At(0, 21, 20));
    EXPECT_TRUE(At(1, 21, 20));
    EXPECT_EQ(+p.carriedBy, -1);

    UnitRecord& barge = PutUnit(2, 0, 41, 20, 10);
    barge.swimSpeed = 6;
    barge.capacity = 250;
    UnitRecord& q = PutUnit(3, 0, 1, -1, -1);
    barge.firstPassenger = 3;
    q.carriedBy = 2;
    EXPECT_EQ(MoveUnitOneHex(21, 10, 2, 2, 0, 1, 0), 0);
    EXPECT_TRUE(At(2, 20, 10));
    EXPECT_TRUE(At(3, 21, 10));
    EXPECT_EQ(+q.carriedBy, -1);
}

// Dust rises on the hex left, from the fourth hex of the turn on, in dry bright weather.
TEST_F(MoveEventsTest, DustOnTheHexLeft) {
    gScenario.region = 0;
    gScenario.visibility = 70;
    UnitRecord& u = PutUnit(0, 0, 13, 10, 10);
    u.speed = 40;
    for (int16_t x = 11; x <= 13; ++x)
        ASSERT_EQ(MoveUnitOneHex(x, 10, 0, 2, 0, 1, 0), 1);
    for (int16_t x = 10; x <= 13; ++x)
        EXPECT_EQ(+Hex(x, 10).smoke, 0) << x;
    ASSERT_EQ(MoveUnitOneHex(14, 10, 0, 2, 0, 1, 0), 1);
    EXPECT_GT(+Hex(13, 10).smoke, 0);
    EXPECT_EQ(+Hex(14, 10).smoke, 0);
    // Not in dull weather, nor from a stream, nor for foot soldiers.
    gScenario.visibility = 50;
    ASSERT_EQ(MoveUnitOneHex(15, 10, 0, 2, 0, 1, 0), 1);
    EXPECT_EQ(+Hex(14, 10).smoke, 0);
    gScenario.visibility = 70;
    Hex(15, 10).flags = kHexStream;
    ASSERT_EQ(MoveUnitOneHex(16, 10, 0, 2, 0, 1, 0), 1);
    EXPECT_EQ(+Hex(15, 10).smoke, 0);
    UnitRecord& squad = PutUnit(1, 0, 1, 10, 30);
    squad.hexesMoved = 8;
    squad.speed = 40;
    MoveUnitOneHex(11, 30, 1, 2, 0, 1, 0);
    EXPECT_EQ(+Hex(10, 30).smoke, 0);
}

} // namespace
