/*
 * Drives the editor's real window and dialogs with key, mouse and click events over a generated
 * game folder, then checks both the widgets and the editor's global model. The fixture resets that
 * model and builds a new window for a test, but the sample folder is written once and shared, so a
 * file saved by one test is what a later one loads. A modal dialog holds up the call that opens
 * it, so a test first queues a zero-delay timer whose lambda works the dialog from inside its
 * event loop. Message boxes are answered by script, and the opener of help pages and links is
 * swapped for a recorder.
 */
#include "tools/oobeditor/sdimain_form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include "platform/forms/messages.h"
#include "platform/forms/text_form.h"
#include "sampledata/generator.h"
#include "testkit/testkit.h"
#include "tools/oobeditor/about_form.h"
#include "tools/oobeditor/bulkedits_form.h"
#include "tools/oobeditor/editor.h"
#include "tools/oobeditor/formationpage_form.h"
#include "tools/oobeditor/formsearch_form.h"
#include "tools/oobeditor/lbmbrowser_form.h"
#include "tools/oobeditor/links.h"
#include "tools/oobeditor/names.h"
#include "tools/oobeditor/pagewidgets_form.h"
#include "tools/oobeditor/paste.h"
#include "tools/oobeditor/paster_form.h"
#include "tools/oobeditor/picker_form.h"
#include "tools/oobeditor/picklist.h"
#include "tools/oobeditor/splash_form.h"
#include "tools/oobeditor/unitcolour_form.h"
#include "tools/oobeditor/unitpage_form.h"
#include "tools/oobeditor/weaponpage_form.h"

namespace oobeditor {
namespace {

// Key presses and releases as the keyboard sends them to a widget.
void Key(QWidget* w, int key, const QString& text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}
// Replaces the text through key events rather than setText, so the edit reacts as it does to a
// user, including its textEdited signal, which setText does not emit. The selection must cover the
// old text before Delete, or the new characters would be mixed with it.
void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    Key(edit, Qt::Key_Delete);
    // A digit gets its own key code, so 7 is sent as Key_0 + 7. Other characters go as Key_A with
    // the true character in the event's text, which is what a line edit inserts; that is how the
    // minus of "1-2" arrives.
    for (QChar c : text)
        Key(edit, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_A, QString(c));
}
// Sends a right press without a release. QAbstractButton's click() stands for the left button
// only, so the right button's actions have to be reached by an event, and they must act on the
// press itself.
void RightPress(QWidget* w) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// Every label and button shows its whole text in its box.
std::vector<std::string> CutTexts(QWidget* root) {
    // Gathers one entry for each text that does not fit, so an empty list means all is well.
    // Callers compare with an empty vector instead of testing a flag, so that a failure prints the
    // offending texts.
    std::vector<std::string> cut;
    for (QLabel* l : root->findChildren<QLabel*>()) {
        // Only single plain lines can be measured this way. Hidden labels, such as those on the
        // other tabs, are passed over, so a page must be showing when it is checked. A leading '<'
        // is tested as well because a label left on automatic format reports AutoText even when it
        // draws its text as rich text.
        if (!l->isVisible() || l->text().isEmpty() || l->wordWrap() || l->textFormat() == Qt::RichText ||
            l->text().startsWith(QLatin1Char('<')))
            continue;
        const QFontMetrics fm = l->fontMetrics();
        // contentsRect leaves out the frame, so this is the room the text really has. A text 120
        // wide in a label with 100 is listed as "text (120 in 100)". The numbers are widths also
        // when it was the height that failed.
        if (fm.horizontalAdvance(l->text()) > l->contentsRect().width() ||
            fm.height() > l->contentsRect().height())
            cut.push_back(forms::FromQt(l->text()) + " (" + std::to_string(fm.horizontalAdvance(l->text())) +
                          " in " + std::to_string(l->contentsRect().width()) + ")");
    }
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || b->text().isEmpty()) continue;
        QString text = b->text();
        // The ampersand marks the shortcut letter and is not drawn, so "&Save" is measured as
        // "Save".
        text.remove(QLatin1Char('&'));
        // Six pixels are kept for the button's border: a text 60 wide passes in a button of 66 and
        // is listed in one of 65.
        if (b->fontMetrics().horizontalAdvance(text) + 6 > b->width())
            cut.push_back(forms::FromQt(b->text()) + " (button)");
    }
    return cut;
}

