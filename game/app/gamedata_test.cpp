// The game's start-up on a sample game folder, and the exit codes when a start-up file is missing
// or broken.
#include "game/app/gamedata.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "game/files/pbem.h"
#include "game/forces/formations.h"
#include "game/forces/oobfile.h"
#include "game/common/battlestate.h"
#include "game/common/gamestate.h"
#include "game/files/opfire.h"
#include "game/files/prefs.h"
#include "game/common/scenario.h"
#include "game/common/mapdata.h"
#include "game/map/mapdraw.h"
#include "game/app/app.h"
#include "game/app/gamefolder_fixture.h"
#include "testkit/scratch.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/app/resources.h"
#include "game/shell/text.h"
#include "platform/gfx/gfx.h"
#include "platform/winsys/scripted.h"
#include "platform/winsys/winsys.h"

namespace {

namespace fs = std::filesystem;

// The sample folder is written once; every test runs on a copy of its own.
class StartUpTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        sample_ = testkit::NewScratchFolder("gamedata_sample");
        ASSERT_TRUE(testkit::WriteSampleGameFolder(sample_));
    }
    static void TearDownTestSuite() { testkit::RemoveScratchFolder(sample_); }
    void SetUp() override {
        dir_ = testkit::NewScratchFolder("gamedata_run");
        fs::copy(sample_, dir_, fs::copy_options::recursive);
        old_ = fs::current_path();
        fs::current_path(dir_);
        winsys::SelectBackend(winsys::Backend::Scripted);
        winsys::scripted::Reset();
        winsys::scripted::SetWatchdog(5000);
    }
    void TearDown() override {
        fs::current_path(old_);
        testkit::RemoveScratchFolder(dir_);
        winsys::scripted::Reset();
    }
    // The opening menu's EXIT, once the screen is up and its size known.
    static void QueueExit() {
        winsys::scripted::Wait(50);
        winsys::scripted::Call([] {
            int32_t ox = 0, oy = 0;
            GetCentringOffset(ox, oy);
            winsys::scripted::Click(ox + 454 + 20, oy + 413 + 10);
        });
    }
    void Write(const std::string& relative, const std::string& bytes) {
        std::ofstream(dir_ / relative, std::ios::binary | std::ios::trunc) << bytes;
    }
    static fs::path sample_;
    fs::path dir_, old_;
};
fs::path StartUpTest::sample_;

TEST_F(StartUpTest, SampleFolderStartsIntoTheOpeningMenu) {
    gScenario.nation[0] = 0;
    gMaxX = 0;
    gShowLabels = 0;
    QueueExit();
    EXPECT_EQ(WinMain(), 0);
    EXPECT_EQ(GameExitCode(), 0);
    ASSERT_NE(winsys::scripted::LastFrame(), nullptr) << "the opening screen was shown";

    // The palette of the picture is the game's palette.
    const winsys::scripted::Frame& frame = *winsys::scripted::LastFrame();
    ASSERT_EQ(frame.palette.size(), 768u);
    EXPECT_EQ(frame.palette[240 * 3], 255) << "the first gold of the sample palette";
    EXPECT_EQ(frame.palette[83 * 3 + 1], 28) << "the shadow colour";

    // Start values, then the settings' nations and the preferences' map size.
    EXPECT_EQ(gScenario.nation[0], 7);
    EXPECT_EQ(gScenario.nation[1], 11);
    EXPECT_EQ(gScenario.season, kSeasonSummer);
    EXPECT_EQ(gMaxX, 100);
    EXPECT_EQ(gMaxY, 80);
    EXPECT_EQ(gShowLabels, 1);
    EXPECT_EQ(gExtraBlock[0], 1);
    EXPECT_EQ(gBattleSetupChoice, -1);
    EXPECT_EQ(gBombardTarget[0], 65535);

    // Colour maps and remaps as the screens expect them.
    const uint8_t inks[6] = {10, 11, 14, 15, 13, 118};
    for (int m = 0; m < 6; ++m)
        EXPECT_EQ(gTextColourMaps[m][9], inks[m]) << m;
    EXPECT_EQ(gStateColourMaps[4], gTextColourMaps[3]);
    EXPECT_EQ(gHighlightRemap[15], 15);
    EXPECT_EQ(gHighlightRemap[16], 128);
    EXPECT_EQ(gHighlightRemap[127], 239);
    EXPECT_EQ(gHighlightRemap[128], 128);
    EXPECT_EQ(gShadowRemap[200], 83);

    // Names and ranks of the sample nations; other nations keep the default titles.
    EXPECT_STREQ(gLeaderNames[12][0], "J. Hadley");
    EXPECT_STREQ(gLeaderNames[44][1], "R. Bauer");
    EXPECT_STREQ(gLeaderNames[12][99], "E. Novak") << "a full pool of 100 names";
    EXPECT_STREQ(RankTitle(44, 6), "Hptm");
    EXPECT_STREQ(RankTitle(7, 8), "Lt Col");
    EXPECT_STREQ(RankTitle(30, 8), "LCol");
    EXPECT_STREQ(RankTitle(31, 8), "LtC");
    EXPECT_STREQ(gLeaderNames[29][0], "O. Haugland");
    EXPECT_STREQ(RankTitle(29, 5), "Loytnant") << "a title of the longest, 8 characters";
    EXPECT_TRUE(fs::exists(dir_ / "PBEMPaths.txt")) << "the PBEM log is emptied, so it exists";
    EXPECT_TRUE(fs::exists(dir_ / "game data" / "Game Preferences.ini")) << "written with every key";
}

