/*
 * Drives the editor's commands without a window, on nation files in a temporary game folder, and
 * checks the state they leave behind. Most tests write files with PutNations, build the list with
 * SetList and load through Load, which goes the way a double click does. Others fill gTables
 * themselves and call Attach to pass the tables off as a loaded file. Message boxes are answered
 * from a queue and recorded, so the count of boxes shown also proves that no unexpected question
 * came up. The last two tests replace the document opener and check what would be handed to the
 * desktop.
 */
#include "tools/oobeditor/editor.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "platform/forms/messages.h"

#include "tools/oobeditor/editor_fixture.h"
#include "tools/oobeditor/links.h"
#include "tools/oobeditor/unitpage.h"
#include "tools/oobeditor/weaponpage.h"

namespace oobeditor {
namespace {

// The EditorFixture base resets the global editor state in its constructor, and the framework
// builds a new object for each test, so no test sees the state another one left.
class Editor : public EditorFixture, public testing::Test {
  protected:
    // Nation files 2 and 5 in the OOB folder; unit 1 of each names its nation.
    void PutNations() {
        for (int n : {2, 5}) {
            // Emptied for each nation, so that nothing set for nation 2 gets into the file of
            // nation 5.
            gTables = OobTables{};
            gTables.units[1].name = "Unit of " + std::to_string(n);
            gTables.units[1].nation = uint8_t(n);
            gTables.units[1].unitClass = 13;
            gTables.weapons[3].name = "Gun";
            gTables.formations[1].name = "HQ";
            PutNationFile(n);
        }
        // Emptied again, so that names a test finds later can only have come from a load.
        gTables = OobTables{};
    }
    // Needs SetList to have run: with an empty nation list the click is refused before it looks
    // for a file.
    bool Load(int nation) {
        mainWindow.nationLine = nation - 1;
        return KobListBoxDblClick();
    }
};

TEST_F(Editor, TheNationListMarksMissingFilesAndSelectsTheFirstPresent) {
    // The OOB folder holds no nation file yet, so the list must stay empty and a click on it does
    // nothing.
    SetList();
    EXPECT_TRUE(mainWindow.nationLines.empty());
    EXPECT_EQ(mainWindow.nationLine, -1);
    EXPECT_FALSE(KobListBoxDblClick());
    PutNations();
    SetList();
    ASSERT_EQ(mainWindow.nationLines.size(), 99u);
    EXPECT_EQ(mainWindow.nationLines[0], " ? obat01 - Nation 1");
    EXPECT_EQ(mainWindow.nationLines[1], "obat02 - Nation 2");
    EXPECT_EQ(mainWindow.nationLines[11], " ? obat12 - Nation 12");
    EXPECT_EQ(mainWindow.nationLine, 1);
    EXPECT_TRUE(nationFilePresent[5]);
    EXPECT_FALSE(nationFilePresent[3]);
    // A missing nation's line asks for another folder.
    EXPECT_FALSE(Load(3));
    // Exactly one text: the click on the empty list above was refused without a box.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Try changing your current directory !"}));
    EXPECT_EQ(boxes.Shown()[0].caption, "File Not Found");
}

TEST_F(Editor, StartUpFindsTheFoldersFromTheGameFolder) {
    PutNations();
    // The settings lie in the game folder's oobsmith folder and not in the program folder passed
    // below, so they must be found by way of the game folder.
    folder.Write("oobsmith/OSTRV.ini", "[NationNames]\r\nobat2=Second\r\n");
    StartEditor(folder.Path() + "/tools", folder.Path() + "/oobsmith");
    EXPECT_EQ(gameFolder, folder.Path());
    EXPECT_EQ(oobFolder, folder.Path() + "/game data/oobs");
    EXPECT_EQ(mainWindow.caption, "Oobsmith for winTRV : No File Loaded ");
    EXPECT_EQ(currentPage, kLoadPage);
    EXPECT_FALSE(mainWindow.recordButtons || mainWindow.fileCommands || mainWindow.recordTabs);
    // The name comes from the settings file, which shows that it is read before the list is built.
    EXPECT_EQ(mainWindow.nationLines[1], "obat02 - Second");
    EXPECT_TRUE(boxes.Shown().empty());

    // The match ignores case, folders below the matching one are dropped with it, and a path
    // without a match comes back whole.
    EXPECT_EQ(GameFolderOf("/games/trv/OobSmith"), "/games/trv");
    EXPECT_EQ(GameFolderOf("/games/trv/oobsmith/old"), "/games/trv");
    EXPECT_EQ(GameFolderOf("/games/trv"), "/games/trv");

    // Without an OOB folder the list stays empty after the error.
    ResetEditor();
    // This game folder becomes "elsewhere", which was not created. The single box also covers the
    // first start-up, which showed none.
    StartEditor(folder.Path(), folder.Path() + "/elsewhere/oobsmith");
    EXPECT_TRUE(mainWindow.nationLines.empty());
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].icon, forms::BoxIcon::Error);
}

