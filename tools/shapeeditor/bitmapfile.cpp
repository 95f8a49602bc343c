/*
 * Turns pixels held top row first into 24-bit bitmap files and back. Export runs from the canvas
 * through CanvasFramePixels, SaveBmpFile and BuildBmp24 to one atomic write. Import runs through
 * ReadBitmapFile, which reports its result without a box, and LoadBitmapFile, which fills the
 * shared gBitmap and tells the user of a failure.
 */
#include "tools/shapeeditor/bitmapfile.h"

#include <algorithm>

#include "platform/forms/messages.h"
#include "platform/winsys/files.h"

namespace shapeeditor {

namespace {

constexpr const char* kErrorCaption = "Sorry, an error!";
constexpr size_t kFileHeader = 14, kInfoHeader = 40;

// The bytes go out low byte first whatever the machine's own order, as the bitmap format wants
// them.
void Put16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}
uint32_t U16(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}
uint32_t U32(const uint8_t* p) {
    return U16(p) | U16(p + 2) << 16;
}
// Adding 3 and clearing the low two bits rounds up to a multiple of four: 10 pixels are 30 bytes,
// 33 before the mask and 32 after it.
size_t RowBytes24(int width) {
    return (size_t(width) * 3 + 3) & ~size_t(3);
}

} // namespace

std::vector<uint8_t> BuildBmp24(int width, int height, const std::vector<Rgb>& pixels) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    // Too short a pixel list would be read past its end below, so it yields a bitmap of 0 by 0
    // pixels, the 54 header bytes alone.
    if (pixels.size() < size_t(width) * size_t(height)) width = height = 0;
    const size_t row = RowBytes24(width), image = row * size_t(height);
    // The zero fill supplies the row padding and the header fields not set below, among them the
    // compression field, where 0 means uncompressed.
    std::vector<uint8_t> out(kFileHeader + kInfoHeader + image, 0);
    uint8_t* h = out.data();
    h[0] = 'B';
    h[1] = 'M';
    Put32(h + 2, uint32_t(out.size()));
    Put32(h + 10, uint32_t(kFileHeader + kInfoHeader));
    Put32(h + 14, uint32_t(kInfoHeader));
    Put32(h + 18, uint32_t(width));
    Put32(h + 22, uint32_t(height));
    Put16(h + 26, 1);
    Put16(h + 28, 24);
    Put32(h + 34, uint32_t(image));
    for (int y = 0; y < height; ++y) {
        // Row 0 of the picture lands in the last stored row, because a positive height in the
        // header means bottom row first.
        uint8_t* dst = h + kFileHeader + kInfoHeader + size_t(height - 1 - y) * row;
        for (int x = 0; x < width; ++x) {
            const Rgb& c = pixels[size_t(y) * size_t(width) + size_t(x)];
            dst[3 * x] = c.b;
            dst[3 * x + 1] = c.g;
            dst[3 * x + 2] = c.r;
        }
    }
    return out;
}

std::vector<Rgb> CanvasFramePixels(int& width, int& height) {
    // The head holds the last column and row, hence the 1 added; the canvas size caps them so that
    // At is not asked for a pixel beyond it.
    width = std::min(int(gImageHead.lastColumn) + 1, kCanvasColumns);
    height = std::min(int(gImageHead.lastRow) + 1, kCanvasRows);
    std::vector<Rgb> px(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t v = gCanvas.At(x, y);
            px[size_t(y) * size_t(width) + size_t(x)] = v == 255 ? TransparentColour : WorkingPalette[v];
        }
    return px;
}

bool SaveBmpFile(const std::string& path, int width, int height, const std::vector<Rgb>& pixels) {
    const std::vector<uint8_t> bytes = BuildBmp24(width, height, pixels);
    if (winsys::WriteFileAtomic(path, bytes.data(), bytes.size())) return true;
    forms::ErrorBox("Could not open bmp file " + path, kErrorCaption);
    return false;
}

bool ExportImageBmp(const std::string& path) {
    int w = 0, h = 0;
    const std::vector<Rgb> px = CanvasFramePixels(w, h);
    return SaveBmpFile(path, w, h, px);
}

BitmapRead ReadBitmapFile(const std::string& path, BitmapBuffer& out) {
    std::vector<uint8_t> f;
    if (!ReadFileBytes(path, f)) return BitmapRead::CannotOpen;
    // The size test has to come first: the header reads below reach up to byte 33 without further
    // checks.
    if (f.size() < kFileHeader + kInfoHeader || f[0] != 'B' || f[1] != 'M') return BitmapRead::Refused;
    const uint8_t* h = f.data();
    const uint32_t data = U32(h + 10), info = U32(h + 14);
    const int32_t width = int32_t(U32(h + 18)), height = int32_t(U32(h + 22));
    // A negative height is a top-down bitmap.
    if (info < kInfoHeader || U16(h + 26) != 1 || U16(h + 28) != 24 || U32(h + 30) != 0)
        return BitmapRead::Refused;
    // These bounds come before the size arithmetic, where a negative width or height would turn
    // into a huge size_t.
    if (width < 1 || width > kCanvasColumns || height < 1 || height > kCanvasRows) return BitmapRead::Refused;
    const size_t row = RowBytes24(width);
    // The last row may come without its padding.
    const size_t end = size_t(data) + row * size_t(height - 1) + 3 * size_t(width);
    // For 3 by 2 pixels stored from byte 54, a row takes 12 bytes and the end is 54 + 12 + 9 = 75,
    // so a file of 75 bytes passes and one of 74 does not.
    if (end > f.size()) return BitmapRead::Refused;
    // The picture is built apart and moved to out only when complete, which keeps out unchanged on
    // the refusals above.
    BitmapBuffer b;
    b.width = width;
    b.height = height;
    b.pixels.resize(size_t(width) * size_t(height));
    for (int r = 0; r < height; ++r) {
        const uint8_t* src = h + data + size_t(height - r - 1) * row;
        for (int x = 0; x < width; ++x)
            b.pixels[size_t(r) * size_t(width) + size_t(x)] = {src[3 * x + 2], src[3 * x + 1], src[3 * x]};
    }
    out = std::move(b);
    return BitmapRead::Loaded;
}

bool LoadBitmapFile(const std::string& path) {
    switch (ReadBitmapFile(path, gBitmap)) {
    case BitmapRead::Loaded:
        return true;
    case BitmapRead::CannotOpen:
        forms::ErrorBox("Could not open " + path + ".", kErrorCaption);
        return false;
    case BitmapRead::Refused:
        // Leaves the switch for the box below, which names the one accepted kind of file.
        break;
    }
    forms::ErrorBox(path + " is not a 24-bit uncompressed bottom-up bitmap of at most 839 by 649 pixels.",
                    kErrorCaption);
    return false;
}

} // namespace shapeeditor
