#include "game/combat/sightupdate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "game/combat/combatfixture.h"
#include "game/combat/sightfixture.h"
#include "game/combat/sighting.h"
#include "game/common/battlestate.h"
#include "game/common/mapviewvars.h"
#include "testkit/scripted_random.h"

namespace {

using testkit::Below;
using testkit::ScriptedRandom;

class SightUpdateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetCombat();
        std::memset(gLosList, 0, sizeof gLosList);
        gDisplayDelays = 0;
        gUndoMove.unit = kNoUnit;
    }
    void TearDown() override { gDisplayDelays = 1; }
};

// flag: the update flag of every look-out, or kEitherFlag for both in turn.
constexpr int16_t kEitherFlag = 2;
void RefreshEveryUnit(int16_t flag = kSightKeepRouted) {
    SightLineMemo memo;
    for (int16_t u = 0; u < gUnitCount; ++u) {
        const UnitRecord& r = gUnit[u];
        if (r.inUse == 1 && r.men > 0 && r.finished == 0 && r.status < kStatusRetreating)
            UpdateUnitSighting(u, kSightLookOut, flag == kEitherFlag ? int16_t(u / 3 % 2) : flag);
    }
}

struct BattleState {
    std::vector<uint8_t> units, objects, sightings;
    uint64_t random;
    static BattleState Take() {
        BattleState s;
        const auto* u = reinterpret_cast<const uint8_t*>(gUnit);
        const auto* o = reinterpret_cast<const uint8_t*>(gLoc);
        s.units.assign(u, u + sizeof gUnit);
        s.objects.assign(o, o + sizeof gLoc);
        s.sightings.assign(&gLosList[0][0], &gLosList[0][0] + sizeof gLosList);
        s.random = RandomState();
        return s;
    }
};

// Builds the battle and refreshes every unit with the shortcuts off, then builds it again and
// refreshes with them on: units, map objects, sightings and the random state come out the same.
template <class Build> void ExpectRefreshesAlike(Build build, int16_t flag, const std::string& label) {
    build();
    gSightingShortcuts = false;
    RefreshEveryUnit(flag);
    const BattleState plain = BattleState::Take();

    build();
    gSightingShortcuts = true;
    RefreshEveryUnit(flag);
    const BattleState fast = BattleState::Take();

    EXPECT_TRUE(plain.units == fast.units) << label;
    EXPECT_TRUE(plain.objects == fast.objects) << label;
    EXPECT_TRUE(plain.sightings == fast.sightings) << label;
    EXPECT_EQ(plain.random, fast.random) << label;
}

// The refresh with its shortcuts leaves every unit, map object, sighting and the random generator
// exactly as the plain all-pairs loop does. edges: every seventh unit stands on the last column or
// row of the map, the last hexes a line may end in, and every 47th on a row outside the hex tables.
// flag: the refresh's update flag. unmannedEvery: every so many units (from the third) have lost
// their men, so that the first look-outs destroy them one after another.
void ExpectShortcutsMatchThePlainLoop(const SightingBattleSetup& setup, bool edges,
                                      int16_t flag = kSightKeepRouted, int unmannedEvery = 0,
                                      void (*terrain)() = nullptr) {
    auto build = [&] {
        BuildSightingBattle(setup);
        if (terrain) terrain();
        if (unmannedEvery > 0)
            for (int16_t u = 2; u < gUnitCount; u = int16_t(u + unmannedEvery))
                gUnit[u].men = 0;
        gScenario.visibility = setup.visibility;
        SeedRandom(setup.seed);
        std::memset(gLosList, 2, sizeof gLosList); // no rule writes 2: an entry written wrongly shows
        if (!edges) return;
        for (int16_t u = 0; u < gUnitCount; u = int16_t(u + 7)) {
            if (gLoc[u].x < 0) continue;
            if (u % 2)
                gLoc[u].x = int16_t(setup.columns - 1);
            else
                gLoc[u].y = int16_t(setup.rows - 1);
        }
        for (int16_t u = 5; u < gUnitCount; u = int16_t(u + 47))
            if (gLoc[u].x >= 0) gLoc[u].y = int16_t(u % 2 ? kMapRows + 3 : -2);
    };
    ExpectRefreshesAlike(build, flag, "seed " + std::to_string(setup.seed));
    int seen = 0;
    for (int o = 0; o < gUnitCount; ++o)
        for (int t = 0; t < gUnitCount; ++t)
            seen += gLosList[o][t] == 1;
    EXPECT_GT(seen, 0) << "seed " << setup.seed << ": a battle where somebody sees somebody";
}

