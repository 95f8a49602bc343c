// The unit armour panel in its three views on the sample icon sheets, and the picture panels' two
// pixel effects.
#include "game/map/mapfixture.h"

#include "game/unitinfo/armourpanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/map/viewstate.h"
#include "game/shell/layout.h"
#include "game/shell/text.h"
#include "testkit/testkit.h"

namespace {

// Checks the armour panel by what it prints and what it paints. Text is caught by Record,
// installed as gTextDrawHook, which appends position, colour map and string to gPrinted; At and
// Values then look the strings up by place. Pictures are judged from the pixels of pane 5, either
// compared whole through Pixels or measured as a bounding box through Drawn. Since gPrinted and
// the pane keep their content between draws, a test clears them before a draw it wants to judge
// alone. The pixel effects are tested on a small pane of their own.
struct Printed {
    int x, y;
    const uint8_t* map;
    std::string text;
};
std::vector<Printed> gPrinted;
void Record(gfx::Pane*, int16_t x, int16_t y, const uint8_t* map, const char* text) {
    gPrinted.push_back({x, y, map, text ? text : ""});
}
// Returns the first match, so text left from an earlier draw would hide a later one at the same
// place. The pointer refers into gPrinted and is good only until the next print or clear.
const Printed* At(int x, int y) {
    for (const Printed& p : gPrinted)
        if (p.x == x && p.y == y) return &p;
    return nullptr;
}

constexpr int16_t kX = 100, kY = 60;

// The bounding box of the pixels that are not colour 0 in a rectangle of the screen pane.
struct Box {
    // The starting values are inverted so that the first pixel found sets all four edges; x1 stays
    // -1 when none is found, which is what Empty tests.
    int x0 = 9999, y0 = 9999, x1 = -1, y1 = -1;
    bool Empty() const { return x1 < 0; }
    int Width() const { return x1 - x0 + 1; }
    int Height() const { return y1 - y0 + 1; }
};
Box Drawn(int x0, int y0, int x1, int y1) {
    Box b;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (gfx::GetPixel(gPanes[5], x, y) > 0) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
            }
    return b;
}
// Row by row, so two results compare equal only when rectangles of the same shape hold the same
// colours in the same places.
std::vector<int> Pixels(int x0, int y0, int x1, int y1) {
    std::vector<int> v;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            v.push_back(gfx::GetPixel(gPanes[5], x, y));
    return v;
}

// Unit 9 is the sample for all tests here: icon 13, in a summer battle of region 2, where no
// seasonal icon applies. Its top has steel armour, so the turret prints in map 0 until a test
// removes it.
class ArmourPanel : public maptest::MapScreen {
  protected:
    void SetUp() override {
        MapScreen::SetUp();
        gCurrentPane = 5;
        gfx::FillPane(gPanes[5], 0);
        // Map 3 is blanked and then differs from map 0 at entry 9. The tests tell the maps apart
        // by address, not by content.
        for (int i = 0; i < 256; ++i)
            gTextColourMaps[3][i] = 0;
        gTextColourMaps[0][9] = 10;
        gTextColourMaps[3][9] = 15;
        gScenario.season = kSeasonSummer;
        gScenario.region = 2;
        UnitRecord& u = gUnit[9];
        u = UnitRecord{};
        u.inUse = 1;
        u.icon = 13;
        // Steel (second value) and HEAT (fourth) by hit location, and the slopes: hull front 60,
        // side 0, rear 45, turret front 60, side 0, rear 0.
        const uint8_t steel[kHitLocations] = {50, 20, 21, 30, 40, 15, 16, 10, 8};
        const uint8_t heat[kHitLocations] = {60, 25, 26, 35, 45, 17, 18, 11, 9};
        for (int k = 0; k < kHitLocations; ++k) {
            // The first and third values are fillers, 1 and 2, that occur in no steel or HEAT
            // entry, so reading the wrong column would show up in the expected strings.
            u.armour[k][0] = 1;
            u.armour[k][1] = steel[k];
            u.armour[k][2] = 2;
            u.armour[k][3] = heat[k];
        }
        const uint8_t slopes[6] = {60, 0, 45, 60, 0, 0};
        for (int k = 0; k < 6; ++k)
            u.slope[k] = slopes[k];
        gPrinted.clear();
        gTextDrawHook = Record;
    }
    void TearDown() override {
        // The hook is a global pointer, so it is removed before the base class tears the screen
        // down.
        gTextDrawHook = nullptr;
        MapScreen::TearDown();
    }
    // The values printed around the pictures, by place: hull front, sides, rear, turret front,
    // sides, rear, top.
    static std::vector<std::string> Values() {
        // The order differs from the hit locations: (41, 0) is location 2 and (41, 39) is location
        // 1, so steel 21 comes before 20 in the expected lists. The turret sides are swapped in
        // the same way.
        const int places[][2] = {{85, 20}, {41, 0},   {41, 39},  {0, 20},  {195, 20},
                                 {154, 0}, {154, 39}, {125, 20}, {174, 49}};
        std::vector<std::string> v;
        for (const auto& p : places) {
            const Printed* t = At(kX + p[0], kY + p[1]);
            // A place without text yields a marker, so the comparison fails readably instead of
            // following a null pointer.
            v.push_back(t ? t->text : "<none>");
        }
        return v;
    }
};

