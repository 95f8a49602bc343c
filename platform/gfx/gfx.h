// The graphics library: 8-bit off-screen windows and clipped panes drawn in memory, the palette,
// glyphs, shape frames and ILBM pictures. No window system here: ending a draw on a window with
// show hands its pixels and the palette to the display sink, which the window layer provides.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace gfx {

// An off-screen window: width x height palette indices.
struct Window;
// A rectangle of a window with its own origin at the rectangle's top-left corner; every drawing
// through the pane is clipped to the rectangle.
struct Pane;

// ---- windows and panes ----
Window* CreateWindow(int width, int height); // null when width or height is not positive
void DestroyWindow(Window* window);
// The call made once after the screen buffer is created; it has no visible effect.
void PrepareWindow(Window* window, int a, int b);
int WindowWidth(const Window* window);
int WindowHeight(const Window* window);
uint8_t* WindowPixels(Window* window); // row-major, pitch = width
const uint8_t* WindowPixels(const Window* window);

// The rectangle is x0, y0 inclusive, x1, y1 exclusive, in window pixels, cut to the window.
// The origin stays at (x0, y0) even when that lies off the window, and PaneX0 .. PaneHeight report
// the rectangle as asked; only the drawing is cut.
Pane* CreatePane(Window* window, int x0, int y0, int x1, int y1);
void DestroyPane(Pane* pane);
Window* PaneWindow(const Pane* pane);
int PaneX0(const Pane* pane);
int PaneY0(const Pane* pane);
int PaneWidth(const Pane* pane);
int PaneHeight(const Pane* pane);

// Fills the pane. Only the low 8 bits of colour are used (the clear value 0x40000000 gives index 0).
void FillPane(Pane* pane, int32_t colour);
// Copies the source pane's pixels from (sx, sy) in source coordinates onward onto the destination
// at (dx, dy); a colour key of -1 copies every pixel, otherwise source pixels of that index are
// skipped. Clipped to both panes.
void CopyPane(const Pane* source, int sx, int sy, Pane* dest, int dx, int dy, int32_t colourKey);
// Copies a rectangle of width x height from (sx, sy) of the source pane to (dx, dy) of the destination.
void CopyPaneRect(const Pane* source, int sx, int sy, int width, int height, Pane* dest, int dx, int dy,
                  int32_t colourKey);

// ---- drawing sessions and display ----
void BeginDraw(Window* window, int flag);
// With show set, hands the window's pixels and the current palette to the display sink.
void EndDraw(Window* window, int show);
using DisplaySink =
    std::function<void(const uint8_t* pixels, int width, int height, int pitch, const uint8_t palette[768])>;
using DisplayModeSink = std::function<void(int width, int height, bool fullScreen)>;
void SetDisplaySink(DisplaySink sink);
void SetDisplayModeSink(DisplayModeSink sink);
// Display mode (width, height, bits per pixel, 0 full screen or 1 windowed, flag). Returns true.
bool SetDisplayMode(int width, int height, int bits, int mode, int flag);

// ---- palette ----
// entry points at red, green, blue (and a fourth byte that is ignored); components 0..255, as an
// ILBM CMAP gives them.
void SetPaletteEntry(int index, const uint8_t* entry);
void GetPaletteEntry(int index, uint8_t* rgb);
const uint8_t* Palette(); // 768 bytes

// ---- pixels and lines ----
void PutPixel(Pane* pane, int x, int y, int colour);
int GetPixel(const Pane* pane, int x, int y); // -1 outside the pane
// A straight line from (x0, y0) to (x1, y1), both ends drawn, clipped. style is unused (0).
void DrawLine(Pane* pane, int x0, int y0, int x1, int y1, int style, int colour);
// The outline of an axis-aligned ellipse centred at (cx, cy) with radii rx and ry (negative radii
// count as 0), clipped; each outline pixel is set once.
void DrawEllipse(Pane* pane, int cx, int cy, int rx, int ry, int colour);

// ---- glyphs (font file format in font.h) ----
// Draws glyph ch of a font image at (x, y) of the pane, each glyph pixel value v > 0 drawn in
// colourMap[v], 0 transparent. Invalid fonts or codes draw nothing.
void DrawGlyph(Pane* pane, int x, int y, const uint8_t* font, size_t fontSize, int ch,
               const uint8_t* colourMap);
int GlyphWidth(const uint8_t* font, size_t fontSize, int ch); // 0 for an invalid font or code

// ---- shape frames (shape file format in shape.h; both the "1.10" and the "01.1" form) ----
// Every call checks the file: an invalid file, frame number or record draws nothing and reports 0.
int ShapeFrameCount(const uint8_t* shapes, size_t size);
// Width in the high and height in the low 16 bits.
uint32_t ShapeFrameExtent(const uint8_t* shapes, size_t size, int frame);
// Draws the frame with its top-left corner at (x, y) of the pane; index 255 is transparent.
void DrawShapeFrame(Pane* pane, int x, int y, const uint8_t* shapes, size_t size, int frame);
// Selects a 256-byte colour table for DrawShapeFrameMapped.
void SelectColourTable(const uint8_t* table);
void DrawShapeFrameMapped(Pane* pane, int x, int y, const uint8_t* shapes, size_t size, int frame);
// Draws the frame rotated about its centre by rotation tenths of a degree (clockwise), scaled by
// 16.16 factors (negative mirrors), through the colour table (null or all zero: no remap). With
// shadow set every opaque pixel is drawn as the shadow colour (index 83) instead. (x, y) is where
// the frame's centre lands.
void DrawShapeFrameTransformed(Pane* pane, int x, int y, const uint8_t* shapes, size_t size, int frame,
                               const uint8_t* colourTable, int rotationTenths, int32_t scaleX, int32_t scaleY,
                               int shadow);
// The bytes a one-frame "1.10" shape file of the pane area (x0, y0)-(x1, y1) exclusive takes, and
// packing it; PackArea returns false when out is too small.
uint32_t PackedAreaSize(const Pane* pane, int x0, int y0, int x1, int y1);
bool PackArea(const Pane* pane, int x0, int y0, int x1, int y1, uint8_t* out, size_t outSize);

// ---- ILBM pictures (IFF FORM ILBM or PBM) ----
// The 768-byte palette (CMAP) of a picture; false for a malformed file or one without CMAP.
bool IlbmPalette(const uint8_t* file, size_t size, uint8_t* palette768);
// Width and height of a picture; false for a malformed file.
bool IlbmSize(const uint8_t* file, size_t size, int& width, int& height);
// Decodes the picture into the pane with its top-left at (x, y); false for a malformed file.
bool IlbmDecode(const uint8_t* file, size_t size, Pane* pane, int x, int y);

} // namespace gfx
