#include "game/common/gamemodes.h"
#include "game/setup/battleloc.h"
#include "game/setup/locationpicker.h"
#include "game/setup/locationtable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/common/battlestate.h"
#include "game/common/gamestate.h"
#include "game/common/mapdata.h"
#include "game/forces/oobentries.h"
#include "game/forces/oobfile.h"
#include "game/map/mapgen.h"
#include "game/map/scriptedrandom_fixture.h"
#include "game/setup/newbattle.h"
#include "game/setup/setupfixture.h"
#include "game/shell/text.h"

namespace {

using maptest::ScriptedRandom;
using namespace setuptest;

std::string gDrawn;

void RecordText(gfx::Pane*, int16_t, int16_t, const uint8_t*, const char* text) {
    gDrawn += std::string(text ? text : "") + "|";
}

// The first row of the table with the byte at the index in the range.
int FirstRow(int index, int low, int high) {
    for (int r = 1; r < kNamedRegionCount; ++r)
        if (gRegionTerrainTable[size_t(r)][size_t(index)] >= low &&
            gRegionTerrainTable[size_t(r)][size_t(index)] <= high)
            return r;
    return -1;
}

// The order of battle of a nation, with a landing barge for vehicles from 1950 to 1990 or without.
std::vector<uint8_t> OobWithLandingCraft(bool craft) {
    std::vector<uint8_t> image(kOobFileSize, 0);
    if (craft) {
        OobUnitEntry barge{};
        std::strncpy(barge.name, "Barge", sizeof barge.name);
        barge.unitClass = 41;
        barge.firstYear = 50;
        barge.lastYear = 90;
        barge.firstMonth = 1;
        barge.lastMonth = 12;
        barge.radioChance = 30;
        barge.liftCapacity = 250;
        barge.swimSpeed = 8;
        PutOobUnit(image.data(), 5, barge);
    }
    return image;
}

class BattleLocationTest : public BattleFlow {
  protected:
    void SetUp() override {
        BattleFlow::SetUp();
        gDrawn.clear();
        gTextDrawHook = RecordText;
        gCamp = 0;
        gCampNum = 0;
        gEditorMode = 0;
        gAridTerrain = 0;
        gLight = 5;
        gWaterChoice = 0;
        gTownDensityRequest = -1;
        std::memset(gPickedLocationName, 0, sizeof gPickedLocationName);
        ResetBattleLocation();
        gScenario.nation[0] = 91; // nations no row of the table pairs, both with landing craft
        gScenario.nation[1] = 92;
        for (const char* file : {"game data/oobs/obat091.obf", "game data/oobs/obat092.obf"})
            ASSERT_TRUE(folder.Write(file, OobWithLandingCraft(true)));
        gScenario.mission[0] = gScenario.mission[1] = kMissionAdvance;
    }
    void TearDown() override {
        gTextDrawHook = nullptr;
        gCamp = 0;
        gCampNum = 0;
        BattleFlow::TearDown();
    }
    // A user-campaign battle at the row: no picker, no water choice, the row as it is.
    static void AtRow(int row) {
        gCamp = 1;
        gCampNum = 3;
        gScenario.locationRow = 0;
        gScenario.location = uint16_t(row);
    }
};

// A side that would assault from the sea without landing craft at the date would drown before it
// fired: the battle is fought on the coast without the landing, whether the row or the set-up
// screen asked for it. The scenario editor leaves the landing to its designer.
TEST_F(BattleLocationTest, NoBeachLandingForAnAssaultWithoutLandingCraft) {
    const int beach = FirstRow(kRegionWater, 2, 2);
    ASSERT_GT(beach, 0);
    struct Case {
        bool craft;      // the assaulting nation's file has its barge
        uint8_t year;    // the barge serves 1950 to 1990
        int assaulter;   // the side that assaults
        bool fromScreen; // the set-up screen's beach, else the row's
        bool editor;
        uint8_t beach;
    } const kCases[] = {
        {true, 80, 0, false, false, 1}, {false, 80, 0, false, false, 0}, {true, 95, 1, false, false, 0},
        {true, 49, 0, true, false, 0},  {false, 80, 1, true, false, 0},  {true, 60, 1, true, false, 1},
        {false, 80, 0, true, true, 1},
    };
    for (const Case& k : kCases) {
        SCOPED_TRACE(std::string("craft ") + (k.craft ? "yes" : "no") + " year " + std::to_string(k.year) +
                     " assaulter " + std::to_string(k.assaulter) + (k.fromScreen ? " screen" : " row") +
                     (k.editor ? " editor" : ""));
        ResetBattleLocation();
        ASSERT_TRUE(
            folder.Write(k.assaulter == 0 ? "game data/oobs/obat091.obf" : "game data/oobs/obat092.obf",
                         OobWithLandingCraft(k.craft)));
        gScenario.year = k.year;
        gScenario.mission[k.assaulter] = kMissionAssault;
        gScenario.mission[1 - k.assaulter] = kMissionDefend;
        gEditorMode = k.editor ? 1 : 0;
        if (k.fromScreen) {
            gCamp = 0;
            gCampNum = 0;
            gWaterChoice = 2;
        } else {
            AtRow(beach);
            gWaterChoice = 0;
        }
        gDrawn.clear();
        SetUpBattleLocation();
        EXPECT_EQ(gBeach, k.beach);
        if (!k.editor && k.assaulter == 0) {
            EXPECT_EQ(gDrawn.find("Amphibious Landing") != std::string::npos, k.beach == 1) << gDrawn;
        }
        for (const char* file : {"game data/oobs/obat091.obf", "game data/oobs/obat092.obf"})
            ASSERT_TRUE(folder.Write(file, OobWithLandingCraft(true)));
    }
    gEditorMode = 0;
    gWaterChoice = 0;
}

TEST_F(BattleLocationTest, WinterByTheRowsCodeAndTheMonthAndTheVisibilityByTheLight) {
    const int row = FirstRow(kRegionClimate, 3, 33);
    ASSERT_GT(row, 0);
    const int code = gRegionTerrainTable[size_t(row)][kRegionClimate];
    const int january = 3 * code;
    {
        ScriptedRandom r;
        r.Below(100, january - 1).Below(65, 10).Below(200, 199);
        AtRow(row);
        gScenario.month = 1;
        SetUpBattleLocation();
        EXPECT_EQ(gScenario.season, kSeasonWinter);
        EXPECT_EQ(gScenario.region, 2);
        EXPECT_EQ(gScenario.visibility, 42) << "NOON: 32 + the draw";
        EXPECT_EQ(gScenario.location, row);
    }
    {
        ScriptedRandom r;
        r.Below(100, january).Below(65, 10).Below(200, january + 49);
        AtRow(row);
        SetUpBattleLocation();
        EXPECT_EQ(gScenario.season, kSeasonSummer) << "the draw must be below the chance";
        EXPECT_EQ(gScenario.visibility, 21) << "halved: the draw below the chance + 50";
    }
    {
        ScriptedRandom r;
        r.Below(100, 0).Below(65, 64).Below(200, 0);
        AtRow(row);
        gScenario.month = 4;
        SetUpBattleLocation();
        EXPECT_EQ(gScenario.season, kSeasonSummer) << "no winter from April to October";
        EXPECT_EQ(gScenario.visibility, 96) << "no halving without a winter chance above 4";
    }
    {
        ScriptedRandom r; // arid: no winter draw, summer, never halved
        r.Below(65, 10).Below(200, 0);
        AtRow(row);
        gScenario.month = 1;
        gAridTerrain = 1;
        SetUpBattleLocation();
        EXPECT_EQ(gScenario.season, kSeasonSummer);
        EXPECT_EQ(gScenario.visibility, 42);
    }
    {
        ScriptedRandom r;
        r.Below(100, 0).Below(3, 2).Below(200, 199);
        gAridTerrain = 0;
        gLight = 0; // NO MOON: base 1
        AtRow(row);
        gScenario.month = 5;
        SetUpBattleLocation();
        EXPECT_EQ(gScenario.visibility, 3);
    }
}

TEST_F(BattleLocationTest, RowsByNationsTheirNameAPickedNameAndTheSummary) {
    gScenario.nation[0] = 31; // Greece against Greece: no block of the picker chooses
    gScenario.nation[1] = 31;
    gScenario.month = 6;
    gScenario.year = 121; // a year no row names
    SetUpBattleLocation();
    EXPECT_EQ(gScenario.location, 107) << "Greece's own row";
    const std::string rowName(gScenario.locationName, strnlen(gScenario.locationName, 30));
    EXPECT_EQ(rowName, LocationDefaultName(107));
    EXPECT_NE(gDrawn.find("Greece vs Greece"), std::string::npos) << gDrawn;
    EXPECT_NE(gDrawn.find("Date: 6/2021"), std::string::npos) << gDrawn;
    EXPECT_NE(gDrawn.find("Battle Location: 107"), std::string::npos) << gDrawn;
    EXPECT_NE(gDrawn.find("Meeting Engagement"), std::string::npos) << gDrawn;

    // The picker starts with no name: a name it leaves is seen where no picker runs, in a campaign.
    AtRow(107);
    std::strcpy(gPickedLocationName, "Hill 112");
    gScenario.year = 80;
    SetUpBattleLocation();
    EXPECT_STREQ(gScenario.locationName, "Hill 112");
    EXPECT_EQ(gPickedLocationName[0], 0) << "used once";
    SetUpBattleLocation();
    EXPECT_EQ(std::string(gScenario.locationName), rowName);

    // A name of the full 30 characters is kept whole and printed no further.
    std::memset(gPickedLocationName, 'x', 30);
    gDrawn.clear();
    SetUpBattleLocation();
    EXPECT_EQ(std::string(gScenario.locationName, 30), std::string(30, 'x'));
    EXPECT_NE(gDrawn.find(std::string(30, 'x') + " |"), std::string::npos) << gDrawn;
}

TEST_F(BattleLocationTest, CodesFromADamagedFileIndexNoTable) {
    gScenario.nation[0] = 200;
    gScenario.nation[1] = 250;
    gScenario.mission[0] = 9;
    gScenario.month = 13;
    gLight = 40;
    SetUpBattleLocation();
    EXPECT_LT(gScenario.location, kLocationRowCount);
    EXPECT_NE(gDrawn.find("Date: 13/19"), std::string::npos) << gDrawn;

    // A campaign whose location index leads outside the table keeps its own row.
    gCamp = 1;
    gCampNum = 1;
    gScenario.locationRow = 300;
    gScenario.nation[0] = 7;
    gScenario.nation[1] = 11;
    SetUpBattleLocation();
    EXPECT_LT(gScenario.location, kLocationRowCount);
}

TEST_F(BattleLocationTest, WaterOfTheRowForAssaultsAndTheSetupScreensChoice) {
    const int river = FirstRow(kRegionWater, 1, 1);
    const int beach = FirstRow(kRegionWater, 2, 2);
    ASSERT_GT(river, 0);
    ASSERT_GT(beach, 0);
    gScenario.mission[0] = kMissionAssault;
    gScenario.mission[1] = kMissionDefend;
    AtRow(river);
    SetUpBattleLocation();
    EXPECT_EQ(gWideRiver, 1);
    EXPECT_EQ(gBeach, 0);
    EXPECT_NE(gDrawn.find("River Crossing"), std::string::npos) << "the summary knows the water: " << gDrawn;

    ResetBattleLocation();
    AtRow(beach);
    gScenario.mission[0] = kMissionDefend;
    gScenario.mission[1] = kMissionAssault;
    gDrawn.clear();
    SetUpBattleLocation();
    EXPECT_EQ(gBeach, 1);
    // A landing battle names no mission to the side that defends the beach.
    EXPECT_EQ(gDrawn.find("Amphibious Landing"), std::string::npos) << "side 0 defends: " << gDrawn;
    EXPECT_NE(gDrawn.find("Mission:||"), std::string::npos) << gDrawn;
    // The set-up screen's beach for side 0's assault: the summary says the landing.
    ResetBattleLocation();
    gScenario.mission[0] = kMissionAssault;
    gScenario.mission[1] = kMissionDefend;
    gWaterChoice = 2;
    gDrawn.clear();
    SetUpBattleLocation();
    EXPECT_NE(gDrawn.find("Amphibious Landing"), std::string::npos) << gDrawn;
    gWaterChoice = 0;

    ResetBattleLocation();
    gScenario.mission[0] = kMissionAdvance;
    gScenario.mission[1] = kMissionAdvance;
    AtRow(river);
    SetUpBattleLocation();
    EXPECT_EQ(gWideRiver, 0) << "nobody assaults";

    struct Choice {
        uint8_t choice, river, random, beach;
    } choices[] = {{1, 1, 0, 0}, {2, 0, 0, 1}, {3, 1, 1, 0}};
    for (const Choice& c : choices) {
        gCamp = 0;
        gWaterChoice = c.choice;
        SetUpBattleLocation();
        EXPECT_EQ(gWideRiver, c.river) << int(c.choice);
        EXPECT_EQ(gRiverRandom, c.random) << int(c.choice);
        EXPECT_EQ(gBeach, c.beach) << int(c.choice);
    }
    ResetBattleLocation();
    EXPECT_EQ(gWideRiver + gBeach + gRiverRandom + gLandingRequested + gTownDensity, 0);
}

TEST_F(BattleLocationTest, ExtraTurnsByMapSizeMissionsWaterAndPlace) {
    gScenario.region = 2;
    gScenario.season = kSeasonSummer;
    gScenario.length = 16;
    gMaxX = 160;
    gMaxY = 200;
    EXPECT_EQ(ComputeExtraTurns(999), 23) << "5 + (17 + 19) / 2";

    ScriptedRandom r;
    gMaxX = gMaxY = 75;
    gScenario.mission[1] = kMissionDefend;
    gScenario.length = 80;
    r.OneTo(8, 2);
    EXPECT_EQ(ComputeExtraTurns(999), 5) << "10 computed, cut so the battle lasts 85 turns";
    gScenario.length = 90;
    r.OneTo(8, 2);
    EXPECT_EQ(ComputeExtraTurns(999), -5);

    // Small maps lose turns; Delay adds 1d6 + 2; a wide river 1d8 + 6; the row its own turns.
    gMaxX = gMaxY = 60;
    gScenario.length = 15;
    gScenario.mission[1] = kMissionDelay;
    gWideRiver = 1;
    r.Below(2, 1).Below(2, 0).OneTo(6, 4).OneTo(8, 8);
    const int row = FirstRow(kRegionExtraTurns, 1, 20);
    ASSERT_GT(row, 0);
    EXPECT_EQ(ComputeExtraTurns(int16_t(row)),
              6 + (-3 - 2 + 4 + 2) + 14 + gRegionTerrainTable[size_t(row)][kRegionExtraTurns]);
}

} // namespace
