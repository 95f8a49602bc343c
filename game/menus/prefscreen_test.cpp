/*
 * Tests the preferences screen by playing a scripted player against it. A test first queues
 * clicks, keys and looks, then calls PreferencesScreen, which consumes the queue up to the queued
 * exit, so input has to be queued before that call. Looks run in the middle of the screen and
 * check the texts that a draw hook has recorded, while the checks after the call look at gPref,
 * the written file and the map size. The fixture provides a temporary game folder with plain
 * one-colour pictures and default preferences. The last test leaves the screen out and calls
 * ApplyPrefId directly.
 */
#include "game/menus/prefscreen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/resources.h"
#include "game/common/upcalls.h"
#include "game/files/pbem.h"
#include "game/files/prefs.h"
#include "game/map/zoomterrain.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/palcycle.h"
#include "game/shell/screenkit_fixture.h"
#include "game/shell/shapecache.h"
#include "game/shell/sound.h"
#include "platform/gfx/shape.h"

namespace {

using namespace screenkit_test;
namespace sc = winsys::scripted;

// Texts drawn since the last look, in drawing order. Look empties the list after its checks, so a
// later look cannot pass on a text drawn before the earlier one.
std::vector<std::string> gTexts;

void RecordText(gfx::Pane*, int16_t, int16_t, const uint8_t*, const char* text) {
    gTexts.push_back(text ? text : "");
}

bool Drawn(const std::string& text) {
    for (const std::string& t : gTexts)
        if (t == text) return true;
    return false;
}

gfx::ShapeFileImage Box(int w, int h, uint8_t colour) {
    std::vector<uint8_t> pixels(size_t(w * h), colour);
    return {gfx::EncodeShapeImage(pixels.data(), w, h, size_t(w)), -1};
}

// The screen's picture and controls: the background, switch off and on, the value box, the
// small step and entry buttons (five states each) and the five level pictures.
std::vector<uint8_t> PrefShapes() {
    // The order matters, because the screen picks its pictures by frame number: 0 is the
    // background, 1 and 2 the switch, 3 the value box, 4 to 13 the small buttons. A frame added in
    // the middle would shift those after it.
    std::vector<gfx::ShapeFileImage> frames;
    frames.push_back(Box(640, 480, 4));
    frames.push_back(Box(70, 28, 2));
    frames.push_back(Box(70, 28, 13));
    frames.push_back(Box(64, 24, 1));
    for (int f = 4; f < 14; ++f)
        frames.push_back(Box(14, 11, uint8_t(f < 9 ? 11 : 14)));
    for (int f = 14; f < 21; ++f)
        frames.push_back(Box(60, 20, uint8_t(f)));
    for (int f = 21; f < 26; ++f)
        frames.push_back(Box(14, 11, 15));
    return gfx::WriteShapeFile(frames);
}

const char* HelpOf(int16_t id) {
    for (const HelpTextEntry& e : gHelpTexts)
        if (e.id == id) return e.text;
    return "";
}

class PrefScreenTest : public ScreenFixture {
  protected:
    // The base fixture goes first, as its font is used below. The game folder is set before
    // menubut1.shp is loaded, because the load names the file relative to that folder.
    void SetUp() override {
        ScreenFixture::SetUp();
        std::snprintf(gGameFolder, sizeof gGameFolder, "%s", folder.Path().c_str());
        ASSERT_TRUE(folder.Write("game data/graphics/pref.shp", PrefShapes()));
        std::vector<gfx::ShapeFileImage> buttons;
        for (int f = 0; f < 11; ++f)
            buttons.push_back(Box(120, 24, 6));
        ASSERT_TRUE(folder.Write("game data/graphics/menubut1.shp", gfx::WriteShapeFile(buttons)));
        gMenuBut1Shapes = static_cast<uint8_t*>(LoadWholeFile("game data/graphics/menubut1.shp", nullptr));
        gKfFont1 = gKfFont4 = font_;
        std::memcpy(gGamePalette, gfx::Palette(), sizeof gGamePalette);
        gPref = PreferencesRecord{};
        gEmail = {};
        // One computer player by default, so the two-player lock is off unless a test clears both
        // entries.
        gComputerPlayer[0] = 1;
        gComputerPlayer[1] = 0;
        gEditorMode = 0;
        gTexts.clear();
        gTextDrawHook = RecordText;
        GetCentringOffset(ox, oy);
    }
    void TearDown() override {
        gTextDrawHook = nullptr;
        FreeScreenShapes();
        gKfFont1 = gKfFont4 = nullptr;
        gMenuBut1Shapes = nullptr;
        gGameFolder[0] = 0;
        ScreenFixture::TearDown();
    }
    // Queues a pause and a click at layout coordinates; the centring offset from SetUp turns them
    // into window coordinates. Nothing is clicked until the screen runs.
    void Press(int x, int y) {
        sc::Wait(30);
        sc::Click(ox + x, oy + y);
    }
    void Look(std::function<void()> fn) {
        sc::Wait(30);
        sc::Call([fn] {
            fn();
            gTexts.clear();
        });
    }
    void Exit() { Press(475 + 20, 413 + 10); }

