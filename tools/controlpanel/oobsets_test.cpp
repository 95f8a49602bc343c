/*
 * Runs the OOB manager on a temporary game folder with scripted message boxes, then checks the
 * files on disk and the boxes shown. Tests write a default or custom set, call FormShow first as
 * the window does, queue the answer to the question, and run a restore or an install. Contents
 * carry a letter for the set and a digit for the nation, so a file from the wrong set or under the
 * wrong name shows up. The last test checks the name and size rule alone.
 */
#include "tools/controlpanel/oobsets.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "game/forces/ooblayout.h"
#include "platform/forms/messages.h"
#include "testkit/testkit.h"

namespace {

using namespace controlpanel;

// Only the last digit is used: 4 gives '4', 10 gives '0' and 44 gives '4' again.
char Name3(int n) {
    return char('0' + n % 10);
}

// An OOB file's size, its bytes telling the set and the nation apart.
std::string OobBytes(char set, int nation) {
    std::string bytes(kOobFileSize, set);
    // Without this byte all files of one set would be equal, and a copy landing under another
    // nation's name would go unnoticed.
    bytes[0] = Name3(nation);
    return bytes;
}

// Pads to three digits, so 4 becomes "obat004.obf", the form the copy accepts.
std::string ObatName(int nation) {
    char name[16];
    std::snprintf(name, sizeof name, "obat%03d.obf", nation);
    return name;
}

// Both members are built anew for each test, so neither files nor queued answers carry over.
class OobSets : public testing::Test {
  protected:
    std::string Path(const std::string& relative) const { return folder.Path() + "/" + relative; }
    std::string Oobs() const { return Path("game data/oobs"); }

    testkit::TempGameFolder folder;
    forms::ScriptedMessageBoxes boxes;
};

// The game's own files hold 'e' and the default set 'd', except number 4, which is the same in
// both to cover the case where no backup is needed.
TEST_F(OobSets, RestoringTenDefaultFilesOverwritesTheirNamesakesOnly) {
    for (int n = 1; n <= 10; ++n) {
        ASSERT_TRUE(folder.Write("game data/oobs/default oobs/" + ObatName(n), OobBytes('d', n)));
        ASSERT_TRUE(
            folder.Write("game data/oobs/" + ObatName(n), n == 4 ? OobBytes('d', n) : OobBytes('e', n)));
    }
    // Has no namesake in the default set, so the restore must leave it alone.
    ASSERT_TRUE(folder.Write("game data/oobs/obat044.obf", OobBytes('e', 44)));
    OobSetManager m(folder.Path());
    m.FormShow();
    EXPECT_EQ(m.files.size(), 10u);
    EXPECT_EQ(m.sourceText, "Source Dir: " + Path("game data/oobs/default oobs"));
    EXPECT_FALSE(m.installEnabled);
    boxes.Answer(forms::BoxAnswer::Yes);
    ASSERT_TRUE(m.ActionRestoreDefaultOOBS());
    // The question and the final report; a third box would mean a failed or skipped file.
    ASSERT_EQ(boxes.Log().size(), 2u);
    EXPECT_EQ(boxes.Log()[0], "Restore: Restore the default OOB set?");
    // The replaced files are kept (the one already equal needs no keeping).
    EXPECT_EQ(boxes.Log()[1], "Files Copied: 10 Files copied to " + Oobs() +
                                  "\nThe files they replaced are kept in " +
                                  Path("game data/oobs/custom oobs/backup 1"));
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(folder.Read("game data/oobs/" + ObatName(n)), OobBytes('d', n)) << n;
        // Number 4 was never kept, and reading the absent file is expected to give an empty
        // string.
        EXPECT_EQ(folder.Read("game data/oobs/custom oobs/backup 1/" + ObatName(n)),
                  n == 4 ? std::string() : OobBytes('e', n))
            << n;
    }
    EXPECT_EQ(folder.Read("game data/oobs/obat044.obf"), OobBytes('e', 44));
    // The last progress line stays, since nothing lists the folder again after the copy.
    EXPECT_EQ(m.sourceText, "Copying File : obat010.obf");
    // The kept set is itself a set the manager can install.
    EXPECT_EQ(ListOobSetFiles(m.lastCopy.backupFolder).size(), 9u);
}

