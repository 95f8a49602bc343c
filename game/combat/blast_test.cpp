/*
 * Measures the blast rules on one hex, 10, 10, mostly as shares over many seeded trials compared
 * with the odds worked out from the rolls. ClearHex puts the hex back between trials, Share counts
 * how often a check holds, and the loops over seeds either test a rule under many draws or search
 * for a draw with the wanted outcome. Seeds are fixed, so a run repeats the same draws, and the
 * tolerances cover the sampling error.
 */
#include "game/combat/blast.h"

#include <gtest/gtest.h>

#include "game/combat/firefixture.h"
#include "game/map/terrain.h"

namespace {

using namespace firetest;

constexpr int16_t kX = 10, kY = 10;

class BlastTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetFire(); }
    void TearDown() override {
        // Clears hooks that may still be set, so that they do not act in later tests.
        gRandomHook = nullptr;
        gTextDrawHook = nullptr;
    }
    // The hex back to open ground with no crater, for the next trial.
    static void ClearHex(uint32_t flags = 0) {
        // Flags, smoke and tiles are reset, but units and gTerId are not; a test that changes
        // those must set them itself.
        Hex(kX, kY) = HexRecord{};
        Hex(kX, kY).flags = flags;
        gRoad[HexIndex(kX, kY)] = gPaved[HexIndex(kX, kY)] = gSmoke[HexIndex(kX, kY)] = kNoTile;
        // Freed slots matter: a crater left behind would be deepened by the next trial instead of
        // a new one being dug.
        for (int o = kCraterFirst; o <= kCraterFirst + 4; ++o)
            gLoc[o].x = gLoc[o].y = -1;
    }
    // Looking at the first slot is enough, because DigCrater takes the lowest free one.
    static bool HasCrater() { return gLoc[kCraterFirst].x == kX && gLoc[kCraterFirst].y == kY; }
    // Share of trials, over seeds, for which the check holds after the action.
    template <typename Reset, typename Act, typename Check>
    static double Share(int trials, Reset reset, Act act, Check check) {
        int hits = 0;
        for (int i = 0; i < trials; ++i) {
            // Seeded before the reset, so a trial depends on its number alone and not on the draws
            // of the trials before it.
            SeedTrial(uint32_t(1000 + i));
            reset();
            act();
            if (check()) ++hits;
        }
        return double(hits) / trials;
    }
};

TEST_F(BlastTest, SurvivalValuesBySize) {
    const struct {
        int16_t size, value;
    } table[] = {{1, 80}, {6, 80}, {7, 70}, {8, 60}, {9, 50}, {10, 40}, {11, 30},
                 {12, 20}, {23, 20}, {24, 10}, {47, 10}, {48, 1}, {200, 1}};
    // The rows sit on both sides of each step, for example 11 with 80 - 50 = 30 and 12 with the
    // flat 20.
    for (const auto& row : table)
        EXPECT_EQ(BlastSurvivalValue(row.size), row.value) << "size " << row.size;
}

TEST_F(BlastTest, SmallBlastsChangeNothingAndSizeSixLeavesEightyOneInAHundred) {
    ClearHex();
    for (uint32_t seed = 1; seed < 200; ++seed) {
        SeedTrial(seed);
        // Size 5 is under the minimum of 6 and returns before any roll, so no seed can change the
        // hex.
        DamageHexTerrain(kX, kY, 5);
    }
    EXPECT_FALSE(HasCrater());
    EXPECT_EQ(uint32_t(Hex(kX, kY).flags), 0u);
    const double untouched =
        Share(20000, [] { ClearHex(); }, [] { DamageHexTerrain(kX, kY, 6); }, [] { return !HasCrater(); });
    // The survival value is 80 and the comparison includes it, so rolls 0 to 80 spare the hex.
    EXPECT_NEAR(untouched, 0.81, 0.015);
}

TEST_F(BlastTest, HeavyBlastsDigCratersThatDeepenToTheirLastStage) {
    const double dug =
        Share(5000, [] { ClearHex(); }, [] { DamageHexTerrain(kX, kY, 48); }, [] { return HasCrater(); });
    // Size 48 has survival value 1, so only rolls 0 and 1 spare the hex and 98 in 100 dig.
    EXPECT_GT(dug, 0.97);
    for (uint32_t seed = 1; seed < 40; ++seed) {
        SeedTrial(seed);
        ClearHex();
        // Two successful digs already bring the owner field to 2 or 5; twelve blasts leave ample
        // room for the few that fail.
        for (int blast = 0; blast < 12; ++blast)
            DamageHexTerrain(kX, kY, 48);
        ASSERT_TRUE(HasCrater());
        const MapObjectRecord& c = gLoc[kCraterFirst];
        EXPECT_TRUE(c.owner == 2 || c.owner == 5) << "stage " << int(c.owner);
        EXPECT_TRUE(c.direction1 == 1 || c.direction1 == 3) << "open ground, size 9 or more: kind 1 or 3";
        EXPECT_NE(uint32_t(Hex(kX, kY).flags) & kHexHole, 0u);
        EXPECT_EQ(int(gLoc[kCraterFirst + 1].x), -1) << "one crater object per hex";
    }
}

