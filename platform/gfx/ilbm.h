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

} // namespace gfx
