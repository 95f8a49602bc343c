// Shape file parsing, frame decoding, the row encoder and the two file writers.
#include "platform/gfx/shape.h"

#include <algorithm>
#include <cstring>

namespace gfx {

namespace {

// Turns shape files into checked frames and pixels, and pixels back into shape files. Reading goes
// from the version and count through the 8-byte table entries to a record, whose header and codes
// are all verified before a ShapeFrame is handed out; decoding relies on that. A frame points into
// the caller's bytes, so they must outlive it. Writing encodes each image row by row into a
// record, and the file writers reserve the table first, then fill in offsets as they append
// records.
constexpr size_t kTableStart = 8;
// The same limit as the frame height, whose 16-bit field stores the height less 1.
constexpr long long kMaxRows = 65536;

// Copying the bytes allows any alignment, which offsets taken from a file do not guarantee.
uint32_t U32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Overwrites four bytes in place, so the vector must already reach at + 4.
void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    std::memcpy(out.data() + at, &v, 4);
}
void AppendU32(std::vector<uint8_t>& out, uint32_t v) {
    out.resize(out.size() + 4);
    PutU32(out, out.size() - 4, v);
}

// The header's own checks: a data rectangle that lies inside the frame, and a sane row count.
bool HeaderOk(const ShapeImageHeader& h, ShapeFrame& f) {
    f.header = h;
    f.width = h.widthLess1 + 1;
    f.height = h.heightLess1 + 1;
    // Widened first, because bottom - top can overflow 32 bits. A bottom one less than top gives 0
    // rows, which is accepted as an image without coded rows.
    const long long rows = (long long)h.bottom - h.top + 1;
    if (rows < 0 || rows > kMaxRows) return false;
    f.rows = int(rows);
    // A negative top moves the start to row 0 without dropping rows: top -2 and bottom 5 give 8
    // rows, stored in frame rows 0 to 7. The last check below therefore uses firstRow, not bottom.
    f.firstRow = h.top < 0 ? 0 : h.top;
    f.firstColumn = h.left < 0 ? 0 : h.left;
    if (rows == 0) return true;
    if (h.left > h.right || h.right < 0 || h.right > h.widthLess1) return false;
    return f.firstRow + rows - 1 <= h.heightLess1;
}

// Offset of image frame's record in a file of the given form, and whether a palette goes with it.
bool TableEntry(const uint8_t* file, size_t size, int frame, ShapeForm& form, uint32_t& image,
                uint32_t& palette) {
    uint32_t count = 0;
    form = ShapeFileForm(file, size, &count);
    if (form == ShapeForm::Invalid || frame < 0 || uint32_t(frame) >= count) return false;
    const uint8_t* e = file + kTableStart + size_t(frame) * 8;
    // The two forms keep the image offset in different words of the entry: the first in the
    // standard form, the second in the zoomed one.
    if (form == ShapeForm::Standard) {
        image = U32(e);
        palette = U32(e + 4);
    } else {
        image = U32(e + 4);
        palette = 0;
    }
    // An image may start neither inside the table nor at the end of the file. Whether the whole
    // record fits is left to ParseShapeRecord.
    const size_t tableEnd = kTableStart + size_t(count) * 8;
    return image >= tableEnd && image < size;
}

} // namespace

ShapeForm ShapeFileForm(const uint8_t* file, size_t size, uint32_t* imageCount) {
    if (imageCount) *imageCount = 0;
    if (!file || size < kTableStart) return ShapeForm::Invalid;
    ShapeForm form;
    if (std::memcmp(file, "1.10", 4) == 0)
        form = ShapeForm::Standard;
    else if (std::memcmp(file, "01.1", 4) == 0)
        form = ShapeForm::Zoomed;
    else
        return ShapeForm::Invalid;
    const uint32_t count = U32(file + 4);
    // Dividing the work this way cannot wrap, as size is at least 8 here. A 24-byte file has room
    // for 2 entries, so a count of 3 is refused.
    if (size_t(count) * 8 > size - kTableStart) return ShapeForm::Invalid;
    if (imageCount) *imageCount = count;
    return form;
}

