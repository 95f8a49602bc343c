// The formations and leaders editor on a loaded scenario.
#include "tools/scenutil/formeditor.h"

#include <gtest/gtest.h>

#include "game/common/nations.h"
#include "platform/forms/messages.h"
#include "tools/scenutil/bulkedits.h"
#include "tools/scenutil/fixer.h"
#include "tools/scenutil/scenutil_fixture.h"

namespace scenutil {
namespace {

using namespace scenutil::test;

// Writes and loads a new scenario in slot 10 for each test. The records are globals that the tests
// change freely, so loading them again keeps one test from affecting the next.
class FormationEditorTest : public ::testing::Test {
  protected:
    FormationEditorTest() {
        RemoveScenarioSlotsFrom(3);
        WriteFixtureScenario(10, "Formations");
        fixer.ListClick(10);
        fixer.Load();
        editor.Show();
    }
    // The precision stops reading after 15 characters even if the record's name has no terminator,
    // and leaves room for one in the 16-byte buffer.
    static std::string LeaderName(int l) {
        char name[16];
        std::snprintf(name, sizeof name, "%.15s", gLeader[l].name);
        return name;
    }
    // Takes a leader number; grid row 0 holds the titles, so leader 0 is in row 1.
    std::string Cell(int column, int leader) const { return editor.leaders.Cell(column, leader + 1); }
    void Type(int column, int leader, const std::string& text) {
        editor.leaders.SetCell(column, leader + 1, text);
    }

