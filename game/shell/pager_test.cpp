#include "game/shell/pager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/app/app.h"
#include "game/common/appstate.h"
#include "game/shell/datapaths.h"
#include "game/shell/heap.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"
#include "platform/gfx/font.h"
#include "platform/gfx/gfx.h"
#include "platform/gfx/ilbm.h"
#include "platform/gfx/shape.h"
#include "testkit/testkit.h"

namespace {

// Every printable glyph a 6-wide block, the space 3 wide, the underscore 6 (so a joined pair is
// wider than a gap); lines 10 high.
std::vector<uint8_t> BlockFont() {
    std::vector<gfx::FontGlyph> glyphs(256);
    for (int c = 32; c < 127; ++c) {
        gfx::FontGlyph& g = glyphs[c];
        g.width = c == ' ' ? 3 : 6;
        g.height = 10;
        g.pixels.assign(size_t(g.width * g.height), 0);
        if (c == ' ' || c == '_') continue;
        for (int y = 2; y < 8; ++y)
            for (int x = 0; x < 4; ++x)
                g.pixels[size_t(y * g.width + x)] = 9;
    }
    return gfx::WriteFont(glyphs, 10, 255, 8);
}

// A shape file whose frames are all w x h boxes of one colour.
std::vector<uint8_t> Shapes(int count, int w, int h, uint8_t colour) {
    std::vector<uint8_t> pixels(size_t(w * h), colour);
    std::vector<gfx::ShapeFileImage> images(size_t(count),
                                            {gfx::EncodeShapeImage(pixels.data(), w, h, size_t(w)), -1});
    return gfx::WriteShapeFile(images);
}

struct DrawnText {
    int pane;
    int x, y;
    std::string text;
};
std::vector<DrawnText> gDrawn;

void RecordText(gfx::Pane* pane, int16_t x, int16_t y, const uint8_t*, const char* text) {
    int number = -1;
    for (int p = 0; p < kPaneCount; ++p)
        if (gPanes[p] == pane) number = p;
    gDrawn.push_back({number, x, y, text});
}

std::vector<std::string> PageLines() {
    std::vector<std::string> lines;
    for (const DrawnText& d : gDrawn)
        if (d.pane == 6) lines.push_back(d.text);
    return lines;
}

class Pager : public ::testing::Test {
  protected:
    void SetUp() override {
        window = testkit::StartScriptedWindow(MainWindowProc);
        gMainWindow = window;
        gfx::SetDisplaySink(
            [](const uint8_t* pixels, int width, int height, int pitch, const uint8_t palette[768]) {
                winsys::Present(pixels, width, height, pitch, palette);
            });
        ASSERT_TRUE(CreateBlockHeap(8'000'000));
        gFullScreen = true;
        gFullScreenClientWidth = 1920;
        gFullScreenClientHeight = 1080;
        gBaseWidth = 640;
        gBaseHeight = 480;
        ApplyScreenSize();
        CreateGraphicsBuffers();
        ASSERT_NE(gScreenBuffer, nullptr);
        for (int i = 0; i < 256; ++i) {
            uint8_t rgb[3] = {uint8_t(i), uint8_t(i), uint8_t(i / 2)};
            gfx::SetPaletteEntry(i, rgb);
        }
        const uint8_t fixed[][4] = {{0, 0, 0, 0},        {10, 255, 255, 255}, {11, 255, 220, 90},
                                    {13, 120, 255, 120}, {14, 255, 90, 60},   {15, 110, 110, 110},
                                    {30, 30, 50, 90},    {60, 70, 90, 140}};
        for (const auto& e : fixed)
            gfx::SetPaletteEntry(e[0], &e[1]);
        for (auto& map : gTextColourMaps) {
            std::memset(map, 0, 256);
            map[255] = 255;
        }
        ResetTextColours();
        for (int s = 0; s < 5; ++s)
            gStateColourMaps[s] = gTextColourMaps[s < 4 ? s + 1 : 3];
        gItemAfterDrawHook = ResetTextColours;
        gMenuClickHook = nullptr;

        std::vector<uint8_t> font = BlockFont();
        for (const char* name : {"font1.dat", "kffont1.dat", "kffont4.dat"})
            ASSERT_TRUE(folder.Write(std::string("game data/fonts/") + name, font));
        ASSERT_TRUE(folder.Write("game data/graphics/battle.shp", Shapes(254, 110, 24, 60)));
        ASSERT_TRUE(folder.Write("game data/graphics/BIGLCD2.Shp", Shapes(1, 640, 480, 30)));
        font_ = static_cast<uint8_t*>(LoadWholeFile("game data/fonts/kffont4.dat", nullptr));
        ASSERT_NE(font_, nullptr);
        SetFont(font_);
        gCurrentPane = 5;
        gDrawn.clear();
        gTextDrawHook = RecordText;
    }
    void TearDown() override {
        gTextDrawHook = nullptr;
        MenuClose(&gScreenMenu);
        MenuClearActive();
        for (int s = 0; s < kMenuSlotCount; ++s)
            MenuFreeSlot(int16_t(s));
        FreeScreenShapes();
        FreeGraphicsBuffers();
        DestroyBlockHeap();
        gfx::SetDisplaySink(nullptr);
        winsys::ShutdownLayer();
    }
    // A page drawn into a 60 by 100 box at (10, 10): ten blocks or twenty gaps to a line.
    std::vector<std::string> Page(const std::string& text, int32_t offset = 0, int32_t* next = nullptr,
                                  int16_t bottom = 110) {
        folder.Write("page.txt", text);
        gDrawn.clear();
        int32_t n = ShowTextFilePage("page.txt", 10, 10, 70, bottom, false, offset);
        if (next) *next = n;
        return PageLines();
    }
    static bool Offered(int16_t id) { return MenuFindItem(&gScreenMenu, id) != nullptr; }
    // Clicks a button of the pager by its layout position (the screen is not centred at 640 x 480).
    // Like a player, it waits for the screen to show before clicking.
    static void ClickAt(int x, int y) {
        winsys::scripted::Wait(30);
        winsys::scripted::Click(x + 20, y + 10);
    }

