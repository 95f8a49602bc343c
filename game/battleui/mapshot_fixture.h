// What the battle map's screen tests share beyond the scripted steps: a click on a hex in view, a
// snapshot of the whole screen with the map drawn and its golden frame, and the screen kit's
// colour and input state of a fresh screen.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battleui/goldenframe_fixture.h"
#include "game/battleui/screenscript_fixture.h"
#include "game/common/mapviewvars.h"
#include "game/map/mapdraw.h"
#include "game/map/mapview.h"
#include "game/map/overview.h"
#include "game/shell/hexgeom.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"
#include "platform/winsys/scripted.h"
#include "testkit/testkit.h"

namespace {

inline void ClickHex(int16_t x, int16_t y, int button = 0) {
    int16_t px, py;
    HexToPixelCentre(int16_t(x - gViewX), int16_t(y - gViewY), px, py);
    const int sx = gPaneRects[0][0] + px, sy = gPaneRects[0][1] + py;
    int16_t hx = -1, hy = -1, pct = 0;
    ASSERT_TRUE(PixelToHex(0, sx, sy, hx, hy, pct)) << x << "," << y << " is not in view";
    ASSERT_EQ(x, hx);
    ASSERT_EQ(y, hy);
    winsys::scripted::Click(sx, sy, button);
}

// The whole screen with the map drawn (the session runs without display pauses, which the map
// drawing waits on).
std::vector<uint8_t> gLastFrame;
inline void SnapshotScreen(const std::string& name, int16_t side, bool map = true) {
    Then([name, side, map] {
        gDisplayDelays = 1;
        if (map) DrawMapView(false, side);
        if (map) DrawOverviewMap(side, false);
        gDisplayDelays = 0;
        PresentFrame();
        EXPECT_FALSE(testkit::SaveLastFrame(name).empty());
        gLastFrame.clear();
        const winsys::scripted::Frame* f = winsys::scripted::LastFrame();
        if (f) gLastFrame = f->pixels;
    });
}

// The last snapshot against its stored hash.
inline void ExpectGoldenFrame(const std::string& name) {
    battleui_test::ExpectGoldenPixels(name, gLastFrame);
}

// The menu kit's inks by item state as the game sets them at start-up, no menu open, no click or
// key pending, display pauses off.
inline void ResetScreenKitState() {
    ResetTextColours();
    gStateColourMaps[0] = gTextColourMaps[1];
    gStateColourMaps[1] = gTextColourMaps[2];
    gStateColourMaps[2] = gTextColourMaps[4];
    gStateColourMaps[3] = gTextColourMaps[5];
    gStateColourMaps[4] = gTextColourMaps[3];
    gItemAfterDrawHook = ResetTextColours;
    gScreenMenu = {0, nullptr, nullptr, 0, 0, 0, nullptr, -1};
    gClickPending = 0;
    gClickedItemId = gHoverItemId = -1;
    gKeyCode = 0;
    gDisplayDelays = 0;
}

} // namespace
