// Help texts, the help line under the mouse and the temporary panes.
#include "game/shell/helpline.h"

#include <string>

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/records.h"
#include "game/common/upcalls.h"
#include "game/forces/mapobjects.h"
#include "game/map/mapview.h"
#include "game/map/viewstate.h"
#include "game/shell/datapaths.h"
#include "game/shell/screenkit_fixture.h"
#include "platform/gfx/ilbm.h"

namespace {

namespace sc = winsys::scripted;
using screenkit_test::ScreenFixture;

// Help texts, their count and the shown id are globals that outlive a test, so every test starts
// from a cleared table and a count of 0. Tests tell a drawn line from an empty one by reading
// screen pixels through InkOnLine.
class HelpLineTest : public ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        ClearHelpTexts();
        gHelpTextCount = 0;
    }
    // Ink pixels of the help line's text.
    static int InkOnLine() {
        // Counts pixels of colour 10 in columns 1 to 299 and rows 2 to 15. Callers compare the
        // count only with 0, so a change in glyph shapes does not break them, but a change of ink
        // colour or of the line's position does.
        int n = 0;
        for (int y = 2; y < 16; ++y)
            for (int x = 1; x < 300; ++x)
                n += PixelAt(x, y) == 10;
        return n;
    }
};

// Of 120 characters 99 are kept, which leaves the last of the entry's 100 bytes for the
// terminator. Setting id 5 a second time rewrites slot 0 instead of taking a third slot, so the
// count stays 2.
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

// Ids 1 to 999 fill the table in order, so id n sits in slot n - 1 and id 3 is found at index 2. A
// full table turns away only new ids.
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

// Each hover runs a scripted mouse move, Pump, MenuPoll and then UpdateHelpLine, in that order.
// The number of frames presented shows whether an update drew anything, which the pixels alone
// could not tell after an identical redraw.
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
    // The mouse moves by one pixel but stays on the same button. Without that move the check would
    // repeat the case of the still mouse and would not prove that a line already cleared is left
    // alone.
    sc::MouseMove(silent->x0 + 3, silent->y0 + 3);
    Pump();
    MenuPoll(true);
    UpdateHelpLine(15, false);
    EXPECT_EQ(sc::Frames().size(), frames); // cleared once only
}

// Slots 10 to 29 are handed out in rising order and the twenty-first request gets -1. Once 15 is
// closed it is the only free slot, so the next pane must land there.
TEST_F(HelpLineTest, TwentyTemporaryPanesAndThenNone) {
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(OpenTempPane(10, 10, 50, 50), 10 + i);
    EXPECT_EQ(OpenTempPane(10, 10, 50, 50), -1);
    // The rectangle keeps the far edge as passed, 50, while the clip holds the last pixel inside
    // it, 49.
    EXPECT_EQ(gPaneRects[29][2], 50);
    EXPECT_EQ(gPaneClips[29].y1, 49);
    CloseTempPane(3); // not a temporary pane: ignored
    CloseTempPane(15);
    EXPECT_NE(gPanes[3], nullptr);
    EXPECT_EQ(OpenTempPane(0, 0, 8, 8), 15);
    // Closes the whole range, so that no temporary pane stays open in the shared tables.
    for (int p = 10; p <= 29; ++p)
        CloseTempPane(p);
    EXPECT_EQ(FindPaneSlot(gPanes[4]), 4);
    EXPECT_EQ(FindPaneSlot(nullptr), -1);
}

// The rectangle, the clip and the pane itself must all follow the new area; the far edge 572 again
// becomes an inclusive 571 in the clip.
TEST_F(HelpLineTest, TheHelpLineAreaBecomesPaneFour) {
    SetHelpLineArea(66, 4, 572, 20);
    EXPECT_EQ(gPaneRects[4][0], 66);
    EXPECT_EQ(gPaneClips[4].x1, 571);
    EXPECT_EQ(gfx::PaneX0(gPanes[4]), 66);
}

// Texts drawn on the help line, in order.
std::vector<std::string> gLineTexts;
// The hook is told the pane of each text, and only those for pane 4 are kept. The null check must
// come first, because a std::string cannot be built from a null pointer.
void CollectLineTexts(gfx::Pane* pane, int16_t, int16_t, const uint8_t*, const char* text) {
    if (pane == gPanes[4] && text) gLineTexts.push_back(text);
}