// The sample folder's orders of battle, settings, icons and pictures, written once for the tests.
const std::string& SampleFolder() {
    // Both statics are set up at the first call and last until the program ends. The folder has to
    // come first, since the steps write into it.
    static testkit::TempGameFolder folder;
    static const bool written = [] {
        // A step that fails is reported in whichever test called first. The lambda still returns
        // true, and the steps are not tried again for later tests.
        for (const char* step : {"folders", "palette", "oobs", "oobsmith", "icons", "unitpics"})
            if (!sample::RunStep(folder.Path(), step)) ADD_FAILURE() << step;
        return true;
    }();
    (void)written;
    return folder.Path();
}

class MainWindow : public testing::Test {
  protected:
    void SetUp() override {
        // The model is held in globals that outlive the window, so it is reset before the new
        // window is built on it; otherwise the nation and record of the previous test would still
        // be there.
        ResetEditor();
        // The start sets the pages up itself, as the program starts from pages never set up.
        weaponPage.boxes[WeaponSize].enabled = true;
        window = std::make_unique<TSDIAppForm>(SampleFolder() + "/tools", SampleFolder() + "/oobsmith");
        // The dialog pointers are null until this call, so it has to come before a test opens or
        // reads any of them.
        window->CreateDialogs();
        window->show();
        window->activateWindow();
    }
    // Destroys the window while the scripted message boxes still exist, in case closing down
    // brings one up.
    void TearDown() override { window.reset(); }
    // Loads the nation of the list's line by the Open button.
    void Open(int nation) {
        // Rows count from 0 and nations from 1, so nation 4 is row 3. The row is chosen first
        // because the button loads the current line.
        window->KobListBox->setCurrentRow(nation - 1);
        window->OpenBtn->click();
    }
    QLineEdit* UnitEdit(int box) const { return window->Units->edits[size_t(box)]; }
    // Goes through the page's constant, so the tests do not depend on where a page's tab stands.
    void ShowTab(int page) { window->Viewer->setCurrentIndex(TSDIAppForm::TabOfPage(page)); }
    void SavePicture(const std::string& name) {
        // Lets pending layout and paint events run, so the picture shows the state just set.
        QApplication::processEvents();
        window->grab().save(forms::PathToQt(testkit::FramesDir() + "/OobEditor." + name + ".png"));
    }

    // Takes the message boxes' place: a test queues a reply with Answer and looks at what came up
    // through Shown and Log.
    forms::ScriptedMessageBoxes boxes;
    std::unique_ptr<TSDIAppForm> window;
};

TEST_F(MainWindow, StartsOnTheLoadPageWithTheRecordCommandsOff) {
    // SetUp has just set this box's flag to true, so finding it disabled proves that the window's
    // own start turned it off.
    EXPECT_FALSE(window->Weapons->edits[WeaponSize]->isEnabled()); // obsolete from the start
    EXPECT_EQ(window->windowTitle(), "Oobsmith for winTRV : No File Loaded ");
    EXPECT_EQ(window->Viewer->currentWidget(), window->Load);
    for (int t = 0; t < 4; ++t)
        EXPECT_FALSE(window->Viewer->isTabVisible(t)) << t;
    EXPECT_FALSE(window->CommitButton->isEnabled());
    EXPECT_FALSE(window->SaveBtn->isEnabled());
    EXPECT_FALSE(window->SaveCurrentFile1->isEnabled());
    EXPECT_FALSE(window->EditFind->isEnabled());
    EXPECT_EQ(window->KobListBox->count(), 99);
    EXPECT_EQ(window->KobListBox->currentRow(), 3); // obat004, the first sample file
    // The window cannot be made smaller than it opens, so the text check below holds for the
    // smallest size a user can reach.
    EXPECT_EQ(window->minimumSize(), window->size());
    EXPECT_EQ(CutTexts(window.get()), std::vector<std::string>{});
    SavePicture("LoadPage");
}