// The files the game opens, in order, as the system reports them: names in lower case, a file
// written through a temporary one under its own name.
class OpenedFiles {
  public:
    explicit OpenedFiles(const fs::path& root) : fd_(inotify_init1(IN_NONBLOCK)) {
        EXPECT_GE(fd_, 0);
        Watch(root);
        for (const auto& e : fs::recursive_directory_iterator(root))
            if (e.is_directory()) Watch(e.path());
    }
    ~OpenedFiles() { ::close(fd_); }
    // Everything reported since the last call.
    std::vector<std::string> Take() {
        std::vector<std::string> names;
        alignas(inotify_event) char buffer[65536];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;)
            for (char* p = buffer; p < buffer + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                EXPECT_FALSE(e->mask & IN_Q_OVERFLOW);
                if (e->len > 0 && !(e->mask & IN_ISDIR)) {
                    std::string name = e->name;
                    std::transform(name.begin(), name.end(), name.begin(), ::tolower);
                    if (const size_t tmp = name.find(".tmp"); tmp != std::string::npos) name.resize(tmp);
                    names.push_back(name);
                }
                p += sizeof(inotify_event) + e->len;
            }
        return names;
    }

  private:
    void Watch(const fs::path& dir) { EXPECT_GE(inotify_add_watch(fd_, dir.c_str(), IN_OPEN | IN_MOVED_TO), 0); }
    int fd_;
};

