/*
 * Checks how a core force is carried from one campaign battle to the next: resupply, reset,
 * support points and the purchases that spend them. The tests put units, missions and flags
 * straight into the global tables, script the random draws where a result hangs on them, call the
 * function and read the globals back. The order of the draws is part of what is tested, so a draw
 * added, dropped or swapped in the game code means new scripts here. The globals outlive a pass
 * and a test, which is why the fixture and the loops set their inputs afresh.
 */
#include "game/campaign/refit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/campaign/campaignforce_fixture.h"
#include "game/campaign/gamemodes.h"
#include "game/campaign/usercampaign.h"
#include "game/common/mapobjects.h"
#include "testkit/scripted_random.h"
#include "testkit/testkit.h"

namespace {

using namespace campaign_test;
using testkit::Below;
using testkit::OneTo;

// Gives a test an empty campaign force in a temporary game folder, with the player assaulting a
// defending enemy. That pairing is what earns a unit first in its formation one more smoke round,
// so a test that needs another pairing writes the missions itself.
class RefitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories("game data/oobs");
        WriteForceNation();
        ResetCampaignForce();
        // Written after the reset, and again by the loops that count smoke, so that the pairing
        // holds whatever the reset does to the missions.
        gScenario.mission[0] = kMissionAssault;
        gScenario.mission[1] = kMissionDefend;
    }
    // The hooks and the random source are global pointers; left set, a later test would run into
    // this one's doubles. The OOB cache goes too, so that the next test reads the files of its own
    // folder.
    void TearDown() override {
        gCampaignPurchaseScreen = nullptr;
        gCampaignComputerPurchase = nullptr;
        gRandomHook = nullptr;
        ForgetOobCache();
    }
    // As a member it is built before SetUp runs and destroyed after TearDown, so the fixture's
    // files are written and used within its lifetime.
    testkit::TempGameFolder folder;
};

// A row lists the smoke draws in the order ResupplyUnit must make them and the load they lead to.
// Para engineers, for example: 2 + 2 for the first draw, 1 for the defender, 1 + 1 as commandos
// and 2 + 1 as engineers, 10 in all.
TEST_F(RefitTest, SmokeRoundsFollowTheClassGroupsInTheirDrawOrder) {
    struct Case {
        const char* what;
        int16_t entry;
        uint8_t place; // in the formation
        bool bonus;    // a side defends (6) or nobody holds (0)
        // An empty list is a claim of its own: the type makes no smoke draw at all, so the radio
        // roll comes first. That differs from the missile squad and the crew, which do draw but
        // end at a fixed number.
        std::vector<testkit::ScriptedDraw> smokeDraws;
        int smoke;
    };
    const Case cases[] = {
        // Commandos first in their formation with a defender: 3..5, plus 1, plus 1..3.
        {"commandos lowest", kCommandos, 0, true, {OneTo(3, 1), Below(3, 0)}, 5},
        {"commandos highest", kCommandos, 0, true, {OneTo(3, 3), Below(3, 2)}, 9},
        {"commandos further down", kCommandos, 2, true, {OneTo(2, 2), Below(3, 0)}, 5},
        {"commandos, nobody holds", kCommandos, 0, false, {OneTo(3, 3), Below(3, 2)}, 8},
        {"para engineers get both", kEngineers, 0, true, {OneTo(3, 2), Below(3, 1), Below(3, 2)}, 10},
        {"a crew always one", kCrewEntryId, 0, true, {OneTo(3, 2)}, 1},
        {"militia one or two", kMilitia, 1, true, {OneTo(2, 1), OneTo(2, 2)}, 2},
        {"tank with a big gun", kTank, 0, true, {OneTo(3, 2), OneTo(3, 3)}, 11},
        {"tank with a gun of size 3", kLightTank, 0, true, {}, 0},
        {"armoured car with no weapon", kScoutCar, 0, true, {}, 0},
        {"mortar, the large load", kMortar, 0, true, {OneTo(3, 3), OneTo(3, 3), Below(3, 2)}, 17},
        {"heavy off-map artillery, the plain load", kHeavyArty, 0, true, {OneTo(3, 3), OneTo(3, 3)}, 12},
        {"minelets carry none", kMinelet, 0, true, {}, 0},
        {"a missile first takes it all away", kAtSquad, 0, true, {OneTo(3, 3)}, 0},
    };
    for (const Case& c : cases) {
        ResetCampaignForce();
        gScenario.mission[0] = kMissionAssault;
        // With an advance in place of the defence nobody holds, and the highest commando draws
        // give 8 instead of 9.
        gScenario.mission[1] = c.bonus ? kMissionDefend : kMissionAdvance;
        // The 40 rounds left over must vanish, since resupply sets the load and does not add to
        // it.
        PutCoreUnit(0, c.entry, 0, 0, c.place).smokeAmmo = 40;
        // The two draws appended below close each resupply, also for a type that carries no smoke.
        std::vector<testkit::ScriptedDraw> draws = c.smokeDraws;
        draws.push_back(Below(100, 99)); // the radio roll, failed
        draws.push_back(Below(300, 0));  // the suppression rule's draw
        testkit::ScriptedRandom script(draws);
        ResupplyUnit(0);
        EXPECT_EQ(script.Errors(), "") << c.what;
        EXPECT_EQ(int(gUnit[0].smokeAmmo), c.smoke) << c.what;
    }
}

