#include "tools/shapeeditor/editor.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>

#include "tools/shapeeditor/shpfile.h"

namespace shapeeditor {
namespace {

TEST(MainWindowTexts, LongPathsAreShortenedAndTheMemoTakesFifteenCharacters) {
    const std::string p33 = "/home/user/game data/graphics/a.s"; // 33 characters
    ASSERT_EQ(p33.size(), 33u);
    EXPECT_EQ(EditLabelText(p33), "Editing: " + p33);
    // 34 characters: the first 12, "..." and the last 19.
    const std::string p34 = std::string(12, 'a') + "bbb" + std::string(19, 'c');
    EXPECT_EQ(EditLabelText(p34), "Editing: " + std::string(12, 'a') + "..." + std::string(19, 'c'));
    EXPECT_EQ(MemoFileName("/x/y/averyveryverylongname.shp"), "averyveryverylo");
    EXPECT_EQ(MemoFileName("icon0000.shp"), "icon0000.shp");
}

TEST(MainWindowTexts, NumbersAreDecimalIntegers) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    for (const Case c :
         {Case{"12", 12}, Case{" -3 ", -3}, Case{"+4", 4}, Case{"-2147483648", INT_MIN},
          Case{"", std::nullopt}, Case{"-", std::nullopt}, Case{"1.5", std::nullopt},
          Case{"0x10", std::nullopt}, Case{"2147483648", std::nullopt}, Case{"1 2", std::nullopt}})
        EXPECT_EQ(ParseDecimalInteger(c.text), c.value) << c.text;
    EXPECT_EQ(ConversionErrorText("x3"), "'x3' is not a valid integer value");
}

TEST(Collage, ThirteenImagesSixtyWideFillABand) {
    CollageLayout layout;
    for (int i = 0; i < 13; ++i) {
        const CollageLayout::Place p = layout.Next(9, 59);
        EXPECT_EQ(p.x, 61 * i);
        EXPECT_EQ(p.y, 0);
        EXPECT_TRUE(p.drawn);
    }
    // The fourteenth would end at 14 x 61 = 854, past the canvas: the next band, one row below.
    const CollageLayout::Place p = layout.Next(9, 59);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 11);
    EXPECT_FALSE(layout.Full());
}

TEST(Collage, BandsAreAsHighAsTheirTallestImageAndEndBelowTheCanvas) {
    CollageLayout layout;
    for (int i = 0; i < 13; ++i)
        layout.Next(9, 59);
    // A tall image opens the second band: the third band starts below it.
    EXPECT_EQ(layout.Next(49, 59).y, 11);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(layout.Next(9, 59).y, 11);
    EXPECT_EQ(layout.Next(9, 59).y, 11 + 50 + 1);

    // Bands of images 100 high: six fit, the seventh would end at row 706.
    CollageLayout tall;
    int drawn = 0;
    while (!tall.Full())
        drawn += tall.Next(99, 59).drawn;
    EXPECT_EQ(drawn, 6 * 13);
    // An image wider than the canvas takes the first place rather than a band of its own below.
    CollageLayout wide;
    const CollageLayout::Place w = wide.Next(10, 900);
    EXPECT_EQ(w.x, 0);
    EXPECT_EQ(w.y, 0);
    EXPECT_EQ(wide.Next(10, 10).y, 12);
}

TEST(PaletteView, EntryZeroThenEveryEntryThatIsNotBlack) {
    std::array<Rgb, 256> p{};
    p[3] = {1, 0, 0};
    p[7] = {0, 0, 9};
    p[253] = {5, 5, 5};
    p[254] = {9, 9, 9};
    EXPECT_EQ(PaletteCell(p, 0), 0);
    EXPECT_EQ(PaletteCell(p, 1), -1);
    EXPECT_EQ(PaletteCell(p, 3), 1);
    EXPECT_EQ(PaletteCell(p, 7), 2);
    EXPECT_EQ(PaletteCell(p, 253), 3);
    EXPECT_EQ(PaletteCell(p, 254), -1);
    EXPECT_EQ(PaletteCell(p, 255), -1);
}

} // namespace
} // namespace shapeeditor
