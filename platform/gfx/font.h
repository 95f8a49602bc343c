// The font file format of this system. Fonts are read whole and handed to DrawGlyph and
// GlyphWidth as an image; the game itself reads only the line height (byte 8) and, of font1.dat,
// the key value (byte 12), which it maps to 255 in every text colour map.
//
//   offset  size        field
//   0       4           magic "VKF1"
//   4       4           glyphCount, always 256 (codes 0..255)
//   8       4           lineHeight (i32, 1..255)
//   12      4           keyValue (i32): the glyph value the game treats as see-through
//   16      4           cellWidth (i32): the widest glyph, for fixed-pitch layouts
//   20      4           baseline (i32): row of the baseline, counted from the top of the line
//   24      8           reserved, 0
//   32      8 x 256     glyph table: u16 width, u16 height, u32 data offset
//   ...                 glyph pixels, width x height bytes each, row-major, at their offsets
//
// A glyph's width is also how far the text moves on; its pixel values index the colour map
// (0 = transparent, 9 = ink by convention, 1 = a drop shadow in the fonts we make).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace gfx {

static_assert(std::endian::native == std::endian::little);

#pragma pack(push, 1)
struct FontHeader {
    char magic[4];
    uint32_t glyphCount;
    int32_t lineHeight;
    int32_t keyValue;
    int32_t cellWidth;
    int32_t baseline;
    uint32_t reserved[2];
};
struct FontGlyphEntry {
    uint16_t width;
    uint16_t height;
    uint32_t offset;
};
#pragma pack(pop)
static_assert(sizeof(FontHeader) == 32);
static_assert(offsetof(FontHeader, lineHeight) == 8);
static_assert(offsetof(FontHeader, keyValue) == 12);
static_assert(sizeof(FontGlyphEntry) == 8);

inline constexpr uint32_t kFontGlyphCount = 256;
inline constexpr size_t kFontTableEnd = sizeof(FontHeader) + kFontGlyphCount * sizeof(FontGlyphEntry);
inline constexpr int kFontMaxGlyphSide = 255;

// One glyph of a font being built: width x height values.
struct FontGlyph {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// True when the image is a whole, consistent font: magic, count, line height, and every glyph's
// size and pixels inside the file.
bool FontValid(const uint8_t* font, size_t size);
// The line height, or 0 for an invalid font.
int FontLineHeight(const uint8_t* font, size_t size);
// The glyph's table entry and pixels; false for an invalid font or code.
bool FontGlyphAt(const uint8_t* font, size_t size, int ch, FontGlyphEntry& entry, const uint8_t*& pixels);
// Writes a font; glyphs beyond the 256 codes are ignored and missing ones are empty.
std::vector<uint8_t> WriteFont(const std::vector<FontGlyph>& glyphs, int lineHeight, int keyValue,
                               int baseline);

} // namespace gfx