// Spoils the fields first with values that resupply has to replace, so that no check passes merely
// on what PutCoreUnit left behind.
TEST_F(RefitTest, ResupplyFillsTheSlotsFromTheTypeAndClearsTheBattle) {
    UnitRecord& tank = PutCoreUnit(0, kTank);
    PutCoreUnit(1, kCommandos);
    tank.slotHit[0] = 1;
    std::memset(tank.ammo, 0, sizeof tank.ammo);
    tank.ammo[1][kAmmoHE] = 7; // a slot with no weapon is left alone
    tank.fireControl = tank.ewValue = tank.smokeDischargers = 0;
    tank.shots[0] = tank.shots[3] = 2;
    tank.fireSignature = tank.revealedByFire = 3;
    tank.hexesMoved = tank.movedForSighting = tank.movesUsed = 4;
    tank.hitsTaken = 9;
    tank.fireOrder = 1;
    tank.firstPassenger = 1;
    tank.carriedBy = 2;
    tank.radio = 0;
    {
        // The first four draws serve the tank and the last four the commandos, each group ending
        // with the radio roll and the draw below 300. The enclosing block ends this script before
        // the next one is set up.
        testkit::ScriptedRandom script({OneTo(3, 1), OneTo(3, 1), Below(100, 39), Below(300, 0), OneTo(3, 1),
                                        Below(3, 0), Below(100, 99), Below(300, 0)});
        ResupplyUnit(0);
        ResupplyUnit(1);
        EXPECT_EQ(script.Errors(), "");
    }
    EXPECT_EQ(int(tank.ammo[0][kAmmoHE]), 30);
    EXPECT_EQ(int(tank.ammo[0][kAmmoAP]), 12);
    EXPECT_EQ(int(tank.ammo[0][kAmmoSabot]), 6);
    EXPECT_EQ(int(tank.ammo[0][kAmmoHEAT]), 4);
    EXPECT_EQ(int(tank.ammo[1][kAmmoHE]), 7);
    EXPECT_EQ(int(tank.slotHit[0]), 0);
    EXPECT_EQ(int(tank.fireControl), 3);
    EXPECT_EQ(int(tank.ewValue), 1);
    EXPECT_EQ(int(tank.smokeDischargers), 2);
    EXPECT_EQ(int(gUnit[1].smokeDischargers), 0) << "infantry carry no dischargers";
    EXPECT_EQ(int(tank.radio), 1) << "the roll 39 is below the chance 40";
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(int(tank.shots[k]), 0);
    // These fields held 3, 3, 4, 4, 4 and 9, so one left alone shows up as a sum above 0.
    EXPECT_EQ(int(tank.fireSignature) + tank.revealedByFire + tank.hexesMoved + tank.movedForSighting +
                  tank.movesUsed + tank.hitsTaken,
              0);
    EXPECT_EQ(int(tank.fireOrder), int(kNoFireOrder));
    // None is -1 for both links, because 0 is a valid unit number.
    EXPECT_EQ(int(tank.firstPassenger), int(-1));
    EXPECT_EQ(int(tank.carriedBy), int(-1));

    // A radio once fitted stays whatever the roll.
    testkit::ScriptedRandom again({OneTo(3, 1), OneTo(3, 1), Below(100, 99), Below(300, 0)});
    // The radio roll is drawn even for a unit that has its radio, which keeps the draw after it in
    // place.
    ResupplyUnit(0);
    EXPECT_EQ(int(tank.radio), 1);
}

