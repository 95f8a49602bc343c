// The penetration calculator's window on a copy of the sample game folder's OOB files: the nation
// combo, the weapon list, a run with a fixed seed and a nation without a file.
#include "tools/voruzo/unitapcalc_form.h"

#include <QComboBox>
#include <QListWidget>
#include <QTableWidget>
#include <filesystem>
#include <gtest/gtest.h>

#include "game/forces/oobfile.h"
#include "game/forces/typetables.h"
#include "game/shell/random.h"
#include "platform/forms/boxes_form.h"
#include "platform/forms/messages.h"
#include "platform/forms/text_form.h"
#include "testkit/testkit.h"

namespace {

using voruzo::TFormVoRuzo;

// Gives each test its own game folder in which only nation 12 has a file.
class PenetrationWindow : public testing::Test {
  protected:
    testkit::TempGameFolder folder;
    forms::ScriptedMessageBoxes boxes;

    void SetUp() override {
        // The type tables and the OOB cache outlive a test, so they are dropped here and again in
        // TearDown; otherwise data read from another folder could answer for this one.
        ClearTypeTables();
        ForgetOobCache();
        std::filesystem::create_directories(folder.Path() + "/game data/oobs");
        std::filesystem::copy_file(std::filesystem::path(VASK_SAMPLE_FOLDER) / "game data/oobs/obat012.obf",
                                   folder.Path() + "/game data/oobs/obat012.obf");
    }
    void TearDown() override {
        ClearTypeTables();
        ForgetOobCache();
    }
    static std::string Line(QListWidget* list, int row) { return forms::FromQt(list->item(row)->text()); }
    // Takes column before row, like ResultGrid::Cell, and swaps them for the table.
    static std::string Cell(QTableWidget* grid, int column, int row) {
        return forms::FromQt(grid->item(row, column)->text());
    }
};

TEST_F(PenetrationWindow, ADumpThatCannotBeWrittenIsToldInItsBoxAndTheOldDumpStays) {
    TFormVoRuzo w(folder.Path());
    w.show();
    // Index 11 is nation 12, whose file SetUp copied.
    w.ComboBoxOOB->setCurrentIndex(11);
    ASSERT_TRUE(folder.Write("HEATDUMP.DAT", std::string("an older dump")));
    forms::BoxClicker clicker;
    {
        testkit::FailingWrites full("HEATDUMP.DAT");
        // Set up before the weapon is clicked, because the warning box comes up inside
        // ListBoxWPNSClick.
        clicker.Click(QMessageBox::Ok);
        w.ListBoxWPNSClick(w.ListBoxWPNS->item(18));
    }
    // A blank cell fails too, since stoi throws on empty text.
    EXPECT_GT(std::stoi(Cell(w.StringGridResults, 1, 1)), 0) << "the results are shown all the same";
    EXPECT_EQ(folder.Read("HEATDUMP.DAT"), "an older dump");
    EXPECT_EQ(clicker.Log(), std::vector<std::string>{"Warning: Could not write " + w.DumpPath()});
    ASSERT_EQ(clicker.Boxes().size(), 1u);
    EXPECT_EQ(clicker.Boxes()[0].clicked, QMessageBox::Ok);
}

TEST_F(PenetrationWindow, NationsWeaponsAndARun) {
    TFormVoRuzo w(folder.Path());
    w.show();
    EXPECT_EQ(forms::FromQt(w.windowTitle()), "WinKFTRV Armour Penetration Calculator");
    ASSERT_EQ(w.ComboBoxOOB->count(), 99);
    EXPECT_EQ(w.ComboBoxOOB->currentIndex(), 0);
    EXPECT_EQ(w.Nation(), 1);
    // The list has its full 250 lines even though nation 1 has no file.
    ASSERT_EQ(w.ListBoxWPNS->count(), 250);
    EXPECT_EQ(Line(w.ListBoxWPNS, 18), "18 -----"); // nation 1 has no file here
    EXPECT_EQ(Cell(w.StringGridResults, 0, 1), "AP");
    EXPECT_EQ(Cell(w.StringGridResults, 62, 0), "10000");

    // A click on a nation without a file runs nothing and says so.
    w.ListBoxWPNSClick(w.ListBoxWPNS->item(18));
    EXPECT_EQ(boxes.Log(),
              std::vector<std::string>{"Error: Could not read " + OobFilePath(1) + ": nothing calculated"});
    // The failed run left the result cells blank, and no dump was created.
    EXPECT_EQ(Cell(w.StringGridResults, 1, 1), "");
    EXPECT_FALSE(std::filesystem::exists(w.DumpPath()));

    w.ComboBoxOOB->setCurrentIndex(11);
    EXPECT_EQ(w.Nation(), 12);
    EXPECT_EQ(Line(w.ListBoxWPNS, 18), "18 120mm M256");
    // Seeded after the window exists, because its constructor reseeds from the clock.
    SeedRandom(56);
    w.ListBoxWPNSClick(w.ListBoxWPNS->item(18));
    // Still just the box from nation 1, so this run raised neither an error nor a warning.
    EXPECT_EQ(boxes.Shown().size(), 1u);
    // Compares the whole table, headings included, with the grid behind it, which would show up
    // swapped columns and rows.
    for (int c = 0; c < voruzo::kGridColumns; ++c)
        for (int r = 0; r < voruzo::kGridRows; ++r)
            ASSERT_EQ(Cell(w.StringGridResults, c, r), w.Results().Cell(c, r)) << c << "," << r;
    EXPECT_GT(std::stoi(Cell(w.StringGridResults, 1, 1)), 0);
    EXPECT_EQ(w.DumpPath(), folder.Path() + "/HEATDUMP.DAT");
    // QPixmap::save does not create folders, so the folder has to exist first.
    std::filesystem::create_directories(testkit::FramesDir());
    w.grab().save(forms::PathToQt(testkit::FramesDir() + "/PenetrationCalculator.Run.png"));

    // The same weapon again with the same seed gives the same grid.
    const voruzo::ResultGrid first = w.Results();
    // The first run moved the random sequence on, so the seed is set again. The earlier results
    // were copied because this click overwrites the window's grid.
    SeedRandom(56);
    w.ListBoxWPNSClick(w.ListBoxWPNS->item(18));
    // Starts at 1 because column 0 holds the row's heading; only row 1, the AP row, is compared.
    for (int c = 1; c <= voruzo::kRangeCount; ++c)
        ASSERT_EQ(w.Results().Cell(c, 1), first.Cell(c, 1)) << c;
}

} // namespace
