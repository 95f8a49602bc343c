#include "tools/oobeditor/icons.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "platform/gfx/bmp.h"
#include "platform/gfx/gfx.h"
#include "platform/gfx/ilbm.h"
#include "platform/gfx/shape.h"
#include "sampledata/generator.h"
#include "testkit/testkit.h"
#include "tools/oobeditor/names.h"

namespace oobeditor {
namespace {

using Bytes = std::vector<uint8_t>;

// An image record with the head given as it is stored.
Bytes Record(int a, int b, int32_t left, int32_t top, int32_t right, int32_t bottom, const Bytes& codes) {
    gfx::ShapeImageHeader h{};
    h.heightLess1 = uint16_t(a);
    h.widthLess1 = uint16_t(b);
    h.left = left, h.top = top, h.right = right, h.bottom = bottom;
    Bytes out(sizeof h);
    std::memcpy(out.data(), &h, sizeof h);
    out.insert(out.end(), codes.begin(), codes.end());
    return out;
}

// A file of count 2 x 2 images, image k filled with colour k % 250.
Bytes NumberedImages(int count) {
    std::vector<gfx::ShapeFileImage> images;
    for (int k = 0; k < count; ++k)
        images.push_back({Record(2, 2, 0, 0, 1, 1, {4, uint8_t(k % 250), 0, 4, uint8_t(k % 250), 0}), -1});
    return gfx::WriteShapeFile(images);
}

struct Bitmap {
    int w = 0, h = 0;
    const Picture* p = nullptr;
    int At(int x, int y) const {
        return p->bmp[gfx::kBmpHeaderBytes + size_t(h - 1 - y) * gfx::BmpRowBytes(w) + size_t(x)];
    }
    int Width() const { return int(p->bmp[18] | p->bmp[19] << 8); }
    int Height() const { return int(p->bmp[22] | p->bmp[23] << 8); }
};

class IconFiles : public testing::Test {
  protected:
    void SetUp() override {
        graphicsFolder = folder.Path() + "/game data/graphics";
        transparentColour = 240;
        WantedShapeImage = 0;
    }
    testkit::TempGameFolder folder;
};

TEST(IconTables, TheirStatedEntries) {
    struct Icon {
        int icon, hull, turret;
    } icons[] = {{0, 0, 1}, {1, 2, 3}, {4, 8, -1}, {23, 700, -1}, {8383, 18897, -1}};
    for (const Icon& i : icons) {
        EXPECT_EQ(UnitIconTable[size_t(i.icon)].hull, i.hull) << i.icon;
        EXPECT_EQ(UnitIconTable[size_t(i.icon)].turret, i.turret) << i.icon;
    }
    EXPECT_EQ(UnitClassKind(1), 4);
    EXPECT_EQ(UnitClassKind(2), 5);
    EXPECT_EQ(UnitClassKind(10), 7);
    EXPECT_EQ(UnitClassKind(216), 1); // a 0 in the table
    EXPECT_EQ(UnitClassKind(255), 3);
    EXPECT_EQ(UnitClassKind(300), 1);
    EXPECT_EQ(NationIconStyle[1], 2);
    EXPECT_EQ(NationIconStyle[5], 3);
    EXPECT_EQ(NationIconStyle[99], 0);
}

TEST(InfantryIcons, ShapeByClassMenAndNation) {
    struct Case {
        int unitClass, men, nation, shape;
    } cases[] = {
        {3, 7, 1, 1254},    // kind 4, style 2: 1257 - 3
        {1, 20, 0, 1000},   // thirteen men or more
        {1, 1, 0, 1036},    // one man
        {2, 4, 5, 1342},    // style 3, the anti-tank classes
        {4, 9, 0, 1060},    // the machine-gun classes
        {150, 12, 0, 1051}, // 1057 - 3 x 2
        {1, 13, 150, 1000}, // a nation past the style table draws in style 0
        {49, 5, 0, -1},     {187, 5, 0, -1}, {188, 5, 0, -1}, {0, 5, 0, -1}, // kind 1
        {1, 0, 0, -1},                                                       // no men
    };
    for (const Case& c : cases)
        EXPECT_EQ(InfantryIconShape(c.unitClass, c.men, c.nation), c.shape) << c.unitClass << " " << c.men;
}

TEST_F(IconFiles, AShapeNumberNamesItsFileAndEntry) {
    folder.Write("game data/graphics/ICON0010.SHP", NumberedImages(50));
    Picture p;
    ASSERT_TRUE(LoadInfantryIcon(p, 2, 5, 0)); // shape 1042
    EXPECT_EQ(WantedShapeImage, 43);
    const Bitmap b{2, 2, &p};
    EXPECT_EQ(b.At(0, 0), 43);
    // Icon 8400 is read as icon 8383, whose hull is shape 18897: entry 98 of file 188.
    folder.Write("game data/graphics/Icon0188.shp", NumberedImages(99));
    ASSERT_TRUE(LoadIconImage(p, 8400, false));
    EXPECT_EQ(b.At(1, 1), 98);
    // No turret image, or no file: nothing is loaded.
    p.bmp = {7};
    EXPECT_FALSE(LoadIconImage(p, 8383, true));
    EXPECT_FALSE(LoadIconImage(p, 0, false));
    EXPECT_FALSE(LoadInfantryIcon(p, 49, 5, 0));
    EXPECT_EQ(p.bmp, Bytes({7}));
    // A file that is there but is no shape file is the reader's error.
    folder.Write("game data/graphics/Icon0000.shp", std::string("not a shape file"));
    EXPECT_THROW(LoadIconImage(p, 0, false), IconReadError);
}

TEST(ShapeReader, OnlyTheFirst255EntriesAndTheVersionTextOfTheEditorsFiles) {
    const Bytes file = NumberedImages(300);
    Picture p;
    std::string error;
    EXPECT_TRUE(LoadShpPicture(file, 254, 240, p, error)) << error;
    EXPECT_FALSE(LoadShpPicture(file, 255, 240, p, error));
    EXPECT_EQ(error, "required icon not available");
    Bytes other = file;
    other[3] = '1';
    EXPECT_FALSE(LoadShpPicture(other, 0, 240, p, error));
    EXPECT_EQ(error, "Invalid file");
    Bytes cut(file.begin(), file.begin() + 100); // the table of 255 entries goes past the end
    EXPECT_FALSE(LoadShpPicture(cut, 0, 240, p, error));
    EXPECT_EQ(error, "Stream read error");
    Bytes pastEnd = NumberedImages(1);
    pastEnd[8] = 0xF0; // the image offset past the file
    EXPECT_FALSE(LoadShpPicture(pastEnd, 0, 240, p, error));
    EXPECT_EQ(error, "Invalid file");
}

// Decodes one record as entry 0 of a file.
Picture Decode(const Bytes& record, uint8_t transparent = 240) {
    Picture p;
    std::string error;
    EXPECT_TRUE(LoadShpPicture(gfx::WriteShapeFile({{record, -1}}), 0, transparent, p, error)) << error;
    return p;
}

TEST(ShapeReader, RowsOfANegativeTopAreLimitedToTheBitmap) {
    // 27 coded rows, row r one pixel of colour r + 1: rows 0..25 are decoded, limited to H - 1.
    Bytes codes;
    for (int r = 0; r < 27; ++r)
        codes.insert(codes.end(), {2, uint8_t(r + 1), 0});
    for (int a : {30, 20}) {
        const Picture p = Decode(Record(a, 4, 0, -5, 0, 20, codes));
        const Bitmap b{4, a, &p};
        ASSERT_EQ(b.Width(), 4);
        ASSERT_EQ(b.Height(), a);
        const int last = std::min(25, a - 1);
        for (int y = 0; y < a; ++y)
            EXPECT_EQ(b.At(0, y), y <= last ? y + 1 : 240) << "height " << a << " row " << y;
    }
}

TEST(ShapeReader, RunsPastTheWidthAreDroppedAndUncoveredPixelsAreTransparent) {
    // Row 0: six of colour 7 in a width of 4, then end of row; row 1: a skip of 1 and one 9.
    const Picture p = Decode(Record(3, 4, 0, 0, 3, 1, {12, 7, 0, 1, 1, 3, 9, 0}), 17);
    const Bitmap b{4, 3, &p};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(b.At(x, 0), 7);
    EXPECT_EQ(b.At(0, 1), 17);
    EXPECT_EQ(b.At(1, 1), 9);
    EXPECT_EQ(b.At(2, 1), 17);
    EXPECT_EQ(b.At(3, 2), 17);
    // The palette is the editor's own, blue first.
    EXPECT_EQ(p.bmp[54 + 4 * 14], 0);
    EXPECT_EQ(p.bmp[54 + 4 * 14 + 1], 220);
    EXPECT_EQ(p.bmp[54 + 4 * 14 + 2], 255);
}

// The bitmap is as wide as the head's second number: one-pixel-wide icons give bitmaps without
// columns, and heads of no width or height at all (damaged files) give empty bitmaps too.
TEST(ShapeReader, AHeadOfNoWidthOrHeightGivesAnEmptyBitmap) {
    struct Case {
        int a, b;
    } cases[] = {{2, 0}, {0, 0}, {0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b));
        const Picture p = Decode(Record(c.a, c.b, 0, 0, 0, c.a, {3, 5, 0, 3, 5, 0, 3, 5, 0}));
        const Bitmap b{c.b, c.a, &p};
        EXPECT_EQ(b.Width(), c.b);
        EXPECT_EQ(b.Height(), c.a);
        EXPECT_EQ(p.bmp.size(), gfx::kBmpHeaderBytes + gfx::BmpRowBytes(c.b) * size_t(c.a));
    }
}

TEST(ShapeReader, AForgedHeadReservesNothing) {
    Picture p;
    std::string error;
    EXPECT_FALSE(
        LoadShpPicture(gfx::WriteShapeFile({{Record(65535, 65535, 0, 0, 0, 0, {0}), -1}}), 0, 240, p, error));
    EXPECT_EQ(error, "Invalid file");
}

TEST_F(IconFiles, ThePaletteBeyondItsOwnEntriesIsTheGameFoldersPalette) {
    ASSERT_TRUE(sample::RunStep(folder.Path(), "palette"));
    const std::string lbm = folder.Read("game data/pictures/interface/palette.lbm");
    uint8_t cmap[768];
    ASSERT_TRUE(gfx::IlbmPalette(reinterpret_cast<const uint8_t*>(lbm.data()), lbm.size(), cmap));
    for (int i = 16; i < 256; ++i)
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(ShapePalette[size_t(i)][size_t(c)], cmap[3 * i + c]) << i;
    const uint8_t own[16][3] = {{0, 0, 0},       {23, 23, 23},    {43, 43, 43},    {67, 67, 67},
                                {91, 91, 91},    {115, 115, 115}, {139, 139, 139}, {159, 159, 159},
                                {183, 183, 183}, {207, 207, 207}, {231, 231, 231}, {255, 255, 255},
                                {75, 75, 151},   {43, 207, 51},   {255, 220, 0},   {210, 0, 0}};
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(ShapePalette[size_t(i)][size_t(c)], own[i][c]) << i;
}

// The editor previews from the game's icon table, but for icon 4, which its own copy gives no turret.
TEST(IconTables, TheEditorsIsTheGamesButForIconFour) {
    for (size_t i = 0; i < size_t(kUnitIcons); ++i) {
        const int turret = i == 4 ? -1 : kUnitIconShapes[i].turret;
        ASSERT_EQ(UnitIconTable[i].hull, kUnitIconShapes[i].hull) << i;
        ASSERT_EQ(UnitIconTable[i].turret, turret) << i;
    }
    EXPECT_EQ(kUnitIconShapes[4].turret, 6976);
}

TEST_F(IconFiles, TheSampleIconsPreviewAsTheGameDrawsThem) {
    ASSERT_TRUE(sample::RunStep(folder.Path(), "icons"));
    // Icons of two shapes, and icons of one, whose shapes lie in sets of their own (23 in set 7).
    for (int icon : {0, 3, 4, 10, 12, 23}) {
        for (bool turret : {false, true}) {
            const int shape = turret ? UnitIconTable[size_t(icon)].turret : UnitIconTable[size_t(icon)].hull;
            Picture p;
            ASSERT_EQ(LoadIconImage(p, icon, turret), shape >= 0) << icon;
            if (shape < 0) continue;
            // The game draws shape s from frame s mod 100 + 1 of set s div 100.
            char name[64];
            std::snprintf(name, sizeof name, "game data/graphics/icon%4.4d.shp", shape / 100);
            const std::string set = folder.Read(name);
            ASSERT_FALSE(set.empty()) << name;
            std::vector<uint8_t> game;
            int gw = 0, gh = 0;
            ASSERT_TRUE(gfx::DecodeShapeFrame(reinterpret_cast<const uint8_t*>(set.data()), set.size(),
                                              shape % 100 + 1, game, gw, gh));
            const Bitmap b{gw - 1, gh - 1, &p}; // the head's two leading values, one less than the frame
            ASSERT_EQ(b.Width(), gw - 1);
            ASSERT_EQ(b.Height(), gh - 1);
            for (int y = 0; y < b.h; ++y)
                for (int x = 0; x < b.w; ++x) {
                    const int g = game[size_t(y * gw + x)];
                    ASSERT_EQ(b.At(x, y), g == 255 ? 240 : g) << icon << " " << x << "," << y;
                }
        }
    }
}

} // namespace
} // namespace oobeditor
