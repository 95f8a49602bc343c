// The shape editor's Windows bitmaps: the 24-bit files it writes from the shown image and from the
// image window's picture, and the one kind it imports into the bitmap buffer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/shapeeditor/shpfile.h"

namespace shapeeditor {

// A 24-bit uncompressed bitmap file of width x height pixels given top row first: rows stored bottom
// row first as blue, green, red, each padded with zeros to a multiple of four bytes.
std::vector<uint8_t> BuildBmp24(int width, int height, const std::vector<Rgb>& pixels);

// The shown frame, rows 0..A and columns 0..B of gCanvas as far as the canvas reaches, in
// WorkingPalette with index 255 as TransparentColour, top row first.
std::vector<Rgb> CanvasFramePixels(int& width, int& height);
// The shown frame as a bitmap file at path; false with the box "Could not open bmp file <path>".
bool ExportImageBmp(const std::string& path);
// A picture of width x height pixels (top row first) as a bitmap file; false with the same box.
bool SaveBmpFile(const std::string& path, int width, int height, const std::vector<Rgb>& pixels);

enum class BitmapRead { Loaded, CannotOpen, Refused };
// Takes a file only when it is a 24-bit uncompressed bottom-up bitmap of 1..839 by 1..649 pixels whose
// rows lie inside the file; out is unchanged otherwise.
BitmapRead ReadBitmapFile(const std::string& path, BitmapBuffer& out);
// ReadBitmapFile into gBitmap with the boxes "Could not open <path>." and, for any other kind of file,
// "<path> is not a 24-bit uncompressed bottom-up bitmap of at most 839 by 649 pixels.".
bool LoadBitmapFile(const std::string& path);

} // namespace shapeeditor