// Leaves out untouched unless the header and every row pass.
bool ParseShapeRecord(const uint8_t* record, size_t size, ShapeFrame& out) {
    if (!record || size < sizeof(ShapeImageHeader)) return false;
    ShapeImageHeader h;
    std::memcpy(&h, record, sizeof h);
    ShapeFrame f;
    if (!HeaderOk(h, f)) return false;
    // Walk every code once so that drawing can trust the stream.
    const uint8_t* codes = record + sizeof h;
    const size_t avail = size - sizeof h;
    size_t at = 0;
    ShapeCode c;
    for (int r = 0; r < f.rows; ++r)
        do {
            // Fails when the bytes run out before a row's end code or inside an operand.
            if (!ReadShapeCode(codes, avail, at, c) || c.cut) return false;
        } while (c.kind != ShapeCode::EndOfRow);
    f.codes = codes;
    // Only the bytes walked belong to the frame; size may extend over later records to the end of
    // the file.
    f.codeBytes = at;
    out = f;
    return true;
}

namespace {

// In the zoomed form a frame whose packed size was 0 has no bytes: its offset is the next frame's
// (or the end of the file for the last frame).
bool IsEmptyZoomedFrame(const uint8_t* file, size_t size, int frame) {
    uint32_t count = 0;
    if (ShapeFileForm(file, size, &count) != ShapeForm::Zoomed || frame < 0 || uint32_t(frame) >= count)
        return false;
    const uint32_t image = U32(file + kTableStart + size_t(frame) * 8 + 4);
    const size_t next =
        uint32_t(frame) + 1 < count ? U32(file + kTableStart + size_t(frame + 1) * 8 + 4) : size;
    return image >= kTableStart + size_t(count) * 8 && image <= size && image == next;
}

} // namespace

bool LocateShapeFrame(const uint8_t* file, size_t size, int frame, ShapeFrame& out) {
    // This has to come before TableEntry, which refuses an offset equal to the file size; for an
    // empty frame in the middle, the next frame's record would otherwise be returned as this one.
    if (IsEmptyZoomedFrame(file, size, frame)) {
        out = ShapeFrame{};
        out.header.bottom = -1; // no rows
        return true;
    }
    ShapeForm form;
    uint32_t image = 0, palette = 0;
    if (!TableEntry(file, size, frame, form, image, palette)) return false;
    const uint8_t* rec = file + image;
    size_t avail = size - image;
    if (form == ShapeForm::Zoomed && avail >= 4 && std::memcmp(rec, "1.10", 4) == 0) {
        // A packed area: a one-frame file of its own, whose offsets count from its first byte.
        ShapeFrame inner;
        // The recursion ends after one level, because the inner file starts with "1.10" and so is
        // never of the zoomed form.
        if (!LocateShapeFrame(rec, avail, 0, inner)) return false;
        // The inner palette offset counts from the inner file's start and would point to the wrong
        // place in the outer file.
        inner.paletteOffset = 0;
        out = inner;
        return true;
    }
    if (!ParseShapeRecord(rec, avail, out)) return false;
    // Set after parsing, since ParseShapeRecord overwrites the whole frame. The offset itself is
    // checked only in ShapeFramePalette.
    out.paletteOffset = palette;
    return true;
}

void DecodeShapeFrame(const ShapeFrame& f, uint8_t* out, size_t pitch) {
    ForEachShapeRun(f, [&](int row, long long col, int n, const uint8_t* px, bool repeat) {
        if (row >= f.height) return;
        uint8_t* dst = out + size_t(row) * pitch;
        for (int i = 0; i < n; ++i) {
            const long long c = col + i;
            // The record check does not limit how far a row's codes reach, so columns beyond the
            // frame are cut off here.
            if (c >= f.width) break;
            const uint8_t v = repeat ? px[0] : px[i];
            if (v != kShapeTransparent) dst[c] = v;
        }
    });
}