// Commando and engineer smoke: every class of each list gets its RandomBelow(3) + 1, a class of both
// lists both; first in its formation with a defender on the map, 3 + 1 before them.
TEST_F(RefitTest, EveryCommandoAndEngineerClassGetsItsExtraSmoke) {
    const int commando[] = {83,  84,  85,  86,  87,  88,  96,  97,  98,  99, 100,
                            101, 111, 141, 145, 229, 246, 247, 248, 249, 250};
    const int engineer[] = {20, 140, 141, 145, 170, 171, 173, 174, 195, 250};
    // Walks every value a uint8_t class can hold and tests those on either list. Classes 141, 145
    // and 250 are on both and reach 4 + 1 + 2 = 7, the commando draw being made before the
    // engineer one.
    for (int c = 0; c < 256; ++c) {
        const bool inCommando = std::find(std::begin(commando), std::end(commando), c) != std::end(commando);
        const bool inEngineer = std::find(std::begin(engineer), std::end(engineer), c) != std::end(engineer);
        if (!inCommando && !inEngineer) continue;
        ResetCampaignForce();
        gScenario.mission[0] = kMissionAssault;
        gScenario.mission[1] = kMissionDefend;
        // Only the class changes from pass to pass; type and weapons stay those of the commandos,
        // so a different load can come from the class alone.
        PutCoreUnit(0, kCommandos).unitClass = uint8_t(c);
        std::vector<testkit::ScriptedDraw> draws = {OneTo(3, 1)};
        if (inCommando) draws.push_back(Below(3, 0));
        if (inEngineer) draws.push_back(Below(3, 1));
        draws.push_back(Below(100, 99)); // the radio roll, failed
        draws.push_back(Below(300, 0));  // the suppression rule's draw
        testkit::ScriptedRandom script(draws);
        ResupplyUnit(0);
        EXPECT_EQ(script.Errors(), "") << "class " << c;
        EXPECT_EQ(int(gUnit[0].smokeAmmo), 4 + (inCommando ? 1 : 0) + (inEngineer ? 2 : 0)) << "class " << c;
    }
}

// The radio is fitted on a roll below the type's chance of 40, not on 40; infantry, weapon teams and
// off-map or naval units carry no smoke dischargers whatever their type holds.
TEST_F(RefitTest, TheRadioRollAndWhoKeepsSmokeDischargers) {
    for (auto [roll, radio] : {std::pair<int, int>{39, 1}, {40, 0}}) {
        ResetCampaignForce();
        // Cleared because a fitted radio survives any roll. The scout car has no weapon and makes
        // no smoke draw, so the radio roll is the first in its script.
        PutCoreUnit(0, kScoutCar).radio = 0;
        testkit::ScriptedRandom script({Below(100, roll), Below(300, 0)});
        ResupplyUnit(0);
        EXPECT_EQ(script.Errors(), "") << "roll " << roll;
        EXPECT_EQ(int(gUnit[0].radio), radio) << "roll " << roll;
    }
    struct Case {
        uint8_t unitClass;
        int dischargers;
    } cases[] = {{11, 2}, {27, 2}, {5, 2}, {25, 2}, {4, 0}, {2, 0}, {1, 0}, {210, 0}};
    for (const Case& c : cases) {
        ResetCampaignForce();
        UnitRecord& u = PutCoreUnit(0, kScoutCar);
        u.unitClass = c.unitClass;
        gUnitTypeTable[u.unitType].smokeDischargers = 2;
        // 9 is neither of the possible results, 2 from the type or 0 for a class without
        // dischargers, so a write that did not happen would be seen.
        u.smokeDischargers = 9;
        // A seed is enough here, as only the dischargers are checked and they do not hang on the
        // draws.
        SeedRandom(4);
        ResupplyUnit(0);
        EXPECT_EQ(int(u.smokeDischargers), c.dischargers) << "class " << int(c.unitClass);
    }
}

