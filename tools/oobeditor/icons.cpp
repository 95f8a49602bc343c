/*
 * Finds and decodes the pictures of units. An icon number, or a unit's class, men and nation, is
 * first turned into a shape number; its hundreds choose the file and its remainder the entry in
 * it. The entry travels to the reader through the global WantedShapeImage, so it must be set
 * before the file is loaded. The reader checks a file's bounds step by step and builds an 8-bit
 * bitmap with the fixed palette.
 */
#include "tools/oobeditor/icons.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/gfx/bmp.h"
#include "platform/gfx/palette.h"
#include "platform/gfx/shape.h"
#include "platform/winsys/files.h"
#include "tools/oobeditor/names.h"

namespace oobeditor {

uint8_t WantedShapeImage = 0;
std::string graphicsFolder;

namespace {

// The game's icon table, but for icon 4, which the editor previews without the turret the game
// draws on it.
std::array<IconShapes, kUnitIcons> BuildIconTable() {
    std::array<IconShapes, kUnitIcons> t = kUnitIconShapes;
    // A negative turret makes LoadIconImage return false before it looks for a file.
    t[4].turret = -1;
    return t;
}

// Entries 0..15 are the editor's own; the others are the colours of the game's files.
std::array<std::array<uint8_t, 3>, 256> BuildShapePalette() {
    std::array<std::array<uint8_t, 3>, 256> p = gfx::GamePalette();
    p[0] = {0, 0, 0};
    const uint8_t grey[11] = {23, 43, 67, 91, 115, 139, 159, 183, 207, 231, 255};
    // Fills entries 1 to 11, from 23 in entry 1 up to 255 in entry 11.
    for (int i = 0; i < 11; ++i)
        p[size_t(1 + i)] = {grey[i], grey[i], grey[i]};
    p[12] = {75, 75, 151};
    p[13] = {43, 207, 51};
    p[14] = {255, 220, 0};
    p[15] = {210, 0, 0};
    return p;
}

// Reads four bytes, lowest first, whatever the host's byte order or the pointer's alignment. The
// caller must have checked that they exist.
uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
int32_t I32(const uint8_t* p) {
    return int32_t(U32(p));
}

// An icon's bitmap is refused beyond this many pixels, so a forged head cannot make the editor
// reserve gigabytes.
constexpr long long kMaxIconPixels = 1LL << 24;

// A missing file is an ordinary false, while one that exists but cannot be read throws. Shape 700,
// for example, is entry 1 of Icon0007.shp.
bool LoadShape(Picture& picture, int shape) {
    const std::string path = IconFilePath(shape);
    if (!winsys::FileExists(path)) return false;
    WantedShapeImage = uint8_t(shape % 100 + 1);
    std::string error;
    if (!LoadPictureFile(path, picture, error)) throw IconReadError{error};
    return true;
}

} // namespace

const std::array<IconShapes, kUnitIcons> UnitIconTable = BuildIconTable();

const std::array<uint8_t, 256> ClassKindTable = {
    1, 4, 5, 4, 5, 3, 3, 5, 3, 3, 7, 1, 1, 1, 1, 1, 3, 1, 1, 1, 4, 1, 1, 2, 2, 2, 6, 6, 6, 5, 1, 7, // 0-31
    2, 2, 2, 1, 1, 1, 1, 1, 4, 2, 6, 7, 1, 4, 7, 2, 6, 4, 1, 4, 1, 1, 4, 4, 6, 1, 4, 1, 6, 6, 1, 4, // 32-63
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, // 64-95
    4, 4, 4, 4, 4, 4, 1, 1, 1, 1, 1, 1, 1, 6, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 2, 2, 2, 2, 2, 2, 2, 2, // 96-127
    1, 1, 1, 1, 1, 2, 1, 1, 2, 1, 1, 1, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 3, 3, 3, 3, 7, 7, 3, 3, 1, // 128-159
    4, 4, 4, 4, 4, 5, 4, 6, 4, 4, 4, 4, 4, 4, 4, 1, 5, 5, 4, 4, 6, 6, 6, 6, 3, 4, 4, 4, 4, 4, 4, 4, // 160-191
    4, 5, 5, 4, 3, 7, 7, 7, 3, 3, 3, 1, 1, 1, 5, 5, 5, 5, 7, 7, 5, 5, 1, 1, 0, 2, 4, 2, 2, 1, 1, 1, // 192-223
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 3, 2, 2, 2, 4, 4, 4, 4, 5, 2, 4, 4, 4, 4, 4, 2, 3, 1, 5, 3, // 224-255
};

// Indexed by nation; the style moves an infantry shape by 100, and so into another file.
const std::array<uint8_t, 100> NationIconStyle = {
    0, 2, 1, 2, 1, 3, 1, 1, 2, 2, 2, 2, 1, 1, 2, 1, 0, 2, 1, 2, 1, 1, 2, 2, 1, // 0-24
    1, 2, 1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 2, 1, 1, 3, 1, 1, 2, 0, 0, 1, 2, 1, 2, // 25-49
    0, 1, 1, 0, 2, 0, 1, 2, 1, 1, 0, 0, 0, 1, 3, 0, 1, 2, 1, 2, 0, 1, 0, 1, 1, // 50-74
    0, 1, 2, 3, 0, 3, 1, 2, 0, 1, 0, 0, 2, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 75-99
};

const std::array<std::array<uint8_t, 3>, 256> ShapePalette = BuildShapePalette();

// The layout read is a version text of 4 bytes, a count of 4, table entries of 8 bytes each, and
// at each offset a head of 24 bytes followed by the codes. The picture is assigned only at the
// end, so a refusal leaves it as it was.
bool LoadShpPicture(const std::vector<uint8_t>& file, int entry, uint8_t transparent, Picture& picture,
                    std::string& error) {
    const uint8_t* f = file.data();
    const size_t size = file.size();
    if (size < 8) {
        error = "Stream read error";
        return false;
    }
    if (std::memcmp(f, "1.10", 4) != 0) {
        error = "Invalid file";
        return false;
    }
    const uint32_t count = std::min<uint32_t>(U32(f + 4), 255);
    // The size is at least 8 here, so the subtraction cannot wrap; the limit of 255 keeps the
    // table within 2040 bytes.
    if (size - 8 < size_t(count) * 8) {
        error = "Stream read error";
        return false;
    }
    if (entry < 0 || uint32_t(entry) >= count) {
        error = "required icon not available";
        return false;
    }
    const uint32_t at = U32(f + 8 + size_t(entry) * 8);
    // The offset is compared with the size first, because size - at would wrap for an offset past
    // the end.
    if (at > size || size - at < 24) {
        error = "Invalid file";
        return false;
    }
    const uint8_t* head = f + at;
    const int height = head[0] | head[1] << 8, width = head[2] | head[3] << 8;
    // The product is taken in 64 bits: 65535 x 65535 is 4294836225, too much for an int.
    if ((long long)width * height > kMaxIconPixels) {
        error = "Invalid file";
        return false;
    }
    const long long left = I32(head + 8), top = I32(head + 12), bottom = I32(head + 20);
    std::vector<uint8_t> px(size_t(width) * size_t(height), transparent);
    const uint8_t* codes = head + 24;
    // The record stores no length that is read here, so the codes may run up to the end of the
    // file.
    const size_t codeBytes = size - at - 24;
    if (codeBytes > 0 && width > 0 && height > 0) {
        long long r = top, e = bottom;
        // A top outside the bitmap moves the rows to start at 0 and keeps their number. With top
        // -3 and bottom 6 the rows are 0 to 9, which the next line cuts to 7 for a height of 8, so
        // this step must come first.
        if (top < 0 || top > height) r = 0, e = bottom - top;
        if (e < 0 || e >= height) e = height - 1;
        // The two differ only for a left beyond the width: left 12 in a width of 10 gives first 0
        // but restart 12.
        const long long first = left < 0 || left > width ? 0 : left, restart = left < 0 ? 0 : left;
        gfx::DecodeShapeCodes(codes, codeBytes, r, e, first, restart, width, false,
                              [&](long long row, long long col, uint8_t v, bool clear) {
                                  px[size_t(row) * size_t(width) + size_t(col)] = clear ? transparent : v;
                              });
    }
    uint8_t bgr0[1024] = {};
    for (size_t i = 0; i < 256; ++i) {
        // BMP palettes store blue, green, red and a zero byte, so entry 14 becomes 0, 220, 255, 0.
        bgr0[4 * i] = ShapePalette[i][2];
        bgr0[4 * i + 1] = ShapePalette[i][1];
        bgr0[4 * i + 2] = ShapePalette[i][0];
    }
    picture.bmp = gfx::BuildBmp8(width, height, px.data(), size_t(width), bgr0);
    return true;
}

int UnitClassKind(int unitClass) {
    if (unitClass < 0 || unitClass > 255) return 1;
    const int kind = ClassKindTable[size_t(unitClass)];
    return kind == 0 ? 1 : kind;
}

std::string IconFilePath(int shape) {
    char name[32];
    std::snprintf(name, sizeof name, "Icon%.4d.shp", shape / 100);
    return winsys::PathIn(graphicsFolder, name);
}

bool LoadIconImage(Picture& picture, int icon, bool turret) {
    // Numbers out of range take the nearest icon, so a negative one shows icon 0.
    icon = std::clamp(icon, 0, kUnitIcons - 1);
    const IconShapes& s = UnitIconTable[size_t(icon)];
    const int shape = turret ? s.turret : s.hull;
    if (shape < 0) return false;
    return LoadShape(picture, shape);
}

int InfantryIconShape(int unitClass, int men, int nation) {
    // The table gives these three classes kind 4, so the kind test below would let them through.
    if (unitClass == 49 || unitClass == 187 || unitClass == 188) return -1;
    const int kind = UnitClassKind(unitClass);
    if ((kind != 4 && kind != 5) || men <= 0) return -1;
    const int m = std::min(men, 13);
    // A nation past the style table (a damaged file) draws in style 0.
    const int style = nation >= 0 && nation < 100 ? NationIconStyle[size_t(nation)] : 0;
    // Every offset added below is under 100, so a style stays within one file, Icon0010.shp to
    // Icon0013.shp.
    const int base = 1000 + 100 * style;
    switch (unitClass) {
    case 2:
    case 29:
    case 142:
    case 146:
    case 165:
    case 206:
    case 207:
    case 208:
    case 209:
    case 212:
    case 244:
        return base + 42;
    case 4:
    case 7:
    case 144:
    case 149:
    case 176:
    case 177:
    case 193:
    case 194:
    case 254:
        return base + 60;
    case 3:
    case 150:
        // One to three men give 57, four to seven 54, and eight or more 51.
        return base + 57 - 3 * std::min(m / 4, 2);
    default:
        // Each man fewer moves three shapes on: 13 men give 0 and one man 36. Five men of a style
        // 1 nation give 1100 + 24 = 1124, entry 25 of Icon0011.shp.
        return base + 3 * (13 - m);
    }
}

bool LoadInfantryIcon(Picture& picture, int unitClass, int men, int nation) {
    const int shape = InfantryIconShape(unitClass, men, nation);
    // The sign is tested first, so -1 never reaches the file lookup.
    return shape >= 0 && LoadShape(picture, shape);
}

} // namespace oobeditor
