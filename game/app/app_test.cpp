#include "game/app/app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "game/app/gamefolder_fixture.h"
#include "game/common/appstate.h"
#include "game/common/resources.h"
#include "game/shell/heap.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/settings.h"
#include "game/shell/sound.h"
#include "game/shell/text.h"
#include "platform/winsys/files.h"
#include "platform/winsys/scripted.h"
#include "platform/winsys/winsys.h"
#include "testkit/scratch.h"
#include "testkit/testkit.h"

namespace {

namespace fs = std::filesystem;
using winsys::WM_USER;

std::vector<int> gSoundEvents;
int32_t RecordSoundEvent(int32_t channel) {
    gSoundEvents.push_back(channel);
    return 0;
}

class WindowProcTest : public ::testing::Test {
  protected:
    void SetUp() override {
        winsys::SelectBackend(winsys::Backend::Scripted);
        winsys::scripted::Reset();
        gSoundEvents.clear();
        gSoundEventHandler = RecordSoundEvent;
        gArrowLeft = gArrowRight = gArrowUp = gArrowDown = 0;
        gKeyCode = 0;
        gClickPending = 0;
    }
    void TearDown() override { gSoundEventHandler = HandleSoundEvent; }
    static winsys::LResult Send(uint32_t message, uintptr_t wParam, intptr_t lParam = 0) {
        return MainWindowProc(nullptr, message, wParam, lParam);
    }
};

TEST_F(WindowProcTest, KeysStoreTheLowByteAndCharactersReplaceIt) {
    EXPECT_EQ(Send(winsys::WM_KEYDOWN, 'A'), 0);
    EXPECT_EQ(gKeyCode, 0x41);
    EXPECT_EQ(Send(winsys::WM_CHAR, 'a'), 0);
    EXPECT_EQ(gKeyCode, 0x61);
    Send(winsys::WM_KEYDOWN, winsys::VK_F1);
    EXPECT_EQ(gKeyCode, 0x70) << "a key without a character keeps its virtual-key code";
    Send(winsys::WM_CHAR, 0x1E9);
    EXPECT_EQ(gKeyCode, 0xE9);
}

TEST_F(WindowProcTest, EveryArrowKeyDownCounts) {
    for (int i = 0; i < 3; ++i)
        Send(winsys::WM_KEYDOWN, winsys::VK_LEFT); // held: auto-repeat
    Send(winsys::WM_KEYDOWN, winsys::VK_UP);
    Send(winsys::WM_KEYDOWN, winsys::VK_RIGHT);
    Send(winsys::WM_KEYDOWN, winsys::VK_RIGHT);
    Send(winsys::WM_KEYDOWN, winsys::VK_DOWN);
    Send(winsys::WM_KEYUP, winsys::VK_DOWN);
    EXPECT_EQ(gArrowLeft, 3);
    EXPECT_EQ(gArrowUp, 1);
    EXPECT_EQ(gArrowRight, 2);
    EXPECT_EQ(gArrowDown, 1);
    EXPECT_EQ(gKeyCode, winsys::VK_DOWN);
}

TEST_F(WindowProcTest, ChannelCompletionMessagesReachTheSoundChannels) {
    for (uint32_t m = WM_USER + 9; m <= WM_USER + 31; ++m)
        Send(m, 0);
    ASSERT_EQ(gSoundEvents.size(), 21u);
    EXPECT_EQ(gSoundEvents.front(), 0);
    EXPECT_EQ(gSoundEvents[16], 16) << "WM_USER+26 is channel 16";
    EXPECT_EQ(gSoundEvents.back(), 20);
}

TEST_F(WindowProcTest, MousePositionIsUnpackedUnsignedAndPressesRecorded) {
    Send(winsys::WM_MOUSEMOVE, 0, intptr_t(0xFFFF0010));
    EXPECT_EQ(gMouseX, 16);
    EXPECT_EQ(gMouseY, 65535);
    Send(winsys::WM_LBUTTONDOWN, winsys::MK_LBUTTON, (200 << 16) | 300);
    EXPECT_EQ(gMouseX, 300);
    EXPECT_EQ(gMouseY, 200);
    EXPECT_EQ(gLeftButton, 1);
    EXPECT_EQ(gClickPending, 1);
    EXPECT_EQ(gClickX, 300);
    Send(winsys::WM_RBUTTONDOWN, winsys::MK_RBUTTON, (5 << 16) | 6);
    EXPECT_EQ(gLeftButton, 0);
    EXPECT_EQ(gRightButton, 1);
    EXPECT_EQ(gClickX, 300) << "the pending left click keeps its place";
    Send(winsys::WM_LBUTTONDOWN, winsys::MK_LBUTTON, (9 << 16) | 10);
    EXPECT_EQ(gClickX, 300) << "a second left press before the first is resolved";
    EXPECT_EQ(gClickY, 200);
    Send(winsys::WM_MBUTTONDOWN, winsys::MK_MBUTTON, (7 << 16) | 8);
    EXPECT_EQ(gMiddleButton, 1);
    EXPECT_EQ(gRightButton, 0);
    EXPECT_EQ(gMouseX, 8);
}

// A game folder of its own in a temporary directory, made the current directory for the run.
class GameRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = testkit::NewScratchFolder("app_test");
        fs::create_directories(dir_ / "game data");
        ASSERT_TRUE(testkit::WriteSampleGameFolder(dir_))
            << "the start-up needs its fonts, shapes and palette";
        old_ = fs::current_path();
        fs::current_path(dir_);
        winsys::SelectBackend(winsys::Backend::Scripted);
        winsys::scripted::Reset();
        winsys::scripted::SetMetrics(1920, 1050, 4, 1920, 1080);
        winsys::scripted::SetWatchdog(5000);
    }
    void TearDown() override {
        fs::current_path(old_);
        testkit::RemoveScratchFolder(dir_);
        winsys::scripted::Reset();
    }
    // The opening menu's EXIT, a little after the screen is up; the button's place is known only
    // once the screen size is.
    static void QueueExit() {
        winsys::scripted::Wait(50);
        winsys::scripted::Call([] {
            int32_t ox = 0, oy = 0;
            GetCentringOffset(ox, oy);
            winsys::scripted::Click(ox + 454 + 20, oy + 413 + 10);
        });
    }
    void WriteIni(const std::string& text) { std::ofstream(dir_ / "game data" / "VASKGAME.INI") << text; }
    fs::path dir_, old_;
};