TEST_F(Editor, LoadingShowsUnitOneOfTheNationOnTheUnitsPage) {
    PutNations();
    SetList();
    // Slots other than 1, so that the checks below prove the load puts them back.
    currentUnit = 40;
    currentWeapon = 7;
    currentFormation = 9;
    ASSERT_TRUE(Load(5));
    EXPECT_EQ(loadedNation, 5);
    EXPECT_EQ(mainWindow.caption, "Oobsmith for WinTRV : - obat05 - Nation 5");
    // The status of a load ends with the text of the list line; a save names the file instead.
    EXPECT_EQ(mainWindow.status, "Loaded " + oobFolder + "/obat05 - Nation 5");
    EXPECT_EQ(currentPage, kUnitsPage);
    EXPECT_EQ(currentUnit, 1);
    EXPECT_EQ(currentWeapon, 1);
    EXPECT_EQ(currentFormation, 1);
    EXPECT_TRUE(mainWindow.recordButtons && mainWindow.fileCommands && mainWindow.recordTabs &&
                mainWindow.findEnabled && mainWindow.databaseCheck);
    EXPECT_TRUE(windowRequests.rebuildList[kUnitsPage]);
    EXPECT_EQ(unitPage.boxes[UnitName].text, "Unit of 5");
}

TEST_F(Editor, AFailedLoadKeepsTheNationLoadedBefore) {
    PutNations();
    // The file exists, so the click gets past the check for a missing file and it is the load
    // itself that fails.
    folder.Write("game data/oobs/obat007.obf", std::string(1000, 'x')); // no OOB file
    SetList();
    ASSERT_TRUE(Load(2));
    const std::string caption = mainWindow.caption;
    EXPECT_FALSE(Load(7));
    EXPECT_EQ(loadedNation, 2);
    EXPECT_EQ(mainWindow.caption, caption);
    EXPECT_EQ(gTables.units[1].name, "Unit of 2");
    // Nothing was committed, so the only box is the load error and not the question about unsaved
    // edits.
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].caption, "File Load Error");
    // A save still writes the nation's own file, and never the file that failed.
    SaveBtnClick();
    EXPECT_EQ(mainWindow.status, "Saved " + oobFolder + "/obat002.obf");
    EXPECT_EQ(folder.Read("game data/oobs/obat007.obf"), std::string(1000, 'x'));
}

TEST_F(Editor, LoadingOverCommittedEditsAsksFirst) {
    PutNations();
    SetList();
    ASSERT_TRUE(Load(2));
    EXPECT_TRUE(Load(2)); // nothing committed: no question
    EXPECT_TRUE(boxes.Shown().empty());
    // Typing changes only the box; it is the commit that stores the name and makes the next load
    // ask.
    SetUnitBox(UnitName, "Edited");
    CommitButtonClick();
    ASSERT_TRUE(unsavedEdits);
    // Answers are queued before the load, because the box takes its answer at the moment it is
    // shown.
    boxes.Answer(forms::BoxAnswer::No);
    EXPECT_FALSE(Load(5));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].buttons, forms::BoxButtons::YesNo);
    EXPECT_EQ(
        boxes.Shown()[0].text,
        "The edits committed to obat002.obf have not been saved.\r\n\r\nLoad obat005.obf and lose them?");
    EXPECT_EQ(loadedNation, 2);
    // After No the committed name must still be in the table, not merely the old nation number.
    EXPECT_EQ(gTables.units[1].name, "Edited");
    boxes.Answer(forms::BoxAnswer::Yes);
    EXPECT_TRUE(Load(5));
    EXPECT_EQ(gTables.units[1].name, "Unit of 5");
    // A save clears the question.
    SetUnitBox(UnitName, "Edited");
    CommitButtonClick();
    SaveBtnClick();
    EXPECT_TRUE(Load(2));
    // Still the two questions from before: the save cleared unsavedEdits, so the last load did not
    // ask.
    EXPECT_EQ(boxes.Shown().size(), 2u);
}