TEST_F(SightUpdateTest, RefreshShortcutsMatchThePlainLoop) {
    const SightingBattleSetup setups[] = {
        {1, 500, 160, 200, 30, true}, {2, 60, 40, 40, 10, true}, {3, 150, 80, 60, 20, true},
        {4, 200, 60, 60, 45, true},   {5, 120, 50, 90, 5, true}, {6, 300, 160, 200, 30, false},
        {7, 500, 160, 200, 64, true}, // a clear day: the units' own vision counts
    };
    for (const SightingBattleSetup& setup : setups)
        ExpectShortcutsMatchThePlainLoop(setup, false);
    // Routed observers left out: the enemies taking part differ by the flag.
    ExpectShortcutsMatchThePlainLoop({10, 400, 160, 200, 64, true}, false, kSightSkipRouted);
    ExpectShortcutsMatchThePlainLoop({11, 300, 120, 150, 40, true}, false, kEitherFlag);
}

// Each loss makes the refresh forget the lines it kept; a hundred and more of them in one look-out,
// each followed by lines traced afresh, use so many keys that the kept lines are cleared on the way.
TEST_F(SightUpdateTest, RefreshShortcutsMatchThePlainLoopThroughManyLosses) {
    ExpectShortcutsMatchThePlainLoop({12, 500, 160, 200, 64, true}, false, kSightKeepRouted, 4);
    ExpectShortcutsMatchThePlainLoop({13, 300, 100, 120, 8, true}, false, kEitherFlag, 9);
}

// Terrain no map of the game's own has: cliffs at the ends of the 16-bit range (height deltas past
// 16 bits), others steeper than one height step a step, hexes that give sight back (negative costs)
// and smoky hexes of the greatest cost, where the budget left wraps as the hex records' tracer's.
void OutlandishTerrain() {
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> pct(0, 99);
    for (int i = 0; i < kHexCount; ++i) {
        HexRecord& h = gBlock[i];
        const int p = pct(rng);
        if (p < 10) {
            h.elevation = int16_t(p < 5 ? 32700 : -32700);
        } else if (p < 14) {
            h.elevation = int16_t(h.elevation + 400 * (p - 9));
        } else if (p < 16) {
            h.sightCost = -15;
        } else if (p < 18) {
            h.coverHeight = 20;
            h.sightCost = 32767;
            h.smoke = 200;
        }
    }
    // Some observers see beyond the visibility, some hold the flying targets with their radar.
    for (int16_t u = 0; u < gUnitCount; u = int16_t(u + 5)) {
        gUnit[u].vision = uint8_t(u % 2 ? 45 : 0);
        if (u % 3 == 0) gUnit[u].fireControl = 120;
    }
}

TEST_F(SightUpdateTest, RefreshShortcutsMatchThePlainLoopOnOutlandishTerrain) {
    ExpectShortcutsMatchThePlainLoop({14, 400, 160, 200, 64, true}, true, kSightKeepRouted, 0, OutlandishTerrain);
    ExpectShortcutsMatchThePlainLoop({15, 200, 70, 90, 30, true}, false, kEitherFlag, 0, OutlandishTerrain);
}

TEST_F(SightUpdateTest, RefreshShortcutsMatchThePlainLoopAtTheMapsEdges) {
    const SightingBattleSetup setups[] = {{8, 300, 160, 200, 64, false}, {9, 80, 40, 50, 30, true}};
    for (const SightingBattleSetup& setup : setups)
        ExpectShortcutsMatchThePlainLoop(setup, true);
}

