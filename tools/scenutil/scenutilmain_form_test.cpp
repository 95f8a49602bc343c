// The scenario utility's windows offscreen, driven through their controls: the two tabs with a
// scenario loaded by Alt+A (photographed), Renumber's copy, the scenario data dialog's OK and
// Cancel, the problem list saved to a file, change unit data, and the window closing the program.
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "platform/forms/dialogs_form.h"
#include "platform/forms/messages.h"
#include "platform/forms/text_form.h"
#include "testkit/testkit.h"
#include "tools/scenutil/changeunit_form.h"
#include "tools/scenutil/errorlist_form.h"
#include "tools/scenutil/formeditor_form.h"
#include "tools/scenutil/gridview_form.h"
#include "tools/scenutil/problemlist_form.h"
#include "tools/scenutil/scenariodata_form.h"
#include "tools/scenutil/scenutil_fixture.h"
#include "tools/scenutil/scenutilmain_form.h"

namespace scenutil {
namespace {

using namespace scenutil::test;

// The literals further down depend on this number: the briefing and data files named kfscn004,
// list rows selected by kSlot and the report line "scenario 4". Slots count from 0 and a list row
// equals its slot, so slot 4 is the fifth row.
constexpr int kSlot = 4;

// Writes a PNG of the widget into the frames folder, creating the folder first. No expectation
// compares the picture, so calls can be added or moved as long as the window is in the state to be
// shown.
void Save(QWidget& w, const std::string& name) {
    fs::create_directories(testkit::FramesDir());
    w.grab().save(QString::fromStdString(testkit::FramesDir() + "/" + name + ".png"));
}

// sendEvent delivers at once instead of queueing, so whatever the key starts has run before this
// returns. The release matters as well as the press: the main window remembers the letter held
// with Alt until it is released, and a missing release would leave that state behind for the next
// key.
void AltKey(QWidget* to, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::AltModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::AltModifier);
    QApplication::sendEvent(to, &press);
    QApplication::sendEvent(to, &release);
}

// Each test gets a new window over a game folder prepared beforehand: old scenarios from slot 3 up
// are removed, the fixture scenario is written to kSlot, and then the window is built and shown.
// Tests that need it loaded call LoadFixture. The loaded scenario itself lives in the globals
// gUnit and gScenario, which the tests read and change directly, beside the window's own fixer and
// grid model.
class MainWindow : public ::testing::Test {
  protected:
    MainWindow() {
        RemoveScenarioSlotsFrom(3);
        WriteFixtureScenario(kSlot, "Window test");
        main = std::make_unique<TFormScenutilMain>();
        main->show();
    }
    // The key press carries no slot number, so the row has to be current before Alt+A is sent. The
    // key goes to the name list itself, as it would when that list has the focus.
    void LoadFixture() {
        main->FillScenarioNames();
        main->ListBoxScennames->setCurrentRow(kSlot);
        AltKey(main->ListBoxScennames, Qt::Key_A);
    }
    // Takes the column first, while the model's index takes the row first; the unit number is the
    // row. Reading through the model gives the text the grid shows, which may differ from gUnit
    // until the grid is filled again.
    QString Cell(int column, int unit) const {
        return main->reportModel->data(main->reportModel->index(unit, column), Qt::DisplayRole).toString();
    }

