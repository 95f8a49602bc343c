// Text output onto the panes of the screen buffer.
#include "game/shell/text.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "game/shell/heap.h"
#include "game/shell/layout.h"

const uint8_t* gCurrentFont = nullptr;
int16_t gTextCursorX = 0, gTextCursorY = 0;
int16_t gTextLeftMargin = 0;
// Palette index painted behind each character; a negative value leaves the pane showing through.
int16_t gTextBackground = -1;
// When not 0, each drawn character advances by the width of 'W'.
uint8_t gFixedPitch = 0;
uint8_t gTextColourMaps[kTextColourMapCount][256];
// Shared by all the printing functions, so each formatted print overwrites the text of the one
// before.
char gPrintBuffer[kPrintBufferSize];
int16_t gCurrentPane = 5;
TextDrawHook gTextDrawHook = nullptr;
FrameHook gFrameHook = nullptr;

// Gives 0 for a pointer that is not a block in use, so an unloaded font measures 0 wide and draws
// nothing.
uint32_t ImageSize(const void* image) {
    return IsBlockInUse(image) ? BlockDataSize(image) : 0;
}

gfx::Pane* PaneByNumber(int pane) {
    return pane >= 0 && pane < kPaneCount ? gPanes[pane] : nullptr;
}

// The height is the 32-bit number at offset 8, so a font under 12 bytes has none. It is copied out
// because the address need not be aligned.
int16_t FontLineHeight(const uint8_t* font) {
    if (ImageSize(font) < 12) return 0;
    int32_t h;
    std::memcpy(&h, font + 8, 4);
    return int16_t(h & 0xFFFF);
}

int16_t GlyphWidthInFont(const uint8_t* font, int ch) {
    uint32_t size = ImageSize(font);
    if (size == 0) return 0;
    return int16_t(gfx::GlyphWidth(font, size, ch & 0xFF));
}

// A null pane draws nothing but still moves the cursor, so the position after the text stays
// right. The hook runs before the checks and may therefore be given a null pane or null text.
void DrawTextOnPane(gfx::Pane* pane, int16_t x, int16_t y, const uint8_t* colourMap, const char* text) {
    if (gTextDrawHook) gTextDrawHook(pane, x, y, colourMap, text);
    gTextCursorY = y;
    if (!text) return;
    const uint8_t* font = gCurrentFont;
    uint32_t fontSize = ImageSize(font);
    int16_t lineHeight = FontLineHeight(font);
    int16_t cell = 0;
    if (gFixedPitch) cell = GlyphWidthInFont(font, 'W');
    uint16_t length = uint16_t(std::strlen(text));
    for (uint16_t i = 0; i < length; ++i) {
        uint8_t c = uint8_t(text[i]);
        if (c == 10) {
            gTextCursorY = int16_t(gTextCursorY + lineHeight);
            // A new line starts at gTextLeftMargin, not at the x the caller gave.
            x = gTextLeftMargin;
            y = gTextCursorY;
            gTextCursorX = x;
            continue;
        }
        // Other control characters and bytes from 128 up are skipped without taking space.
        if (c < 32 || c >= 128) continue;
        int16_t w = GlyphWidthInFont(font, c);
        int16_t dx = 0;
        // Centres a narrow glyph in its cell: width 5 in a cell of 12 moves it (12 - 5) / 2 = 3 to
        // the right.
        if (gFixedPitch && w < cell) dx = int16_t((cell - w) / 2);
        // Painted before the glyph, which it would otherwise cover.
        if (pane && gTextBackground >= 0)
            for (int r = 0; r < lineHeight; ++r)
                gfx::DrawLine(pane, x, y + r, x + w - 1, y + r, 0, gTextBackground);
        if (pane && colourMap && fontSize) gfx::DrawGlyph(pane, x + dx, y, font, fontSize, c, colourMap);
        x = int16_t(x + (gFixedPitch ? cell : w));
    }
    // Left just after the last character, so PrintAtCursor can carry on from there.
    gTextCursorX = x;
}

