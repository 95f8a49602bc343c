// Reading and writing IFF ILBM and PBM pictures.
#include "platform/gfx/ilbm.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/gfx/gfx.h"
#include "platform/gfx/surface.h"

namespace gfx {

namespace {

uint32_t Be32(const uint8_t* p) {
    // The bytes are widened before the shifts, since a first byte of 0x80 or more would not fit a
    // signed int after moving up 24 bits.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint16_t Be16(const uint8_t* p) {
    return uint16_t(p[0] << 8 | p[1]);
}
void PutBe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(uint8_t(v >> s));
}
void PutBe16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

// Padding is included: a width of 37 takes 38 bytes in a chunky row and 6 in each plane's row.
// DecodeIlbm and WriteIlbm both size their rows here.
size_t RowBytes(const IlbmInfo& info) {
    return info.chunky ? size_t(info.width + (info.width & 1)) : size_t((info.width + 15) / 16) * 2;
}
int PlanesPerRow(const IlbmInfo& info) {
    // Masking 1 stores the mask as one more plane in each row, so 8 colour planes take 9 plane
    // rows.
    return info.chunky ? 1 : info.planes + (info.masking == 1 ? 1 : 0);
}

// Unpacks the body into exactly out.size() bytes; false when the body ends first. A last run
// that passes the end is cut to fit.
bool Unpack(const IlbmInfo& info, std::vector<uint8_t>& out) {
    if (info.compression == 0) {
        if (info.bodySize < out.size()) return false;
        std::memcpy(out.data(), info.body, out.size());
        return true;
    }
    const ByteRun1Result r = UnpackByteRun1(info.body, info.bodySize, out.data(), out.size(), false);
    // Overflow still means that out is filled; the other two results leave a gap at its end.
    return r == ByteRun1Result::Full || r == ByteRun1Result::Overflow;
}

} // namespace

// Gathers the chunks in a local copy, so out is untouched on failure. cmap and body point into
// file, which must outlive their use.
bool ParseIlbm(const uint8_t* file, size_t size, IlbmInfo& out) {
    if (!file || size < 12 || std::memcmp(file, "FORM", 4) != 0) return false;
    const uint32_t formSize = Be32(file + 4);
    // The form's size counts the 4-byte type but not the 8 bytes before it. Bytes after the form
    // are ignored.
    if (formSize < 4 || formSize > size - 8) return false;
    IlbmInfo info;
    if (std::memcmp(file + 8, "ILBM", 4) == 0)
        info.chunky = false;
    else if (std::memcmp(file + 8, "PBM ", 4) == 0)
        info.chunky = true;
    else
        return false;
    const size_t end = 8 + size_t(formSize);
    size_t at = 12;
    bool haveHeader = false;
    // at never passes end, because len is checked against what is left and the pad byte is skipped
    // only when there is one, so end - at cannot wrap.
    while (end - at >= 8) {
        const uint8_t* id = file + at;
        const uint32_t len = Be32(file + at + 4);
        at += 8;
        if (len > end - at) return false;
        const uint8_t* data = file + at;
        // The chunks may come in any order; a repeated one replaces what the earlier one gave, and
        // other ids are stepped over.
        if (std::memcmp(id, "BMHD", 4) == 0) {
            if (len < 20) return false;
            info.width = Be16(data);
            info.height = Be16(data + 2);
            info.planes = data[8];
            info.masking = data[9];
            info.compression = data[10];
            haveHeader = true;
        } else if (std::memcmp(id, "CMAP", 4) == 0) {
            info.cmap = data;
            info.cmapSize = len;
        } else if (std::memcmp(id, "BODY", 4) == 0) {
            info.body = data;
            info.bodySize = len;
        }
        at += len;
        if (len & 1) {
            if (at == end) break; // a last odd chunk may lack its pad byte
            ++at;
        }
    }
    // The side limit also bounds the products in DecodeIlbm: at most 2048 x 9 x 16384 bytes of
    // planes.
    if (!haveHeader || info.width < 1 || info.height < 1 || info.width > kIlbmMaxSide ||
        info.height > kIlbmMaxSide)
        return false;
    if (info.compression > 1 || info.masking > 3) return false;
    if (info.chunky ? info.planes != 8 : (info.planes < 1 || info.planes > 8)) return false;
    out = info;
    return true;
}