TEST_F(BlastTest, NoCraterOnWaterOrStream) {
    // Size 48 passes the survival roll 98 times in 100, so it is the water or stream flag that
    // prevents the crater.
    for (uint32_t flag : {kHexWater, kHexStream}) {
        for (uint32_t seed = 1; seed < 100; ++seed) {
            SeedTrial(seed);
            ClearHex(flag);
            DamageHexTerrain(kX, kY, 48);
            EXPECT_FALSE(HasCrater());
        }
    }
}

TEST_F(BlastTest, BridgesFallFourAndTwoTimesInTenWithEveryoneOnThem) {
    const int16_t wooden = LineTileNumber(974), wreck = LineTileNumber(980);
    auto woodenBridge = [=] {
        ClearHex(kHexWoodBridge | kHexRoad);
        gRoad[HexIndex(kX, kY)] = wooden;
        // The terrain under the bridge decides the flags after the fall; with water here the hex
        // must end as kHexWater alone.
        gTerId[HexIndex(kX, kY)] = kTerrainWater;
    };
    const double wood = Share(10000, woodenBridge, [] { DamageHexTerrain(kX, kY, 48); },
                              [] { return (Hex(kX, kY).flags & kHexWoodBridge) == 0; });
    // The blast must first pass the survival roll, 0.98, and then the bridge roll, 0.4 for wood
    // and 0.2 for stone.
    EXPECT_NEAR(wood, 0.98 * 0.4, 0.02);
    const double stone = Share(
        10000, [] { ClearHex(kHexStoneBridge | kHexPavedRoad); }, [] { DamageHexTerrain(kX, kY, 48); },
        [] { return (Hex(kX, kY).flags & kHexStoneBridge) == 0; });
    EXPECT_NEAR(stone, 0.98 * 0.2, 0.02);

    // A fallen bridge: wrecked pieces, the water underneath, and every unit on it lost.
    for (uint32_t seed = 1;; ++seed) {
        ASSERT_LT(seed, 200u);
        // The whole battlefield is rebuilt for each seed, so units and messages from a failed
        // attempt do not count.
        ResetFire();
        SeedTrial(seed);
        woodenBridge();
        PutUnit(1, 0, 13, kX, kY).cost = 120;
        PutUnit(2, 1, 68, kX, kY);
        PutUnit(3, 1, 13, kX, kY).status = kStatusDestroyed; // a wreck there is not lost again
        Printed().clear();
        DamageHexTerrain(kX, kY, 48);
        if (Hex(kX, kY).flags & kHexWoodBridge) continue;
        EXPECT_EQ(int(gRoad[HexIndex(kX, kY)]), int(wreck));
        // Compares the whole flag word, which shows that the road flag went along with the bridge.
        EXPECT_EQ(uint32_t(Hex(kX, kY).flags), kHexWater);
        for (int16_t u : {1, 2}) {
            EXPECT_EQ(int(gUnit[u].status), kStatusDestroyed);
            EXPECT_EQ(int(gLoc[u].x), -1) << "unit " << u << " went down with the bridge";
        }
        // The loss is booked as damage equal to the unit's cost, set to 120 above.
        EXPECT_EQ(int(gUnit[1].damage), 120);
        int messages = 0;
        for (const std::string& t : Printed())
            if (t.find("Destroyed ****") != std::string::npos) ++messages;
        // One message for each of the two live units and none for the wreck.
        EXPECT_EQ(messages, 2);
        EXPECT_EQ(int(gUnit[3].status), kStatusDestroyed);
        break;
    }
}

TEST_F(BlastTest, BeforeTheFirstTurnBridgesFallSilentlyAndTheEditorAlwaysBlasts) {
    // Turn 0 turns off the display part of the bridge's fall.
    gScenario.turn = 0;
    for (uint32_t seed = 1; seed < 200; ++seed) {
        SeedTrial(seed);
        ClearHex(kHexWoodBridge);
        PutUnit(1, 0, 13, kX, kY);
        DamageHexTerrain(kX, kY, 48);
    }
    EXPECT_FALSE(WasPrinted("Destroyed"));
    gEditorMode = 1;
    for (uint32_t seed = 1; seed < 200; ++seed) {
        SeedTrial(seed);
        ClearHex();
        // In play size 6 would spare the hex 81 times in 100, but the editor skips that roll, so
        // each seed must dig.
        DamageHexTerrain(kX, kY, 6);
        EXPECT_TRUE(HasCrater()) << "seed " << seed;
    }
}