TEST_F(StartUpTest, TheStartUpStepsRunInTheirOrder) {
    Write("game data/VASKGAME.INI", "[game]\nKFVPlayer0=44\nKFVPlayer1=4\n[debug]\nFLAGDebugFileOn=1\n");
    OpenedFiles opened(dir_);
    // Left from an earlier run, so that each clearing step shows.
    gPbemBlock.failures1 = gPbemBlock.failures2 = 3;
    gAirRunActive = 1;
    gBattleSetupChoice = 7;
    gShowLabels = 0;
    ForgetOobCache(); // nation 12's file is read, not served from an earlier run
    std::vector<std::string> files;
    bool looked = false;
    // The first pass of the message queue after the game data is set up, before the opening menu.
    winsys::scripted::Call([&] {
        looked = true;
        files = opened.Take();
        EXPECT_EQ(gBattleSetupChoice, -1) << "the look comes after the start-up";
        EXPECT_EQ(gShowLabels, 1);
        EXPECT_EQ(int32_t(gPbemBlock.failures1), 0);
        EXPECT_EQ(int32_t(gPbemBlock.failures2), 0);
        EXPECT_EQ(gAirRunActive, 0);
        // The filters are cleared after the block that holds them: no overwatch hex.
        EXPECT_EQ(uint16_t(OpFireFilterOf(0)->overwatchX), kNoOverwatch);
        EXPECT_EQ(uint16_t(OpFireFilterOf(999)->overwatchY), kNoOverwatch);
        EXPECT_EQ(gExtraBlock[0], 1);
        // The settings are read again after the start nations were set.
        EXPECT_EQ(int(gScenario.nation[0]), 44);
        EXPECT_EQ(int(gScenario.nation[1]), 4);
    });
    QueueExit();
    WinMain();
    EXPECT_EQ(GameExitCode(), 0);
    ASSERT_TRUE(looked);
    // One file of each step that opens one, in the order of the steps.
    const std::vector<std::string> steps = {
        "debug.txt",     "pbempaths.txt", "font1.dat",     "palette.lbm",  "game preferences.ini",
        "ldr12.dat",     "rnk12.dat",     "obat012.obf",   "dxscreens.dll", "vaskgame.ini",
        "cycle.dat",
    };
    auto at = std::find(files.begin(), files.end(), steps[0]);
    ASSERT_NE(at, files.end()) << "the debug log is emptied first";
    for (size_t i = 1; i < steps.size(); ++i) {
        const auto next = std::find(at, files.end(), steps[i]);
        EXPECT_NE(next, files.end()) << steps[i] << " after " << steps[i - 1];
        if (next != files.end()) at = next;
    }
}

TEST_F(StartUpTest, NameAndRankFilesAreCutOrRefused) {
    // A name file far beyond what 100 names can take is not a name file.
    Write("game data/names/ldr07.dat", std::string(200000, 'x'));
    std::memset(gLeaderNames, 0, sizeof gLeaderNames);
    // A rank line ends at its first character outside space..z and after 8 characters.
    Write("game data/ranks/rnk12.dat", "Recruit\nPrivateFirst\nCpl{x}\n\nS\x01gt\n");
    QueueExit();
    WinMain();
    EXPECT_EQ(GameExitCode(), 0);
    EXPECT_EQ(gLeaderNames[7][0][0], 0) << "the oversized file was refused";
    EXPECT_STREQ(RankTitle(12, 0), "Recruit");
    EXPECT_STREQ(RankTitle(12, 1), "PrivateF");
    EXPECT_STREQ(RankTitle(12, 2), "Cpl");
    EXPECT_STREQ(RankTitle(12, 3), "Sgt") << "a blank line keeps the default";
    EXPECT_STREQ(RankTitle(12, 4), "S");
    EXPECT_STREQ(RankTitle(12, 5), "1Lt") << "lines past the file keep the defaults";
}

TEST_F(StartUpTest, TheSettingsDecideTheNationsAndTheDebugLog) {
    struct {
        const char* ini; // null: no settings file
        int nation0, nation1;
        bool debugEmptied;
    } const cases[] = {
        {nullptr, 7, 11, false},
        {"[game]\nKFVPlayer0=44\nKFVPlayer1=4\n[debug]\nFLAGDebugFileOn=1\n", 44, 4, true},
        {"[debug]\nFLAGDebugFileOn=2\n", 7, 11, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini ? c.ini : "no settings file");
        if (c.ini)
            Write("game data/VASKGAME.INI", c.ini);
        else
            fs::remove(dir_ / "game data" / "VASKGAME.INI");
        Write("debug.txt", "left from an earlier run");
        winsys::scripted::Reset();
        winsys::scripted::SetWatchdog(5000);
        QueueExit();
        WinMain();
        EXPECT_EQ(GameExitCode(), 0);
        EXPECT_EQ(gScenario.nation[0], c.nation0);
        EXPECT_EQ(gScenario.nation[1], c.nation1);
        EXPECT_EQ(fs::file_size(dir_ / "debug.txt") == 0, c.debugEmptied);
    }
}

// Message boxes are shown in the child that ends; it tells them on standard error on its way out.
void TellMessageBoxes() {
    for (const std::string& box : winsys::scripted::MessageBoxLog())
        std::fprintf(stderr, "box[%s]\n", box.c_str());
}

