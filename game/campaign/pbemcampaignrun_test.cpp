// The first battle of a PBEM campaign played between two game folders through the real screens, by
// script as the two players would: the game's own WinMain in each folder, PBEM CAMPAIGN and its
// set-up on the first, the PBEM games list and the hand-over password on every later run, and the
// file carried to the other folder after each run. The battle is cut to three turns a side at player
// 1's deployment so that it runs to its scoring and player 1's report in a short time.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "game/app/app.h"
#include "game/app/gamefolder_fixture.h"
#include "game/app/menuitems_fixture.h"
#include "game/campaign/gamemodes.h"
#include "game/campaign/pbemdriver.h"
#include "game/campaign/rebuild.h"
#include "game/common/battlestate.h"
#include "game/common/gamemodes.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/files/pbem.h"
#include "game/files/saveblock.h"
#include "game/forces/emptybattle.h"
#include "game/menus/openingmenu.h"
#include "game/menus/savelists.h"
#include "game/shell/menu.h"
#include "game/shell/text.h"
#include "platform/winsys/scripted.h"
#include "platform/winsys/winsys.h"
#include "testkit/scratch.h"
#include "testkit/testkit.h"

namespace {

namespace fs = std::filesystem;
namespace sc = winsys::scripted;
using menuitems::Click;
using menuitems::Item;
using menuitems::Labelled;

const char* const kPasswords[2] = {"Alpha1", "Bravo2"};
constexpr int16_t kSetupContinue = 199;

// One run of the game in one folder.
struct Sitting {
    std::string tag;
    int side = 0;               // the player's side: his password at every prompt
    int battleLength = 0;       // put into the battle at the deployment, to shorten it
    bool startCampaign = false; // PBEM CAMPAIGN from the campaigns list; else the PBEM games list
    std::vector<std::string> screens;
    int polls = 0, prompts = 0, securityMenus = 0, turnsEnded = 0;
    bool exited = false, loading = false, listOpen = false, passwordTyped = false, autoDeployed = false;
    bool asked = false;
    int tries = 0;
    int battlesFought = -1;                 // the campaign's battles fought when the run ended
    std::vector<std::pair<int, int>> loads; // phase and turn of each PBEM file the run loaded
    size_t screensAtStart = 0;
    int messageKeys = 0;
    std::string loadedRow; // the PBEM games list's row started
};
Sitting* gSitting = nullptr;
std::vector<std::string> gTexts;

TextDrawHook gFoundHook = nullptr;
void CatchText(gfx::Pane* pane, int16_t x, int16_t y, const uint8_t* map, const char* text) {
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

void Frame(const std::string& name) {
    EXPECT_FALSE(testkit::SaveLastFrame("pbemcampaign_" + gSitting->tag + "_" + name).empty());
}
void Seen(const std::string& screen) {
    Sitting& s = *gSitting;
    if (s.screens.empty() || s.screens.back() != screen) {
        s.screens.push_back(screen);
        Frame(std::to_string(s.screens.size()) + "_" + screen);
    }
}
std::string Labels() {
    std::string labels;
    if (gScreenMenu.slot >= 0)
        for (const MenuItem* i = gScreenMenu.firstItem; i; i = i->next)
            labels += std::to_string(i->id) + ":" + i->label + " ";
    return labels;
}

// The first row of the list that holds a game.
const MenuItem* FilledRow() {
    for (int16_t r = 0; r < 25; ++r)
        if (const MenuItem* i = Item(int16_t(kMenuFirstRow + r)); i && !std::strstr(i->label, "Empty"))
            return i;
    return nullptr;
}

// The phase and turn of every file the opening menu loads.
bool RecordedLoad(int16_t slot, bool pbem) {
    const bool ok = LoadSavedGameSlot(slot, pbem);
    EXPECT_TRUE(ok) << "slot " << slot;
    if (gSitting) gSitting->loads.push_back({gScenario.phase, gScenario.turn});
    return ok;
}

void Poll();
void Next(uint32_t ms) {
    sc::Wait(ms);
    sc::Call(Poll);
}
void Type(const std::string& text) {
    for (char c : text) {
        sc::TypeText(std::string(1, c));
        sc::Wait(20);
    }
    sc::Key(winsys::VK_RETURN);
}

void Poll() {
    Sitting& s = *gSitting;
    CatchTexts();
    if (++s.polls > 600) {
        ADD_FAILURE() << s.tag << ": the run never ended; screens " << ::testing::PrintToString(s.screens)
                      << "; the screen offers " << Labels() << " phase " << int(gScenario.phase);
        Frame("stuck");
        testkit::AbandonRun("the run never ended");
    }
    if (Shown("player enter your password")) {
        Seen("handover");
        ++s.prompts;
        gTexts.clear();
        Type(kPasswords[s.side]);
        return Next(300);
    }
    if (const MenuItem* p = Item(kMenuPbemCampaign); p && s.startCampaign && !s.loading) {
        Seen("campaigns");
        s.loading = true;
        Click(p);
        return Next(300);
    }
    if (Item(kRebuildContinue) && Labelled("Fix All")) {
        // The core's losses stand as they are.
        Seen("rebuild");
        Click(Item(kRebuildContinue));
        return Next(300);
    }
    if (const MenuItem* cancel = Item(kMenuCancelCampaigns); cancel && Labelled("CANCEL") && s.loading) {
        Seen("campaigns");
        Click(cancel);
        return Next(300);
    }
    if (Labelled("BATTLE") && Labelled("EXIT") && Labelled("CAMPAIGNS")) {
        Seen("menu");
        if (s.loading && s.screens.size() <= s.screensAtStart + 1 && s.messageKeys < 3) {
            // START did not leave the menu: a message of the turn security waits for a key.
            ++s.messageKeys;
            Frame("menu_message_" + std::to_string(s.messageKeys));
            sc::Key(winsys::VK_SPACE);
            return Next(500);
        }
        if (s.exited || s.loading) {
            // Back from the run: the game ends.
            s.exited = true;
            Click(Labelled("EXIT"));
            return;
        }
        if (s.startCampaign) {
            if (!s.listOpen) {
                s.listOpen = true;
                Click(Labelled("CAMPAIGNS"));
            }
        } else if (const MenuItem* row = FilledRow(); row && s.listOpen) {
            s.loadedRow = row->label;
            Click(row);
            sc::Wait(100);
            Click(Item(kMenuStart));
            s.loading = true;
            s.screensAtStart = s.screens.size();
        } else if (!s.listOpen) {
            // The first button steps through the saved games, PBEM games and tournaments.
            if (const MenuItem* pbem = Item(kMenuPbemGames)) {
                s.listOpen = true;
                Click(pbem);
            } else {
                for (int16_t id : {kMenuSavedGames, kMenuTournaments})
                    if (const MenuItem* i = Item(id)) Click(i);
            }
        }
        return Next(300);
    }
    if (Item(kSetupContinue) && Item(1000)) {
        Seen("setup");
        Click(Item(kSetupContinue));
        return Next(300);
    }
    if (Labelled("DONE") && Labelled("ARMOUR")) {
        Seen("purchase");
        Click(Labelled("DONE"));
        return Next(300);
    }
    if (Labelled("Password") && Labelled("Continue")) {
        Seen("security");
        if (!s.passwordTyped) {
            s.passwordTyped = true;
            Click(Labelled("Password"));
            sc::Wait(100);
            Type(kPasswords[s.side]);
            return Next(300);
        }
        s.passwordTyped = false;
        ++s.securityMenus;
        Click(Labelled("Continue"));
        return Next(300);
    }
    if (Shown("PBEM CAMPAIGN MESSAGE") && Item(1)) {
        Seen("message");
        gTexts.clear();
        Click(Item(1));
        return Next(300);
    }
    if (Labelled("NEXT") && Item(kEscapeId)) {
        Seen("savelist");
        Click(Item(3));
        sc::Wait(100);
        sc::Key(winsys::VK_RETURN);
        return Next(500);
    }
    if (Labelled("QUIT DEPLOY")) {
        Seen("deploy");
        if (s.battleLength > 0) gScenario.length = uint8_t(s.battleLength);
        if (!s.autoDeployed) {
            s.autoDeployed = true;
            Click(Labelled("AUTO DEPLOY"));
        } else {
            s.autoDeployed = false;
            Click(Labelled("QUIT DEPLOY"));
        }
        return Next(500);
    }
    if (Item(21) && Item(810)) {
        Seen("deploymap");
        sc::Key('Q');
        return Next(300);
    }
    if (Labelled("START TURN")) {
        Seen("orders");
        Click(Labelled("START TURN"));
        return Next(500);
    }
    if (Item(26) && Item(219)) {
        Seen("ordersmap");
        if (Shown("Do you want to end your turn now? Y/N")) {
            s.asked = true;
            gTexts.clear();
        }
        if (s.tries++ % 25 == 0) {
            if (s.asked) {
                s.asked = false;
                ++s.turnsEnded;
                sc::Char('y');
            } else {
                gTexts.clear();
                Click(Item(26));
            }
        }
        return Next(40);
    }
    for (const char* b : {"Go On", "Go on", "Continue", "CONTINUE"})
        if (const MenuItem* i = Labelled(b)) {
            Seen(b);
            Click(i);
            return Next(300);
        }
    // A screen the script does not know yet (or one passing between screens): looked at once.
    if (s.polls % 100 == 0) Frame("unknown_" + std::to_string(s.polls));
    Next(100);
}

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class PbemCampaignRun : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = testkit::NewScratchFolder("pbemcampaignrun_test");
        ASSERT_TRUE(testkit::WriteSampleGameFolder(root_ / "a"));
        fs::copy(root_ / "a", root_ / "b", fs::copy_options::recursive);
        old_ = fs::current_path();
        gMenuLoadSavedGame = RecordedLoad;
    }
    void TearDown() override {
        gMenuLoadSavedGame = LoadSavedGameSlot;
        gTextDrawHook = nullptr;
        gFoundHook = nullptr;
        gSitting = nullptr;
        fs::current_path(old_);
        testkit::RemoveScratchFolder(root_);
        sc::Reset();
    }
    // One start of the game in the folder, ended at the opening menu's EXIT; nothing of the last run
    // stays in memory.
    void Sit(const fs::path& folder, Sitting& s) {
        ClearBattleTables();
        gEmail = {};
        gPbemBlock = {};
        gCampNum = 0;
        fs::current_path(folder);
        winsys::SelectBackend(winsys::Backend::Scripted);
        sc::Reset();
        sc::SetMetrics(1920, 1050, 4, 1920, 1080);
        sc::SetWatchdog(120000);
        sc::KeepFrames(1);
        gTextDrawHook = nullptr;
        gFoundHook = nullptr;
        CatchTexts();
        gTexts.clear();
        gSitting = &s;
        Next(100);
        EXPECT_EQ(WinMain(), 0) << s.tag;
        EXPECT_EQ(GameExitCode(), 0) << s.tag;
        EXPECT_TRUE(s.exited) << s.tag << ": " << ::testing::PrintToString(s.screens);
        s.battlesFought = gScenario.battlesFought;
        fs::current_path(old_);
    }
    // The PBEM files the run left, carried to the other folder; none holds a password in the clear.
    void Carry(const fs::path& from, const fs::path& to, const std::string& who) {
        for (const auto& e : fs::directory_iterator(from / "PBEM Games")) {
            const std::string bytes = Bytes(e.path());
            for (const char* p : kPasswords)
                EXPECT_EQ(bytes.find(p), std::string::npos)
                    << who << ": a password in the clear in " << e.path();
            fs::copy_file(e.path(), to / "PBEM Games" / e.path().filename(),
                          fs::copy_options::overwrite_existing);
        }
    }
    fs::path root_, old_;
};

