/*
 * Runs the formation and weapon search window through its widgets against a few hand-made table
 * entries, then compares the report texts word for word. The fixture fills the global tables first
 * and shows the window last, because the lists and the first report are built on showing. Each
 * test then switches tabs, clicks and reads the memos; answers for message boxes and file dialogs
 * are queued before the click that asks for them. The steps within a test build on each other, so
 * their order matters.
 */
#include "tools/oobeditor/formsearch_form.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QToolButton>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

#include "platform/forms/dialogs_form.h"
#include "platform/forms/printing_form.h"
#include "platform/forms/text_form.h"
#include "tools/oobeditor/editor_fixture.h"

namespace oobeditor {
namespace {

// Every entry planted here feeds an expected report line, so a change to the tables changes the
// texts in the tests. The window is destroyed before openChanges, which its callback counts in,
// because members go in reverse order of declaration.
class CheckingWindow : public EditorFixture, public testing::Test {
  protected:
    CheckingWindow() {
        gTables.units[1].name = "Rifles";
        gTables.units[1].nation = 4;
        gTables.units[1].unitClass = 1;
        gTables.units[1].weapon[0] = 3;
        // Nation 9 differs from the loaded nation 4, which makes this unit the one line of the
        // foreign units report.
        gTables.units[2].name = "Spy";
        gTables.units[2].nation = 9;
        gTables.units[2].unitClass = 1;
        gTables.weapons[3] = {"Rifle", 1, 0, 0, 0, 5};
        // No unit carries weapon 4, while weapon 3 sits in unit 1, so only this one is listed as
        // unused.
        gTables.weapons[4] = {"Spare", 4};
        gTables.formations[1].name = "Rifle Plt";
        gTables.formations[1].nation = 4;
        gTables.formations[1].formationType = 1;
        // Slot 1 holds the existing unit 1 and slot 2 the empty unit 7. A member above 1000 names
        // a formation, so 1004 in slot 3 means formation 4, which is empty too.
        gTables.formations[1].member = {1, 7, 1004};
        loadedNation = 4;
        fileLoaded = true;
        programFolder = folder.Path();
        window = std::make_unique<TFormFormSearch>([this] { ++openChanges; });
        window->show();
        QApplication::processEvents();
    }
    std::string Text(const QPlainTextEdit* memo) const { return forms::FromQt(memo->toPlainText()); }
    // Events are processed first so that pending layout and painting reach the grabbed image. The
    // pictures are output for people to look at; no assertion reads them.
    void SavePicture(const std::string& name) {
        QApplication::processEvents();
        QDir().mkpath(forms::PathToQt(testkit::FramesDir()));
        window->grab().save(forms::PathToQt(testkit::FramesDir() + "/OobEditor.Check" + name + ".png"));
    }
    // In Qt, setCurrentRow does not emit itemClicked, so the signal is sent by hand as a mouse
    // click would. The row must exist, since item gives null for one that does not.
    static void Click(QListWidget* list, int row) {
        list->setCurrentRow(row);
        emit list->itemClicked(list->item(row));
    }