// Unpacks the whole body into raw rows, then turns them into indices row by row. The outputs are
// first written after the body has unpacked, so a refusal leaves them as they were.
bool DecodeIlbm(const uint8_t* file, size_t size, std::vector<uint8_t>& pixels, std::vector<uint8_t>& mask,
                int& width, int& height) {
    IlbmInfo info;
    if (!ParseIlbm(file, size, info) || !info.body) return false;
    const size_t rowBytes = RowBytes(info);
    const int planesPerRow = PlanesPerRow(info);
    // A 37 x 5 picture of 8 planes needs 6 x 8 x 5 = 240 bytes, so its packed body must have at
    // least (240 + 63) / 64 = 4.
    const size_t needed = rowBytes * size_t(planesPerRow) * size_t(info.height);
    // ByteRun1 turns two bytes into at most 128: a body too short for the picture is refused
    // before the picture's buffers are reserved.
    if (info.bodySize < (info.compression ? (needed + 63) / 64 : needed)) return false;
    std::vector<uint8_t> raw(needed);
    if (!Unpack(info, raw)) return false;
    width = info.width;
    height = info.height;
    pixels.assign(size_t(width) * size_t(height), 0);
    mask.assign(pixels.size(), 1);
    for (int y = 0; y < height; ++y) {
        const uint8_t* line = raw.data() + size_t(y) * rowBytes * size_t(planesPerRow);
        uint8_t* dst = pixels.data() + size_t(y) * size_t(width);
        if (info.chunky) {
            // Copying width bytes rather than rowBytes leaves out the pad byte of an odd row.
            std::memcpy(dst, line, size_t(width));
            continue;
        }
        PlanarToChunky(line, width, rowBytes * 8, info.planes, dst);
        // The mask plane follows the colour planes of the same row. Pixel 10 is in its byte 1,
        // shifted down by 5.
        if (info.masking == 1)
            for (int x = 0; x < width; ++x)
                mask[size_t(y) * size_t(width) + size_t(x)] =
                    (line[size_t(info.planes) * rowBytes + (size_t(x) >> 3)] >> (7 - (x & 7))) & 1;
    }
    return true;
}

// Appends without clearing out, which lets WriteIlbm gather one body from many rows.
void PackByteRun1(const uint8_t* data, size_t size, std::vector<uint8_t>& out) {
    size_t i = 0;
    while (i < size) {
        size_t run = 1;
        while (i + run < size && run < 128 && data[i + run] == data[i])
            ++run;
        // A run of two costs as much as two literal bytes and could split a literal, so runs start
        // at three.
        if (run >= 3) {
            // Four equal bytes give -3 and the longest run, 128, gives -127, so the control byte
            // -128 is never produced.
            out.push_back(uint8_t(int8_t(1 - int(run))));
            out.push_back(data[i]);
            i += run;
            continue;
        }
        // Literals until a run of three starts or 128 bytes are taken.
        size_t n = 0;
        // No run of three starts at i, or the branch above would have taken it. So n reaches at
        // least 1, the outer loop advances and n - 1 stays within 0..127.
        while (i + n < size && n < 128) {
            if (i + n + 2 < size && data[i + n] == data[i + n + 1] && data[i + n] == data[i + n + 2]) break;
            ++n;
        }
        out.push_back(uint8_t(n - 1));
        out.insert(out.end(), data + i, data + i + n);
        i += n;
    }
}