// Puts up one unit for each state a battle can leave: a tank on the map (0), its passenger (1), a
// destroyed tank (2), its destroyed crew (3) and a retreating crew (4). Units 2 and 3 link to each
// other, so dropping the crew must also cut the link held by the vehicle that stays.
TEST_F(RefitTest, ResetTakesTheCoreOffTheMapDropsDeadCrewsAndOtherFormations) {
    PutFormation(0, 0, 0);
    PutFormation(1, 0, 5, 2); // support bought before the battle
    PutFormation(2, 1, 6);    // the enemy
    UnitRecord& tank = PutCoreUnit(0, kTank);
    PlaceObject(0, 5, 5);
    tank.status = kStatusPinned;
    tank.suppression = 30;
    tank.fireOrder = 4;
    tank.targetX = 3;
    tank.targetY = 4;
    tank.reinforceTurn = 2;
    tank.firstPassenger = 1;
    PutCoreUnit(1, kCommandos).carriedBy = 0;
    UnitRecord& wreck = PutCoreUnit(2, kTank);
    wreck.status = kStatusDestroyed;
    wreck.crewLink = 3;
    UnitRecord& deadCrew = PutCoreUnit(3, kCrewEntryId);
    deadCrew.status = kStatusDestroyed;
    deadCrew.crewLink = 2;
    PutCoreUnit(4, kCrewEntryId).status = kStatusRetreating;
    gPri[1][3][2] = 9;
    gSideBroken[0] = gSideBroken[1] = 1;
    // Units and other map objects share the location table: unit 0 is at gLoc[0], while the marker
    // of wreck 2 is at kObjUnitCount + 2.
    PlaceObject(int16_t(kObjUnitCount + 2), 6, 6); // the wreck marker

    ResetCoreForce();
    EXPECT_EQ(gLoc[0].x, -1);
    EXPECT_EQ(int(tank.status), int(kStatusReady));
    EXPECT_EQ(int(tank.suppression), 0);
    EXPECT_EQ(int(tank.fireOrder), int(kNoFireOrder));
    EXPECT_EQ(int(tank.targetX) + tank.targetY + tank.reinforceTurn, 0);
    EXPECT_EQ(int(tank.firstPassenger), int(-1));
    EXPECT_EQ(int(gUnit[1].carriedBy), int(-1));
    EXPECT_EQ(int(gUnit[2].inUse), 1) << "a lost vehicle stays for the rebuild screen";
    EXPECT_EQ(int(gUnit[2].status), int(kStatusDestroyed));
    EXPECT_EQ(int(gUnit[2].crewLink), int(kNoUnit)) << "its dead crew is gone";
    EXPECT_EQ(int(gUnit[3].inUse), 0);
    EXPECT_EQ(int(gUnit[4].status), int(kStatusReady));
    EXPECT_EQ(int(gUnit[4].finished), 1) << "a crew is off the map";
    EXPECT_EQ(int(gForm[0].inUse), 1);
    EXPECT_EQ(int(gForm[1].inUse), 0);
    EXPECT_EQ(int(gForm[2].inUse), 0);
    EXPECT_EQ(int(gPri[1][3][2]), 0);
    EXPECT_EQ(gSideBroken[0] + gSideBroken[1], 0);
    EXPECT_EQ(gLoc[kObjUnitCount + 2].x, -1);

    // A PBEM campaign keeps the other player's formations; a user campaign keeps the map's objects.
    PutFormation(1, 0, 5, 2);
    // The first reset dissolved both formations, so they are put back. Side 0's support must go
    // again, while side 1's formation now stays.
    PutFormation(2, 1, 6);
    PlaceObject(int16_t(kObjUnitCount + 2), 6, 6);
    gCampNum = kModePbemCampaign;
    ResetCoreForce();
    EXPECT_EQ(int(gForm[1].inUse), 0);
    EXPECT_EQ(int(gForm[2].inUse), 1);
    // Placed again so that the user campaign check does not depend on what the PBEM reset did to
    // the marker.
    PlaceObject(int16_t(kObjUnitCount + 2), 6, 6);
    gCampNum = kModeUserCampaign;
    ResetCoreForce();
    EXPECT_EQ(gLoc[kObjUnitCount + 2].x, 6);
}