    testkit::TempGameFolder folder;
    winsys::Hwnd window = nullptr;
    uint8_t* font_ = nullptr;
};

TEST_F(Pager, MarkupAndWordWrap) {
    using Lines = std::vector<std::string>;
    struct Case {
        const char* what;
        std::string text;
        Lines lines;
    };
    const Case cases[] = {
        {"star ends a line", "ONE*TWO", {"ONE", "TWO"}},
        {"stars at a line start give empty lines", "ONE**TWO*", {"ONE", "", "TWO"}},
        {"leading stars", "**A", {"", "", "A"}},
        {"blanks and line ends are one gap, none at a line start", "  \r\nA \t\r\n  B\r\n", {"A B "}},
        {"three periods: one period and two spaces", "WAIT...GO", {"WAIT.  GO"}},
        {"a word that does not fit moves whole", "AAAA BBBB CCCC", {"AAAA BBBB ", "CCCC"}},
        {"an underscore joins two words that move together", "XX AAAA_BBBB", {"XX ", "AAAA BBBB"}},
        {"a word wider than the box keeps its line", "ABCDEFGHIJKLMNOP Q", {"ABCDEFGHIJK", "LMNOP Q"}},
        {"the last word of a file stays on its line", "HELLO GO", {"HELLO GO"}},
    };
    for (const Case& c : cases) {
        int32_t next = 0;
        EXPECT_EQ(Page(c.text, 0, &next), c.lines) << c.what;
        EXPECT_EQ(next, kTextFileEnd) << c.what;
    }
}

TEST_F(Pager, FixedPitchWrapsByTheCells) {
    // Every character, blanks included, takes the 6 pixels of 'W': nine cells fill the 60-pixel
    // box, where in proportion the narrow blanks let a fourth word in.
    EXPECT_EQ(Page("AA BB CC DD EE"), (std::vector<std::string>{"AA BB CC DD ", "EE"}));
    gFixedPitch = 1;
    EXPECT_EQ(Page("AA BB CC DD EE"), (std::vector<std::string>{"AA BB CC ", "DD EE"}));
    gFixedPitch = 0;
}

TEST_F(Pager, PagesFollowOneAnotherAndMissingFilesAreReported) {
    // Lines of 10 pixels and a gap: a 35-pixel box holds three lines.
    std::string text = "L1*L2*L3*L4*L5*L6*L7*";
    int32_t next = 0;
    EXPECT_EQ(Page(text, 0, &next, 45), (std::vector<std::string>{"L1", "L2", "L3"}));
    EXPECT_EQ(next, 9);
    EXPECT_EQ(Page(text, next, &next, 45), (std::vector<std::string>{"L4", "L5", "L6"}));
    EXPECT_EQ(Page(text, next, &next, 45), (std::vector<std::string>{"L7"}));
    EXPECT_EQ(next, kTextFileEnd);

    EXPECT_TRUE(Page("", 0, &next).empty());
    EXPECT_EQ(next, kTextFileEnd);
    EXPECT_TRUE(Page(text, 500, &next).empty());
    EXPECT_EQ(next, kTextFileEnd);
    gDrawn.clear();
    EXPECT_EQ(ShowTextFilePage("no such file.txt", 10, 10, 70, 110, false, 0), -1);
    EXPECT_TRUE(gDrawn.empty());
}

// A help file of pages that start with their number: 34 lines fill a page of the help screen.
std::string NumberedPages(int pages) {
    std::string text;
    for (int p = 1; p <= pages; ++p)
        for (int line = 0; line < 34; ++line)
            text += "PAGE" + std::to_string(p) + " LINE " + std::to_string(line) + "*";
    return text;
}

TEST_F(Pager, HelpScreenPagesBackAndForthAndSwitchesTopics) {
    ASSERT_TRUE(folder.Write("game data/text/help000.txt", NumberedPages(3)));
    ASSERT_TRUE(folder.Write("game data/text/help003.txt",
                             "Place your units inside the zone.*Then choose DONE.\r\n"));
    std::vector<std::string> seen;
    auto look = [&seen](const char* tag) {
        winsys::scripted::Wait(30); // a few turns of the screen's loop
        winsys::scripted::Call([&seen, tag] {
            // The title starts each redraw; the first page line after the last one is the page shown.
            std::string title, first = "-";
            for (const DrawnText& d : gDrawn) {
                if (d.pane == 5 && d.y == 45) {
                    title = " [" + d.text + " at " + std::to_string(d.x) + "]";
                    first = "-";
                } else if (d.pane == 6 && first == "-") {
                    first = d.text;
                }
            }
            std::string state = std::string(tag) + ":" + first + title +
                                (Offered(kPagerBeginning) ? " B" : "") +
                                (Offered(kPagerPrevious) ? " P" : "") + (Offered(kPagerMore) ? " M" : "");
            seen.push_back(state);
            gDrawn.clear();
        });
    };
    const int more[2] = {315, 420}, previous[2] = {185, 420}, beginning[2] = {55, 420};
    winsys::scripted::Wait(20);
    look("start");
    ClickAt(more[0], more[1]);
    look("more");
    ClickAt(more[0], more[1]);
    look("more");
    ClickAt(previous[0], previous[1]);
    look("previous");
    ClickAt(previous[0], previous[1]);
    look("previous");
    ClickAt(more[0], more[1]);
    ClickAt(beginning[0], beginning[1]);
    look("beginning");
    ClickAt(more[0], more[1]);
    ClickAt(previous[0], previous[1]);
    look("previous");
    ClickAt(more[0], more[1]);
    ClickAt(450, 155); // DEPLOY HELP
    look("topic");
    winsys::scripted::Call([] { testkit::SaveLastFrame("pager_help_topic"); });
    ClickAt(450, 420); // EXIT

    ShowHelpScreen(0);
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "start:PAGE1 LINE 0 [KFTRV HELP at 477] M",
                        "more:PAGE2 LINE 0 [KFTRV HELP at 477] B P M",
                        "more:PAGE3 LINE 0 [KFTRV HELP at 477] B P",
                        "previous:PAGE2 LINE 0 [KFTRV HELP at 477] B P M",
                        "previous:PAGE1 LINE 0 [KFTRV HELP at 477] M",
                        "beginning:PAGE1 LINE 0 [KFTRV HELP at 477] M",
                        "previous:PAGE1 LINE 0 [KFTRV HELP at 477] M",
                        "topic:Place your units inside the zone. [DEPLOYMENT HELP at 450]",
                    }));
    EXPECT_FALSE(MenuIsActive(&gScreenMenu));
    EXPECT_EQ(gCurrentPane, 5);
}

