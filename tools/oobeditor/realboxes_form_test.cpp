// The OOB editor's questions answered through the real boxes, by clicks on their buttons: Reset All
// Icons, Dump CSV for all nations or the loaded one, loading over unsaved edits, and the question
// before the window closes.
#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

#include "platform/forms/boxes_form.h"
#include "platform/winsys/files.h"
#include "sampledata/generator.h"
#include "testkit/testkit.h"
#include "tools/oobeditor/editor.h"
#include "tools/oobeditor/oobfile.h"
#include "tools/oobeditor/sdimain_form.h"

namespace oobeditor {
namespace {

using Button = QMessageBox::StandardButton;
namespace fs = std::filesystem;

// One sample folder is made on the first call and shared by the tests of this program run, so
// files that one test saves or dumps are still there for the next.
const std::string& SampleFolder() {
    static testkit::TempGameFolder folder;
    // The initialiser of a static runs once, which keeps the steps from being repeated; a step
    // that fails is reported in the test that called first, and the later steps still run.
    static const bool written = [] {
        for (const char* step : {"folders", "palette", "oobs", "oobsmith", "icons", "unitpics"})
            if (!sample::RunStep(folder.Path(), step)) ADD_FAILURE() << step;
        return true;
    }();
    (void)written;
    return folder.Path();
}

// Each answer is queued before the action that asks, because the box is modal and the action does
// not return until it has been answered.
TEST(RealBoxes, TheEditorsQuestionsAreAnsweredByTheirButtons) {
    ResetEditor();
    forms::BoxClicker clicker;
    auto window = std::make_unique<TSDIAppForm>(SampleFolder() + "/tools", SampleFolder() + "/oobsmith");
    window->CreateDialogs();
    window->show();
    const auto open = [&](int nation) {
        // Rows count from 0 and nations from 1, so open(4) selects row 3.
        window->KobListBox->setCurrentRow(nation - 1);
        forms::ClickWidget(window->OpenBtn);
    };
    open(4);
    ASSERT_EQ(loadedNation, 4);
    // The winter icon is made to differ from the summer one, so that a reset that ran can be told
    // from one that was refused.
    gTables.units[1].winterIcon = uint16_t(gTables.units[1].icon + 1);

    clicker.Click(Button::No);
    window->ResetAllIcons1->trigger();
    EXPECT_NE(gTables.units[1].winterIcon, gTables.units[1].icon);
    clicker.Click(Button::Yes);
    window->ResetAllIcons1->trigger();
    EXPECT_EQ(gTables.units[1].winterIcon, gTables.units[1].icon);

    // No dumps the loaded nation alone, Yes every nation of the folder.
    const std::string dump = oobFolder + "/obatDUMP04unit.csv", other = oobFolder + "/obatDUMP07unit.csv";
    clicker.Click(Button::No);
    forms::ClickWidget(window->ExportBtn);
    EXPECT_TRUE(fs::exists(dump));
    EXPECT_FALSE(fs::exists(other));
    clicker.Click(Button::Yes);
    forms::ClickWidget(window->ExportBtn);
    EXPECT_TRUE(fs::exists(other));

    // The reset is not saved: No keeps the nation and its edits.
    clicker.Click(Button::No);
    open(7);
    EXPECT_EQ(loadedNation, 4);
    EXPECT_EQ(gTables.units[1].winterIcon, gTables.units[1].icon);

    clicker.Click(Button::No);
    // Closing goes through the window's close event, which puts the question; No makes it ignore
    // the event and the window stays visible.
    window->close();
    EXPECT_TRUE(window->isVisible());
    clicker.Click(Button::Yes);
    window->close();
    EXPECT_FALSE(window->isVisible());

    const std::vector<std::string> log = clicker.Log();
    // Two resets, two dumps, one refused load and two closes make seven boxes, so entries 0, 2, 4
    // and 5 are the first question of each sort. The first open asks nothing.
    ASSERT_EQ(log.size(), 7u);
    EXPECT_EQ(log[0], "Icon Initialise: Do you really want to set all Icons to Summer?");
    EXPECT_EQ(log[2], "Dump All?: Dump all OOB CSV files?");
    // rfind from position 0 compares only the start of the entry, so the rest of the wording is
    // left open.
    EXPECT_EQ(log[4].rfind("Unsaved Edits: ", 0), 0u) << log[4];
    EXPECT_EQ(log[5], "Program Exit: Do you really want to quit?\r\n\r\n - Have you saved all your edits?");
    for (const auto& b : clicker.Boxes())
        EXPECT_EQ(b.buttons, QMessageBox::Yes | QMessageBox::No) << b.title.toStdString();
}

// Makes the writing of one named file fail at a time, and checks that the user is told why and
// that the earlier file is still whole.
TEST(RealBoxes, WritesOntoAFullDiskAreToldInTheirBoxesAndLeaveTheOldFiles) {
    ResetEditor();
    forms::BoxClicker clicker;
    auto window = std::make_unique<TSDIAppForm>(SampleFolder() + "/tools", SampleFolder() + "/oobsmith");
    window->CreateDialogs();
    window->show();
    window->KobListBox->setCurrentRow(3);
    forms::ClickWidget(window->OpenBtn);
    ASSERT_EQ(loadedNation, 4);
    const std::string file = oobFolder + "/obat004.obf", dump = oobFolder + "/obatDUMP04unit.csv";
    // An earlier dump is put in place so there is something to find unharmed afterwards; 13 is the
    // length of its text without the closing null.
    ASSERT_TRUE(winsys::WriteFileAtomic(dump, "an older dump", 13));
    const auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string before = read(file);
    gTables.units[1].name = "Changed";
    {
        // The failure lasts only as long as this block, so each block breaks the writing of its
        // own file and no other.
        testkit::FailingWrites full("obat004.obf");
        clicker.Click(Button::Ok);
        forms::ClickWidget(window->SaveBtn);
    }
    {
        testkit::FailingWrites full("obatDUMP04unit.csv");
        // Two boxes follow one click: the question about all nations, then the warning that the
        // file could not be written. The answers are queued in that order.
        clicker.Click(Button::No); // the loaded nation only
        clicker.Click(Button::Ok);
        forms::ClickWidget(window->ExportBtn);
    }
    EXPECT_TRUE(read(file) == before);
    EXPECT_EQ(read(dump), "an older dump");
    const std::vector<std::string> log = clicker.Log();
    // The save error is entry 0, the dump question entry 1 and the dump warning entry 2.
    ASSERT_EQ(log.size(), 3u);
    const std::string full = std::strerror(ENOSPC);
    EXPECT_EQ(log[0], "File Save Error: Unable to save " + file + "\n" + full);
    EXPECT_EQ(log[2], "Warning: Unable to open csv output file " + dump + "\n" + full);
    EXPECT_EQ(clicker.Boxes()[0].clicked, QMessageBox::Ok);
    EXPECT_EQ(clicker.Boxes()[2].clicked, QMessageBox::Ok);
    // The changed name was never saved and closing asks first, so the answer must be waiting; this
    // box comes after the log was copied and is not in the count above.
    clicker.Click(Button::Yes);
    window->close();
}

} // namespace
} // namespace oobeditor
