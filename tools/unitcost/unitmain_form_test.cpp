// The cost calculator's window driven through its buttons, with the dialogs and boxes scripted and
// pictures of its pages written to the frames folder.
#include "tools/unitcost/unitmain_form.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <filesystem>
#include <gtest/gtest.h>

#include "platform/forms/dialogs_form.h"
#include "platform/forms/text_form.h"
#include "platform/winsys/files.h"
#include "unitcost_fixture.h"

namespace {

using unitcost::TFormMain;
using unitcost_test::CostFolder;

// Each test scripts its answers before the click that needs them: dialogs.Answer gives the path
// the file dialog returns, and boxes.Answer the button pressed in a confirmation. A file dialog
// with no scripted answer counts as cancelled, which the first test relies on.
class CostWindow : public CostFolder {
  protected:
    forms::ScriptedFileDialogs dialogs;
    std::string Ini() const { return PathOf("unitcoster.INI"); }
    // copy_file without options throws when the target exists, so a sample can be copied only once
    // into a test's folder. The folder is created first because copy_file does not make missing
    // parents.
    void CopySample(const std::string& name) {
        std::filesystem::create_directories(folder.Path() + "/oobs");
        std::filesystem::copy_file(std::filesystem::path(VASK_SAMPLE_FOLDER) / "game data/oobs" / name,
                                   folder.Path() + "/oobs/" + name);
    }
    static std::string Text(QLineEdit* e) { return forms::FromQt(e->text()); }
    // Row and column are model indexes, so row 0 is the first data row and the captions are
    // reached only through headerData.
    static std::string CellOf(QTableView* v, int row, int column) {
        return forms::FromQt(v->model()->index(row, column).data().toString());
    }
    // grab paints the widget as it stands at that moment, so a page has to be made current before
    // its picture is taken.
    static void Shot(QWidget* w, const std::string& name) {
        std::filesystem::create_directories(testkit::FramesDir());
        w->grab().save(forms::PathToQt(testkit::FramesDir() + "/UnitCoster." + name + ".png"));
    }
};

TEST_F(CostWindow, StartsWithOnlyLoadAndExit) {
    TFormMain w(Ini(), folder.Path());
    // isVisible is true only when the parents are shown as well, so without this call the checks
    // for hidden buttons would pass whatever the form did.
    w.show();
    EXPECT_EQ(forms::FromQt(w.windowTitle()), "The Vask Ravizevur OOB Cost Calculator V8.00");
    EXPECT_EQ(w.width(), 930);
    EXPECT_EQ(Text(w.EditOBFileName), "No OB Loaded");
    EXPECT_TRUE(w.BitBtnLoadOB->isVisible() && w.BitBtnExit->isVisible());
    for (QPushButton* b : {w.BitBtnReCalc, w.BitBtnWriteOOB, w.BitBtnBatchCalc})
        EXPECT_FALSE(b->isVisible()) << forms::FromQt(b->text());
    EXPECT_EQ(w.PageControl1->currentWidget(), w.TabSheetCosts);
    EXPECT_FALSE(w.PageControl1->isTabVisible(2)); // the scale page is never offered
    EXPECT_EQ(Text(w.EditMultiplier), "1.0");

    // Without settings the dialog starts on the older-era filter; a cancel does nothing.
    w.BitBtnLoadOB->click();
    // An ASSERT, because the lines below index entry 0 and would read past the end of an empty
    // list.
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].caption, "Select an OB File:");
    EXPECT_EQ(dialogs.Shown()[0].folder, folder.Path());
    // rfind with position 0 matches only at the start of the text, so this tests the filter's name
    // and leaves its file patterns open.
    EXPECT_EQ(dialogs.Shown()[0].selectedFilter.rfind("Brenno OB Files (", 0), 0u);
    EXPECT_EQ(Text(w.EditOBFileName), "No OB Loaded");
}

