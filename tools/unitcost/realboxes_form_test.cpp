// The cost calculator's questions answered through the real boxes, by clicks on their buttons:
// "SAVE OOB" (No keeps the file, Yes writes it) and "Batch Calc" (No recalculates nothing).
#include <QLabel>
#include <QPushButton>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/forms/boxes_form.h"
#include "platform/forms/dialogs_form.h"
#include "testkit/testkit.h"
#include "tools/unitcost/unitmain_form.h"

namespace {

using Button = QMessageBox::StandardButton;

// Each answer is queued before the click that needs it, because the handler opens its box and
// waits there, so ClickWidget cannot return until the box is answered. The second file,
// obat044.obf, is never loaded; it is there to show whether a batch ran.
TEST(RealBoxes, SaveAndBatchAskThroughTheirBoxes) {
    testkit::TempGameFolder folder;
    std::filesystem::create_directories(folder.Path() + "/oobs");
    for (const char* n : {"obat012.obf", "obat044.obf"})
        std::filesystem::copy_file(std::filesystem::path(VASK_SAMPLE_FOLDER) / "game data/oobs" / n,
                                   folder.Path() + "/oobs/" + n);
    ASSERT_TRUE(folder.Write("unitcoster.INI", "[Options]\r\nFileMode=1\r\n"));
    forms::ScriptedFileDialogs dialogs;
    dialogs.Answer(folder.Path() + "/oobs/obat012.obf");
    forms::BoxClicker clicker;
    unitcost::TFormMain w(folder.Path() + "/unitcoster.INI", folder.Path(), folder.Path());
    w.show();
    forms::ClickWidget(w.BitBtnLoadOB);
    ASSERT_TRUE(w.BitBtnWriteOOB->isVisible());
    const std::string before = folder.Read("oobs/obat012.obf");
    // With No, BitBtnWriteOOBClick returns before SaveOob and before ShowState, so both the file
    // and the status text must stay as the load left them.
    clicker.Click(Button::No);
    forms::ClickWidget(w.BitBtnWriteOOB);
    EXPECT_TRUE(folder.Read("oobs/obat012.obf") == before);
    EXPECT_NE(w.StatusText->text(), QStringLiteral("OB File Written OK"));
    clicker.Click(Button::Yes);
    forms::ClickWidget(w.BitBtnWriteOOB);
    EXPECT_EQ(w.StatusText->text(), QStringLiteral("OB File Written OK"));
    const std::string written = folder.Read("oobs/obat012.obf");
    EXPECT_EQ(written.size(), 191080u);

    // The saved bytes are the reference for obat012.obf from here on, not the bytes before the
    // save, since the Yes above has written the file.
    const std::string other = folder.Read("oobs/obat044.obf");
    clicker.Click(Button::No);
    forms::ClickWidget(w.BitBtnBatchCalc);
    EXPECT_TRUE(folder.Read("oobs/obat044.obf") == other);
    EXPECT_TRUE(folder.Read("oobs/obat012.obf") == written);

    const std::vector<std::string> log = clicker.Log();
    // Three boxes in click order: the save refused, the save accepted with the same question, then
    // the batch. A box too many or too few fails here, before the entries are read.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "Confirm: Overwrite this OOB?");
    EXPECT_EQ(log[2], "Confirm: Calculate and save entire TRV OOB set?");
    for (const auto& b : clicker.Boxes())
        EXPECT_EQ(b.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(w.StatusText->text(), QStringLiteral("OB File Written OK")); // no batch ran
}

// Runs the three buttons that write a file while writing fails, and checks that each failure is
// told in one box and that the earlier file keeps its content.
TEST(RealBoxes, WritesOntoAFullDiskAreToldInTheirBoxesAndLeaveTheOldFiles) {
    testkit::TempGameFolder folder;
    std::filesystem::create_directories(folder.Path() + "/oobs");
    std::filesystem::copy_file(std::filesystem::path(VASK_SAMPLE_FOLDER) / "game data/oobs/obat012.obf",
                               folder.Path() + "/oobs/obat012.obf");
    // The window reads its settings in its constructor, so the file has to be in place before w is
    // made.
    ASSERT_TRUE(folder.Write("unitcoster.INI", "[Options]\r\nFileMode=1\r\nDebugText=1\r\nOutputFolder=" +
                                                   folder.Path() + "\r\n"));
    forms::ScriptedFileDialogs dialogs;
    dialogs.Answer(folder.Path() + "/oobs/obat012.obf");
    forms::BoxClicker clicker;
    unitcost::TFormMain w(folder.Path() + "/unitcoster.INI", folder.Path(), folder.Path());
    w.show();
    forms::ClickWidget(w.BitBtnLoadOB);
    ASSERT_TRUE(w.BitBtnWriteOOB->isVisible());
    // These older files are written after the load, so nothing the load writes can replace them,
    // and before FailingWrites, which would stop them too.
    ASSERT_TRUE(folder.Write("set.sss", std::string("an older scale set\r\n")));
    ASSERT_TRUE(folder.Write("KFVDebug.txt", std::string("an older log\n")));
    const std::string oob = folder.Read("oobs/obat012.obf");
    {
        // The failure lasts only as long as this block; the files are read again after it.
        testkit::FailingWrites full; // every file
        // One click on SAVE OOB brings two boxes, the question and then the error, so both answers
        // are queued first.
        clicker.Click(Button::Yes);
        clicker.Click(Button::Ok);
        forms::ClickWidget(w.BitBtnWriteOOB);
        // The name already has an extension, so the handler adds none and the path in the message
        // is this one.
        dialogs.Answer(folder.Path() + "/set.sss");
        clicker.Click(Button::Ok);
        forms::ClickWidget(w.BitBtnsavescales);
        clicker.Click(Button::Ok);
        forms::ClickWidget(w.BitBtnReCalc);
    }
    EXPECT_TRUE(folder.Read("oobs/obat012.obf") == oob);
    EXPECT_EQ(folder.Read("set.sss"), "an older scale set\r\n");
    EXPECT_EQ(folder.Read("KFVDebug.txt"), "an older log\n");
    // The reason is taken from the system at run time, so the comparison does not depend on how
    // its text is worded.
    const std::string full = std::strerror(ENOSPC);
    EXPECT_EQ(clicker.Log(),
              (std::vector<std::string>{
                  "Confirm: Overwrite this OOB?",
                  "Error: FILE WRITE ERROR!!",
                  "Error: Unable to save the scale set " + folder.Path() + "/set.sss: " + full,
                  "Warning: Unable to write the debug log " + folder.Path() + "/KFVDebug.txt: " + full,
              }));
    // Starts at 1 because box 0 is the question, which was answered with Yes.
    for (size_t i = 1; i < clicker.Boxes().size(); ++i)
        EXPECT_EQ(clicker.Boxes()[i].clicked, QMessageBox::Ok) << i;
}

} // namespace
