#include "tools/camputil/extract.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camputil_fixture.h"
#include "game/common/battlestate.h"

namespace {

using camputil::SlotChoice;

const std::string kFullName(32, 'N'); // fills its field, no terminator

class Extract : public camputil_test::GameFolder {
  protected:
    // Campaign 4 with nodes 0, 2 and 3 linked; node 2 has no name.
    void SetUp() override {
        GameFolder::SetUp();
        WriteCampaign(4, {{0, "Dawn at the ford"}, {2, ""}, {3, "x"}});
        // The name accessor keeps 31 characters; the comment takes the field's 32.
        std::memcpy(gUserCampaignImage + kUcScenarioName + 3 * kUserCampaignNameSize, kFullName.data(), 32);
        ASSERT_TRUE(WriteUserCampaignFile(4));
    }
    void Run(int start = 800, SlotChoice row = {4, "004 UCAMP004.DAT"}) {
        lines.clear();
        camputil::ExtractCampaign(Campaigns(), row, start,
                                  [this](const std::string& l) { lines.push_back(l); });
    }
    std::string Comment(int slot) const {
        const std::string c = folder.Read("scenarios/kfscn" + std::to_string(slot) + ".cmt");
        return c.empty() ? c : std::string(c.c_str());
    }
    bool Exists(const std::string& rel) const { return !folder.Read(rel).empty(); }
    std::map<std::string, std::string> CampaignFiles() const {
        auto files = Snapshot();
        std::erase_if(files, [](const auto& f) { return f.first.rfind("campaigns/", 0) != 0; });
        return files;
    }
    std::vector<std::string> lines;
};

TEST_F(Extract, EachLinkedNodeGoesToStartPlusItsNumber) {
    ASSERT_TRUE(folder.Write("campaigns/C004s001.dat", "unlinked")); // node 1 is not linked
    const auto campaign = CampaignFiles();
    Run();
    EXPECT_EQ(lines, (std::vector<std::string>{"Loading file header " + Campaigns() + "ucamp004.dat",
                                               "Extracted scenario 0 Dawn at the ford To Slot 800",
                                               "Extracted scenario 2 SCEN 2 FROM CAMP 4 To Slot 802",
                                               "Extracted scenario 3 " + kFullName + " To Slot 803"}));
    EXPECT_TRUE(boxes.Log().empty());
    EXPECT_EQ(Comment(800), "Dawn at the ford");
    EXPECT_EQ(Comment(802), "SCEN 2 FROM CAMP 4");
    EXPECT_EQ(Comment(803), kFullName);
    EXPECT_EQ(folder.Read("scenarios/kfscn800.cmt").size(), 200u);
    EXPECT_FALSE(Exists("scenarios/kfscn801.dat"));
    EXPECT_FALSE(Exists("scenarios/kfscn801.cmt"));
    // The scenario is the battle as loaded, its campaign fields kept.
    ASSERT_TRUE(ReadSaveFile(kSaveScenario, 802, 0, nullptr));
    EXPECT_EQ(gScenario.location, 102);
    EXPECT_EQ(gScenario.userCampaign, 4);
    // The campaign's own files are as they were.
    EXPECT_EQ(CampaignFiles(), campaign);
}

TEST_F(Extract, AnOccupiedSlotIsOverwrittenOnlyWhenTheUserSaysSo) {
    for (const bool overwrite : {false, true}) {
        SCOPED_TRACE(overwrite ? "yes" : "no");
        std::filesystem::remove_all(folder.Path() + "/scenarios");
        ASSERT_TRUE(folder.Write("scenarios/kfscn802.dat", "a scenario"));
        ASSERT_TRUE(folder.Write("scenarios/kfscn802.cmt", "its comment"));
        ASSERT_TRUE(folder.Write("scenarios/kfscn802.txt", "its briefing"));
        forms::ScriptedMessageBoxes shown;
        shown.Answer(overwrite ? forms::BoxAnswer::Yes : forms::BoxAnswer::No);
        Run();
        EXPECT_EQ(shown.Log(),
                  std::vector<std::string>{"Marchwright - WinKFTRV: Scenario slot 802 already holds a "
                                           "scenario.\nOverwrite it?"});
        EXPECT_EQ(lines[2], overwrite ? "Extracted scenario 2 SCEN 2 FROM CAMP 4 To Slot 802"
                                      : "Skipped scenario 2: slot 802 holds a scenario");
        EXPECT_EQ(folder.Read("scenarios/kfscn802.dat") == "a scenario", !overwrite);
        EXPECT_EQ(Comment(802), overwrite ? "SCEN 2 FROM CAMP 4" : "its comment");
        EXPECT_EQ(folder.Read("scenarios/kfscn802.txt"), "its briefing");
        EXPECT_TRUE(Exists("scenarios/kfscn800.dat"));
        EXPECT_TRUE(Exists("scenarios/kfscn803.dat"));
    }
    // Again with the same start: all three slots are taken now, one question for them.
    forms::ScriptedMessageBoxes shown;
    shown.Answer(forms::BoxAnswer::Yes);
    Run();
    EXPECT_EQ(shown.Log(),
              std::vector<std::string>{"Marchwright - WinKFTRV: Scenario slots 800, 802, 803 already "
                                       "hold scenarios.\nOverwrite them?"});
    EXPECT_EQ(lines.size(), 4u);
}

TEST_F(Extract, ABattleOrCommentThatCannotBeWrittenIsALineAndTheSlotKeepsItsOldFiles) {
    ASSERT_TRUE(folder.Write("scenarios/kfscn800.dat", "an older scenario"));
    ASSERT_TRUE(folder.Write("scenarios/kfscn800.cmt", "its comment"));
    ASSERT_TRUE(folder.Write("scenarios/kfscn802.dat", "another scenario"));
    ASSERT_TRUE(folder.Write("scenarios/kfscn802.cmt", "another comment"));
    forms::ScriptedMessageBoxes shown;
    shown.Answer(forms::BoxAnswer::Yes);
    {
        testkit::FailingWrites full("kfscn800.dat");
        Run();
    }
    EXPECT_EQ(lines[1], "UNABLE to extract scenario 0");
    EXPECT_EQ(folder.Read("scenarios/kfscn800.dat"), "an older scenario");
    EXPECT_EQ(folder.Read("scenarios/kfscn800.cmt"), "its comment") << "no comment for a battle not written";
    EXPECT_EQ(lines[2], "Extracted scenario 2 SCEN 2 FROM CAMP 4 To Slot 802") << "the others go on";
    ASSERT_TRUE(folder.Write("scenarios/kfscn802.cmt", "another comment"));
    shown.Answer(forms::BoxAnswer::Yes);
    {
        testkit::FailingWrites full("kfscn802.cmt");
        Run();
    }
    EXPECT_EQ(lines[3], "UNABLE to write the comment of slot 802");
    EXPECT_EQ(folder.Read("scenarios/kfscn802.cmt"), "another comment");
}

TEST_F(Extract, SlotsStopAt999) {
    WriteCampaign(5, {{0, "First"}, {99, "Last in range"}, {100, "One past"}, {150, "Far"}});
    Run(900, {5, "005 UCAMP005.DAT"});
    EXPECT_EQ(lines, (std::vector<std::string>{"Loading file header " + Campaigns() + "ucamp005.dat",
                                               "Extracted scenario 0 First To Slot 900",
                                               "Extracted scenario 99 Last in range To Slot 999",
                                               "UNABLE to extract scenario 100: slot 1000 is past 999",
                                               "UNABLE to extract scenario 150: slot 1050 is past 999"}));
    EXPECT_FALSE(Exists("scenarios/kfscn1050.dat"));
}

TEST_F(Extract, FailuresAreLinesAndBoxes) {
    {
        forms::ScriptedMessageBoxes shown;
        Run(800, {-1, ""});
        Run(800, {6, "006  - UNUSED -"});
        EXPECT_EQ(shown.Log(),
                  std::vector<std::string>(2, "Marchwright - WinKFTRV: Please select a user campaign to "
                                              "extract scenarios from!"));
        Run(800, {6, "006 UCAMP006.DAT"}); // the list is older than the folder
        EXPECT_EQ(lines, (std::vector<std::string>{"Loading file header " + Campaigns() + "ucamp006.dat",
                                                   "File Header Load Error!"}));
        EXPECT_EQ(shown.Log().back(), "Marchwright - WinKFTRV: File Header Load Error!");
    }
    // A missing battle, and one with a PBEM password that the game's writer would wait over.
    std::filesystem::remove(folder.Path() + "/campaigns/C004s002.dat");
    SetBattle(4, 3);
    gComputerPlayer[0] = 1;
    std::snprintf(gEmail.password[1], sizeof gEmail.password[1], "y");
    ASSERT_TRUE(WriteSaveFile(kSavePbemGame, 4, 0, nullptr));
    gComputerPlayer[0] = 0;
    std::filesystem::rename(folder.Path() + "/PBEM Games/KfEml004.dat",
                            folder.Path() + "/campaigns/C004s003.dat");
    Run();
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()),
              (std::vector<std::string>{"Extracted scenario 0 Dawn at the ford To Slot 800",
                                        "UNABLE to find scenario 2", "UNABLE to extract scenario 3"}));
    EXPECT_FALSE(Exists("scenarios/kfscn803.dat"));
    EXPECT_FALSE(Exists("scenarios/kfscn803.cmt"));
}

} // namespace
