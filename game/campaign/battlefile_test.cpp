/*
 * Checks the battle merge against real files: each load test stores a scenario built in the game's
 * tables, fills the same tables with a different campaign, loads the file and compares the result.
 * The file has to be written before the campaign is set up, since both live in the same globals.
 * Values in the two are made to differ, so a number taken from the wrong one shows. The failure
 * cases compare raw bytes of the tables before and after, and the last test sets units up
 * directly, without a file.
 */
#include "game/campaign/battlefile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "game/campaign/campaignforce_fixture.h"
#include "game/campaign/gamemodes.h"
#include "game/common/mapobjects.h"
#include "game/files/saveblock.h"
#include "game/shell/heap.h"
#include "testkit/testkit.h"

namespace {

using namespace campaign_test;

// The failure test spells out file names such as C005s001.dat by hand, so another slot number has
// to be changed there as well.
constexpr int16_t kSlot = 5;

// Everything a failed load must leave alone, byte for byte.
struct Tables {
    std::vector<uint8_t> bytes;
    static Tables Take() {
        Tables t;
        // Appends raw bytes in a fixed order, so two snapshots compare with one ==; a mismatch
        // shows that something changed, not which table.
        auto add = [&t](const void* p, size_t n) {
            const auto* b = static_cast<const uint8_t*>(p);
            t.bytes.insert(t.bytes.end(), b, b + n);
        };
        add(gUnit, sizeof gUnit);
        add(gLeader, sizeof gLeader);
        add(gForm, sizeof gForm);
        add(gFormCon, sizeof gFormCon);
        add(gLoc, sizeof gLoc);
        add(&gScenario, sizeof gScenario);
        add(&gMoney, sizeof gMoney);
        add(&gMaxX, sizeof gMaxX);
        add(gTerrain, sizeof gTerrain);
        return t;
    }
};

class BattleFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories("game data/oobs");
        std::filesystem::create_directories("campaigns");
        WriteForceNation();
        // Remembered so that TearDown destroys the heap just when this call reported true.
        ownHeap_ = CreateBlockHeap(16'000'000);
        gAuxLoadPass = 0;
    }
    void TearDown() override {
        // One test sets this global to 1, and the next must start on the first pass.
        gAuxLoadPass = 0;
        if (ownHeap_) DestroyBlockHeap();
        ForgetOobCache();
    }

    // The scenario as it was linked to a node: the player's own unit 0 (its headquarters), three
    // auxiliaries (old 2 rides old 1, old 4 rides the headquarters) in formation 1, and the enemy at
    // 5 and 7 in formation 3, 7 being the crew of 5 and dug in.
    void WriteBattle(int16_t node) {
        ResetCampaignForce();
        gScenario.nation[1] = 11;
        gScenario.mission[0] = kMissionDefend;
        gScenario.mission[1] = kMissionAssault;
        gScenario.mapSide[0] = 1;
        // Neither this nor the 777 below may reach the campaign, which plays with 2 and 1234.
        gScenario.battlesFought = 40;
        gMoney = 777;
        gMaxX = 50;
        gMaxY = 30;
        PutFormation(0, 0, 0);
        PutFormation(1, 0, 1);
        PutFormation(3, 1, 5);
        // Stored as 0 so that a fixed-core load can be seen to set the mark to 1.
        PutCoreUnit(0, kScoutCar, 0, 0).campaignCore = 0;
        PutCoreUnit(1, kTank, 0, 1).auxStatus = 1;
        PutCoreUnit(2, kCommandos, 0, 1).auxStatus = 1;
        PutCoreUnit(4, kMortar, 0, 1).auxStatus = 2;
        gUnit[1].firstPassenger = 2;
        gUnit[2].carriedBy = 1;
        // Ties an auxiliary to a unit outside its group: the normal load leaves unit 0 out and the
        // fixed-core load leaves unit 4 out, so each has one end of this pair to cut.
        gUnit[4].carriedBy = 0;
        gUnit[0].firstPassenger = 4;
        gUnit[0].capacity = gUnit[1].capacity = 10;
        PutCoreUnit(5, kTank, 1, 3).campaignCore = 0;
        PutCoreUnit(7, kCrewEntryId, 1, 3).campaignCore = 0;
        gUnit[7].crewLink = 5;
        gUnit[5].crewLink = 7;
        PlaceObject(5, 20, 10);
        PlaceObject(7, 21, 10);
        // The marker copies the unit's map object, so it stands at 21, 10, and its owner is set
        // apart so that its move to a new index can be checked.
        gLoc[kObjEntrenchFirst + 7] = gLoc[7];
        gLoc[kObjEntrenchFirst + 7].owner = 1;
        CountUnits(-1);
        ASSERT_TRUE(WriteSaveFile(kSaveCampaignBattle, kSlot, node, nullptr));
    }

    // The campaign in play: core units at 3 and 8 (8 the crew of 3) in formation 2, and a leftover
    // enemy at 9 from the battle before, which 8 names as its carrier.
    void PutCampaign() {
        ResetCampaignForce();
        gCampNum = kModeUserCampaign;
        gScenario.nation[1] = 20;
        gScenario.battlesFought = 2;
        gScenario.campaignBattle = 1;
        gScenario.lastResult[0] = 1;
        gScenario.decisiveVictories[0] = 1;
        gScenario.score[0] = 900;
        gMoney = 1234;
        gMineBuy = 3;
        PutFormation(2, 0, 3);
        PutCoreUnit(3, kTank, 0, 2);
        PutCoreUnit(8, kCrewEntryId, 0, 2);
        gUnit[8].crewLink = 3;
        gUnit[3].crewLink = 8;
        gUnit[8].carriedBy = 9; // a link out of the core's group
        PutCoreUnit(9, kTank, 1, 4).campaignCore = 0;
        CountUnits(-1);
    }
    bool ownHeap_ = false;
    testkit::TempGameFolder folder;
};

