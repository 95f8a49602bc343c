#include "tools/camputil/renumber.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camputil_fixture.h"
#include "game/common/battlestate.h"
#include "game/common/gamestate.h"

namespace {

using camputil::SlotChoice;

class Renumber : public camputil_test::GameFolder {
  protected:
    // Campaign 7 with nodes 0, 1 and 5 linked, a stray battle of unlinked node 3, its description
    // and some node texts; a text already lies under the new number.
    void SetUp() override {
        GameFolder::SetUp();
        WriteCampaign(7, {{0, "Ford"}, {1, "Bridge"}, {5, "Ridge"}});
        WriteBattle(7, 3);
        for (const char* t : {"Ucamp007.txt", "U007i003.txt", "U007c010.txt", "U007a000.txt"})
            ASSERT_TRUE(folder.Write(std::string("campaigns/") + t, std::string("text ") + t));
        ASSERT_TRUE(folder.Write("campaigns/U012a000.txt", "old text"));
        header = folder.Read("campaigns/ucamp007.dat");
    }
    bool Run(SlotChoice source = {7, "007 UCAMP007.DAT"}, SlotChoice target = {12, "012  - UNUSED -"},
             std::string from = "") {
        lines.clear();
        return camputil::RenumberCampaign(from.empty() ? Campaigns() : from, source, target,
                                          [this](const std::string& l) { lines.push_back(l); });
    }
    bool Exists(const std::string& rel) const { return !folder.Read(rel).empty(); }

    std::string header;
    std::vector<std::string> lines;
};

TEST_F(Renumber, MovesHeaderTextsAndLinkedBattlesToTheFreeNumber) {
    ASSERT_TRUE(Run());
    const std::string r = Campaigns();
    EXPECT_EQ(boxes.Log(),
              std::vector<std::string>{"Proceed?: Renumber Campaign \n007 UCAMP007.DAT\nto slot 12 ? "});
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Loading file header " + r + "ucamp007.dat",
                         "Saving new file header to slot 12",
                         "Deleting OLD file header " + r + "ucamp007.dat",
                         "",
                         "Moving text files",
                         "MOVED text file " + r + "ucamp007.txt to " + r + "ucamp012.txt",
                         "MOVED text file " + r + "U007a000.txt to " + r + "U012a000.txt",
                         "MOVED text file " + r + "U007i003.txt to " + r + "U012i003.txt",
                         "MOVED text file " + r + "U007c010.txt to " + r + "U012c010.txt",
                         "Moved scenario 0",
                         "Moved scenario 1",
                         "Moved scenario 5",
                     }));
    EXPECT_EQ(folder.Read("campaigns/ucamp012.dat"), header);
    EXPECT_FALSE(Exists("campaigns/ucamp007.dat"));
    EXPECT_EQ(folder.Read("campaigns/ucamp012.txt"), "text Ucamp007.txt");
    EXPECT_EQ(folder.Read("campaigns/U012i003.txt"), "text U007i003.txt");
    EXPECT_EQ(folder.Read("campaigns/U012c010.txt"), "text U007c010.txt");
    EXPECT_EQ(folder.Read("campaigns/U012a000.txt"), "text U007a000.txt"); // replaced by the moved one
    for (const char* old : {"Ucamp007.txt", "U007i003.txt", "U007c010.txt", "U007a000.txt"})
        EXPECT_FALSE(Exists(std::string("campaigns/") + old)) << old;
    for (int j : {0, 1, 5}) {
        EXPECT_FALSE(Exists("campaigns/C007s00" + std::to_string(j) + ".dat"));
        ASSERT_TRUE(ReadSaveFile(kSaveCampaignBattle, 12, int16_t(j), nullptr)) << j;
        EXPECT_EQ(gScenario.userCampaign, 12);
        EXPECT_EQ(gScenario.location, 100 + j);
    }
    // An unlinked node's battle keeps the old number.
    EXPECT_TRUE(Exists("campaigns/C007s003.dat"));
    EXPECT_FALSE(Exists("campaigns/C012s003.dat"));
}