TEST_F(GameRunTest, ExitEndsTheRunCleanly) {
    WriteIni("[screen]\nScreenWidth=800\n");
    QueueExit();
    EXPECT_EQ(WinMain(), 0);
    EXPECT_EQ(GameExitCode(), 0);
    EXPECT_EQ(std::string(gGameFolder), winsys::GetCurrentDirectory());
    EXPECT_EQ(gSystemLayerShutDown, 1);
    EXPECT_FALSE(winsys::LayerStarted());
    EXPECT_EQ(gHeartbeatTimer, 0u) << "timers stopped";
    EXPECT_EQ(gScreenBuffer, nullptr) << "graphics torn down";
    EXPECT_EQ(AllocBlock(1), nullptr) << "the heap is gone with the resources";
    ASSERT_NE(winsys::scripted::LastFrame(), nullptr);
    EXPECT_EQ(winsys::scripted::LastFrame()->width, 800);
    EXPECT_EQ(winsys::scripted::LastFrame()->height, 600);
    EXPECT_EQ(winsys::scripted::DisplayWidth(), 800);
    EXPECT_FALSE(winsys::scripted::DisplayFullScreen());
    EXPECT_NE(gPointers[1], 0u) << "the sample folder's gun sight";
    ShutdownSystemLayer();
    EXPECT_EQ(gSystemLayerShutDown, 1);
}

TEST_F(GameRunTest, AGameFolderOfAnyLengthIsKeptWholeAndNothingIsWrittenUnderACutPath) {
    // 321 characters: a path cut at 259 would name the folder "trap" beside the real one.
    const fs::path outer = dir_ / std::string(150, 'x');
    const fs::path game = outer / std::string(150, 'y');
    const fs::path trap = fs::path(game.string().substr(0, 259));
    ASSERT_EQ(trap.parent_path(), outer);
    fs::create_directories(trap / "game data");
    fs::create_directories(game / "game data");
    ASSERT_TRUE(testkit::WriteSampleGameFolder(game));
    fs::current_path(game);
    QueueExit();
    EXPECT_EQ(WinMain(), 0);
    EXPECT_EQ(GameExitCode(), 0);
    EXPECT_EQ(std::string(gGameFolder), game.string());
    EXPECT_TRUE(fs::exists(game / "game data" / "Game Preferences.ini")) << "start-up writes the preferences";
    EXPECT_TRUE(fs::is_empty(trap / "game data")) << "nothing written under the cut path";
    fs::current_path(dir_);
}

// Folders made one below the other by relative names, so the path may grow past what the system
// opens as one absolute path; removed the same way.
struct DeepFolder {
    explicit DeepFolder(int levels) : levels_(levels) {
        for (int i = 0; i < levels_; ++i)
            if (::mkdir(kName.c_str(), 0755) != 0 || ::chdir(kName.c_str()) != 0) levels_ = i;
    }
    ~DeepFolder() {
        for (int i = 0; i < levels_; ++i)
            if (::chdir("..") != 0 || ::rmdir(kName.c_str()) != 0) break;
    }
    const std::string kName = std::string(200, 'd');
    int levels_;
};

