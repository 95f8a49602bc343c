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
#include "game/ai/waypoints.h"
#include "game/common/records.h"
#include "game/forces/mapobjects.h"
#include "game/shell/hexgeom.h"
#include "platform/winsys/scripted.h"
#include "testkit/testkit.h"
#include <cstring>

namespace {

// Holds the texts drawn so far. It is a function-local static so that the capture-free hook and
// the tests reach the same list; it outlives each test, hence the clearing in SetUp.
std::vector<std::string>& Printed() {
    static std::vector<std::string> texts;
    return texts;
}

// Records each text drawn while a test runs, so tests can check what was printed without reading
// pixels.
class ComputerTurnDisplay : public maptest::MapScreen {
  protected:
    void SetUp() override {
        MapScreen::SetUp();
        Printed().clear();
        SetTextDrawHook([](gfx::Pane*, int16_t, int16_t, const uint8_t*, const char* text) {
            // Building a std::string from a null pointer is undefined, so a null text is stored as
            // an empty one.
            Printed().push_back(text ? text : "");
        });
        gDisplayDelays = 0;
    }
    void TearDown() override {
        // The hook is removed before the base class tears down, so nothing drawn there is
        // recorded.
        SetTextDrawHook(nullptr);
        gShowBlastCircles = 0;
        MapScreen::TearDown();
    }
    static bool WasPrinted(const std::string& text) {
        // Matches a part of one drawn text; words split over two draw calls are not found
        // together.
        for (const std::string& t : Printed())
            if (t.find(text) != std::string::npos) return true;
        return false;
    }
    static void Press(char key) {
        // The cast through uint8_t keeps characters above 127 from becoming negative key codes.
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
    // HexToPixel is given view-relative hexes, while DrawBlastCircle takes map hexes, so the
    // view's origin is subtracted here only.
    HexToPixel(int16_t(5 - gViewX), int16_t(5 - gViewY), px, py);
    const int cx = px + 26, cy = py + 26; // (52 + 1) / 2 into the hex
    // The switched-off case comes first: once a circle is drawn its pixels stay and would spoil
    // this check.
    gShowBlastCircles = 0;
    DrawBlastCircle(5, 5, 0, 14);
    EXPECT_NE(gfx::GetPixel(map, cx + 26, cy), 14) << "with the setting off nothing is drawn";
    gShowBlastCircles = 1;
    DrawBlastCircle(5, 5, 0, 14);
    EXPECT_EQ(gfx::GetPixel(map, cx + 26, cy), 14) << "radius 0 at zoom 4: 26 pixels";
    EXPECT_EQ(gfx::GetPixel(map, cx, cy - 26), 14);
    // A second colour keeps this circle's pixel from being mistaken for one of the first circle.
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
    // Six presses from 4 pass through all six zoom levels, wrapping from 5 to 0, and return to the
    // start.
    EXPECT_EQ(zooms, (std::vector<int>{5, 0, 1, 2, 3, 4}));

    gPref.PREF_DELAY = 2;
    std::vector<int> delays;
    for (int i = 0; i < 5; ++i) {
        Press('y');
        delays.push_back(gPref.PREF_DELAY);
    }
    EXPECT_EQ(delays, (std::vector<int>{3, 4, 0, 1, 2}));
    EXPECT_TRUE(WasPrinted("Delay Length 0"));

    // Sound and music start out different, so the second press shows that music is set to the
    // sound's new value and not toggled on its own.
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
    // Without a preferences screen installed, nothing happens (a program that links the battle
    // set-up installs one).
    const auto preferences = gComputerTurnPreferencesScreen;
    // The hook is global, so it is saved and put back for the tests that follow.
    gComputerTurnPreferencesScreen = nullptr;
    Press('p');
    gComputerTurnPreferencesScreen = preferences;
    EXPECT_EQ(gTakeOverRequested, 0);
    Press('Z');
    EXPECT_EQ(gTakeOverRequested, 1) << "only the lower-case letter is the zoom key";
    gTakeOverRequested = 0;
    // The key code is not reset here: the check passes only if the handler consumed the 'Z'
    // pressed before, which would otherwise raise the request again.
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
    // Units 0, 10 and 20 redraw the panel, which makes 3 of the 25 calls; clearing the list each
    // time keeps one redraw from counting twice.
    EXPECT_EQ(panels, 3);
}

} // namespace

namespace {

namespace sc = winsys::scripted;

TEST_F(ComputerTurnDisplay, WayPointScreenStoresTheClickedHexesInOrder) {
    // Bytes of 0xFF make each unset coordinate read as -1, the value expected below for the
    // way-point that is not stored.
    std::memset(gWay, 0xFF, sizeof gWay);
    gForm[3] = FormationRecord{};
    gForm[3].inUse = 1;
    gForm[3].side = 0;
    gForm[3].hqUnit = 7;
    gUnit[7].inUse = 1;
    // A carrier number of 0 would mean unit 0 carries it, so "not carried" has to be set
    // explicitly.
    gUnit[7].carriedBy = -1;
    PlaceObject(7, 10, 10);
    gCurrentPlayer = 0;
    // gKeyCode holds one key at a time; the wait gives the screen's loop time to take it before
    // the next one overwrites it.
    auto key = [](int16_t k) {
        sc::Call([k] { gKeyCode = k; });
        sc::Wait(20);
    };
    // The pointer rests inside the map: no edge scrolling.
    gMouseX = 200;
    gMouseY = 200;
    key(0); // the screen's first drawing
    key('6');
    key(13);
    key('6');
    key('3');
    key(13);
    key('j'); // ten columns left, to column 2
    key('j'); // and no further than column 0: on the outer ring
    key(13);  // nothing is stored there
    sc::Call([] { testkit::SaveLastFrame("waypoint_screen"); });
    key('q');
    key(27); // Escape leaves as well, should the buttons' shapes be missing
    // The keys above were only queued; they are played while this call runs its loop. From the
    // headquarters at (10, 10), '6' leads to (11, 10), stored first; '6' and '3' then lead to the
    // hex one step in direction 1 from (12, 10), stored second.
    WayPointScreen(3);
    EXPECT_EQ(WayX(3, 0), 11);
    EXPECT_EQ(WayY(3, 0), 10);
    int16_t x = 0, y = 0;
    HexStep(1, 1, 12, 10, x, y);
    EXPECT_EQ(WayX(3, 1), x);
    EXPECT_EQ(WayY(3, 1), y);
    EXPECT_EQ(WayX(3, 2), -1) << "a way-point on the outer ring is not stored";
    // Two way-points are stored and the third was refused, so the prompt still asks for number 3.
    EXPECT_TRUE(WasPrinted("MOVE CURSOR TO WAY-POINT 3"));
}

} // namespace
