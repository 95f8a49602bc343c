// A map drawn in the stand-alone map editor and quick-saved there (map slot 999) is listed by the
// game's map load list and loads into the game: both programs run whole on the scripted back end, one
// after the other, in one copy of the sample game folder.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/app/app.h"
#include "game/common/mapdata.h"
#include "game/map/edittools.h"
#include "game/map/mapgen.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "tools/mapeditor/editorrun_fixture.h"
#include "tools/mapeditor/editscreen.h"
#include "tools/mapeditor/mainmenu.h"

namespace {

using namespace editorrun;

// The map as the editor held it when it saved.
struct DrawnMap {
    int16_t width = 0, height = 0;
    std::vector<HexRecord> hexes;
};
DrawnMap gDrawn;

bool OnEditScreen() {
    return ActiveItem(300) != nullptr || ActiveItem(mapeditor::kEditMark) != nullptr;
}
bool OnMainMenu() {
    return ActiveItem(mapeditor::kMenuEditMap) != nullptr;
}

// A click at a point of the game's 640 by 480 layout: the sample settings ask for a 640 by 480 window,
// which the screen fills from its origin.
void GameClick(int x, int y, int waitMs = 80) {
    sc::Wait(waitMs);
    sc::Click(x, y);
}

class QuickSavedMapInTheGame : public EditorRun {};

TEST_F(QuickSavedMapInTheGame, IsListedAsSlot999AndLoadsAsDrawn) {
    fs::remove(folder_ / "maps/kfmap999.dat");
    // The editor: Edit map, the water tool on hex 10,8, the quick save key, back to the menu and out.
    ThenClickUntil(mapeditor::kMenuEditMap, OnEditScreen);
    ThenClickUntil(12, [] { return mapeditor::EditScreenState().ed.tool == kToolWater; });
    Then([] { ClickHex(10, 8); });
    Then([] {
        ASSERT_TRUE(gBlock[HexIndex(10, 8)].flags & kHexWater);
        ForgetTexts();
        sc::Char('"');
    });
    When([] { return Shown("AUTO Saved Map to save slot 999..."); },
         [] {
             gDrawn.width = gMaxX;
             gDrawn.height = gMaxY;
             gDrawn.hexes.assign(gBlock, gBlock + kHexCount);
         });
    ThenClickUntil(26, OnMainMenu);
    When(OnMainMenu, [] { ClickItem(ActiveItem(mapeditor::kMenuExit)); });
    ASSERT_EQ(Run(), 0);
    ASSERT_FALSE(gDrawn.hexes.empty());

    // Another map in memory, so only a load brings the drawn one back.
    ClearMap();
    gMaxX = gMaxY = 20;
    ASSERT_FALSE(gBlock[HexIndex(10, 8)].flags & kHexWater);

    // The game: EDITOR on the opening menu, CUSTOM ("Load a saved Map") on the scenario editor's set-up
    // screen, NEXT through the map load list to its last page, the row of slot 999.
    sc::Reset();
    sc::SetMetrics(1920, 1050, 4, 1920, 1080);
    sc::SetWatchdog(20'000);
    sc::KeepFrames(2);
    static std::string row999;
    static bool loaded = false;
    row999.clear();
    loaded = false;
    GameClick(454 + 20, 381 + 10, 400); // EDITOR
    GameClick(50 + 20, 280 + 5, 400);   // CUSTOM
    for (int page = 0; page < 39; ++page)
        GameClick(470 + 10, 423 + 4); // Next
    sc::Wait(100);
    sc::Call([] {
        int32_t ox = -1, oy = -1;
        GetCentringOffset(ox, oy);
        EXPECT_EQ(ox, 0);
        EXPECT_EQ(oy, 0);
        const MenuItem* row = MenuFindItem(&gScreenMenu, 2 + 24);
        row999 = row ? row->label : "";
        EXPECT_FALSE(testkit::SaveLastFrame("suite_game_map_list_999").empty());
    });
    GameClick(333 + 5, 70 + 14 * 24 + 5); // the row of slot 999
    sc::Wait(200);
    sc::Call([] {
        loaded = gMaxX == gDrawn.width && gMaxY == gDrawn.height &&
                 std::memcmp(gBlock, gDrawn.hexes.data(), sizeof(HexRecord) * kHexCount) == 0;
        EXPECT_FALSE(testkit::SaveLastFrame("suite_game_map_loaded").empty());
    });
    GameClick(440 + 20, 420 + 5);       // the set-up screen's EXIT, back to the opening menu
    GameClick(454 + 20, 413 + 10, 400); // the game's EXIT
    EXPECT_EQ(WinMain(), 0);
    EXPECT_EQ(row999, "AUTO-SAVE MAP 999");
    EXPECT_TRUE(loaded) << "the map loaded is not the one the editor saved";
}

} // namespace
