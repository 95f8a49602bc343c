/*
 * Checks the editor shell against expected values: the [game] settings with their defaults and
 * limits, the screen size and the layout that follows from it, the messages the window procedure
 * takes, and the start in a folder whose path is too long. The code under test answers through
 * global variables, so each test sets the globals it needs, makes the call and reads other globals
 * back. The settings tests go through a real file in a temporary folder. The message and start
 * tests run on the scripted window backend, which also logs message boxes.
 */
#include "tools/mapeditor/shell.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "game/common/appstate.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/settings.h"
#include "screensizes/screensizes.h"
#include "testkit/testkit.h"

namespace {

using namespace mapeditor;

// Settings writes a file that holds a [game] section and has the editor read it at once. A test
// may call it again to replace the values.
class EditorSettingsTest : public ::testing::Test {
  protected:
    // The reader finds the file through gGameFolder, so the temporary folder's path has to be
    // there before a test writes settings.
    void SetUp() override { std::snprintf(gGameFolder, sizeof gGameFolder, "%s", folder_.Path().c_str()); }
    void Settings(const std::string& game) {
        ASSERT_TRUE(folder_.Write("game data/VASKGAME.INI", "[game]\n" + game));
        ReadEditorGameSettings();
    }
    testkit::TempGameFolder folder_;
};

// The file names the variable and not the key, which is ScrollSpeed. The 250 must therefore be
// ignored and the default of 100 stand.
TEST_F(EditorSettingsTest, MissingKeysTakeTheEditorsDefaults) {
    Settings("gScrollSpeed=250\n"); // no key of the settings file
    EXPECT_EQ(gScrollSensitivity, 10);
    EXPECT_EQ(gScrollSpeed, 100);
    EXPECT_EQ(gShotgunPercent, 50);
    EXPECT_EQ(gShowIdNumbers, 0);
    EXPECT_EQ(gInterfaceClick, 1);
    EXPECT_EQ(gRangeCode, 0);
    // The unary plus makes a temporary int of the field, so EXPECT_EQ compares and prints a plain
    // number instead of binding a reference to the field.
    EXPECT_EQ(+gScenario.nation[0], 7);
    EXPECT_EQ(+gScenario.nation[1], 11);
    EXPECT_EQ(+gScenario.month, 5);
    EXPECT_EQ(+gScenario.year, 70);
}

// The scroll speed the control panel writes is the one key the game and the editor both read.
TEST_F(EditorSettingsTest, TheScrollSpeedIsTheKeyTheGameReadsToo) {
    Settings("ScrollSpeed=250\n");
    EXPECT_EQ(gScrollSpeed, 250);
    // Zeroed in between, so that the second 250 can come only from ReadGameSettings and is not
    // left over from the editor's read.
    gScrollSpeed = 0;
    ReadGameSettings();
    EXPECT_EQ(gScrollSpeed, 250);
}

// Both ends of the date are tried: month 0 becomes 1 and 13 becomes 12, year 46 becomes 49 and 130
// becomes 120. The other keys must come through unchanged, except that the ID numbers are a
// switch.
TEST_F(EditorSettingsTest, KeysAreStoredAsReadWithTheDateHeldToItsRange) {
    Settings("ScrollSensitivity=4\nScrollSpeed=30\nKFVShotgunpercent=75\nKFVShowIDNos=1\n"
             "KFVInterfaceClick=0\nKFVRangeCode=3\nKFVPlayer0=44\nKFVPlayer1=12\n"
             "KFVScenarioMonth=0\nKFVScenarioYear=46\n");
    EXPECT_EQ(gScrollSensitivity, 4);
    EXPECT_EQ(gScrollSpeed, 30);
    EXPECT_EQ(gShotgunPercent, 75);
    EXPECT_EQ(gShowIdNumbers, 1);
    EXPECT_EQ(gInterfaceClick, 0);
    EXPECT_EQ(gRangeCode, 3);
    EXPECT_EQ(+gScenario.nation[0], 44);
    EXPECT_EQ(+gScenario.nation[1], 12);
    EXPECT_EQ(+gScenario.month, 1);
    EXPECT_EQ(+gScenario.year, 49) << "1946 is below the editor's first year, though its buttons reach it";
    Settings("KFVShowIDNos=2\nKFVScenarioMonth=13\nKFVScenarioYear=130\n");
    EXPECT_EQ(gShowIdNumbers, 0) << "on only at 1";
    EXPECT_EQ(+gScenario.month, 12);
    EXPECT_EQ(+gScenario.year, 120);
}

// In each row the extras are what the screen has beyond 640 x 480: 1024 x 768 gives 384 and 288.
// In the last row the window is as wide as the work area, and the expected width is 1280 less a
// frame of 4 on either side, 1272.
TEST(EditorScreenSize, DesktopAndWindowedRules) {
    struct Case {
        const char* what;
        int32_t setting;
        bool fullScreen;
        int32_t desktopW, desktopH, workW, workH;
        int32_t width, height, extraX, extraY;
    } cases[] = {
        {"a listed width", 1024, false, 1920, 1080, 1920, 1050, 1024, 768, 384, 288},
        {"an unlisted width", 900, false, 1920, 1080, 1920, 1050, 640, 480, 0, 0},
        {"a 1366 desktop, full screen", 9999, true, 1366, 768, 1366, 738, 1366, 768, 726, 288},
        // The game's window on a 1366 desktop is 1360 wide; the editor's keeps the desktop's width.
        {"a 1366 desktop, windowed", 9999, false, 1366, 768, 1400, 800, 1366, 768, 726, 288},
        {"windowed as wide as the work area", 1280, false, 1920, 1080, 1280, 1000, 1272, 1000, 632, 520},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gScreenWidthSetting = c.setting;
        // The rows with 9999 stand for the desktop's own size and need mode 2; the others use mode
        // 0 and a width in pixels.
        gDesktopMode = c.setting > 9000 ? 2 : 0;
        gFullScreen = c.fullScreen;
        gDesktopWidth = c.desktopW;
        gDesktopHeight = c.desktopH;
        gFullScreenClientWidth = c.workW;
        gFullScreenClientHeight = c.workH;
        gFrameWidth = 4;
        gBaseWidth = c.setting;
        gBaseHeight = 0;
        // The base size is set up first and ApplyEditorScreenSize works on its result, so the two
        // calls must stay in this order.
        setScreenSizes(gBaseWidth, gBaseHeight, gScreenExtraX, gScreenExtraY);
        ApplyEditorScreenSize(1);
        EXPECT_EQ(gScreenWidth, c.width);
        EXPECT_EQ(gScreenHeight, c.height);
        EXPECT_EQ(gScreenExtraX, c.extraX);
        EXPECT_EQ(gScreenExtraY, c.extraY);
        // The layout follows: the right panel at 534 + extraX, the overview box in its bottom corner.
        EXPECT_EQ(gLayoutRects[1][0], 534 + c.extraX);
        // The bottom edge is inclusive: with 288 extra rows it is 767, the last row of a screen
        // 768 high.
        EXPECT_EQ(gLayoutRects[7][3], 479 + c.extraY);
        EXPECT_EQ(gPaneRects[0][2], 534 + c.extraX);
    }
    // These globals outlive the test, so the desktop mode and full screen are switched off for
    // whatever runs next.
    gDesktopMode = 0;
    gFullScreen = false;
}

// Kept at namespace level because the recorder is a plain function pointer, and a lambda that
// becomes one can't capture anything.
std::vector<int> gChannels;

// Puts a recorder in place of the sound handler and clears the key state before each test.
// Messages go straight to EditorWindowProc with a null window, without a message loop.
class EditorWindowProcTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testkit::UseScriptedBackend();
        gEditorSoundEvents = [](int32_t channel) {
            gChannels.push_back(channel);
            return 0;
        };
        gChannels.clear();
        gArrowLeft = gArrowRight = gArrowUp = gArrowDown = 0;
        gKeyCode = 0;
    }
    void TearDown() override { gEditorSoundEvents = nullptr; }
    static winsys::LResult Send(uint32_t message, uintptr_t wParam, intptr_t lParam = 0) {
        return EditorWindowProc(nullptr, message, wParam, lParam);
    }
};

