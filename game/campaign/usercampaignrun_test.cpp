// The sample user campaign played from the opening menu to its verdict through the real screens, by
// script as a player would: the campaign list, a look at the campaign in the editor, START, each node's
// briefing, the opening and support purchases, the rebuild screen, the deployment, the orders, the battle
// report, the outcome text, the save list, the summaries, and back to the opening menu's EXIT.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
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
#include "game/campaign/usercampaign.h"
#include "game/campaign/usereditor.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/menus/openingmenu.h"
#include "game/shell/text.h"
#include "platform/winsys/scripted.h"
#include "platform/winsys/winsys.h"
#include "testkit/resumerun_fixture.h"
#include "testkit/samplerun_fixture.h"
#include "testkit/testkit.h"

namespace {

namespace fs = std::filesystem;
namespace sc = winsys::scripted;
using menuitems::Click;
using menuitems::Item;
using menuitems::Labelled;

struct Road {
    bool started = false, edited = false, editorSeen = false, listOpen = false, picked = false,
         finished = false, backAtMenu = false;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    int polls = 0;
    // The orders map: the turn last seen there, and whether the end of the turn has been asked for.
    int ordersTurn = -1, askTries = 0;
    bool asked = false;
    // Units of each side on the map at the first orders of the first battle.
    int firstBattleUnits[2] = {-1, -1};
    int briefings = 0, outcomes = 0, purchases = 0, rebuilds = 0, deploys = 0, orderTurns = 0, reports = 0,
        saveLists = 0, summaries = 0;
    std::vector<int> nodesPlayed; // the node of each battle report
    std::vector<int> results;     // side 0's result of each
    std::string verdict;
    int finalScore = -1;
    std::set<std::string> framesSaved;
    // The save-and-resume run: the first run stops at the second orders turn, noting the turn and
    // the units each side has on the map; the second resumes the save from SAVED GAMES.
    bool stopAtSecondOrders = false;
    const char* noteFile = "";
};
Road gRoad;
std::vector<std::string> gTexts;

void CatchText(gfx::Pane*, int16_t, int16_t, const uint8_t*, const char* text) {
    if (text && gTexts.size() < 4000) gTexts.push_back(text);
}
bool Shown(const std::string& part) {
    for (const std::string& t : gTexts)
        if (t.find(part) != std::string::npos) return true;
    return false;
}

// The first frame of each screen is kept for looking at.
void FrameOnce(const std::string& name) {
    if (!gRoad.framesSaved.insert(name).second) return;
    EXPECT_FALSE(testkit::SaveLastFrame("usercampaign_" + name).empty()) << name;
}

void Next(uint32_t ms);

void Poll() {
    Road& r = gRoad;
    ++r.polls;
    if (std::chrono::steady_clock::now() - r.start > std::chrono::seconds(420)) {
        std::string labels;
        if (gScreenMenu.slot >= 0 && MenuIsActive(&gScreenMenu))
            for (const MenuItem* i = gScreenMenu.firstItem; i; i = i->next)
                labels += std::to_string(i->id) + ":" + i->label + " ";
        ADD_FAILURE() << "the campaign never came back to the opening menu; the screen offers " << labels
                      << " phase " << int(gScenario.phase) << " turn " << int(gScenario.turn);
        testkit::AbandonRun("the campaign never came back to the opening menu");
    }
    uint32_t wait = 40;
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
    } else if (Labelled("START") && Labelled("The Varn Corridor")) {
        if (!r.picked) {
            r.picked = true;
            Click(Labelled("The Varn Corridor"));
        } else if (!r.edited) {
            // A look at the campaign in the editor first; EXIT leaves it unchanged.
            r.edited = true;
            Click(Labelled("EDIT CAMPAIGN"));
        } else if (!r.started) {
            r.started = true;
            Click(Labelled("START"));
        } else if (r.finished) {
            Click(Labelled("CANCEL"));
        }
    } else if (Item(kUcEdSave) && Item(kUcEdCoreType)) {
        FrameOnce("editor");
        r.editorSeen = true;
        r.picked = false; // the list comes back without its selection
        EXPECT_EQ(std::string(Item(kUcEdScenarioRow + 2)->label), "Break-out at Kessel Ridge");
        Click(Item(kEscapeId));
    } else if (Item(3) && (Labelled("Start") || Labelled("Go On"))) {
        const bool briefing = Labelled("Start") != nullptr;
        FrameOnce(briefing ? "briefing_" + std::to_string(gScenario.campaignBattle)
                           : "outcome_" + std::to_string(r.outcomes));
        ++(briefing ? r.briefings : r.outcomes);
        Click(Item(3));
    } else if (Labelled("DONE") && Labelled("ARMOUR")) {
        FrameOnce("purchase_" + std::to_string(r.purchases));
        ++r.purchases;
        Click(Labelled("DONE"));
    } else if (Item(kRebuildContinue) && Item(kRebuildFixAll)) {
        FrameOnce("rebuild");
        ++r.rebuilds;
        Click(Item(kRebuildContinue));
    } else if (Labelled("HUMAN DEPLOY") && Labelled("QUIT DEPLOY")) {
        FrameOnce("deploy");
        ++r.deploys;
        Click(Labelled("QUIT DEPLOY"));
    } else if (Labelled("START TURN")) {
        Click(Labelled("START TURN"));
    } else if (Item(219) && Item(26) && Item(786)) {
        // The save made on entering the first turn's orders holds the flags before they are placed;
        // the one of the second turn holds them where the first turn left them.
        if (r.stopAtSecondOrders && gScenario.turn >= 2) {
            testkit::WriteBattleNote(r.noteFile, fs::exists("saved games/KfSv000.dat") ? 1 : 0);
            sc::CloseWindow();
            return;
        }
        if (r.firstBattleUnits[0] < 0) {
            for (int side = 0; side < 2; ++side) {
                r.firstBattleUnits[side] = 0;
                for (int16_t u = 0; u < gUnitCount && u < kUnitSlots; ++u)
                    if (gUnit[u].inUse == 1 && gUnit[u].side == side && gLoc[u].x >= 0 && gLoc[u].x < gMaxX &&
                        gLoc[u].y >= 0 && gLoc[u].y < gMaxY)
                        ++r.firstBattleUnits[side];
            }
        }
        if (gScenario.turn != r.ordersTurn) {
            r.ordersTurn = gScenario.turn;
            r.asked = false;
            FrameOnce("orders");
            ++r.orderTurns;
        }
        // The end of the turn: the button, then y at its question (the button again when the
        // question did not come).
        if (Shown("Do you want to end your turn now? Y/N")) {
            gTexts.clear();
            sc::Char('y');
        } else if (!r.asked || ++r.askTries > 20) {
            r.asked = true;
            r.askTries = 0;
            gTexts.clear();
            Click(Item(26));
        }
    } else if (Labelled("View Map") && Labelled("Continue") && Labelled("Player 1")) {
        FrameOnce("report_" + std::to_string(r.reports));
        ++r.reports;
        r.nodesPlayed.push_back(gScenario.location);
        r.results.push_back(gScenario.lastResult[0]);
        Click(Labelled("Continue"));
    } else if (Item(1) && Labelled("CONTINUE") && !Labelled("PREFERENCES")) {
        if (Shown("THE CAMPAIGN IS FINISHED !!")) {
            FrameOnce("summary_final");
            r.finished = true;
            r.finalScore = CampaignScore();
            r.verdict = UserCampaignVerdict(r.finalScore);
            EXPECT_TRUE(Shown(r.verdict)) << r.verdict;
        } else {
            FrameOnce("summary_" + std::to_string(r.summaries));
        }
        ++r.summaries;
        gTexts.clear();
        Click(Labelled("CONTINUE"));
    } else if (Labelled("EXIT") && (Labelled("NEXT") || Labelled("PREVIOUS"))) {
        FrameOnce("savelist");
        ++r.saveLists;
        Click(Labelled("EXIT"));
    }
    Next(wait);
}