bool DecodeShapeFrame(const uint8_t* file, size_t size, int frame, std::vector<uint8_t>& pixels, int& width,
                      int& height) {
    ShapeFrame f;
    if (!LocateShapeFrame(file, size, frame, f) ||
        size_t(f.width) * size_t(f.height) > kShapeMaxDecodedPixels)
        return false;
    width = f.width;
    height = f.height;
    // An empty zoomed frame arrives here as 0 x 0 and succeeds with an empty buffer.
    pixels.assign(size_t(width) * size_t(height), kShapeTransparent);
    DecodeShapeFrame(f, pixels.data(), size_t(width));
    return true;
}

bool ShapePaletteBlock(const uint8_t* file, size_t size, size_t offset, const uint8_t*& entries,
                       uint32_t& count, uint32_t& present) {
    if (!file || offset > size || size - offset < 4) return false;
    count = U32(file + offset);
    entries = file + offset + 4;
    // Counts whole entries only: with 23 bytes after the count field and a count of 10, present is
    // 5.
    present = uint32_t(std::min<size_t>(count, (size - offset - 4) / 4));
    return true;
}

bool ShapeFramePalette(const uint8_t* file, size_t size, int frame, uint8_t palette768[768]) {
    ShapeForm form;
    uint32_t image = 0, palette = 0;
    if (!palette768 || !TableEntry(file, size, frame, form, image, palette) || palette == 0) return false;
    const uint8_t* entries = nullptr;
    uint32_t count = 0, present = 0;
    // An offset inside the file header is refused, and so is a chunk that is only partly there.
    if (palette < kTableStart || !ShapePaletteBlock(file, size, palette, entries, count, present) ||
        present < count)
        return false;
    std::memset(palette768, 0, 768);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = entries + size_t(i) * 4;
        // The index is one byte, so the last write ends at byte 767. If an index occurs twice, the
        // later entry wins.
        std::memcpy(palette768 + e[0] * 3, e + 1, 3);
    }
    return true;
}

// ---- encoding ----

void EncodeShapeRow(const uint8_t* row, int left, int right, std::vector<uint8_t>& out) {
    // Pixels right of the data rectangle count as transparent.
    auto px = [&](int x) -> int { return x > right ? kShapeTransparent : row[x]; };
    auto three = [&](int x) { return px(x) == px(x + 1) && px(x) == px(x + 2); };
    const size_t rowStart = out.size();
    int x = left;
    while (x <= right) {
        if (px(x) == kShapeTransparent) {
            const size_t at = out.size();
            int count = 0;
            // The count has to fit one byte, so a longer gap is split: 300 transparent pixels
            // before a colour become skips of 255 and 45.
            while (x <= right && px(x) == kShapeTransparent && count < 255) {
                ++count;
                ++x;
            }
            out.push_back(1);
            out.push_back(uint8_t(count));
            // A run that ends the row carries nothing, unless the row would be empty without it.
            if (x > right && at > rowStart) out.resize(at);
        } else if (three(x)) {
            const int v = px(x);
            // A repeat code is twice its length, always even: five pixels of value 7 are written
            // as 10, 7. The limit of 254 allows 127 pixels, and longer runs start another code.
            int code = 2;
            ++x;
            while (x <= right && px(x) == v && code < 254) {
                code += 2;
                ++x;
            }
            out.push_back(uint8_t(code));
            out.push_back(uint8_t(v));
        } else {
            const size_t at = out.size();
            // Holds the place of the code until the length is known. A literal of n pixels has
            // code 2n + 1, so 5, 5, 8 becomes 7, 5, 5, 8. At least one pixel is taken, which keeps
            // the code clear of 1, the skip code.
            out.push_back(0);
            int code = 1;
            do {
                out.push_back(uint8_t(px(x)));
                code += 2;
                ++x;
            } while (x <= right && code < 255 && px(x) != kShapeTransparent && !three(x));
            out[at] = uint8_t(code);
        }
    }
    out.push_back(0);
}