    int openChanges = 0;
    std::unique_ptr<TFormFormSearch> window;
};

TEST_F(CheckingWindow, ShowingRebuildsTheListsAndTheTabsRunTheirReports) {
    EXPECT_TRUE(mainWindow.checkWindowOpen);
    // The callback runs once on opening; the close at the end of the test brings the count to 2.
    EXPECT_EQ(openChanges, 1);
    EXPECT_EQ(window->pos(), QPoint(16, 16));
    ASSERT_EQ(window->ListBox1->count(), 256);
    EXPECT_EQ(window->ListBox1->item(1)->text(), "01 - Class 1");
    EXPECT_EQ(window->ListBoxWpns1->count(), 249);
    EXPECT_EQ(window->ListBoxWpnsClasses->count(), 24);
    // This report is filled by showing the window alone, before anything is clicked.
    EXPECT_EQ(Text(window->Memo6),
              "Foreign uints found:\nUnit 002 -  Spy (class 1 Class 1) is assigned to nation 9 "
              "Nation 9");
    EXPECT_EQ(window->StatusBar1->currentMessage(), "Find formations using a particular unit class");

    Click(window->ListBox1, 1);
    EXPECT_EQ(Text(window->Memo2), "001  Rifle Plt - Available: 00/00-00/00\n1 formations found using UC 1");
    // The lower-case text still finds the entry of class 2, and the button both selects the row
    // and runs its report, so no click on the list is needed.
    window->EditFindUnitClass->setText("class 2");
    window->BitBtnFindUC->click();
    EXPECT_EQ(window->ListBox1->currentRow(), 2);
    EXPECT_EQ(Text(window->Memo2), "0 formations found using UC 2");
    SavePicture("UnitClass");

    window->PageControl1->setCurrentIndex(1);
    EXPECT_EQ(window->StatusBar1->currentMessage(),
              "Find Formations with broken links (unit or sub-formation)");
    window->BitBtn1->click();
    const std::string links = Text(window->Memo3);
    // Slot 3 gives two lines: formation 4 does not exist, and its untouched nation 0 is not the
    // parent's 4.
    EXPECT_NE(
        links.find("Formation 1 - Rifle Plt - Slot 2 Points to a non-existing unit 7\n"
                   "Formation 1 - Rifle Plt - Slot 3 Points to a non-existing formation 4\n"
                   "Formation 1 - Rifle Plt - Slot 3 Points to a sub formation not of the parent nationality "
                   "4   (is nation 0)\nRun completed"),
        std::string::npos)
        << links;
    SavePicture("BrokenLinks");

    // The platoon list's invalid lines choose nothing.
    window->PageControl1->setCurrentIndex(3);
    Click(window->ListBoxPlatoons, 1);
    EXPECT_EQ(Text(window->Memo1), "");
    // Row 0 stands for formation 1. No member holds 1001, so the heading stays without entries.
    Click(window->ListBoxPlatoons, 0);
    EXPECT_EQ(Text(window->Memo1), "Platoon 1 Rifle Plt used in the following:");
    window->PageControl1->setCurrentIndex(5);
    EXPECT_EQ(Text(window->Memo7), " problem X3 template units in formations found:");

    window->PageControlMain->setCurrentIndex(1);
    window->PageControlUnits->setCurrentIndex(2);
    EXPECT_EQ(window->StatusBar1->currentMessage(),
              "list all unit classes which are not assigned to any formation (orphans)");
    EXPECT_NE(Text(window->Memo12).find("**** Run Complete ****"), std::string::npos);
    window->PageControlUnits->setCurrentIndex(3);
    EXPECT_NE(Text(window->Memo14).find("== Run Complete =="), std::string::npos);
    SavePicture("BadAmmo");

    window->PageControlMain->setCurrentIndex(2);
    window->PageControlwpns->setCurrentIndex(2);
    EXPECT_EQ(Text(window->Memo13), "Run starting \n\n004 - Spare - UNUSED \n\nRun completed");
    // The deletion asks for confirmation during the click, so the answer has to be waiting by
    // then.
    boxes.Answer(forms::BoxAnswer::Yes);
    window->BitBtnUnusedWeponDelete->click();
    // The deletion report is added below the earlier run instead of replacing it.
    EXPECT_EQ(Text(window->Memo13),
              "Run starting \n\n004 - Spare - UNUSED \n\nRun completed\n\n"
              "========================\n\n004 - Spare - UNUSED - DELETED\n\nRUN COMPLETED");
    EXPECT_EQ(gTables.weapons[4], OobWeapon{});
    SavePicture("UnusedWeapons");

    window->close();
    EXPECT_FALSE(mainWindow.checkWindowOpen);
    EXPECT_EQ(openChanges, 2);
}

TEST_F(CheckingWindow, TheScratchpadLoadsSavesAndPrints) {
    window->PageControlMain->setCurrentIndex(3);
    EXPECT_EQ(window->StatusBar1->currentMessage(), "Use as you like - e.g. for a to-do list");
    // The file has CR LF line ends, while the memo gives back plain line feeds.
    folder.Write("todo.txt", "Check the Leopards\r\nFix formation 12\r\n");
    forms::ScriptedFileDialogs files;
    files.Answer(folder.Path() + "/todo.txt");
    window->SpeedButtonload->click();
    EXPECT_EQ(files.Shown().back().caption, "Load text File");
    EXPECT_EQ(files.Shown().back().folder, folder.Path());
    EXPECT_EQ(forms::FromQt(window->MemoScratch->toPlainText()), "Check the Leopards\nFix formation 12\n");
    window->MemoScratch->appendPlainText(QStringLiteral("Done"));
    // The name is given without an extension, and the save adds ".txt".
    files.Answer(folder.Path() + "/saved");
    window->SpeedButtonSave->click();
    EXPECT_EQ(files.Shown().back().folder, folder.Path() + "/todo.txt");
    // The loaded text ends in a line break, so the memo already has an empty last line and "Done"
    // goes below it. That is the blank line here; saving also ends the last line with CR LF.
    EXPECT_EQ(folder.Read("saved.txt"), "Check the Leopards\r\nFix formation 12\r\n\r\nDone\r\n");
    EXPECT_EQ(window->StatusBar1->currentMessage(), "Text file saved");
    // Cleared so that the empty status bar checked below proves the failed save reported no
    // success.
    window->StatusBar1->clearMessage();
    {
        testkit::FailingWrites full("saved.txt");
        window->MemoScratch->appendPlainText(QStringLiteral("Lost?"));
        files.Answer(folder.Path() + "/saved");
        window->SpeedButtonSave->click();
    }
    EXPECT_EQ(folder.Read("saved.txt"), "Check the Leopards\r\nFix formation 12\r\n\r\nDone\r\n")
        << "the old file";
    EXPECT_EQ(boxes.Shown().back().text,
              "Cannot create file \"" + folder.Path() + "/saved.txt\".\n" + std::strerror(ENOSPC));
    EXPECT_EQ(window->StatusBar1->currentMessage(), "");
    // A file that cannot be read leaves the box empty.
    files.Answer(folder.Path() + "/missing.txt");
    window->SpeedButtonload->click();
    EXPECT_EQ(window->MemoScratch->toPlainText(), "");
    EXPECT_EQ(boxes.Shown().back().icon, forms::BoxIcon::Error);

    window->MemoScratch->setPlainText(
        QString::fromLatin1("Line one\nLine two is long enough to show that a "
                            "line wider than the page is wrapped and not cut off at "
                            "the margin of the printed page\nLine three"));
    QFont font(QStringLiteral("DejaVu Sans"), 11);
    font.setBold(true);
    // Stands in for the modal font dialog, which would block the test; returning true means a font
    // was chosen. It refers to the local font, so the click must come while that is alive.
    window->chooseFont = [&](QFont& f) {
        f = font;
        return true;
    };
    window->SpeedButtonprinterfont->click();
    EXPECT_EQ(window->SpeedButtonprinterfont->text(), "Printer Font DejaVu Sans 11 pt Bold");
    SavePicture("Scratchpad");

    auto print = [&](const std::string& name) {
        const std::string pdf = folder.Path() + "/" + name + ".pdf";
        forms::PrintToFileForTests(pdf);
        window->SpeedButtonPrint->click();
        forms::PrintToFileForTests("");
        return folder.Read(name + ".pdf");
    };
    const std::string whole = print("whole");
    ASSERT_GT(whole.size(), 500u);
    EXPECT_EQ(whole.substr(0, 5), "%PDF-");
    // Nothing is selected yet, so printing must not have asked about a selection. The last box, if
    // any, is still the one from the failed load.
    EXPECT_TRUE(boxes.Shown().empty() || boxes.Shown().back().caption != "Print Selection");
    QTextCursor cursor = window->MemoScratch->textCursor();
    cursor.setPosition(0);
    // Positions 0 to 8 cover the eight characters of "Line one"; KeepAnchor leaves the start in
    // place and so makes the selection.
    cursor.setPosition(8, QTextCursor::KeepAnchor);
    window->MemoScratch->setTextCursor(cursor);
    boxes.Answer(forms::BoxAnswer::No);
    const std::string answeredNo = print("no");
    EXPECT_EQ(boxes.Shown().back().text, "Print Selected text Only?");
    EXPECT_EQ(boxes.Shown().back().caption, "Print Selection");
    boxes.Answer(forms::BoxAnswer::Yes);
    const std::string selection = print("selection");
    // No prints the whole text, Yes only "Line one".
    EXPECT_EQ(answeredNo.size(), whole.size());
    EXPECT_LT(selection.size(), whole.size());
}

} // namespace
} // namespace oobeditor
