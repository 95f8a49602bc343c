#include "game/setup/editorsetup.h"
#include "game/battleui/deploymap.h"
#include "game/setup/mapsides.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/files/saveblock.h"
#include "game/forces/formations.h"
#include "game/menus/savelists.h"
#include "game/setup/newbattle.h"
#include "game/setup/purchasefixture.h"
#include "sampledata/generator.h"

namespace {

using namespace setuptest;

// The editor set-up on the sample screen shapes (its saved frame shows the real console), with the
// kit's test palette and font.
class EditorTest : public PurchaseFlow {
  protected:
    void SetUp() override {
        PurchaseFlow::SetUp();
        std::filesystem::remove(folder.Path() + "/game data/graphics/BATTLE.SHP");
        ASSERT_TRUE(sample::RunStep(folder.Path(), "battle_graphics"));
        ASSERT_TRUE(folder.Write("game data/VASKGAME.INI",
                                 std::string("[game]\nKFVPlayer0=12\nKFVPlayer1=12\nKFVScenarioMonth=6\n"
                                             "KFVScenarioYear=80\n")));
        gEditorMode = 1;
        gEditorDeployCall = [](int16_t side) { StandInLog("DeploymentMapScreen", side); };
    }
    void TearDown() override {
        gEditorMode = 0;
        gEditorDeployCall = DeploymentMapScreen;
        PurchaseFlow::TearDown();
    }
    // BUY for the player, then one rifle platoon and DONE.
    void BuyRifles(int player) {
        ClickAt(player == 0 ? 233 : 332, 350);
        ClickAt(230, 169); // INFANTRY: APC Platoon, Rifle Platoon, Rifle Company
        ClickAt(52, 55 + 14 * 1);
        ClickAt(33, 36);  // BUY
        ClickAt(130, 36); // EXIT
        ClickAt(336, 245); // DONE
    }
    void Exit() { ClickAt(440, 420); }
    // A player's pace: one key a pass.
    static void Type(const std::string& text) {
        for (char c : text) {
            sc::TypeText(std::string(1, c));
            sc::Wait(20);
        }
    }
};

TEST_F(EditorTest, ExitWritesSlot999EvenWhenNothingChanged) {
    Look([] {
        EXPECT_TRUE(Drawn(gScenario.mapSide[0] == 0 ? "PLAYER 1 (LEFT)" : "PLAYER 1 (RIGHT)"));
        EXPECT_TRUE(Drawn("MEETING ENGAGEMENT"));
        EXPECT_EQ(Label(1601), "Summer");
        EXPECT_EQ(Label(1902), "Free");
        EXPECT_EQ(Label(1903), "Swap");
        EXPECT_EQ(Label(9999), "<none>");
        // The selected player's flag button is drawn pressed.
        EXPECT_TRUE(MenuFindItem(&gScreenMenu, 1000)->state & kItemPressed);
        EXPECT_TRUE(screenkit_test::ShownInItsState(&gScreenMenu, 1000));
        EXPECT_TRUE(screenkit_test::ShownInItsState(&gScreenMenu, 1001));
        EXPECT_FALSE(testkit::SaveLastFrame("editor_setup").empty());
        ExpectGolden("editor_setup", sc::Frames().back());
    });
    sc::Wait(30);
    sc::Key(winsys::VK_ESCAPE); // does nothing
    Exit();
    ScenarioEditorSetupScreen();
    EXPECT_TRUE(!folder.Read("scenarios/kfscn999.dat").empty());
    EXPECT_EQ(folder.Read("scenarios/kfscn999.cmt").substr(0, 18), "AUTOSAVED SCENARIO");
    EXPECT_EQ(gMaxY, 200);
    EXPECT_EQ(gMapSidesLocked, 0);
    EXPECT_EQ(gScenario.keepCore, 0);
}

// The mission picture's zones are the editor's own; a click below and left of the battle setup
// screen's zones picks the first mission pair.
TEST_F(EditorTest, MissionZonesOfTheEditor) {
    Look([] {
        const int16_t zones[5][2] = {{228, 262}, {263, 296}, {297, 330}, {331, 366}, {367, 398}};
        for (int k = 0; k < 5; ++k) {
            const MenuItem* z = MenuFindItem(&gScreenMenu, int16_t(170 + k));
            ASSERT_NE(z, nullptr) << k;
            EXPECT_EQ(z->x0, zones[k][0]) << k;
            EXPECT_EQ(z->x1, zones[k][1]) << k;
            EXPECT_EQ(z->y0, 280) << k;
            EXPECT_EQ(z->y1, 310) << k;
        }
    });
    ClickAt(225, 300); // (230, 305): inside the editor's first zone only
    Look([] {
        EXPECT_EQ(gScenario.mission[0], kMissionDefend);
        EXPECT_EQ(gScenario.mission[1], kMissionAssault);
    });
    Exit();
    ScenarioEditorSetupScreen();
}

// The auto-save's message stands in its box with the sample fonts: 260 pixels, one line high.
TEST_F(EditorTest, TheAutoSaveMessageFitsItsBox) {
    UseSampleArt();
    screenkit_test::gDrawnTexts.clear();
    Exit();
    ScenarioEditorSetupScreen();
    bool shown = false;
    for (const auto& t : screenkit_test::gDrawnTexts)
        if (t.text == "Backing up Scenario to Auto-Save Slot no. 999") {
            shown = true;
            EXPECT_LE(t.width, 260);
            EXPECT_LE(t.height, 12);
        }
    EXPECT_TRUE(shown);
}

TEST_F(EditorTest, TerrainCyclesSidesSwapAndLockAndDatesWrap) {
    ClickAt(52, 340); // Summer -> Desert
    Look([] { EXPECT_EQ(Label(1600), "Desert"); });
    ClickAt(52, 340); // -> Winter
    Look([] { EXPECT_EQ(Label(1602), "Winter"); });
    ClickAt(52, 340); // -> Summer
    sc::Call([] {
        gScenario.mapSide[0] = 0;
        gScenario.mapSide[1] = 1;
    });
    ClickAt(52, 420); // Swap: locks
    Look([] {
        EXPECT_EQ(gScenario.mapSide[0], 1);
        EXPECT_EQ(gScenario.mapSide[1], 0);
        EXPECT_TRUE(Drawn("PLAYER 1 (RIGHT)"));
        EXPECT_EQ(Label(1902), "Locked");
        EXPECT_EQ(Label(1906), "Tourney");
    });
    ClickAt(52, 385); // Locked -> Free
    Look([] { EXPECT_EQ(Label(1903), "Swap"); });
    sc::Call([] { gScenario.year = 120; });
    ClickAt(563, 302); // Next Year at 2020
    Look([] { EXPECT_EQ(gScenario.year, 46); });
    sc::Call([] { gScenario.year = 50; });
    ClickAt(551, 314); // Previous Decade at 1950
    Look([] { EXPECT_EQ(gScenario.year, 120); });
    sc::Call([] { gScenario.visibility = 89; });
    ClickAt(324, 312);
    ClickAt(324, 312);
    Look([] { EXPECT_EQ(gScenario.visibility, 90); });
    Exit();
    ScenarioEditorSetupScreen();
    EXPECT_EQ(gScenario.season, kSeasonSummer);
}

TEST_F(EditorTest, DeployWithoutUnitsIsRefused) {
    ClickAt(233, 385);
    ClickAt(332, 420);
    Exit();
    ScenarioEditorSetupScreen();
    EXPECT_EQ(gStandInCalls.find("DeploymentMapScreen"), std::string::npos);
    EXPECT_EQ(gStandInCalls.find("ComputerDeploySide"), std::string::npos);
}

// Save of a scenario in which a side holds nobody, which START would refuse: the player is asked,
// saves nothing on N and saves as always on Y.
TEST_F(EditorTest, SavingAScenarioWithASideWithoutUnitsAsksFirst) {
    BuyRifles(0);
    ClickAt(132, 420); // Save
    Look([] {
        EXPECT_TRUE(Drawn("Player 2 has no units: START cannot play this scenario. Save it anyway? Y/N"));
        EXPECT_FALSE(DrawnPart("Empty")) << "no save list yet";
    });
    sc::Key('N');
    sc::Wait(30);
    ClickAt(132, 420); // Save again, and this time yes
    sc::Wait(30);
    sc::Key('Y');
    Look([] { EXPECT_TRUE(DrawnPart("Empty")) << "the save list"; });
    ClickAt(333, 70 + 14 * 3);
    Type("HALF");
    sc::Key(winsys::VK_RETURN);
    Exit();
    ScenarioEditorSetupScreen();
    EXPECT_FALSE(folder.Read("scenarios/kfscn003.dat").empty()) << "saved after the yes";
    EXPECT_EQ(folder.Read("scenarios/kfscn002.dat"), "");
}

TEST_F(EditorTest, AScenarioBuiltByScriptIsSavedAndPlayed) {
    BuyRifles(0);
    BuyRifles(1);
    ClickAt(233, 420); // AUTO player 1
    ClickAt(332, 420); // AUTO player 2
    ClickAt(440, 350); // NAME
    sc::Wait(30);
    Type("HILL 203");
    sc::Key(winsys::VK_RETURN);
    ClickAt(52, 385); // lock the map sides
    Look([] {
        EXPECT_EQ(std::string(gScenario.locationName), "HILL 203");
        EXPECT_EQ(CountUnits(0), 4);
        EXPECT_EQ(CountUnits(1), 4);
        EXPECT_EQ(gMapSidesLocked, 1);
    });
    ClickAt(132, 420); // Save
    ClickAt(333, 70 + 14 * 2);
    Type("HILL");
    sc::Key(winsys::VK_RETURN);
    ClickAt(52, 420); // Tourney
    SaveInRow(4);
    // The organiser sets player 2's initial password, then continues.
    ClickAt(270, 178);
    Type("p2init");
    sc::Key(winsys::VK_RETURN);
    ClickAt(270, 288);
    Exit();
    ScenarioEditorSetupScreen();
    EXPECT_NE(gStandInCalls.find("ComputerDeploySide(0) DeploymentMapScreen(0)"), std::string::npos) << gStandInCalls;
    EXPECT_NE(gStandInCalls.find("ComputerDeploySide(1) DeploymentMapScreen(1)"), std::string::npos);
    EXPECT_TRUE(!folder.Read("scenarios/kfscn002.dat").empty());
    EXPECT_TRUE(!folder.Read("scenarios/kfscn999.dat").empty());
    EXPECT_FALSE(folder.Read("Tournaments/KfTScn004.dat").empty());
    EXPECT_EQ(gEmail.password[1][0], 0) << "player 2's password went with the tournament file only";
    EXPECT_EQ(folder.Read("scenarios/kfscn002.cmt").substr(0, 4), "HILL");

    // Loaded from the scenario list as the opening menu does, and played by the computer.
    gEditorMode = 0;
    ForgetTheGame();
    ASSERT_TRUE(LoadScenarioSlot(999));
    EXPECT_EQ(std::string(gScenario.locationName), "HILL 203");
    EXPECT_EQ(gScenario.phase, 3);
    EXPECT_EQ(gScenario.keepCore, 1);
    EXPECT_EQ(CountUnits(0), 4);
    EXPECT_EQ(CountUnits(1), 4);
    gCompSide = 3;
    gCompBuy[0] = gCompBuy[1] = 1;
    gCompDeploy[0] = gCompDeploy[1] = 1;
    gStandInCalls.clear();
    ContinueReport();
    PlayNewBattle();
    EXPECT_GT(gScenario.turn, 0) << "the battle was played: " << gStandInCalls;
    EXPECT_EQ(gStandInCalls.find("BuyForceFromPickLists"), std::string::npos) << "the forces come with the scenario";
}

} // namespace
