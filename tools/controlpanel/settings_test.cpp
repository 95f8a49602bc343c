/*
 * Runs GameOptions against a real settings file in a temporary game folder and checks both what
 * the panel would show and what ends up in the file. A test usually stores some keys, builds
 * started options over them, plays the user's clicks or typing through the handlers, then compares
 * captions with the keys read back from disk. The order matters: Start reads the file and writes
 * it back, so a key stored later is seen only after another read or by a new GameOptions. Message
 * boxes are recorded by a scripted handler, so their number and wording are checked as well.
 */
#include "tools/controlpanel/settings.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/forms/messages.h"
#include "platform/winsys/files.h"
#include "testkit/testkit.h"

namespace {

using namespace controlpanel;

// Compared with a whole log entry, which joins the box's title and its text with a colon, so the
// spaces around the line break count too.
constexpr const char* k640Message = "Information: 640 screen can only be set to \n 640 wide full-screen mode";

// googletest builds a new fixture for each test, so neither the folder nor the recorded boxes
// carry over from one test to the next.
class PanelSettings : public testing::Test {
  protected:
    // The placeholder file makes the folder exist before a key is stored in it; no setting is
    // written here.
    void SetUp() override { ASSERT_TRUE(folder.Write("game data/.keep", "")); }
    std::string Ini() const { return folder.Path() + "/game data/Vaskgame.ini"; }
    // Reads the file itself and not the options object, so it proves that a value was stored. The
    // default "missing" tells an absent key from one that holds 0 or nothing.
    std::string Key(const char* section, const char* key) const {
        return winsys::GetPrivateProfileString(section, key, "missing", Ini());
    }
    // A fatal assertion needs a function returning void, and it leaves only this helper: a failed
    // write is recorded while the calling test runs on.
    void Store(const char* section, const char* key, const std::string& value) const {
        ASSERT_TRUE(winsys::WritePrivateProfileString(section, key, value, Ini()));
    }
    // The defaults keep the special rules out of the way: a screen 1920 wide avoids the 640
    // restriction, and generation 1 lets DirectX in windows be chosen. Keys must be stored before
    // this call, because Start has already read and rewritten the file when the object is
    // returned.
    GameOptions Started(int screenWidth = 1920, int generation = 1) const {
        SystemFacts facts;
        facts.windowsGeneration = generation;
        facts.primaryScreenWidth = screenWidth;
        GameOptions o(folder.Path(), facts);
        o.Start();
        return o;
    }