TEST_F(MainWindow, EveryPageShowsItsTextsWhole) {
    Open(4);
    ASSERT_EQ(window->Viewer->currentWidget(), window->Units);
    // The Load page gets a second name here, so its picture with a file loaded does not overwrite
    // the one the start test saves.
    const std::pair<int, const char*> pages[] = {{kUnitsPage, "UnitsPage"},
                                                 {kWeaponsPage, "WeaponsPage"},
                                                 {kFormationsPage, "FormationsPage"},
                                                 {kInfoPage, "InfoPage"},
                                                 {kLoadPage, "LoadPageLoaded"}};
    for (auto [page, name] : pages) {
        ShowTab(page);
        QApplication::processEvents();
        // The tab was changed on the widget, so this shows that the change reached the model's
        // current page.
        EXPECT_EQ(currentPage, page);
        EXPECT_EQ(CutTexts(window.get()), std::vector<std::string>{}) << name;
        SavePicture(name);
    }
    // The longest texts the changing labels show.
    ShowTab(kUnitsPage);
    // These calls write to the model and not to the edits, so nothing is seen until Refresh draws
    // the labels that depend on them.
    SetUnitBox(UnitEW, "4");
    SetUnitBox(UnitFC, "199");
    SetUnitBox(UnitRF, "20");
    window->Refresh();
    EXPECT_EQ(CutTexts(window->Units), std::vector<std::string>{});
    ShowTab(kFormationsPage);
    SetFormationBox(FormSlot1, "1001");
    SetFormationBox(FormType, "2");
    window->Refresh();
    EXPECT_EQ(CutTexts(window->Formations), std::vector<std::string>{});
}

TEST_F(MainWindow, TypedBoxesAreCommittedWithF12AndRestoredWithF9) {
    Open(4);
    EXPECT_EQ(window->windowTitle(), "Oobsmith for WinTRV : - obat04 - Israel");
    EXPECT_EQ(UnitEdit(UnitName)->text(), "Rifle Squad 48");
    // The list starts at unit 1: row 0 is gTables.units[1], and 999 lines reach unit 999.
    ASSERT_EQ(window->Units->UnitListBox->count(), 999);
    EXPECT_EQ(window->Units->UnitListBox->currentRow(), 0);
    EXPECT_TRUE(window->CommitButton->isEnabled());
    Type(UnitEdit(UnitName), "Recce");
    Type(UnitEdit(UnitCost), "77");
    EXPECT_EQ(gTables.units[1].name, "Rifle Squad 48"); // nothing is stored while typing
    // The key is sent to the cost box, yet the name is stored too: F12 commits the whole record,
    // not just the box with the focus.
    Key(UnitEdit(UnitCost), Qt::Key_F12);
    EXPECT_EQ(gTables.units[1].name, "Recce");
    EXPECT_EQ(gTables.units[1].cost, 77);
    EXPECT_EQ(window->Units->UnitListBox->item(0)->text(), "001  Recce");
    Type(UnitEdit(UnitName), "Typed");
    // F9 goes back to the last committed values. That is "Recce", not the "Rifle Squad 48" that
    // was loaded.
    Key(UnitEdit(UnitName), Qt::Key_F9);
    EXPECT_EQ(UnitEdit(UnitName)->text(), "Recce");
    EXPECT_TRUE(boxes.Shown().empty());

    // Writes the renamed unit into the folder the tests share. Tests that need unit 1's name
    // should therefore read it from gTables.
    window->SaveCurrentFile1->trigger();
    EXPECT_EQ(window->StatusText->text(), forms::ToQt("Saved " + oobFolder + "/obat004.obf"));
}