// Four key-down messages, as a held key repeats them, must leave gArrowLeft at 1 and not at 4. The
// arrows are kept apart from each other, while gKeyCode holds just the latest key.
TEST_F(EditorWindowProcTest, AHeldArrowKeyIsOneStepUntilAScrollTakesIt) {
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Send(winsys::WM_KEYDOWN, winsys::VK_LEFT), 0);
    Send(winsys::WM_KEYDOWN, winsys::VK_DOWN);
    EXPECT_EQ(gArrowLeft, 1);
    EXPECT_EQ(gArrowDown, 1);
    EXPECT_EQ(gArrowUp, 0);
    EXPECT_EQ(gKeyCode, winsys::VK_DOWN);
    gArrowLeft = 0; // the scroll step took it
    Send(winsys::WM_KEYDOWN, winsys::VK_LEFT);
    EXPECT_EQ(gArrowLeft, 1);
    Send(winsys::WM_CHAR, 0x13A);
    EXPECT_EQ(gKeyCode, 0x3A) << "the low byte";
}

// The loop sends 23 messages, one beyond each end of the range. Channel 0 is WM_USER+10 and
// channel 20 is WM_USER+30, so WM_USER+9 and WM_USER+31 must record nothing.
TEST_F(EditorWindowProcTest, EveryChannelsCompletionReachesTheSoundChannels) {
    for (uint32_t m = winsys::WM_USER + 9; m <= winsys::WM_USER + 31; ++m)
        Send(m, 0);
    ASSERT_EQ(gChannels.size(), 21u);
    EXPECT_EQ(gChannels.front(), 0);
    EXPECT_EQ(gChannels[16], 16) << "WM_USER+26 is channel 16";
    EXPECT_EQ(gChannels.back(), 20);
}

