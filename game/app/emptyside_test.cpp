// A battle set up from the opening menu against a nation that has no order of battle in the game
// folder, played through the real screens by script: the computer's purchase leaves player 2 with no
// unit, the player is told so in plain words before any battle starts, and after a key the set-up
// screen comes back instead of a battle against nobody. The notice's frame is saved to look at.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "game/app/app.h"
#include "game/app/gamefolder_fixture.h"
#include "game/app/menuitems_fixture.h"
#include "game/common/battlestate.h"
#include "game/common/scenario.h"
#include "game/forces/formations.h"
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

// Sweden: a nation the set-up screen offers at its date that the sample folder has no file for.
constexpr int kNationWithoutOob = 66;

struct Road {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    int menuPolls = 0, setUps = 0, purchases = 0, choiceClicks = 0;
    bool onSetUp = false, noticeSeen = false, exited = false, ordersSeen = false;
    int sideOneUnitsAtNotice = -1, phaseAtSecondSetUp = -1, spentAtNotice = -1;
    // What the player chose on the first set-up and what the second one showed.
    int chosen[4] = {-1, -1, -1, -1}, shown[4] = {-2, -2, -2, -2};
    std::string texts, notice; // the texts drawn lately; those drawn up to the notice's wait
};
Road gRoad;

void CatchText(gfx::Pane*, int16_t, int16_t, const uint8_t*, const char* text) {
    if (gRoad.texts.size() > 8192) gRoad.texts.erase(0, 4096);
    gRoad.texts += text ? text : "";
    gRoad.texts += '\n';
}

void Next(uint32_t ms);

void Poll() {
    Road& r = gRoad;
    if (std::chrono::steady_clock::now() - r.start > std::chrono::seconds(120)) {
        ADD_FAILURE() << "never back at the opening menu; phase " << int(gScenario.phase);
        testkit::SaveLastFrame("emptyside_stuck");
        testkit::AbandonRun("never back at the opening menu");
    }
    if (!gTextDrawHook) gTextDrawHook = CatchText;
    uint32_t wait = 30;
    const bool onSetUp = Labelled("CONTINUE") && Labelled("PREFERENCES");
    if (!r.noticeSeen && r.texts.find("Press a key to go on.") != std::string::npos) {
        r.noticeSeen = true;
        r.sideOneUnitsAtNotice = CountUnits(1);
        r.spentAtNotice = gSpent;
        r.notice = r.texts;
        EXPECT_FALSE(testkit::SaveLastFrame("emptyside_notice").empty());
        sc::Key(winsys::VK_RETURN);
        wait = 100;
    } else if (onSetUp) {
        const auto choices = [](int (&into)[4]) {
            into[0] = gScenario.year;
            into[1] = gScenario.mission[1];
            into[2] = gScenario.visibility;
            into[3] = gCompDeploy[0];
        };
        if (!r.onSetUp) {
            ++r.setUps;
            if (r.setUps == 2) {
                r.phaseAtSecondSetUp = gScenario.phase;
                choices(r.shown);
                EXPECT_FALSE(testkit::SaveLastFrame("emptyside_setup_again").empty());
            }
        }
        // The first time the player sets the date two years on, has player 1 advance, raises the
        // visibility and lets the computer deploy player 1, then goes on; the second time he leaves.
        static const int16_t kChoiceIds[5] = {240, 240, 173, 1900, 480};
        if (r.setUps == 1 && r.choiceClicks < 5) {
            Click(Item(kChoiceIds[r.choiceClicks++]));
            wait = 100;
        } else {
            if (r.setUps == 1) choices(r.chosen);
            Click(Labelled(r.setUps == 1 ? "CONTINUE" : "EXIT"));
            wait = r.setUps == 1 ? 1500 : 100; // the battle's summary shows for three seconds
        }
    } else if (Labelled("DONE") && Labelled("ARMOUR")) {
        ++r.purchases; // player 1 keeps the headquarters the screen bought
        Click(Labelled("DONE"));
    } else if (Item(219) && Item(26) && Item(786)) {
        r.ordersSeen = true;
    } else if (Labelled("BATTLE") && Labelled("EXIT")) {
        if (r.setUps == 0 && r.menuPolls++ % 50 == 0) {
            Click(Labelled("BATTLE"));
        } else if (r.setUps > 0) {
            r.exited = true;
            Click(Labelled("EXIT"));
            return;
        }
    }
    r.onSetUp = onSetUp;
    Next(wait);
}

void Next(uint32_t ms) {
    sc::Wait(ms);
    sc::Call(Poll);
}

class EmptySide : public testkit::SampleFolderRun {
  protected:
    EmptySide() : SampleFolderRun("emptyside_test", 60000) {}
    // The game's settings name the nation as player 2's.
    void Prepare() override {
        const fs::path ini = dir_ / "game data" / "VASKGAME.INI";
        std::stringstream text;
        text << std::ifstream(ini).rdbuf();
        std::string s = text.str();
        const std::string key = "KFVPlayer1=11";
        const size_t at = s.find(key);
        ASSERT_NE(at, std::string::npos);
        s.replace(at, key.size(), "KFVPlayer1=" + std::to_string(kNationWithoutOob));
        std::ofstream(ini, std::ios::binary | std::ios::trunc) << s;
        ASSERT_FALSE(fs::exists(dir_ / "game data" / "oobs" / "obat066.obf"));
    }
};

TEST_F(EmptySide, ANationWithoutAnOrderOfBattleIsNamedAndTheSetUpScreenComesBack) {
    gRoad = Road{};
    Next(100);
    EXPECT_EQ(WinMain(), 0);
    EXPECT_EQ(GameExitCode(), 0);
    const Road& r = gRoad;
    EXPECT_EQ(r.purchases, 1) << "player 1 bought on the purchase screen";
    ASSERT_TRUE(r.noticeSeen);
    EXPECT_EQ(r.sideOneUnitsAtNotice, 0);
    EXPECT_NE(r.notice.find("Player 2 (Sweden) has no units for this battle:"), std::string::npos)
        << r.notice;
    EXPECT_NE(r.notice.find("the game folder holds no order of battle for Sweden."), std::string::npos);
    EXPECT_NE(r.notice.find("Choose other nations or another date.  Press a key to go on."),
              std::string::npos);
    EXPECT_EQ(r.spentAtNotice, 0) << "nothing bought for player 2";
    EXPECT_EQ(r.setUps, 2) << "the set-up screen came back after the notice";
    EXPECT_EQ(r.chosen[0], 72) << "May 1972, two years on from the settings' May 1970";
    EXPECT_EQ(r.chosen[1], 2) << "player 1 advances, player 2 delays";
    EXPECT_EQ(r.chosen[3], 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(r.shown[i], r.chosen[i]) << "the set-up came back as the player left it: choice " << i;
    EXPECT_EQ(r.phaseAtSecondSetUp, 0) << "no battle under way";
    EXPECT_FALSE(r.ordersSeen) << "no battle against nobody";
    EXPECT_TRUE(r.exited);
}

} // namespace