TEST_F(Editor, ASaveChangesTheFileExactlyInTheCommittedFields) {
    PutNations();
    SetList();
    ASSERT_TRUE(Load(5));
    // The file is saved once before the comparison, so that any difference made by saving alone is
    // not taken for an edit.
    SaveBtnClick();
    const std::vector<uint8_t> before = NationFile(5);
    SelectRecord(1);
    SetUnitBox(UnitCost, "321");
    SetUnitBox(UnitName, "Renamed");
    CommitButtonClick();
    // Changing the page does not commit, so this value must not reach the file.
    SetUnitBox(UnitSpeed, "9"); // not committed: not saved
    ViewerChange(kWeaponsPage);
    SelectRecord(3);
    SetWeaponBox(WeaponRange, "44");
    CommitButtonClick();
    SaveBtnClick();
    const std::vector<uint8_t> after = NationFile(5);
    ASSERT_EQ(after.size(), before.size());
    std::vector<uint32_t> changed;
    for (uint32_t i = 0; i < after.size(); ++i)
        if (after[i] != before[i]) changed.push_back(i);
    // Unit 1's cost (two bytes at 72080 + 2) and name (15 bytes at 10080 + 15), weapon 3's range (6080 + 3).
    std::vector<uint32_t> expected;
    // Collects the bytes of one field that really differ, since a new value may share bytes with
    // the old one. Comparing the two lists thus proves that nothing outside the three fields
    // changed; the values are checked afterwards. The fields must be given in rising order, as
    // changed is filled that way.
    auto field = [&](uint32_t at, uint32_t width) {
        for (uint32_t i = 0; i < width; ++i)
            if (after[at + i] != before[at + i]) expected.push_back(at + i);
    };
    field(6080 + 3, 1);
    field(10080 + 15, 15);
    field(72080 + 2, 2);
    EXPECT_EQ(changed, expected);
    // The low byte comes first: 321 is stored as 65 and 1, and 65 + 1 * 256 gives 321 again.
    EXPECT_EQ(after[72082] | after[72083] << 8, 321);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&after[10095]), 7), "Renamed");
    // The new name is shorter than "Unit of 5", so a 0 must follow it or the rest of the old name
    // would still be read.
    EXPECT_EQ(after[10095 + 7], 0);
    EXPECT_EQ(after[6083], 44);
    EXPECT_EQ(after[41081], before[41081]); // the speed typed but not committed
}

TEST_F(Editor, NavigationStepsOneOrTenWithinTheTable) {
    Attach(4, kUnitsPage);
    struct Case {
        int page, from;
        bool forward;
        int step, to;
    };
    // A step forward past the end stops at the last slot, as 995 + 10 does at 999, while a step
    // back that would pass slot 1 does not move at all, as from 7 by 10.
    const Case cases[] = {
        {kUnitsPage, 995, true, 10, 999},    {kUnitsPage, 7, false, 10, 7},
        {kUnitsPage, 11, false, 10, 1},      {kUnitsPage, 1, false, 1, 1},
        {kUnitsPage, 999, true, 1, 999},     {kUnitsPage, 500, true, 10, 510},
        {kWeaponsPage, 245, true, 10, 249},  {kWeaponsPage, 248, true, 1, 249},
        {kFormationsPage, 12, false, 10, 2},
    };
    for (const Case& c : cases) {
        ViewerChange(c.page);
        SelectRecord(c.from);
        if (c.forward)
            NextRecord(c.step);
        else
            PreviousRecord(c.step);
        EXPECT_EQ(CurrentSlot(), c.to) << c.page << " " << c.from << (c.forward ? " + " : " - ") << c.step;
    }
    // Each page keeps its own slot and labels, so the unit page still shows its last case, 500 +
    // 10, after the weapon and formation cases.
    EXPECT_EQ(unitPage.labels[UnitNumLabel].text, "Unit 510");
    EXPECT_EQ(weaponPage.labels[WeaponNumberLabel].text, "Weapon 249");
    // The Load/Save and Info pages do not move.
    ViewerChange(kLoadPage);
    NextRecord(10);
    EXPECT_EQ(currentUnit, 510);
    // CurrentSlot gives 0 on a page without records, while the unit slot checked above keeps its
    // 510.
    EXPECT_EQ(CurrentSlot(), 0);
}

