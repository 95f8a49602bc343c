// Text output: newlines, fixed pitch, backgrounds, centring, widths and the print buffer.
#include "game/shell/text.h"

#include <string>

#include "game/shell/screenkit_fixture.h"

namespace {

using screenkit_test::ScreenFixture;

// Draws short strings with the shell's text calls and checks the result in three ways: pixels read
// back from the screen, the text cursor and width left behind, and the arguments a draw hook
// receives. Watch stores those arguments in gSeen, which the centring and hook tests read after a
// print call. The expected numbers rest on the current font: a line is 12 high, "A" is 8 wide and
// "I" is 6.
class TextTest : public ScreenFixture {
  protected:
    // Leftmost column of ink in a row band, or -1.
    static int FirstInk(int x0, int x1, int y0, int y1, int ink = 10) {
        // Columns form the outer loop, so the first hit is the leftmost ink whatever its row.
        for (int x = x0; x < x1; ++x)
            for (int y = y0; y < y1; ++y)
                if (PixelAt(x, y) == ink) return x;
        return -1;
    }
};

struct Seen {
    gfx::Pane* pane;
    int x, y;
    std::string text;
    bool null;
};
Seen gSeen;
void Watch(gfx::Pane* pane, int16_t x, int16_t y, const uint8_t*, const char* text) {
    // The flag keeps a null text apart from an empty one, since a std::string cannot be built from
    // null.
    gSeen = {pane, x, y, text ? text : "", text == nullptr};
}

TEST_F(TextTest, ANewlineStartsTheNextLineAtTheLeftMargin) {
    gTextLeftMargin = 4;
    DrawTextDefault(100, 50, "A\nB");
    EXPECT_EQ(gTextCursorY, 62);
    EXPECT_EQ(gTextCursorX, 4 + 8);
    EXPECT_EQ(FirstInk(0, 40, 62, 74), 5); // B's first ink column, one in from its cell
    EXPECT_EQ(FirstInk(100, 110, 50, 62), 101);
}

TEST_F(TextTest, FixedPitchAdvancesNarrowGlyphsAsFarAsWideOnesAndCentresThem) {
    DrawTextDefault(0, 100, "II");
    int proportional = gTextCursorX;
    gFixedPitch = 1;
    DrawTextDefault(0, 200, "II");
    int fixed = gTextCursorX;
    DrawTextDefault(0, 300, "WW");
    // Two glyphs of 6 against two cells of 8.
    EXPECT_EQ(proportional, 12);
    EXPECT_EQ(fixed, 16);
    EXPECT_EQ(gTextCursorX, 16);
    EXPECT_EQ(TextWidth("II"), 16);
    // "I" is 6 wide in an 8-wide cell: drawn one pixel in.
    EXPECT_EQ(FirstInk(0, 8, 200, 212), 1);
    EXPECT_EQ(FirstInk(0, 8, 100, 112), 0);
}

TEST_F(TextTest, ABackgroundPaintsABandBehindEachGlyphAndNoneLeavesThePixels) {
    gfx::FillPane(gScreenPane, 7);
    DrawTextDefault(10, 10, "-");
    EXPECT_EQ(PixelAt(10, 10), 7);
    // Colour 0 is a real background; only a negative value means none. The band covers x 10..17
    // and y 40..51.
    gTextBackground = 0;
    DrawTextDefault(10, 40, "-");
    EXPECT_EQ(PixelAt(10, 40), 0);
    EXPECT_EQ(PixelAt(17, 51), 0);
    EXPECT_EQ(PixelAt(18, 40), 7); // the band is as wide as the glyph
    EXPECT_EQ(PixelAt(10, 52), 7); // and as high as the line
}

TEST_F(TextTest, CentringTakesANegativeCornerAsThePlaceToDraw) {
    SetTextDrawHook(Watch);
    PrintCentred(-4, 10, 600, 40, "X");
    // Centring would give (-4 + 600 - 8) / 2 = 294; the negative x0 is instead negated and used as
    // x, while y is still centred.
    EXPECT_EQ(gSeen.x, 4);
    EXPECT_EQ(gSeen.y, (10 + 40 - 12) / 2);
    PrintCentred(100, -7, 200, 0, "AB");
    EXPECT_EQ(gSeen.x, (100 + 200 - 16) / 2);
    EXPECT_EQ(gSeen.y, 7);
    PrintCentred(50, 50, 50, 50, "A"); // one point centres on it
    EXPECT_EQ(gSeen.x, 46);
    EXPECT_EQ(gSeen.y, 44);
    SetTextDrawHook(nullptr);
}

TEST_F(TextTest, TheHookSeesEveryDrawAndANullTextDrawsNothing) {
    SetTextDrawHook(Watch);
    gCurrentPane = 3;
    gTextCursorX = 77;
    DrawText(5, 9, gTextColourMaps[0], nullptr);
    EXPECT_TRUE(gSeen.null);
    EXPECT_EQ(gSeen.pane, gPanes[3]);
    EXPECT_EQ(gTextCursorY, 9);
    // A null text sets the cursor's row but leaves its column, so PrintAtCursor below starts at
    // 77.
    EXPECT_EQ(gTextCursorX, 77);
    PrintAtCursor("%d men", 12);
    EXPECT_EQ(gSeen.text, "12 men");
    EXPECT_EQ(gSeen.x, 77);
    PrintAt(0, 0, "%s", std::string(700, 'x').c_str());
    // 700 characters are cut to 621, leaving one byte for the terminator.
    EXPECT_EQ(gSeen.text.size(), size_t(kPrintBufferSize - 1));
    SetTextDrawHook(nullptr);
}

TEST_F(TextTest, ControlCodesAndHighCharactersAreSkippedButWidthCountsThem) {
    DrawTextDefault(0, 0, "A\tB\xC8");
    EXPECT_EQ(gTextCursorX, 16);
    EXPECT_EQ(TextWidth("AB"), 16);
    EXPECT_EQ(TextWidth("A\nB"), 16 + GlyphWidthInFont(gCurrentFont, '\n'));
    EXPECT_EQ(FontLineHeight(nullptr), 0);
    SetFont(nullptr);
    DrawTextDefault(0, 0, "nothing to draw with");
    EXPECT_EQ(TextWidth("abc"), 0);
}

} // namespace