    testkit::TempGameFolder folder;
    // Answers queued here are given to the next boxes; a box with none queued is taken as
    // accepted, which the reset tests rely on.
    forms::ScriptedMessageBoxes boxes;
};

TEST_F(PanelSettings, WithoutTheScreenSectionStartsWithTheStartValuesAndWritesThemBack) {
    Store("game", "KFVPlayer0", "4");
    Store("game", "SomeoneElsesKey", "kept");
    const GameOptions o = Started();
    EXPECT_EQ(o.Caption(kShowIntro), "Yes");
    EXPECT_EQ(o.Caption(kLaunchInFullScreen), "Full Screen");
    EXPECT_EQ(o.Caption(kScreenWidth), "640 x 480");
    EXPECT_EQ(o.Caption(kUseDXInWindows), "GDI");
    EXPECT_EQ(Key("Screen", "ShowIntro"), "1");
    EXPECT_EQ(Key("Screen", "LaunchInFullScreen"), "1");
    EXPECT_EQ(Key("Screen", "ScreenWidth"), "640");
    EXPECT_EQ(Key("Screen", "UseDXInWindows"), "0");
    EXPECT_EQ(Key("Screen", "WindowsVistaOrHigher"), "0");
    // The rest of the missing keys, and what was there.
    EXPECT_EQ(Key("game", "KFVPlayer0"), "4");
    EXPECT_EQ(Key("game", "KFVPlayer1"), "11");
    EXPECT_EQ(Key("game", "ScrollSensitivity"), "12");
    EXPECT_EQ(Key("game", "ScrollSpeed"), "250");
    EXPECT_EQ(Key("game", "KFVShowIDNos"), "0");
    EXPECT_EQ(Key("game", "KFVRangeCode"), "1");
    EXPECT_EQ(Key("game", "KFVShotgunpercent"), "50");
    EXPECT_EQ(Key("game", "KFVInterfaceClick"), "1");
    EXPECT_EQ(Key("graphics", "Graphdelay"), "40");
    EXPECT_EQ(Key("graphics", "UnitMoveDelay"), "50");
    EXPECT_EQ(Key("game", "SomeoneElsesKey"), "kept");
    // The date is shown but not written at start.
    EXPECT_EQ(o.BattleDateCaption(), "June 1967");
    EXPECT_EQ(Key("game", "KFVScenarioMonth"), "missing");
    EXPECT_EQ(Key("game", "KFVScenarioYear"), "missing");
    EXPECT_TRUE(boxes.Shown().empty());
    // The section names keep their case in the file.
    const std::string text = folder.Read("game data/Vaskgame.ini");
    EXPECT_NE(text.find("[Screen]"), std::string::npos);
    EXPECT_NE(text.find("[graphics]"), std::string::npos);
}

TEST_F(PanelSettings, StoredScreenWidths) {
    struct Case {
        const char* stored;
        const char* caption;
        const char* written;
    };
    // Widths that are not offered fall back to 640, whether between two offered ones (700) or
    // below them all (300). 9999 is the stored form of "Desktop" and must survive the rewrite.
    // Each pass overwrites the key, so what the pass before wrote back has no effect.
    for (const Case c : {Case{"700", "640 x 480", "640"}, Case{"300", "640 x 480", "640"},
                         Case{"1152", "1152 x 864", "1152"}, Case{"1600", "1600 x 1280", "1600"},
                         Case{"9999", "Desktop", "9999"}}) {
        SCOPED_TRACE(c.stored);
        Store("Screen", "ScreenWidth", c.stored);
        const GameOptions o = Started();
        EXPECT_EQ(o.Caption(kScreenWidth), c.caption);
        EXPECT_EQ(Key("Screen", "ScreenWidth"), c.written);
    }
}

TEST_F(PanelSettings, RangeCodeSevenShowsHexesUntilClickedToYards) {
    Store("game", "KFVRangeCode", "7");
    GameOptions o = Started();
    EXPECT_EQ(o.Caption(kRangeCode), "Hexes");
    EXPECT_EQ(Key("game", "KFVRangeCode"), "7");
    // The first click takes the unknown code 7 to 0 and not to 8; from there the codes go round 0,
    // 1, 2 and back to 0.
    const std::vector<std::pair<std::string, std::string>> steps = {
        {"Yards", "0"}, {"Metres", "1"}, {"Hexes", "2"}, {"Yards", "0"}};
    for (const auto& [caption, written] : steps) {
        o.SpeedButtonKFVRangeCodeClick();
        EXPECT_EQ(o.Caption(kRangeCode), caption);
        EXPECT_EQ(Key("game", "KFVRangeCode"), written);
    }
}

TEST_F(PanelSettings, SwitchesToggleTheirCaptionAndKey) {
    // With no keys stored, the start values are intro 1, full screen 1, DirectX 0, ID numbers 0
    // and click 1, so one click on each button must turn every one of them over.
    GameOptions o = Started();
    o.SpeedButtonVideoOnOffClick();
    o.SpeedButtonLaunchModeClick();
    o.SpeedButtonUseGDIClick();
    o.SpeedButtonKFVShowIDNosClick();
    o.SpeedButtonInterfaceClickClick();
    EXPECT_EQ(o.Caption(kShowIntro), "No");
    EXPECT_EQ(o.Caption(kLaunchInFullScreen), "Windowed");
    EXPECT_EQ(o.Caption(kUseDXInWindows), "DirectX");
    EXPECT_EQ(o.Caption(kShowIDNos), "Yes");
    EXPECT_EQ(o.Caption(kInterfaceClick), "Off");
    EXPECT_EQ(Key("Screen", "ShowIntro"), "0");
    EXPECT_EQ(Key("Screen", "LaunchInFullScreen"), "0");
    EXPECT_EQ(Key("Screen", "UseDXInWindows"), "1");
    EXPECT_EQ(Key("game", "KFVShowIDNos"), "1");
    EXPECT_EQ(Key("game", "KFVInterfaceClick"), "0");
    // A stored switch of any other number than 0 is on, and is written back as 1.
    Store("game", "KFVShowIDNos", "5");
    const GameOptions again = Started();
    EXPECT_EQ(again.Caption(kShowIDNos), "Yes");
    EXPECT_EQ(Key("game", "KFVShowIDNos"), "1");
}

TEST_F(PanelSettings, TypedNumbersAreReadClampedAndPutBack) {
    GameOptions o = Started();
    struct Case {
        EditBox box;
        const char* typed;
        const char* shown; // also the key's value
    };
    // In order: each case starts from the value the one before left.
    for (const Case c : {Case{kEditScrollSpeed, "300", "300"}, Case{kEditScrollSpeed, "12a", "300"},
                         Case{kEditScrollSpeed, "", "300"}, Case{kEditScrollSpeed, "40000", "32000"},
                         Case{kEditScrollSpeed, "-5", "0"}, Case{kEditScrollSpeed, "99999999999", "0"},
                         Case{kEditScrollSensitivity, "150", "100"}, Case{kEditShotgun, "101", "100"},
                         Case{kEditGraphdelay, "32001", "32000"}, Case{kEditUnitMoveDelay, "-1", "0"}}) {
        SCOPED_TRACE(std::string(c.typed));
        o.EditChanged(c.box, c.typed);
        EXPECT_EQ(o.EditText(c.box), c.shown);
        // Two tables are chained: the box picks its range, whose setting picks the section and
        // key. Both are indexed by enum value, so their rows must stay in the order of the enums.
        const SettingKey& k = kSettingKeys[size_t(kEditRanges[size_t(c.box)].setting)];
        EXPECT_EQ(Key(k.section, k.key), c.shown);
    }
}

TEST_F(PanelSettings, PlayerNationsOutsideTheListKeepTheirNumber) {
    ASSERT_TRUE(
        folder.Write("oobsmith/ostrv.ini", "[NationNames]\nobat1=Albania\nobat4=Britain\nobat92=Last\n"));
    Store("game", "KFVPlayer0", "150");
    Store("game", "KFVPlayer1", "0");
    GameOptions o = Started();
    EXPECT_EQ(o.Caption(kPlayer0), "");
    EXPECT_EQ(Key("game", "KFVPlayer0"), "150");
    // A stored 0 shows the name of nation 1, yet the file keeps the 0: showing a nation never
    // rewrites its number.
    EXPECT_EQ(o.Caption(kPlayer1), "Albania");
    EXPECT_EQ(Key("game", "KFVPlayer1"), "0");
    // The picker's answers: nothing chosen is ignored, a nation is stored.
    o.PlayerChosen(1, -1);
    o.PlayerChosen(2, 0);
    EXPECT_EQ(Key("game", "KFVPlayer0"), "150");
    // Players are counted from 1 in this call but from 0 in the keys, so player 1 is stored under
    // KFVPlayer0.
    o.PlayerChosen(1, 4);
    EXPECT_EQ(o.Caption(kPlayer0), "Britain");
    EXPECT_EQ(Key("game", "KFVPlayer0"), "4");
    // Nations without a name in the editor's file are "Unused", and still offered.
    NationDataStruct slot;
    ASSERT_TRUE(o.Nations().FindNation(2, slot));
    EXPECT_EQ(slot.name, "Unused");
    EXPECT_TRUE(o.Nations().FindNation(92, slot));
    EXPECT_FALSE(o.Nations().FindNation(93, slot));
}

TEST_F(PanelSettings, NationSlots) {
    NationList list;
    // Slots run from 1 to 99. Below and above that range the call returns two different negative
    // codes and the slot cannot be found afterwards; a successful call returns the slot number.
    EXPECT_EQ(list.AddNation(0, true, "x", 0, 0), -123);
    EXPECT_EQ(list.AddNation(100, true, "x", 100, 0), -321);
    EXPECT_EQ(list.AddNation(99, true, "Top", 99, 3), 99);
    NationDataStruct slot;
    EXPECT_TRUE(list.FindNation(99, slot));
    EXPECT_EQ(slot.name, "Top");
    EXPECT_EQ(slot.position, 3);
    EXPECT_FALSE(list.FindNation(0, slot));
    EXPECT_FALSE(list.FindNation(100, slot));
    EXPECT_FALSE(list.FindNation(98, slot)); // never added
    list.Clear();
    EXPECT_FALSE(list.FindNation(99, slot));
}

TEST_F(PanelSettings, BattleDateOutsideTheListsShowsTheNearestUntilOneIsPicked) {
    Store("game", "KFVScenarioMonth", "13");
    Store("game", "KFVScenarioYear", "130");
    GameOptions o = Started();
    // The month key counts from 1 and the index from 0, so 13 is held to 12 and gives 11. The year
    // key counts from 1900 and the list starts at 1946: 130 is held to 120, index 74, which is
    // 2020.
    EXPECT_EQ(o.MonthIndex(), 11);
    EXPECT_EQ(o.YearIndex(), 120 - 46);
    EXPECT_EQ(o.BattleDateCaption(), "December 2020");
    EXPECT_EQ(Key("game", "KFVScenarioMonth"), "13");
    Store("game", "KFVScenarioMonth", "0");
    Store("game", "KFVScenarioYear", "12");
    o.ReadAllSettings();
    EXPECT_EQ(o.BattleDateCaption(), "January 1946");
    // Picking a date writes both keys.
    o.StoreBattleDate(2, 1967 - 1946);
    // Index 2 is written as month 3, and index 21 as 46 + 21 = 67.
    EXPECT_EQ(o.BattleDateCaption(), "March 1967");
    EXPECT_EQ(Key("game", "KFVScenarioMonth"), "3");
    EXPECT_EQ(Key("game", "KFVScenarioYear"), "67");
}

TEST_F(PanelSettings, FactoryResetWritesTheDefaultsAndCancelWritesNothing) {
    Store("Screen", "ScreenWidth", "1024");
    Store("game", "ScrollSpeed", "7");
    Store("game", "KFVScenarioYear", "90");
    Store("game", "SomeoneElsesKey", "kept");
    GameOptions o = Started();
    // Taken after the start, because the start itself adds the missing keys; only then does an
    // equal text prove that Cancel wrote nothing.
    const std::string before = folder.Read("game data/Vaskgame.ini");
    boxes.Answer(forms::BoxAnswer::Cancel);
    EXPECT_FALSE(o.ActionSetDefaultsExecute());
    EXPECT_EQ(folder.Read("game data/Vaskgame.ini"), before);
    ASSERT_EQ(boxes.Log(),
              std::vector<std::string>{"Reset: Do you want to apply the Factory Default Settings?"});

    // The factory defaults are not the start values used for missing keys: the width is 800
    // instead of 640 and DirectX is on instead of off. The reset also writes the battle date,
    // which the start leaves alone.
    EXPECT_TRUE(o.ActionSetDefaultsExecute());
    EXPECT_EQ(o.Caption(kScreenWidth), "800 x 600");
    EXPECT_EQ(Key("Screen", "ScreenWidth"), "800");
    EXPECT_EQ(Key("Screen", "UseDXInWindows"), "1");
    EXPECT_EQ(o.Caption(kUseDXInWindows), "DirectX");
    EXPECT_EQ(Key("game", "ScrollSpeed"), "250");
    EXPECT_EQ(o.EditText(kEditScrollSpeed), "250");
    EXPECT_EQ(Key("game", "KFVScenarioMonth"), "6");
    EXPECT_EQ(Key("game", "KFVScenarioYear"), "67");
    EXPECT_EQ(o.BattleDateCaption(), "June 1967");
    EXPECT_EQ(Key("game", "SomeoneElsesKey"), "kept");
}

TEST_F(PanelSettings, OnTheNewerSystemGenerationDirectXInWindowsStaysOff) {
    Store("Screen", "UseDXInWindows", "1");
    GameOptions o = Started(1920, 2);
    EXPECT_TRUE(o.WindowsVista());
    EXPECT_EQ(Key("Screen", "WindowsVistaOrHigher"), "1");
    // The stored 1 is turned off in the file at the start, and the reset, whose default is 1 on
    // the older generation, must write 0 here too.
    EXPECT_EQ(Key("Screen", "UseDXInWindows"), "0");
    EXPECT_FALSE(o.UseGdiEnabled());
    EXPECT_TRUE(o.ActionSetDefaultsExecute());
    EXPECT_EQ(Key("Screen", "WindowsVistaOrHigher"), "1") << "the reset keeps what the system is";
    EXPECT_EQ(Key("Screen", "UseDXInWindows"), "0");
    EXPECT_EQ(o.Caption(kUseDXInWindows), "GDI");
    EXPECT_FALSE(o.UseGdiEnabled());
}

TEST_F(PanelSettings, OnAScreen640WideOnly640FullScreenIsAllowed) {
    Store("Screen", "LaunchInFullScreen", "0");
    Store("Screen", "ScreenWidth", "1024");
    GameOptions o = Started(640);
    // The full-screen check runs before the width is read: one message, then 640 full screen.
    EXPECT_EQ(boxes.Log(), std::vector<std::string>{k640Message});
    EXPECT_EQ(o.Caption(kLaunchInFullScreen), "Full Screen");
    EXPECT_EQ(o.Caption(kScreenWidth), "640 x 480");
    EXPECT_EQ(Key("Screen", "LaunchInFullScreen"), "1");
    EXPECT_EQ(Key("Screen", "ScreenWidth"), "640");
    // Each refused choice adds one box and leaves both keys as they were, so the log grows from
    // one to two here and to three with the launch mode click.
    o.WidthChosen(800);
    EXPECT_EQ(boxes.Log().size(), 2u);
    EXPECT_EQ(o.Caption(kScreenWidth), "640 x 480");
    EXPECT_EQ(Key("Screen", "ScreenWidth"), "640");
    o.SpeedButtonLaunchModeClick();
    EXPECT_EQ(boxes.Log().size(), 3u);
    EXPECT_EQ(Key("Screen", "LaunchInFullScreen"), "1");
    // Once 640 full screen, nothing more is said.
    o.CheckDesktop640();
    o.WidthChosen(640);
    EXPECT_EQ(boxes.Log().size(), 3u);
}

TEST_F(PanelSettings, OnOtherScreensAnyWidthAndModeStand) {
    Store("Screen", "LaunchInFullScreen", "0");
    Store("Screen", "ScreenWidth", "1024");
    GameOptions o = Started(800);
    // 1280 is wider than this 800 screen and still stands: only a screen 640 wide restricts the
    // choice.
    o.WidthChosen(1280);
    o.CheckDesktop640();
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(Key("Screen", "ScreenWidth"), "1280");
    EXPECT_EQ(Key("Screen", "LaunchInFullScreen"), "0");
}

TEST_F(PanelSettings, ASettingsFileThatCannotBeWrittenIsToldOnceAtTheStartAndAtEveryChange) {
    // A folder where the file should be: no write can succeed.
    ASSERT_TRUE(folder.Write("game data/Vaskgame.ini/.keep", ""));
    GameOptions o = Started();
    ASSERT_EQ(boxes.Shown().size(), 1u) << "the start's writes tell their failure once";
    EXPECT_EQ(boxes.Shown()[0].icon, forms::BoxIcon::Error);
    EXPECT_EQ(boxes.Shown()[0].text, "Unable to write the settings file " + folder.Path() +
                                         "/game data/Vaskgame.ini\n" + std::strerror(EISDIR) +
                                         "\nThe file keeps the settings it had.");
    // Two clicks turn the intro off and on again, each telling its own failure, which makes boxes
    // two and three.
    o.SpeedButtonVideoOnOffClick();
    o.SpeedButtonVideoOnOffClick();
    EXPECT_EQ(boxes.Shown().size(), 3u) << "each change that is not stored is told";
    // The window goes on showing what was chosen.
    EXPECT_EQ(o.Caption(kShowIntro), "Yes");
    // Keys typed into one box tell once; the next box, or the same after another change, again.
    o.EditChanged(kEditScrollSpeed, "3");
    o.EditChanged(kEditScrollSpeed, "30");
    EXPECT_EQ(boxes.Shown().size(), 4u);
    o.EditChanged(kEditScrollSensitivity, "5");
    EXPECT_EQ(boxes.Shown().size(), 5u);
    // This click brings the sixth box and ends the run of typing in the sensitivity box, so the
    // next key typed there is told again as the seventh.
    o.SpeedButtonVideoOnOffClick();
    o.EditChanged(kEditScrollSensitivity, "50");
    EXPECT_EQ(boxes.Shown().size(), 7u);
}

TEST_F(PanelSettings, TheFolderWarningOnlyOnTheNewerGenerationUnderTheProgramFolder) {
    struct Case {
        int generation;
        std::string programFiles;
        bool warns;
    };
    for (const Case& c : {Case{2, folder.Path(), true}, Case{2, "/nowhere", false}, Case{2, "", false},
                          Case{1, folder.Path(), false}}) {
        SCOPED_TRACE(c.programFiles + " generation " + std::to_string(c.generation));
        SystemFacts facts;
        facts.windowsGeneration = c.generation;
        facts.programFiles = c.programFiles;
        // Start is not called: the answer follows from the folder and the system facts alone. The
        // first case uses the game folder itself as the program folder, and that already counts as
        // being under it.
        EXPECT_EQ(GameOptions(folder.Path(), facts).ShowsFolderWarning(), c.warns);
    }
}

TEST(ProgramFolderRule, TheGameFolderIsOutsideUnlessTheProgramFolderOccursInIt) {
    // An empty program folder would be found in any path, so it has to be treated as a case of its
    // own.
    EXPECT_TRUE(IsOutsideProgramFiles("", "/games/kf"));
    EXPECT_TRUE(IsOutsideProgramFiles("/opt/programs", "/games/kf"));
    EXPECT_FALSE(IsOutsideProgramFiles("/opt/programs", "/opt/programs/kf"));
    EXPECT_TRUE(IsOutsideProgramFiles("/opt/Programs", "/opt/programs/kf")); // case counts
}

} // namespace
