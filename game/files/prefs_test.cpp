/*
 * Tests that the two settings files survive missing, out-of-range and unwritable input. Each test
 * starts from default preferences and no PBEM password, writes or omits an INI file in a temporary
 * game folder, runs the loader or saver, then checks the record or the file text. The preferences
 * go through the global gPref, while an opfire filter is passed in as a record with its number.
 * The two formats treat numbers differently: preferences are cut to 16 bits and clamped, opfire
 * values keep their low 8 bits.
 */
#include "game/files/prefs.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "game/files/opfire.h"
#include "game/files/pbem.h"
#include "platform/winsys/files.h"
#include "testkit/testkit.h"

namespace {

// The password fields must be cleared before each test, because ReadPreferencesFile returns at
// once while one is set and a value left by an earlier test would turn the reads into no-ops.
class SettingsFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gPref = PreferencesRecord{};
        std::memset(&gEmail, 0, sizeof gEmail);
    }
    testkit::TempGameFolder folder_;
};

TEST_F(SettingsFilesTest, MissingPreferencesFileGivesDefaultsAndWritingCreatesIt) {
    ASSERT_TRUE(winsys::CreateDirectory(folder_.Path() + "/game data"));
    gPref.PREF_MUSIC = 0;
    gPref.PREF_POINT1 = 7;
    ReadPreferencesFile();
    // The whole record is compared, reserved bytes included. The read copies gPref and replaces
    // just the keyed fields, so those bytes match because SetUp put them there.
    const PreferencesRecord defaults;
    EXPECT_EQ(std::memcmp(&gPref, &defaults, sizeof gPref), 0);
    WritePreferencesFile();
    const std::string text = folder_.Read("game data/Game Preferences.ini");
    EXPECT_EQ(text.find("[PREFERENCES]"), 0u);
    EXPECT_LT(text.find("PREF_HIDDEN_FIRE=1"), text.find("PREF_MUSIC=1")); // the writing order
    EXPECT_NE(text.find("PREF_AIR0=-1"), std::string::npos);
    EXPECT_NE(text.find("PREF_POINT0=10000"), std::string::npos);
    EXPECT_EQ(text.find("reserved"), std::string::npos);
}