TEST_F(BattleFileTest, CoreThenAuxiliariesThenEnemyInFreshIndexesWithTheirLinks) {
    WriteBattle(1);
    PutCampaign();
    ASSERT_TRUE(LoadCampaignBattle(kSlot, 1, false));

    // New index: old index and group. The leftover enemy at 9 and the scenario's own unit 0 are gone.
    struct Want {
        uint16_t oobEntry;
        int side;
        uint8_t aux;
    };
    // Worked out from the order of the groups: core 3 and 8 become 0 and 1, auxiliaries 1, 2 and 4
    // become 2, 3 and 4, and enemies 5 and 7 become 5 and 6.
    const Want want[] = {{kTank, 0, 0},   {kCrewEntryId, 0, 0}, {kTank, 0, 1},       {kCommandos, 0, 1},
                         {kMortar, 0, 2}, {kTank, 1, 0},        {kCrewEntryId, 1, 0}};
    EXPECT_EQ(int(gUnitCount), 7);
    for (int16_t n = 0; n < 7; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(int(gUnit[n].inUse), 1);
        EXPECT_EQ(int(gUnit[n].oobEntry), want[n].oobEntry);
        EXPECT_EQ(int(gUnit[n].side), want[n].side);
        EXPECT_EQ(int(gUnit[n].auxStatus), want[n].aux);
        EXPECT_EQ(int(gUnit[n].leader), n);
        EXPECT_EQ(int(gLeader[n].unit), n);
    }
    EXPECT_EQ(int(gUnit[7].inUse), 0);

    // Links through each group's own table; a link out of the group is cut.
    EXPECT_EQ(int(gUnit[0].crewLink), 1);
    EXPECT_EQ(int(gUnit[1].crewLink), 0);
    EXPECT_EQ(int(gUnit[2].firstPassenger), 3);
    EXPECT_EQ(int(gUnit[3].carriedBy), 2);
    EXPECT_EQ(int(gUnit[4].carriedBy), -1) << "its carrier was the scenario's own headquarters";
    EXPECT_EQ(int(gUnit[5].crewLink), 6);
    EXPECT_EQ(int(gUnit[6].crewLink), 5);
    EXPECT_EQ(int(gUnit[1].carriedBy), -1);

    // Formations in the order each group meets them; the auxiliaries' takes its new number.
    EXPECT_EQ(int(gUnit[0].formation), 0);
    // Formation numbers follow the same order: the core's 2 becomes 0, the auxiliaries' 1 stays 1
    // and the enemy's 3 becomes 2.
    EXPECT_EQ(int(gUnit[2].formation), 1);
    EXPECT_EQ(int(gUnit[4].formation), 1);
    EXPECT_EQ(int(gUnit[5].formation), 2);
    EXPECT_EQ(int(gForm[1].designator), 1);
    EXPECT_EQ(int(gForm[2].side), 1);
    EXPECT_EQ(int(gForm[2].commandUnit), 5);
    EXPECT_EQ(int(gForm[0].commandUnit), 0);
    EXPECT_EQ(int(gForm[3].inUse), 0);
    EXPECT_EQ(int(gFormCon[0]), 0);
    EXPECT_EQ(int(gFormCon[1]), 0);
    EXPECT_EQ(int(gFormCon[2]), 1);

    // The enemy stands where the file put it, its entrenchment marker moved with its index.
    EXPECT_EQ(int(gLoc[5].x), 20);
    EXPECT_EQ(int(gLoc[6].x), 21);
    EXPECT_EQ(int(gLoc[kObjEntrenchFirst + 6].x), 21);
    EXPECT_EQ(int(gLoc[kObjEntrenchFirst + 6].owner), 1);
    // Marker 7 was in use in the file; with no unit 7 in the merged force it must be off the map.
    EXPECT_EQ(int(gLoc[kObjEntrenchFirst + 7].x), -1);

    // The campaign's own values stay; the battle's come from the file.
    EXPECT_EQ(gMoney, 1234);
    EXPECT_EQ(int(gScenario.battlesFought), 2);
    EXPECT_EQ(int(gScenario.campaignBattle), 1);
    EXPECT_EQ(int(gScenario.lastResult[0]), 1);
    EXPECT_EQ(int(gScenario.decisiveVictories[0]), 1);
    EXPECT_EQ(int(gScenario.score[0]), 900u);
    EXPECT_EQ(int(gScenario.nation[0]), kForceNation);
    EXPECT_EQ(int(gScenario.nation[1]), 11);
    EXPECT_EQ(int(gScenario.mission[0]), kMissionDefend);
    EXPECT_EQ(int(gScenario.mapSide[1]), 0) << "opposite the file's side 0";
    EXPECT_EQ(gMaxX, 50);
    EXPECT_EQ(gMineBuy, 3);
    EXPECT_EQ(gMineBuy2[0], 3);
}