// Sets up a 20 by 20 map seen from its origin by player 0, and places units by writing gUnit and
// gLoc directly. Tests then hover over a computed screen point and inspect the texts drawn, the
// unit shown and the pointer.
class MapHelpTest : public HelpLineTest {
  protected:
    void SetUp() override {
        HelpLineTest::SetUp();
        ClearMapObjectPositions();
        std::memset(gUnit, 0, sizeof gUnit);
        gMaxX = gMaxY = 20;
        gViewX = gViewY = 0;
        gMapHelpInfo = 1;
        gCurrentPlayer = 0;
        gHoverItemId = -1;
        gLineTexts.clear();
        SetTextDrawHook(CollectLineTexts);
        // Three different system cursors are loaded so that comparing handles tells the pointer
        // kinds apart.
        gPointers[kPointerArrow] = winsys::LoadSystemCursor(winsys::SystemCursor::Arrow);
        gPointers[kPointerGunSight] = winsys::LoadSystemCursor(winsys::SystemCursor::Cross);
        gPointers[kPointerHourglass] = winsys::LoadSystemCursor(winsys::SystemCursor::Wait);
    }
    void TearDown() override {
        // The hook and the unit count are globals, so they are reset before the base fixture is
        // torn down; otherwise later tests would still feed gLineTexts.
        SetTextDrawHook(nullptr);
        gUnitCount = 0;
        HelpLineTest::TearDown();
    }
    // Units that share a hex must all be given the same count, with indexes from 0. gUnitCount
    // only grows, to one past the highest number used: unit 3 placed alone gives 4, and records 0
    // to 2 stay zeroed by SetUp.
    static void PutUnit(int16_t u, const char* name, int16_t x, int16_t y, uint8_t index, uint8_t count,
                        uint16_t owner = 0, uint8_t hidden = 0) {
        gUnit[u].inUse = 1;
        std::strncpy(gUnit[u].name, name, 15);
        gLoc[u].x = x;
        gLoc[u].y = y;
        gLoc[u].stackIndex = index;
        gLoc[u].stackCount = count;
        gLoc[u].owner = owner;
        gLoc[u].hidden = hidden;
        if (u >= gUnitCount) gUnitCount = int16_t(u + 1);
    }
    // A screen point over hex (x, y) at a height within [lo, hi) percent of the hex.
    static bool PointOver(int16_t x, int16_t y, int lo, int hi, int& px, int& py) {
        // Scans rows from the top, trying every fourth column, and leaves the first match in px
        // and py. After a failure they hold 640 and 480, off the screen, so callers assert the
        // result before using them.
        for (py = 0; py < 480; ++py)
            for (px = 0; px < 640; px += 4) {
                int16_t hx, hy, pc;
                if (PixelToHex(0, px, py, hx, hy, pc) && hx == x && hy == y && pc >= lo && pc < hi)
                    return true;
            }
        return false;
    }
    // Moves the mouse there and updates the help line; the texts it drew.
    static std::vector<std::string> HoverAt(int px, int py) {
        // The list is emptied first, so the result holds this update's texts alone. The mouse
        // position is written straight into the globals, with no event and no Pump.
        gLineTexts.clear();
        gMouseX = px;
        gMouseY = py;
        UpdateHelpLine(15, true);
        return gLineTexts;
    }
};

TEST_F(MapHelpTest, EachThirdOfAHexOfThreeShowsItsOwnUnit) {
    PutUnit(0, "Top", 2, 3, 0, 3);
    PutUnit(1, "Middle", 2, 3, 1, 3);
    PutUnit(2, "Bottom", 2, 3, 2, 3);
    struct Band {
        // The upper bound is exclusive, so the bands test 0 to 32, 34 to 65 and 67 to 99 percent.
        // The values 33 and 66 on the borders are left out.
        int lo, hi;
        int16_t unit;
    } bands[] = {{0, 33, 0}, {34, 66, 1}, {67, 100, 2}};
    for (const Band& b : bands) {
        int px, py;
        ASSERT_TRUE(PointOver(2, 3, b.lo, b.hi, px, py));
        std::vector<std::string> texts = HoverAt(px, py);
        EXPECT_EQ(gHelpShownUnit, b.unit);
        ASSERT_GE(texts.size(), 2u);
        // The second text starts with the name padded to 15 characters: "Top" is followed by 12
        // spaces.
        EXPECT_EQ(texts[1].substr(0, 15),
                  std::string(gUnit[b.unit].name) + std::string(15 - std::strlen(gUnit[b.unit].name), ' '));
    }
}

