/*
 * Reads, recomputes and rewrites the 24-byte head of an image in a shape file. HeadValuesOf lays a
 * head out as eight numbers, RawDecodeRows measures the image from its codes alone, and
 * ProposedHead combines the two into a new box. The shift functions move a box by one pixel, and
 * WriteImageHead stores the numbers, keeping the old file as a backup. The decoder draws into the
 * shared gCanvas and relies on ShapeIndex matching the file it is given.
 */
#include "tools/shapeeditor/headfix.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "platform/forms/messages.h"
#include "platform/gfx/shape.h"
#include "platform/winsys/files.h"

namespace shapeeditor {

namespace {

constexpr const char* kErrorCaption = "Sorry, an error!";
constexpr size_t kHeadBytes = 24;

uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The box is stored in 32 bits: a value a file's head puts at a bound stays there.
int Held(long long v) {
    return int(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

// The codes may run beyond the canvas; such pixels are dropped here, though the measured size
// still counts them.
void Store(int row, int column, uint8_t value) {
    if (row >= 0 && row < kCanvasRows && column >= 0 && column < kCanvasColumns)
        gCanvas.At(column, row) = value;
}

} // namespace

// The order is that of the fields in the file, which WriteImageHead relies on. The packed offsets
// split into an unsigned low half and a signed high half: 0xFFFE0003 gives 3 and -2.
HeadValues HeadValuesOf(const ImageHead& h) {
    return {h.lastRow,
            h.lastColumn,
            int(h.offsets & 0xFFFF),
            int(int16_t(uint16_t(h.offsets >> 16))),
            h.left,
            h.top,
            h.right,
            h.bottom};
}

RawRows RawDecodeRows(const std::vector<uint8_t>& file, int image) {
    RawRows r;
    if (image < 0 || uint32_t(image) >= ShapeIndex.count) return r;
    const bool last = uint32_t(image) + 1 == ShapeIndex.count;
    const size_t next = last ? 0 : ShapeIndex.imageOffsets[size_t(image) + 1];
    size_t at = size_t(ShapeIndex.imageOffsets[size_t(image)]) + kHeadBytes;
    long long column = 0;
    int row = 0;
    gfx::ShapeCode c;
    while (at < file.size()) {
        // Stops at the next image's head, which would otherwise be read as codes. The last image
        // has no successor and runs to the end of the file.
        if (!last && at + 1 > next) break;
        gfx::ReadShapeCode(file.data(), file.size(), at, c);
        if (c.kind == gfx::ShapeCode::EndOfRow) {
            // Only an end-of-row code adds to the height, so pixels after the last one count for
            // the width alone.
            ++row;
            column = 0;
            continue;
        }
        for (int i = 0; i < c.count && column + i < kCanvasColumns; ++i)
            Store(row, int(column + i),
                  c.kind == gfx::ShapeCode::Skip     ? 255
                  : c.kind == gfx::ShapeCode::Repeat ? c.pixels[0]
                                                     : c.pixels[i]);
        // The column takes the full count, skipped pixels included, even where drawing stopped at
        // the canvas edge. It is 64 bits wide so that many long runs in one row do not overflow
        // it.
        column += c.count;
        r.width = int(std::min<long long>(std::max<long long>(r.width, column), 1 << 30));
    }
    r.height = row;
    return r;
}

// Only right and bottom change. A decoded width of 40 with left at -10 gives right = 40 - 10 - 1 =
// 29, so the box from -10 to 29 spans the 40 columns.
HeadValues ProposedHead(const HeadValues& old, const RawRows& rows) {
    HeadValues v = old;
    v[kRight] = Held((long long)rows.width - std::llabs(old[kLeft]) - 1);
    v[kBottom] = Held((long long)rows.height - std::llabs(old[kTop]) - 1);
    return v;
}

// Both edges move together, so the width stays the same: the right arrow turns -10..29 into
// -11..28. It stops once right is 0, and the left arrow once left is 0.
void ShiftBoxHorizontally(int& left, int& right, bool rightArrow) {
    if (rightArrow && right > 0) {
        left = Held((long long)left - 1);
        --right;
    } else if (!rightArrow && left < 0) {
        ++left;
        right = Held((long long)right + 1);
    }
}

// Unlike the horizontal shift this has no stop at zero; only the 32-bit range limits it.
void ShiftBoxVertically(int& top, int& bottom, bool upArrow) {
    const int step = upArrow ? 1 : -1;
    top = Held((long long)top + step);
    bottom = Held((long long)bottom + step);
}

std::string BackupPath(const std::string& path) {
    return path + ".bak";
}

bool WriteImageHead(const std::string& path, int number, const HeadValues& v) {
    std::vector<uint8_t> file;
    if (!ReadFileBytes(path, file)) {
        forms::ErrorBox("Could not open file " + path, kErrorCaption);
        return false;
    }
    const uint32_t count = file.size() >= 8 ? U32(file.data() + 4) : 0;
    // Entries of eight bytes follow the first eight bytes of the file and numbers start at 1, so
    // entry 3 fills bytes 24 to 31 and begins with the image's offset.
    const bool listed = number >= 1 && uint32_t(number) <= count && 8 + 8 * size_t(number) <= file.size();
    const size_t at = listed ? U32(file.data() + 8 * size_t(number)) : 0;
    // The test of at against the file size precedes the subtraction, which would wrap around
    // otherwise.
    if (!listed || at < 8 || at > file.size() || file.size() - at < kHeadBytes) {
        forms::ErrorBox("There is no image #" + std::to_string(number) + " in " + path + ".", kErrorCaption);
        return false;
    }
    const std::vector<uint8_t> before = file;
    uint8_t* p = file.data() + at;
    // The first four numbers take 16 bits each, bytes 0 to 7 of the head; the other four take 32
    // bits each, bytes 8 to 23.
    for (int i = 0; i < 4; ++i) {
        p[2 * i] = uint8_t(v[size_t(i)]);
        p[2 * i + 1] = uint8_t(uint32_t(v[size_t(i)]) >> 8);
    }
    for (int i = 0; i < 4; ++i)
        for (int b = 0; b < 4; ++b)
            p[8 + 4 * i + b] = uint8_t(uint32_t(v[size_t(4 + i)]) >> (8 * b));
    const std::string backup = BackupPath(path);
    // The backup comes first: if it cannot be written, the shape file is left alone.
    if (!winsys::WriteFileAtomic(backup, before.data(), before.size())) {
        forms::ErrorBox(forms::WithReason("Could not open file " + backup, errno), kErrorCaption);
        return false;
    }
    if (!winsys::WriteFileAtomic(path, file.data(), file.size())) {
        forms::ErrorBox(forms::WithReason("Could not open file " + path, errno), kErrorCaption);
        return false;
    }
    return true;
}

} // namespace shapeeditor