// A line between two hexes of the last column can step into the column past the tables (an odd
// row's doubled x with its end offset) and stops there as held, whatever cover lies further on.
TEST_F(SightUpdateTest, RefreshShortcutsMatchThePlainLoopAlongTheLastColumn) {
    auto build = [] {
        ResetCombat();
        std::memset(gLosList, 0, sizeof gLosList);
        gMaxX = kMapColumns;
        gMaxY = kMapRows;
        gScenario.visibility = 30;
        for (int16_t y = 5; y < 60; ++y)
            for (int16_t x = 150; x < kMapColumns; ++x) {
                Hex(x, y).coverHeight = 15; // buildings all along: any line through them is used up
                Hex(x, y).sightCost = 110;
            }
        static constexpr int16_t kAt[][2] = {{159, 11}, {159, 21}, {159, 25}, {159, 40},
                                             {158, 31}, {159, 33}, {157, 12}, {159, 50}};
        for (int16_t i = 0; i < 8; ++i)
            PutUnit(i, int16_t(i % 2), 1, kAt[i][0], kAt[i][1]);
    };
    ExpectRefreshesAlike(build, kSightKeepRouted, "");
    EXPECT_EQ(gLosList[0][1], 1) << "the line from row 11 to row 21 leaves the tables at once";
}

// A look whose line is blocked sees nothing, but the spotting values it asks for still raise both
// units' moved-last-turn values, even in a look-out where no enemy stands beyond the unit's sight
// (two buildings between the units, all on one row).
TEST_F(SightUpdateTest, BlockedLooksRaiseTheMovedLastTurnValuesOfBothUnits) {
    auto build = [] {
        ResetCombat();
        std::memset(gLosList, 0, sizeof gLosList);
        gMaxX = kMapColumns;
        gMaxY = kMapRows;
        gScenario.visibility = 30;
        for (int16_t x = 24; x <= 25; ++x) {
            Hex(x, 20).coverHeight = 15;
            Hex(x, 20).sightCost = 110;
        }
        UnitRecord& a = PutUnit(0, 0, 1, 20, 20);
        a.hexesMoved = 3;
        UnitRecord& b = PutUnit(1, 1, 1, 30, 20);
        b.hexesMoved = 2;
        gLoc[1].hidden = 1;
    };
    ExpectRefreshesAlike(build, kSightKeepRouted, "");
    EXPECT_EQ(gLosList[0][1], 0);
    EXPECT_EQ(gLosList[1][0], 0);
    EXPECT_EQ(gUnit[0].movedForSighting, 3);
    EXPECT_EQ(gUnit[1].movedForSighting, 2);
}

// After any sequence of moves and updates: the matrix holds 0 and 1 only, pairs of one side hold 0,
// a unit that an enemy on the map has in sight is not hidden, and no update is left running. Right
// after an update in which enemies look at the unit, its hidden flag (and its ID tag's) is 0 exactly
// when such an enemy has it in sight; every enemy the unit itself saw is spotted.
bool SeenByEnemyOnTheMap(int16_t x) {
    for (int16_t y = 0; y < gUnitCount; ++y) {
        const UnitRecord& ry = gUnit[y];
        if (gLosList[y][x] == 1 && ry.inUse == 1 && ry.men > 0 && ry.side != gUnit[x].side && gLoc[y].x >= 0)
            return true;
    }
    return false;
}

TEST_F(SightUpdateTest, MatrixAndHiddenFlagInvariantsAfterRandomUpdates) {
    for (uint32_t seed = 11; seed < 14; ++seed) {
        BuildSightingBattle({seed, 40, 30, 30, 8, true});
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> pick(0, gUnitCount - 1), mode(1, 3), dir(0, 5), flag(0, 1);
        for (int step = 0; step < 400; ++step) {
            const int16_t u = int16_t(pick(rng));
            if (gLoc[u].x > 1 && gLoc[u].y > 1 && step % 2 == 0) {
                int16_t nx, ny;
                HexStep(int16_t(dir(rng)), 1, gLoc[u].x, gLoc[u].y, nx, ny);
                if (nx > 0 && ny > 0 && nx < gMaxX - 1 && ny < gMaxY - 1) PlaceObject(u, nx, ny);
            }
            const int16_t m = int16_t(mode(rng));
            const bool ran = gUnit[u].unitClass != kClassDemolition;
            {
                SightLineMemo memo; // a look-out inside a refresh takes the shortcuts
                UpdateUnitSighting(u, m, int16_t(flag(rng)));
            }
            ASSERT_EQ(gSightingUpdateActive, 0);
            if (!ran) continue;
            if (m != kSightLookOut) {
                ASSERT_EQ(gLoc[u].hidden, SeenByEnemyOnTheMap(u) ? 0 : 1) << "step " << step;
                ASSERT_EQ(gLoc[kObjIdTagFirst + u].hidden, gLoc[u].hidden) << "step " << step;
            }
            if (m != kSightAfterFire) {
                for (int16_t o = 0; o < gUnitCount; ++o) {
                    if (gLosList[u][o] != 1) continue;
                    ASSERT_NE(gUnit[o].side, gUnit[u].side) << "step " << step;
                    ASSERT_EQ(gLoc[o].hidden, 0) << "step " << step;
                }
            }
        }
        for (int16_t x = 0; x < gUnitCount; ++x) {
            for (int16_t y = 0; y < gUnitCount; ++y) {
                const uint8_t v = gLosList[y][x];
                ASSERT_LE(v, 1);
                if (gUnit[x].side == gUnit[y].side) {
                    EXPECT_EQ(v, 0) << y << " and " << x << " are friends";
                }
            }
            if (SeenByEnemyOnTheMap(x)) {
                EXPECT_EQ(gLoc[x].hidden, 0) << "unit " << x << " is in an enemy's sight";
            }
        }
    }
}