TEST_F(MainWindow, CopyAndPasteGoThroughThePasteDialog) {
    Open(4);
    // Another test may have renamed unit 1 in the shared sample folder.
    std::string name = TrimName(gTables.units[1].name);
    QString status;
    // Must be queued before the click, which does not return until the dialog closes. For the same
    // reason the lambda can use the test's locals by reference.
    QTimer::singleShot(0, [&] {
        status = window->PasterDlg->LabelStatus->text();
        // Buffers are numbered from 1, so row 2 is buffer 3, the one checked below.
        window->PasterDlg->ListBox1->setCurrentRow(2);
        window->PasterDlg->OKBtn->click();
    });
    window->CopyButton->click();
    EXPECT_EQ(status, "Select unit buffer to COPY to");
    EXPECT_TRUE(UnitPasteBuffer[3].used);
    // Moves on to unit 2, so that the paste lands on another unit than the one copied.
    window->Fwd1Btn->click();
    QTimer::singleShot(0, [&] {
        status = window->PasterDlg->LabelStatus->text();
        window->PasterDlg->CheckBoxKeepUnitClass->click();
        // The list shows names at a fixed width of 16: "Recce" gets 11 spaces after it. This
        // changes the outer variable, so the check after the paste reads the name from the table
        // again.
        name.resize(16, ' ');
        EXPECT_EQ(window->PasterDlg->ListBox1->item(2)->text(),
                  forms::ToQt("003: " + name + " [04]  Israel"));
        EXPECT_EQ(CutTexts(window->PasterDlg), std::vector<std::string>{});
        window->PasterDlg->grab().save(forms::PathToQt(testkit::FramesDir() + "/OobEditor.PasteDialog.png"));
        window->PasterDlg->ListBox1->setCurrentRow(2);
        window->PasterDlg->OKBtn->click();
    });
    window->PasteButton->click();
    EXPECT_EQ(status, "Select unit buffer to PASTE from");
    EXPECT_TRUE(pasteOptions.keepUnitClass);
    EXPECT_EQ(UnitEdit(UnitName)->text(), forms::ToQt(TrimName(gTables.units[1].name)));
    EXPECT_EQ(currentUnit, 2);
    EXPECT_EQ(window->Units->labels[UnitNumLabel]->text(), "Unit 002");
    // The paste options are global and the tick made in the dialog stays in them, so they are put
    // back for the tests that follow.
    pasteOptions = PasteOptions{};
}

TEST_F(MainWindow, TheCheckingWindowOpensOnceFromTheMenu) {
    Open(4);
    ASSERT_TRUE(window->Findform->isEnabled());
    // This window is not modal: trigger returns while it is open, so no timer is needed. The menu
    // command stays off until the window closes, which keeps it from being opened twice.
    window->Findform->trigger();
    ASSERT_TRUE(window->FormFormSearch->isVisible());
    EXPECT_FALSE(window->Findform->isEnabled());
    EXPECT_EQ(window->FormFormSearch->ListBoxWpns1->item(6)->text(),
              forms::ToQt("007 - " + TrimName(gTables.weapons[7].name)));
    window->FormFormSearch->PageControl1->setCurrentIndex(4);
    QApplication::processEvents();
    window->FormFormSearch->grab().save(
        forms::PathToQt(testkit::FramesDir() + "/OobEditor.CheckingWindowSample.png"));
    window->FormFormSearch->Button1->click();
    EXPECT_FALSE(window->FormFormSearch->isVisible());
    EXPECT_TRUE(window->Findform->isEnabled());
}

