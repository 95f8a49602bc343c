// Help texts, the help line under the mouse and the temporary panes.
#include "game/shell/helpline.h"

#include <string>

#include "game/shell/screenkit_fixture.h"

namespace {

namespace sc = winsys::scripted;
using screenkit_test::ScreenFixture;

class HelpLineTest : public ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        ClearHelpTexts();
        gHelpTextCount = 0;
    }
    // Ink pixels of the help line's text.
    static int InkOnLine() {
        int n = 0;
        for (int y = 2; y < 16; ++y)
            for (int x = 1; x < 300; ++x)
                n += PixelAt(x, y) == 10;
        return n;
    }
};

TEST_F(HelpLineTest, TextsAreCutReplacedInPlaceAndCounted) {
    SetHelpText(5, "%s", std::string(120, 'h').c_str());
    EXPECT_EQ(gHelpTextCount, 1);
    EXPECT_EQ(std::string(gHelpTexts[0].text), std::string(99, 'h'));
    SetHelpText(9, "nine");
    SetHelpText(5, "five %d", 5);
    EXPECT_STREQ(gHelpTexts[0].text, "five 5");
    EXPECT_EQ(gHelpTexts[1].id, 9);
    EXPECT_EQ(gHelpTextCount, 2);
}

TEST_F(HelpLineTest, AFullTableIgnoresFurtherTexts) {
    for (int id = 1; id <= kHelpTextCount; ++id)
        SetHelpText(int16_t(id), "t%d", id);
    EXPECT_EQ(gHelpTextCount, kHelpTextCount);
    SetHelpText(1000, "late");
    for (const HelpTextEntry& e : gHelpTexts)
        EXPECT_NE(e.id, 1000);
    SetHelpText(3, "again"); // an id already there is still replaced
    EXPECT_STREQ(gHelpTexts[2].text, "again");
}

TEST_F(HelpLineTest, TheButtonUnderTheMouseShowsItsTextAndAButtonWithoutOneClearsTheLineOnce) {
    MenuOpen(&gScreenMenu, 40, 100, -1, "");
    MenuSetActive(&gScreenMenu);
    MenuAddTextWithId(3, &gScreenMenu, "HELPED");
    MenuAddTextWithId(4, &gScreenMenu, "SILENT");
    SetHelpText(3, "Shown on the help line");
    MenuItem* helped = MenuFindItem(&gScreenMenu, 3);
    MenuItem* silent = MenuFindItem(&gScreenMenu, 4);
    sc::MouseMove(helped->x0 + 2, helped->y0 + 2);
    Pump();
    MenuPoll(true);
    UpdateHelpLine(15, false);
    EXPECT_EQ(gHelpShownId, 3);
    EXPECT_GT(InkOnLine(), 0);
    EXPECT_EQ(PixelAt(500, 3), 15);
    testkit::SaveLastFrame("screenkit_help_line");
    size_t frames = sc::Frames().size();
    UpdateHelpLine(15, false); // the mouse stands still: nothing
    EXPECT_EQ(sc::Frames().size(), frames);
    sc::MouseMove(silent->x0 + 2, silent->y0 + 2);
    Pump();
    MenuPoll(true);
    UpdateHelpLine(15, false);
    EXPECT_EQ(gHelpShownId, -1);
    EXPECT_EQ(InkOnLine(), 0);
    frames = sc::Frames().size();
    sc::MouseMove(silent->x0 + 3, silent->y0 + 3);
    Pump();
    MenuPoll(true);
    UpdateHelpLine(15, false);
    EXPECT_EQ(sc::Frames().size(), frames); // cleared once only
}

TEST_F(HelpLineTest, TwentyTemporaryPanesAndThenNone) {
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(OpenTempPane(10, 10, 50, 50), 10 + i);
    EXPECT_EQ(OpenTempPane(10, 10, 50, 50), -1);
    EXPECT_EQ(gPaneRects[29][2], 50);
    EXPECT_EQ(gPaneClips[29].y1, 49);
    CloseTempPane(3); // not a temporary pane: ignored
    CloseTempPane(15);
    EXPECT_NE(gPanes[3], nullptr);
    EXPECT_EQ(OpenTempPane(0, 0, 8, 8), 15);
    for (int p = 10; p <= 29; ++p)
        CloseTempPane(p);
    EXPECT_EQ(FindPaneSlot(gPanes[4]), 4);
    EXPECT_EQ(FindPaneSlot(nullptr), -1);
}

TEST_F(HelpLineTest, TheHelpLineAreaBecomesPaneFour) {
    SetHelpLineArea(66, 4, 572, 20);
    EXPECT_EQ(gPaneRects[4][0], 66);
    EXPECT_EQ(gPaneClips[4].x1, 571);
    EXPECT_EQ(gfx::PaneX0(gPanes[4]), 66);
}

} // namespace
