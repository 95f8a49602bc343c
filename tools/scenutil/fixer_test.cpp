// The scenario fixer grid on a scenario written with the game's writer: what a load shows, edits
// applied, saved and read back, the refusals of a save, the slot list and the name search.
#include "tools/scenutil/fixer.h"

#include <gtest/gtest.h>

#include "platform/forms/messages.h"
#include "tools/scenutil/scenutil_fixture.h"
#include "tools/scenutil/slots.h"

namespace scenutil {
namespace {

using namespace scenutil::test;

// Exercises a window-less Fixer against real slot files and the game's global tables. The fixture
// writes a scenario into the slot below, selects it and loads it; a test then changes grid cells,
// records or files and checks the resulting cells, labels, message log and tables. Message boxes
// are answered from a script, so a test queues its answer before the Save that asks the question.
// Because the tables are global, a test that sets something the fixture does not rewrite has to
// put it back itself.
constexpr int kSlot = 10;

class FixerTest : public ::testing::Test {
  protected:
    // Load acts on the selected item, so the click has to come before it, and the names are read
    // only after the slot's files exist. Clearing the slots from 3 up also makes slot 11 an unused
    // one for the tests below.
    FixerTest() {
        RemoveScenarioSlotsFrom(3);
        // The second line is there to show that only the first line of the comment becomes the
        // scenario's name in the list and labels.
        WriteFixtureScenario(kSlot, "Fixer test\r\nsecond line");
        fixer.FillScenarioNames();
        fixer.ListClick(kSlot);
        fixer.Load();
    }
    // Row 0 holds the column titles, so unit n sits in row n + 1.
    std::string Cell(int column, int unit) const { return fixer.grid.Cell(column, unit + 1); }
    void Type(int column, int unit, const std::string& text) { fixer.grid.SetCell(column, unit + 1, text); }

