/*
 * Checks the bulk edits on the tables and pages without a window. The fixture plays the user:
 * picks answers the pick lists and boxes the questions, so an answer has to be given before the
 * call that asks for it. A typical test fills records, calls Attach to show a page and
 * SelectRecord to choose a record, runs the command and then compares the tables and the page with
 * what is expected.
 */
#include "tools/oobeditor/bulkedits.h"

#include <gtest/gtest.h>

#include "tools/oobeditor/editor_fixture.h"
#include "tools/oobeditor/formationpage.h"
#include "tools/oobeditor/paste.h"
#include "tools/oobeditor/unitpage.h"

namespace oobeditor {
namespace {

class BulkEdits : public EditorFixture, public testing::Test {
  protected:
    // The handlers are global and outlive a test, so they are taken out again; otherwise the one
    // the delete test installs would still serve later tests in the same process.
    ~BulkEdits() override { SetBulkEditDialogs({}, {}, {}); }
    // Reads the text on the page, which can differ from the stored record until a commit.
    std::string Box(int b) const { return unitPage.boxes[size_t(b)].text; }
};

// Unit 5 goes to slot 9 with a cost of 55 that stands just on the page, which shows that the move
// takes the page's contents and not the stored record.
TEST_F(BulkEdits, MoveLeavesTheBlankUnitAndSelectsTheDestination) {
    gTables.units[5].name = "Tiger";
    gTables.units[5].unitClass = 13;
    gTables.units[5].nation = 4;
    gTables.units[5].firstYear = 60;
    gTables.units[5].lastYear = 70;
    gTables.units[5].firstMonth = gTables.units[5].lastMonth = 6;
    gTables.units[5].carriedByte1 = 77;
    Attach(4, kUnitsPage);
    SelectRecord(5);
    SetUnitBox(UnitCost, "55"); // not committed: the move takes it along
    picks.Answer(9);
    SpeedButton_MoveClick();
    EXPECT_EQ(picks.Kinds(), std::vector<int>{kPickUnit});
    const OobUnit& moved = gTables.units[9];
    EXPECT_EQ(moved.name, "Tiger");
    EXPECT_EQ(moved.cost, 55);
    EXPECT_EQ(moved.firstYear, 60);
    const OobUnit& blank = gTables.units[5];
    // A blank unit is not all zeros: it has class 216, year 1 at both ends and months 1 to 12, so
    // its months cover a whole year.
    EXPECT_EQ(blank.name, "");
    EXPECT_EQ(blank.unitClass, 216);
    EXPECT_EQ(blank.firstYear, 1);
    EXPECT_EQ(blank.lastYear, 1);
    EXPECT_EQ(blank.firstMonth, 1);
    EXPECT_EQ(blank.lastMonth, 12);
    // The page follows the record to its new slot, so further edits go to unit 9 and not to the
    // blank one.
    EXPECT_EQ(currentUnit, 9);
    EXPECT_EQ(Box(UnitName), "Tiger");
}

// None of these picks may clear the source. A move to the same slot that ran on would store the
// record and then blank it, so the unit would be lost.
TEST_F(BulkEdits, MoveToNoSlotOrTheSameSlotDoesNothing) {
    gTables.units[5].name = "Tiger";
    gTables.formations[3].name = "Coy";
    gTables.formations[3].formationType = 2;
    gTables.formations[4].name = "Coy 2"; // a company: shown as no choice in the formation list
    gTables.formations[4].formationType = 2;
    Attach(4, kUnitsPage);
    SelectRecord(5);
    // -1 is a cancelled list, 0 is no slot and 5 is the slot the unit is already in.
    for (int line : {-1, 0, 5}) {
        picks.Answer(line);
        SpeedButton_MoveClick();
    }
    EXPECT_EQ(gTables.units[5].name, "Tiger");
    EXPECT_EQ(currentUnit, 5);
    // The same command now moves formations, since the kind of record follows the current page.
    ViewerChange(kFormationsPage);
    SelectRecord(3);
    picks.Answer(4); // shown as the invalid choice: 0
    SpeedButton_MoveClick();
    EXPECT_EQ(picks.LastLines()[4], "004 - XX INVALID CHOICE XX");
    EXPECT_EQ(gTables.formations[3].name, "Coy");
    EXPECT_EQ(gTables.formations[4].name, "Coy 2");
}

// Covers two ways for the destination to miss the whole record: its checks refuse it, or a paste
// option leaves a part out. In both the source must stay as it was.
TEST_F(BulkEdits, AMoveTheDestinationRefusesOrAPasteOptionCutsKeepsTheSource) {
    // A formation holding a formation in slot 1 fails the destination's checks.
    gTables.formations[2].name = "Broken";
    gTables.formations[2].nation = 4;
    gTables.formations[2].fromMonth = gTables.formations[2].untilMonth = 1;
    gTables.formations[2].member[0] = 1005;
    Attach(4, kFormationsPage);
    SelectRecord(2);
    picks.Answer(7);
    SpeedButton_MoveClick();
    EXPECT_EQ(gTables.formations[2].name, "Broken");
    EXPECT_EQ(gTables.formations[2].member[0], 1005);
    // The refused destination stays empty and the page is back on formation 2, so the user still
    // sees the record that failed.
    EXPECT_EQ(gTables.formations[7].name, "");
    EXPECT_EQ(currentFormation, 2);
    EXPECT_EQ(formationPage.boxes[FormName].text, "Broken");
    EXPECT_EQ(boxes.Shown().back().caption, "Move");

    // Keep Target Icons would drop the icons: the unit is copied whole into nothing, the source stays.
    gTables.units[5].name = "Tiger";
    gTables.units[5].unitClass = 13;
    gTables.units[5].nation = 4;
    gTables.units[5].icon = 300;
    gTables.units[5].firstMonth = gTables.units[5].lastMonth = 1;
    ViewerChange(kUnitsPage);
    SelectRecord(5);
    pasteOptions.keepIcons = true;
    picks.Answer(9);
    SpeedButton_MoveClick();
    EXPECT_EQ(gTables.units[5].name, "Tiger");
    EXPECT_EQ(gTables.units[5].icon, 300);
    // Slot 9 has taken the unit without its icon, so both slots now hold Tiger and the move has
    // acted as a copy.
    EXPECT_EQ(gTables.units[9].name, "Tiger");
}

// Each step starts from the nations the step before left, so the expected counts build on one
// another.
TEST_F(BulkEdits, RenumberChangesOneNationAndCountsEachKind) {
    gTables.units[3].nation = 12;
    gTables.units[8].nation = 12;
    gTables.units[9].nation = 13;
    gTables.formations[4].nation = 12;
    Attach(12, kUnitsPage);
    renatDialog.init(12);
    EXPECT_EQ(renatDialog.currentKob, "Current Kob : 12 - Nation 12");
    // The source needs no typing, as init set it to nation 12. Units 3 and 8 and formation 4 match
    // it; unit 9 with nation 13 does not.
    renatDialog.SetToBox("34");
    EXPECT_EQ(renatDialog.toName, "Nation 34");
    renatDialog.BitBtn1Click();
    EXPECT_EQ(renatDialog.progress, "Processed : 2 Units, 1 Formations");
    EXPECT_EQ(mainWindow.status, renatDialog.progress);
    EXPECT_EQ(gTables.units[3].nation, 34);
    EXPECT_EQ(gTables.units[9].nation, 13);
    EXPECT_EQ(gTables.formations[4].nation, 34);

    // Unit 9 alone has nation 13. The target is still 34, because the boxes keep their texts after
    // a run.
    renatDialog.SetFromBox("13");
    renatDialog.BitBtn1Click();
    EXPECT_EQ(renatDialog.progress, "Processed : 1 Units, 0 Formations");
    // From equal to to counts and changes nothing.
    renatDialog.SetFromBox("34");
    // By now units 3, 8 and 9 and formation 4 hold 34, hence the counts 3 and 1.
    renatDialog.BitBtn1Click();
    EXPECT_EQ(renatDialog.progress, "Processed : 3 Units, 1 Formations");
    // A minus sign after a digit stops before anything changes.
    renatDialog.SetToBox("5-");
    renatDialog.BitBtn1Click();
    // The digit before the minus sign is not taken as nation 5: the unit keeps 34 and an error box
    // appears.
    EXPECT_EQ(gTables.units[3].nation, 34);
    EXPECT_EQ(boxes.Shown().back().icon, forms::BoxIcon::Error);

    // Without a loaded file the menu command answers with a message.
    fileLoaded = false;
    Renationalise1Click();
    EXPECT_EQ(boxes.Shown().back().text, "Please load a file first!!");
}

// Class and formation type are separate numbers: formation 1 has type 17 just as units 1 and 2
// have class 17, yet it must stay as it is.
TEST_F(BulkEdits, ReclassifyChangesUnitsOnly) {
    gTables.units[1].unitClass = 17;
    gTables.units[2].unitClass = 17;
    gTables.units[3].unitClass = 18;
    gTables.formations[1].formationType = 17;
    reclassifyDialog.FormShow();
    EXPECT_EQ(reclassifyDialog.fromName, "Fort");
    picks.Answer(17);
    reclassifyDialog.PickFrom();
    picks.Answer(-1); // cancelled: the box stays
    reclassifyDialog.PickTo();
    EXPECT_EQ(reclassifyDialog.toBox.text, "0");
    reclassifyDialog.SetToBox("18");
    reclassifyDialog.BitBtn1Click();
    // Unit 3 had class 18 already, so it is not among the 2 counted.
    EXPECT_EQ(reclassifyDialog.status, "Reclassified : 2 Units");
    EXPECT_EQ(gTables.units[1].unitClass, 18);
    EXPECT_EQ(gTables.units[2].unitClass, 18);
    EXPECT_EQ(gTables.formations[1].formationType, 17);
}

// Runs the command three times, with No, with Yes for units and with Yes for formations, to show
// that the answer and the check boxes each limit what is deleted.
TEST_F(BulkEdits, DeleteTakesTheNationShownAndRefreshesThePage) {
    for (int u : {1, 2}) {
        gTables.units[size_t(u)].name = "Doomed";
        gTables.units[size_t(u)].nation = 7;
        // ew has a box on the unit page and must be cleared, while carriedByte2 must survive the
        // deletion.
        gTables.units[size_t(u)].ew = 2;
        gTables.units[size_t(u)].carriedByte2 = 9;
    }
    gTables.units[3].name = "Kept";
    gTables.units[3].nation = 3;
    gTables.formations[1].name = "Doomed HQ";
    gTables.formations[1].nation = 7;
    gTables.formations[1].member[0] = 1;
    Attach(3, kUnitsPage);
    SelectRecord(1);
    deleteAllDialog.FormCreate();
    picks.Answer(3);
    deleteAllDialog.PickNation();
    // Typed over by hand: the nation deleted is the one the box shows.
    deleteAllDialog.SetNationBox("7");
    EXPECT_EQ(deleteAllDialog.nationName, "Nation 7");
    deleteAllDialog.deleteFormations = false;
    // Takes the place of the window: the whole dialog is one press of Delete, and its result tells
    // the command whether to go on.
    SetBulkEditDialogs({}, {}, [] { return deleteAllDialog.BitBtn1Click(); });
    boxes.Answer(forms::BoxAnswer::No);
    DeleteAllMarked1Click();
    EXPECT_EQ(gTables.units[1].name, "Doomed");
    boxes.Answer(forms::BoxAnswer::Yes);
    DeleteAllMarked1Click();
    EXPECT_EQ(boxes.Shown().back().text, "Really delete these items?");
    // The expected record is a default unit with the carried byte put back. Comparing whole
    // records also catches a field that the deletion forgot.
    OobUnit blank;
    blank.carriedByte2 = 9;
    EXPECT_EQ(gTables.units[1], blank);
    EXPECT_EQ(gTables.units[2], blank);
    EXPECT_EQ(gTables.units[3].name, "Kept");
    EXPECT_EQ(gTables.formations[1].name, "Doomed HQ");
    // The page shows the deleted unit as stored, so a commit writes back nothing deleted.
    EXPECT_EQ(Box(UnitName), "");
    EXPECT_EQ(Box(UnitEW), "0");
    EXPECT_EQ(windowRequests.rebuildList[kUnitsPage], true);
    // If the page still held the old texts, this commit would bring the deleted unit back.
    CommitButtonClick();
    EXPECT_EQ(gTables.units[1].name, "");

    deleteAllDialog.deleteFormations = true;
    // The nation box still holds 7 from before, so formation 1 is emptied, while unit 4 of the
    // same nation stays because units are no longer ticked.
    deleteAllDialog.deleteUnits = false;
    gTables.units[4].name = "Later";
    gTables.units[4].nation = 7;
    boxes.Answer(forms::BoxAnswer::Yes);
    DeleteAllMarked1Click();
    EXPECT_EQ(gTables.formations[1], OobFormation{});
    EXPECT_EQ(gTables.units[4].name, "Later");
}

// Erase works on the page of either kind, and the stored record stays until a commit.
TEST_F(BulkEdits, EraseBlanksOnlyThePage) {
    gTables.formations[6].name = "HQ";
    gTables.formations[6].member[2] = 4;
    Attach(1, kFormationsPage);
    SelectRecord(6);
    EraseButtonClick();
    EXPECT_EQ(formationPage.labels[FormNamelabel].text, "Formation 006");
    // This box shows member[2], which held 4 before the erase.
    EXPECT_EQ(formationPage.boxes[FormSlot1 + 2].text, "");
    EXPECT_EQ(formationPage.labels[TotalCount].text, "0");
    EXPECT_EQ(gTables.formations[6].name, "HQ");
    ViewerChange(kUnitsPage);
    EraseButtonClick();
    // Blank texts differ by field: the year is written with two digits, the winter icon is empty
    // and the last box checked holds 0.
    EXPECT_EQ(Box(UnitClass), "216");
    EXPECT_EQ(Box(UnitYrAvail), "01");
    EXPECT_EQ(Box(UnitMonthUnAvail), "12");
    EXPECT_EQ(Box(UnitWinterIcon), "");
    EXPECT_EQ(Box(UnitSteelHF), "0");
}

} // namespace
} // namespace oobeditor
