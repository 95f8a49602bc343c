/*
 * Checks the settings reader from file to globals: the fixture points gGameFolder at a scratch
 * folder, a test may write an ini there, and ReadDisplaySettings or ReadGameSettings then fills
 * the globals that the test compares. Those globals belong to the whole process and the fixture
 * does not reset them, so the tests rely on the reader storing a default for a key that the file
 * lacks. The ini is written under a spelling that differs in case from the path the game builds,
 * so the file lookup has to bridge both case and backslashes.
 */
#include "game/shell/settings.h"

#include "game/common/scenario.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "game/common/appstate.h"
#include "testkit/scratch.h"

namespace {

namespace fs = std::filesystem;

class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = testkit::NewScratchFolder("settings_test");
        fs::create_directories(dir_ / "Game Data");
        // The readers build their path from this global, so it has to be set before a test calls
        // one of them.
        std::snprintf(gGameFolder, sizeof gGameFolder, "%s", dir_.c_str());
    }
    void TearDown() override { testkit::RemoveScratchFolder(dir_); }
    // The file as the control panel leaves it, in a folder whose case differs from the game's path.
    void WriteIni(const std::string& text) { std::ofstream(dir_ / "Game Data" / "vaskgame.ini") << text; }
    fs::path dir_;
};

// No ini is written here, so each value has to come from the built-in defaults. The last four
// checks show that the [game] reader also fills the scenario record.
TEST_F(SettingsTest, NoFileGivesTheDefaults) {
    ReadDisplaySettings();
    EXPECT_EQ(gUnitMoveDelay, 50);
    EXPECT_EQ(gGraphDelay, 20);
    EXPECT_EQ(gShellExpDelayMulti, 3);
    EXPECT_EQ(gDefaultSpeed, 30);
    EXPECT_EQ(gDefaultShotDelay, 5);
    EXPECT_EQ(gMissilesSpeed, 7);
    EXPECT_EQ(gMgSpeed, 45);
    EXPECT_EQ(gMgShotDelay, 2);
    // This is the base that sound.cpp hands to SoundVolume for music, in hundredths of a decibel.
    EXPECT_EQ(gBattleSoundsLevel, -600);
    EXPECT_EQ(gUseWindowsCrossHairIcon, 0);
    EXPECT_EQ(gScreenWidthSetting, 640);
    EXPECT_EQ(gDesktopMode, 0);
    EXPECT_EQ(gUseDXInWindows, 0);
    EXPECT_EQ(gLaunchInFullScreen, 0);
    EXPECT_EQ(gShowIntro, 0);
    EXPECT_EQ(gBuildAllTerrain, 0);
    EXPECT_EQ(gDebugFileOn, 0);
    EXPECT_EQ(FLAGCheatOn, 0);
    EXPECT_EQ(gAIAdjustPercent, 0);
    EXPECT_EQ(gShowBlastCircles, 0);
    EXPECT_EQ(gScrollSensitivity, 12);
    EXPECT_EQ(gScrollSpeed, 500);
    EXPECT_EQ(gShotgunPercent, 50);
    EXPECT_EQ(gShowIdNumbers, 0);
    EXPECT_EQ(gInterfaceClick, 1);
    EXPECT_EQ(gDelayAdjust, 0);
    EXPECT_EQ(gRangeCode, 0);
    EXPECT_EQ(gSettingsPlayer0, 7);
    EXPECT_EQ(gSettingsPlayer1, 11);
    EXPECT_EQ(gSettingsMonth, 5);
    EXPECT_EQ(gSettingsYear, 70);
    EXPECT_EQ(gScenario.month, 5) << "the date lands in the scenario record";
    EXPECT_EQ(gScenario.year, 70);
    EXPECT_EQ(gScenario.nation[0], 7);
    EXPECT_EQ(gScenario.nation[1], 11);
}

// A flag counts as on at exactly 1: here 2, -1, 3 and the word yes all leave it off. That holds
// for gShowIdNumbers too, although it is 16 bits wide and could keep the 3.
TEST_F(SettingsTest, FlagsAreOnOnlyAtOne) {
    WriteIni("[screen]\nShowIntro=2\nLaunchInFullScreen=1\nUseDXInWindows=-1\n"
             "[graphics]\nUseWindowsCrossHairIcon=1\n[debug]\nFLAGCheatOn=yes\nFLAGDebugFileOn=1\n"
             "[game]\nKFVShowIDNos=3\nShowBlastCircles=1\n");
    ReadDisplaySettings();
    EXPECT_EQ(gShowIntro, 0);
    EXPECT_EQ(gLaunchInFullScreen, 1);
    EXPECT_EQ(gUseDXInWindows, 0);
    EXPECT_EQ(gUseWindowsCrossHairIcon, 1);
    EXPECT_EQ(FLAGCheatOn, 0);
    EXPECT_EQ(gDebugFileOn, 1);
    EXPECT_EQ(gShowIdNumbers, 0);
    EXPECT_EQ(gShowBlastCircles, 1);
    // Opening the stream truncates the old file, so LaunchInFullScreen is gone from the second
    // ini.
    WriteIni("[screen]\nShowIntro=1\n");
    ReadDisplaySettings();
    EXPECT_EQ(gShowIntro, 1);
    EXPECT_EQ(gLaunchInFullScreen, 0) << "a key gone from the file is back at its default";
}