// The dialog the program makes at its start: nation 0 with its name and both boxes ticked; Quit
// deletes nothing, Delete with Yes deletes the nation typed, and the dialog keeps it for next time.
TEST_F(MainWindow, DeleteAllMarkedOpensAsTheProgramMadeItAndKeepsItsNation) {
    Open(4);
    // Without a name here to begin with, the empty name checked after the deletion would prove
    // nothing.
    ASSERT_FALSE(gTables.units[1].name.empty());
    TFormDeleteAll* dialog = window->FormDeleteAll;
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(dialog->NationEdit->text(), "0");
        EXPECT_EQ(dialog->NationName->text(), "Unknown"); // nation 0 has no name
        EXPECT_TRUE(dialog->DeleteUnits->isChecked());
        EXPECT_TRUE(dialog->DeleteFormations->isChecked());
        QApplication::processEvents();
        EXPECT_EQ(CutTexts(dialog), std::vector<std::string>{});
        dialog->grab().save(forms::PathToQt(testkit::FramesDir() + "/OobEditor.DeleteAllMarked.png"));
        dialog->QuitBtn->click();
    });
    window->DeleteAllMarked1->trigger();
    EXPECT_FALSE(gTables.units[1].name.empty());

    QTimer::singleShot(0, [&] {
        Type(dialog->NationEdit, "4");
        EXPECT_EQ(dialog->NationName->text(), forms::ToQt(NationName(4)));
        // Unticked so that only units are deleted; formation 1 must still have its name
        // afterwards.
        dialog->DeleteFormations->click();
        // The reply has to be waiting before the click, because the button asks its question
        // within that call.
        boxes.Answer(forms::BoxAnswer::Yes);
        dialog->BitBtn1->click();
    });
    window->DeleteAllMarked1->trigger();
    EXPECT_EQ(boxes.Log().back(), "Confirm Delete: Really delete these items?");
    EXPECT_TRUE(gTables.units[1].name.empty());
    EXPECT_FALSE(gTables.formations[1].name.empty());

    QTimer::singleShot(0, [&] {
        EXPECT_EQ(dialog->NationEdit->text(), "4");
        EXPECT_FALSE(dialog->DeleteFormations->isChecked());
        dialog->QuitBtn->click();
    });
    window->DeleteAllMarked1->trigger();
}

TEST_F(MainWindow, TheLbmPickStartsAtTheBoxAndTakesThePictureChosen) {
    Open(4);
    // The number is typed but not committed, so the browser must take its start from the box and
    // not from the stored unit.
    Type(UnitEdit(UnitLBM), "7");
    int initial = -1;
    QTimer::singleShot(0, [&] {
        initial = window->LBMBrowseForm->InitialPicture;
        window->LBMBrowseForm->LBMImagePlus1Click();
        window->LBMBrowseForm->OKButton->click();
    });
    window->Units->LBMPickButton->click();
    EXPECT_EQ(initial, 7);
    EXPECT_EQ(UnitEdit(UnitLBM)->text(), "8");
    // A box that is no number stops before the browser opens.
    Type(UnitEdit(UnitLBM), "1-2");
    // No timer is queued, since the browser must not open. The error box is answered by the
    // script, so the click returns.
    window->Units->LBMPickButton->click();
    ASSERT_FALSE(boxes.Shown().empty());
    EXPECT_EQ(boxes.Shown().back().icon, forms::BoxIcon::Error);
}

TEST_F(MainWindow, TheArrowButtonsStepOneAndTheirRightButtonTen) {
    Open(4);
    window->Fwd1Btn->click();
    EXPECT_EQ(currentUnit, 2);
    // From 2 a step of ten gives unit 12, which is row 11 of the list.
    RightPress(window->Fwd1Btn);
    EXPECT_EQ(currentUnit, 12);
    EXPECT_EQ(window->Units->UnitListBox->currentRow(), 11);
    EXPECT_EQ(window->Units->labels[UnitNumLabel]->text(), "Unit 012");
    RightPress(window->Back1Btn);
    EXPECT_EQ(currentUnit, 2);
    // Ten back from 2 would pass the first unit, so the step is not taken at all; it is not
    // shortened to end at 1.
    RightPress(window->Back1Btn);
    EXPECT_EQ(currentUnit, 2);
    window->Back1Btn->click();
    // The first click went from 2 to 1, and this one has nowhere to go and leaves unit 1 showing.
    window->Back1Btn->click();
    EXPECT_EQ(currentUnit, 1);
    // A click in the list shows that unit.
    window->Units->UnitListBox->setCurrentRow(12);
    EXPECT_EQ(currentUnit, 13);
    EXPECT_EQ(UnitEdit(UnitName)->text(), "Merkava Mk4");
}

