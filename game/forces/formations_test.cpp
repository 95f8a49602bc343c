#include "game/forces/formations.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/forces/oobfixture.h"
#include "game/forces/unitsfixture.h"
#include "game/shell/text.h"

namespace {

class Formations : public ::testing::Test {
  protected:
    void SetUp() override { ResetBattle(); }

    static int16_t FormationOf(int16_t side, uint16_t designator) {
        int16_t f = NewFormation(side);
        gForm[f].inUse = 1;
        gForm[f].designator = designator;
        return f;
    }
};

TEST_F(Formations, DesignatorsReadAsLetters) {
    struct Case {
        uint16_t number;
        const char* text;
    } cases[] = {{0, "A"}, {25, "Z"}, {26, "AA"}, {27, "AB"}, {51, "AZ"}, {52, "BA"}, {399, "OJ"}};
    for (const Case& c : cases) {
        gForm[3].inUse = 1;
        gForm[3].designator = c.number;
        EXPECT_STREQ(FormationDesignator(3), c.text) << c.number;
    }
    gForm[3].inUse = 0;
    EXPECT_STREQ(FormationDesignator(3), "");
    EXPECT_STREQ(FormationDesignator(400), "");
}

TEST_F(Formations, NewFormationTakesTheLowestFreeSlotAndDesignatorOfItsSide) {
    int16_t a = FormationOf(0, 0);
    int16_t b = FormationOf(0, 2);
    FormationOf(1, 1); // the other side's numbers do not count
    int16_t c = NewFormation(0);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 3);
    EXPECT_EQ(+gForm[c].designator, 1);
    EXPECT_EQ(+gForm[c].side, 0);
    EXPECT_EQ(+gForm[c].inUse, 0); // taken only when its first unit is bought
    EXPECT_EQ(+gForm[c].commandUnit, kNoUnit);
    EXPECT_EQ(+gForm[c].parentHq, kNoUnit);
}

TEST_F(Formations, ASideOwnsAtMost200Formations) {
    for (int i = 0; i < 200; ++i)
        ASSERT_GE(FormationOf(0, uint16_t(i)), 0);
    EXPECT_EQ(NewFormation(0), -1);
    EXPECT_GE(NewFormation(1), 0);
    EXPECT_EQ(CountFormationsOfSide(0), 200);
}

TEST_F(Formations, WalkingASidesFormationsWraps) {
    int16_t a = FormationOf(0, 0);
    FormationOf(1, 0);
    int16_t c = FormationOf(0, 1);
    EXPECT_EQ(NextFormationOfSide(a, 0), c);
    EXPECT_EQ(NextFormationOfSide(c, 0), a);
    EXPECT_EQ(PreviousFormationOfSide(a, 0), c);
    EXPECT_EQ(PreviousFormationOfSide(c, 0), a);
    EXPECT_EQ(NextFormationOfSide(7, 1), 1);
    ClearFormation(1);
    EXPECT_EQ(NextFormationOfSide(7, 1), 7); // the side has none
}

TEST_F(Formations, UnitCountsAndWalks) {
    PutUnit(2, 0, 68);
    PutUnit(5, 1, 68);
    PutUnit(7, 0, 68);
    EXPECT_EQ(CountUnits(0), 2);
    EXPECT_EQ(CountUnits(-1), 3);
    EXPECT_EQ(gUnitCount, 8);
    EXPECT_EQ(FirstUnitOfSide(0), 2);
    EXPECT_EQ(FirstUnitOfSide(1), 5);
    EXPECT_EQ(NextUnitOfSide(0, 2, false), 7);
    EXPECT_EQ(NextUnitOfSide(0, 7, false), -1);
    EXPECT_EQ(NextUnitOfSide(0, 7, true), 2);
    EXPECT_EQ(NextUnitOfSide(1, 5, true), 5); // comes round to itself
    EXPECT_EQ(NextUnitOfSide(1, 2, true), 5);
    EXPECT_EQ(NextUnitOfSide(0, 900, true), 2); // an index past the units still ends
    gUnit[5].inUse = 0;
    EXPECT_EQ(NextUnitOfSide(1, 5, true), -1);
}

