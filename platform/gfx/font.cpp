// Reading, checking and writing font images, and drawing their glyphs.
#include "platform/gfx/font.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/gfx.h"
#include "platform/gfx/surface.h"

namespace gfx {

namespace {

// The size test comes before the copy and covers the whole table, 32 + 256 x 8 = 2080 bytes, so
// after success any entry can be read without another check. h is left untouched when that test
// fails.
bool HeaderOk(const uint8_t* font, size_t size, FontHeader& h) {
    if (!font || size < kFontTableEnd) return false;
    std::memcpy(&h, font, sizeof h);
    return std::memcmp(h.magic, "VKF1", 4) == 0 && h.glyphCount == kFontGlyphCount && h.lineHeight >= 1 &&
           h.lineHeight <= kFontMaxGlyphSide;
}

// An empty glyph passes whatever its offset, as it has no pixels to read. Otherwise offset <= size
// is tested first, so that size - e.offset cannot wrap around.
bool EntryOk(const FontGlyphEntry& e, size_t size) {
    if (e.width > kFontMaxGlyphSide || e.height > kFontMaxGlyphSide) return false;
    const size_t bytes = size_t(e.width) * e.height;
    if (bytes == 0) return true;
    return e.offset >= kFontTableEnd && e.offset <= size && bytes <= size - e.offset;
}

// Checks nothing: the caller must have passed HeaderOk and keep ch in 0..255. The copy avoids
// reading through a pointer that may be misaligned.
FontGlyphEntry EntryAt(const uint8_t* font, int ch) {
    FontGlyphEntry e;
    std::memcpy(&e, font + sizeof(FontHeader) + size_t(ch) * sizeof(FontGlyphEntry), sizeof e);
    return e;
}

} // namespace

bool FontValid(const uint8_t* font, size_t size) {
    FontHeader h;
    if (!HeaderOk(font, size, h)) return false;
    for (uint32_t ch = 0; ch < kFontGlyphCount; ++ch)
        if (!EntryOk(EntryAt(font, int(ch)), size)) return false;
    return true;
}

int FontLineHeight(const uint8_t* font, size_t size) {
    FontHeader h;
    return HeaderOk(font, size, h) ? h.lineHeight : 0;
}

// Checks only the glyph asked for, so one bad entry does not disable the others. An empty glyph
// returns true with null pixels, which callers must test; a bad entry returns false but has
// already overwritten entry.
bool FontGlyphAt(const uint8_t* font, size_t size, int ch, FontGlyphEntry& entry, const uint8_t*& pixels) {
    FontHeader h;
    if (ch < 0 || ch >= int(kFontGlyphCount) || !HeaderOk(font, size, h)) return false;
    entry = EntryAt(font, ch);
    if (!EntryOk(entry, size)) return false;
    pixels = (entry.width && entry.height) ? font + entry.offset : nullptr;
    return true;
}

std::vector<uint8_t> WriteFont(const std::vector<FontGlyph>& glyphs, int lineHeight, int keyValue,
                               int baseline) {
    FontHeader h{};
    std::memcpy(h.magic, "VKF1", 4);
    h.glyphCount = kFontGlyphCount;
    h.lineHeight = std::clamp(lineHeight, 1, kFontMaxGlyphSide);
    h.keyValue = keyValue;
    h.baseline = baseline;
    // Header and table space is reserved first, so out.size() is always the file offset of the
    // next glyph's pixels.
    std::vector<uint8_t> out(kFontTableEnd);
    std::vector<FontGlyphEntry> table(kFontGlyphCount, FontGlyphEntry{0, 0, 0});
    for (size_t ch = 0; ch < std::min<size_t>(glyphs.size(), kFontGlyphCount); ++ch) {
        const FontGlyph& g = glyphs[ch];
        const int w = std::clamp(g.width, 0, kFontMaxGlyphSide),
                  ht = std::clamp(g.height, 0, kFontMaxGlyphSide);
        table[ch].width = uint16_t(w);
        table[ch].height = uint16_t(ht);
        h.cellWidth = std::max(h.cellWidth, w);
        // A glyph with a width but no rows, such as a space, keeps that width in the table and
        // still moves the text on.
        if (w * ht == 0) continue;
        table[ch].offset = uint32_t(out.size());
        for (int y = 0; y < ht; ++y)
            for (int x = 0; x < w; ++x) {
                // Steps by the unclamped width, so a glyph wider than 255 loses its right columns
                // without shearing the rows. Pixels missing from a short buffer become 0.
                const size_t i = size_t(y) * size_t(g.width) + size_t(x);
                out.push_back(i < g.pixels.size() && y < g.height ? g.pixels[i] : 0);
            }
    }
    // Written last, because cellWidth and the offsets are known only after every glyph has been
    // laid out.
    std::memcpy(out.data(), &h, sizeof h);
    std::memcpy(out.data() + sizeof h, table.data(), kFontGlyphCount * sizeof(FontGlyphEntry));
    return out;
}

// ---- the library's glyph calls ----

void DrawGlyph(Pane* pane, int x, int y, const uint8_t* font, size_t fontSize, int ch,
               const uint8_t* colourMap) {
    FontGlyphEntry e;
    const uint8_t* px = nullptr;
    if (!pane || !colourMap || !FontGlyphAt(font, fontSize, ch, e, px) || !px) return;
    for (int r = 0; r < e.height; ++r) {
        // Added in 64 bits so that far-off positions cannot overflow int before the clip test.
        const long long wy = (long long)pane->oy + y + r;
        if (wy < pane->cy0 || wy >= pane->cy1) continue;
        uint8_t* row = pane->Row(int(wy));
        const uint8_t* src = px + size_t(r) * e.width;
        for (int c = 0; c < e.width; ++c) {
            const long long wx = (long long)pane->ox + x + c;
            if (wx < pane->cx0 || wx >= pane->cx1 || src[c] == 0) continue;
            // A map entry of 255 is see-through, as in shapes: the game maps the font's key value there.
            const uint8_t ink = colourMap[src[c]];
            if (ink != 255) row[wx] = ink;
        }
    }
}

int GlyphWidth(const uint8_t* font, size_t fontSize, int ch) {
    FontGlyphEntry e;
    const uint8_t* px = nullptr;
    return FontGlyphAt(font, fontSize, ch, e, px) ? e.width : 0;
}

} // namespace gfx