std::vector<uint8_t> EncodeShapeImage(const uint8_t* pixels, int width, int height, size_t pitch,
                                      int background) {
    // A record cannot hold a size of 0, and a stand-in pixel would change the image: no record.
    if (!pixels || width < 1 || height < 1) return {};
    // The header stores sizes less 1 in 16 bits, so anything beyond 65536 columns or rows is
    // cropped.
    width = std::clamp(width, 1, 65536);
    height = std::clamp(height, 1, 65536);
    auto opaque = [&](int x, int y) {
        const uint8_t v = pixels[size_t(y) * pitch + size_t(x)];
        return v != kShapeTransparent && int(v) != background;
    };
    // The bounds start inside out, so the first opaque pixel sets all four, and right stays -1 if
    // there is none.
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (opaque(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    const bool empty = right < 0;
    if (empty) left = right = top = bottom = 0;

    ShapeImageHeader h{};
    h.heightLess1 = uint16_t(height - 1);
    h.widthLess1 = uint16_t(width - 1);
    h.left = left;
    h.top = top;
    h.right = right;
    h.bottom = bottom;
    std::vector<uint8_t> out(sizeof h);
    std::memcpy(out.data(), &h, sizeof h);
    // Indexed by frame column, not from left, which is how EncodeShapeRow addresses it.
    std::vector<uint8_t> row(size_t(right) + 1);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x)
            row[size_t(x)] =
                empty || !opaque(x, y) ? kShapeTransparent : pixels[size_t(y) * pitch + size_t(x)];
        EncodeShapeRow(row.data(), left, right, out);
    }
    return out;
}

// ---- writing ----

std::vector<uint8_t> WriteShapeFile(const std::vector<ShapeFileImage>& images,
                                    const std::vector<ShapePaletteChunk>& palettes) {
    std::vector<uint8_t> out(kTableStart + images.size() * 8);
    std::memcpy(out.data(), "1.10", 4);
    PutU32(out, 4, uint32_t(images.size()));
    // 0 means not written yet; no real chunk can have that offset, as the file header lies there.
    std::vector<uint32_t> chunkAt(palettes.size(), 0);
    for (size_t i = 0; i < images.size(); ++i) {
        PutU32(out, kTableStart + i * 8, uint32_t(out.size()));
        out.insert(out.end(), images[i].record.begin(), images[i].record.end());
        const int p = images[i].palette;
        // An index outside the chunks counts as no palette, and the table word keeps the 0 it was
        // created with.
        if (p < 0 || size_t(p) >= palettes.size()) continue;
        if (chunkAt[size_t(p)] == 0) {
            chunkAt[size_t(p)] = uint32_t(out.size());
            AppendU32(out, uint32_t(palettes[size_t(p)].entries.size()));
            for (const auto& e : palettes[size_t(p)].entries)
                out.insert(out.end(), e.begin(), e.end());
        }
        PutU32(out, kTableStart + i * 8 + 4, chunkAt[size_t(p)]);
    }
    return out;
}

std::vector<uint8_t> WriteZoomedShapeFile(const std::vector<std::vector<uint8_t>>& records) {
    std::vector<uint8_t> out(kTableStart + records.size() * 8);
    std::memcpy(out.data(), "01.1", 4);
    PutU32(out, 4, uint32_t(records.size()));
    for (size_t i = 0; i < records.size(); ++i) {
        PutU32(out, kTableStart + i * 8, 0);
        // An empty record leaves this offset equal to the next one, or to the file size for the
        // last, which LocateShapeFrame reads as an empty frame.
        PutU32(out, kTableStart + i * 8 + 4, uint32_t(out.size()));
        out.insert(out.end(), records[i].begin(), records[i].end());
    }
    return out;
}

} // namespace gfx
