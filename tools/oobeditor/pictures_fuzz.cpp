// libFuzzer target of the OOB editor's picture readers: the LBM reader and the shape icon reader, each
// turning a file into a BMP file for a picture box. The first byte picks the reader (its low bit: 0
// LBM, 1 shape file) and, for the shape file, the entry wanted (the next six bits) and the transparent
// colour (the high bit: 0 or 240); the rest is the file. Whatever the file holds, a refused picture
// leaves the picture box as it was and names one of the readers' errors, and a taken one is a whole
// 8-bit BMP file: its headers agree with its size, its rows are padded to four bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/oobeditor/icons.h"
#include "tools/oobeditor/pictures.h"

using namespace oobeditor;

namespace {

uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

bool WholeBmp8(const std::vector<uint8_t>& b) {
    if (b.size() < 1078 || b[0] != 'B' || b[1] != 'M') return false;
    const uint32_t width = U32(b.data() + 18), height = U32(b.data() + 22);
    const size_t row = (size_t(width) + 3) & ~size_t(3);
    return U32(b.data() + 2) == b.size() && U32(b.data() + 10) == 1078 && b[28] == 8 &&
           b.size() == 1078 + row * size_t(height) && U32(b.data() + 34) == row * size_t(height);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::vector<uint8_t> file(data + 1, data + size);
    Picture picture;
    picture.bmp = {1, 2, 3};
    std::string error;
    const bool lbm = (data[0] & 1) == 0;
    const bool taken =
        lbm ? LoadLbmPicture(file, picture, error)
            : LoadShpPicture(file, (data[0] >> 1) & 63, data[0] & 0x80 ? 240 : 0, picture, error);
    if (!taken) {
        static const char* const kErrors[] = {"Invalid file", "Only supports 8 bit planes",
                                              "unsupported compression algorithm", "Stream read error",
                                              "required icon not available"};
        bool known = false;
        for (const char* e : kErrors)
            known = known || error == e;
        if (!known || picture.bmp != std::vector<uint8_t>{1, 2, 3}) __builtin_trap();
        return 0;
    }
    if (!WholeBmp8(picture.bmp)) __builtin_trap();
    return 0;
}
