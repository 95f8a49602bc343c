// The rebuild screen in the game on the sample game folder, as the player meets it before a
// campaign battle: a core force of more than a page with damaged and lost units, the second page,
// a repair, and Continue. The frames are saved for looking at, at 640 and at 1024 pixels wide.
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
#include "game/campaign/coreupdate.h"
#include "game/campaign/gamemodes.h"
#include "game/campaign/rebuild.h"
#include "game/common/battlestate.h"
#include "game/common/gamemodes.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/forces/formations.h"
#include "game/forces/unitcreate.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "platform/winsys/scripted.h"
#include "platform/winsys/winsys.h"
#include "sampledata/generator.h"
#include "testkit/scratch.h"
#include "testkit/testkit.h"

namespace {

namespace fs = std::filesystem;
namespace sc = winsys::scripted;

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

const MenuItem* ItemLabelled(const char* label) {
    if (!MenuIsActive(&gScreenMenu)) return nullptr;
    for (const MenuItem* i = gScreenMenu.firstItem; i; i = i->next)
        if (std::strcmp(i->label, label) == 0) return i;
    return nullptr;
}
bool Has(int16_t id) {
    return MenuIsActive(&gScreenMenu) && MenuFindItem(&gScreenMenu, id) != nullptr;
}
void ClickItem(const MenuItem* item) {
    ASSERT_NE(item, nullptr);
    const int16_t* r = gPaneRects[gScreenMenu.pane];
    sc::Click(r[0] + (item->x0 + item->x1) / 2, r[1] + (item->y0 + item->y1) / 2);
}
void ClickId(int16_t id) {
    gSteps.push_back({[id] { return Has(id); }, [id] { ClickItem(MenuFindItem(&gScreenMenu, id)); }});
}
void Click(const char* label) {
    gSteps.push_back(
        {[label] { return ItemLabelled(label) != nullptr; }, [label] { ClickItem(ItemLabelled(label)); }});
}
void WaitForId(int16_t id) {
    gSteps.push_back({[id] { return Has(id); }, [] {}});
}
void Look(std::function<void()> fn) {
    gSteps.push_back({[] { return true; }, std::move(fn)});
}
void Frame(const std::string& name) {
    Look([name] { EXPECT_FALSE(testkit::SaveLastFrame(name).empty()) << name; });
}
void Screen(std::function<void()> fn) {
    gSteps.push_back({[] { return ItemLabelled("GENERATE") != nullptr; }, std::move(fn), true});
}

// A British core of 1984 after a marginal victory: the first formations of the order of battle,
// bought at the core stage until more than a page of units stands, some damaged and one lost.
void MakeCore() {
    for (int16_t side = 0; side < 2; ++side) {
        RemoveAllUnitsOfSide(side);
        RemoveAllFormationsOfSide(side);
    }
    ScenarioRecord& s = gScenario;
    s.nation[0] = 7;
    s.nation[1] = 11;
    s.month = 10;
    s.year = 84;
    s.setupDone = 1; // the campaign is under way
    s.battlesFought = 2;
    s.lastResult[0] = 1;
    gCampNum = kModeGeneratedCampaign;
    gCamp = kStageCore;
    gAllowed = 60000;
    gSpent = 0;
    for (int16_t f = 1; f < 40 && CountUnits(0) < 32; ++f) {
        PlanFormationPurchase(f, 0);
        BuyFormation(0, f);
    }
    gCamp = kStageSupport;
    s.turn = 99;
    int n = 0;
    for (int16_t i = 0; i < kUnitSlots; ++i) {
        UnitRecord& u = gUnit[i];
        if (u.inUse != 1 || u.side != 0) continue;
        if (n % 4 == 1) u.damage = uint16_t(u.cost / 3 + 1);
        if (n == 6) {
            u.status = kStatusDestroyed;
            u.damage = u.cost;
        }
        ++n;
    }
    gMoney = 400;
}

class RebuildRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = testkit::NewScratchFolder("rebuildrun_test");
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
        static int32_t before = 0;
        Click("CAMPAIGNS");
        Screen([] {
            MakeCore();
            RebuildScreen(0);
        });
        WaitForId(kRebuildContinue);
        Look([] {
            EXPECT_GT(CountUnits(0), 25);
            EXPECT_EQ(std::string(MenuFindItem(&gScreenMenu, 1)->label).substr(0, 14), "A0 Rifle Sect ");
            EXPECT_TRUE(Has(25));
            EXPECT_TRUE(Has(kRebuildNextUnits)) << "more than a page";
            EXPECT_TRUE(Has(kRebuildExpandCore));
            // 400 and the income of a marginal victory.
            EXPECT_GT(gMoney, 400 + 150);
            before = gMoney;
        });
        Frame("rebuild_" + tag);
        ClickId(2); // the second row is damaged
        WaitForId(kRebuildContinue);
        Look([] { EXPECT_LT(gMoney, before) << "the repair was paid"; });
        ClickId(kRebuildNextUnits);
        WaitForId(kRebuildFirstUnits);
        Frame("rebuild_page2_" + tag);
        ClickId(kRebuildContinue);
        Look([] { EXPECT_EQ(int(gRebuildActive), 0); });
        // The boxes of the after-battle update, over the map view.
        Look([] {
            gUnit[1].experience = 80;
            ShowExperienceGain(1);
        });
        Frame("experience_gain_" + tag);
        Look([] {
            gLeader[0].rank = 6;
            ShowLeaderChange(0, int16_t(gUnit[0].formation), kFormationCommander, kLeaderPromoted);
        });
        Frame("leader_promoted_" + tag);
        Look([] { sc::Key(winsys::VK_ESCAPE); }); // the menu draws itself again after a screen run from it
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

TEST_F(RebuildRunTest, TheRebuildScreenOfASampleCoreAt640) {
    Run(640);
}

TEST_F(RebuildRunTest, TheSameAt1024) {
    Run(1024);
}

} // namespace