using S = std::vector<std::string>;

TEST_F(ArmourPanel, TheThreeViews) {
    UnitRecord& u = gUnit[9];
    u.reactive[0] = 10; // plain, sloped at 60: 20
    u.reactive[1] = 3;
    u.reactive[4] = 11; // advanced: the sloped value of 1
    u.reactive[8] = 14; // top, advanced: 4
    DrawUnitArmourPanel(kX, kY, 9, 0, kArmourSteel);
    // A slope of 60 doubles the thickness, so 50 gives 100 and 40 gives 80; at 45 the rear's 30
    // gives 42 (30 * 1.414, fraction dropped). Slope 0 leaves a value alone, and the top is never
    // sloped.
    EXPECT_EQ(Values(), (S{"100", "21", "20", "42", "80", "16", "15", "10", "Top 8"}));
    for (const Printed& p : gPrinted)
        EXPECT_EQ(p.map, gTextColourMaps[0]) << p.text;
    EXPECT_FALSE(Drawn(kX + 45, kY + 24, kX + 140, kY + 100).Empty()) << "hull picture";
    EXPECT_FALSE(Drawn(kX + 155, kY + 24, kX + 250, kY + 100).Empty()) << "turret picture";
    gPrinted.clear();
    DrawUnitArmourPanel(kX, kY, 9, 0, kArmourHeat);
    EXPECT_EQ(Values(), (S{"120", "26", "25", "49", "90", "18", "17", "11", "Top 9"}));
    gPrinted.clear();
    DrawUnitArmourPanel(kX, kY, 9, 0, kArmourReactive);
    // The hull front's 10 is still plain and doubles to 20. The turret front's 11 loses its 10
    // first and doubles from 1 to 2. The top's 14 prints as an advanced 4.
    EXPECT_EQ(Values(), (S{"20", "0", "3", "0", "A 2", "0", "0", "0", "Top A 4"}));
    ASSERT_NE(At(kX, kY + 49), nullptr);
    EXPECT_EQ(At(kX, kY + 49)->text, "A = ADVANCED ERA");
    EXPECT_EQ(At(kX, kY + 49)->map, gTextColourMaps[0]);

    // The three views one under the other, to look at.
    gfx::FillPane(gPanes[5], 0);
    gTextDrawHook = nullptr;
    DrawUnitArmourPanel(kX, 20, 9, 0, kArmourSteel);
    DrawUnitArmourPanel(kX, 150, 9, 0, kArmourHeat);
    DrawUnitArmourPanel(kX, 280, 9, 0, kArmourReactive);
    PresentFrame();
    EXPECT_FALSE(testkit::SaveLastFrame("armourpanel_views").empty());

    // Another view number draws the pictures alone.
    gTextDrawHook = Record;
    gPrinted.clear();
    gfx::FillPane(gPanes[5], 0);
    // View 3 is none of the three known views, so the loop over the locations prints nothing and
    // the legend is left out as well.
    DrawUnitArmourPanel(kX, kY, 9, 0, 3);
    EXPECT_TRUE(gPrinted.empty());
    EXPECT_FALSE(Drawn(kX + 45, kY + 24, kX + 140, kY + 100).Empty());
}