// The cases pin the order of range check and narrowing. UnitMoveDelay is cut to 16 bits unsigned
// before its minimum of 5 applies: -1 becomes 65535 and stays, and 65541 - 65536 gives 5.
// AIAdjustPercent is limited while still signed, so -20 gives 0. A nation is checked before it
// becomes a byte: 300 would otherwise turn into 44, which lies within the valid range.
TEST_F(SettingsTest, WidthsAndClamps) {
    struct Case {
        const char* ini;
        // The globals differ in type, so each case reads its own through a captureless lambda,
        // after the reader has run. Widening to int64_t keeps 65535 distinct from -1.
        int64_t (*value)();
        int64_t want;
    } cases[] = {
        {"[graphics]\nUnitMoveDelay=3\n", [] { return int64_t(gUnitMoveDelay); }, 5},
        {"[graphics]\nUnitMoveDelay=-1\n", [] { return int64_t(gUnitMoveDelay); }, 65535},
        {"[graphics]\nUnitMoveDelay=65541\n", [] { return int64_t(gUnitMoveDelay); }, 5},
        {"[graphics]\nMGspeed=65536\n", [] { return int64_t(gMgSpeed); }, 0},
        {"[game]\nKFVScenarioYear=30\n", [] { return int64_t(gSettingsYear); }, 46},
        {"[game]\nKFVScenarioYear=200\n", [] { return int64_t(gSettingsYear); }, 120},
        {"[game]\nKFVScenarioMonth=0\n", [] { return int64_t(gSettingsMonth); }, 1},
        {"[game]\nKFVScenarioMonth=13\n", [] { return int64_t(gSettingsMonth); }, 12},
        {"[game]\nAIAdjustPercent=-20\n", [] { return int64_t(gAIAdjustPercent); }, 0},
        {"[game]\nAIAdjustPercent=200\n", [] { return int64_t(gAIAdjustPercent); }, 200},
        // Nations outside the flag grid's 1..92 give the default pairing.
        {"[game]\nKFVPlayer0=300\n", [] { return int64_t(gSettingsPlayer0); }, 7},
        {"[game]\nKFVPlayer0=0\n", [] { return int64_t(gSettingsPlayer0); }, 7},
        {"[game]\nKFVPlayer0=93\n", [] { return int64_t(gSettingsPlayer0); }, 7},
        {"[game]\nKFVPlayer0=92\n", [] { return int64_t(gSettingsPlayer0); }, 92},
        {"[game]\nKFVPlayer1=-1\n", [] { return int64_t(gSettingsPlayer1); }, 11},
        {"[game]\nKFVPlayer1=1\n", [] { return int64_t(gSettingsPlayer1); }, 1},
        {"[game]\nKFVRangeCode=2\n", [] { return int64_t(gRangeCode); }, 2},
        {"[screen]\nScreenWidth=9001\n", [] { return int64_t(gDesktopMode); }, 2},
        {"[screen]\nScreenWidth=9000\n", [] { return int64_t(gDesktopMode); }, 0},
        {"[screen]\nScreenWidth=1024\n", [] { return int64_t(gScreenWidthSetting); }, 1024},
    };
    // Each ini holds one key, so the reader puts the other settings back to their defaults and no
    // case leans on the one before.
    for (const Case& c : cases) {
        WriteIni(c.ini);
        ReadDisplaySettings();
        EXPECT_EQ(c.value(), c.want) << c.ini;
    }
}

TEST_F(SettingsTest, GameSectionIsReadAgainOnItsOwn) {
    WriteIni("[game]\nKFVPlayer1=3\n[screen]\nScreenWidth=800\n");
    // Zero is neither the default nor the file's value for either global, so the checks can tell a
    // value that was read from one left alone.
    gSettingsPlayer1 = 0;
    gScreenWidthSetting = 0;
    ReadGameSettings();
    EXPECT_EQ(gSettingsPlayer1, 3);
    EXPECT_EQ(gScreenWidthSetting, 0) << "only the game section";
    // The strings are compared by content, and the path keeps the game's own backslashes and case.
    EXPECT_EQ(std::string(GameSettingsIni()), std::string(gGameFolder) + "\\game data\\VASKGAME.INI");
}

} // namespace