TEST_F(BattleFileTest, NoAuxiliariesOnTheSecondPassAtNodeZeroOrOutsideAUserCampaign) {
    struct Case {
        const char* what;
        int16_t node;
        uint8_t pass;
        uint8_t mode;
    };
    // Each case fails exactly one of the three conditions for auxiliaries and meets the other two.
    const Case cases[] = {{"second pass", 1, 1, kModeUserCampaign},
                          {"node 0", 0, 0, kModeUserCampaign},
                          {"another mode", 1, 0, kModeGeneratedCampaign}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBattle(c.node);
        PutCampaign();
        // PutCampaign sets the user campaign mode, so a case's own mode has to be written after
        // it.
        gCampNum = c.mode;
        gAuxLoadPass = c.pass;
        ASSERT_TRUE(LoadCampaignBattle(kSlot, c.node, false));
        // Two core units and two enemies: without auxiliaries, old enemies 5 and 7 become 2 and 3,
        // so unit 3 names 2 as its crew link and the enemy's formation is number 1.
        EXPECT_EQ(int(gUnitCount), 4);
        EXPECT_EQ(int(gUnit[1].oobEntry), kCrewEntryId);
        EXPECT_EQ(int(gUnit[2].side), 1);
        EXPECT_EQ(int(gUnit[3].crewLink), 2);
        EXPECT_EQ(int(gFormCon[1]), 1);
    }
}

TEST_F(BattleFileTest, AFixedCoreIsTheFilesOwnForceWithoutItsAuxiliaries) {
    WriteBattle(0);
    PutCampaign();
    ASSERT_TRUE(LoadCampaignBattle(kSlot, 0, true));
    EXPECT_EQ(int(gUnitCount), 3) << "the scenario's headquarters and the enemy; the old core is gone";
    EXPECT_EQ(int(gUnit[0].oobEntry), kScoutCar);
    EXPECT_EQ(int(gUnit[0].campaignCore), 1);
    EXPECT_EQ(int(gUnit[0].firstPassenger), -1) << "its passenger was an auxiliary";
    EXPECT_EQ(int(gUnit[0].reinforceTurn), 0);
    EXPECT_EQ(int(gUnit[1].side), 1);
    // The core mark is set on core units alone; the enemy keeps the 0 stored in the file.
    EXPECT_EQ(int(gUnit[1].campaignCore), 0);
}