TEST_F(CostWindow, LoadSaveAndBatchThroughTheButtons) {
    // With FileMode 1 the dialog starts on the TRV filter and the texts below say TRV, whereas a
    // window without settings starts on the Brenno filter.
    ASSERT_TRUE(winsys::WritePrivateProfileString("Options", "FileMode", "1", Ini()));
    // These two files are the whole set in the folder, which is why the batch further down reports
    // 2 done and 97 skipped, 99 in all.
    CopySample("obat012.obf");
    CopySample("obat044.obf");
    TFormMain w(Ini(), folder.Path());
    w.show();
    dialogs.Answer(folder.Path() + "/oobs/obat012.obf");
    w.BitBtnLoadOB->click();
    EXPECT_EQ(dialogs.Shown()[0].selectedFilter.rfind("TRV OB Files (", 0), 0u);
    EXPECT_EQ(Text(w.EditOBFileName), "TRV OOB obat012.obf");
    EXPECT_EQ(forms::FromQt(w.StatusText->text()), "TRV OOB obat012.obf loaded");
    EXPECT_FALSE(Text(w.EditOBInfo).empty());
    for (QPushButton* b : {w.BitBtnReCalc, w.BitBtnWriteOOB, w.BitBtnBatchCalc})
        EXPECT_TRUE(b->isVisible() && b->isEnabled()) << forms::FromQt(b->text());
    // Row 0 of the grid is its header: the view's first row is unit slot 1.
    EXPECT_EQ(forms::FromQt(w.StringGridCosts->model()->headerData(7, Qt::Horizontal).toString()),
              "*Scaled Value*");
    // Captions start at the left of their columns, which are at least as wide as they need.
    for (QTableView* grid : {w.StringGridCosts, w.StringGridWpns}) {
        QHeaderView* header = grid->horizontalHeader();
        // The header style keeps its margin on both sides of a caption, so it counts twice in the
        // width a column needs.
        const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            const QString caption = grid->model()->headerData(c, Qt::Horizontal).toString();
            EXPECT_EQ(grid->model()->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
                      int(Qt::AlignLeft | Qt::AlignVCenter));
            EXPECT_GE(grid->columnWidth(c), header->fontMetrics().horizontalAdvance(caption) + margin)
                << forms::FromQt(caption);
        }
    }
    EXPECT_EQ(w.StringGridCosts->columnWidth(1), 110);
    EXPECT_EQ(w.StringGridWpns->columnWidth(1), 168);
    EXPECT_EQ(CellOf(w.StringGridCosts, 0, 0), "1");
    // Compares the view with the calculator's own text for the same slot, so the test checks that
    // the grid shows the value without fixing what the value is.
    EXPECT_EQ(CellOf(w.StringGridCosts, 0, 7), w.calc.costs.Cell(1, unitcost::kColScaled));
    Shot(&w, "Costs");
    // Only the current page is painted, so the tab is switched for the picture and switched back
    // afterwards.
    w.PageControl1->setCurrentWidget(w.TabSheetWpns);
    Shot(&w, "Weapons");
    w.PageControl1->setCurrentWidget(w.TabSheetCosts);

    // A scale of 0 typed into the scale grid is refused.
    QAbstractItemModel* scales = w.StringGridScales->model();
    // The refusal also raises an error box. It is the first entry in the box log, which is why the
    // overwrite question is looked up at index 1 below.
    EXPECT_FALSE(scales->setData(scales->index(13, 2), QStringLiteral("0")));
    // Row 13 of this model belongs to class 13, with no shift for a header row as in the costs
    // grid.
    EXPECT_TRUE(scales->setData(scales->index(13, 2), QStringLiteral("80")));
    EXPECT_EQ(w.calc.ClassScale(13), 80);

    // "SAVE OOB": No keeps the file, Yes writes it.
    const std::string before = folder.Read("oobs/obat012.obf");
    boxes.Answer(forms::BoxAnswer::No);
    w.BitBtnWriteOOB->click();
    EXPECT_EQ(folder.Read("oobs/obat012.obf"), before);
    boxes.Answer(forms::BoxAnswer::Yes);
    w.BitBtnWriteOOB->click();
    EXPECT_EQ(forms::FromQt(w.StatusText->text()), "OB File Written OK");
    EXPECT_EQ(boxes.Log()[0], "Error: '0' is not a scale: a scale is a whole number other than 0");
    EXPECT_EQ(boxes.Log()[1], "Confirm: Overwrite this OOB?");

    boxes.Answer(forms::BoxAnswer::Yes);
    w.BitBtnBatchCalc->click();
    // The log keeps the earlier boxes, so the batch question is read from its end.
    EXPECT_EQ(boxes.Log().back(), "Confirm: Calculate and save entire TRV OOB set?");
    EXPECT_EQ(forms::FromQt(w.StatusText->text()),
              "OOB Batch Calculation - Job Complete: 2 files done, 97 skipped, 0 failed");
    // After the batch the name box shows the last file calculated, spelled with a capital O unlike
    // the sample copied above.
    EXPECT_EQ(Text(w.EditOBFileName), "TRV OOB Obat044.obf");
    EXPECT_TRUE(w.PanelTop->isEnabled());
    // The 80 typed into the scale grid earlier does not survive the batch: the class is back at
    // 40.
    EXPECT_EQ(w.calc.ClassScale(13), 40);
    Shot(&w, "AfterBatch");
}

} // namespace
