// Shape files: containers of numbered images, each a 24-byte header and run-length coded rows of
// palette indices (255 = transparent), in two forms:
//   "1.10": version, u32 imageCount, per image u32 image offset and u32 palette offset (0 = none),
//           then image records and palette chunks (u32 entryCount, entries of index, r, g, b).
//   "01.1": the zoomed terrain sets: version, u32 imageCount, per image u32 0 and u32 image offset.
//           The offset leads to an image record or to a one-frame "1.10" file, which is what
//           packing an area gives.
// Every reader here checks sizes, counts, offsets and rectangles before it touches a byte.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace gfx {

static_assert(std::endian::native == std::endian::little);

#pragma pack(push, 1)
struct ShapeImageHeader {
    uint16_t heightLess1;
    uint16_t widthLess1;
    uint16_t xOffs;
    uint16_t yOffs;
    int32_t left;   // first column holding stored pixels
    int32_t top;    // first stored row; negative shifts the image down
    int32_t right;  // last column holding opaque pixels
    int32_t bottom; // last stored row
};
#pragma pack(pop)
static_assert(sizeof(ShapeImageHeader) == 24);
static_assert(offsetof(ShapeImageHeader, xOffs) == 4);
static_assert(offsetof(ShapeImageHeader, left) == 8);
static_assert(offsetof(ShapeImageHeader, top) == 12);
static_assert(offsetof(ShapeImageHeader, right) == 16);
static_assert(offsetof(ShapeImageHeader, bottom) == 20);

// The shape editor refuses files of more images; the readers here take any count the file holds.
inline constexpr uint32_t kShapeEditorMaxImages = 10000;
inline constexpr uint8_t kShapeTransparent = 255;
// Decoding into a buffer is refused beyond this many pixels, so a forged header cannot make the
// library reserve gigabytes.
inline constexpr size_t kShapeMaxDecodedPixels = size_t(1) << 24;

enum class ShapeForm { Invalid, Standard, Zoomed }; // Standard "1.10", Zoomed "01.1"

// One checked image record.
struct ShapeFrame {
    ShapeImageHeader header{};
    int width = 0, height = 0; // frame size
    int rows = 0;              // coded rows (bottom - top + 1)
    int firstRow = 0;          // frame row of the first coded row
    int firstColumn = 0;       // column where every row starts
    const uint8_t* codes = nullptr;
    size_t codeBytes = 0;       // exactly the coded rows, end-of-row codes included
    uint32_t paletteOffset = 0; // absolute, 0 = none
};

// The form and image count of a file; count 0 with Invalid for anything malformed.
ShapeForm ShapeFileForm(const uint8_t* file, size_t size, uint32_t* imageCount = nullptr);
// Checks a bare image record of at most size bytes (header, rectangle, every coded row).
bool ParseShapeRecord(const uint8_t* record, size_t size, ShapeFrame& out);
// Checks and locates image frame of a file of either form.
bool LocateShapeFrame(const uint8_t* file, size_t size, int frame, ShapeFrame& out);
// Decodes a checked frame into width x height pixels at out with the given pitch; pixels that no
// code covers are left as they are (fill with 255 first for a transparent background).
void DecodeShapeFrame(const ShapeFrame& frame, uint8_t* out, size_t pitch);
// Whole frame into a new buffer, 255 where transparent; false beyond kShapeMaxDecodedPixels.
bool DecodeShapeFrame(const uint8_t* file, size_t size, int frame, std::vector<uint8_t>& pixels, int& width,
                      int& height);
// The frame's palette chunk applied to an all-black palette (components as stored); false when
// the image has none or the chunk does not fit the file.
bool ShapeFramePalette(const uint8_t* file, size_t size, int frame, uint8_t palette768[768]);

// One code of the coded rows, as ReadShapeCode finds it.
struct ShapeCode {
    enum Kind : uint8_t { EndOfRow, Skip, Repeat, Literal };
    Kind kind = EndOfRow;
    int count = 0;                   // pixels the code covers (for Skip, transparent ones)
    const uint8_t* pixels = nullptr; // Repeat: the one value; Literal: count values
    bool cut = false;                // the codes end inside the operand: count is what is there
};