TEST_F(MainWindow, PickButtonsOpenThePickList) {
    Open(4);
    int shownLines = -1;
    QString title;
    QTimer::singleShot(0, [&] {
        title = window->PickForm->windowTitle();
        shownLines = window->PickForm->ListBox1->count();
        EXPECT_EQ(CutTexts(window->PickForm), std::vector<std::string>{});
        window->PickForm->grab().save(forms::PathToQt(testkit::FramesDir() + "/OobEditor.PickList.png"));
        // This list starts at number 0, so row 7 is weapon 7, unlike the unit list, where row 0 is
        // unit 1.
        window->PickForm->ListBox1->setCurrentRow(7);
        window->PickForm->OKBtn->click();
    });
    // Button, box and name label share one offset: index 1 fills UnitWpn2 and the label one after
    // UnitWpn1NameLbl.
    window->Units->UnitWpnPickBtn[1]->click();
    EXPECT_EQ(title, "Pick List : Unit Weapon");
    EXPECT_EQ(shownLines, 250);
    EXPECT_EQ(UnitEdit(UnitWpn2)->text(), "7");
    EXPECT_EQ(window->Units->labels[UnitWpn1NameLbl + 1]->text(), "Coax .30 MG");
    QTimer::singleShot(0, [&] {
        // Another line is chosen before Cancel, to show that the choice is dropped and the box
        // keeps its 7.
        window->PickForm->ListBox1->setCurrentRow(3);
        window->PickForm->CancelBtn->click();
    });
    window->Units->UnitWpnPickBtn[1]->click();
    EXPECT_EQ(UnitEdit(UnitWpn2)->text(), "7");
    // The formation slots: the right button picks a formation of a company.
    ShowTab(kFormationsPage);
    window->Formations->FormationListBox->setCurrentRow(9); // Rifle Company
    QTimer::singleShot(0, [&] {
        title = window->PickForm->windowTitle();
        window->PickForm->ListBox1->setCurrentRow(3);
        window->PickForm->OKBtn->click();
    });
    RightPress(window->Formations->slotPickButtons[5]);
    EXPECT_EQ(title, "Pick List : Formation");
    EXPECT_EQ(window->Formations->edits[FormSlot1 + 5]->text(), "1003");
}

TEST_F(MainWindow, TheColourDialogRedrawsTheIconsAndCancelPutsTheColourBack) {
    Open(4);
    window->Units->UnitListBox->setCurrentRow(10); // a tank
    ASSERT_TRUE(unitPage.hullImage.visible);
    // The version rises when the image is drawn again. The test asks only for a higher number, so
    // it does not matter how many redraws one change causes.
    const uint32_t drawn = unitPage.hullImage.version;
    TFormColour* colour = window->FormColour;
    QTimer::singleShot(0, [&] {
        // The spin box does not take up the current colour when it opens: it shows 0, though the
        // colour Cancel puts back is 240.
        EXPECT_EQ(colour->SpinEdit1->value(), 0);
        EXPECT_EQ(CutTexts(colour), std::vector<std::string>{});
        colour->grab().save(forms::PathToQt(testkit::FramesDir() + "/OobEditor.ColourDialog.png"));
        // The new value takes effect at once, before either button is pressed, so Cancel has to
        // undo it and not merely close the dialog.
        colour->SpinEdit1->setValue(17);
        EXPECT_EQ(transparentColour, 17);
        EXPECT_GT(unitPage.hullImage.version, drawn);
        colour->Button2->click();
    });
    window->ChangeTransparentColour1->trigger();
    EXPECT_EQ(transparentColour, 240);
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(colour->SpinEdit1->value(), 17); // it keeps its last value
        colour->SpinEdit1->setValue(30);
        colour->Button1->click();
    });
    window->ChangeTransparentColour1->trigger();
    EXPECT_EQ(transparentColour, 30);
}