struct MissingFileCase {
    const char* file;
    const char* content; // null: the file is removed
    int exitCode;
    const char* stderrPattern;
};

TEST_F(StartUpTest, AMissingOrBrokenStartUpFileEndsTheProcessWithItsCode) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const MissingFileCase cases[] = {
        // Each says which file in which folder, on standard error and in the box.
        {"game data/fonts/kffont7.dat", nullptr, kExitNoFont,
         "winKFTRV: The font \"game data/fonts/kffont7.dat\" in /.* is missing.*"
         "box\\[Fatal Error: The font \"game data/fonts/kffont7.dat\" in /.* is missing"},
        {"game data/fonts/font1.dat", "VKF1 and nothing more", kExitNoFont,
         "box\\[Fatal Error: The font \"game data/fonts/font1.dat\" in /.* is damaged.\nStart winKFTRV"},
        {"game data/graphics/actmenu.shp", nullptr, kExitNoInterfaceShape,
         "box\\[Fatal Error: The interface shape file \"Game Data/Graphics/actmenu.shp\" in /.* is missing"},
        {"game data/graphics/pzbut.shp", "1.10\x05", kExitNoInterfaceShape,
         "box\\[Fatal Error: The interface shape file \"Game Data/Graphics/pzbut.shp\" in /.* is damaged"},
        {"game data/pictures/interface/palette.lbm", nullptr, kExitNoPalette,
         "box\\[Fatal Error: palette.lbm not loaded\nThe palette picture .* is missing"},
        {"game data/pictures/interface/palette.lbm", "FORM\0\0\0\x04ILBM", kExitNoPalette,
         "box\\[Fatal Error: palette.lbm not loaded\nThe palette picture .* is damaged"},
    };
    for (const MissingFileCase& c : cases) {
        SCOPED_TRACE(c.file);
        fs::remove_all(dir_);
        fs::copy(sample_, dir_, fs::copy_options::recursive);
        fs::current_path(dir_); // the old folder is gone
        if (c.content)
            Write(c.file,
                  std::string(c.content, std::strlen(c.content) + (c.exitCode == kExitNoPalette ? 8 : 0)));
        else
            fs::remove(dir_ / c.file);
        EXPECT_EXIT(
            {
                std::atexit(TellMessageBoxes);
                winsys::scripted::Reset();
                winsys::scripted::SetWatchdog(5000);
                QueueExit();
                WinMain();
                std::_Exit(0); // not reached: the start-up ends the process
            },
            ::testing::ExitedWithCode(c.exitCode), c.stderrPattern);
    }
}

TEST_F(StartUpTest, OutsideAGameFolderItSaysHowToStartAndWritesNothing) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const fs::path empty = dir_ / "not a game folder";
    fs::create_directories(empty);
    fs::current_path(empty);
    EXPECT_EXIT(
        {
            std::atexit(TellMessageBoxes);
            winsys::scripted::Reset();
            winsys::scripted::SetWatchdog(5000);
            WinMain();
            std::_Exit(0); // not reached
        },
        ::testing::ExitedWithCode(kExitNoFont),
        "winKFTRV: /.*/not a game folder is not a game folder: it has no \"game data\" folder.\n"
        "Start winKFTRV from inside a game folder.*scripts/play.*box\\[Fatal Error: /.*not a game folder is not");
    EXPECT_TRUE(fs::is_empty(empty)) << "no log, security store or preferences file outside a game folder";
}

TEST(PreferredMapSize, OutOfRangeSizesGiveTheFullMap) {
    struct {
        int16_t width, height;
        int32_t x, y;
    } const cases[] = {{10, 250, 160, 200}, {20, 20, 20, 20}, {160, 200, 160, 200}, {161, 19, 160, 200}};
    for (const auto& c : cases) {
        gPref.PREF_MAP_WIDTH = c.width;
        gPref.PREF_MAP_HEIGHT = c.height;
        EXPECT_EQ(PreferredMapWidth(), c.x) << c.width;
        EXPECT_EQ(PreferredMapHeight(), c.y) << c.height;
    }
    gPref = PreferencesRecord{};
}

} // namespace