TEST_F(Renumber, RefusalsChangeNothing) {
    const std::string elsewhere = folder.Path() + "/copies\\";
    ASSERT_TRUE(folder.Write("copies/ucamp007.dat", header));
    ASSERT_TRUE(folder.Write("copies/c007s000.dat", "the only copy"));
    ASSERT_TRUE(folder.Write("copies/U007i003.txt", "a text"));
    struct Case {
        const char* what;
        SlotChoice source, target;
        std::string from;
        std::string box;
    };
    const std::string renumberOnlyThere =
        "Marchwright - WinKFTRV: Campaigns are renumbered in the game's campaigns "
        "folder only:\n" +
        folder.Path() + "/campaigns\nPlease select it as the source directory!";
    const Case cases[] = {
        {"no source", {-1, ""}, {12, "012  - UNUSED -"}, "", "Please select a user campaign to renumber!"},
        {"free source",
         {8, "008  - UNUSED -"},
         {12, "012  - UNUSED -"},
         "",
         "Please select a user campaign to renumber!"},
        {"no target", {7, "007 UCAMP007.DAT"}, {-1, ""}, "", "Please select a target slot!"},
        {"used target", {7, "007 UCAMP007.DAT"}, {7, "007 UCAMP007.DAT"}, "", "Please select a target slot!"},
        {"another folder", {7, "007 UCAMP007.DAT"}, {12, "012  - UNUSED -"}, elsewhere, ""},
    };
    const auto before = Snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        forms::ScriptedMessageBoxes shown;
        EXPECT_FALSE(Run(c.source, c.target, c.from));
        EXPECT_EQ(shown.Log(), std::vector<std::string>{c.box.empty() ? renumberOnlyThere
                                                                      : "Marchwright - WinKFTRV: " + c.box});
        EXPECT_TRUE(lines.empty());
        EXPECT_EQ(Snapshot(), before);
    }
    // Cancel at the question: nothing moves, the lists are rebuilt.
    boxes.Answer(forms::BoxAnswer::Cancel);
    EXPECT_TRUE(Run());
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(Renumber, TheTargetIsCheckedFreeWhereItIsWritten) {
    // The list said free, but the campaigns folder holds the number's header or one of its battles.
    for (const std::string taken : {"campaigns/ucamp012.dat", "campaigns/C012s005.dat"}) {
        SCOPED_TRACE(taken);
        ASSERT_TRUE(folder.Write(taken, "someone else's"));
        const auto before = Snapshot();
        forms::ScriptedMessageBoxes shown;
        EXPECT_TRUE(Run());
        EXPECT_EQ(shown.Log().back(), "Marchwright - WinKFTRV: Slot 12 is not free: " + taken +
                                          " exists.\nPlease select a target slot!");
        EXPECT_EQ(Snapshot(), before);
        std::filesystem::remove(folder.Path() + "/" + taken);
    }
}

TEST_F(Renumber, HeaderSizes) {
    // A longer header would lose its tail: refused. A shorter one is written whole, zero behind.
    ASSERT_TRUE(folder.Write("campaigns/ucamp007.dat", header + "tail"));
    auto before = Snapshot();
    EXPECT_FALSE(Run());
    EXPECT_EQ(boxes.Log().back(), "Marchwright - WinKFTRV: File Load Error!\n" + Campaigns() +
                                      "ucamp007.dat holds 140909 bytes, more than a campaign's 140905.");
    EXPECT_EQ(Snapshot(), before);

    ASSERT_TRUE(folder.Write("campaigns/ucamp007.dat", header.substr(0, 500)));
    EXPECT_TRUE(Run());
    const std::string moved = folder.Read("campaigns/ucamp012.dat");
    EXPECT_EQ(moved, header.substr(0, 500) + std::string(140'905 - 500, '\0'));

    std::filesystem::remove(folder.Path() + "/campaigns/ucamp012.dat");
    before = Snapshot();
    EXPECT_FALSE(Run({12, "012 UCAMP012.DAT"})); // the list is older than the folder
    EXPECT_EQ(boxes.Log().back(), "Marchwright - WinKFTRV: File Load Error!");
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(Renumber, ABattleThatCannotBeMovedStaysUnderItsOldNumber) {
    // Node 1's battle carries a PBEM password, which the game's writer refuses with a key wait:
    // it fails without asking the writer. Node 5's battle file is missing.
    SetBattle(7, 1);
    gComputerPlayer[0] = 1; // a PBEM game of one player is stored unscrambled
    std::snprintf(gEmail.password[0], sizeof gEmail.password[0], "x");
    ASSERT_TRUE(WriteSaveFile(kSavePbemGame, 4, 0, nullptr));
    gComputerPlayer[0] = 0;
    std::filesystem::rename(folder.Path() + "/PBEM Games/KfEml004.dat",
                            folder.Path() + "/campaigns/C007s001.dat");
    std::filesystem::remove(folder.Path() + "/campaigns/C007s005.dat");
    const std::string secured = folder.Read("campaigns/C007s001.dat");

    ASSERT_TRUE(Run());
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
              (std::vector<std::string>{"Moved scenario 0", "UNABLE to save scenario 1",
                                        "UNABLE to find scenario 5"}));
    EXPECT_EQ(folder.Read("campaigns/C007s001.dat"), secured);
    EXPECT_FALSE(Exists("campaigns/C012s001.dat"));
    EXPECT_TRUE(Exists("campaigns/C012s000.dat"));
}

} // namespace