// In these rows only an assaulting player makes the draw below 1000, while the draw below 150 is
// made for every mission. Both are added unscaled: the first two rows differ by 999 + 149 = 1148,
// from 8005 to 9153.
TEST_F(RefitTest, SupportPointsFromTheForceValueMissionsAndDifficulty) {
    struct Case {
        const char* what;
        int32_t value;
        uint8_t own, enemy;
        int8_t difficulty;
        uint16_t decisive, marginal, special;
        uint8_t beach, river;
        std::vector<testkit::ScriptedDraw> draws;
        int32_t points;
    };
    constexpr uint8_t A = kMissionAssault, V = kMissionAdvance, L = kMissionDelay, D = kMissionDefend;
    // Some rows stand on either side of a limit. A defender of 25000 gets 1000 and so reaches
    // 26000 exactly, but one of 25001 gets 0, not a trimmed 999.
    const Case cases[] = {
        {"an assault on a defence after a decisive victory, lowest draws",
         20000,
         A,
         D,
         0,
         1,
         0,
         0,
         0,
         0,
         {Below(1000, 0), Below(150, 0)},
         8005},
        {"an assault on a defence after a decisive victory, highest draws",
         20000,
         A,
         D,
         0,
         1,
         0,
         0,
         0,
         0,
         {Below(1000, 999), Below(150, 149)},
         9153},
        {"a force of 1500 starts from 200",
         1500,
         A,
         A,
         0,
         0,
         0,
         0,
         0,
         0,
         {Below(1000, 0), Below(150, 0)},
         3500},
        {"both advance: no factor", 30000, V, V, 0, 2, 1, 0, 0, 0, {Below(150, 10)}, 3015},
        {"an advance is at least half the minimum", 1500, V, A, 0, 0, 0, 0, 0, 0, {Below(150, 149)}, 750},
        {"a defender of 26000 in all", 25000, D, A, 0, 0, 0, 0, 0, 0, {Below(150, 0)}, 1000},
        {"a defender above 26000 gets nothing", 25001, D, A, 0, 0, 0, 0, 0, 0, {Below(150, 0)}, 0},
        {"a delaying force within 32500", 30000, L, V, 0, 0, 0, 0, 0, 0, {Below(150, 0)}, 1500},
        {"a delaying force above 32500 gets nothing", 32500, L, V, 0, 0, 0, 0, 0, 0, {Below(150, 0)}, 0},
        {"a special battle halves", 20000, V, L, 0, 0, 0, 2, 0, 0, {Below(150, 0)}, 2000},
        {"a beach landing", 10000, A, D, 0, 0, 0, 0, 1, 1, {Below(1000, 0), Below(150, 0)}, 8500},
        {"a wide river", 10000, V, D, 0, 0, 0, 0, 0, 1, {Below(150, 0)}, 3500},
        {"no river bonus for a defender", 10000, D, V, 0, 0, 0, 0, 1, 1, {Below(150, 0)}, 500},
        {"easiest: the minimum 2500 and 300 more", 1000, L, D, -3, 0, 0, 0, 0, 0, {Below(150, 0)}, 2800},
        {"easy: 1750 and 100 more", 1000, L, D, -1, 0, 0, 0, 0, 0, {Below(150, 5)}, 1855},
        {"easier: 2000 and 200 more", 1000, L, D, -2, 0, 0, 0, 0, 0, {Below(150, 0)}, 2200},
        {"normal keeps 1500", 1000, L, D, 0, 0, 0, 0, 0, 0, {Below(150, 0)}, 1500},
        {"harder keeps 1500", 1000, L, D, 2, 0, 0, 0, 0, 0, {Below(150, 0)}, 1500},
        {"hardest keeps 1500", 1000, L, D, 3, 0, 0, 0, 0, 0, {Below(150, 0)}, 1500},
    };
    for (const Case& c : cases) {
        // Each pass writes the missions, difficulty, victories and flags of its row in full, so
        // that no row inherits from the one before.
        ScenarioRecord& s = gScenario;
        s.mission[0] = c.own;
        s.mission[1] = c.enemy;
        s.campaignFlag = c.difficulty;
        s.decisiveVictories[0] = c.decisive;
        s.marginalVictories[0] = c.marginal;
        gSpecialBattle = c.special;
        gBeach = c.beach;
        gWideRiver = c.river;
        testkit::ScriptedRandom script(c.draws);
        // The points are asked for before Errors() is read, as the script can only judge draws
        // already made.
        EXPECT_EQ(PlayerSupportPoints(c.value), c.points) << c.what;
        EXPECT_EQ(script.Errors(), "") << c.what;
    }
}