    // Declared before the window, so it is destroyed after it and is still there for a message box
    // raised while the window goes away.
    forms::ScriptedMessageBoxes boxes;
    std::unique_ptr<TFormScenutilMain> main;
};

TEST_F(MainWindow, OpensOnTheFixerTabAndLoadsWithAltA) {
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Missionwright Scenario Utility for WinKFTRV V1.21"));
    EXPECT_EQ(main->size(), QSize(872, 669));
    EXPECT_EQ(main->PageControl1->currentWidget(), main->TabSheetFixer);
    EXPECT_EQ(main->ListBoxScennames->count(), 1000);
    // Nothing is selected or loaded yet, so Test and Save start disabled; both are checked again
    // as enabled after the load.
    EXPECT_FALSE(main->ButtonTest->isEnabled());
    EXPECT_FALSE(main->SpeedButtonSave->isEnabled());
    EXPECT_TRUE(main->LabelProblem->isHidden());
    EXPECT_EQ(main->reportModel->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Name*"));

    LoadFixture();
    EXPECT_TRUE(main->ButtonTest->isEnabled());
    EXPECT_EQ(main->LabelLoaded->text(), QStringLiteral("Window test"));
    EXPECT_EQ(main->LabelBattleDate->text(), QStringLiteral("07/1976"));
    EXPECT_TRUE(main->SpeedButtonSave->isEnabled());
    EXPECT_EQ(Cell(kColName, kUnitCarrier), QStringLiteral("BMP Carrier"));
    EXPECT_EQ(Cell(kColName, 7), QString::fromLatin1(kInactive));
    Save(*main, "ScenarioUtility.FixerTab");

    // Edited in place through the grid's model, saved with the Save button.
    ASSERT_TRUE(
        main->reportModel->setData(main->reportModel->index(kUnitCarrier, kColMorale), "61", Qt::EditRole));
    // The Unit column refuses edits: setData returns false there, while the morale column beside
    // it in this test accepts one.
    EXPECT_FALSE(
        main->reportModel->setData(main->reportModel->index(kUnitCarrier, kColUnit), "9", Qt::EditRole));
    // The answer has to be queued before the click, because click() runs the whole save, message
    // box included, before it returns.
    boxes.Answer(forms::BoxAnswer::Ok);
    main->SpeedButtonSave->click();
    // The unary plus makes a promoted copy of the field, so the macro binds no reference to the
    // field itself and a char-sized value prints as a number.
    EXPECT_EQ(+gUnit[kUnitCarrier].morale, 61);
    EXPECT_EQ(Cell(kColMorale, kUnitCarrier), QStringLiteral("61"));

    main->PageControl1->setCurrentWidget(main->TabSheetRenumber);
    Save(*main, "ScenarioUtility.RenumberTab");
}

// The grid's columns keep their widths, widened where a title needs more, also after a load; the
// Unit column stays in view while the others scroll sideways, and follows the rows.
TEST_F(MainWindow, TheFixerGridShowsWholeTitlesAndKeepsItsUnitColumnInView) {
    LoadFixture();
    FixedColumnView* grid = main->StringGridReport;
    QHeaderView* header = grid->horizontalHeader();
    // The header style leaves this margin on both sides of a title, hence twice. A column is wide
    // enough when it holds the title's text width plus both margins.
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int c = 0; c < kFixerColumns; ++c) {
        const QString title = main->reportModel->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        EXPECT_GE(grid->columnWidth(c), kFixerWidths[size_t(c)]) << c;
        EXPECT_GE(grid->columnWidth(c), header->fontMetrics().horizontalAdvance(title) + margin)
            << forms::FromQt(title);
    }
    EXPECT_EQ(grid->columnWidth(kColName), 142);
    EXPECT_EQ(grid->columnWidth(kColUnit), 65);

    // Pending layout work has to run first, or the scroll bar's maximum could still be that of an
    // earlier size. The second call below lets the fixed column catch up with the new positions.
    QApplication::processEvents();
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    grid->verticalScrollBar()->setValue(40);
    QApplication::processEvents();
    // Without any sideways scrolling the Unit column would be in view anyway, and the checks below
    // would prove nothing.
    ASSERT_GT(grid->horizontalScrollBar()->value(), 0);
    QTableView* fixed = grid->fixedColumn;
    ASSERT_TRUE(fixed->isVisible());
    EXPECT_EQ(fixed->width(), grid->columnWidth(kColUnit));
    // Asks both views about the same point near their top left corner. The main grid answers with
    // the cell that scrolled there, the fixed view with its Unit cell; equal rows show that the
    // two scroll vertically together.
    const QModelIndex under = grid->indexAt(QPoint(5, 5));
    EXPECT_GT(under.column(), kColUnit) << "the other columns have scrolled away";
    const QModelIndex kept = fixed->indexAt(QPoint(5, 5));
    EXPECT_EQ(kept.column(), kColUnit);
    EXPECT_EQ(kept.row(), under.row());
    EXPECT_EQ(kept.data().toString(), QString::number(under.row()));
    EXPECT_EQ(fixed->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Unit"));
    Save(*main, "ScenarioUtility.FixerTabScrolled");
}

TEST_F(MainWindow, RenumberCopiesWithTheButtons) {
    main->PageControl1->setCurrentWidget(main->TabSheetRenumber);
    ASSERT_EQ(main->ListViewMoveSource->topLevelItemCount(), 1000);
    EXPECT_EQ(main->PanelSourceScenario->text(), QStringLiteral("No source"));
    // Making an item current from code is not a click, so the click slot is called by hand after
    // it. The same goes for the target list.
    main->ListViewMoveSource->setCurrentItem(main->ListViewMoveSource->topLevelItem(kSlot));
    main->ListViewMoveSourceClick();
    main->ListViewMoveTarget->setCurrentItem(main->ListViewMoveTarget->topLevelItem(9));
    main->ListViewMoveTargetClick();
    EXPECT_EQ(main->PanelSourceScenario->text(), QStringLiteral("Window test"));
    EXPECT_EQ(main->PaneltargetSlot->text(), QStringLiteral("9 - UNUSED - "));
    main->SpeedButtonCopyScen->click();
    EXPECT_TRUE(boxes.Log().empty()) << "a free target asks nothing";
    // One copy has to update three places: the target list here, the name list on the fixer tab,
    // and the source panel, which goes back to no choice.
    EXPECT_EQ(main->ListViewMoveTarget->topLevelItem(9)->text(0), QStringLiteral("Window test"));
    EXPECT_EQ(main->ListBoxScennames->item(9)->text(), QStringLiteral("Window test"));
    EXPECT_EQ(main->PanelSourceScenario->text(), QStringLiteral("No source"));
    // A copy leaves the source file in place; this is what tells it from a move.
    EXPECT_TRUE(fs::exists(gameFolder + "/scenarios/kfscn004.dat"));
}

TEST_F(MainWindow, ScenarioDataCancelDiscardsAndOkStores) {
    LoadFixture();
    TFormScenarioData& d = *main->FormScenarioData;
    // The click below returns after the dialog has closed, so the steps inside the dialog are
    // queued first and run from its event loop. A lambda that left the dialog open would hang the
    // test.
    QTimer::singleShot(0, [&] {
        d.EditEndTurn->setText(QStringLiteral("33"));
        d.EditScenLocName->setText(QStringLiteral("Cancelled Place"));
        d.ButtonCancel->click();
    });
    main->SpeedButtonScenariodata->click();
    // The values of the fixture scenario, unchanged although both edits were typed before Cancel.
    EXPECT_EQ(+gScenario.length, 20);
    EXPECT_EQ(std::string(gScenario.locationName), "Test Valley");

    // Has to be recorded inside the lambda, while the dialog is still open after the refused OK;
    // by the time the click returns it is closed either way.
    bool refusedWhileEqual = false;
    QTimer::singleShot(0, [&] {
        d.EditEndTurn->setText(QStringLiteral("33"));
        d.EditP1MapSide->up->click(); // both sides 1
        d.ButtonOK->click();
        refusedWhileEqual = d.isVisible();
        // Side two goes from 1 to 0 while side one stays at 1, so the sides differ and the second
        // OK is accepted.
        d.EditP2MapSide->down->click();
        d.EditScenMonth->up->click();
        d.MemoScenText->setPlainText(QStringLiteral("Hold the bridge."));
        // The briefing has its own save button and goes to a text file beside the scenario, apart
        // from the fields that OK stores.
        d.BitBtnsaveScenText->click();
        d.ButtonOK->click();
    });
    main->SpeedButtonScenariodata->click();
    EXPECT_TRUE(refusedWhileEqual);
    // Compares the entire log, so it also shows that the earlier Cancel raised no box.
    EXPECT_EQ(boxes.Log(), std::vector<std::string>{"Error: Map sides are the same - cannot close!"});
    EXPECT_EQ(+gScenario.length, 33);
    EXPECT_EQ(+gScenario.mapSide[0], 1);
    EXPECT_EQ(+gScenario.mapSide[1], 0);
    EXPECT_EQ(+gScenario.month, 8);
    EXPECT_EQ(+gScenario.year, 76);
    // Binary mode keeps the line ends as written; the check expects the carriage return and line
    // feed added after the typed text.
    std::ifstream briefing(gameFolder + "/scenarios/kfscn004.txt", std::ios::binary);
    std::stringstream text;
    text << briefing.rdbuf();
    EXPECT_EQ(text.str(), "Hold the bridge.\r\n");
}

TEST_F(MainWindow, ProblemListIsShownAndSaved) {
    LoadFixture();
    // Changing the global alone does not alter what the window shows. The report is cleared,
    // filled again from the units and then redrawn, in that order, before the problem label is
    // expected.
    gUnit[kUnitRifles].oobEntry = kEmptyEntry;
    main->fixer->ClearReportGrid();
    main->fixer->FillReportGrid();
    main->RefreshGrid();
    EXPECT_FALSE(main->LabelProblem->isHidden());
    main->SpeedButtonproblemList->click();
    TFormListProblemUnits& list = *main->FormListProblemUnits;
    ASSERT_TRUE(list.isVisible());
    EXPECT_EQ(list.MemoListProblem->toPlainText(),
              QStringLiteral("Window test\n===========================\n\n"
                             "002 - Rifle Squad - OOB 50 Algeria  (OOB Index 5)"));
    testkit::TempGameFolder out;
    forms::ScriptedFileDialogs dialogs;
    // The answer has no extension, yet the file is read back as problems.txt: the save adds it.
    dialogs.Answer(out.Path() + "/problems");
    list.BitBtn2->click();
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].caption, "Save Results");
    EXPECT_EQ(out.Read("problems.txt"), "Window test\r\n===========================\r\n\r\n"
                                        "002 - Rifle Squad - OOB 50 Algeria  (OOB Index 5)\r\n");
    // Puts known content in place, so that a save that fails halfway can be told from one that
    // leaves the old file alone.
    ASSERT_TRUE(out.Write("problems.txt", std::string("an older list")));
    {
        // Writes to this file name fail until the block ends, which keeps the failure away from
        // the read that follows.
        testkit::FailingWrites full("problems.txt");
        dialogs.Answer(out.Path() + "/problems");
        list.BitBtn2->click();
    }
    EXPECT_EQ(out.Read("problems.txt"), "an older list");
    // The reason comes from strerror, so the expected text follows the platform's own wording for
    // a full disk.
    EXPECT_EQ(boxes.Log().back(), "WinKFTRV Missionwright: Cannot create file \"" + out.Path() +
                                      "/problems.txt\".\n" + std::strerror(ENOSPC));
    list.BitBtn1->click();
    EXPECT_FALSE(list.isVisible());
}