void DrawText(int16_t x, int16_t y, const uint8_t* colourMap, const char* text) {
    DrawTextOnPane(PaneByNumber(gCurrentPane), x, y, colourMap, text);
}

void DrawTextDefault(int16_t x, int16_t y, const char* text) {
    DrawText(x, y, gTextColourMaps[0], text);
}

static const char* FormatV(const char* format, va_list args) {
    if (!format) {
        gPrintBuffer[0] = 0;
        return gPrintBuffer;
    }
    // Text too long for the buffer is cut and still ends in a zero; a formatting error gives an
    // empty string.
    int n = std::vsnprintf(gPrintBuffer, sizeof gPrintBuffer, format, args);
    if (n < 0) gPrintBuffer[0] = 0;
    return gPrintBuffer;
}

const char* FormatToPrintBuffer(const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
    return gPrintBuffer;
}

void PrintAt(int16_t x, int16_t y, const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
    DrawTextDefault(x, y, gPrintBuffer);
}

void PrintAtInColours(int16_t x, int16_t y, const uint8_t* colourMap, const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
    DrawText(x, y, colourMap, gPrintBuffer);
}

void PrintCentred(int16_t x0, int16_t y0, int16_t x1, int16_t y1, const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
    // A negative x0 or y0 fixes that coordinate instead of centring it: -40 means 40. Otherwise,
    // text 60 wide between 100 and 300 starts at (400 - 60) / 2 = 170. The two axes are decided
    // separately.
    int x = x0 < 0 ? -x0 : (x0 + x1 - TextWidth(gPrintBuffer)) / 2;
    int y = y0 < 0 ? -y0 : (y0 + y1 - FontLineHeight(gCurrentFont)) / 2;
    DrawTextDefault(int16_t(x), int16_t(y), gPrintBuffer);
}

void PrintAtCursor(const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
    DrawTextDefault(gTextCursorX, gTextCursorY, gPrintBuffer);
}

void SetTextCursor(int16_t x, int16_t y) {
    gTextCursorX = x;
    gTextCursorY = y;
}

// Keeps only the pointer, so the font's block must stay allocated while text is drawn with it.
void SetFont(const uint8_t* font) {
    gCurrentFont = font;
}

// Adds up all bytes as one line; a newline does not start a new count.
int16_t TextWidth(const char* text) {
    if (!text) return 0;
    uint16_t sum = 0;
    int16_t cell = gFixedPitch ? GlyphWidthInFont(gCurrentFont, 'W') : 0;
    for (const char* p = text; *p; ++p)
        sum = uint16_t(sum + (gFixedPitch ? cell : GlyphWidthInFont(gCurrentFont, uint8_t(*p))));
    return int16_t(sum);
}

// Returns the longest start of the text that fits, ending early at the first byte outside 32 to
// 126. With characters 8 wide and a width of 20, two are kept, as the third would reach 24.
std::string FitTextToWidth(const char* text, int width) {
    std::string out;
    if (!text) return out;
    const int16_t cell = gFixedPitch ? GlyphWidthInFont(gCurrentFont, 'W') : 0;
    int used = 0;
    for (const char* p = text; *p; ++p) {
        const uint8_t c = uint8_t(*p);
        if (c < 32 || c > 126) break;
        used += gFixedPitch ? cell : GlyphWidthInFont(gCurrentFont, c);
        if (used > width) break;
        out += char(c);
    }
    return out;
}

void SetTextDrawHook(TextDrawHook hook) {
    gTextDrawHook = hook;
}
void SetFrameHook(FrameHook hook) {
    gFrameHook = hook;
}

// A null font leaves the current one in use.
void UseFontIfLoaded(const uint8_t* font) {
    if (font) SetFont(font);
}

// Changes entry 9 of map 0, the map DrawTextDefault passes, so text drawn later through it takes
// this ink.
void SetTextInk(uint8_t ink) {
    gTextColourMaps[0][9] = ink;
}