    // Declared before the fixer, so the scripted answers are in place before it is built and
    // outlive it.
    forms::ScriptedMessageBoxes boxes;
    Fixer fixer;
};

TEST_F(FixerTest, ALoadShowsEveryUnitSlotAndTheScenarioHeader) {
    ASSERT_EQ(fixer.loadedSlot, kSlot);
    EXPECT_TRUE(fixer.buttonsEnabled);
    EXPECT_EQ(fixer.labelLoaded, "Fixer test");
    EXPECT_EQ(fixer.scenarioName, "Fixer test");
    EXPECT_EQ(fixer.nation1Name, "Algeria");
    EXPECT_EQ(fixer.nation2Name, "Slovakia");
    EXPECT_EQ(fixer.battleDate, "07/1976");
    EXPECT_EQ(fixer.lengthText, "Length: 20");
    for (int c = 0; c < kFixerColumns; ++c)
        EXPECT_EQ(fixer.grid.Cell(c, 0), kFixerTitles[size_t(c)]);
    // One entry per column, in column order. The two empty entries stand at columns 13 and 14,
    // experience and morale, which the loop skips; experience is compared with the record
    // afterwards.
    const std::vector<std::string> hq = {"0",           "T-55 Tank", "0",   "50",  "Algeria", "No",
                                         "No",          "50",        "113", "313", "213",     "0 - A [A0]",
                                         "Yes [0 - A]", "",          "",    "4",   "1",       "No"};
    for (int c = 0; c < kFixerColumns; ++c)
        if (c != kColExperience && c != kColMorale) {
            EXPECT_EQ(Cell(c, kUnitHq), hq[size_t(c)]) << "column " << c;
        }
    EXPECT_EQ(Cell(kColExperience, kUnitHq), std::to_string(gUnit[kUnitHq].experience));
    EXPECT_EQ(Cell(kColFormation, kUnitRifles), "0 - A [A2]");
    EXPECT_EQ(Cell(kColFormLeader, kUnitRifles), "No");
    EXPECT_EQ(Cell(kColPlayer, kUnitEnemyTank), "1");
    EXPECT_EQ(Cell(kColFormLeader, kUnitEnemyTank), "Yes [1 - A]");
    // A slot not in use shows its number and the inactive mark only.
    EXPECT_EQ(Cell(kColUnit, 999), "999");
    EXPECT_EQ(Cell(kColName, 999), kInactive);
    for (int c = 2; c < kFixerColumns; ++c)
        EXPECT_EQ(Cell(c, 999), "");
}

TEST_F(FixerTest, EditsAreAppliedSavedAndReadBack) {
    // Only the first 15 characters survive, which leaves "Command Tank Al".
    Type(kColName, kUnitHq, "Command Tank Alpha-Bravo"); // more than 15 characters
    Type(kColNation, kUnitHq, "51");
    // Above the tag's top of 100, so it reads back as 100.
    Type(kColIdTag, kUnitHq, "150");
    Type(kColIcon, kUnitCarrier, "4000"); // an icon edit marks the unit changed, whatever column 5 says
    Type(kColChanged, kUnitCarrier, "no");
    Type(kColChanged, kUnitRifles, "YES");
    Type(kColChanged, kUnitEnemyTank, "");
    // Cut to 8 bits, 300 would become 44; the edit must give 255 instead, and the -5 below must
    // give 0.
    Type(kColExperience, kUnitHq, "300");
    Type(kColMorale, kUnitHq, "-5");
    Type(kColMen, kUnitHq, "many");
    // A valid number but no entry of the OOB file, whereas "12x" on the next line is no number at
    // all. Both leave the old index in place, 1 and 3.
    Type(kColOobIndex, kUnitHq, "1500");
    Type(kColOobIndex, kUnitRifles, "12x");
    fixer.scenarioName = "Fixer test, edited";
    boxes.Answer(forms::BoxAnswer::Ok);
    ASSERT_TRUE(fixer.Save());
    EXPECT_EQ(boxes.Log(), std::vector<std::string>{"Save Scenario: Save these edits?"});

    // Save reloads the slot: the grid shows the scenario as read back.
    EXPECT_EQ(fixer.loadedSlot, kSlot);
    EXPECT_EQ(fixer.labelLoaded, "Fixer test, edited");
    EXPECT_EQ(fixer.scenarioNames[kSlot], "Fixer test, edited");
    // The unary plus hands the macro a promoted copy, so it neither binds a reference to the
    // record's field nor prints a small integer as a character.
    EXPECT_EQ(+gScenario.keepCore, 1);
    EXPECT_EQ(Cell(kColName, kUnitHq), "Command Tank Al");
    EXPECT_EQ(Cell(kColNation, kUnitHq), "51");
    EXPECT_EQ(Cell(kColIdTag, kUnitHq), "100");
    EXPECT_EQ(Cell(kColExperience, kUnitHq), "255") << "held at the top, not wrapped";
    EXPECT_EQ(Cell(kColMorale, kUnitHq), "0");
    EXPECT_EQ(Cell(kColMen, kUnitHq), "4") << "a cell that is no number keeps its field";
    EXPECT_EQ(Cell(kColOobIndex, kUnitHq), "1") << "an OOB entry outside the file is not taken";
    EXPECT_EQ(Cell(kColOobIndex, kUnitRifles), "3");
    EXPECT_EQ(Cell(kColChanged, kUnitHq), "No");
    EXPECT_EQ(Cell(kColChanged, kUnitCarrier), "Yes");
    EXPECT_EQ(Cell(kColChanged, kUnitRifles), "Yes");
    EXPECT_EQ(Cell(kColChanged, kUnitEnemyTank), "No");
    // The changed unit keeps its own icon through the load's refresh from its type, in a scenario
    // with the keep-edits mark; the others take their type's icons.
    EXPECT_EQ(Cell(kColIcon, kUnitCarrier), "4000");
    EXPECT_EQ(Cell(kColIcon, kUnitRifles), "168");
}

TEST_F(FixerTest, ANationAbove99ShowsAsStoredAndIsSavedAsNation0) {
    gUnit[kUnitRifles].nation = 120;
    // Filling reads the records again, so the changed nation shows without a reload.
    fixer.ClearReportGrid();
    fixer.FillReportGrid();
    EXPECT_EQ(Cell(kColNation, kUnitRifles), "120");
    EXPECT_EQ(Cell(kColNationName, kUnitRifles), "Germany");
    // The fill itself changes the record: the number cell was taken as 120 first, then the nation
    // was set to 0, which is why the name cell says Germany.
    EXPECT_EQ(+gUnit[kUnitRifles].nation, 0);
    // A formation number outside the table has no designator and leads nothing.
    gUnit[kUnitCarrier].formation = 999;
    fixer.FillReportGrid();
    EXPECT_EQ(Cell(kColFormation, kUnitCarrier), "999 -  [1]");
    EXPECT_EQ(Cell(kColFormLeader, kUnitCarrier), "No");
    Type(kColNation, kUnitCarrier, "356"); // low 8 bits: 100, which is no nation either
    // Calls the apply step directly, which skips the question that Save asks, so no answer is
    // queued.
    ASSERT_TRUE(fixer.ApplyReportAndSave(kSlot));
    EXPECT_EQ(+gUnit[kUnitRifles].nation, 0);
    EXPECT_EQ(+gUnit[kUnitCarrier].nation, 0);
}

TEST_F(FixerTest, ASaveRefusedForAPbemPasswordReturnsAtOnce) {
    const std::string before = gameFolder + "/scenarios/kfscn010.dat";
    const auto size = fs::file_size(before);
    std::snprintf(gEmail.password[0], sizeof gEmail.password[0], "secret");
    boxes.Answer(forms::BoxAnswer::Ok);
    EXPECT_FALSE(fixer.Save());
    // Cleared before the checks, since a password left in the global record would make later saves
    // fail as well.
    gEmail = {};
    EXPECT_EQ(boxes.Log(),
              (std::vector<std::string>{"Save Scenario: Save these edits?",
                                        std::string("WinKFTRV Missionwright: ") + kPbemSaveRefused}));
    // The refusal comes before any write, so the old file must keep its size.
    EXPECT_EQ(fs::file_size(before), size);
    EXPECT_EQ(fixer.scenarioNames[kSlot], "Fixer test");
}

TEST_F(FixerTest, AFailedSaveSaysSoAndWritesNoComment) {
    boxes.Answer(forms::BoxAnswer::Cancel);
    EXPECT_FALSE(fixer.Save()) << "Cancel on the question";
    // The slot's file name taken by a folder: the writer cannot put its file in place.
    fs::remove(gameFolder + "/scenarios/kfscn010.dat");
    fs::create_directory(gameFolder + "/scenarios/kfscn010.dat");
    // A folder inside keeps the blocking folder from being empty, as an empty one could still be
    // removed by a plain remove call.
    fs::create_directory(gameFolder + "/scenarios/kfscn010.dat/keep");
    fixer.scenarioName = "Not written";
    boxes.Answer(forms::BoxAnswer::Ok);
    EXPECT_FALSE(fixer.Save());
    // Removed before the checks so that the slot's path is free again for the next test's fixture.
    fs::remove_all(gameFolder + "/scenarios/kfscn010.dat");
    EXPECT_EQ(boxes.Log().back(), "WinKFTRV Missionwright: Save FAILED!");
    // The slot's text still gives the old name, so the comment is not written when the scenario
    // file fails.
    EXPECT_EQ(SlotText(kSlot), "Fixer test");
    EXPECT_EQ(+gScenario.keepCore, 1) << "the tables keep what was applied";
}

TEST_F(FixerTest, UnusedSlotsDisableLoadButADoubleClickStillLoads) {
    fixer.ListClick(11);
    EXPECT_EQ(fixer.labelSelected, "11 - UNUSED - ");
    EXPECT_FALSE(fixer.loadEnabled);
    // The double click does not look at loadEnabled. Its load fails on the missing file and leaves
    // the fixer empty, with the earlier scenario's labels, buttons and cells gone.
    fixer.ListDoubleClick(11);
    EXPECT_EQ(fixer.labelLoaded, "None Loaded");
    EXPECT_EQ(fixer.loadedSlot, -1);
    EXPECT_FALSE(fixer.buttonsEnabled);
    EXPECT_EQ(fixer.lengthText, "Length: ");
    EXPECT_EQ(fixer.grid.Cell(kColName, 1), "");
    // A scenario file without a comment lists as unused and loads all the same.
    fs::remove(gameFolder + "/scenarios/kfscn010.cmt");
    fixer.FillScenarioNames();
    fixer.ListDoubleClick(kSlot);
    EXPECT_EQ(fixer.loadedSlot, kSlot);
    EXPECT_EQ(fixer.labelLoaded, "10 - UNUSED - ");
    // Dropping the selection does not unload anything; the loaded slot stays 10.
    fixer.ListClick(-1);
    EXPECT_EQ(fixer.labelSelected, "None Selected");
    fixer.Load();
    EXPECT_EQ(fixer.loadedSlot, kSlot) << "Load without a selected item does nothing";
}

TEST_F(FixerTest, NameSearchIgnoresCaseAndWrapsAround) {
    // Text that is blank after trimming is refused, although an empty string would be found in any
    // name.
    EXPECT_FALSE(fixer.NameSearch("   "));
    ASSERT_TRUE(fixer.NameSearch(" t-55 "));
    EXPECT_EQ(fixer.nameSearchRow, kUnitHq);
    EXPECT_EQ(fixer.currentRow, kUnitHq + 1);
    EXPECT_EQ(fixer.currentColumn, kColName);
    ASSERT_TRUE(fixer.NameSearch("t-55"));
    EXPECT_EQ(fixer.nameSearchRow, kUnitEnemyTank);
    ASSERT_TRUE(fixer.NameSearch("t-55"));
    EXPECT_EQ(fixer.nameSearchRow, kUnitHq) << "after the last hit the search starts again at unit 0";
    EXPECT_FALSE(fixer.NameSearch("Leopard"));
    // A miss leaves the last hit where it was, so the next search goes on from there.
    EXPECT_EQ(fixer.nameSearchRow, kUnitHq);
}

} // namespace
} // namespace scenutil