TEST_F(ArmourPanel, NoTopArmourPrintsTheTurretInTheInertColours) {
    // Only the steel value is cleared; the top's HEAT value of 11 minus nothing else is touched,
    // and steel alone selects the colours.
    gUnit[9].armour[kHitTop][1] = 0;
    DrawUnitArmourPanel(kX, kY, 9, 0, kArmourSteel);
    const struct {
        int dx, dy;
        bool turret;
    } places[] = {{85, 20, false}, {41, 0, false},  {41, 39, false}, {0, 20, false}, {195, 20, true},
                  {154, 0, true},  {154, 39, true}, {125, 20, true}, {174, 49, true}};
    for (const auto& p : places) {
        const Printed* t = At(kX + p.dx, kY + p.dy);
        ASSERT_NE(t, nullptr) << p.dx << "," << p.dy;
        EXPECT_EQ(t->map, p.turret ? gTextColourMaps[3] : gTextColourMaps[0]) << p.dx << "," << p.dy;
    }
    EXPECT_EQ(At(kX + 174, kY + 49)->text, "Top 0");
}

TEST_F(ArmourPanel, PicturesBySeasonShapesAndFlight) {
    UnitRecord& u = gUnit[9];
    auto hullPixels = [] { return Pixels(kX + 45, kY + 24, kX + 150, kY + 110); };
    auto draw = [](uint8_t mapShapes) {
        // The pane is wiped first so that no pixels of the previous picture remain, and view -1
        // keeps numbers out of the comparison.
        gfx::FillPane(gPanes[5], 0);
        DrawUnitArmourPanel(kX, kY, 9, mapShapes, -1);
    };
    u.icon = 25;
    draw(0);
    const auto icon25 = hullPixels();
    u.icon = 13;
    draw(0);
    const auto icon13 = hullPixels();
    // If both icons looked alike, the comparisons below would pass whichever icon was drawn.
    ASSERT_NE(icon13, icon25) << "the two icons look different";
    // A winter battle takes the winter icon, except in the jungle region; a desert battle and a
    // summer battle of region 0 take the desert icon.
    const struct {
        uint8_t season, region;
        bool seasonal;
    } cases[] = {{kSeasonWinter, 2, true},
                 {kSeasonWinter, 3, false},
                 {kSeasonDesert, 2, true},
                 {kSeasonSummer, 0, true},
                 {kSeasonSummer, 2, false}};
    u.winterIcon = u.desertIcon = 25;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.season) << "/" << int(c.region));
        gScenario.season = c.season;
        gScenario.region = c.region;
        draw(0);
        EXPECT_EQ(hullPixels(), c.seasonal ? icon25 : icon13);
    }
    // Without seasonal icons (0 is none) every season shows the unit's own picture, not icon 0's.
    u.winterIcon = u.desertIcon = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "none " << int(c.season) << "/" << int(c.region));
        gScenario.season = c.season;
        gScenario.region = c.region;
        draw(0);
        EXPECT_EQ(hullPixels(), icon13);
    }
    gScenario.season = kSeasonSummer;
    gScenario.region = 2;

    // Map shapes: the same pictures from the unit's map object.
    gLoc[9].shape0 = gIconShapes[25][0];
    gLoc[9].shape1 = gIconShapes[25][1];
    draw(1);
    EXPECT_EQ(hullPixels(), icon25);

    // Flying units are drawn at 5/8 size; without a turret picture the hull is drawn again at 5/8
    // in the turret's place.
    draw(0);
    const Box full = Drawn(kX + 45, kY + 24, kX + 150, kY + 150);
    u.flying = 1;
    draw(0);
    const Box small = Drawn(kX + 45, kY + 24, kX + 150, kY + 150);
    // Two pixels of tolerance allow for rounding when the picture is scaled and for edge pixels
    // that drop out.
    EXPECT_NEAR(small.Width(), full.Width() * 5 / 8, 2);
    EXPECT_NEAR(small.Height(), full.Height() * 5 / 8, 2);
    u.flying = 0;
    gLoc[9].shape0 = gIconShapes[13][0];
    gLoc[9].shape1 = kNoShape;
    draw(1);
    const Box turret = Drawn(kX + 155, kY + 24, kX + 260, kY + 150);
    // With flying off again the hull keeps its full size; only the copy in the turret's place is
    // reduced.
    EXPECT_EQ(Drawn(kX + 45, kY + 24, kX + 150, kY + 150).Width(), full.Width());
    EXPECT_NEAR(turret.Width(), full.Width() * 5 / 8, 2);
    EXPECT_EQ(turret.x0, kX + 155 + (small.x0 - (kX + 45)));
    PresentFrame();
    EXPECT_FALSE(testkit::SaveLastFrame("armourpanel_noturret").empty());
}

