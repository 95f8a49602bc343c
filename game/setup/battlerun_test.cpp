// A single battle from the opening menu on the sample game folder, as a player starts it: BATTLE,
// the setup screen driven by clicks, the location and its summary, a generated map, the purchases,
// the deployment and the battle loop to the battle report, and back to the opening menu's EXIT.
// The frames along the way are saved for looking at.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "game/ai/computerturn.h"
#include "game/app/app.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/forces/unitcreate.h"
#include "game/map/mapdraw.h"
#include "game/map/mapview.h"
#include "game/map/overview.h"
#include "game/setup/battleloc.h"
#include "game/setup/locationpicker.h"
#include "game/setup/locationtable.h"
#include "game/setup/newbattle.h"
#include "game/setup/purchase.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/screenloop.h"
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
    int32_t ox = 0, oy = 0;
    GetCentringOffset(ox, oy);
    sc::Click(ox + (item->x0 + item->x1) / 2, oy + (item->y0 + item->y1) / 2);
}

// Clicks the menu item of the id, or at a point of the centred layout.
void ClickId(int16_t id) {
    if (const MenuItem* i = MenuFindItem(&gScreenMenu, id)) ClickItem(i);
}
void ClickAt(int x, int y) {
    int32_t ox = 0, oy = 0;
    GetCentringOffset(ox, oy);
    sc::Click(ox + x, oy + y);
}

void BuyFormations(int16_t side, std::initializer_list<int16_t> formations) {
    for (int16_t f : formations)
        if (PlanFormationPurchase(f, side) > 0) BuyFormation(side, f);
}

std::string gLog, gTag;
bool gMapShown = false;

// The stood-in purchases buy a few formations of the side's nation; the human purchase also shows
// the generated map, before anyone is deployed on it.
void OnStandIn(const char* name, int side) {
    gLog += std::string(name) + " ";
    if (std::string(name) == "PurchaseScreen") {
        BuyFormations(int16_t(side), {2, 3, 4});
        ApplyScreenSize();
        DrawTiledBackground(0);
        CentreViewOnHex(int16_t(gMaxX / 2), int16_t(gMaxY / 2), false, 2);
        DrawMapView(false, 2);
        DrawOverviewMap(2, false);
        RefreshScreenForPane(5);
        EXPECT_FALSE(testkit::SaveLastFrame("battle_generated_map_" + gTag).empty());
        gMapShown = true;
    }
    if (std::string(name) == "BuyForceFromPickLists") BuyFormations(int16_t(side), {2, 3, 4});
}

class BattleRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = testkit::NewScratchFolder("battlerun_test");
        sample::RunAllSteps(dir_.string());
        old_ = fs::current_path();
        fs::current_path(dir_);
        winsys::SelectBackend(winsys::Backend::Scripted);
        sc::Reset();
        sc::SetMetrics(1920, 1050, 4, 1920, 1080);
        sc::SetWatchdog(60000);
    }
    void TearDown() override {
        gStandInHook = nullptr;
        gPurchaseScreenCall = PurchaseScreen;
        fs::current_path(old_);
        testkit::RemoveScratchFolder(dir_);
        sc::Reset();
    }
    void Run(int width, const std::string& tag) {
        {
            const fs::path ini = dir_ / "game data" / "VASKGAME.INI";
            std::ifstream in(ini);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const size_t at = text.find("ScreenWidth=640");
            ASSERT_NE(at, std::string::npos) << "the sample settings name the screen width";
            text.replace(at, 15, "ScreenWidth=" + std::to_string(width));
            std::ofstream(ini) << text;
        }
        gLog.clear();
        gTag = tag;
        gMapShown = false;
        gStandInHook = OnStandIn;
        // The human purchase as a player who buys three formations and ends with DONE.
        gPurchaseScreenCall = [](int16_t side) {
            OnStandIn("PurchaseScreen", side);
            return true;
        };

        // The player's steps, one after another: each step's clicks are queued before the next step.
        using Step = std::function<void()>;
        const std::vector<Step> steps = {
            [] { ClickItem(ItemLabelled("BATTLE")); },
            [] {
                EXPECT_NE(ItemLabelled("CONTINUE"), nullptr) << "the setup screen is up";
                EXPECT_FALSE(testkit::SaveLastFrame("battle_setup_entry_" + gTag).empty());
                ClickId(1001); // player 2's flag: the grid now sets player 2
            },
            [] { ClickId(2); },        // Germany
            [] { ClickAt(385, 280); }, // player 1 assaults player 2
            [] { ClickId(1902); },     // water: WIDE RIVER (N to S)
            [] { ClickId(1902); },     // BEACH
            [] { ClickAt(240, 360); }, // player 1 played by the computer
            [] { ClickId(1900); },     // visibility + 1
            [] {
                EXPECT_EQ(gScenario.nation[1], 44);
                EXPECT_EQ(gScenario.mission[0], kMissionAssault);
                EXPECT_EQ(gWaterChoice, 2);
                EXPECT_EQ(gCompSide, 3);
                EXPECT_FALSE(testkit::SaveLastFrame("battle_setup_" + gTag).empty());
                ClickId(199); // CONTINUE
            },
            [] { EXPECT_FALSE(testkit::SaveLastFrame("battle_summary_" + gTag).empty()); },
        };
        const uint32_t waits[] = {50, 100, 30, 30, 30, 30, 30, 30, 60, 1500};
        // After the steps, a poll: the report's Continue, the outcome text's button, the menu's EXIT;
        // it gives up (closing the window) when the game never gets there.
        static int polls;
        static bool reported;
        polls = 0;
        reported = false;
        static std::function<void(size_t)> next;
        next = [steps, waits](size_t k) {
            if (k < steps.size()) {
                steps[k]();
                sc::Wait(k + 1 < steps.size() ? waits[k + 1] : 3000);
                sc::Call([k] { next(k + 1); });
                return;
            }
            if (++polls > 5000) {
                ADD_FAILURE() << "the run never came back to the opening menu";
                testkit::AbandonRun("the run never came back to the opening menu");
            }
            if (const MenuItem* q = ItemLabelled("QUIT DEPLOY")) {
                // A human side's deploy phase menu: its units stay on their start edge.
                EXPECT_FALSE(testkit::SaveLastFrame("battle_deploy_" + gTag).empty());
                ClickItem(q);
            } else if (const MenuItem* v = ItemLabelled("View Map")) {
                if (!reported) {
                    EXPECT_FALSE(testkit::SaveLastFrame("battle_report_" + gTag).empty());
                    EXPECT_GT(gScenario.turn, 1) << "the battle was played";
                    EXPECT_LT(gScenario.location, kLocationRowCount);
                    EXPECT_NE(gScenario.locationName[0], 0);
                    EXPECT_EQ(gBeach, 1) << "the water chosen on the setup screen";
                }
                reported = true;
                const MenuItem* c = MenuFindItem(&gScreenMenu, 9999);
                ClickItem(c ? c : v);
            } else if (reported && ItemLabelled("EXIT") && ItemLabelled("BATTLE")) {
                ClickItem(ItemLabelled("EXIT"));
                return;
            } else if (reported) {
                for (const char* b : {"Go On", "Go on", "Continue"}) {
                    if (const MenuItem* i = ItemLabelled(b)) ClickItem(i);
                }
            }
            sc::Wait(200);
            sc::Call([k] { next(k); });
        };
        sc::Wait(waits[0]);
        sc::Call([] { next(0); });

        const int32_t callsBefore = gComputerTurnCalls;
        EXPECT_EQ(WinMain(), 0);
        EXPECT_EQ(GameExitCode(), 0);
        next = nullptr;
        EXPECT_TRUE(gMapShown) << gLog;
        EXPECT_TRUE(reported) << gLog;
        EXPECT_NE(gLog.find("PurchaseScreen"), std::string::npos) << gLog;
        EXPECT_GT(gComputerTurnCalls, callsBefore) << "the battle loop ran: " << gLog;
    }
    fs::path dir_, old_;
};

TEST_F(BattleRunTest, FromTheOpeningMenuThroughTheSetupScreenToTheBattleReportAt640) {
    Run(640, "640");
}

TEST_F(BattleRunTest, TheSameAt1024) {
    Run(1024, "1024");
}

} // namespace
