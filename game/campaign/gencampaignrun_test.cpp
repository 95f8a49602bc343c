// A generated campaign of two battles played from the opening menu to its final summary through the
// real screens, by script as a player would: CAMPAIGNS, GENERATE, the set-up screen with its
// preferences, the core purchase, each battle's support purchase, the deployment, the orders map and the
// computer's turns, the battle report, the save list, the core update boxes, the running summary, the
// rebuild screen before the second battle, and the final summary, then back to the opening menu's EXIT.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "game/app/app.h"
#include "game/app/gamefolder_fixture.h"
#include "game/app/menuitems_fixture.h"
#include "game/campaign/gamemodes.h"
#include "game/campaign/rebuild.h"
#include "game/campaign/summary.h"
#include "game/common/battlestate.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/setup/setupstate.h"
#include "game/shell/text.h"
#include "platform/winsys/scripted.h"
#include "platform/winsys/winsys.h"
#include "testkit/samplerun_fixture.h"
#include "testkit/testkit.h"

namespace {

namespace fs = std::filesystem;
namespace sc = winsys::scripted;
using menuitems::Click;
using menuitems::Item;
using menuitems::Labelled;

// The set-up screen's buttons.
constexpr int16_t kSetupPreferences = 197, kSetupContinue = 199, kBattlesDown = 301, kFirstPlayerFlag = 1000;
// The preferences screen's step buttons: decrease is the item's number plus 101, a switch plus 1.
constexpr int16_t kMapWidthDown = 33 + 101, kMapHeightDown = 41 + 101, kPointsDown = 36 + 101,
                  kAnimationSwitch = 6 + 1;

struct Road {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    bool listOpen = false, generated = false, finished = false, backAtMenu = false;
    std::vector<int16_t> setupClicks; // the set-up screen's clicks, then its CONTINUE
    size_t setupStep = 0;
    std::vector<int16_t> prefClicks; // the preferences screen's clicks, -1 its EXIT
    size_t prefStep = 0;
    int setupBattles = -1; // the battles the set-up screen left in the record
    int setupDateStep = -1;
    int purchases = 0, corePurchases = 0, deploys = 0, deployMaps = 0, orderTurns = 0, reports = 0,
        saveLists = 0, outcomes = 0, attacksDeclined = 0, specialNotices = 0, rebuilds = 0, summaries = 0,
        finalSummaries = 0, improvements = 0;
    int orderTurn = -1, tries = 0;
    std::vector<int> enemyAtFirstTurn; // side 1's units at the first orders of each battle
    bool asked = false;
    bool boughtHere = false, bought = false;
    int unitsBeforeBuy = 0, coreUnits = 0;
    std::vector<int> reportTurns;  // the turn of each battle report
    std::vector<int> reportMonths; // the campaign month of each
    int battlesAtEnd = -1, scoreAtEnd = -1;
    std::set<std::string> framesSaved;
};
Road gRoad;
std::vector<std::string> gTexts;

// The texts drawn, caught by a hook that hands every text on to the hook it found: the recorder puts
// in its own to keep a turn's texts for the replay.
TextDrawHook gFoundHook = nullptr;
void CatchText(gfx::Pane* pane, int16_t x, int16_t y, const uint8_t* map, const char* text) {
    if (text && std::string(text).find("improves") != std::string::npos) ++gRoad.improvements;
    if (text && gTexts.size() < 4000) gTexts.push_back(text);
    if (gFoundHook) gFoundHook(pane, x, y, map, text);
}
void CatchTexts() {
    if (gTextDrawHook == CatchText) return;
    gFoundHook = gTextDrawHook;
    gTextDrawHook = CatchText;
}
bool Shown(const std::string& part) {
    for (const std::string& t : gTexts)
        if (t.find(part) != std::string::npos) return true;
    return false;
}

void FrameOnce(const std::string& name) {
    if (!gRoad.framesSaved.insert(name).second) return;
    EXPECT_FALSE(testkit::SaveLastFrame("gencampaign_" + name).empty()) << name;
}

int SideUnits(int16_t side) {
    int n = 0;
    for (int u = 0; u < gUnitCount && u < kUnitSlots; ++u)
        if (gUnit[u].inUse == 1 && gUnit[u].side == side) ++n;
    return n;
}

void Next(uint32_t ms);

void Poll() {
    Road& r = gRoad;
    if (std::chrono::steady_clock::now() - r.start > std::chrono::seconds(150)) {
        std::string labels;
        if (gScreenMenu.slot >= 0 && MenuIsActive(&gScreenMenu))
            for (const MenuItem* i = gScreenMenu.firstItem; i; i = i->next)
                labels += std::to_string(i->id) + ":" + i->label + " ";
        ADD_FAILURE() << "the campaign never came back to the opening menu; the screen offers " << labels
                      << " phase " << int(gScenario.phase) << " turn " << int(gScenario.turn);
        testkit::SaveLastFrame("gencampaign_stuck");
        testkit::AbandonRun("the campaign never came back to the opening menu");
    }
    uint32_t wait = 40;
    CatchTexts();
    const bool setupScreen = Item(kSetupContinue) && Item(kBattlesDown) && Item(kFirstPlayerFlag);
    if (Labelled("BATTLE") && Labelled("EXIT") && Labelled("CAMPAIGNS")) {
        if (r.finished) {
            r.backAtMenu = true;
            Click(Labelled("EXIT"));
            return;
        }
        if (!r.listOpen) {
            r.listOpen = true;
            Click(Labelled("CAMPAIGNS"));
        }
    } else if (Labelled("GENERATE") && Labelled("CANCEL")) {
        if (r.finished) {
            Click(Labelled("CANCEL"));
        } else if (!r.generated) {
            r.generated = true;
            Click(Labelled("GENERATE"));
        }
    } else if (setupScreen) {
        if (r.setupClicks.empty()) {
            FrameOnce("setup_entry");
            // The preferences first (a small map, few points, no animation), then the fewest
            // battles the screen offers, down from its ten.
            r.setupClicks.push_back(kSetupPreferences);
            for (int i = 0; i < 6; ++i)
                r.setupClicks.push_back(kBattlesDown);
            r.setupClicks.push_back(kSetupContinue);
        }
        if (r.setupStep < r.setupClicks.size()) {
            const int16_t id = r.setupClicks[r.setupStep++];
            if (id == kSetupContinue) FrameOnce("setup");
            Click(Item(id));
            wait = 60;
        }
    } else if (Labelled("EXIT") && Item(kMapWidthDown) && Item(kPointsDown)) {
        if (r.prefClicks.empty()) {
            FrameOnce("preferences");
            for (int i = 0; i < 6; ++i)
                r.prefClicks.push_back(kMapWidthDown);
            for (int i = 0; i < 4; ++i)
                r.prefClicks.push_back(kMapHeightDown);
            for (int i = 0; i < 34; ++i)
                r.prefClicks.push_back(kPointsDown);
            r.prefClicks.push_back(kAnimationSwitch);
            r.prefClicks.push_back(-1);
        }
        if (r.prefStep < r.prefClicks.size()) {
            const int16_t id = r.prefClicks[r.prefStep++];
            Click(id < 0 ? Labelled("EXIT") : Item(id));
        }
    } else if (Labelled("BUY") && Labelled("EXIT") && !Labelled("DONE")) {
        // A formation of the core, bought on its own screen.
        if (!r.boughtHere) {
            FrameOnce("core_formation");
            r.unitsBeforeBuy = SideUnits(0);
            r.boughtHere = true;
            Click(Labelled("BUY"));
        } else {
            EXPECT_GT(SideUnits(0), r.unitsBeforeBuy) << "BUY bought the formation's units";
            r.bought = true;
            Click(Labelled("EXIT"));
        }
    } else if (Labelled("DONE") && Labelled("ARMOUR")) {
        if (gCorePurchase == 1) {
            if (r.corePurchases++ == 0) {
                FrameOnce("core_purchase");
                r.setupBattles = gScenario.battlesPlanned;
                r.setupDateStep = gScenario.dateStep;
                // The set-up screen offers five battles at the least: the plan is cut to two here,
                // before the first battle is built.
                gScenario.battlesPlanned = 2;
            }
            const MenuItem* armour = Labelled("ARMOUR");
            if (!r.bought && !(armour->state & kItemPressed)) {
                Click(armour);
            } else if (!r.bought && !r.boughtHere && Item(2)) {
                Click(Item(2));
            } else {
                r.coreUnits = SideUnits(0);
                Click(Labelled("DONE"));
            }
        } else {
            FrameOnce("support_purchase_" + std::to_string(r.purchases));
            ++r.purchases;
            Click(Labelled("DONE"));
        }
    } else if (Item(kRebuildContinue) && Item(kRebuildFixAll)) {
        FrameOnce("rebuild");
        ++r.rebuilds;
        Click(Item(kRebuildContinue));
    } else if (Labelled("HUMAN DEPLOY") && Labelled("QUIT DEPLOY")) {
        // The first battle's deployment map is looked at; the line-up stands as it is.
        if (r.deploys == 0 && r.deployMaps == 0) {
            Click(Labelled("HUMAN DEPLOY"));
        } else {
            FrameOnce("deploy_" + std::to_string(r.deploys));
            ++r.deploys;
            Click(Labelled("QUIT DEPLOY"));
        }
    } else if (Item(810) && Item(215) && Item(21)) {
        FrameOnce("deploy_map");
        ++r.deployMaps;
        Click(Item(21));
    } else if (Labelled("START TURN")) {
        Click(Labelled("START TURN"));
    } else if (Item(219) && Item(26) && Item(786)) {
        // The end of the turn: the button, then y at its question, each again until the turn is over.
        const int turn = r.reports * 100 + gScenario.turn;
        if (turn != r.orderTurn) {
            r.orderTurn = turn;
            r.asked = false;
            r.tries = 0;
            ++r.orderTurns;
            // The opponent the computer bought, at the battle's first orders.
            if (gScenario.turn == 1) r.enemyAtFirstTurn.push_back(SideUnits(1));
        }
        if (Shown("Do you want to end your turn now? Y/N")) {
            r.asked = true;
            r.tries = 0;
            gTexts.clear();
        }
        if (r.tries++ % 25 == 0) {
            if (r.asked) {
                r.asked = false;
                sc::Char('y');
            } else {
                FrameOnce("orders_" + std::to_string(r.reports));
                gTexts.clear();
                Click(Item(26));
            }
        }
    } else if (Labelled("View Map") && Labelled("Continue") && Labelled("Player 1")) {
        FrameOnce("report_" + std::to_string(r.reports));
        ++r.reports;
        r.reportTurns.push_back(gScenario.turn);
        r.reportMonths.push_back(gScenario.month);
        Click(Labelled("Continue"));
    } else if (Item(1) && Labelled("CONTINUE") && !Labelled("PREFERENCES")) {
        if (Shown("THE CAMPAIGN IS FINISHED !!")) {
            FrameOnce("summary_final");
            ++r.finalSummaries;
            r.finished = true;
            r.battlesAtEnd = gScenario.battlesFought;
            r.scoreAtEnd = CampaignScore();
        } else {
            FrameOnce("summary_" + std::to_string(r.summaries));
        }
        ++r.summaries;
        gTexts.clear();
        Click(Labelled("CONTINUE"));
    } else if (Labelled("Don't attack")) {
        // A chance to attack at once is let go: the force rests and refits first.
        FrameOnce("special_battle");
        ++r.attacksDeclined;
        Click(Labelled("Don't attack"));
    } else if (Item(1) && Labelled("Continue") && !Labelled("View Map")) {
        FrameOnce("special_battle_notice");
        ++r.specialNotices;
        Click(Item(1));
    } else if (Item(3) && Labelled("Go On")) {
        FrameOnce("outcome_" + std::to_string(r.outcomes));
        ++r.outcomes;
        Click(Item(3));
    } else if (Labelled("EXIT") && (Labelled("NEXT") || Labelled("PREVIOUS"))) {
        FrameOnce("savelist");
        ++r.saveLists;
        Click(Labelled("EXIT"));
    } else if (r.improvements > 0) {
        FrameOnce("core_update");
    }
    Next(wait);
}

void Next(uint32_t ms) {
    sc::Wait(ms);
    sc::Call(Poll);
}

class GeneratedCampaignRun : public testkit::SampleFolderRun {
  protected:
    GeneratedCampaignRun() : SampleFolderRun("gencampaignrun_test", 180000) {}
    void SetUp() override {
        SampleFolderRun::SetUp();
        gTextDrawHook = nullptr;
        gFoundHook = nullptr;
        CatchTexts();
    }
    void TearDown() override {
        gFoundHook = nullptr;
        SampleFolderRun::TearDown();
    }
};

TEST_F(GeneratedCampaignRun, TwoBattlesFromTheOpeningMenuToTheFinalSummary) {
    gRoad = Road{};
    gTexts.clear();
    Next(100);
    EXPECT_EQ(WinMain(), 0);
    EXPECT_EQ(GameExitCode(), 0);
    const Road& r = gRoad;
    // The set-up screen's fewest battles, over its default months of April to September 1976.
    EXPECT_EQ(r.setupBattles, 5);
    // Every battle is fought against a force, whichever of the default opponents was drawn.
    EXPECT_FALSE(r.enemyAtFirstTurn.empty());
    for (int units : r.enemyAtFirstTurn)
        EXPECT_GT(units, 1);
    EXPECT_EQ(r.setupDateStep, 5 * 100 / 5);
    EXPECT_GE(r.corePurchases, 1);
    EXPECT_TRUE(r.bought) << "a formation bought for the core";
    EXPECT_GT(r.coreUnits, 1) << "the core holds the formation's units besides the force HQ";
    EXPECT_EQ(r.purchases, 2) << "a support purchase before each battle";
    EXPECT_EQ(r.deployMaps, 1);
    EXPECT_EQ(r.deploys, 2);
    EXPECT_EQ(r.reports, 2);
    EXPECT_EQ(r.outcomes, 2) << "the outcome's text after each report";
    EXPECT_EQ(r.saveLists, 2) << "the save offered after each battle";
    // The rebuild before the second battle only, which a special battle without refit skips.
    EXPECT_EQ(r.rebuilds, r.specialNotices == 0 ? 1 : 0);
    EXPECT_EQ(r.finalSummaries, 1);
    EXPECT_TRUE(r.finished);
    EXPECT_TRUE(r.backAtMenu);
    EXPECT_EQ(r.battlesAtEnd, 2);
    ASSERT_EQ(r.reportMonths.size(), 2u);
    // A month a battle: the first in April, the second in May.
    EXPECT_EQ(r.reportMonths[0], 4);
    EXPECT_EQ(r.reportMonths[1], 5);
    for (int t : r.reportTurns)
        EXPECT_GT(t, 1) << "each battle ran its turns";
    std::printf("%.1f s, turns %d and %d, %d summaries, %d core improvements, %d attacks declined, %d "
                "special notices, score %d\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - r.start).count(),
                r.reportTurns[0], r.reportTurns[1], r.summaries, r.improvements, r.attacksDeclined,
                r.specialNotices, r.scoreAtEnd);
}

} // namespace
