/*
 * Drives the widgets of the four dialogs and checks what they show and what reaches the models and
 * tables. For the dialogs with a model the order matters: the model is set up and shown first,
 * then the test types or clicks and compares. A picture of each dialog is saved on the way.
 */
#include "tools/oobeditor/bulkedits_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include "platform/forms/text_form.h"
#include "tools/oobeditor/bulkedits.h"
#include "tools/oobeditor/editor_fixture.h"

namespace oobeditor {
namespace {

class BulkEditDialogs : public EditorFixture, public testing::Test {
  protected:
    // The dialog is shown and its events handled before the grab, so that the layout has settled.
    // Nothing here compares the picture, and a failed save does not fail the test.
    static void Save(QWidget* dialog, const std::string& name) {
        dialog->show();
        QApplication::processEvents();
        QDir().mkpath(forms::PathToQt(testkit::FramesDir()));
        dialog->grab().save(forms::PathToQt(testkit::FramesDir() + "/OobEditor." + name + ".png"));
        dialog->hide();
    }
    // setText alone emits no textEdited, so the signal is sent by hand to reach the handlers as
    // typing would.
    static void TypeInto(QLineEdit* edit, const QString& text) {
        edit->setText(text);
        emit edit->textEdited(text);
    }
};

TEST_F(BulkEditDialogs, TheDialogsShowTheirModelsAndHandTheirButtonsToIt) {
    gTables.units[1].nation = 12;
    gTables.units[2].unitClass = 17;
    Attach(12, kUnitsPage);

    TRenatDlg renat;
    renatDialog.init(12);
    renat.Refresh();
    EXPECT_EQ(renat.CurrentKobLabel->text(), "Current Kob : 12 - Nation 12");
    // Just the target is typed: init has set the source to 12, so unit 1 goes from 12 to 34.
    TypeInto(renat.ToEdit, QStringLiteral("34"));
    EXPECT_EQ(renat.ToName->text(), "Nation 34");
    renat.BitBtn1->click();
    EXPECT_EQ(renat.Progress->text(), "Processed : 1 Units, 0 Formations");
    EXPECT_EQ(gTables.units[1].nation, 34);
    Save(&renat, "RenationaliseDialog");

    TFormReclassify reclassify;
    reclassifyDialog.FormShow();
    reclassify.Refresh();
    EXPECT_EQ(reclassify.FromName->text(), "Fort");
    // Given before the click, because PickFrom needs the answer while the click is handled.
    picks.Answer(17);
    reclassify.FromPick->click();
    EXPECT_EQ(reclassify.FromEdit->text(), "17");
    TypeInto(reclassify.ToEdit, QStringLiteral("18"));
    reclassify.BitBtn1->click();
    EXPECT_EQ(reclassify.StatusBar1->currentMessage(), "Reclassified : 1 Units");
    Save(&reclassify, "ReclassifyDialog");

    // No Refresh is needed here, as the constructor sets up the model and shows it.
    TFormDeleteAll deleteAll;
    EXPECT_EQ(deleteAll.NationEdit->text(), "0");
    EXPECT_TRUE(deleteAll.DeleteUnits->isChecked());
    EXPECT_TRUE(deleteAll.DeleteFormations->isChecked());
    EXPECT_EQ(deleteAll.NationName->text(), "Unknown"); // nation 0 has no name
    TypeInto(deleteAll.NationEdit, QStringLiteral("34"));
    // The box starts ticked, so one click turns it off.
    deleteAll.DeleteFormations->click();
    EXPECT_FALSE(deleteAllDialog.deleteFormations);
    Save(&deleteAll, "DeleteDialog");
    boxes.Answer(forms::BoxAnswer::Yes);
    deleteAll.BitBtn1->click();
    EXPECT_EQ(deleteAllDialog.nation, 34);
    // accept sets the result even though the dialog was not run with exec.
    EXPECT_EQ(deleteAll.result(), QDialog::Accepted);

    TFormSandR sandr;
    EXPECT_EQ(sandr.EditsearchString->maxLength(), 15);
    Save(&sandr, "SearchAndReplaceDialog");
}

} // namespace
} // namespace oobeditor
