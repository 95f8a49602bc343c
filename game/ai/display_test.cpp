// What the player sees and may do during the computer's turn: the mission panel, the blast circle
// and the keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ai/deployhelpers.h"
#include "game/ai/turndisplay.h"
#include "game/common/battlestate.h"
#include "game/common/gamestate.h"
#include "game/common/prefs.h"
#include "game/common/scenario.h"
#include "game/map/mapdraw.h"
#include "game/map/mapfixture.h"
#include "game/map/mapview.h"
#include "game/map/viewstate.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/settings.h"
#include "game/shell/text.h"
#include "platform/gfx/gfx.h"
#include "testkit/testkit.h"

namespace {

std::vector<std::string>& Printed() {
    static std::vector<std::string> texts;
    return texts;
}

class ComputerTurnDisplay : public maptest::MapScreen {
  protected:
    void SetUp() override {
        MapScreen::SetUp();
        Printed().clear();
        SetTextDrawHook([](gfx::Pane*, int16_t, int16_t, const uint8_t*, const char* text) {
            Printed().push_back(text ? text : "");
        });
        gDisplayDelays = 0;
    }
    void TearDown() override {
        SetTextDrawHook(nullptr);
        gShowBlastCircles = 0;
        MapScreen::TearDown();
    }
    static bool WasPrinted(const std::string& text) {
        for (const std::string& t : Printed())
            if (t.find(text) != std::string::npos) return true;
        return false;
    }
    static void Press(char key) {
        gKeyCode = int16_t(uint8_t(key));
        HandleComputerTurnKeys();
    }
};

TEST_F(ComputerTurnDisplay, TheMissionPanelShowsTheMissionTheTurnAndTheFlag) {
    gScenario.turn = 7;
    gScenario.nation[0] = gScenario.nation[1] = 12;
    DrawMapView(false, 0);
    DrawMissionPanel(1, kMissionDelay);
    EXPECT_TRUE(WasPrinted("MISSION"));
    EXPECT_TRUE(WasPrinted("Delay"));
    EXPECT_TRUE(WasPrinted("Turn  7"));
    PresentFrame();
    EXPECT_FALSE(testkit::SaveLastFrame("mission_panel").empty());
}

TEST_F(ComputerTurnDisplay, BlastCircleRadiiFollowTheZoomAndTheSetting) {
    SetMapZoom(4);
    DrawMapView(false, 0);
    gfx::Pane* map = gPanes[0];
    ASSERT_NE(map, nullptr);
    int16_t px = 0, py = 0;
    HexToPixel(int16_t(5 - gViewX), int16_t(5 - gViewY), px, py);
    const int cx = px + 26, cy = py + 26; // (52 + 1) / 2 into the hex
    gShowBlastCircles = 0;
    DrawBlastCircle(5, 5, 0, 14);
    EXPECT_NE(gfx::GetPixel(map, cx + 26, cy), 14) << "with the setting off nothing is drawn";
    gShowBlastCircles = 1;
    DrawBlastCircle(5, 5, 0, 14);
    EXPECT_EQ(gfx::GetPixel(map, cx + 26, cy), 14) << "radius 0 at zoom 4: 26 pixels";
    EXPECT_EQ(gfx::GetPixel(map, cx, cy - 26), 14);
    DrawBlastCircle(5, 5, 3, 11);
    EXPECT_EQ(gfx::GetPixel(map, cx + 182, cy), 11) << "radius 3: 3 x 52 + 26";
    PresentFrame();
    EXPECT_FALSE(testkit::SaveLastFrame("blast_circles").empty());
}

TEST_F(ComputerTurnDisplay, KeysChangeTheSettingsAndAnyOtherKeyAsksForTheTurnMenu) {
    SetMapZoom(4);
    std::vector<int> zooms;
    for (int i = 0; i < 6; ++i) {
        Press('z');
        zooms.push_back(gZoom);
    }
    EXPECT_EQ(zooms, (std::vector<int>{5, 0, 1, 2, 3, 4}));

    gPref.PREF_DELAY = 2;
    std::vector<int> delays;
    for (int i = 0; i < 5; ++i) {
        Press('y');
        delays.push_back(gPref.PREF_DELAY);
    }
    EXPECT_EQ(delays, (std::vector<int>{3, 4, 0, 1, 2}));
    EXPECT_TRUE(WasPrinted("Delay Length 0"));

    gPref.PREF_MUSIC = 0;
    gPref.PREF_SOUND = 1;
    Press('s');
    EXPECT_EQ(gPref.PREF_SOUND, 0);
    EXPECT_EQ(gPref.PREF_MUSIC, 0);
    EXPECT_TRUE(WasPrinted("Sound Off"));
    Press('s');
    EXPECT_EQ(gPref.PREF_SOUND, 1);
    EXPECT_EQ(gPref.PREF_MUSIC, 1) << "music follows the sound, whatever it was before";

    gPref.PREF_ANIMATION = 0;
    Press('a');
    EXPECT_TRUE(WasPrinted("ANIMATIONS ON"));
    const uint8_t smoke = gSmokeShown;
    Press('u');
    EXPECT_EQ(gSmokeShown, 1 - smoke);
    Press('[');
    EXPECT_EQ(gPref.PREF_FAST_ART, 1);

    gTakeOverRequested = 0;
    Press('p'); // no preferences screen installed: nothing happens
    EXPECT_EQ(gTakeOverRequested, 0);
    Press('Z');
    EXPECT_EQ(gTakeOverRequested, 1) << "only the lower-case letter is the zoom key";
    gTakeOverRequested = 0;
    HandleComputerTurnKeys(); // no key
    EXPECT_EQ(gTakeOverRequested, 0);
}

TEST_F(ComputerTurnDisplay, ProgressRedrawsThePanelOnEveryTenthUnit) {
    int panels = 0;
    for (int16_t u = 0; u < 25; ++u) {
        Printed().clear();
        ShowComputerTurnProgress(u, 0, kMissionAssault);
        if (WasPrinted("MISSION")) ++panels;
    }
    EXPECT_EQ(panels, 3);
}

} // namespace