TEST_F(PbemCampaignRun, FirstBattleBetweenTwoFolders) {
    const auto start = std::chrono::steady_clock::now();
    const fs::path a = root_ / "a", b = root_ / "b";
    // Each run in its folder, with the phase and turn of the file it finds.
    struct Step {
        const char* tag;
        int side;
        int phase, turn;
        int prompts; // the hand-over password screens passed
    };
    const Step steps[] = {
        {"a1", 0, -1, -1, 0},                  // PBEM CAMPAIGN: the set-up and player 1's core purchase
        {"b1", 1, kPbemOpeningPurchase, 0, 0}, // player 2's core purchase, behind his new password
        {"a2", 0, kPbemSetUpBattle, 0, 2},     // the first battle's set-up, purchase and deployment
        {"b2", 1, kPbemPlayer2Buys, 0, 2},     // player 2's purchase and deployment
        {"a3", 0, kPbemSide0Moves, 0, 2},      // the battle's start behind the hand-over, side 0's first turn
        {"b3", 1, kPbemSide1Moves, 1, 1},      // side 1's first turn
        {"a4", 0, kPbemSide0Moves, 2, 1},      // side 0's second turn
        {"b4", 1, kPbemSide1Moves, 2, 1},      // side 1's second turn
        {"a5", 0, kPbemSide0Moves, 3, 1},      // side 0's last turn
        {"b5", 1, kPbemSide1Moves, 3, 1},      // side 1's last turn: the battle is scored here
        {"a6", 0, kPbemReportDue, -1, 2},      // player 1's report, then the second battle's set-up
    };
    std::vector<Sitting> runs(std::size(steps));
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        Sitting& s = runs[i];
        s.tag = step.tag;
        s.side = step.side;
        s.startCampaign = i == 0;
        if (i == 2) s.battleLength = 3; // three turns a side
        const fs::path here = s.side == 0 ? a : b, there = s.side == 0 ? b : a;
        Sit(here, s);
        const std::string seen = ::testing::PrintToString(s.screens);
        if (step.phase < 0) {
            EXPECT_TRUE(s.loads.empty()) << s.tag;
        } else {
            ASSERT_EQ(s.loads.size(), 1u) << s.tag << ": " << seen;
            EXPECT_EQ(s.loads[0].first, step.phase) << s.tag << ": " << seen;
            if (step.turn >= 0) {
                EXPECT_EQ(s.loads[0].second, step.turn) << s.tag << ": " << seen;
            }
        }
        EXPECT_EQ(s.prompts, step.prompts) << s.tag << ": " << seen;
        Carry(here, there, s.tag);
    }
    EXPECT_EQ(runs[8].battlesFought, 0) << "not scored before its last turn";
    EXPECT_EQ(runs[9].battlesFought, 1) << "scored after side 1's last turn";
    // Player 2 saw the battle report and the running summary after his last turn, then rebuilt;
    // player 1 gives his password when the file comes back, and only then sees the report.
    for (const char* screen : {"Continue", "CONTINUE", "rebuild"})
        EXPECT_NE(std::find(runs[9].screens.begin(), runs[9].screens.end(), screen), runs[9].screens.end())
            << screen;
    ASSERT_GE(runs[10].screens.size(), 3u);
    EXPECT_EQ(runs[10].screens[1], "handover") << "the password first";
    EXPECT_EQ(runs[10].screens[2], "Continue") << "then the report";
    std::printf("%.1f s\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

} // namespace
