// The campaign screens in the game on the sample game folder, as a player meets them: CAMPAIGNS,
// GENERATE, the set-up screen to CONTINUE and the purchase of the core force, the campaign list with the
// sample user campaign and its START to the first briefing and its Exit, then the special battle screen
// and the final summary of that campaign. The frames along the way are saved for looking at, at 640 and
// at 1024 pixels wide.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "game/app/app.h"
#include "game/campaign/campaigndates.h"
#include "game/campaign/gamemodes.h"
#include "game/campaign/specialbattle.h"
#include "game/campaign/summary.h"
#include "game/campaign/usercampaign.h"
#include "game/common/battlestate.h"
#include "game/common/gamemodes.h"
#include "game/common/scenario.h"
#include "game/menus/openingmenu.h"
#include "game/setup/setupstate.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "platform/winsys/scripted.h"
#include "platform/winsys/winsys.h"
#include "sampledata/generator.h"
#include "testkit/calllog.h"
#include "testkit/scratch.h"
#include "testkit/testkit.h"

namespace {

namespace fs = std::filesystem;
namespace sc = winsys::scripted;

const MenuItem* ItemLabelled(const char* label) {
    if (!MenuIsActive(&gScreenMenu)) return nullptr;
    for (const MenuItem* i = gScreenMenu.firstItem; i; i = i->next)
        if (std::strcmp(i->label, label) == 0) return i;
    return nullptr;
}

void ClickItem(const MenuItem* item) {
    ASSERT_NE(item, nullptr);
    const int16_t* r = gPaneRects[gScreenMenu.pane];
    sc::Click(r[0] + (item->x0 + item->x1) / 2, r[1] + (item->y0 + item->y1) / 2);
}

// One step of the player: it waits until ready, then acts. A step that runs a screen of its own
// queues the next step first, so the steps go on inside that screen.
struct Step {
    std::function<bool()> ready;
    std::function<void()> act;
    bool opensScreen = false;
};
std::vector<Step> gSteps;
size_t gNext = 0;
int gPolls = 0;

void Poll() {
    if (gNext >= gSteps.size()) return;
    if (++gPolls > 4000) {
        ADD_FAILURE() << "step " << gNext << " never became ready";
        testkit::AbandonRun("a step never became ready");
    }
    const Step s = gSteps[gNext];
    if (!s.ready()) {
        sc::Wait(50);
        sc::Call(Poll);
        return;
    }
    ++gNext;
    if (s.opensScreen) {
        sc::Wait(50);
        sc::Call(Poll);
        s.act();
        return;
    }
    s.act();
    sc::Wait(50);
    sc::Call(Poll);
}

void Click(const char* label) {
    gSteps.push_back(
        {[label] { return ItemLabelled(label) != nullptr; }, [label] { ClickItem(ItemLabelled(label)); }});
}
void ClickId(int16_t id) {
    gSteps.push_back(
        {[id] { return MenuIsActive(&gScreenMenu) && MenuFindItem(&gScreenMenu, id) != nullptr; },
         [id] { ClickItem(MenuFindItem(&gScreenMenu, id)); }});
}
void WaitForId(int16_t id) {
    gSteps.push_back(
        {[id] { return MenuIsActive(&gScreenMenu) && MenuFindItem(&gScreenMenu, id) != nullptr; }, [] {}});
}
void WaitFor(const char* label) {
    gSteps.push_back({[label] { return ItemLabelled(label) != nullptr; }, [] {}});
}
void Look(std::function<void()> fn) {
    gSteps.push_back({[] { return true; }, std::move(fn)});
}
void Frame(const std::string& name) {
    Look([name] { EXPECT_FALSE(testkit::SaveLastFrame(name).empty()) << name; });
}
void Key(int key) {
    Look([key] { sc::Key(key); });
}
void Screen(std::function<void()> fn) {
    gSteps.push_back({[] { return ItemLabelled("GENERATE") != nullptr; }, std::move(fn), true});
}

class CampaignRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = testkit::NewScratchFolder("campaignrun_test");
        sample::RunAllSteps(dir_.string());
        old_ = fs::current_path();
        fs::current_path(dir_);
        winsys::SelectBackend(winsys::Backend::Scripted);
        sc::Reset();
        sc::SetMetrics(1920, 1050, 4, 1920, 1080);
        sc::SetWatchdog(60000);
        gSteps.clear();
        gNext = 0;
        gPolls = 0;
    }
    void TearDown() override {
        fs::current_path(old_);
        testkit::RemoveScratchFolder(dir_);
        sc::Reset();
    }
    void Run(int width) {
        {
            const fs::path ini = dir_ / "game data" / "VASKGAME.INI";
            std::ifstream in(ini);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const size_t at = text.find("ScreenWidth=640");
            ASSERT_NE(at, std::string::npos) << "the sample settings name the screen width";
            text.replace(at, 15, "ScreenWidth=" + std::to_string(width));
            std::ofstream(ini) << text;
        }
        const std::string tag = std::to_string(width);
        Click("CAMPAIGNS");
        Look([] {
            EXPECT_NE(ItemLabelled("The Varn Corridor"), nullptr) << "the sample campaign in the list";
        });
        Click("GENERATE");
        WaitForId(199);
        Frame("campaign_setup_entry_" + tag);
        Look([] {
            EXPECT_EQ(gScreenWidth, gBaseWidth);
            EXPECT_EQ(gCampaignPlayerNation[0], 11);
        });
        ClickId(1001); // player 2's flag
        ClickId(2);    // Germany
        ClickId(400);  // Hard
        ClickId(302);  // 20 battles
        ClickId(2000); // Plains
        ClickId(kEndNextDecade);
        Frame("campaign_setup_" + tag);
        ClickId(199);
        // The first battle's location, then the purchase of the core force.
        WaitFor("DONE");
        Look([] {
            EXPECT_EQ(int(gScenario.campaignNations[1]), 44);
            EXPECT_EQ(int(gScenario.battlesPlanned), 20);
            EXPECT_EQ(int(gScenario.campaignFlag), 1);
            EXPECT_EQ(int(gScenario.endYear), 86);
            EXPECT_EQ(int(gScenario.dateStep), (10 * 12 + 5) * 100 / 20);
            EXPECT_EQ(int(gScenario.nation[0]), 11);
            const int opponent = gScenario.nation[1];
            EXPECT_TRUE(opponent == 44 || opponent == gScenario.campaignNations[2] ||
                        opponent == gScenario.campaignNations[3])
                << opponent;
            EXPECT_EQ(int(gCorePurchase), 1);
            EXPECT_EQ(int(gAirControl[0]) + int(gAirControl[1]), 0) << "no air sorties for the core";
            EXPECT_EQ(int(gScenario.mission[0]), kMissionAdvance);
            EXPECT_EQ(int(gScenario.mission[1]), kMissionAdvance);
            // The default preferences hold battle points, which replace the opening roll.
            EXPECT_EQ(int(gAllowed), 10000);
            EXPECT_EQ(ItemLabelled("ALLIES"), nullptr) << "no allies for the core";
        });
        Frame("campaign_core_purchase_" + tag);
        Click("EXIT"); // the purchase cancelled: back to the opening menu
        Click("The Varn Corridor");
        Frame("campaign_list_" + tag);
        Click("START");
        WaitFor("Start");
        Look([] {
            EXPECT_EQ(int(gCampNum), kModeUserCampaign) << "the record was read and passed its check";
        });
        Frame("campaign_user_briefing_" + tag);
        Click("Exit");
        // Screens the drivers will open, run from the menu; the steps after each go on inside it.
        Screen([] { EXPECT_EQ(SpecialBattleScreen(2), 2); });
        WaitFor("Don't attack");
        Frame("special_battle_" + tag);
        Click("Don't attack");
        Key(winsys::VK_ESCAPE); // the menu draws itself again after a screen run from it
        Screen([] {
            ReadUserCampaignFile(0);
            gCampNum = kModeUserCampaign;
            ScenarioRecord& s = gScenario;
            s.decisiveVictories[0] = 1;
            s.marginalVictories[0] = 1;
            s.draws[0] = 1;
            s.battlesFought = 3;
            s.lastResult[0] = 2;
            CampaignSummaryScreen(true);
        });
        WaitFor("CONTINUE");
        Look([] { EXPECT_EQ(CampaignScore(), 6); });
        Frame("campaign_summary_final_" + tag);
        Click("CONTINUE");
        Key(winsys::VK_ESCAPE);
        Click("CANCEL");
        Click("EXIT");

        sc::Wait(100);
        sc::Call(Poll);
        EXPECT_EQ(WinMain(), 0);
        EXPECT_EQ(GameExitCode(), 0);
        EXPECT_EQ(gNext, gSteps.size()) << "the run ended before its steps";
    }
    fs::path dir_, old_;
};

TEST_F(CampaignRunTest, TheCampaignScreensFromTheOpeningMenuAt640) {
    Run(640);
}

TEST_F(CampaignRunTest, TheSameAt1024) {
    Run(1024);
}

} // namespace
