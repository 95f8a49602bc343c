// The screen loop driven as a player drives it: clicks, hot keys, hover and the menu poll's edge
// cases, and a test screen built from the kit whose frames are written as pictures.
#include "game/shell/screenloop.h"

#include <vector>

#include "game/shell/helpline.h"
#include "game/shell/random.h"
#include "game/shell/screenkit_fixture.h"

namespace {

namespace sc = winsys::scripted;
using screenkit_test::ScreenFixture;

// Drives the menu poll, refresh and key wait through scripted input that passes through the real
// window procedure, then runs a whole screen the same way. A test opens the small menu, queues
// mouse or key events, pumps them so the input globals are filled, and checks what the poll
// returns and leaves behind. The order matters: events queued but not pumped are invisible to the
// poll, and opening a menu throws away input already received. The item pointers are refreshed
// each time the menu is opened.
class ScreenLoopTest : public ScreenFixture {
  protected:
    // Two framed text buttons side by side and an inert label with id 7.
    void OpenTwoButtons() {
        MenuOpen(&gScreenMenu, 40, 40, -1, "");
        MenuSetActive(&gScreenMenu);
        ASSERT_TRUE(MenuAddTextWithId(3, &gScreenMenu, "LEFT"));
        ASSERT_TRUE(MenuAddTextWithId(4, &gScreenMenu, "RIGHT"));
        ASSERT_TRUE(MenuAddTextAt(7, 40, 100, &gScreenMenu, "INERT"));
        MenuSetItemState(&gScreenMenu, 7, kItemInert);
        left_ = MenuFindItem(&gScreenMenu, 3);
        right_ = MenuFindItem(&gScreenMenu, 4);
        inert_ = MenuFindItem(&gScreenMenu, 7);
    }
    // The midpoint falls inside the half-open box of any item at least one pixel wide, so a click
    // there must hit it.
    static int CentreX(const MenuItem* i) { return (i->x0 + i->x1) / 2; }
    static int CentreY(const MenuItem* i) { return (i->y0 + i->y1) / 2; }
    MenuItem* left_ = nullptr;
    MenuItem* right_ = nullptr;
    MenuItem* inert_ = nullptr;
};

TEST_F(ScreenLoopTest, AClickFollowedByARightPressIsStillReturned) {
    OpenTwoButtons();
    sc::MouseDown(0, CentreX(left_), CentreY(left_));
    sc::MouseDown(1, 300, 300);
    Pump();
    // The poll works from the position kept with the pending click, not from the button flags,
    // which the right press has already changed by now.
    EXPECT_EQ(MenuPoll(true), 3);
    EXPECT_FALSE(gLeftButton);
    EXPECT_TRUE(gRightButton);
}

TEST_F(ScreenLoopTest, OfTwoLeftPressesBeforeAPollTheFirstCounts) {
    OpenTwoButtons();
    sc::Click(CentreX(right_), CentreY(right_));
    sc::Click(CentreX(left_), CentreY(left_));
    Pump();
    // Only one click can be pending. The press on RIGHT is kept and the one on LEFT is dropped,
    // not queued, so the second poll finds nothing.
    EXPECT_EQ(MenuPoll(true), 4);
    EXPECT_EQ(MenuPoll(true), -1);
}

TEST_F(ScreenLoopTest, HotKeysAreDroppedWhileArrowsCountAndOtherKeysStayInLowerCase) {
    OpenTwoButtons();
    left_->hotKey = 'l';
    // A held arrow makes the poll wipe the key before any hot key is looked up, so 'L' is lost
    // although LEFT would take it.
    gArrowRight = 1;
    gKeyCode = 'L';
    EXPECT_EQ(MenuPoll(true), -1);
    EXPECT_EQ(gKeyCode, 0);
    gArrowRight = 0;
    sc::Key('L', true);
    Pump();
    EXPECT_EQ(MenuPoll(true), 3);
    EXPECT_EQ(gKeyCode, 0);
    sc::Key('Q', true);
    Pump();
    EXPECT_EQ(MenuPoll(true), -1);
    // No item takes 'q', so the poll leaves it in place, lowered from 'Q'.
    EXPECT_EQ(gKeyCode, 'q');
    sc::Key(winsys::VK_ESCAPE);
    Pump();
    EXPECT_EQ(MenuPoll(true), 9999);
}

TEST_F(ScreenLoopTest, HotKeysTypedFasterThanThePollsAreEachChosenInTurn) {
    OpenTwoButtons();
    left_->hotKey = 'l';
    right_->hotKey = 'r';
    sc::TypeTextWithoutPause("LxR"); // three keys in one serving of the queue
    // Eight pumps still deliver only the 'L': further keys stay queued until a poll has looked at
    // the one in gKeyCode. Without that, 'R' would overwrite the others.
    Pump();
    EXPECT_EQ(MenuPoll(true), 3);
    // One pump now suffices, since the poll has emptied gKeyCode and the next key may come
    // through.
    Pump(1);
    EXPECT_EQ(MenuPoll(true), -1);
    EXPECT_EQ(gKeyCode, 'x') << "a key no item takes stays for the screen to read";
    Pump(1);
    EXPECT_EQ(MenuPoll(true), 4) << "once looked at, it gives way to the next key";
    EXPECT_EQ(winsys::KeyMessagesWaiting(), 0u);
}

TEST_F(ScreenLoopTest, HoverMovesItsHighlightAndAnInertLabelTakesItAway) {
    OpenTwoButtons();
    // Looks for a colour index anywhere in the item's box. In this palette setup 14 is the hovered
    // look and 11 the normal one, so the drawn pixels are checked and not just the state bits.
    auto hasInk = [](const MenuItem* i, int ink) {
        for (int y = i->y0; y < i->y1; ++y)
            for (int x = i->x0; x < i->x1; ++x)
                if (PixelAt(x, y) == ink) return true;
        return false;
    };
    sc::MouseMove(CentreX(left_), CentreY(left_));
    Pump();
    MenuPoll(true);
    EXPECT_EQ(gHoverItemId, 3);
    EXPECT_TRUE(hasInk(left_, 14));
    sc::MouseMove(CentreX(right_), CentreY(right_));
    Pump();
    MenuPoll(true);
    EXPECT_EQ(gHoverItemId, 4);
    EXPECT_FALSE(hasInk(left_, 14));
    EXPECT_TRUE(hasInk(left_, 11));
    EXPECT_TRUE(hasInk(right_, 14));
    sc::MouseMove(CentreX(inert_), CentreY(inert_));
    Pump();
    MenuPoll(true);
    // The hover search passes over inert items, so moving onto one counts as leaving the menu:
    // RIGHT loses its highlight and the label's state is left untouched.
    EXPECT_EQ(gHoverItemId, -1);
    EXPECT_FALSE(hasInk(right_, 14));
    EXPECT_EQ(inert_->state, kItemInert);
}

TEST_F(ScreenLoopTest, AnInertItemWithAPositiveIdTakesClicksButANegativeIdNever) {
    OpenTwoButtons();
    ASSERT_TRUE(MenuAddText(&gScreenMenu, 0, 0, -5, "LABEL"));
    MenuItem* label = MenuFindItem(&gScreenMenu, -5);
    EXPECT_EQ(label->state, kItemInert);
    sc::Click(CentreX(inert_), CentreY(inert_));
    Pump();
    // Clicks go by id and not by state: 7 is positive and is returned, while -5 below fails the
    // poll's id > 0 test.
    EXPECT_EQ(MenuPoll(true), 7);
    sc::Click(CentreX(label), CentreY(label));
    Pump();
    EXPECT_EQ(MenuPoll(true), -1);
}

TEST_F(ScreenLoopTest, APollThatDoesNotAcceptKeepsTheClickForTheNext) {
    OpenTwoButtons();
    sc::Click(CentreX(right_), CentreY(right_));
    Pump();
    // The first poll already turns the click into an id but does not hand it out; the second
    // returns that kept id.
    EXPECT_EQ(MenuPoll(false), -1);
    EXPECT_EQ(MenuPoll(true), 4);
}

TEST_F(ScreenLoopTest, OpeningAMenuDiscardsInputMeantForThePreviousScreen) {
    OpenTwoButtons();
    sc::Click(CentreX(right_), CentreY(right_));
    Pump();
    gKeyCode = 'x';
    // Opening the menu again must drop both the pending click and the key, or the new screen would
    // act on them at its first poll.
    OpenTwoButtons();
    EXPECT_EQ(MenuPoll(true), -1);
    EXPECT_EQ(gKeyCode, 0);
}

TEST_F(ScreenLoopTest, TheChosenItemShowsItsPressedLookWithTheClickHook) {
    OpenTwoButtons();
    // Static, because the hook is a plain function pointer and its lambda can therefore capture
    // nothing. The values are set again below so that a repeated run starts fresh.
    static int calls;
    static uint32_t stateSeen;
    static MenuItem* watched;
    calls = 0;
    watched = left_;
    gMenuClickHook = [] {
        ++calls;
        stateSeen = watched->state;
    };
    sc::Click(CentreX(left_), CentreY(left_));
    Pump();
    EXPECT_EQ(MenuPoll(true), 3);
    EXPECT_EQ(calls, 1);
    // The hook saw the pressed bit, yet it is gone once the poll returns; the press is shown and
    // undone within one call.
    EXPECT_TRUE(stateSeen & kItemPressed);
    EXPECT_FALSE(left_->state & kItemPressed);
    gKeyCode = 27; // an id no item carries: no hook
    EXPECT_EQ(MenuPoll(true), 9999);
    EXPECT_EQ(calls, 1);
}

TEST_F(ScreenLoopTest, RefreshShowsTheFrameToTheRecorderOnlyWhileDelaysRun) {
    static int seenPane;
    seenPane = -1;
    gFrameHook = [](int pane) { seenPane = pane; };
    gCurrentPane = 3;
    size_t before = sc::Frames().size();
    RefreshScreen();
    EXPECT_EQ(seenPane, 3);
    EXPECT_EQ(sc::Frames().size(), before + 1);
    seenPane = -1;
    gDisplayDelays = 0;
    RefreshScreenForPane(5);
    // Put back by hand, since the fixture's setup does not reset it and later tests would run
    // without delays.
    gDisplayDelays = 1;
    EXPECT_EQ(seenPane, -1);
}

TEST_F(ScreenLoopTest, WaitingForAKeyOrClickEndsOnEitherAndLeavesTheKey) {
    sc::Wait(200);
    sc::Key('K');
    // The key is queued before the call but reaches gKeyCode only through the pumps inside it,
    // after the flags were cleared on entry.
    WaitForKeyOrClick();
    EXPECT_EQ(gKeyCode, 'k');
    sc::Wait(100);
    sc::Click(10, 10, 1);
    WaitForKeyOrClick();
    EXPECT_FALSE(gRightButton);
    // The 'k' of the first wait was wiped when the second began, so zero shows that the right
    // click alone ended it.
    EXPECT_EQ(gKeyCode, 0);
}

// ---- a test screen built from the kit, run by a player ----

struct ScreenRun {
    std::vector<int> ids;
};

// The canonical loop: serve, rebuild when flagged, poll, help line, act, present.
ScreenRun RunTestScreen(void* buttons) {
    ScreenRun run;
    bool redraw = true;
    // The bound ends the run if the script never delivers Escape; the test then fails on its
    // checks and does not hang.
    for (int pass = 0; pass < 2000; ++pass) {
        winsys::PumpMessages();
        winsys::Sleep(5);
        if (redraw) {
            gCurrentPane = 5;
            ClearScreen(2);
            PrintAt(200, 24, "SCREEN KIT TEST");
            ClearHelpTexts();
            gTextLeftMargin = 40;
            MenuOpen(&gScreenMenu, 40, 60, -1, "FILE");
            MenuSetActive(&gScreenMenu);
            MenuAddTextNext(&gScreenMenu, "NEW");
            // gLastItemId names the item just added, so the help text has to be set before the
            // next item is added.
            SetHelpText(gLastItemId, "Start a new battle");
            MenuAddTextNext(&gScreenMenu, "LOAD");
            SetHelpText(gLastItemId, "Load a saved game");
            MenuAddTextNext(&gScreenMenu, "QUIT\n");
            SetHelpText(gLastItemId, "Leave the game");
            MenuAddText(&gScreenMenu, 0, 0, -5, "INERT LABEL");
            gItemStyle = {1, 0, 0, 0, 0, 0, nullptr};
            MenuAddTextAt(20, 40, 140, &gScreenMenu, "PLAIN TEXT ITEM");
            SetHelpText(20, "A text item without a frame");
            // Back to the default style, or the buttons that follow would be made with the plain
            // text item's settings.
            gItemStyle = {};
            MenuAddImageButton(&gScreenMenu, 30, 300, 200, buttons, 0, 'b');
            SetHelpText(30, "Image button, hot key B");
            MenuAddButtonWithKey(&gScreenMenu, 31, 300, 240, buttons, 0, 'o', "OPTIONS");
            SetHelpText(31, "Labelled button, hot key O");
            MenuAddButton(&gScreenMenu, 32, 300, 280, buttons, 0, "%d MEN", 12);
            MenuAddHotZone(&gScreenMenu, 40, 500, 400, 600, 460);
            SetHelpText(40, "An invisible hot zone");
            RefreshScreen();
            redraw = false;
        }
        int id = MenuPoll(true);
        UpdateHelpLine(15, false);
        // Escape leaves before the id is recorded, so 9999 never shows up in ids.
        if (id == 9999) break;
        if (id > 0) run.ids.push_back(id);
        PresentFrame();
    }
    MenuClose(&gScreenMenu);
    return run;
}

TEST_F(ScreenLoopTest, ATestScreenAnswersClicksHotKeysHoverAndEscape) {
    // Button frames 0..4: face colours by state so each look can be seen.
    auto frame = [](uint8_t face, uint8_t edge) {
        std::vector<uint8_t> p(100 * 30, face);
        // Paints the top and bottom rows: with a pitch of 100, row 29 starts at byte 2900.
        for (int x = 0; x < 100; ++x)
            p[size_t(x)] = p[size_t(29 * 100 + x)] = edge;
        for (int y = 0; y < 30; ++y)
            p[size_t(y * 100)] = p[size_t(y * 100 + 99)] = edge;
        return p;
    };
    void* buttons = screenkit_test::MakeShapes(
        {frame(4, 9), frame(6, 14), frame(1, 13), frame(3, 118), frame(15, 15)}, 100, 30);
    ASSERT_NE(buttons, nullptr);
    std::vector<std::string> saved;
    auto save = [&saved](const char* name) {
        // The call is queued between the mouse and key events, so each picture is taken at its
        // place in the script. The name is captured by value because save has returned by then;
        // the vector is captured by reference and must outlive the run.
        sc::Call([&saved, name] {
            saved.push_back(testkit::SaveLastFrame(name));
            screenkit_test::ExpectGoldenFrame(name);
        });
    };
    sc::Wait(20);
    sc::MouseMove(90, 66); // over NEW
    sc::Wait(20);
    save("screenkit_hover_text");
    sc::MouseMove(350, 215); // over the image button
    sc::Wait(20);
    save("screenkit_hover_image");
    sc::Key('B');
    sc::Wait(20);
    sc::Click(350, 255); // OPTIONS
    sc::Wait(20);
    sc::MouseMove(550, 430); // the hot zone
    sc::Wait(20);
    save("screenkit_hover_zone");
    sc::Key('O', true);
    sc::MouseMove(60, 100); // the inert label: no highlight, the help line clears
    sc::Wait(20);
    save("screenkit_inert");
    sc::Key(winsys::VK_ESCAPE);
    // Nothing queued above happens until this loop pumps messages.
    ScreenRun run = RunTestScreen(buttons);
    // 'B' chooses 30. The click at 350, 255 lies in the 100 by 30 button placed at 300, 240 and
    // gives 31, and 'O' gives 31 again. Mouse moves add nothing.
    EXPECT_EQ(run.ids, (std::vector<int>{30, 31, 31}));
    for (const std::string& path : saved)
        EXPECT_FALSE(path.empty());
    // Freed only after the run has closed the menu whose buttons draw from it, and before teardown
    // destroys the heap.
    FreeBlock(buttons);
}

} // namespace