TEST_F(Editor, CommitAndRestoreByPage) {
    gTables.weapons[2].name = "Gun";
    gTables.weapons[2].weaponSize = 7;
    gTables.comment = "  keeps its blanks  ";
    Attach(4, kWeaponsPage);
    SelectRecord(2);
    // The table holds 7, yet the page shows 0, and the commit below writes that 0 over it.
    EXPECT_EQ(weaponPage.boxes[WeaponSize].text, "0");
    SetWeaponBox(WeaponClass, "30");
    CommitButtonClick();
    EXPECT_EQ(gTables.weapons[2].weaponSize, 0); // obsolete: 0 is stored
    EXPECT_EQ(weaponPage.labels[WeaponClassLabel].text, "Unknown Class");
    EXPECT_EQ(windowRequests.listLine.back(), (std::pair<int, int>{kWeaponsPage, 2}));
    SetWeaponBox(WeaponName, "Typed");
    RestoreButtonClick();
    // The name was typed but not committed, so the restore brings back the table's "Gun".
    EXPECT_EQ(weaponPage.boxes[WeaponName].text, "Gun");

    // The Info page keeps the record buttons as the page before left them.
    ViewerChange(kInfoPage);
    EXPECT_TRUE(mainWindow.recordButtons);
    EXPECT_EQ(infoPage.comment.text, "  keeps its blanks  ");
    SetInfoComment(infoPage.comment.text + std::string(100, 'x'));
    CommitButtonClick();
    // The comment has 20 characters and 100 are added; the 120 are cut to 80, with the blanks in
    // front kept.
    EXPECT_EQ(gTables.comment.size(), 80u);
    EXPECT_EQ(gTables.comment.substr(0, 20), "  keeps its blanks  ");
    RestoreButtonClick();
    EXPECT_EQ(mainWindow.status, "Wrong Page");
    ViewerChange(kLoadPage);
    EXPECT_FALSE(mainWindow.recordButtons);
    ViewerChange(kInfoPage);
    // Reached from the Load/Save page this time, where the buttons were off, so they stay off.
    EXPECT_FALSE(mainWindow.recordButtons);
    ViewerChange(kLoadPage);
    CommitButtonClick();
    EXPECT_EQ(mainWindow.status, "Unknown Page!");
}

TEST_F(Editor, SavingWithoutAFileAsksForOne) {
    SaveBtnClick();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Please load a file first!!"}));
}

TEST_F(Editor, RecordListsNumberEveryLine) {
    gTables.units[7].name = "Seven";
    gTables.formations[12].name = "Twelve";
    const auto units = RecordListLines(kUnitsPage);
    ASSERT_EQ(units.size(), 999u);
    EXPECT_EQ(units[6], "007  Seven");
    // An entry without a name still gets its line, with the number and the two blanks.
    EXPECT_EQ(units[998], "999  ");
    EXPECT_EQ(RecordListLines(kWeaponsPage).size(), 249u);
    EXPECT_EQ(RecordListLines(kFormationsPage)[11], "012  Twelve");
}

TEST_F(Editor, OnlyFixedLocalFilesAndHttpsAddressesAreOpened) {
    std::vector<std::string> opened;
    // Records the target instead of opening it, so the test starts no browser. It refers to a
    // local list, so the former opener is put back before the test ends.
    const DocumentOpener previous = SetDocumentOpener([&](const std::string& t) {
        opened.push_back(t);
        return forms::OpenResult::Opened;
    });
    folder.Write("page.htm", std::string("<html></html>"));
    for (const std::string& target :
         {std::string(kForumAddress), std::string(kInformationAddress), folder.Path() + "/page.htm"})
        EXPECT_TRUE(OpenDocument(target)) << target;
    // Refused are a scheme other than https, an address without a host, blanks or line breaks
    // inside one, a relative path, a file that does not exist, a folder and a text that looks like
    // an option.
    for (const char* target :
         {"http://example.org/", "https://", "https:///etc/passwd", "https://a b", "https://x/\n-rm",
          "file:///etc/passwd", "relative/OSTRVHelp.htm", "/no/such/file.htm", "/tmp", "--help"})
        EXPECT_FALSE(OpenDocument(target)) << target;
    SetDocumentOpener(previous);
    // Holds exactly the three accepted targets in order, so no refused one reached the opener.
    EXPECT_EQ(opened,
              (std::vector<std::string>{kForumAddress, kInformationAddress, folder.Path() + "/page.htm"}));
    EXPECT_EQ(std::string(kForumAddress).rfind("https://", 0), 0u);
    EXPECT_EQ(std::string(kInformationAddress).rfind("https://", 0), 0u);
}

