// Text output: glyph-by-glyph drawing in the current font through one of six colour maps, the
// shared text state the screens write freely, the printf-style helpers and the two hooks the
// battle recorder watches.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gfx/gfx.h"

// A font or shape table is an own-heap block holding the whole file image (LoadWholeFile); the
// heap knows its size, so every reader of the image stays inside it.
uint32_t ImageSize(const void* image);

inline constexpr int kTextColourMapCount = 6;
inline constexpr int kPrintBufferSize = 622;

extern const uint8_t* gCurrentFont; // font of all text drawing and of new menu items
extern int16_t gTextCursorX, gTextCursorY;
extern int16_t gTextLeftMargin;
extern int16_t gTextBackground; // palette colour behind each glyph; negative = none
extern uint8_t gFixedPitch;
extern uint8_t gTextColourMaps[kTextColourMapCount][256];
extern char gPrintBuffer[kPrintBufferSize];
// Number of the pane (of gPanes) that text and menus use.
extern int16_t gCurrentPane;

using TextDrawHook = void (*)(gfx::Pane* pane, int16_t x, int16_t y, const uint8_t* colourMap,
                              const char* text);
using FrameHook = void (*)(int pane);
extern TextDrawHook gTextDrawHook;
// Called once per presented frame by RefreshScreen with the current pane number.
extern FrameHook gFrameHook;

// The pane handle of a pane number, null outside 0..29.
gfx::Pane* PaneByNumber(int pane);

// Line height of a font image (low 16 bits of the 32-bit value at byte 8); 0 for a broken image.
int16_t FontLineHeight(const uint8_t* font);
int16_t GlyphWidthInFont(const uint8_t* font, int ch);

void DrawTextOnPane(gfx::Pane* pane, int16_t x, int16_t y, const uint8_t* colourMap, const char* text);
void DrawText(int16_t x, int16_t y, const uint8_t* colourMap, const char* text);
void DrawTextDefault(int16_t x, int16_t y, const char* text);
void PrintAt(int16_t x, int16_t y, const char* format, ...) __attribute__((format(printf, 3, 4)));
void PrintAtInColours(int16_t x, int16_t y, const uint8_t* colourMap, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
void PrintCentred(int16_t x0, int16_t y0, int16_t x1, int16_t y1, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
void PrintAtCursor(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formats into gPrintBuffer, cut to fit; returns gPrintBuffer.
const char* FormatToPrintBuffer(const char* format, ...) __attribute__((format(printf, 1, 2)));
void SetTextCursor(int16_t x, int16_t y);
void SetFont(const uint8_t* font);
int16_t TextWidth(const char* text);
// The text as far as it fits in width pixels of the current font, ending before the first byte that
// is no printable character, so a long title or a damaged file stays inside its column.
std::string FitTextToWidth(const char* text, int width);
void SetTextDrawHook(TextDrawHook hook);
void SetFrameHook(FrameHook hook);

// Makes the font current when it is loaded; a font missing from a bare folder leaves the current one.
void UseFontIfLoaded(const uint8_t* font);
// The ink of colour map 0, the one plain text is printed with.
void SetTextInk(uint8_t ink);