void Next(uint32_t ms) {
    sc::Wait(ms);
    sc::Call(Poll);
}

class UserCampaignRun : public testkit::SampleFolderRun {
  protected:
    UserCampaignRun() : SampleFolderRun("usercampaignrun_test", 120000) {}
    void SetUp() override {
        SampleFolderRun::SetUp();
        gTextDrawHook = CatchText;
    }
};

TEST_F(UserCampaignRun, TheSampleCampaignFromTheOpeningMenuToItsVerdict) {
    gRoad = Road{};
    gTexts.clear();
    Next(100);
    EXPECT_EQ(WinMain(), 0);
    EXPECT_EQ(GameExitCode(), 0);
    const Road& r = gRoad;
    EXPECT_TRUE(r.finished);
    EXPECT_TRUE(r.backAtMenu);
    EXPECT_TRUE(r.editorSeen);
    // The first battle is fought against the enemy its battle file holds, on the map beside the
    // player's own force.
    EXPECT_GT(r.firstBattleUnits[0], 0) << "the player's force";
    EXPECT_GT(r.firstBattleUnits[1], 3) << "the enemy's force";
    ASSERT_FALSE(r.nodesPlayed.empty());
    // Node 0 first; each next node is the one its record gives for the result: node 0 leads to 1
    // after a loss or draw and to 2 after a victory, node 1 to the end after a loss, to 2 otherwise,
    // and node 2 always ends the campaign.
    EXPECT_EQ(r.nodesPlayed[0], 0);
    const uint16_t next[3][5] = {{1, 1, 1, 2, 2}, {1000, 1000, 2, 2, 2}, {1000, 1000, 1000, 1000, 1000}};
    for (size_t b = 0; b + 1 < r.nodesPlayed.size(); ++b) {
        const int k = r.results[b] + 2;
        ASSERT_TRUE(k >= 0 && k <= 4);
        EXPECT_EQ(r.nodesPlayed[b + 1], next[r.nodesPlayed[b]][k]) << "battle " << b;
    }
    const int last = r.nodesPlayed.back();
    EXPECT_GE(next[last][r.results.back() + 2], 999) << "the last battle ended the campaign";
    const size_t battles = r.nodesPlayed.size();
    EXPECT_EQ(r.reports, int(battles));
    EXPECT_EQ(r.outcomes, int(battles));
    EXPECT_EQ(r.briefings, int(battles)) << "every node's briefing, node 0's at the start";
    EXPECT_EQ(r.rebuilds, int(battles) - 1) << "a rebuild before every battle but the first";
    EXPECT_EQ(r.purchases, int(battles) + 1) << "the opening purchase, then one support purchase a battle";
    EXPECT_EQ(r.saveLists, int(battles));
    EXPECT_EQ(r.summaries, int(battles))
        << "a running summary after each battle but the last, then the final";
    EXPECT_FALSE(r.verdict.empty());
    std::printf("battles %zu, nodes", battles);
    for (size_t b = 0; b < battles; ++b)
        std::printf(" %d(%+d)", r.nodesPlayed[b], r.results[b]);
    std::printf(", score %d: %s\n", r.finalScore, r.verdict.c_str());
}