// Reads the code at codes[at] and moves at past it and its operand; false when no byte is left. Every
// reader of coded rows goes through here, so no operand is ever taken from beyond the codes: a skip
// or repeat cut short comes back with count 0, a literal with the values that are there.
inline bool ReadShapeCode(const uint8_t* codes, size_t size, size_t& at, ShapeCode& c) {
    if (at >= size) return false;
    const uint8_t b = codes[at++];
    c.cut = false;
    c.pixels = nullptr;
    c.count = 0;
    if (b == 0) {
        c.kind = ShapeCode::EndOfRow;
        return true;
    }
    if (b == 1 || (b & 1) == 0) {
        c.kind = b == 1 ? ShapeCode::Skip : ShapeCode::Repeat;
        if (at >= size) {
            c.cut = true;
            return true;
        }
        c.count = b == 1 ? codes[at] : b / 2;
        if (b != 1) c.pixels = codes + at;
        ++at;
        return true;
    }
    c.kind = ShapeCode::Literal;
    const size_t n = size_t(b - 1) / 2, have = n < size - at ? n : size - at;
    c.count = int(have);
    c.cut = have < n;
    c.pixels = codes + at;
    at += have;
    return true;
}

// Walks the runs of a checked frame: run(row, column, count, pixels, repeat), where pixels points
// at count literal values, or at the one repeated value when repeat is set. Transparent runs are
// skipped; values of 255 inside runs are the callee's to skip.
template <class Run> void ForEachShapeRun(const ShapeFrame& f, Run&& run) {
    size_t at = 0;
    ShapeCode c;
    for (int r = 0; r < f.rows; ++r) {
        long long col = f.firstColumn;
        while (ReadShapeCode(f.codes, f.codeBytes, at, c) && c.kind != ShapeCode::EndOfRow) {
            if (c.kind != ShapeCode::Skip)
                run(f.firstRow + r, col, c.count, c.pixels, c.kind == ShapeCode::Repeat);
            col += c.count;
        }
    }
}

// Decodes coded rows that no check has passed, the way the editors read damaged files: frame rows
// firstRow..lastRow, the first starting at firstColumn and every later one at restartColumn (after
// its end-of-row code). put(row, column, value, transparent) is called for each pixel in columns
// 0..columns-1, skipped ones with transparent set and value 255; pixels beyond are dropped. Decoding
// stops where the codes end (a literal cut short gives what is there); with lastByteIsCode false the
// last byte of the codes is never read as a code. Callers bound lastRow to what they can store.
template <class Put>
void DecodeShapeCodes(const uint8_t* codes, size_t size, long long firstRow, long long lastRow,
                      long long firstColumn, long long restartColumn, long long columns, bool lastByteIsCode,
                      Put&& put) {
    size_t at = 0;
    ShapeCode c;
    long long row = firstRow, col = firstColumn;
    while (row <= lastRow) {
        if (!lastByteIsCode && at + 1 >= size) return;
        if (!ReadShapeCode(codes, size, at, c)) return;
        if (c.kind == ShapeCode::EndOfRow) {
            ++row;
            col = restartColumn;
            continue;
        }
        for (int i = 0; i < c.count && col + i < columns; ++i) {
            if (col + i < 0) continue;
            if (c.kind == ShapeCode::Skip)
                put(row, col + i, kShapeTransparent, true);
            else
                put(row, col + i, c.kind == ShapeCode::Repeat ? c.pixels[0] : c.pixels[i], false);
        }
        col += c.count;
        if (c.cut) return;
    }
}

// The palette block at offset of a file: u32 count, then count entries {index, red, green, blue}
// (components as stored, 0..63 in the game's files). entries points at the first entry; present is
// how many whole entries the file holds (fewer than count when the file ends inside the block).
// False when not even the count lies inside the file.
bool ShapePaletteBlock(const uint8_t* file, size_t size, size_t offset, const uint8_t*& entries,
                       uint32_t& count, uint32_t& present);

// ---- encoding and writing ----

// Appends the codes of one row: pixels row[left..right] (255 = transparent), ending with 0.
void EncodeShapeRow(const uint8_t* row, int left, int right, std::vector<uint8_t>& out);
// An image record of a width x height frame: pixels equal to background (or 255) become
// transparent, the frame is reduced to its data rectangle and every row is coded. A frame with no
// opaque pixel keeps one transparent pixel at (0, 0). An image without pixels (a width or height
// below 1, or no buffer) is refused: the record is empty, and every reader rejects it.
std::vector<uint8_t> EncodeShapeImage(const uint8_t* pixels, int width, int height, size_t pitch,
                                      int background = kShapeTransparent);

struct ShapePaletteChunk {
    std::vector<std::array<uint8_t, 4>> entries; // index, red, green, blue
};
struct ShapeFileImage {
    std::vector<uint8_t> record; // header and coded rows
    int palette = -1;            // index into the chunks, -1 = none
};
// A "1.10" file; each chunk is written once, right after the first record that uses it.
std::vector<uint8_t> WriteShapeFile(const std::vector<ShapeFileImage>& images,
                                    const std::vector<ShapePaletteChunk>& palettes = {});
// A "01.1" file of plain records.
std::vector<uint8_t> WriteZoomedShapeFile(const std::vector<std::vector<uint8_t>>& records);

} // namespace gfx