// The force of 20000 earns 2000 by itself. A stored 0 leaves that alone, a positive number is a
// ceiling (500 cuts it, 9000 does not), and a negative one replaces it by its size, so -4000 gives
// 4000 and -100 gives 100.
TEST_F(RefitTest, AUserCampaignNodeCapsOrFixesTheSupportPoints) {
    gCampNum = kModeUserCampaign;
    gScenario.campaignBattle = 2;
    gScenario.mission[0] = kMissionAdvance;
    gScenario.mission[1] = kMissionAdvance;
    const struct {
        int32_t stored, points;
    } cases[] = {{0, 2000}, {500, 500}, {9000, 2000}, {-4000, 4000}, {-100, 100}};
    for (const auto& c : cases) {
        // The 2 has to match campaignBattle above, which picks the node whose points apply.
        UcSet(kUcSupportPoints, 2, 0, c.stored);
        testkit::ScriptedRandom script({Below(150, 0)});
        EXPECT_EQ(PlayerSupportPoints(20000), c.points) << c.stored;
    }
}

// The rows where both sides advance show the map's share: 7000 stays 7000, a beach adds 100 and a
// wide river 50. An assault on an advancing enemy doubles 1000 to 2000, and the river makes it
// 2050.
TEST_F(RefitTest, TheComputersPointsFromTheForceAfterTheSupportPurchase) {
    constexpr uint8_t A = kMissionAssault, V = kMissionAdvance, L = kMissionDelay, D = kMissionDefend;
    const struct {
        int32_t value;
        uint8_t own, enemy, beach, river;
        int32_t points;
    } cases[] = {
        {7000, V, V, 0, 0, 7000},  {7000, V, V, 1, 0, 7100}, {7000, V, V, 0, 1, 7050},
        {7000, A, A, 0, 0, 18900}, {7000, A, D, 1, 1, 2850}, {100, L, L, 0, 0, 150},
        {1000, A, V, 0, 1, 2050},
    };
    for (const auto& c : cases) {
        gScenario.mission[0] = c.own;
        gScenario.mission[1] = c.enemy;
        gBeach = c.beach;
        gWideRiver = c.river;
        EXPECT_EQ(ComputerBattlePoints(c.value), c.points) << c.value << " " << int(c.enemy);
    }
}

// What the purchase screen and the computer saw.
struct PurchaseSeen {
    int calls = 0;
    uint16_t allowed = 0, spent = 0;
    // -1 keeps a hook that was never called from looking like one called for side 0.
    int16_t stage = -1, side = -1;
};
// The hooks are plain function pointers and cannot carry state, so the doubles report through
// globals.
PurchaseSeen gPlayerSaw, gComputerSaw;
bool gConfirm = true;