// pixels holds height rows that start pitch bytes apart. The sides are stored in 16 bits, and
// ParseIlbm takes back no side above kIlbmMaxSide.
std::vector<uint8_t> WriteIlbm(const uint8_t* pixels, int width, int height, size_t pitch,
                               const uint8_t palette768[768], bool chunky, bool compress) {
    // The four zeros keep the place of the form's size, which is filled in after the last chunk.
    std::vector<uint8_t> out = {'F', 'O', 'R', 'M', 0, 0, 0, 0};
    // Appended byte by byte: GCC 12 misreads an initializer-list insert into a short vector.
    for (char c : std::string(chunky ? "PBM " : "ILBM"))
        out.push_back(uint8_t(c));
    // The stored length leaves out the pad byte, while the form's size, taken from out.size(),
    // includes it.
    auto chunk = [&](const char* id, const std::vector<uint8_t>& data) {
        out.insert(out.end(), id, id + 4);
        PutBe32(out, uint32_t(data.size()));
        out.insert(out.end(), data.begin(), data.end());
        if (data.size() & 1) out.push_back(0);
    };
    // The fields must add up to the 20 bytes ParseIlbm asks for; CMAP then starts at offset 40,
    // where DecodeIlbmStrict looks for it.
    std::vector<uint8_t> bmhd;
    PutBe16(bmhd, uint16_t(width));
    PutBe16(bmhd, uint16_t(height));
    PutBe16(bmhd, 0);
    PutBe16(bmhd, 0);
    for (uint8_t b : {uint8_t(8), uint8_t(0), uint8_t(compress ? 1 : 0), uint8_t(0)})
        bmhd.push_back(b);
    PutBe16(bmhd, 0);                // transparent colour
    bmhd.push_back(1); // square pixels
    bmhd.push_back(1);
    PutBe16(bmhd, uint16_t(width));
    PutBe16(bmhd, uint16_t(height));
    chunk("BMHD", bmhd);
    chunk("CMAP", std::vector<uint8_t>(palette768, palette768 + 768));

    IlbmInfo layout;
    layout.width = width;
    layout.chunky = chunky;
    const size_t rowBytes = RowBytes(layout);
    std::vector<uint8_t> body, line(rowBytes);
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = pixels + size_t(y) * pitch;
        for (int p = 0; p < (chunky ? 1 : 8); ++p) {
            // The planar branch only sets bits, so those of the previous plane must go first. This
            // also keeps the padding 0.
            std::fill(line.begin(), line.end(), 0);
            for (int x = 0; x < width; ++x) {
                if (chunky)
                    line[size_t(x)] = src[x];
                else if ((src[x] >> p) & 1)
                    line[size_t(x) >> 3] |= uint8_t(0x80 >> (x & 7));
            }
            // Each plane's row is packed on its own, so no run crosses into the next row.
            if (compress)
                PackByteRun1(line.data(), line.size(), body);
            else
                body.insert(body.end(), line.begin(), line.end());
        }
    }
    chunk("BODY", body);
    const uint32_t formSize = uint32_t(out.size() - 8);
    for (int i = 0; i < 4; ++i)
        out[4 + size_t(i)] = uint8_t(formSize >> (24 - 8 * i));
    return out;
}