TEST_F(MainWindow, ChangeUnitDataThroughItsWindow) {
    LoadFixture();
    main->SpeedButtonCUD->click();
    TFormCUD& cud = *main->FormCUD;
    ASSERT_TRUE(cud.isVisible());
    ASSERT_EQ(cud.CheckListBoxUnit->count(), 1000);
    cud.CheckListBoxUnit->item(kUnitRifles)->setCheckState(Qt::Checked);
    cud.ListBoxTargetTypes->setCurrentRow(1); // SP ATGM
    // Selecting a row from code sends no click, so the slot is called directly to take over the
    // chosen type.
    cud.ListBoxTargetTypesClick();
    EXPECT_EQ(cud.LabelOOBSlot->text(), QStringLiteral("OOB Slot: 7"));
    cud.CheckBoxKeepUnitNames->setChecked(true);
    cud.BitBtnOK->click();
    EXPECT_EQ(+gUnit[kUnitRifles].oobEntry, kSpAtgm);
    // The unit now has the new entry but keeps its old name, because the keep names box was ticked
    // before OK.
    EXPECT_STREQ(gUnit[kUnitRifles].name, "Rifle Squad");
    EXPECT_EQ(Cell(kColOobIndex, kUnitRifles), QStringLiteral("7"));
    // Applying the change clears the tick, so a second OK would not change the same unit again by
    // accident.
    EXPECT_EQ(cud.CheckListBoxUnit->item(kUnitRifles)->checkState(), Qt::Unchecked);
    Save(cud, "ScenarioUtility.ChangeUnitData");
    // Units of the other side stay in the list as placeholders instead of being removed, so an
    // item's row remains its unit number.
    cud.ComboBoxNatSel->setCurrentIndex(1);
    EXPECT_EQ(cud.CheckListBoxUnit->item(kUnitHq)->text(), QStringLiteral("000 -Enemy Unit-"));

    // Close on the fixer tab closes this window too.
    main->BitBtnClose->click();
    EXPECT_FALSE(cud.isVisible());
    EXPECT_FALSE(main->isVisible());
}