TEST_F(Pager, FormationScreenPagesItsTextAndLeavesOnExit) {
    std::string text;
    for (int line = 0; line < 40; ++line)
        text += "LINE " + std::to_string(line) + "*";
    ASSERT_TRUE(folder.Write(FormationTextFile(12, 3), text));
    std::vector<std::string> seen;
    auto look = [&seen] {
        winsys::scripted::Wait(30);
        winsys::scripted::Call([&seen] {
            std::vector<std::string> lines = PageLines();
            seen.push_back((lines.empty() ? "-" : lines.front()) + (Offered(kPagerMore) ? " M" : "") +
                           (Offered(kPagerPrevious) ? " P" : ""));
            gDrawn.clear();
        });
    };
    winsys::scripted::Wait(20);
    look();
    ClickAt(450, 75); // MORE
    look();
    winsys::scripted::Call([] { testkit::SaveLastFrame("pager_formation"); });
    ClickAt(450, 145); // PREVIOUS
    look();
    ClickAt(450, 40); // EXIT
    ShowFormationText(12, 3);
    EXPECT_EQ(seen, (std::vector<std::string>{"LINE 0 M", "LINE 35 P", "LINE 0 M"}));

    // No text for the formation: the frame and EXIT only.
    seen.clear();
    winsys::scripted::Wait(20);
    winsys::scripted::Call(
        [&seen] { seen.push_back(Offered(kPagerMore) || Offered(kPagerPrevious) ? "paging" : "exit only"); });
    ClickAt(450, 40);
    ShowFormationText(12, 9);
    EXPECT_EQ(seen, (std::vector<std::string>{"exit only"}));
}