// Pairs of one side are written 0 whatever they held before the update.
TEST_F(SightUpdateTest, FriendlyPairsAreWrittenZero) {
    PutUnit(0, 0, 1, 10, 10);
    PutUnit(1, 0, 1, 12, 10);
    PutUnit(2, 1, 1, 14, 10);
    gLosList[1][0] = 7;
    gLosList[0][1] = 7;
    UpdateUnitSighting(0, kSightAfterMove, kSightSkipRouted);
    EXPECT_EQ(gLosList[1][0], 0);
    EXPECT_EQ(gLosList[0][1], 0);
    EXPECT_EQ(gLosList[2][0], 1) << "the enemy sees the mover";
    EXPECT_EQ(gLosList[0][2], 1) << "the mover sees the enemy";
    EXPECT_EQ(gLosList[0][0], 0);
}

TEST_F(SightUpdateTest, ModesChooseWhoLooks) {
    PutUnit(0, 0, 1, 10, 10);
    PutUnit(1, 1, 1, 13, 10);
    gLoc[0].hidden = gLoc[1].hidden = 1;
    gLoc[kObjIdTagFirst + 1].hidden = 1;
    gScenario.visibility = 10;
    gPref.PREF_SPOT0 = gPref.PREF_SPOT1 = 150; // spotted at once when in sight
    gUnit[0].fireSignature = gUnit[1].fireSignature = 6;

    UpdateUnitSighting(0, kSightLookOut, kSightKeepRouted);
    EXPECT_EQ(gLosList[0][1], 1);
    EXPECT_EQ(gLosList[1][0], 0) << "the enemy does not look in mode 3";
    EXPECT_EQ(gLoc[1].hidden, 0) << "the enemy it sees is spotted";
    EXPECT_EQ(gLoc[kObjIdTagFirst + 1].hidden, 0);
    EXPECT_EQ(gLoc[0].hidden, 1) << "mode 3 leaves the unit's own flag";

    UpdateUnitSighting(0, kSightAfterFire, kSightSkipRouted);
    EXPECT_EQ(gLosList[1][0], 1);
    EXPECT_EQ(gLoc[0].hidden, 0);
    EXPECT_EQ(gCursorX, 10);
    EXPECT_EQ(gCursorY, 10);
}

TEST_F(SightUpdateTest, SpottedUnitHidesAgainOutOfSight) {
    PutUnit(0, 0, 1, 10, 10);
    PutUnit(1, 1, 1, 13, 10);
    gPref.PREF_SPOT0 = gPref.PREF_SPOT1 = 150;
    UpdateUnitSighting(0, kSightAfterMove, kSightSkipRouted);
    EXPECT_EQ(gLoc[0].hidden, 0);
    PlaceObject(0, 30, 30); // far beyond the visibility of 10
    UpdateUnitSighting(0, kSightAfterMove, kSightSkipRouted);
    EXPECT_EQ(gLosList[1][0], 0);
    EXPECT_EQ(gLoc[0].hidden, 1);
    EXPECT_EQ(gLoc[kObjIdTagFirst + 0].hidden, 1);
}