// Only obat001.obf is whole. The others break one rule apiece: wrong pattern, too short, two
// digits, one byte too long, a folder by that name, and a hidden file.
TEST_F(OobSets, ACustomSetListsAndCopiesOnlyWholeOobFiles) {
    ASSERT_TRUE(folder.Write("game data/oobs/custom oobs/mine/obat001.obf", OobBytes('c', 1)));
    ASSERT_TRUE(folder.Write("game data/oobs/custom oobs/mine/notes.txt", "notes"));
    ASSERT_TRUE(folder.Write("game data/oobs/custom oobs/mine/obat002.obf", "short"));
    ASSERT_TRUE(folder.Write("game data/oobs/custom oobs/mine/obat12.obf", OobBytes('c', 12)));
    ASSERT_TRUE(folder.Write("game data/oobs/custom oobs/mine/OBAT003.OBF", OobBytes('c', 3) + "x"));
    ASSERT_TRUE(folder.Write("game data/oobs/custom oobs/mine/obat004.obf/inside", ""));
    ASSERT_TRUE(folder.Write("game data/oobs/custom oobs/mine/.obat005.obf", OobBytes('c', 5)));
    OobSetManager m(folder.Path());
    m.FormShow();
    EXPECT_TRUE(m.files.empty()); // no default set here
    m.BeginPickFolder();
    EXPECT_EQ(m.source, Path("game data/oobs/custom oobs"));
    m.PickedFile(Path("game data/oobs/custom oobs/mine/obat001.obf"));
    EXPECT_TRUE(m.installEnabled);
    // The text file, the folder and the hidden file are left out. Case doesn't affect the order,
    // and obat12 comes last because its '1' sorts after the '0' of the others.
    EXPECT_EQ(m.files, (std::vector<std::string>{"obat001.obf", "obat002.obf", "OBAT003.OBF", "obat12.obf"}));
    boxes.Answer(forms::BoxAnswer::Yes);
    ASSERT_TRUE(m.BitBtnInstallClick());
    // The question, the skipped files in a single box, and the report.
    ASSERT_EQ(boxes.Shown().size(), 3u);
    EXPECT_EQ(boxes.Shown()[1].caption, "Files Skipped");
    EXPECT_EQ(boxes.Shown()[1].icon, forms::BoxIcon::Warning);
    for (const char* name : {"obat002.obf", "OBAT003.OBF", "obat12.obf"})
        EXPECT_NE(boxes.Shown()[1].text.find(name), std::string::npos) << name;
    // No backup line follows, as the game folder held no obat001.obf to replace.
    EXPECT_EQ(boxes.Log()[2], "Files Copied: 1 Files copied to " + Oobs());
    EXPECT_EQ(folder.Read("game data/oobs/obat001.obf"), OobBytes('c', 1));
    for (const char* name : {"obat002.obf", "OBAT003.OBF", "obat12.obf", "notes.txt"})
        EXPECT_FALSE(std::filesystem::exists(Oobs() + "/" + name)) << name;
}

// The failing file is in the middle, so files 4 and 5 show that the loop went on.
TEST_F(OobSets, AFailedCopyIsReportedAndTheRestGoOn) {
    for (int n = 1; n <= 5; ++n)
        ASSERT_TRUE(folder.Write("game data/oobs/default oobs/" + ObatName(n), OobBytes('d', n)));
    // The third file cannot be placed: a folder holds its name in the destination.
    ASSERT_TRUE(folder.Write("game data/oobs/obat003.obf/inside", ""));
    OobSetManager m(folder.Path());
    m.FormShow();
    boxes.Answer(forms::BoxAnswer::Yes);
    ASSERT_TRUE(m.ActionRestoreDefaultOOBS());
    ASSERT_EQ(boxes.Shown().size(), 3u);
    // The box names the file, then the system's reason.
    const std::string told =
        "ERROR!: Error copying " + Path("game data/oobs/default oobs/obat003.obf") + "\n";
    // The reason has to reach the box through errno, which CopyOobSet sets itself when a folder
    // stands in the way.
    EXPECT_EQ(boxes.Log()[1], told + std::strerror(EISDIR));
    EXPECT_EQ(boxes.Log()[2], "Files Copied: 4 Files copied to " + Oobs());
    for (int n : {1, 2, 4, 5})
        EXPECT_EQ(folder.Read("game data/oobs/" + ObatName(n)), OobBytes('d', n)) << n;
}

TEST_F(OobSets, NothingToCopyStillReportsAndACancelDoesNothing) {
    OobSetManager m(folder.Path());
    m.FormShow();
    boxes.Answer(forms::BoxAnswer::No);
    EXPECT_FALSE(m.ActionRestoreDefaultOOBS());
    // Just the question: after "No" there is neither a copy nor a report.
    EXPECT_EQ(boxes.Shown().size(), 1u);
    boxes.Answer(forms::BoxAnswer::Yes);
    EXPECT_TRUE(m.ActionRestoreDefaultOOBS());
    EXPECT_EQ(boxes.Log().back(), "Files Copied: 0 Files copied to " + Oobs());
    // No file was replaced, so the folder that would hold the backup sets must not have been
    // created.
    EXPECT_FALSE(std::filesystem::exists(Path("game data/oobs/custom oobs")));
    // A cancelled pick leaves the custom sets as the source, listed by nothing, and Install off.
    m.BeginPickFolder();
    // An empty path stands for a cancelled dialog.
    m.PickedFile("");
    EXPECT_EQ(m.source, Path("game data/oobs/custom oobs"));
    EXPECT_FALSE(m.installEnabled);
}

TEST(OobFileRule, NamesAndSizes) {
    EXPECT_EQ(OobFileRefusal("obat001.obf", kOobFileSize), "");
    EXPECT_EQ(OobFileRefusal("OBAT099.OBF", kOobFileSize), "");
    // One byte either way is refused: the size must match exactly.
    EXPECT_NE(OobFileRefusal("obat001.obf", kOobFileSize - 1), "");
    EXPECT_NE(OobFileRefusal("obat001.obf", kOobFileSize + 1), "");
    // In turn: one digit, four digits, letters for digits, a wrong start, and a cut-off ending.
    for (const char* name : {"obat1.obf", "obat0001.obf", "obatabc.obf", "kfob001.obf", "obat001.ob"})
        EXPECT_NE(OobFileRefusal(name, kOobFileSize), "") << name;
}

} // namespace