TEST_F(GameRunTest, AGameFolderTooLongToKeepIsRefusedWithAMessageAndNothingIsWritten) {
    {
        DeepFolder deep(21); // 21 names of 201 characters: more than the game keeps
        ASSERT_EQ(deep.levels_, 21);
        const std::string here = winsys::GetCurrentDirectory();
        EXPECT_TRUE(here.empty() || here.size() >= kGameFolderSize) << here.size();
        testing::internal::CaptureStderr();
        EXPECT_EQ(WinMain(), 0);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(GameExitCode(), kExitGameFolderPath);
        EXPECT_NE(err.find("winKFTRV: The "), std::string::npos) << err;
        ASSERT_EQ(winsys::scripted::MessageBoxLog().size(), 1u);
        EXPECT_EQ(winsys::scripted::MessageBoxLog()[0].rfind("Fatal Error: ", 0), 0u);
        EXPECT_FALSE(fs::exists("game data")) << "nothing written in the folder";
        EXPECT_FALSE(winsys::LayerStarted());
    }
    // The text names the length and the limit.
    const std::string text = GameFolderRefusal(std::string(5000, 'p'));
    EXPECT_NE(text.find("5000 characters long"), std::string::npos) << text;
    EXPECT_NE(text.find("at most 4020"), std::string::npos) << text;
    // A folder in which a file's temporary name passes the system's limit is refused too.
    for (size_t refused : {4021u, 4055u, 4095u, 4096u}) {
        EXPECT_FALSE(SetGameFolder(std::string(refused, 'p'))) << refused;
        EXPECT_EQ(gGameFolder[0], 0);
    }
    EXPECT_TRUE(SetGameFolder(std::string(4020, 'p')));
    EXPECT_EQ(std::string(gGameFolder).size(), 4020u);
}

