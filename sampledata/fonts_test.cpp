// The sample fonts and palette as a player reads them at 640 by 480: the small faces of the list
// and default fonts keep every letter and digit apart from every other, the headings that stand at
// fixed places stay apart in the font they are drawn in, and the menu kit's inks stand out from the
// faces they are drawn on.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "platform/gfx/font.h"
#include "platform/gfx/gfx.h"
#include "platform/gfx/palette.h"
#include "sampledata/generator.h"
#include "testkit/scratch.h"

namespace {

namespace fs = std::filesystem;

class SampleFonts : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        root_ = testkit::NewScratchFolder("sample_fonts");
        ASSERT_TRUE(sample::RunStep(root_.string(), "fonts"));
    }
    static void TearDownTestSuite() { testkit::RemoveScratchFolder(root_); }
    static std::vector<uint8_t> Font(const char* name) {
        std::ifstream in(root_ / "game data" / "fonts" / name, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    static int Width(const std::vector<uint8_t>& font, const std::string& text) {
        int w = 0;
        for (char c : text)
            w += gfx::GlyphWidth(font.data(), font.size(), uint8_t(c));
        return w;
    }
    // The glyph's ink as rows of '#' and '.', trimmed of empty columns on the right.
    static std::vector<std::string> Ink(const std::vector<uint8_t>& font, char c) {
        gfx::FontGlyphEntry e;
        const uint8_t* px = nullptr;
        if (!gfx::FontGlyphAt(font.data(), font.size(), uint8_t(c), e, px)) return {};
        std::vector<std::string> rows(e.height, std::string(e.width, '.'));
        size_t used = 0;
        for (int y = 0; y < e.height; ++y)
            for (int x = 0; x < e.width; ++x)
                if (px[y * e.width + x] == 9)
                    rows[size_t(y)][size_t(x)] = '#', used = std::max(used, size_t(x) + 1);
        for (std::string& r : rows)
            r.resize(used);
        return rows;
    }
    static inline fs::path root_;
};

TEST_F(SampleFonts, EveryLetterAndDigitOfTheSmallFacesIsItsOwn) {
    std::string codes;
    for (char c = '0'; c <= '9'; ++c)
        codes += c;
    for (char c = 'A'; c <= 'Z'; ++c)
        codes += c, codes += char(c - 'A' + 'a');
    codes += "!|/().,:;";
    for (const char* name : {"font1.dat", "kffont4.dat"}) {
        const std::vector<uint8_t> font = Font(name);
        ASSERT_TRUE(gfx::FontValid(font.data(), font.size())) << name;
        for (size_t i = 0; i < codes.size(); ++i) {
            const auto a = Ink(font, codes[i]);
            EXPECT_FALSE(a.empty() || a[0].empty()) << name << " '" << codes[i] << "' has no ink";
            for (size_t j = i + 1; j < codes.size(); ++j)
                EXPECT_NE(a, Ink(font, codes[j]))
                    << name << ": '" << codes[i] << "' and '" << codes[j] << "'";
        }
        // A four has its crossbar (a 4 without one reads "/1"); an i and a j their dot above an
        // empty row (without it an i reads "1").
        bool crossbar = false;
        for (const std::string& r : Ink(font, '4'))
            crossbar = crossbar || r.find("###") != std::string::npos;
        EXPECT_TRUE(crossbar) << name;
        for (char c : {'i', 'j'}) {
            const auto rows = Ink(font, c);
            size_t top = 0;
            while (top < rows.size() && rows[top].find('#') == std::string::npos)
                ++top;
            ASSERT_LT(top + 2, rows.size()) << name << " " << c;
            EXPECT_EQ(rows[top + 1].find('#'), std::string::npos) << name << " '" << c << "' has no dot";
            EXPECT_NE(rows[top + 2].find('#'), std::string::npos) << name << " '" << c << "'";
        }
    }
}

// Headings printed at fixed places in the list font: each ends before the next one starts, with a
// gap a reader sees as a space.
TEST_F(SampleFonts, HeadingsAtFixedPlacesStandApartInTheListFont) {
    const std::vector<uint8_t> font1 = Font("font1.dat");
    const std::vector<uint8_t> font4 = Font("kffont4.dat");
    const int space = gfx::GlyphWidth(font1.data(), font1.size(), ' ');
    struct Case {
        const char* text;
        int x, next;
    } cases[] = {
        {"WEAPON", 50, 180},           {"HE", 180, 210},          {"AP", 210, 240},
        {"SABOT", 240, 270},           {"HEAT", 270, 300},        {"PLAYER 1 (RIGHT)", 230, 326},
        {"PLAYER 1 (LEFT)", 230, 326}, {"TERRAIN TYPE", 55, 152}, {"MAP SIDES", 64, 145},
    };
    for (const Case& c : cases)
        EXPECT_LE(c.x + Width(font1, c.text) + space, c.next) << c.text;
    EXPECT_LT(Width(font1, "SABOT"), 30);
    // The default font's space is as wide as a broad letter, for the lines lined up with spaces.
    EXPECT_EQ(gfx::GlyphWidth(font4.data(), font4.size(), ' '), Width(font4, "H"));
}

// Contrast of two colours as the accessibility guidelines reckon it: 1 (none) to 21.
double Contrast(const std::array<uint8_t, 3>& a, const std::array<uint8_t, 3>& b) {
    auto luminance = [](const std::array<uint8_t, 3>& c) {
        double l = 0;
        const double weight[3] = {0.2126, 0.7152, 0.0722};
        for (int i = 0; i < 3; ++i) {
            const double v = c[size_t(i)] / 255.0;
            l += weight[i] * (v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
        }
        return l;
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A framed item's label is drawn in the ink of its state on the bevel's face: 6, or 4 when pressed.
// A menu title is an inert item, so its ink is 15.
TEST(SamplePalette, EveryStateInkReadsOnItsBevelFace) {
    const auto pal = gfx::GamePalette();
    struct Case {
        int ink, face;
    } cases[] = {{11, 6}, {14, 6}, {15, 6}, {13, 4}, {118, 4}};
    for (const Case& c : cases)
        EXPECT_GE(Contrast(pal[size_t(c.ink)], pal[size_t(c.face)]), 4.0) << c.ink << " on " << c.face;
    // The bevel still shows: its light edges stand out from the face.
    EXPECT_GE(Contrast(pal[8], pal[6]), 2.0);
    EXPECT_GE(Contrast(pal[9], pal[6]), 2.0);
}

} // namespace
