// IFF pictures: FORM ILBM (bit planes) and FORM PBM (one byte per pixel), with BMHD, CMAP and
// BODY, stored plainly or with ByteRun1 packing. Numbers are big-endian, chunks padded to even
// sizes. The reader checks every size and refuses a malformed file before it draws anything.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gfx {

struct IlbmInfo {
    int width = 0, height = 0;
    int planes = 0;                // 1..8
    int masking = 0;               // 0 none, 1 mask plane, 2 transparent colour, 3 lasso
    int compression = 0;           // 0 none, 1 ByteRun1
    bool chunky = false;           // PBM
    const uint8_t* cmap = nullptr; // null when the file has none
    size_t cmapSize = 0;
    const uint8_t* body = nullptr; // null when the file has none
    size_t bodySize = 0;
};

inline constexpr int kIlbmMaxSide = 16384;

// The chunks of a well-formed file (a BODY is not required here).
bool ParseIlbm(const uint8_t* file, size_t size, IlbmInfo& out);
// The picture as width x height palette indices; mask holds 1 for pixels to draw (all 1 unless
// the file has a mask plane). False for a malformed file or one without a BODY.
bool DecodeIlbm(const uint8_t* file, size_t size, std::vector<uint8_t>& pixels, std::vector<uint8_t>& mask,
                int& width, int& height);
// An 8-bit picture with a 256-colour CMAP (palette components 0..255), planar or chunky,
// packed with ByteRun1 when compress is set.
std::vector<uint8_t> WriteIlbm(const uint8_t* pixels, int width, int height, size_t pitch,
                               const uint8_t palette768[768], bool chunky = false, bool compress = true);
// ByteRun1 packing of one row, appended to out.
void PackByteRun1(const uint8_t* data, size_t size, std::vector<uint8_t>& out);

// ---- the decoding steps every picture reader shares ----

enum class ByteRun1Result {
    Full,        // the destination is filled
    SourceEnded, // fewer than two source bytes were left first
    Overflow,    // a run or literal passed the end of the destination: the part that fits is written
    Truncated,   // a literal passed the end of the source: nothing of it is written
};
// Unpacks ByteRun1 codes into dst[0..capacity): a control byte c of 0..127 copies the next c + 1
// bytes, -127..-1 repeats the next byte 1 - c times. -128 is no code in the IFF standard and is
// skipped, unless minus128Repeats, which makes it repeat the next byte 129 times as the picture
// browser's files expect. written receives the bytes written.
ByteRun1Result UnpackByteRun1(const uint8_t* src, size_t size, uint8_t* dst, size_t capacity,
                              bool minus128Repeats, size_t* written = nullptr);
// One row of bit planes to one byte a pixel: plane p's bits start at bit p x planeBits of the row,
// most significant bit first, and pixel x gets 2^p for every plane p whose bit x is set.
void PlanarToChunky(const uint8_t* row, int width, size_t planeBits, int planes, uint8_t* out);

// ---- the strict reader of the picture browser ----

// Its layout: the form header; BMHD right after it, with 8 planes; CMAP right after BMHD; then any
// chunks up to BODY, whose sizes count by their low 16 bits. A form type other than "ILBM" means one
// byte per pixel. Each row is width bytes (the planes one after another in an ILBM), unpacked into a
// buffer of height rows of the width padded to 4 bytes; a run that overflows that buffer or a
// literal that passes the end of the body makes the whole picture colour 255, a body that ends
// early leaves the rest 0 and a file without BODY comes out in colour 0.
enum class StrictIlbmError {
    None,
    InvalidFile,            // FORM, BMHD or CMAP missing where expected, or a picture with no pixels
    NotEightPlanes,         // BMHD gives another number of planes
    UnsupportedCompression, // neither 0 (none) nor 1 (ByteRun1)
    ReadError,              // the file ends inside a header or the colour map
    TooLarge,               // more than kStrictIlbmMaxPixels pixels
};
inline constexpr size_t kStrictIlbmMaxPixels = size_t(1) << 24;
struct StrictIlbm {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels; // rows top to bottom, width bytes each
    std::vector<uint8_t> cmap;   // the colour map's bytes, three a colour
};
StrictIlbmError DecodeIlbmStrict(const uint8_t* file, size_t size, StrictIlbm& out);

} // namespace gfx
