// The menu kit: placement, sizing, limits, hot keys, slots and drawing.
#include "game/shell/menu.h"

#include <string>

#include "game/shell/screenkit_fixture.h"

using screenkit_test::ScreenFixture;

namespace {

class MenuTest : public ScreenFixture {};

int CountItems(const Menu& menu) {
    int n = 0;
    for (MenuItem* item = menu.firstItem; item; item = item->next)
        ++n;
    return n;
}

TEST_F(MenuTest, FramedTextItemsTouchSideBySideAndANewlineStartsTheNextRow) {
    gTextLeftMargin = 20;
    MenuOpen(&gScreenMenu, 20, 30, -1, "MENU");
    MenuSetActive(&gScreenMenu);
    ASSERT_TRUE(MenuAddTextNext(&gScreenMenu, "ONE"));
    ASSERT_TRUE(MenuAddTextNext(&gScreenMenu, "TWO"));
    ASSERT_TRUE(MenuAddTextNext(&gScreenMenu, "SIX\n"));
    ASSERT_TRUE(MenuAddTextNext(&gScreenMenu, "NEXT"));
    MenuItem* title = gScreenMenu.firstItem;
    MenuItem* one = MenuFindItem(&gScreenMenu, 2);
    MenuItem* two = MenuFindItem(&gScreenMenu, 3);
    MenuItem* six = MenuFindItem(&gScreenMenu, 4);
    MenuItem* next = MenuFindItem(&gScreenMenu, 5);
    ASSERT_TRUE(one && two && six && next);
    // Fixed pitch: three 8-pixel cells plus the 6 of the frame; the title is proportional.
    EXPECT_EQ(one->x1 - one->x0, 3 * 8 + 6);
    EXPECT_EQ(one->y1 - one->y0, 12 + 6);
    EXPECT_EQ(one->x0, title->x1);
    EXPECT_EQ(two->x0, one->x1);
    EXPECT_EQ(six->x0, two->x1);
    EXPECT_EQ(one->y0, title->y0);
    EXPECT_EQ(two->y0, one->y0);
    EXPECT_EQ(next->x0, 20);
    EXPECT_EQ(next->y0, six->y1);
}

TEST_F(MenuTest, LabelsAreCutTo79AndBoxesSizedForThem) {
    MenuOpen(&gScreenMenu, 0, 0, -1, "");
    std::string label(100, 'A');
    ASSERT_TRUE(MenuAddText(&gScreenMenu, 0, 0, 7, label.c_str()));
    MenuItem* item = MenuFindItem(&gScreenMenu, 7);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(std::string(item->label), std::string(79, 'A'));
    EXPECT_EQ(item->x1 - item->x0, 79 * 8 + 6);
    ASSERT_TRUE(MenuAddTextNext(&gScreenMenu, "%s", (label + label).c_str()));
    ASSERT_NE(MenuFindItem(&gScreenMenu, 2), nullptr);
    EXPECT_EQ(std::strlen(MenuFindItem(&gScreenMenu, 2)->label), 79u);
}

TEST_F(MenuTest, TheNinehundredNinetyNinthItemIsTakenAndTheThousandthRefused) {
    MenuOpen(&gScreenMenu, 0, 0, -1, "T");
    for (int i = 2; i <= 999; ++i)
        ASSERT_TRUE(MenuAddHotZone(&gScreenMenu, int16_t(i), 0, 0, 1, 1)) << i;
    EXPECT_FALSE(MenuAddHotZone(&gScreenMenu, 1000, 0, 0, 1, 1));
    EXPECT_EQ(gScreenMenu.itemCount, 999);
    EXPECT_EQ(CountItems(gScreenMenu), 999);
}

TEST_F(MenuTest, HotKeysMatchEitherCaseEscapeIsAlwaysExitAndInertItemsKeepTheirKeys) {
    std::vector<uint8_t> pixels(20 * 10, 100);
    void* shapes = screenkit_test::MakeShapes({pixels, pixels, pixels, pixels, pixels}, 20, 10);
    ASSERT_NE(shapes, nullptr);
    MenuOpen(&gScreenMenu, 0, 0, -1, "T");
    MenuSetActive(&gScreenMenu);
    ASSERT_TRUE(MenuAddImageButton(&gScreenMenu, 11, 100, 100, shapes, 0, 'q'));
    ASSERT_TRUE(MenuAddButtonWithKey(&gScreenMenu, 12, 100, 120, shapes, 0, 'R', "R"));
    ASSERT_TRUE(MenuAddButtonWithKey(&gScreenMenu, 13, 100, 140, shapes, 0, 'z', "OFF"));
    MenuSetItemState(&gScreenMenu, 13, kItemInert);
    EXPECT_EQ(MenuFindHotKey('Q'), 11);
    EXPECT_EQ(MenuFindHotKey('q'), 11);
    EXPECT_EQ(MenuFindHotKey('r'), 12);
    EXPECT_EQ(MenuFindHotKey('z'), 13);
    EXPECT_EQ(MenuFindHotKey('x'), -1);
    EXPECT_EQ(MenuFindHotKey(27), 9999);
    MenuClearActive();
    EXPECT_EQ(MenuFindHotKey(27), 9999);
    EXPECT_EQ(MenuFindHotKey('q'), -1);
    FreeBlock(shapes);
}

TEST_F(MenuTest, ImageButtonsNeedShapesAndTakeTheirBoxFromTheFrame) {
    std::vector<uint8_t> pixels(30 * 12, 50);
    void* shapes = screenkit_test::MakeShapes({pixels}, 30, 12);
    MenuOpen(&gScreenMenu, 0, 0, -1, "T");
    EXPECT_FALSE(MenuAddImageButton(&gScreenMenu, 5, 10, 10, nullptr, 0, 0));
    ASSERT_TRUE(MenuAddImageButton(&gScreenMenu, 5, 10, 20, shapes, 0, 0));
    MenuItem* item = MenuFindItem(&gScreenMenu, 5);
    EXPECT_EQ(item->x1, 40);
    EXPECT_EQ(item->y1, 32);
    EXPECT_EQ(item->frame[4], 4);
    // Frame 0 exists and is drawn; frames 1..4 do not exist and draw nothing.
    EXPECT_EQ(PixelAt(10, 20), 50);
    FreeBlock(shapes);
}

TEST_F(MenuTest, AllSlotsInUseLeaveTheMenuClosedAndRefuseItsItems) {
    Menu menus[kMenuSlotCount] = {};
    for (Menu& m : menus) {
        m.slot = -1;
        MenuOpen(&m, 0, 0, -1, "X");
        ASSERT_GE(m.slot, 0);
    }
    MenuOpen(&gScreenMenu, 0, 0, -1, "LATE");
    EXPECT_EQ(gScreenMenu.slot, -1);
    EXPECT_FALSE(MenuAddText(&gScreenMenu, 0, 0, 3, "NO"));
    // A menu never made active is not freed by closing it; opening it again reuses its slot.
    int16_t slot = menus[0].slot;
    MenuClose(&menus[0]);
    EXPECT_EQ(menus[0].slot, slot);
    EXPECT_NE(menus[0].firstItem, nullptr);
    MenuOpen(&menus[0], 0, 0, -1, "AGAIN");
    EXPECT_EQ(menus[0].slot, slot);
    for (Menu& m : menus)
        MenuFreeSlot(m.slot);
}

TEST_F(MenuTest, ClosingAnActiveMenuFreesItsSlotAndUnlinksIt) {
    Menu other = {0, nullptr, nullptr, 0, 0, 0, nullptr, -1};
    MenuOpen(&other, 0, 0, -1, "O");
    MenuOpen(&gScreenMenu, 0, 0, -1, "S");
    MenuSetActive(&gScreenMenu);
    MenuAddActive(&other);
    EXPECT_EQ(gActiveMenus, &other);
    MenuClose(&gScreenMenu);
    EXPECT_EQ(gScreenMenu.slot, -1);
    EXPECT_EQ(gScreenMenu.firstItem, nullptr);
    EXPECT_FALSE(MenuIsActive(&gScreenMenu));
    EXPECT_TRUE(MenuIsActive(&other));
    EXPECT_EQ(other.next, nullptr);
    MenuClose(&other);
    EXPECT_EQ(gActiveMenus, nullptr);
}

TEST_F(MenuTest, SettingAStateAloneLeavesTheScreenAndARedrawShowsIt) {
    MenuOpen(&gScreenMenu, 0, 0, -1, "");
    ASSERT_TRUE(MenuAddText(&gScreenMenu, 50, 50, 4, "OK"));
    MenuItem* item = MenuFindItem(&gScreenMenu, 4);
    EXPECT_EQ(PixelAt(item->x0 + 3, item->y0 + 3), 6); // normal face
    EXPECT_EQ(PixelAt(item->x0, item->y0), 8);
    EXPECT_EQ(PixelAt(item->x0 + 1, item->y0 + 1), 8); // two-pixel top edge
    EXPECT_EQ(PixelAt(item->x0 + 3, item->y1 - 1), 3);
    EXPECT_EQ(PixelAt(item->x1 - 1, item->y0 + 3), 4);
    MenuSetItemState(&gScreenMenu, 4, kItemPressed);
    EXPECT_EQ(PixelAt(item->x0 + 3, item->y0 + 3), 6);
    MenuRedrawItem(&gScreenMenu, 4, 0);
    EXPECT_EQ(PixelAt(item->x0 + 3, item->y0 + 3), 4); // pressed face
    EXPECT_EQ(PixelAt(item->x0, item->y0), 6);
    EXPECT_EQ(PixelAt(item->x0 + 1, item->y0 + 1), 4); // one-pixel edge
}

TEST_F(MenuTest, ADrawHookRecoloursOneItemAndTheAfterDrawHookRestoresTheInks) {
    MenuOpen(&gScreenMenu, 0, 0, -1, "");
    ASSERT_TRUE(MenuAddText(&gScreenMenu, 10, 10, 4, "W"));
    MenuItem* item = MenuFindItem(&gScreenMenu, 4);
    auto inkPixels = [&](int ink) {
        int n = 0;
        for (int y = item->y0; y < item->y1; ++y)
            for (int x = item->x0; x < item->x1; ++x)
                n += PixelAt(x, y) == ink;
        return n;
    };
    EXPECT_GT(inkPixels(11), 0);
    MenuSetItemDrawHook(&gScreenMenu, 4, UseReversedTextColours);
    EXPECT_GT(inkPixels(13), 0);
    EXPECT_EQ(inkPixels(11), 0);
    EXPECT_EQ(gTextColourMaps[1][9], 11); // defaults back after the item
}

} // namespace