// Copies the budget, spending and stage while the screen would be open, because the computer's
// purchase goes through the same globals afterwards. The 15 is for the caller to pick up as side
// 0's mines.
bool PurchaseDouble(int16_t side) {
    gPlayerSaw = {gPlayerSaw.calls + 1, gAllowed, gSpent, gCamp, side};
    gMineBuy = 15;
    return gConfirm;
}
// Leaves 20 rather than 15, so that a computer purchase spilling into the player's gMineBuy2[0]
// would be noticed.
void ComputerDouble(int16_t side) {
    gComputerSaw = {gComputerSaw.calls + 1, gAllowed, gSpent, gCamp, side};
    gMineBuy = 20;
}

// Both budgets must stop at 65000. Cut to 16 bits instead, 75000 would become 9464 and 120000
// would become 54464, which still look like ordinary budgets.
TEST_F(RefitTest, ThePurchasesBeforeABattleSaturateTheirPointsAndLeaveTheComputerOutWhenAsked) {
    gCampaignPurchaseScreen = PurchaseDouble;
    gCampaignComputerPurchase = ComputerDouble;
    // A force worth 300000: 75000 support points and 120000 for a defending computer, far past
    // what 16 bits hold.
    for (int16_t i = 0; i < 5; ++i)
        PutCoreUnit(i, kTank).cost = 60000;
    PutFormation(3, 1, 10);
    PutUnit(10, 1, 13);
    struct Case {
        const char* what;
        uint8_t mode;
        bool user, confirm;
        bool computerBuys, enemyKept;
    };
    // The enemy unit and formation present before the call survive only in PBEM. Cancelling does
    // not bring them back: they are gone by the time the call returns false.
    const Case cases[] = {
        {"generated campaign", kModeGeneratedCampaign, false, true, true, false},
        {"cancelled", kModeGeneratedCampaign, false, false, false, false},
        {"user campaign: the enemy comes with the battle", kModeUserCampaign, true, true, false, false},
        {"PBEM: the second player buys", kModePbemCampaign, false, true, false, true},
    };
    for (const Case& c : cases) {
        // Put back on each pass, since the pass before may have removed them.
        PutFormation(3, 1, 10);
        PutUnit(10, 1, 13);
        gCampNum = c.mode;
        gConfirm = c.confirm;
        gPlayerSaw = gComputerSaw = {};
        // A leftover that must be 0 by the time either side starts buying.
        gSpent = 123;
        gMineBuy2[0] = gMineBuy2[1] = 0;
        // The same two draws serve every mode: they belong to the player's assault, and the
        // computer's points add none.
        testkit::ScriptedRandom script({Below(1000, 0), Below(150, 0)});
        EXPECT_EQ(CampaignBattlePurchase(c.user), c.confirm) << c.what;
        EXPECT_EQ(script.Errors(), "") << c.what;
        EXPECT_EQ(gPlayerSaw.calls, 1) << c.what;
        EXPECT_EQ(gPlayerSaw.side, 0);
        EXPECT_EQ(gPlayerSaw.stage, kStageSupport) << c.what;
        EXPECT_EQ(gPlayerSaw.spent, 0);
        EXPECT_EQ(gPlayerSaw.allowed, 65000) << c.what << ": no wrap to a small budget";
        EXPECT_EQ(gMineBuy2[0], 15);
        EXPECT_EQ(gComputerSaw.calls, c.computerBuys ? 1 : 0) << c.what;
        if (c.computerBuys) {
            EXPECT_EQ(gComputerSaw.side, 1);
            EXPECT_EQ(gComputerSaw.allowed, 65000);
            EXPECT_EQ(gComputerSaw.spent, 0);
        }
        EXPECT_EQ(int(gUnit[10].inUse), c.enemyKept ? 1 : 0) << c.what;
        EXPECT_EQ(int(gForm[3].inUse), c.enemyKept ? 1 : 0) << c.what;
        // Holds in every row, also where the computer bought nothing.
        EXPECT_EQ(gAllowed, 65000) << c.what;
    }
}

} // namespace