TEST_F(BlastTest, FlameAboveFortySetsWoodsBurningSeventyOneTimesInAHundred) {
    // Class 8 is a flame class, and 41 is the first size with base chance 60; woods add 10, and
    // rolls 0 to 70 burn.
    PutWeapon(3, 8, 41, 20, 2);
    const double burning = Share(
        20000, [] { ClearHex(kHexTrees); }, [] { ApplyBlastToHex(kX, kY, 3, 0); },
        [] { return Hex(kX, kY).smoke == kSmokeBurning; });
    EXPECT_NEAR(burning, 0.71, 0.015);
    // What does not burn smokes.
    ClearHex(kHexTrees);
    for (uint32_t seed = 1;; ++seed) {
        ASSERT_LT(seed, 100u);
        SeedTrial(seed);
        ClearHex(kHexTrees);
        ApplyBlastToHex(kX, kY, 3, 0);
        if (Hex(kX, kY).smoke != kSmokeBurning) {
            EXPECT_EQ(int(Hex(kX, kY).smoke), 15);
            break;
        }
    }
}

TEST_F(BlastTest, StoneBuildingsBurnOrCollapseByTheBlastSize) {
    PutWeapon(4, 7, 30, 20, 40);
    auto building = [] {
        ClearHex(kHexBuilding);
        // A tile in the paved layer with the road layer empty is what the collapse needs; without
        // it the building could only burn.
        gPaved[HexIndex(kX, kY)] = 1234;
    };
    const double burnt = Share(20000, building, [] { ApplyBlastToHex(kX, kY, 4, 0); },
                               [] { return Hex(kX, kY).smoke == kSmokeBurning; });
    // Stone draws from 150 + 40 = 190 outside winter and region 3, and the 30 lowest results burn.
    EXPECT_NEAR(burnt, 30.0 / 190, 0.01);
    const double fallen = Share(20000, building, [] { ApplyBlastToHex(kX, kY, 4, 0); }, [] {
        return (Hex(kX, kY).flags & kHexBuilding) == 0 && (Hex(kX, kY).flags & kHexRough) != 0 &&
               gRoad[HexIndex(kX, kY)] == 1234;
    });
    // Only a building that did not burn can fall: 160 / 190 x 30 / 150, about 0.17. The tile 1234
    // must then have moved to the road layer.
    EXPECT_NEAR(fallen, (1.0 - 30.0 / 190) * 30.0 / 150, 0.01);
}

TEST_F(BlastTest, BlastsOnRoadsNeitherBurnNorCollapse) {
    // Size 200 exceeds the ranges of all the fire and collapse draws, so without the road flag
    // every seed would set the hex on fire.
    PutWeapon(4, 7, 200, 20, 40);
    for (uint32_t seed = 1; seed < 500; ++seed) {
        SeedTrial(seed);
        ClearHex(kHexBuilding | kHexTrees | kHexRoad);
        gPaved[HexIndex(kX, kY)] = 1234;
        ApplyBlastToHex(kX, kY, 4, 0);
        EXPECT_NE(int(Hex(kX, kY).smoke), kSmokeBurning);
        EXPECT_NE(uint32_t(Hex(kX, kY).flags) & kHexBuilding, 0u);
    }
}

TEST_F(BlastTest, ACollapseBuriesMenButLeavesOneAndSpreadsNextDoor) {
    int spread = 0;
    for (uint32_t seed = 1; seed < 400; ++seed) {
        ResetFire();
        SeedTrial(seed);
        // With size 100 every neighbour roll from 0 to 99 succeeds, so the house next door falls
        // whenever the spread is reached. That still needs the first building not to burn, so only
        // some seeds count.
        PutWeapon(4, 7, 100, 20, 40);
        ClearHex(kHexBuilding);
        gPaved[HexIndex(kX, kY)] = 1234;
        int16_t nx, ny;
        HexStep(0, 1, kX, kY, nx, ny);
        // A wooden neighbour with its own paved tile meets the conditions for the spread.
        Hex(nx, ny).flags = kHexWoodenBuilding;
        gPaved[HexIndex(nx, ny)] = 1300;
        PutUnit(1, 0, 68, kX, kY).men = 3;
        ApplyBlastToHex(kX, kY, 4, 0);
        // Holds for each seed, whether the building burnt, fell or stood.
        EXPECT_GE(int(gUnit[1].men), 1);
        if ((Hex(nx, ny).flags & kHexWoodenBuilding) == 0) {
            ++spread;
            EXPECT_NE(uint32_t(Hex(nx, ny).flags) & kHexRough, 0u);
        }
    }
    EXPECT_GT(spread, 0);
}

TEST_F(BlastTest, ClusterShotsAndEdgeHexesAreLeftAlone) {
    PutWeapon(4, 7, 100, 20, 40);
    gClusterShot = 1;
    ClearHex(kHexBuilding);
    ApplyBlastToHex(kX, kY, 4, 1);
    // Equality of the whole flag word rules out a crater too, as that would add the hole flag,
    // even though terrain damage was asked for.
    EXPECT_EQ(uint32_t(Hex(kX, kY).flags), kHexBuilding);
    // Switched off again, so that only the edge check can stop the next call.
    gClusterShot = 0;
    ApplyBlastToHex(0, 5, 4, 1);
    EXPECT_EQ(int(gLoc[kCraterFirst].x), -1);
}

} // namespace