// A click on the class filter, ticking or unticking it, also ticks the problem unit filter.
TEST_F(MainWindow, TheClassFilterTicksTheProblemUnitFilterAtEveryClick) {
    LoadFixture();
    gUnit[kUnitRifles].oobEntry = kEmptyEntry;
    main->fixer->ClearReportGrid();
    main->fixer->FillReportGrid();
    main->RefreshGrid();
    main->SpeedButtonCUD->click();
    TFormCUD& cud = *main->FormCUD;
    ASSERT_FALSE(cud.CheckBoxShowProblemUnits->isChecked());
    // Uses click() because setChecked would change the box without emitting the clicked signal.
    cud.CheckBoxShowOnlyProblemClasses->click();
    EXPECT_TRUE(cud.CheckBoxShowProblemUnits->isChecked());
    // One unit was given a problem, so its class is the single one left to choose from.
    ASSERT_EQ(cud.ListBoxTargetTypes->count(), 1);
    EXPECT_EQ(cud.ListBoxTargetTypes->item(0)->text(),
              QStringLiteral("Rifle Squad  - Class: 068 Rifle Squad"));
    cud.CheckBoxShowProblemUnits->click();
    EXPECT_EQ(cud.ListBoxTargetTypes->count(), 0) << "with every unit listed no class is marked";
    cud.CheckBoxShowOnlyProblemClasses->click();
    EXPECT_FALSE(cud.CheckBoxShowOnlyProblemClasses->isChecked());
    EXPECT_TRUE(cud.CheckBoxShowProblemUnits->isChecked());
    EXPECT_EQ(cud.CheckListBoxUnit->item(0)->text(), QStringLiteral("000 -Non Problem Unit-"));
    // With the class filter off the target list is no longer narrowed to the problem's class.
    EXPECT_GT(cud.ListBoxTargetTypes->count(), 1);
    cud.BitBtnClose->click();
}