TEST_F(ArmourPanel, AMissingSheetEndsThePanelQuietly) {
    // The numbers split into sheet and frame: 30100 is sheet 301, 25000 sheet 250 and 29900 sheet
    // 299, each frame 0. All stay positive as int16_t, so they count as pictures to load and not
    // as absent ones.
    const struct {
        const char* what;
        uint16_t hull, turret;
        bool hullDrawn;
    } cases[] = {
        {"a hull sheet past the run", 30100, kNoShape, false},
        {"a hull sheet that is missing", 25000, kNoShape, false},
        {"a turret sheet that is missing", gIconShapes[13][0], 29900, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gfx::FillPane(gPanes[5], 0);
        gPrinted.clear();
        gLoc[9].shape0 = c.hull;
        gLoc[9].shape1 = c.turret;
        DrawUnitArmourPanel(kX, kY, 9, 1, kArmourSteel);
        EXPECT_TRUE(gPrinted.empty()) << "no value is written";
        // The hull is drawn before the turret's sheet is looked up, so in the last case it stays
        // on the pane although the panel then ends.
        EXPECT_EQ(!Drawn(kX + 45, kY + 24, kX + 150, kY + 150).Empty(), c.hullDrawn);
    }
}

// A pane of its own inside the screen, filled with a pattern, so that both corners and the pixels
// just outside the rectangle show.
class PixelEffects : public maptest::MapScreen {
  protected:
    void SetUp() override {
        MapScreen::SetUp();
        // The corners 40, 50 and 72, 66 give a pane 32 wide and 16 high, the size that Fill and
        // the loops below rely on.
        DefinePane(12, 40, 50, 72, 66);
        pane_ = gPanes[12];
        ASSERT_NE(pane_, nullptr);
    }
    void TearDown() override {
        DefinePane(12, 0, 0, 0, 0);
        MapScreen::TearDown();
    }
    void Fill(int colour) {
        // A negative colour asks for the pattern, x * 16 + y modulo 256, in which neighbouring
        // pixels differ. It repeats every 16 columns.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x)
                gfx::PutPixel(pane_, x, y, colour < 0 ? (x * 16 + y) % 256 : colour);
    }
    gfx::Pane* pane_ = nullptr;
};

TEST_F(PixelEffects, HighlightShiftsColoursIntoTheUpperHalf) {
    // The rows sit on both sides of each change of rule: 15 and 16, 127 and 128, 239 and 240.
    const struct {
        int from, to;
    } table[] = {{0, 128},   {15, 143},  {16, 128},  {100, 212}, {127, 239}, {128, 128},
                 {200, 200}, {239, 239}, {240, 176}, {250, 186}, {255, 191}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.from);
        Fill(row.from);
        HighlightPaneRect(12, 3, 4, 9, 12);
        EXPECT_EQ(gfx::GetPixel(pane_, 3, 4), row.to) << "first corner";
        EXPECT_EQ(gfx::GetPixel(pane_, 9, 12), row.to) << "second corner";
        EXPECT_EQ(gfx::GetPixel(pane_, 6, 8), row.to);
        // One pixel just outside each edge, in the order left, right, above, below; these must
        // keep the fill colour.
        for (const auto& out : std::vector<std::pair<int, int>>{{2, 4}, {10, 12}, {3, 3}, {9, 13}})
            EXPECT_EQ(gfx::GetPixel(pane_, out.first, out.second), row.from)
                << out.first << "," << out.second;
    }
}

TEST_F(PixelEffects, ClearBlanksTheRectangleAndLeavesColourZero) {
    Fill(-1);
    // Inside this rectangle the pattern runs from 3 * 16 + 4 = 52 to 9 * 16 + 12 = 156 and never
    // reaches 0, so each pixel has something to blank.
    ClearPaneRect(12, 3, 4, 9, 12);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool inside = x >= 3 && x <= 9 && y >= 4 && y <= 12;
            ASSERT_EQ(gfx::GetPixel(pane_, x, y), inside ? 0 : (x * 16 + y) % 256) << x << "," << y;
        }
    Fill(0);
    ClearPaneRect(12, 0, 0, 31, 15);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(gfx::GetPixel(pane_, x, y), 0);
    // A pane number that holds no pane is left alone.
    ClearPaneRect(29, 0, 0, 5, 5);
    // Nothing is compared after these two calls; returning from them is the whole check.
    HighlightPaneRect(-1, 0, 0, 5, 5);
}

} // namespace