// The help page beside the program, else in the game folder's oobsmith folder, else in the share
// folder of the prefix; none, or a desktop that cannot open it, is said in a box.
TEST_F(Editor, HelpOpensThePageWhereverItIsInstalledOrSaysWhyNot) {
    struct Case {
        const char* what;
        std::vector<std::string> pages; // written under the test's folder
        std::string opens;              // the page opened, empty for none
        forms::OpenResult result = forms::OpenResult::Opened;
    };
    const std::string root = folder.Path();
    // The first two cases also place a page further down the search order, to prove which one
    // wins. The second finds an upper-case folder and a lower-case file name, so letter case must
    // not matter. In the fourth the page lies in the prefix itself, which is not searched.
    const std::vector<Case> cases = {
        {"beside the program",
         {"prefix/bin/OSTRVHelp.htm", "oobsmith/ostrvhelp.htm"},
         "prefix/bin/OSTRVHelp.htm"},
        {"in the game folder",
         {"OOBSMITH/ostrvhelp.htm", "prefix/share/vasktrv/OSTRVHelp.htm"},
         "OOBSMITH/ostrvhelp.htm"},
        {"in the prefix", {"prefix/share/vasktrv/OSTRVHelp.htm"}, "prefix/share/vasktrv/OSTRVHelp.htm"},
        {"nowhere", {"prefix/OSTRVHelp.htm"}, ""},
        {"no opener", {"oobsmith/ostrvhelp.htm"}, "oobsmith/ostrvhelp.htm", forms::OpenResult::NoOpener},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both spellings are removed, since on a file system that tells case apart they are two
        // folders and a page of the case before would be found.
        for (const char* f : {"prefix", "oobsmith", "OOBSMITH"})
            std::filesystem::remove_all(root + "/" + f);
        // Creates the program folder in every case, even where no page is put into it.
        ASSERT_TRUE(folder.Write("prefix/bin/OobsmithTRV", ""));
        for (const std::string& page : c.pages)
            ASSERT_TRUE(folder.Write(page, "<html></html>"));
        programFolder = root + "/prefix/bin";
        std::vector<std::string> opened;
        // Between here and the restore below stand only EXPECT checks: a failed ASSERT would leave
        // the test with an opener that refers to variables already gone.
        const DocumentOpener previous = SetDocumentOpener([&](const std::string& t) {
            opened.push_back(t);
            return c.result;
        });
        // Hides the fixture's boxes, so each case counts only its own messages.
        forms::ScriptedMessageBoxes boxes;
        EXPECT_EQ(OpenHelp(), !c.opens.empty() && c.result == forms::OpenResult::Opened);
        SetDocumentOpener(previous);
        // With no opener on the desktop the page is still found and handed over; only the result
        // differs.
        EXPECT_EQ(opened, c.opens.empty() ? std::vector<std::string>{}
                                          : std::vector<std::string>{root + "/" + c.opens});
        if (c.opens.empty()) {
            ASSERT_EQ(boxes.Shown().size(), 1u);
            EXPECT_EQ(boxes.Shown()[0].caption, "Oobsmith Help");
            // The folders are named in the order they are searched.
            EXPECT_EQ(boxes.Shown()[0].text, "No help page is installed: OSTRVHelp.htm was looked for in\n" +
                                                 root + "/prefix/bin\n" + root + "/oobsmith\n" + root +
                                                 "/prefix/share/vasktrv");
        } else if (c.result != forms::OpenResult::Opened) {
            ASSERT_EQ(boxes.Shown().size(), 1u);
            EXPECT_EQ(boxes.Shown()[0].text, forms::DesktopOpenError(c.result, root + "/" + c.opens));
        } else {
            EXPECT_TRUE(boxes.Shown().empty());
        }
    }
}

} // namespace
} // namespace oobeditor