// A routed observer spots nothing new (its spotting value is 0), but keeps a spotted unit in sight
// when the flag keeps routed observers.
TEST_F(SightUpdateTest, RoutedObserversByFlag) {
    PutUnit(0, 0, 1, 10, 10);
    PutUnit(1, 1, 1, 13, 10).status = kStatusRouted;
    gLoc[0].hidden = 0;
    UpdateUnitSighting(0, kSightAfterMove, kSightSkipRouted);
    EXPECT_EQ(gLosList[1][0], 0) << "flag 0 leaves out a routed observer";
    EXPECT_EQ(gLoc[0].hidden, 1) << "nobody else has it in sight";
    gLoc[0].hidden = 0;
    UpdateUnitSighting(0, kSightAfterMove, kSightKeepRouted);
    EXPECT_EQ(gLosList[1][0], 1) << "flag 1 keeps it";
    EXPECT_EQ(gLoc[0].hidden, 0);
    gUnit[1].status = kStatusAbandoned;
    UpdateUnitSighting(0, kSightAfterMove, kSightKeepRouted);
    EXPECT_EQ(gLosList[1][0], 0) << "abandoned observers never look";
    EXPECT_EQ(gLoc[0].hidden, 1);
}

// Who looks back at a moving unit, by status and update flag: flag 0 leaves out the routed, never the
// retreating; nobody abandoned looks.
TEST_F(SightUpdateTest, ObserversTakingPartByStatusAndFlag) {
    const struct {
        uint8_t status;
        int16_t flag;
        uint8_t looks;
    } cases[] = {
        {kStatusReady, kSightSkipRouted, 1},      {kStatusRetreating, kSightSkipRouted, 1},
        {kStatusRouted, kSightSkipRouted, 0},     {kStatusAbandoned, kSightSkipRouted, 0},
        {kStatusRetreating, kSightKeepRouted, 1}, {kStatusRouted, kSightKeepRouted, 1},
        {kStatusAbandoned, kSightKeepRouted, 0},
    };
    for (const auto& c : cases) {
        PutUnit(0, 0, 1, 10, 10);
        PutUnit(1, 1, 1, 13, 10).status = c.status;
        gLosList[1][0] = 2;
        UpdateUnitSighting(0, kSightAfterMove, c.flag);
        EXPECT_EQ(gLosList[1][0], c.looks) << "status " << int(c.status) << " flag " << c.flag;
        EXPECT_EQ(gLoc[0].hidden, c.looks ? 0 : 1) << "status " << int(c.status) << " flag " << c.flag;
    }
}

// A loss in the looking unit's own hex changes what the unit itself brings to its looks: an
// ammunition carrier without men blows up beside it and fills the hex with smoke. The refresh's
// shortcuts see what the plain loop sees after it.
TEST_F(SightUpdateTest, ALossInTheLookingUnitsHexChangesItsLooksAsThePlainLoopSees) {
    auto build = [] {
        ResetCombat();
        std::memset(gLosList, 2, sizeof gLosList);
        gScenario.visibility = 40;
        PutUnit(0, 0, 1, 10, 10).vision = 30;
        PutUnit(1, 0, 56, 10, 10).men = 0; // an ammunition carrier, in the looking unit's hex
        // Hidden enemies 1 to 24 hexes off: whether each is spotted hangs on the smoke round the looker.
        for (int16_t u = 2; u < 26; ++u) {
            PutUnit(u, 1, u % 2 ? 1 : 13, int16_t(9 + u), 10);
            gLoc[u].hidden = gLoc[kObjIdTagFirst + u].hidden = 1;
        }
        gUnitCount = 26;
        SeedRandom(3);
    };
    uint8_t smokeBefore = 0;
    BattleState runs[2];
    for (const bool shortcuts : {false, true}) {
        build();
        smokeBefore = SmokeAroundUnit(0);
        gSightingShortcuts = shortcuts;
        {
            SightLineMemo memo;
            UpdateUnitSighting(0, kSightLookOut, kSightKeepRouted);
        }
        runs[shortcuts] = BattleState::Take();
        int seen = 0;
        for (int16_t u = 2; u < 26; ++u)
            seen += gLosList[0][u] == 1;
        EXPECT_GT(seen, 0) << "somebody is spotted through the smoke";
        EXPECT_GE(gUnit[1].status, kStatusDestroyed);
        EXPECT_GT(SmokeAroundUnit(0), smokeBefore) << "the loss filled the looking unit's hex with smoke";
    }
    gSightingShortcuts = true;
    EXPECT_TRUE(runs[0].units == runs[1].units);
    EXPECT_TRUE(runs[0].objects == runs[1].objects);
    EXPECT_TRUE(runs[0].sightings == runs[1].sightings);
    EXPECT_EQ(runs[0].random, runs[1].random);
}