TEST_F(Formations, RenumberingNumbersMembersAndFindsAHeadquarters) {
    int16_t f = FormationOf(0, 0);
    int16_t g = FormationOf(0, 1);
    for (int16_t u : {3, 1, 6})
        PutUnit(u, 0, 68).formation = uint16_t(f);
    for (int16_t u : {4, 8})
        PutUnit(u, 0, 68).formation = uint16_t(g);
    gForm[f].hqUnit = 3;
    gForm[g].hqUnit = 1; // not a member of g
    RenumberFormationMembers();
    EXPECT_EQ(+gForm[f].commandUnit, 3);
    EXPECT_EQ(+gUnit[1].formationSlot, 0);
    EXPECT_EQ(+gUnit[3].formationSlot, 1);
    EXPECT_EQ(+gUnit[6].formationSlot, 2);
    EXPECT_EQ(+gForm[g].hqUnit, 4);
    EXPECT_EQ(+gForm[g].commandUnit, 4);
    EXPECT_EQ(+gForm[g].orderValue, 10);
    EXPECT_EQ(+gUnit[8].formationSlot, 1);
}

TEST_F(Formations, LeaderRatingsFollowTheNationalTables) {
    PutUnit(4, 0, 68);
    gLeader[4] = LeaderRecord{};
    // Nation 10 in 1980: morale 75, experience 62. The draws: the name, then the rally terms, then
    // for each arm the two command terms.
    SeedRandom(11);
    int nameDraw = RandomBelow(100);
    int r1 = RandomBelow(75), r2 = RandomBelow(6), r3 = RandomBelow(6);
    int c[3][2];
    for (auto& k : c) {
        k[0] = RandomBelow(20);
        k[1] = RandomBelow(10);
    }
    SeedRandom(11);
    EXPECT_EQ(CreateLeader(0, 0, 2, 4), 4);
    const LeaderRecord& l = gLeader[4];
    EXPECT_EQ(+l.inUse, 1);
    EXPECT_EQ(+l.rank, 2);
    EXPECT_EQ(+l.nation, 10);
    EXPECT_EQ(gNameUsed[10][nameDraw], 1);
    EXPECT_EQ(+l.rally, (r1 + 5) / 2 + 40 + r2 - r3);
    EXPECT_EQ(+l.command[0], 57 + c[0][0] - c[0][1]);     // own arm: X - 5
    EXPECT_EQ(+l.command[1], 57 / 4 + c[1][0] - c[1][1]); // others: (X - 5) / 4
    EXPECT_EQ(+l.command[2], 57 / 4 + c[2][0] - c[2][1]);
    EXPECT_EQ(CreateLeader(0, 0, 2, 1000), -1);
}

TEST_F(Formations, LeaderRatingsNeverWrapIntoTopValues) {
    gPref.PREF_COUNTRY_EXP = 0;
    gPref.PREF_TROOP_QUAL0 = 0; // (Q - 10) / 4 less up to 9 goes below 0
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SeedRandom(seed);
        PutUnit(0, 0, 68);
        CreateLeader(0, 3, 2, 0);
        const LeaderRecord& l = gLeader[0];
        EXPECT_GE(+l.rally, 0);
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(+l.command[k], 0);
            EXPECT_LE(+l.command[k], 9); // Q - 10 + 19 at most
        }
    }
    EXPECT_EQ(AddToRating(120, 30), 127);
    EXPECT_EQ(AddToRating(3, -10), 0);
}