// Handles one code per pass and stops once dst is full, leaving further source unread. s never
// passes size and d never passes capacity, so the subtractions cannot wrap. Bytes of dst after the
// last one written keep their old values.
ByteRun1Result UnpackByteRun1(const uint8_t* src, size_t size, uint8_t* dst, size_t capacity,
                              bool minus128Repeats, size_t* written) {
    size_t s = 0, d = 0;
    ByteRun1Result result = ByteRun1Result::Full;
    while (d < capacity) {
        if (size - s < 2) {
            result = ByteRun1Result::SourceEnded;
            break;
        }
        const int c = int8_t(src[s]);
        // Only the control byte is skipped; the byte after it is read as the next control byte.
        if (c == -128 && !minus128Repeats) {
            ++s;
            continue;
        }
        if (c < 0) {
            // A c of -2 writes 3 copies, and -128, where it repeats, writes 129.
            const size_t count = size_t(1 - c);
            const size_t take = std::min(count, capacity - d);
            std::memset(dst + d, src[s + 1], take);
            d += take;
            s += 2;
            if (take < count) {
                result = ByteRun1Result::Overflow;
                break;
            }
        } else {
            const size_t count = size_t(c) + 1;
            // Tested before the room in dst, so a literal that passes both ends is reported as
            // Truncated.
            if (count > size - s - 1) {
                result = ByteRun1Result::Truncated;
                break;
            }
            const size_t take = std::min(count, capacity - d);
            std::memcpy(dst + d, src + s + 1, take);
            d += take;
            s += count + 1;
            if (take < count) {
                result = ByteRun1Result::Overflow;
                break;
            }
        }
    }
    if (written) *written = d;
    return result;
}

void PlanarToChunky(const uint8_t* row, int width, size_t planeBits, int planes, uint8_t* out) {
    for (int x = 0; x < width; ++x) {
        uint8_t v = 0;
        for (int p = 0; p < planes; ++p) {
            // Counting in bits lets a plane start inside a byte, as the strict reader needs. With
            // planeBits 37, pixel 3 of plane 1 is bit 40, the top bit of byte 5.
            const size_t bit = size_t(p) * planeBits + size_t(x);
            v |= uint8_t(((row[bit >> 3] >> (7 - (bit & 7))) & 1) << p);
        }
        out[x] = v;
    }
}

namespace {

// Low 16 bits of a big-endian chunk size: the strict reader counts sizes that way.
size_t Low16(const uint8_t* p) {
    // A size of 70000 counts as 70000 - 65536 = 4464.
    return size_t(p[2]) << 8 | p[3];
}

} // namespace

// The order of the checks decides which error a file with several defects gets. out is written
// only on success.
StrictIlbmError DecodeIlbmStrict(const uint8_t* file, size_t size, StrictIlbm& out) {
    if (!file || size < 12) return StrictIlbmError::ReadError;
    if (std::memcmp(file, "FORM", 4) != 0) return StrictIlbmError::InvalidFile;
    const bool planar = std::memcmp(file + 8, "ILBM", 4) == 0;
    // 12 bytes of form header, 8 of BMHD id and length and 20 of fields make the 40 that the fixed
    // offsets below rely on.
    if (size < 40) return StrictIlbmError::ReadError;
    const uint8_t* bmhd = file + 20;
    if (std::memcmp(file + 12, "BMHD", 4) != 0) return StrictIlbmError::InvalidFile;
    if (bmhd[8] != 8) return StrictIlbmError::NotEightPlanes;
    const int width = Be16(bmhd), height = Be16(bmhd + 2), compression = bmhd[10];
    size_t at = 40;
    if (size - at < 8) return StrictIlbmError::ReadError;
    if (std::memcmp(file + at, "CMAP", 4) != 0) return StrictIlbmError::InvalidFile;
    const size_t cmapSize = Low16(file + at + 4);
    at += 8;
    if (size - at < cmapSize) return StrictIlbmError::ReadError;
    const uint8_t* cmap = file + at;
    at += cmapSize;
    // An odd colour map is followed by its pad byte, as every IFF chunk is.
    if (at & 1) ++at;
    const uint8_t* body = nullptr;
    size_t bodySize = 0;
    // A chunk header must follow the colour map, so the file's end is a ReadError on the first
    // pass; on later passes it means there is no BODY.
    for (bool first = true;; first = false) {
        if (at >= size && !first) break;
        // A missing pad byte can put at one past size, where size - at would wrap, so that is
        // tested first.
        if (at > size || size - at < 8) return StrictIlbmError::ReadError;
        const size_t len = Low16(file + at + 4);
        if (std::memcmp(file + at, "BODY", 4) == 0) {
            body = file + at + 8;
            bodySize = std::min(len, size - at - 8);
            break;
        }
        at += 8 + len;
        if (at & 1) ++at;
    }
    if (compression > 1) return StrictIlbmError::UnsupportedCompression;
    if (width == 0 || height == 0) return StrictIlbmError::InvalidFile;
    if (size_t(width) * size_t(height) > kStrictIlbmMaxPixels) return StrictIlbmError::TooLarge;

    // For 37 x 5 this reserves 200 bytes, though the rows read below take 185. The spare room
    // decides how far a body may run before it counts as overflow.
    const size_t rowSize = (size_t(width) + 3) & ~size_t(3);
    std::vector<uint8_t> raw(rowSize * size_t(height), 0);
    if (body && compression == 0) {
        std::memcpy(raw.data(), body, std::min(bodySize, raw.size()));
    } else if (body) {
        const ByteRun1Result r = UnpackByteRun1(body, bodySize, raw.data(), raw.size(), true);
        // SourceEnded keeps what was unpacked. With all bits set, a planar picture also comes out
        // as 255.
        if (r == ByteRun1Result::Overflow || r == ByteRun1Result::Truncated)
            std::fill(raw.begin(), raw.end(), 255);
    }
    out.width = width;
    out.height = height;
    out.pixels.assign(size_t(width) * size_t(height), 0);
    for (int y = 0; y < height; ++y) {
        // Rows lie width bytes apart, not rowSize: 8 planes of width bits fill exactly that.
        const uint8_t* row = raw.data() + size_t(y) * size_t(width);
        uint8_t* dst = out.pixels.data() + size_t(y) * size_t(width);
        if (planar)
            PlanarToChunky(row, width, size_t(width), 8, dst);
        else
            std::memcpy(dst, row, size_t(width));
    }
    out.cmap.assign(cmap, cmap + cmapSize);
    return StrictIlbmError::None;
}