TEST_F(SightUpdateTest, FriendsNeverChangeEachOthersHiddenFlags) {
    PutUnit(0, 0, 1, 10, 10);
    PutUnit(1, 0, 13, 11, 10);
    gLoc[1].hidden = 1;
    gLoc[kObjIdTagFirst + 1].hidden = 1;
    for (int16_t mode = 1; mode <= 3; ++mode) {
        UpdateUnitSighting(0, mode, kSightKeepRouted);
        EXPECT_EQ(gLoc[1].hidden, 1) << "mode " << mode;
        EXPECT_EQ(gLoc[kObjIdTagFirst + 1].hidden, 1) << "mode " << mode;
    }
}

TEST_F(SightUpdateTest, UnmannedUnitIsDestroyedByTheNextUpdate) {
    PutUnit(0, 0, 1, 10, 10);
    PutUnit(1, 1, 1, 30, 30).men = 0; // anywhere on the map
    PutUnit(2, 1, kClassDemolition, 31, 30).men = 0;
    UpdateUnitSighting(0, kSightLookOut, kSightKeepRouted);
    EXPECT_GE(gUnit[1].status, kStatusDestroyed);
    EXPECT_EQ(gUnit[1].fireSignature, 20);
    EXPECT_EQ(gUnit[2].status, kStatusReady) << "a demolition charge has no men to lose";
}

TEST_F(SightUpdateTest, NothingHappensWhileAnotherUpdateRunsOrForBadUnits) {
    PutUnit(0, 0, 1, 10, 10);
    PutUnit(1, 1, 1, 13, 10);
    gLosList[0][1] = gLosList[1][0] = 1;
    gLoc[0].hidden = 0;
    gSightingUpdateActive = 1; // a reaction shot inside an update
    UpdateUnitSighting(0, kSightAfterMove, kSightKeepRouted);
    EXPECT_EQ(gSightingUpdateActive, 1);
    gSightingUpdateActive = 0;
    gDeploymentActive = 1;
    UpdateUnitSighting(0, kSightAfterMove, kSightKeepRouted);
    gDeploymentActive = 0;
    UpdateUnitSighting(-1, kSightAfterMove, kSightKeepRouted);
    UpdateUnitSighting(2, kSightAfterMove, kSightKeepRouted);
    PutUnit(3, 0, kClassDemolition, 12, 12);
    UpdateUnitSighting(3, kSightAfterMove, kSightKeepRouted);
    PlaceObject(1, 30, 30);
    EXPECT_EQ(gLosList[0][1], 1) << "no update ran";
    EXPECT_EQ(gLosList[1][0], 1);
}

// While a long-range missile flies, an observer reacts only after a draw not above the range it sees
// the unit at (so a far observer more readily) and then an experience test.
TEST_F(SightUpdateTest, ObserversOfAMissileLaunchReactByRangeAndExperience) {
    PutUnit(0, 0, 1, 10, 10);
    PutUnit(1, 1, 1, 18, 10).reinforceTurn = 2; // reacts to nothing, so its own rules draw nothing
    gMissileInFlight = 1;
    {
        ScriptedRandom script({Below(100, 8), Below(100, 65)});
        UpdateUnitSighting(0, kSightAfterFire, kSightSkipRouted);
        EXPECT_EQ(script.Errors(), "");
    }
    {
        ScriptedRandom script({Below(100, 9)});
        UpdateUnitSighting(0, kSightAfterFire, kSightSkipRouted);
        EXPECT_EQ(script.Errors(), "") << "a draw above the range ends the test";
    }
    gMissileInFlight = 0;
}

TEST_F(SightUpdateTest, RevealingAnEnemyEndsTheUndoOfTheMove) {
    PutUnit(0, 0, 1, 10, 10);
    PutUnit(1, 1, 1, 12, 10);
    gPref.PREF_SPOT0 = 150;
    gLoc[1].hidden = 1;
    gUndoMove.unit = 0;
    UpdateUnitSighting(0, kSightAfterMove, kSightSkipRouted);
    EXPECT_EQ(gLoc[1].hidden, 0);
    EXPECT_EQ(gUndoMove.unit, kNoUnit);
}

} // namespace