TEST_F(MainWindow, FormationsEditorOpensOnTheLoadedScenario) {
    LoadFixture();
    TFormFormeditor& f = *main->FormFormeditor;
    // Queued before the click for the same reason as in the scenario data test; OK at the end lets
    // the click return. The checks after it can still read the controls, because the main window
    // owns the form and closing does not destroy it.
    QTimer::singleShot(0, [&] {
        f.CheckListBoxforms->setCurrentRow(0);
        f.CheckListBoxformsClick();
        Save(f, "ScenarioUtility.FormationsTab");
        f.PageControl1->setCurrentIndex(1);
        Save(f, "ScenarioUtility.LeadersTab");
        f.ButtonOK->click();
    });
    main->SpeedButtonScenFormationEdit->click();
    EXPECT_EQ(f.CheckListBoxforms->count(), 400);
    EXPECT_EQ(f.PanelFormname->text(), QStringLiteral("0 - A -> 1st Tank Coy Units= 3"));
    // Agrees with the "Units= 3" in the panel text above; a change to the fixture formation has to
    // update both.
    EXPECT_EQ(f.ListBoxSubUnits->count(), 3);
    EXPECT_EQ(f.EditCmdUnitName->text(), QStringLiteral("T-55 Tank"));
}

TEST_F(MainWindow, AltTTestsEverySlot) {
    // The run reads the slot files, so the problem has to be saved into the slot as well as set in
    // memory. This writes the whole scenario from the globals, which still hold the fixture.
    gUnit[kUnitEnemyRifles].oobEntry = kEmptyEntry;
    ASSERT_TRUE(WriteSaveFile(kSaveScenario, kSlot, 0, nullptr));
    // While the run goes on, the list already shows what it found so far.
    TFormScenErrorList& errors = *main->FormScenErrorList;
    bool shownWhileRunning = false;
    // A zero interval timer fires whenever events are processed. It can see the window in the
    // middle of the run only if the run itself processes events, which is what this checks.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const QString text = errors.Memo1->toPlainText();
        // The problem line without the closing line means the run has found slot 4 but has not
        // finished.
        if (errors.isVisible() && text.contains(QStringLiteral("Problem Found in scenario 4")) &&
            !text.contains(QStringLiteral("Run Complete")))
            shownWhileRunning = true;
    });
    watch.start(0);
    AltKey(main->EditNameSearch, Qt::Key_T);
    watch.stop();
    EXPECT_TRUE(shownWhileRunning);
    ASSERT_TRUE(errors.isVisible());
    // The full text is compared, so a problem reported in another slot would fail here too.
    EXPECT_EQ(errors.Memo1->toPlainText(),
              QStringLiteral(
                  "Start Run\n===\n\nProblem Found in scenario 4  --- Window test\n\n===\nRun Complete"));
    // The run leaves the loaded label on the text of slot 0, not on the slot where the problem was
    // found.
    EXPECT_EQ(main->LabelLoaded->text(), QString::fromStdString(SlotText(0)));
    Save(errors, "ScenarioUtility.ScenarioErrorsList");
}

} // namespace
} // namespace scenutil