TEST_F(SettingsFilesTest, PreferencesAreCutAndClampedAndFlagsOnOnlyAtOne) {
    ASSERT_TRUE(
        folder_.Write("game data/Game Preferences.ini",
                      "[PREFERENCES]\nPREF_MUSIC=2\nPREF_SOUND=1\nPREF_MAP_WIDTH=5\nPREF_MAP_HEIGHT=500\n"
                      "PREF_DELAY=9\nPREF_AIR0=-7\nPREF_AIR1=60\nPREF_SPOT0=0\nPREF_POINT0=70000\n"
                      "PREF_POINT1=-3\nPREF_SOUND_VOL=-2\nPREF_HIT1=40000\n"));
    ReadPreferencesFile();
    // The cut to 16 bits comes before the clamp. 70000 - 65536 = 4464 is already in range and
    // stays; -3 becomes 65533 and is clamped to 65000; 40000 read as signed is -25536 and rises to
    // the minimum of 1.
    struct {
        const char* what;
        int value, expected;
    } cases[] = {
        {"music 2 is off", gPref.PREF_MUSIC, 0},
        {"sound 1 is on", gPref.PREF_SOUND, 1},
        {"width up to 20", gPref.PREF_MAP_WIDTH, 20},
        {"height down to 200", gPref.PREF_MAP_HEIGHT, 200},
        {"delay down to 4", gPref.PREF_DELAY, 4},
        {"air up to -1", gPref.PREF_AIR0, -1},
        {"air down to 50", gPref.PREF_AIR1, 50},
        {"searching up to 1", gPref.PREF_SPOT0, 1},
        {"points cut to 16 bits", gPref.PREF_POINT0, 4464},
        {"negative points read unsigned", gPref.PREF_POINT1, 65000},
        {"volume up to 0", gPref.PREF_SOUND_VOL, 0},
        {"40000 cut to 16 bits is negative, then 1", gPref.PREF_HIT1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value, c.expected) << c.what;
    WritePreferencesFile();
    // The file held PREF_MUSIC=2; writing stores the value in the record, so the odd number is
    // gone from the file.
    EXPECT_NE(folder_.Read("game data/Game Preferences.ini").find("PREF_MUSIC=0"), std::string::npos);
}

TEST_F(SettingsFilesTest, APbemPasswordKeepsTheLoadedPreferences) {
    ASSERT_TRUE(folder_.Write("game data/Game Preferences.ini", "[PREFERENCES]\nPREF_HIT0=33\n"));
    gPref.PREF_HIT0 = 120;
    // One password is enough to block the read, and here it is player 2's alone.
    std::strcpy(gEmail.password[1], "pw");
    ReadPreferencesFile();
    EXPECT_EQ(int(gPref.PREF_HIT0), 120);
    WritePreferencesFile(); // writing has no password condition
    EXPECT_NE(folder_.Read("game data/Game Preferences.ini").find("PREF_HIT0=120"), std::string::npos);
}

TEST_F(SettingsFilesTest, PreferencesThatCannotBeWrittenAreToldOnceWithTheReason) {
    // A folder where the file should be: the write fails whoever runs the test.
    winsys::CreateDirectory(folder_.Path() + "/game data");
    ASSERT_TRUE(winsys::CreateDirectory(folder_.Path() + "/game data/Game Preferences.ini"));
    ::testing::internal::CaptureStderr();
    WritePreferencesFile();
    const std::string told = ::testing::internal::GetCapturedStderr();
    // The exact comparison also proves that the message comes once and that the longer explanation
    // handed to ReportWriteFailure is not part of the stderr line.
    EXPECT_EQ(told, "winKFTRV: cannot write \"game data/Game Preferences.ini\": " +
                        std::string(std::strerror(EISDIR)) + "\n");
}

TEST_F(SettingsFilesTest, OpFireFilterDefaultsLowBitsAndFlags) {
    OpFireFilterRecord r;
    // The fill makes a field the loader skips show up as 0x77 bytes instead of passing by chance
    // as 0.
    std::memset(&r, 0x77, sizeof r);
    LoadOpFireFilter(2, r);
    EXPECT_EQ(int(r.armourMin), 0);
    EXPECT_EQ(int(r.armourMax), 255);
    EXPECT_EQ(int(r.afvRange), 66);
    EXPECT_EQ(int(r.infantryRange), 9);
    EXPECT_EQ(int(r.softRange), 11);
    EXPECT_EQ(int(r.atgRange), 0);
    EXPECT_EQ(r.circleAfv + r.circleInfantry + r.circleSoft + r.circleAtg + r.aaaHold, 0);
    EXPECT_EQ(int(r.overwatchX), kNoOverwatch);
    EXPECT_EQ(int(r.overwatchY), kNoOverwatch);
    EXPECT_EQ(int(r.overwatchRadius), 0);
    EXPECT_EQ(int(r.active), 0);

    ASSERT_TRUE(folder_.Write("game data/opfire.INI", "[opfire1]\nAFVEngagementRange=300\nCircleEngageAFV=2\n"
                                                      "CircleEngageATG=1\n"));
    LoadOpFireFilter(1, r);
    // 300 is 256 + 44, so the low byte 44 remains; there is no clamp to 255. The flag value 2 is
    // not 1 and reads as off.
    EXPECT_EQ(int(r.afvRange), 44);
    EXPECT_EQ(int(r.circleAfv), 0);
    EXPECT_EQ(int(r.circleAtg), 1);

    // Filters are numbered 1 to 3; a number on either side of that must leave the caller's record
    // untouched.
    OpFireFilterRecord before = r;
    LoadOpFireFilter(0, r);
    LoadOpFireFilter(4, r);
    EXPECT_EQ(std::memcmp(&before, &r, sizeof r), 0);
}

TEST_F(SettingsFilesTest, OpFireFilterSavesLimitsAndFlagsOnly) {
    ASSERT_TRUE(winsys::CreateDirectory(folder_.Path() + "/game data"));
    OpFireFilterRecord r{};
    r.armourMax = 200;
    r.afvRange = 250;
    // Saving turns a nonzero flag into 1. This matters because loading takes just 1 as on, so a
    // stored 5 would come back as off.
    r.circleAfv = 5;
    // The overwatch place and the active mark are set here to show that they are not stored: the
    // reload gives kNoOverwatch and 0.
    r.overwatchX = 12;
    r.active = 1;
    SaveOpFireFilter(3, r);
    SaveOpFireFilter(4, r);
    const std::string text = folder_.Read("game data/opfire.INI");
    EXPECT_NE(text.find("[opfire3]"), std::string::npos);
    EXPECT_EQ(text.find("opfire4"), std::string::npos);
    EXPECT_NE(text.find("AFVEngagementRange=250"), std::string::npos);
    EXPECT_NE(text.find("CircleEngageAFV=1"), std::string::npos);
    OpFireFilterRecord back;
    LoadOpFireFilter(3, back);
    EXPECT_EQ(int(back.armourMax), 200);
    EXPECT_EQ(int(back.afvRange), 250);
    EXPECT_EQ(int(back.circleAfv), 1);
    EXPECT_EQ(int(back.overwatchX), kNoOverwatch);
    EXPECT_EQ(int(back.active), 0);
}

TEST_F(SettingsFilesTest, AStandardFilterIsSavedInOneWriteOrNotAtAllAndAFailureIsTold) {
    // The filter to be saved stands second, so the save has to replace its section while keeping
    // the one ahead of it.
    const std::string old = "[opfire2]\r\nAFVArmourMin=3\r\n\r\n[opfire1]\r\nAFVEngagementRange=7\r\n";
    ASSERT_TRUE(folder_.Write("game data/opfire.INI", old));
    OpFireFilterRecord r{};
    r.afvRange = 20;
    r.aaaHold = 1;
    {
        // Half of the new file reaches the disk, then it is full.
        testkit::FailingWrites full("opfire.INI");
        ::testing::internal::CaptureStderr();
        SaveOpFireFilter(1, r);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "winKFTRV: cannot write \"game data/opfire.INI\": " + std::string(std::strerror(ENOSPC)) +
                      "\n");
    }
    EXPECT_EQ(folder_.Read("game data/opfire.INI"), old) << "the old file whole";
    // The same save succeeds now, since the simulated full disk ended with the block above.
    SaveOpFireFilter(1, r);
    const std::string text = folder_.Read("game data/opfire.INI");
    EXPECT_EQ(text.find("[opfire2]\r\nAFVArmourMin=3\r\n"), 0u) << "the other filters kept";
    OpFireFilterRecord back{};
    LoadOpFireFilter(1, back);
    EXPECT_EQ(int(back.afvRange), 20);
    EXPECT_EQ(int(back.aaaHold), 1);
    // A key missing from the file would load as its default, 255 for this limit in the defaults
    // test, so 0 shows that the key was written.
    EXPECT_EQ(int(back.armourMax), 0) << "every key of the filter written, not only the changed ones";
}

} // namespace