TEST_F(BattleFileTest, AFileThatCannotBeUsedLeavesEveryTableAsItWas) {
    WriteBattle(1);
    const std::string path = "campaigns/C005s001.dat";
    std::vector<char> bytes(std::filesystem::file_size(path));
    std::ifstream(path, std::ios::binary).read(bytes.data(), std::streamsize(bytes.size()));
    // Node 2 gets the good file without its last 40 bytes, so the read itself must refuse it.
    std::ofstream("campaigns/C005s002.dat", std::ios::binary)
        .write(bytes.data(), std::streamsize(bytes.size() - 40));
    // An enemy of 500 units beside a core of 600 does not fit the unit table.
    ResetCampaignForce();
    for (int16_t i = 0; i < 500; ++i)
        PutCoreUnit(i, kTank, 1).campaignCore = 0;
    ASSERT_TRUE(WriteSaveFile(kSaveCampaignBattle, kSlot, 3, nullptr));

    PutCampaign();
    // Indexes 100 to 699 add 600 units to the two core units PutCampaign placed. With the file's
    // 500 that makes 1102, more than the 1000 unit slots, so this load fails in the merge, after
    // the file has been read in.
    for (int16_t i = 100; i < 700; ++i)
        PutCoreUnit(i, kCommandos, 0, 2);
    const Tables before = Tables::Take();
    // Node 2 is the shortened file, node 3 the oversized force, and node 4 has no file at all.
    for (int16_t node : {2, 3, 4}) {
        SCOPED_TRACE(node);
        EXPECT_FALSE(LoadCampaignBattle(kSlot, node, false));
        EXPECT_TRUE(Tables::Take().bytes == before.bytes);
    }
}

TEST_F(BattleFileTest, SidelinedCrewsAndWrecksLeaveTheMapAndCrewsInOrderAreReady) {
    ResetCampaignForce();
    struct Case {
        int16_t entry;
        int side;
        uint8_t status;
        bool sidelined;
        uint8_t statusAfter;
    };
    // The rows mark the limits of the rule: an abandoned crew goes but keeps its status, an
    // abandoned tank stays, and a destroyed tank of side 1 is untouched when side 0 is cleared.
    const Case cases[] = {
        {kCrewEntryId, 0, kStatusPinned, true, kStatusReady},
        {kCrewEntryId, 0, kStatusRouted, true, kStatusReady},
        {kCrewEntryId, 0, kStatusAbandoned, true, kStatusAbandoned},
        {kTank, 0, kStatusDestroyed, true, kStatusDestroyed},
        {kTank, 0, kStatusAbandoned, false, kStatusAbandoned},
        {kTank, 0, kStatusPinned, false, kStatusPinned},
        {kTank, 1, kStatusDestroyed, false, kStatusDestroyed},
    };
    for (int16_t i = 0; i < int16_t(std::size(cases)); ++i) {
        UnitRecord& u = PutCoreUnit(i, cases[i].entry, int16_t(cases[i].side));
        u.status = cases[i].status;
        // These fields start with values other than the cleared ones, so that both clearing and
        // leaving alone can be seen.
        u.fireOrder = 3;
        u.targetX = 4;
        u.dugIn = 1;
        u.suppression = 30;
        u.carriedBy = 9;
        u.reinforceTurn = 2;
        PlaceObject(i, 6, int16_t(i));
    }
    SidelineLostUnits(0);
    for (int16_t i = 0; i < int16_t(std::size(cases)); ++i) {
        SCOPED_TRACE(i);
        const UnitRecord& u = gUnit[i];
        // Sidelining must not free the table slot, whatever the unit's status.
        EXPECT_EQ(int(u.inUse), 1);
        EXPECT_EQ(int(u.status), cases[i].statusAfter);
        EXPECT_EQ(int(gLoc[i].x), cases[i].sidelined ? -1 : 6);
        EXPECT_EQ(int(u.finished), cases[i].sidelined ? 1 : 0);
        EXPECT_EQ(int(u.fireOrder), cases[i].sidelined ? kNoFireOrder : 3);
        EXPECT_EQ(int(u.carriedBy), cases[i].sidelined ? -1 : 9);
        EXPECT_EQ(int(u.dugIn), cases[i].sidelined ? 0 : 1);
        EXPECT_EQ(int(u.suppression), cases[i].sidelined ? 0 : 30);
        EXPECT_EQ(int(u.reinforceTurn), cases[i].sidelined ? 0 : 2);
    }
}

} // namespace