TEST_F(Pager, LargePictureFillsItsBoxAndAMissingOneDrawsNothing) {
    std::vector<uint8_t> pixels(180 * 100, 77);
    uint8_t palette[768] = {};
    ASSERT_TRUE(folder.Write("game data/pictures/pm00042.lbm",
                             gfx::WriteIlbm(pixels.data(), 180, 100, 180, palette)));
    gfx::FillPane(gScreenPane, 0);
    ShowPictureLarge(42, 200, 100);
    EXPECT_EQ(gfx::GetPixel(gScreenPane, 200, 100), 77);
    EXPECT_EQ(gfx::GetPixel(gScreenPane, 379, 199), 77);
    EXPECT_EQ(gfx::GetPixel(gScreenPane, 380, 199), 0);
    EXPECT_EQ(gfx::GetPixel(gScreenPane, 199, 100), 0);

    gfx::FillPane(gScreenPane, 0);
    ShowPictureLarge(43, 200, 100);
    ShowPictureLarge(0, 200, 100);
    ShowPictureLarge(-42, 200, 100);
    EXPECT_EQ(gfx::GetPixel(gScreenPane, 200, 100), 0);
}

TEST_F(Pager, BriefingExtrasAreNeverOffered) {
    int32_t handle = OpenBriefingExtra(1, 5003, 1000, 69, 48);
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(PollBriefingExtra(1, &handle), 0);
    CloseBriefingExtra();
}

} // namespace