// A 2 by 2 cursor file of 32-bit pixels.
std::vector<uint8_t> TinyCursor() {
    std::vector<uint8_t> f;
    auto u16 = [&](uint32_t v) {
        f.push_back(uint8_t(v));
        f.push_back(uint8_t(v >> 8));
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    u16(0), u16(2), u16(1);                                         // cursor file, one entry
    f.push_back(2), f.push_back(2), f.push_back(0), f.push_back(0); // 2 x 2
    u16(1), u16(1), u32(40 + 16 + 8), u32(22);                      // hot spot, size, offset
    u32(40), u32(2), u32(4), u16(1), u16(32), u32(0), u32(16 + 8), u32(0), u32(0), u32(0), u32(0);
    for (int i = 0; i < 4; ++i)
        u32(0xFFFFFFFF); // pixels
    for (int i = 0; i < 2; ++i)
        u32(0); // AND mask rows
    return f;
}

TEST_F(GameRunTest, PointersComeFromTheFilesOrTheSystem) {
    fs::create_directories(dir_ / "game data" / "pictures" / "interface");
    for (const char* f : {"arrow.cur", "hourglass.cur"})
        fs::remove(dir_ / "game data" / "pictures" / "interface" / f);
    std::vector<uint8_t> cur = TinyCursor();
    std::ofstream(dir_ / "game data" / "pictures" / "interface" / "Gunsight.cur", std::ios::binary)
        .write(reinterpret_cast<const char*>(cur.data()), std::streamsize(cur.size()));
    QueueExit();
    WinMain();
    EXPECT_EQ(GameExitCode(), 0);
    EXPECT_NE(gPointers[1], 0u) << "the gun sight from its file";
    EXPECT_EQ(gPointers[0], 0u) << "no arrow.cur: that pointer is empty";
    EXPECT_EQ(gPointers[2], 0u) << "no hourglass.cur";

    // With the system cross hair every slot has a pointer although no arrow or hourglass file exists.
    WriteIni("[graphics]\nUseWindowsCrossHairIcon=1\n");
    winsys::scripted::Reset();
    winsys::scripted::SetWatchdog(5000);
    QueueExit();
    WinMain();
    EXPECT_EQ(GameExitCode(), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(gPointers[i], 0u) << i;
}

std::vector<std::string> gDrawnTexts;
void RecordDrawnText(gfx::Pane*, int16_t, int16_t, const uint8_t*, const char* text) {
    if (text) gDrawnTexts.emplace_back(text);
}
// Where the first text holding the part was drawn, or -1.
int DrawnAt(const std::string& part, int from = 0) {
    for (size_t i = size_t(from); i < gDrawnTexts.size(); ++i)
        if (gDrawnTexts[i].find(part) != std::string::npos) return int(i);
    return -1;
}

// Perceived brightness of a palette entry of a frame, 0..255.
double Brightness(const winsys::scripted::Frame& f, uint8_t index) {
    const uint8_t* c = &f.palette[size_t(index) * 3];
    return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
}

// A game folder the game may not write: its preferences file cannot be replaced (a folder stands
// in its place, which holds for every user, root too). The start tells it in a box the player can
// read, waits for a key and then shows the opening menu.
TEST_F(GameRunTest, AFolderThatCannotBeWrittenIsToldReadablyAndThePlayGoesOn) {
    fs::remove(dir_ / "game data" / "Game Preferences.ini");
    fs::create_directories(dir_ / "game data" / "Game Preferences.ini");
    gDrawnTexts.clear();
    SetTextDrawHook(RecordDrawnText);
    static winsys::scripted::Frame box, menu;
    box = menu = {};
    winsys::scripted::Wait(30);
    winsys::scripted::Call([] {
        if (const winsys::scripted::Frame* f = winsys::scripted::LastFrame()) box = *f;
    });
    winsys::scripted::Key(winsys::VK_SPACE);
    winsys::scripted::Wait(50);
    winsys::scripted::Call([] {
        if (const winsys::scripted::Frame* f = winsys::scripted::LastFrame()) menu = *f;
    });
    QueueExit();
    testing::internal::CaptureStderr();
    EXPECT_EQ(WinMain(), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    SetTextDrawHook(nullptr);
    EXPECT_EQ(GameExitCode(), 0);
    EXPECT_NE(err.find("cannot write \"game data/Game Preferences.ini\""), std::string::npos) << err;
    const int told = DrawnAt("File save failed!");
    EXPECT_GE(told, 0) << "the box names the failure";
    EXPECT_GE(DrawnAt("game data/Game Preferences.ini"), told);
    EXPECT_GE(DrawnAt("not saved"), told) << "and says what it means for the game";
    EXPECT_GT(DrawnAt("EXIT", told), told) << "the opening menu follows the box";

    ASSERT_FALSE(box.pixels.empty());
    testkit::WritePng(box, testkit::FramesDir() + "/ReadOnlyFolder.Box.png");
    testkit::WritePng(menu, testkit::FramesDir() + "/ReadOnlyFolder.Menu.png");
    // The box: its ground and the brightest ink on it lie far apart in the palette the frame was
    // shown with (an unloaded palette is all black).
    const int x0 = (box.width - 640) / 2 + 60, y0 = (box.height - 480) / 2 + 196;
    const uint8_t ground = box.pixels[size_t(y0 + 10) * size_t(box.width) + size_t(x0 + 2)];
    double brightest = 0;
    for (int y = y0 + 4; y < y0 + 50; ++y)
        for (int x = x0 + 4; x < x0 + 516; ++x)
            brightest =
                std::max(brightest, Brightness(box, box.pixels[size_t(y) * size_t(box.width) + size_t(x)]));
    EXPECT_GT(brightest - Brightness(box, ground), 120) << "the text stands out from the box";
    EXPECT_FALSE(menu.pixels.empty());
}

TEST_F(GameRunTest, AnEscapedExceptionIsReportedAndFailsTheRun) {
    winsys::scripted::Wait(20);
    winsys::scripted::Call([] { throw std::runtime_error("the opening menu broke"); });
    testing::internal::CaptureStderr();
    EXPECT_EQ(WinMain(), 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("winKFTRV: the opening menu broke"), std::string::npos) << err;
    EXPECT_NE(GameExitCode(), 0);
    EXPECT_EQ(gSystemLayerShutDown, 1) << "the normal teardown still ran";
    EXPECT_EQ(gScreenBuffer, nullptr);
}

// The file an exit handler of the death test's child writes for its parent: it shows that the
// child ended through the normal exit path.
fs::path NormalExitMark(pid_t parent) {
    return fs::temp_directory_path() / ("app_test_normal_exit_" + std::to_string(parent));
}
void MarkNormalExit() {
    std::ofstream(NormalExitMark(::getppid())) << "yes";
}

TEST_F(GameRunTest, CloseButtonEndsTheProcessAtOnceWithCodeZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    fs::remove(NormalExitMark(::getpid()));
    EXPECT_EXIT(
        {
            std::atexit(MarkNormalExit);
            winsys::scripted::Wait(20);
            winsys::scripted::CloseWindow();
            WinMain();
            std::_Exit(3); // not reached: the close button ends the process inside the game
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_FALSE(fs::exists(NormalExitMark(::getpid()))) << "no exit handler or static destructor ran";
    fs::remove(NormalExitMark(::getpid()));
}

} // namespace
