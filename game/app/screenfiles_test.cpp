// Every screen built so far, walked as a player would on the sample game folder: every data file a
// screen opens must be in that folder, so a new player never meets a screen with parts missing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include <unistd.h>

#include "game/app/app.h"
#include "game/app/gamefolder_fixture.h"
#include "game/mapedit/genscreen.h"
#include "game/mapedit/mapedit.h"
#include "game/menus/savelists.h"
#include "testkit/scratch.h"
#include "testkit/testkit.h"
#include "game/shell/random.h"
#include "platform/winsys/files.h"
#include "platform/winsys/scripted.h"
#include "platform/winsys/winsys.h"

namespace {

namespace fs = std::filesystem;
namespace sc = winsys::scripted;

std::set<std::string> gOpened; // resolved paths opened for reading, relative to the folder

void Trace(const std::string& resolved, const char* mode) {
    if (!mode || mode[0] != 'r') return;
    std::string path = resolved;
    const std::string cwd = fs::current_path().string() + "/";
    if (path.compare(0, cwd.size(), cwd) == 0) path.erase(0, cwd.size());
    gOpened.insert(path);
}

std::string Lower(std::string s) {
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A file of "game data" that the sample folder must hold. Not so: the leader names and rank titles
// of the nations the sample has none for (a missing one is no error: the nation keeps empty names
// and the default titles), and the zoomed terrain sets, which the game writes on demand.
bool MustBeInSample(const std::string& path) {
    const std::string p = Lower(path);
    if (p.rfind("game data/", 0) != 0) return false; // slot files of empty slots may be missing
    if (p.rfind("game data/names/ldr", 0) == 0 || p.rfind("game data/ranks/rnk", 0) == 0) return false;
    const bool zoomed = p.rfind("game data/graphics/ter", 0) == 0 && p.size() == 30 && p[24] == 'z' && p[25] != '4';
    return !zoomed;
}

// The opening menu lies at the screen's origin: the sample settings ask for 640 by 480.
void ClickAt(int x, int y) {
    sc::Wait(60);
    sc::Click(x, y);
}
void Press(int key) {
    sc::Wait(60);
    sc::Key(key);
}
// A screen the menu does not reach yet, run from the menu's loop as the game mode that opens it
// will; the keys queued after it leave it.
void Screen(std::function<void()> fn) {
    sc::Wait(60);
    sc::Call(std::move(fn));
}

TEST(ScreenFiles, EveryScreenFindsEveryFileItOpensInTheSampleFolder) {
    const fs::path dir = testkit::NewScratchFolder("screenfiles");
    ASSERT_TRUE(testkit::WriteSampleGameFolder(dir));
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    winsys::SelectBackend(winsys::Backend::Scripted);
    sc::Reset();
    sc::SetWatchdog(20000);
    gOpened.clear();
    winsys::SetOpenTrace(Trace);

    // The lists, through the first button's three labels, and the tournament start with its save list.
    for (int i = 0; i < 3; ++i)
        ClickAt(78, 358);
    ClickAt(135, 70);      // tournament 0
    ClickAt(78, 423);      // START: player 1's security menu, his password, CONTINUE
    ClickAt(275, 183);
    for (char c : std::string("t1")) {
        sc::Wait(30);
        sc::TypeText(std::string(1, c));
    }
    Press(winsys::VK_RETURN);
    ClickAt(275, 293); // the PBEM save list follows
    Press(winsys::VK_ESCAPE); // its EXIT; the battle writes its first file and returns
    ClickAt(210, 358);        // SCENARIOS
    ClickAt(135, 70);         // scenario 0 and its description
    ClickAt(385, 333);        // MORE
    ClickAt(342, 358);        // CAMPAIGNS
    ClickAt(135, 70);
    ClickAt(474, 423);        // CANCEL
    ClickAt(474, 358);        // HELP, every topic, EXIT
    for (int t = 0; t < 6; ++t)
        ClickAt(470, 85 + 40 * t);
    ClickAt(470, 430);
    ClickAt(210, 391); // PREFERENCES
    Press(winsys::VK_ESCAPE);
    ClickAt(78, 391);         // BATTLE: set-up, side 0's purchase and security menu (CONTINUE),
    ClickAt(275, 293);        // then the saved-games list
    sc::Call([] { testkit::SaveLastFrame("security_menu_sample_640"); });
    Press(winsys::VK_ESCAPE); // its EXIT
    ClickAt(474, 391);        // EDITOR: its notice
    Press(winsys::VK_SPACE);
    ClickAt(342, 391); // ENCYCLOPAEDIA: a row's picture, panel and data sheet, SORT, the nation's flag
    ClickAt(480, 46);
    Press(winsys::VK_SPACE);
    ClickAt(160, 417);
    ClickAt(300, 340);
    ClickAt(350, 97);
    ClickAt(480, 415); // the nation picker's CONTINUE
    ClickAt(60, 417);  // EXIT
    Screen([] { SaveMapListScreen(); });
    Press(winsys::VK_ESCAPE);
    Screen([] { LoadMapListScreen(); });
    Press(winsys::VK_ESCAPE);
    Screen([] { SaveScenarioListScreen(); });
    Press(winsys::VK_ESCAPE);
    Screen([] { SaveTournamentListScreen(); });
    Press(winsys::VK_ESCAPE);
    Screen([] {
        int16_t slot = -1;
        ScenarioListScreen(slot);
    });
    ClickAt(340, 64); // scenario 0 and its briefing
    Press(winsys::VK_ESCAPE);
    for (int16_t n = 1001; n <= 1005; ++n) {
        Screen([n] { ShowScenarioText(n); });
        Press(winsys::VK_ESCAPE);
    }
    Screen([] { MapGeneratorScreen(); });
    Press('q');
    // The editor builds the zoomed terrain sets it draws; without the display delays that takes
    // no time on the virtual clock.
    Screen([] {
        gDisplayDelays = 0;
        MapEditScreen();
        gDisplayDelays = 1;
    });
    sc::Wait(500);
    Press(winsys::VK_ESCAPE);
    Press(winsys::VK_ESCAPE); // the menu draws itself again after the screens run from it
    ClickAt(474, 423);        // EXIT: the closing quotes
    WinMain();
    winsys::SetOpenTrace(nullptr);
    EXPECT_EQ(GameExitCode(), 0);
    fs::current_path(dir);

    // The walk reached the screens' own files.
    for (const char* seen : {"game data/graphics/trvopen.shp", "game data/graphics/BIGLCD.SHP",
                             "game data/graphics/pref.shp", "game data/text/help005.txt",
                             "game data/graphics/newbut.shp", "Tournaments/KfTScn000.dat",
                             "game data/graphics/BIGLCD3.shp", "game data/text/et007001.txt"})
        EXPECT_TRUE(gOpened.count(seen)) << seen << " was not opened: the walk missed its screen";
    size_t pictures = 0, quotes = 0;
    for (const std::string& path : gOpened) {
        pictures += path.rfind("game data/pictures/pm", 0) == 0;
        quotes += path.rfind("game data/text/endquote", 0) == 0;
        if (MustBeInSample(path)) {
            EXPECT_TRUE(fs::is_regular_file(path)) << path << " is opened but not in the sample folder";
        }
    }
    EXPECT_GE(pictures, 3u) << "the save lists' pictures";
    EXPECT_GE(quotes, 1u);

    fs::current_path(old);
    testkit::RemoveScratchFolder(dir);
    sc::Reset();
}

} // namespace