// ---- the library's picture calls ----

bool IlbmPalette(const uint8_t* file, size_t size, uint8_t* palette768) {
    IlbmInfo info;
    if (!palette768 || !ParseIlbm(file, size, info) || !info.cmap) return false;
    std::memset(palette768, 0, 768);
    // Only whole colours are copied: a map of 100 bytes gives 99, or 33 colours, and the remaining
    // entries stay 0.
    std::memcpy(palette768, info.cmap, std::min<size_t>(768, info.cmapSize / 3 * 3));
    return true;
}

bool IlbmSize(const uint8_t* file, size_t size, int& width, int& height) {
    IlbmInfo info;
    // A file without BODY passes here, although DecodeIlbm refuses it.
    if (!ParseIlbm(file, size, info)) return false;
    width = info.width;
    height = info.height;
    return true;
}

// The picture is decoded completely before the first pixel is drawn, so a refused file leaves the
// pane unchanged.
bool IlbmDecode(const uint8_t* file, size_t size, Pane* pane, int x, int y) {
    std::vector<uint8_t> pixels, mask;
    int w = 0, h = 0;
    if (!pane || !DecodeIlbm(file, size, pixels, mask, w, h)) return false;
    for (int r = 0; r < h; ++r) {
        // The sum is made in long long so that a far-off y cannot overflow. The pane's origin is
        // added first because the clip bounds are compared in the same coordinates.
        const long long wy = (long long)pane->oy + y + r;
        if (wy < pane->cy0 || wy >= pane->cy1) continue;
        uint8_t* row = pane->Row(int(wy));
        for (int c = 0; c < w; ++c) {
            const long long wx = (long long)pane->ox + x + c;
            const size_t i = size_t(r) * size_t(w) + size_t(c);
            if (wx >= pane->cx0 && wx < pane->cx1 && mask[i]) row[wx] = pixels[i];
        }
    }
    return true;
}

} // namespace gfx