TEST_F(MainWindow, TheAboutBoxOpensOnlyItsFixedAddresses) {
    std::vector<std::string> opened;
    // The opener is global and this one writes to a local vector, so the previous one must be put
    // back before the test ends. The checks in between are EXPECT for that reason: a failed ASSERT
    // would return early and leave a reference to a dead vector.
    const DocumentOpener previous = SetDocumentOpener([&](const std::string& t) {
        opened.push_back(t);
        return forms::OpenResult::Opened;
    });
    TmyAboutBox* about = window->AboutBox;
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(CutTexts(about), std::vector<std::string>{});
        about->grab().save(forms::PathToQt(testkit::FramesDir() + "/OobEditor.AboutBox.png"));
        // Whatever the link's signal carries, the handler must open its own fixed address; the two
        // emits pass a foreign target and an empty one.
        emit about->Label4->linkActivated(QStringLiteral("file:///etc/passwd"));
        emit about->Label5->linkActivated(QString());
        about->SpeedButton1->click();
    });
    window->About1->trigger();
    EXPECT_EQ(opened, (std::vector<std::string>{kForumAddress, kInformationAddress}));
    // Help (the menu, the button and F1) opens the game folder's help page, here the sample's.
    window->Help1->trigger();
    window->Button1->click();
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // The about box has just had the focus. The window is made active, given a focused control and
    // allowed to process events, since focusWidget() can otherwise return null.
    window->activateWindow();
    window->KobListBox->setFocus();
    QApplication::processEvents();
    QApplication::sendEvent(QApplication::focusWidget(), &f1);
    const std::string page = SampleFolder() + "/oobsmith/ostrvhelp.htm";
    EXPECT_EQ(opened, (std::vector<std::string>{kForumAddress, kInformationAddress, page, page, page}));
    EXPECT_TRUE(boxes.Shown().empty());
    SetDocumentOpener(previous);
}

TEST(PickForm, ReturnsTheChosenLineOrACancel) {
    ResetEditor();
    TPickForm form;
    // Pick is a free function that is given no form; after this call it shows this one.
    form.Install();
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(form.windowTitle(), "Pick List : Nationality");
        EXPECT_EQ(form.ListBox1->currentRow(), 0);
        EXPECT_EQ(CutTexts(&form), std::vector<std::string>{});
        form.ListBox1->setCurrentRow(4);
        // A double click takes the line just as the OK button would.
        emit form.ListBox1->itemDoubleClicked(form.ListBox1->currentItem());
    });
    EXPECT_EQ(Pick(kPickNationality), 4);
    QTimer::singleShot(0, [&] { form.reject(); }); // Escape
    EXPECT_EQ(Pick(kPickNationality), -2);
}

TEST(Splash, StaysThreeSecondsOrUntilAClick) {
    TSplash splash;
    EXPECT_TRUE(splash.TimerEnabled());
    EXPECT_EQ(splash.Timer1->interval(), 3000);
    EXPECT_EQ(splash.size(), QSize(640, 480));
    EXPECT_FALSE(splash.Image1->pixmap().isNull());
    bool finished = false;
    QObject::connect(&splash, &TSplash::finished, [&] { finished = true; });
    splash.show();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The press goes to the picture and not to the splash window, so a click on the child must
    // also end it.
    QApplication::sendEvent(splash.Image1, &press);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(splash.TimerEnabled());
    TSplash later;
    QObject::connect(&later, &TSplash::finished, [&] { finished = false; });
    // Calls the timer's handler directly instead of waiting three seconds. The flag is still true
    // from the first splash, so here the signal is shown by its turning false.
    later.Timer1Timer();
    EXPECT_FALSE(finished);
    EXPECT_FALSE(later.TimerEnabled());
}

} // namespace
} // namespace oobeditor