// The second run: SAVED GAMES, the automatic save of slot 0 picked and started, the player control
// screen; the orders map must come back at the saved turn with the saved forces.
struct Resume {
    bool listed = false, picked = false, started = false;
    int polls = 0;
};
Resume gResume;

void ResumePoll() {
    Resume& r = gResume;
    if (++r.polls > 3000) {
        testkit::WriteBattleNote("resumed_run.txt", -9);
        if (FILE* f = std::fopen("resumed_screen.txt", "w")) {
            if (gScreenMenu.slot >= 0 && MenuIsActive(&gScreenMenu))
                for (const MenuItem* i = gScreenMenu.firstItem; i; i = i->next)
                    std::fprintf(f, "%d:%s ", i->id, i->label);
            std::fprintf(f, "\nphase %d turn %d picked %d started %d\n", int(gScenario.phase), int(gScenario.turn),
                         int(r.picked), int(r.started));
            std::fclose(f);
        }
        FrameOnce("resume_stuck");
        sc::CloseWindow();
        return;
    }
    if (Shown("Save game failed to load !!!")) {
        testkit::WriteBattleNote("resumed_run.txt", 0);
        sc::CloseWindow();
        return;
    }
    if (Labelled("BATTLE") && Labelled("EXIT") && Labelled("START")) {
        // The menu opens on the scenario list: SAVED GAMES first, whose button then offers the
        // next list.
        if (!r.listed) {
            r.listed = true;
            Click(Labelled("SAVED GAMES"));
        } else if (!Labelled("PBEM GAMES")) {
            testkit::WriteBattleNote("resumed_run.txt", -8);
            sc::CloseWindow();
            return;
        } else if (!r.picked) {
            r.picked = true;
            Click(Item(kMenuFirstRow));
        } else if (!r.started) {
            r.started = true;
            Click(Labelled("START"));
        }
    } else if (Item(199) && Labelled("Continue")) {
        Click(Item(199)); // the player control screen a resumed game opens with
    } else if (Labelled("START TURN")) {
        Click(Labelled("START TURN"));
    } else if (Item(219) && Item(26) && Item(786)) {
        FrameOnce("resumed_orders");
        testkit::WriteBattleNote("resumed_run.txt", 1);
        sc::CloseWindow();
        return;
    }
    sc::Wait(40);
    sc::Call(ResumePoll);
}

