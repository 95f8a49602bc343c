// The scenario utility's confirmations answered through the real boxes, by clicks on their
// buttons: Delete and the overwrite question of Move and Copy on the Renumber tab, Replace icons
// and Save in the fixer. Cancel leaves every file as it was; OK does the work.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

#include "platform/forms/boxes_form.h"
#include "testkit/testkit.h"
#include "tools/scenutil/scenutil_fixture.h"
#include "tools/scenutil/scenutilmain_form.h"
#include "tools/scenutil/searchicon_form.h"

namespace scenutil {
namespace {

using namespace scenutil::test;
using Button = QMessageBox::StandardButton;

// The slot the fixture scenario goes to. The file names with 004 spelled out further down depend
// on this number.
constexpr int kSlot = 4;

// A user's click on the list's line of the slot.
void ClickSlot(QTreeWidget* list, int slot) {
    // Relies on the list having one top-level line per slot, in slot order, so that the slot
    // number is the line's index.
    QTreeWidgetItem* item = list->topLevelItem(slot);
    // The rectangle taken next is in viewport coordinates, so the line must be scrolled into view
    // before it is measured.
    list->scrollToItem(item);
    const QPoint at = list->visualItemRect(item).center();
    // The last button argument is the state after the event: left held for the press, none for the
    // release. Both go to the viewport, the widget in which an item view receives its mouse
    // events.
    QMouseEvent press(QEvent::MouseButtonPress, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &press);
    QApplication::sendEvent(list->viewport(), &release);
}

// Returns the slot's comment up to the first null byte, or all of the file when it has none. A
// file that cannot be opened gives an empty string.
std::string Comment(int slot) {
    char name[32];
    std::snprintf(name, sizeof name, "/scenarios/kfscn%3.3d.cmt", slot);
    std::ifstream in(Folder() + name, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.substr(0, text.find('\0'));
}

// Only the .dat file decides whether a slot counts as occupied; a comment file left alone would
// not.
bool SlotFile(int slot) {
    char name[32];
    std::snprintf(name, sizeof name, "/scenarios/kfscn%3.3d.dat", slot);
    return fs::exists(Folder() + name);
}

class RealBoxes : public ::testing::Test {
  protected:
    // The scenario is written before the window is made, so slot 4 is already filled when the
    // window starts up.
    RealBoxes() {
        RemoveScenarioSlotsFrom(3);
        WriteFixtureScenario(kSlot, "Boxes test");
        main = std::make_unique<TFormScenutilMain>();
        main->show();
    }
    // One operation of the Renumber tab: the source and target lines clicked, then the button.
    void Renumber(int source, int target, QPushButton* button) {
        ClickSlot(main->ListViewMoveSource, source);
        if (target >= 0) ClickSlot(main->ListViewMoveTarget, target);
        forms::ClickWidget(button);
    }

    // Declared before the window, so it is made before the window and destroyed after it.
    forms::BoxClicker clicker;
    std::unique_ptr<TFormScenutilMain> main;
};

// Runs Copy, Move and Delete in a row on slots 4 and 9. Each step builds on the files the one
// before left, so the order cannot be changed freely.
TEST_F(RealBoxes, RenumbersOverwriteAndDeleteOnlyOnOk) {
    main->PageControl1->setCurrentWidget(main->TabSheetRenumber);
    Renumber(kSlot, 9, main->SpeedButtonCopyScen); // a free target asks nothing
    ASSERT_TRUE(SlotFile(9));
    EXPECT_TRUE(clicker.Boxes().empty());

    // Copy over an occupied slot: Cancel keeps it, OK replaces it.
    std::ofstream(Folder() + "/scenarios/kfscn009.cmt", std::ios::binary) << "Nine";
    // The comment file was changed behind the program's back; both sets of lists are refilled so
    // that the overwrite question can name "Nine".
    main->renumber->FillSlotLists();
    main->FillSlotLists();
    // The answer is set before the click, because the box must already be answered when the click
    // returns and the result is checked.
    clicker.Click(Button::Cancel);
    Renumber(kSlot, 9, main->SpeedButtonCopyScen);
    EXPECT_EQ(Comment(9), "Nine");
    clicker.Click(Button::Ok);
    Renumber(kSlot, 9, main->SpeedButtonCopyScen);
    EXPECT_EQ(Comment(9), "Boxes test");

    // Move over an occupied slot: Cancel leaves both, OK empties the source.
    clicker.Click(Button::Cancel);
    // Since the copy, both slots carry the comment "Boxes test", so the comment cannot tell them
    // apart. The presence of the source's .dat file shows whether the move took place.
    Renumber(9, kSlot, main->SpeedButtonMoveScen);
    EXPECT_TRUE(SlotFile(9));
    clicker.Click(Button::Ok);
    Renumber(9, kSlot, main->SpeedButtonMoveScen);
    EXPECT_FALSE(SlotFile(9));
    EXPECT_TRUE(SlotFile(kSlot));

    // Delete: Cancel keeps the slot, OK deletes its files.
    clicker.Click(Button::Cancel);
    Renumber(kSlot, -1, main->SpeedButtonDeleteScenario);
    EXPECT_TRUE(SlotFile(kSlot));
    clicker.Click(Button::Ok);
    Renumber(kSlot, -1, main->SpeedButtonDeleteScenario);
    EXPECT_FALSE(SlotFile(kSlot));
    // The line in the list must follow the deletion, not only the files on disk.
    EXPECT_EQ(main->ListViewMoveSource->topLevelItem(kSlot)->text(0), QStringLiteral("4 - UNUSED - "));

    // Every question comes twice, once for Cancel and once for OK, with the same text, since
    // Cancel changed nothing. The free copy at the start adds no entry.
    const std::vector<std::string> expected = {
        "WinKFTRV Missionwright: Overwrite Existing target Scenario 9 => Nine?",
        "WinKFTRV Missionwright: Overwrite Existing target Scenario 9 => Nine?",
        "WinKFTRV Missionwright: Overwrite Existing target Scenario 4 => Boxes test?",
        "WinKFTRV Missionwright: Overwrite Existing target Scenario 4 => Boxes test?",
        "WinKFTRV Missionwright: Delete Scenario 4 => Boxes test?",
        "WinKFTRV Missionwright: Delete Scenario 4 => Boxes test?",
    };
    EXPECT_EQ(clicker.Log(), expected);
    for (const auto& b : clicker.Boxes())
        EXPECT_EQ(b.buttons, QMessageBox::Ok | QMessageBox::Cancel);
}

// First the icon replacement, which alters the units in memory, then the save, which brings that
// change into the file; each is cancelled once and confirmed once.
TEST_F(RealBoxes, TheFixerReplacesIconsAndSavesOnlyOnOk) {
    main->ListBoxScennames->setCurrentRow(kSlot);
    // Alt+A on the selected line loads the scenario into the fixer; the enabled Save button is
    // taken as the sign that this worked.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::AltModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::AltModifier);
    QApplication::sendEvent(main->ListBoxScennames, &press);
    QApplication::sendEvent(main->ListBoxScennames, &release);
    ASSERT_TRUE(main->SpeedButtonSave->isEnabled());
    const uint16_t icon = gUnit[kUnitCarrier].icon;

    TFormSearchIcon& search = *main->FormSearchIcon;
    forms::ClickWidget(main->SpeedButtonIconSearch);
    // The icon to look for is read from a loaded unit, so at least that unit must match.
    search.EditTargetIcon->setText(QString::number(icon));
    search.EditNewIcon->setText(QStringLiteral("4242"));
    search.CheckBoxStandard->setChecked(true);
    clicker.Click(Button::Cancel);
    forms::ClickWidget(search.BitBtnReplace);
    EXPECT_EQ(int(gUnit[kUnitCarrier].icon), icon); // packed: read by value
    clicker.Click(Button::Ok);
    forms::ClickWidget(search.BitBtnReplace);
    EXPECT_EQ(int(gUnit[kUnitCarrier].icon), 4242);

    // Write time and content are kept from before the save: the unchanged time proves Cancel, the
    // changed content proves OK. The content must differ because the new icon is in it.
    const auto written = fs::last_write_time(Folder() + "/scenarios/kfscn004.dat");
    const std::string before = [] {
        std::ifstream in(Folder() + "/scenarios/kfscn004.dat", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    clicker.Click(Button::Cancel);
    forms::ClickWidget(main->SpeedButtonSave);
    EXPECT_EQ(fs::last_write_time(Folder() + "/scenarios/kfscn004.dat"), written);
    clicker.Click(Button::Ok);
    forms::ClickWidget(main->SpeedButtonSave);
    std::ifstream in(Folder() + "/scenarios/kfscn004.dat", std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(after, before);
    // Four boxes: replace cancelled, replace confirmed, save cancelled, save confirmed. Entries 0
    // and 2 are thus the first of each pair, and the test stops here if the count is off.
    ASSERT_EQ(clicker.Boxes().size(), 4u);
    EXPECT_EQ(clicker.Log()[0], "Confirm: Replace instances of " + std::to_string(icon) + "\nwith 4242 ?");
    EXPECT_EQ(clicker.Log()[2], "Save Scenario: Save these edits?");
    search.close();
}

// Lets the write of the scenario file fail first and that of its comment file second, and checks
// both the message and the old content each time.
TEST_F(RealBoxes, TheFixersSaveOntoAFullDiskIsToldAndTheOldFilesStay) {
    main->ListBoxScennames->setCurrentRow(kSlot);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::AltModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::AltModifier);
    QApplication::sendEvent(main->ListBoxScennames, &press);
    QApplication::sendEvent(main->ListBoxScennames, &release);
    ASSERT_TRUE(main->SpeedButtonSave->isEnabled());
    const auto read = [](const char* name) {
        std::ifstream in(Folder() + "/scenarios/" + name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string scenario = read("kfscn004.dat"), comment = read("kfscn004.cmt");
    {
        // The failure is tied to one file name and ends with the block, so the second save can
        // write the .dat file again.
        testkit::FailingWrites full("kfscn004.dat");
        clicker.Click(Button::Ok); // save these edits
        clicker.Click(Button::Ok); // the failure
        forms::ClickWidget(main->SpeedButtonSave);
    }
    // Compared inside EXPECT_TRUE, which keeps the binary content out of the output when the test
    // fails.
    EXPECT_TRUE(read("kfscn004.dat") == scenario);
    {
        // This time the scenario itself is written and only the comment fails, which calls for a
        // message of its own.
        testkit::FailingWrites full("kfscn004.cmt");
        clicker.Click(Button::Ok);
        clicker.Click(Button::Ok);
        forms::ClickWidget(main->SpeedButtonSave);
    }
    EXPECT_TRUE(read("kfscn004.cmt") == comment);
    const std::vector<std::string> log = clicker.Log();
    // Questions stand at 0 and 2, the failure messages at 1 and 3.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[1], "WinKFTRV Missionwright: Save FAILED!");
    EXPECT_EQ(log[3], "WinKFTRV Missionwright: The scenario is saved, but its comment file could not be "
                      "written: the slot keeps its old name.");
    EXPECT_EQ(clicker.Boxes()[3].clicked, QMessageBox::Ok);
}

} // namespace
} // namespace scenutil