TEST_F(Formations, HeadquartersLeadersGainArtilleryCommand) {
    gPref.PREF_COUNTRY_EXP = 0;
    gPref.PREF_TROOP_QUAL0 = 70;
    int lowest = 127;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SeedRandom(seed);
        PutUnit(0, 0, kClassHq);
        CreateLeader(0, 0, 3, 0);
        lowest = std::min<int>(lowest, gLeader[0].command[1]);
    }
    EXPECT_GE(lowest, 15 + 15 - 9); // (70 - 10) / 4 - 9 + 15 at the least
}

TEST_F(Formations, NamesAreDrawnOnceUntilNearlyAllAreUsed) {
    for (int i = 0; i < kNamesPerNation; ++i)
        std::snprintf(gLeaderNames[10][i], 16, "Name %d", i);
    for (int i = 0; i < kNamesPerNation; ++i)
        gNameUsed[10][i] = i != 42;
    PickLeaderName(0, 7);
    EXPECT_STREQ(gLeader[7].name, "Name 42");
    EXPECT_EQ(gNameUsed[10][42], 1);
    PickLeaderName(0, 8); // every name used: the pick still ends, with a used name
    EXPECT_EQ(std::string(gLeader[8].name).rfind("Name ", 0), 0u);
    gScenario.nation[0] = 99; // nation 99 has names but no used flags
    std::strcpy(gLeaderNames[99][0], "Last");
    PickLeaderName(0, 9);
    ClearLeaderNamesUsed();
    EXPECT_EQ(gNameUsed[10][42], 0);
}

TEST_F(Formations, AlliedPurchasesTakeTheAllysNamesAndTables) {
    gAllyBuy = 1;
    gAllyNation[0] = 15;
    PutUnit(0, 0, 68);
    CreateLeader(0, 0, 2, 0);
    EXPECT_EQ(+gLeader[0].nation, 15);
}

TEST_F(Formations, ReleasingACommanderHandsCommandToTheLowestFitMember) {
    int16_t f = FormationOf(0, 0);
    for (int16_t u : {2, 3, 5})
        PutUnit(u, 0, 68).formation = uint16_t(f);
    gUnit[3].status = kStatusAbandoned;
    gForm[f].commandUnit = 2;
    gForm[f].hqUnit = 2;
    ReleaseLeader(2, true);
    EXPECT_EQ(+gLeader[2].inUse, 0);
    EXPECT_EQ(+gLeader[2].rank, 0);
    EXPECT_EQ(+gForm[f].commandUnit, 5);
    EXPECT_EQ(+gForm[f].hqUnit, 5);
}

TEST_F(Formations, RebuildGivesLeadersAndFixesDesignatorsAndParents) {
    int16_t a = FormationOf(0, 0);
    int16_t b = FormationOf(0, 0); // a duplicate after a load
    int16_t c = FormationOf(0, 1);
    int16_t d = FormationOf(1, 0);
    PutUnit(1, 0, 68).formation = uint16_t(a);
    PutUnit(2, 0, 13).formation = uint16_t(b);
    gUnit[2].leader = kNoUnit;
    gLeader[2] = LeaderRecord{};
    PutUnit(3, 1, 68).formation = uint16_t(d);
    gForm[a].parentHq = 3; // a unit of the other side
    gForm[b].parentHq = 1;
    gForm[c].parentHq = kNoUnit;
    RebuildLeadersAndFormations();
    EXPECT_EQ(+gForm[a].designator, 0);
    EXPECT_EQ(+gForm[b].designator, 2);
    EXPECT_EQ(+gForm[c].designator, 1);
    EXPECT_EQ(+gForm[d].designator, 0);
    EXPECT_EQ(+gUnit[2].leader, 2);
    EXPECT_EQ(+gLeader[2].inUse, 1);
    EXPECT_EQ(+gLeader[2].rank, 3);
    EXPECT_EQ(+gLeader[2].unit, 2);
    EXPECT_EQ(+gForm[a].parentHq, 1);
    EXPECT_EQ(+gForm[b].parentHq, 1);
    EXPECT_EQ(+gForm[c].parentHq, 1);
}