// The unit belongs to player 1 while player 0 is looking, and it starts hidden. The same hex is
// hovered twice, so only the hidden flag accounts for the change from terrain to unit.
TEST_F(MapHelpTest, AHiddenEnemyIsNotShownAndItsHexIsDescribedInstead) {
    PutUnit(3, "Enemy", 5, 5, 0, 1, 1, 1);
    gBlock[5 * 200 + 5].elevation = 30;
    int px, py;
    ASSERT_TRUE(PointOver(5, 5, 0, 100, px, py));
    std::vector<std::string> texts = HoverAt(px, py);
    EXPECT_EQ(gHelpShownUnit, -1);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "Hex 5,5  ");
    EXPECT_EQ(texts[1], "Height 30  ");
    EXPECT_EQ(texts[2], "Clear  ") << "the hex's terrain";
    gLoc[3].hidden = 0; // once seen it is shown, without its formation letters
    ASSERT_TRUE(PointOver(5, 5, 0, 100, px, py));
    // One pixel to the right, so that the position differs from the previous hover.
    texts = HoverAt(px + 1, py);
    EXPECT_EQ(gHelpShownUnit, 3);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].substr(0, 5), "Enemy");
}

TEST_F(MapHelpTest, LeavingTheMapClearsTheLineOnceAndShowsTheArrow) {
    PutUnit(0, "Scout", 1, 1, 0, 1);
    int px, py;
    ASSERT_TRUE(PointOver(1, 1, 0, 100, px, py));
    HoverAt(px, py);
    EXPECT_TRUE(gMouseOverMap);
    // Targeting is switched on before the mouse leaves the map, so the arrow expected below shows
    // that leaving overrides the gun sight.
    gTargetPointer = 1;
    HoverAt(600, 300); // the right-hand panel
    EXPECT_FALSE(gMouseOverMap);
    EXPECT_EQ(gHelpShownUnit, -1);
    EXPECT_EQ(winsys::CurrentCursor(), gPointers[kPointerArrow]);
    gTargetPointer = 0;
}

TEST_F(MapHelpTest, ThePointerFollowsTheTargetingModeOverHexesAndOwnUnits) {
    PutUnit(0, "Own", 4, 4, 0, 1);
    int hexX, hexY, unitX, unitY;
    ASSERT_TRUE(PointOver(6, 6, 0, 100, hexX, hexY));
    ASSERT_TRUE(PointOver(4, 4, 0, 100, unitX, unitY));
    struct Case {
        uint8_t targetPointer, rangeCheck;
        int overHex, overUnit; // the pointer kinds
    } cases[] = {{0, 0, kPointerArrow, kPointerArrow},
                 {1, 0, kPointerGunSight, kPointerGunSight},
                 // With the range check: the hex two away lies beyond the battle's visibility of 0,
                 // while the ordering unit sees its own hex (range 0).
                 {1, 1, kPointerArrow, kPointerGunSight}};
    // Each case hovers first over an empty hex and then over the player's own unit, with the same
    // two targeting flags.
    for (const Case& c : cases) {
        gTargetPointer = c.targetPointer;
        gTargetRangeCheck = c.rangeCheck;
        HoverAt(hexX, hexY);
        EXPECT_EQ(winsys::CurrentCursor(), gPointers[c.overHex]) << int(c.targetPointer) << int(c.rangeCheck);
        // Starts the unit hover with no unit marked as shown, whatever the hover over the hex left
        // there.
        gHelpShownUnit = -1;
        HoverAt(unitX, unitY);
        EXPECT_EQ(winsys::CurrentCursor(), gPointers[c.overUnit])
            << int(c.targetPointer) << int(c.rangeCheck);
    }
    gTargetPointer = gTargetRangeCheck = 0;
}

// The picture number 7 given to button 5 must match the digits in the file name. The picture is
// filled with colour 90, so one pixel inside the picture area proves that it was loaded and drawn.
TEST_F(HelpLineTest, HoverPicturesShowForButtonsThatHaveThem) {
    testkit::TempGameFolder folder;
    std::vector<uint8_t> pixels(160 * 80, 90);
    uint8_t palette[768] = {};
    std::vector<uint8_t> lbm = gfx::WriteIlbm(pixels.data(), 160, 80, 160, palette);
    ASSERT_TRUE(folder.Write("game data/pictures/pm00007.lbm", lbm));
    MenuOpen(&gScreenMenu, 40, 300, -1, "");
    MenuSetActive(&gScreenMenu);
    MenuAddTextWithId(5, &gScreenMenu, "TANK");
    SetHelpText(5, "A tank");
    gButtonPictures[5] = 7;
    gHoverPictureMode = 1;
    MenuItem* tank = MenuFindItem(&gScreenMenu, 5);
    sc::MouseMove(tank->x0 + 2, tank->y0 + 2);
    Pump();
    MenuPoll(true);
    UpdateHelpLine(15, false);
    EXPECT_EQ(PixelAt(gUnitPicturePos.x + 10, gUnitPicturePos.y + 10), 90);
    // Both are globals, so they are put back for the tests that follow.
    gHoverPictureMode = 0;
    gButtonPictures[5] = 0;
}

} // namespace