// The position is packed in lParam with x in the low 16 bits and y in the high 16 bits, so (120 <<
// 16) | 300 is x 300, y 120.
TEST_F(EditorWindowProcTest, MouseMessagesStoreThePositionAndThePresses) {
    Send(winsys::WM_MOUSEMOVE, 0, (120 << 16) | 300);
    EXPECT_EQ(gMouseX, 300);
    EXPECT_EQ(gMouseY, 120);
    Send(winsys::WM_RBUTTONDOWN, winsys::MK_RBUTTON, (40 << 16) | 50);
    EXPECT_EQ(gRightButton, 1);
    EXPECT_EQ(gMouseX, 50);
    ClearMouseButtons();
}

TEST(EditorGameFolder, AFolderTooLongToKeepIsRefusedWithAMessageAndNothingIsWritten) {
    testkit::TempGameFolder folder; // the current folder while it lives
    testkit::UseScriptedBackend();
    // 21 names of 201 characters below it: longer than a game folder's path may be.
    const std::string name(200, 'd');
    // Each level is made and entered by its relative name, since the full path, 21 times 201 or
    // 4221 characters, is itself too long to hand to a system call.
    int levels = 0;
    for (; levels < 21; ++levels)
        if (::mkdir(name.c_str(), 0755) != 0 || ::chdir(name.c_str()) != 0) break;
    ASSERT_EQ(levels, 21);
    testing::internal::CaptureStderr();
    const int code = WinMain();
    const std::string err = testing::internal::GetCapturedStderr();
    // Looked up relative to the deepest folder, so it has to happen before the loop below climbs
    // out.
    const bool wrote = ::access("game data", F_OK) == 0;
    // Climbs out and removes the levels before any check on the result, because a failed ASSERT
    // would return and leave the tree behind.
    for (int i = 0; i < levels; ++i)
        if (::chdir("..") != 0 || ::rmdir(name.c_str()) != 0) break;
    EXPECT_EQ(code, kExitGameFolderPath);
    EXPECT_NE(err.find("characters long; a game folder's path may have at most 4020"), std::string::npos)
        << err;
    ASSERT_EQ(winsys::scripted::MessageBoxLog().size(), 1u);
    EXPECT_EQ(winsys::scripted::MessageBoxLog()[0].rfind("Fatal Error: ", 0), 0u);
    EXPECT_FALSE(wrote) << "nothing written in the folder";
    EXPECT_EQ(gGameFolder[0], 0) << "no cut path kept";
}

} // namespace