    testkit::TempGameFolder folder;
    int32_t ox = 0, oy = 0;
};

// Places a player clicks (inside the controls' boxes).
constexpr int kSoundFxX = 48 + 20, kSoundFxY = 177 + 10;
constexpr int kHiddenFireX = 254 + 20, kHiddenFireY = 228 + 10;
constexpr int kTankHeavyX = 254 + 20, kTankHeavyY = 123 + 10;
// The small increase button lies 82 right and 1 down from the item's corner; 5 more each way lands
// inside its 14 by 11 picture.
constexpr int kSearchUpX = 335 + 82 + 5, kSearchUpY = 77 + 1 + 5;

TEST_F(PrefScreenTest, ChangesAreSavedToTheFileAndTheMapSizeApplied) {
    folder.Write("game data/Game Preferences.ini", "[PREFERENCES]\nPREF_SPOT0=120\nPREF_MAP_WIDTH=150\n");
    // The map starts at 40 by 40, unlike the file and the defaults, so the 150 and 80 expected
    // below must come from applying the preferences on leaving. The height 80 is the default, as
    // the file does not name it.
    gMaxX = 40;
    gMaxY = 40;
    Look([] {
        EXPECT_TRUE(Drawn("GENERAL PREFERENCES"));
        EXPECT_TRUE(Drawn("120%")) << "the screen starts from the file";
        EXPECT_TRUE(Drawn("XXX")) << "troop quality under training, sorties at the battle's roll";
        EXPECT_NE(MenuFindItem(&gScreenMenu, 134), nullptr) << "map width shown";
        EXPECT_FALSE(testkit::SaveLastFrame("prefscreen").empty());
    });
    Press(kSoundFxX, kSoundFxY);
    Press(kSearchUpX, kSearchUpY);
    Press(335 + 82 + 5, 287 + 1 + 5); // AIR SORTIES up: -1 gives 0
    // The first look emptied the list, so this 130% proves a redraw after the click: 120 from the
    // file plus one step of 10.
    Look([] { EXPECT_TRUE(Drawn("130%")); });
    Exit();
    PreferencesScreen(1, 1);

    EXPECT_EQ(gPref.PREF_SOUND, 0);
    EXPECT_EQ(gPref.PREF_SPOT0, 130);
    EXPECT_EQ(gPref.PREF_AIR0, 0);
    EXPECT_EQ(gMaxX, 150);
    EXPECT_EQ(gMaxY, 80);
    const std::string ini = folder.Read("game data/Game Preferences.ini");
    EXPECT_NE(ini.find("PREF_SOUND=0"), std::string::npos) << ini;
    EXPECT_NE(ini.find("PREF_SPOT0=130"), std::string::npos) << ini;
    gPref = PreferencesRecord{};
    ReadPreferencesFile();
    EXPECT_EQ(gPref.PREF_SPOT0, 130) << "read back";
    EXPECT_EQ(gPref.PREF_SOUND, 0);
}

TEST_F(PrefScreenTest, WithoutMapSizeTheControlsAreAbsentAndTheSizeKept) {
    gMaxX = 40;
    DefinePane(0, 0, 18, 700, 500); // a battle screen's widened map pane
    Look([] {
        EXPECT_EQ(MenuFindItem(&gScreenMenu, 134), nullptr);
        EXPECT_EQ(MenuFindItem(&gScreenMenu, 242), nullptr);
        EXPECT_FALSE(Drawn("MAP WIDTH"));
    });
    sc::Key(winsys::VK_ESCAPE);
    PreferencesScreen(1, 0);
    EXPECT_EQ(gMaxX, 40);
    EXPECT_EQ(gPaneRects[0][2], 700) << "the caller's panes come back";
    EXPECT_NE(folder.Read("game data/Game Preferences.ini").find("PREF_MAP_WIDTH=100"), std::string::npos)
        << "the file is written also when nothing changed";
}

TEST_F(PrefScreenTest, SwitchingMusicOffStopsItOnLeaving) {
    gMusicSwitch = 1;
    // The first pass leaves without a click and must keep the track on channel 2; the second shows
    // that the click, and not the leaving, stops it.
    for (bool switchOff : {false, true}) {
        gMusicChannel = 2;                       // a track is playing
        if (switchOff) Press(48 + 20, 123 + 10); // BATTLE FX
        Exit();
        PreferencesScreen(1, 1);
        EXPECT_EQ(gMusicChannel, switchOff ? -1 : 2) << switchOff;
    }
    gMusicSwitch = 0;
    gMusicChannel = -1;
}

TEST_F(PrefScreenTest, HotSeatGameFromTheBattleLocksTheRealismSettings) {
    struct Case {
        uint8_t setupContext;
        bool locked;
    };
    // The same clicks are played twice and setupContext alone differs: from the battle searching
    // stays 100 and hidden fire 1, from a setup screen they become 110 and 0.
    for (const Case c : {Case{0, true}, Case{1, false}}) {
        gComputerPlayer[0] = gComputerPlayer[1] = 0; // two humans
        gPref = PreferencesRecord{};
        // An empty file removes what the pass before saved. Otherwise the second pass would start
        // with sound off and its click would switch it on again.
        folder.Write("game data/Game Preferences.ini", "");
        Press(kSearchUpX, kSearchUpY);
        Press(kHiddenFireX, kHiddenFireY);
        Press(kSoundFxX, kSoundFxY);
        Press(kTankHeavyX, kTankHeavyY);
        sc::Wait(30);
        sc::MouseMove(ox + kSearchUpX, oy + kSearchUpY);
        Look([c] {
            EXPECT_EQ(Drawn("SEARCHING can not be changed in two player games"), c.locked);
            EXPECT_EQ(std::string(HelpOf(36)) == "HIDDEN FIRE can not be changed in two player games",
                      c.locked);
        });
        sc::Key(winsys::VK_ESCAPE);
        PreferencesScreen(c.setupContext, 0);
        EXPECT_EQ(gPref.PREF_SPOT0, c.locked ? 100 : 110) << int(c.setupContext);
        EXPECT_EQ(gPref.PREF_HIDDEN_FIRE, c.locked ? 1 : 0) << int(c.setupContext);
        EXPECT_EQ(gPref.PREF_SOUND, 0) << "SOUND FX switches in every game";
        EXPECT_EQ(gPref.PREF_AITKHVY, 1) << "AI TANK HEAVY switches in every game";
    }
    // The scenario editor lifts the lock, and so does a computer player.
    gEditorMode = 1;
    EXPECT_FALSE(PrefItemLocked(20, 0));
    gEditorMode = 0;
    gComputerPlayer[1] = 1;
    EXPECT_FALSE(PrefItemLocked(20, 0));
}

TEST_F(PrefScreenTest, StepsAndEntriesKeepEachKindInItsRange) {
    struct Case {
        const char* what;
        int item;
        int32_t start;
        int16_t id;        // the button
        const char* typed; // for a number entry; "\x1b" cancels
        int32_t expected;
    };
    // Searching, item 20, has the ids 121 to decrease, 221 to increase and 1019 to type a number;
    // the switch item 40 has 41. Steps stop at the end of a range and typed numbers are brought
    // into it, so 500 becomes 250.
    const Case cases[] = {
        {"searching does not go below 30", 20, 30, 121, nullptr, 30},
        {"searching stays at 250", 20, 250, 221, nullptr, 250},
        {"searching side 1 steps by 10", 21, 100, 222, nullptr, 110},
        {"entering 500 stores 250", 20, 100, 1019, "500", 250},
        {"cancelling an entry keeps the value", 20, 120, 1019, "\x1b", 120},
        {"points 300 decreased give 0", 36, 300, 137, nullptr, 0},
        {"points 0 increased give 250", 36, 0, 237, nullptr, 250},
        {"points 65000 stay", 37, 65000, 238, nullptr, 65000},
        {"entering 99 points stores 0", 36, 5000, 1035, "99", 0},
        {"entering 70000 points stores 65000", 37, 0, 1036, "70000", 65000},
        {"cancelling a points entry keeps them", 36, 5000, 1035, "\x1b", 5000},
        {"sorties -1 increased give 0", 38, -1, 239, nullptr, 0},
        {"sorties stay at -1", 39, -1, 139, nullptr, -1},
        {"entering -7 sorties stores -1", 38, 5, 1037, "-7", -1},
        {"level stays at 4", 17, 4, 218, nullptr, 4},
        {"level steps down", 19, 2, 120, nullptr, 1},
        {"artillery by 10 from 10", 32, 10, 133, nullptr, 10},
        {"map width stops at 160", 33, 160, 234, nullptr, 160},
        {"map height steps by 10", 41, 80, 242, nullptr, 90},
        {"troop quality by 5 with training off", 26, 70, 227, nullptr, 75},
        {"a switch flips", 40, 0, 41, nullptr, 1},
    };
    for (const Case& c : cases) {
        gPref = PreferencesRecord{};
        // Troop quality is locked while this is 1, the default, so it is cleared for the troop
        // quality case to have an effect.
        gPref.PREF_COUNTRY_EXP = 0;
        SetPrefItemValue(c.item, c.start);
        // Keys are queued before ApplyPrefId is called, as the number entry runs inside that call
        // and reads them there.
        if (c.typed) {
            // A player's pace: the line editor reads one key per pass.
            sc::Wait(30);
            if (c.typed[0] == 0x1b) {
                sc::Key(winsys::VK_ESCAPE);
            } else {
                for (const char* k = c.typed; *k; ++k) {
                    sc::TypeText(std::string(1, *k));
                    sc::Wait(20);
                }
                sc::Key(winsys::VK_RETURN);
            }
        }
        ApplyPrefId(c.id, 1, 1);
        EXPECT_EQ(PrefItemValue(c.item), c.expected) << c.what;
    }
    // While national training is used, troop quality changes by no button.
    gPref = PreferencesRecord{};
    ASSERT_EQ(gPref.PREF_COUNTRY_EXP, 1);
    // No keys are queued for the entry ids 1025 and 1026, so the refusal has to come before a
    // number is asked for.
    for (int16_t id : {127, 227, 128, 228, 1025, 1026})
        EXPECT_FALSE(ApplyPrefId(id, 1, 1)) << id;
    EXPECT_EQ(gPref.PREF_TROOP_QUAL0, 70);
    EXPECT_FALSE(ApplyPrefId(234, 1, 0)) << "no map size without its controls";
    EXPECT_FALSE(ApplyPrefId(9, 1, 1)) << "the hidden item";
    EXPECT_FALSE(ApplyPrefId(18, 1, 1)) << "a level is no switch";
}

} // namespace