std::vector<std::string> gPrinted;
void CaptureText(gfx::Pane*, int16_t, int16_t, const uint8_t*, const char* text) {
    gPrinted.emplace_back(text);
}

TEST_F(Formations, UnitMessagesAreFormattedIntoTheMessageBar) {
    SetTextDrawHook(CaptureText);
    ShowUnitMessage(0, "%.15s is out of ammunition (%d)", "Rifle Squad of the Guard", 3);
    SetTextDrawHook(nullptr);
    // The message, then the unit's status line drawn again.
    ASSERT_GT(gPrinted.size(), 1u);
    EXPECT_EQ(gPrinted[0], "Rifle Squad of  is out of ammunition (3)");
}

TEST(LeaderNameFiles, LinesFillTheNameSlots) {
    std::memset(gLeaderNames, 0, sizeof gLeaderNames);
    const char text[] = "Adler\r\nBrandt\n\nA name much longer than fifteen\rKeller";
    ParseLeaderNames(4, text, sizeof text - 1);
    EXPECT_STREQ(gLeaderNames[4][0], "Adler");
    EXPECT_STREQ(gLeaderNames[4][1], "Brandt");
    EXPECT_STREQ(gLeaderNames[4][2], ""); // an empty line leaves its slot
    EXPECT_STREQ(gLeaderNames[4][3], "A name much lon");
    EXPECT_STREQ(gLeaderNames[4][4], "Keller");
    std::string many;
    for (int i = 0; i < 150; ++i) {
        many += 'N';
        many += std::to_string(i);
        many += '\n';
    }
    ParseLeaderNames(5, many.data(), many.size());
    EXPECT_STREQ(gLeaderNames[5][99], "N99");
    ParseLeaderNames(100, text, sizeof text - 1); // no such nation: nothing
}

TEST(LeaderNameFiles, RankTitlesStopAtTheirFirstCharacterOutsideTheRange) {
    const char text[] = "Soldat\nGefreiter9x\n\nOber{st\nMajor";
    ParseRankTitles(3, text, sizeof text - 1);
    EXPECT_STREQ(gRankTitles[3][0], "Soldat");
    EXPECT_STREQ(gRankTitles[3][1], "Gefreite"); // 8 characters at most
    EXPECT_STREQ(gRankTitles[3][3], "Ober");
    EXPECT_STREQ(gRankTitles[3][4], "Major");
}

TEST(LeaderNameFiles, FilesAreReadFromTheGameFolder) {
    TempGameFolder folder;
    std::filesystem::create_directories(folder.root() / "game data" / "names");
    std::filesystem::create_directories(folder.root() / "game data" / "Ranks");
    std::ofstream(folder.root() / "game data" / "names" / "LDR07.DAT") << "Novak\nHorak\n";
    std::ofstream(folder.root() / "game data" / "Ranks" / "rnk07.dat") << "\nVojin\n";
    // A file far larger than any name list is not one.
    std::ofstream(folder.root() / "game data" / "names" / "ldr08.dat") << std::string(100000, 'x');
    std::memset(gLeaderNames, 0, sizeof gLeaderNames);
    LoadLeaderNameFiles();
    LoadRankTitleFiles();
    EXPECT_STREQ(gLeaderNames[7][1], "Horak");
    EXPECT_STREQ(gLeaderNames[8][0], "");
    EXPECT_STREQ(RankTitle(7, 0), "Rec");
    EXPECT_STREQ(RankTitle(7, 1), "Vojin");
    EXPECT_STREQ(RankTitle(7, 10), "Gen");
    EXPECT_STREQ(RankTitle(50, 8), "LtC");
    EXPECT_STREQ(RankTitle(120, 7), "Maj");
    EXPECT_STREQ(RankTitle(7, 11), "");
}

} // namespace
