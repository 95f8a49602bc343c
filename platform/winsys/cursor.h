// Windows cursor (.cur) and icon (.ico) files decoded into 32-bit pixels. Pure code: the SDL back
// end turns the image into a pointer or a window icon, the scripted one only keeps it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace winsys {

struct CursorImage {
    int width = 0, height = 0;
    int hotX = 0, hotY = 0;       // zero for icons
    std::vector<uint32_t> pixels; // 0xAARRGGBB, rows top to bottom
};

// Decodes the entry closest to wantSize x wantSize of a cursor (type 2) or icon (type 1) file. Only
// uncompressed DIB entries of 1, 4, 8, 24 or 32 bits are taken; PNG entries and malformed files
// give false with a reason in error.
bool DecodeCursorFile(const uint8_t* data, size_t size, int wantSize, CursorImage& out,
                      std::string* error = nullptr);

// Stretches the image to width x height by nearest pixels, the hot spot with it (a pointer file is
// always shown at 32 x 32 whatever size its image has).
void ScaleCursorImage(CursorImage& image, int width, int height);

// Reads and decodes a file through the game-folder path resolution.
bool LoadCursorImage(const std::string& path, int wantSize, CursorImage& out, std::string* error = nullptr);

// The image behind a pointer handle from LoadCursorFromFile; null for system pointers and 0.
const CursorImage* CursorImageOf(uintptr_t cursor);

} // namespace winsys