    // Members are built in this order: the scripted message boxes are in place before the fixer,
    // and the fixer exists before the editor that refers to it.
    forms::ScriptedMessageBoxes boxes;
    Fixer fixer;
    FormationEditor editor{fixer};
};

TEST_F(FormationEditorTest, TheFormationListAndOneFormationsDetails) {
    EXPECT_EQ(editor.formationLines.size(), 400u);
    EXPECT_EQ(editor.formationLines[0], "0 - A -> 1st Tank Coy level = 1 Company");
    EXPECT_EQ(editor.formationLines[1], "1 - A -> Red Platoon level = 0 Platoon");
    EXPECT_EQ(editor.formationLines[2], "2 - INACTIVE - ");
    editor.ShowFormationDetails(0);
    EXPECT_EQ(editor.panelFormname, "0 - A -> 1st Tank Coy Units= 3");
    ASSERT_EQ(editor.subUnitLines.size(), 3u);
    EXPECT_EQ(editor.subUnitLines[1], "1 - A1> BMP Carrier : Algeria (Leader 1 " + LeaderName(1) + ")");
    // One leader number per unit line. The line that is double-clicked picks its leader through
    // this order.
    EXPECT_EQ(editor.subUnitLeaders, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(editor.leaderId, "0");
    EXPECT_EQ(editor.leaderName, LeaderName(0));
    EXPECT_EQ(editor.leaderRankText, RankTitle(gLeader[0].rank));
    EXPECT_EQ(editor.formName, "1st Tank Coy");
    EXPECT_EQ(editor.commandUnitId, "0");
    EXPECT_EQ(editor.commandUnitName, "T-55 Tank");
    EXPECT_EQ(editor.levelItem, 1);
}

// Puts numbers past the ends of the tables into the records, such as command unit 1200 where there
// are 1000 units. The texts must come out empty instead of being read from beyond a table.
TEST_F(FormationEditorTest, NumbersOutsideTheTablesShowEmptyTexts) {
    gForm[1].hqUnit = 65535;
    gForm[1].commandUnit = 1200;
    gUnit[kUnitEnemyRifles].leader = 4000;
    editor.ShowFormationDetails(1);
    EXPECT_EQ(editor.commandUnitId, "");
    EXPECT_EQ(editor.commandUnitName, "");
    EXPECT_EQ(editor.leaderName, "");
    EXPECT_EQ(editor.leaderRankText, "");
    EXPECT_EQ(editor.subUnitLines[1], "4 - A1> Rifle Squad : Slovakia (Leader 4000 )");
    editor.SubUnitDoubleClick(1);
    EXPECT_EQ(editor.currentTab, 0) << "no leader row to go to";
    editor.SubUnitDoubleClick(0);
    EXPECT_EQ(editor.currentTab, 1);
    // The enemy tank's leader has the same number as the unit, and the extra 1 skips the title
    // row.
    EXPECT_EQ(editor.leaderCurrentRow, kUnitEnemyTank + 1);
    EXPECT_EQ(editor.leaderTopRow, kUnitEnemyTank + 1);
    EXPECT_EQ(RankTitle(11), "");
    EXPECT_EQ(RankTitle(10), "Brigader");
}

// Level and combo item are not the same number throughout. A stored level 2 is listed as unknown
// and shows item 2, but saving item 2 stores level 1, so saving such a formation without touching
// the combo box changes its level.
TEST_F(FormationEditorTest, NamesAndLevels) {
    gForm[1].hqLevel = 2;
    editor.FillFormationList();
    EXPECT_EQ(editor.formationLines[1], "1 - A -> Red Platoon level = 2 UNKNOWN!");
    editor.ShowFormationDetails(1);
    EXPECT_EQ(editor.levelItem, 2);
    editor.SetFormationNameAndLevel("The Very Long Platoon Name", 2);
    EXPECT_EQ(+gForm[1].hqLevel, 1) << "item 2 stores level 1";
    EXPECT_EQ(editor.formationLines[1], "1 - A -> The Very Long P level = 1 Company");
    EXPECT_EQ(editor.formName, "The Very Long P");

    // Item 3 stores level 3. Formation 2 is inactive but ticked and must change; formation 3 is
    // not ticked and must not.
    editor.checked[0] = editor.checked[1] = editor.checked[2] = true;
    editor.UpdateCheckedToLevel(3);
    EXPECT_EQ(+gForm[0].hqLevel, 3);
    EXPECT_EQ(+gForm[1].hqLevel, 3);
    EXPECT_EQ(+gForm[2].hqLevel, 3) << "checked lines not in use change too";
    EXPECT_EQ(+gForm[3].hqLevel, 0);
}

// Covers how typed cells become record values: rank 15 is held at 10, rally -4 at 0, armour 200 at
// 127 and kills 300 at 255, while 80 passes unchanged and a word leaves the old value.
TEST_F(FormationEditorTest, TheLeaderGridAndItsSave) {
    EXPECT_EQ(Cell(kLeaderColActive, 0), "Yes");
    EXPECT_EQ(Cell(kLeaderColName, 0), LeaderName(0));
    EXPECT_EQ(Cell(kLeaderColNationName, 0), NationName(gLeader[0].nation));
    EXPECT_EQ(Cell(kLeaderColUnit, 0), "0");
    EXPECT_EQ(Cell(kLeaderColUnitName, 0), "T-55 Tank");
    EXPECT_EQ(Cell(kLeaderColActive, 900), "No");
    EXPECT_EQ(Cell(kLeaderColName, 900), "");

    Type(kLeaderColName, 0, "Colonel Alexander Longname");
    Type(kLeaderColRank, 0, "15");
    Type(kLeaderColRally, 0, "-4");
    Type(kLeaderColInfantry, 0, "80");
    Type(kLeaderColArmour, 0, "200");
    Type(kLeaderColArtillery, 0, "seven");
    Type(kLeaderColKills, 0, "300");
    // Taken before the save, so that the cell without a number can be compared with what the
    // record held.
    const int8_t artillery = gLeader[0].command[1];
    // Blanks the record first, so the empty name and rank 0 expected below can only mean that the
    // save skipped this leader.
    gLeader[900] = LeaderRecord{};
    Type(kLeaderColName, 900, "Not in use");
    Type(kLeaderColRank, 900, "5");
    editor.SaveLeaderData();
    EXPECT_EQ(LeaderName(0), "Colonel Alexand");
    EXPECT_EQ(+gLeader[0].rank, 10);
    EXPECT_EQ(RankTitle(gLeader[0].rank), "Brigader");
    EXPECT_EQ(+gLeader[0].rally, 0);
    // The unary plus promotes the 8-bit rating to int, so a failed check prints a number and not a
    // character.
    EXPECT_EQ(+gLeader[0].command[0], 80);
    EXPECT_EQ(+gLeader[0].command[2], 127) << "held at the top of the game's signed rating";
    EXPECT_EQ(+gLeader[0].command[1], artillery) << "no number: kept";
    EXPECT_EQ(+gLeader[0].kills, 255);
    EXPECT_EQ(LeaderName(900), "") << "a leader not in use keeps its record";
    EXPECT_EQ(+gLeader[900].rank, 0);

    // Reset refills from the records.
    Type(kLeaderColRank, 0, "3");
    editor.FillLeaderGrid();
    EXPECT_EQ(Cell(kLeaderColRank, 0), "10");
}

// Filling the grid can also change a record. Nation 130 is set to 0 in the leader's record, while
// its number cell still reads 130 and the name beside it is Germany.
TEST_F(FormationEditorTest, ALeaderNationAbove99AndTheRenationalising) {
    gLeader[1].nation = 130;
    editor.FillLeaderGrid();
    EXPECT_EQ(Cell(kLeaderColNation, 1), "130");
    EXPECT_EQ(Cell(kLeaderColNationName, 1), "Germany");
    EXPECT_EQ(+gLeader[1].nation, 0);
    // Uses leader 2's own nation as the one to replace, so that this leader is sure to match.
    const int nation = gLeader[2].nation;
    editor.RenationaliseLeaders(ReadRenationalise(std::to_string(nation), "33", false, false));
    EXPECT_EQ(+gLeader[2].nation, 33);
    EXPECT_EQ(Cell(kLeaderColNation, 2), "33");
    EXPECT_EQ(+gUnit[2].nation, kNationA) << "units keep their nation";
}

TEST_F(FormationEditorTest, FindLeaderIgnoresCaseAndWrapsAround) {
    std::snprintf(gLeader[1].name, sizeof gLeader[1].name, "Ivan PETROV");
    std::snprintf(gLeader[3].name, sizeof gLeader[3].name, "Boris Petrovich");
    editor.FillLeaderGrid();
    // The blanks around the text are ignored and case does not matter, so this finds "Ivan
    // PETROV", leader 1, in grid row 2.
    ASSERT_TRUE(editor.LeaderSearch(" petrov "));
    EXPECT_EQ(editor.leaderSearchRow, 1);
    EXPECT_EQ(editor.leaderCurrentRow, 2);
    EXPECT_EQ(editor.leaderCurrentColumn, kLeaderColName);
    // The search resumes after leader 1 and matches inside a longer word: "Boris Petrovich",
    // leader 3.
    ASSERT_TRUE(editor.LeaderSearch("petrov"));
    EXPECT_EQ(editor.leaderSearchRow, 3);
    ASSERT_TRUE(editor.LeaderSearch("petrov"));
    EXPECT_EQ(editor.leaderSearchRow, 1) << "past the last match the search starts again at leader 0";
    EXPECT_FALSE(editor.LeaderSearch("zzzzqqq"));
}

} // namespace
} // namespace scenutil
