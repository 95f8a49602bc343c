/*
 * Drives the main window's commands through the state they share: gTables for the records,
 * mainWindow for search text, history and status, and unitPage for the previews. A test fills the
 * tables, mostly calls Attach to open a page, runs a command, and then checks tables, window
 * state, files or the boxes shown. Questions need an answer queued with boxes.Answer before the
 * command runs. Bitmaps and CSV dumps go to the fixture's temporary folder, where they are read
 * back.
 */
#include "tools/oobeditor/mainactions.h"

#include <gtest/gtest.h>

#include "testkit/testkit.h"

#include "tools/oobeditor/csvdump.h"
#include "tools/oobeditor/editor_fixture.h"
#include "tools/oobeditor/unitpage.h"

namespace oobeditor {
namespace {

class MainActions : public EditorFixture, public testing::Test {
  protected:
    // Goes through the text field and the click handler, so the history in mainWindow builds up
    // over the calls of one test.
    void Find(const std::string& text) {
        mainWindow.findText = text;
        SpeedButtonFindClick();
    }
};

TEST_F(MainActions, FindWrapsRoundAndKeepsItsTextOnceInTheHistory) {
    gTables.units[120].name = "M1 Abrams";
    gTables.units[700].name = "m1a2 abrams";
    gTables.units[500].name = "Other";
    Attach(2, kUnitsPage);
    SelectRecord(500);
    // The blanks around the text must not count. From slot 500 the next match is 700; the second
    // search starts there and has to wrap round to reach 120.
    Find("  Abrams ");
    EXPECT_EQ(currentUnit, 700);
    EXPECT_EQ(unitPage.boxes[UnitName].text, "m1a2 abrams");
    Find("abrams");
    EXPECT_EQ(currentUnit, 120);
    EXPECT_EQ(mainWindow.findHistory, std::vector<std::string>{"abrams"});
    Find("Other");
    EXPECT_EQ(currentUnit, 500);
    // The newest text stands first, and it is stored in lower case although it was typed as
    // "Other".
    EXPECT_EQ(mainWindow.findHistory, (std::vector<std::string>{"other", "abrams"}));
    EXPECT_TRUE(boxes.Shown().empty());

    // The only match is the current slot 1: not found.
    gTables.weapons[1].name = "Sagger";
    ViewerChange(kWeaponsPage);
    SelectRecord(1);
    Find("sag");
    EXPECT_EQ(currentWeapon, 1);
    // The message shows the text in upper case, while the history keeps it in lower case.
    EXPECT_EQ(Texts(), std::vector<std::string>{"Could not find a weapon name containing SAG"});
    // Nothing to find on the other pages, and an empty text does nothing.
    Find("   ");
    // The three entries are "sag", "other" and "abrams": a search that fails still joins the
    // history, a blank one does not.
    EXPECT_EQ(mainWindow.findHistory.size(), 3u);
}

TEST_F(MainActions, SearchAndReplaceRenamesWholeNamesInAnyCase) {
    gTables.formations[3].name = "Rifle Plt";
    // The trailing blank here and the leading one in the search text must not prevent the match.
    gTables.formations[9].name = "RIFLE PLT ";
    gTables.formations[10].name = "Rifle Plt HQ";
    Attach(2, kFormationsPage);
    SelectRecord(9);
    SearchAndReplace(" rifle plt", " Infantry Platoon 1234 ");
    // The new name is trimmed first and then cut, so the 15 characters start at the "I" and end
    // inside "Platoon".
    EXPECT_EQ(gTables.formations[3].name, "Infantry Platoo");
    EXPECT_EQ(gTables.formations[9].name, "Infantry Platoo");
    // Containing the search text is not enough; the whole name has to be equal.
    EXPECT_EQ(gTables.formations[10].name, "Rifle Plt HQ");
    EXPECT_EQ(windowRequests.rebuildList[kFormationsPage], true);
    EXPECT_EQ(currentFormation, 9);
    // An empty text would match every unused slot: nothing is renamed.
    SearchAndReplace("", "X");
    EXPECT_EQ(gTables.formations[1].name, "");
}

TEST_F(MainActions, ResetAllIconsAsksFirst) {
    gTables.units[4].icon = 12;
    gTables.units[4].winterIcon = 13;
    // The highest slot used here checks that the reset runs to the end of the table; its desert
    // icon must go from 0 to 40.
    gTables.units[999].icon = 40;
    boxes.Answer(forms::BoxAnswer::No);
    ResetAllIcons1Click();
    EXPECT_EQ(gTables.units[4].winterIcon, 13);
    boxes.Answer(forms::BoxAnswer::Yes);
    ResetAllIcons1Click();
    EXPECT_EQ(boxes.Shown().back().caption, "Icon Initialise");
    EXPECT_EQ(gTables.units[4].winterIcon, 12);
    EXPECT_EQ(gTables.units[999].desertIcon, 40);
}

// An 8-bit bottom-up BMP, 3 wide and 2 high (rows padded to 4 bytes), with palette entries
// 0 = (10, 20, 30) and 1 = (200, 100, 50) as red, green, blue.
std::vector<uint8_t> TinyBmp(std::vector<uint8_t> rowsBottomUp) {
    // 54 bytes of headers are followed by 256 palette entries of 4 bytes, so the pixels start at
    // byte 1078.
    std::vector<uint8_t> b(54 + 1024, 0);
    // BMP numbers are stored low byte first.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(10, 54 + 1024);
    put32(14, 40);
    put32(18, 3);
    put32(22, 2);
    b[26] = 1;
    b[28] = 8;
    // A palette entry is stored as blue, green, red and a spare byte, so entry 1 starts at byte
    // 58.
    b[54] = 30, b[55] = 20, b[56] = 10;
    b[58] = 50, b[59] = 100, b[60] = 200;
    b.insert(b.end(), rowsBottomUp.begin(), rowsBottomUp.end());
    // The file size can only be filled in once the rows are appended: 1078 + 8 = 1086 for two
    // padded rows.
    put32(2, uint32_t(b.size()));
    return b;
}

TEST_F(MainActions, IconBitmapsGoToTheFolderGivenWithTheBackgroundInPink) {
    // Bottom row 0 1 0, top row 1 0 1: the bottom-left pixel's colour (entry 0) is the background.
    const std::vector<uint8_t> bmp = TinyBmp({0, 1, 0, 0, 1, 0, 1, 0});
    const std::vector<uint8_t> out = IconBitmap24(bmp);
    // Three 24-bit pixels take 9 bytes, padded to 12 a row, and no palette follows the 54 header
    // bytes.
    ASSERT_EQ(out.size(), 54u + 2 * 12);
    EXPECT_EQ(out[28], 24);
    const std::vector<uint8_t> pixels(out.begin() + 54, out.end());
    // Pixels are stored blue first, so the background 255, 225, 225 reads 225, 225, 255 here, and
    // palette entry 1 reads 50, 100, 200.
    const std::vector<uint8_t> expected = {225, 225, 255, 50,  100, 200, 225, 225, 255, 0, 0, 0,
                                           50,  100, 200, 225, 225, 255, 50,  100, 200, 0, 0, 0};
    EXPECT_EQ(pixels, expected);
    // A file whose pixel rows are cut short gives an empty result, not a partial picture.
    EXPECT_TRUE(IconBitmap24(std::vector<uint8_t>(bmp.begin(), bmp.end() - 3)).empty());

    unitPage.hullImage.Show(Picture{bmp});
    unitPage.turretImage.Hide();
    // The big preview holds a picture but is hidden again, so only the hull counts and one file is
    // written.
    unitPage.bigImage.Show(Picture{bmp});
    unitPage.bigImage.Hide();
    folder.Write("dump/.keep", "");
    EXPECT_EQ(DumpIconBitmaps(folder.Path() + "/dump"), 1);
    const std::string written = folder.Read("dump/hullimage.bmp");
    EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.end()), out);
    EXPECT_EQ(mainWindow.status, "Icon bitmaps written to " + folder.Path() + "/dump");