// A user campaign node's battle, whose unused victory hexes hold their flags at the off-map mark,
// is saved by the orders map at its second turn; the close button ends the program there; started
// again in the same folder, the save resumes from SAVED GAMES at the same turn with the same forces.
// Each run is a child process, since the close button ends the process at once.
TEST_F(UserCampaignRun, TheFirstNodesAutomaticSaveOfItsSecondTurnResumesFromSavedGames) {
    fs::remove("saved games/KfSv000.dat");
    testkit::RunGameInChild([] {
        gRoad = Road{};
        gRoad.stopAtSecondOrders = true;
        gRoad.noteFile = "first_run.txt";
        gTexts.clear();
        Next(100);
    });
    using namespace testkit;
    const std::vector<int> saved = ReadBattleNote("first_run.txt");
    ASSERT_EQ(saved[kNoteTurn], 2) << "the second orders turn was reached";
    EXPECT_EQ(saved[kNoteStatus], 1) << "the orders map saved slot 0";
    EXPECT_GT(saved[kNoteOnMap1], 0) << "the enemy on the map";
    EXPECT_GT(saved[kNoteAtMark], 0) << "flags of unused victory hexes at their mark in the saved battle";

    testkit::RunGameInChild([] {
        gResume = Resume{};
        gTexts.clear();
        sc::Wait(100);
        sc::Call(ResumePoll);
    });
    const std::vector<int> resumed = ReadBattleNote("resumed_run.txt");
    if (FILE* f = std::fopen("resumed_screen.txt", "r")) {
        char line[4000] = {};
        while (std::fgets(line, sizeof line, f)) ADD_FAILURE() << line;
        std::fclose(f);
    }
    EXPECT_EQ(resumed[kNoteStatus], 1) << "0: the save was refused; -8: no saved games list; -9: no orders map";
    EXPECT_EQ(resumed[kNoteTurn], saved[kNoteTurn]) << "the turn";
    EXPECT_EQ(resumed[kNoteOnMap0], saved[kNoteOnMap0]) << "side 0's units on the map";
    EXPECT_EQ(resumed[kNoteOnMap1], saved[kNoteOnMap1]) << "side 1's units on the map";
    EXPECT_EQ(resumed[kNoteInUse0], saved[kNoteInUse0]) << "side 0's units";
    EXPECT_EQ(resumed[kNoteInUse1], saved[kNoteInUse1]) << "side 1's units";
    EXPECT_EQ(resumed[kNoteAtMark], saved[kNoteAtMark]) << "flags at the mark";
    for (size_t i = kNoteFlags; i < kNoteFields; ++i)
        EXPECT_EQ(resumed[i], saved[i]) << "flag " << (i - kNoteFlags) / 2 << ((i - kNoteFlags) % 2 ? " y" : " x");
}

} // namespace