    // On a full disk the old bitmap stays and the failure is told.
    mainWindow.status.clear();
    {
        // Writes to this file fail only while the object lives, hence the inner block.
        testkit::FailingWrites full("hullimage.bmp");
        EXPECT_EQ(DumpIconBitmaps(folder.Path() + "/dump"), 0);
    }
    EXPECT_EQ(folder.Read("dump/hullimage.bmp"), written);
    EXPECT_EQ(boxes.Shown().back().text, "Unable to write " + folder.Path() + "/dump/hullimage.bmp");
    EXPECT_EQ(boxes.Shown().back().icon, forms::BoxIcon::Error);
    EXPECT_EQ(mainWindow.status, "") << "nothing said to be written";
}

TEST_F(MainActions, DumpingAllNationsKeepsTheLoadedNationAndItsEdits) {
    // Nations 1 and 12 get files with different unit names, so each dump can be traced to its
    // source.
    for (int n : {1, 12}) {
        gTables = OobTables{};
        gTables.units[1].name = "Of " + std::to_string(n);
        PutNationFile(n);
    }
    gTables = OobTables{};
    fileLoaded = false;
    ExportBtnClick();
    EXPECT_EQ(boxes.Shown().back().text, "Load an Obat to report from first!");

    // The edit exists only in the tables; the file of nation 12 still says "Of 12".
    gTables.units[1].name = "Unsaved edit";
    Attach(12, kUnitsPage);
    boxes.Answer(forms::BoxAnswer::Yes);
    ExportBtnClick();
    EXPECT_EQ(boxes.Shown().back().text, "Dump all OOB CSV files?");
    EXPECT_NE(folder.Read("game data/oobs/" + DumpFileName(1, "unit")).find("Of 1"), std::string::npos);
    // The dump of all nations takes even the loaded nation from its file, not from the edited
    // tables.
    EXPECT_NE(folder.Read("game data/oobs/" + DumpFileName(12, "unit")).find("Of 12"), std::string::npos);
    // Nation 2 has no OOB file, so no dump is made for it.
    EXPECT_EQ(folder.Read("game data/oobs/" + DumpFileName(2, "unit")), "");
    EXPECT_EQ(gTables.units[1].name, "Unsaved edit");
    EXPECT_EQ(loadedNation, 12);
    EXPECT_EQ(mainWindow.status, "Text files written to " + oobFolder);

    boxes.Answer(forms::BoxAnswer::No);
    // On No the loaded nation is dumped from the tables, so this time the unsaved edit appears.
    ExportBtnClick();
    EXPECT_NE(folder.Read("game data/oobs/" + DumpFileName(12, "unit")).find("Unsaved edit"),
              std::string::npos);
}

TEST_F(MainActions, SaveAsNeedsAFileAndClosingAsks) {
    fileLoaded = false;
    EXPECT_FALSE(SaveAsAllowed());
    EXPECT_EQ(boxes.Shown().back().caption, "NO FILE");
    boxes.Answer(forms::BoxAnswer::No);
    EXPECT_FALSE(FormCloseQuery());
    EXPECT_EQ(boxes.Shown().back().text,
              "Do you really want to quit?\r\n\r\n - Have you saved all your edits?");
    EXPECT_EQ(boxes.Shown().back().caption, "Program Exit");
    EXPECT_TRUE(FormCloseQuery());
}

} // namespace
} // namespace oobeditor
