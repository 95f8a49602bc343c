// The LBM reader of the OOB editor: the strict IFF reader of the graphics library, made into a BMP
// file with the colour map as its palette.
#include <algorithm>

#include "platform/gfx/bmp.h"
#include "platform/gfx/ilbm.h"
#include "tools/oobeditor/pictures.h"

namespace oobeditor {

bool LoadLbmPicture(const std::vector<uint8_t>& file, Picture& picture, std::string& error) {
    gfx::StrictIlbm lbm;
    switch (gfx::DecodeIlbmStrict(file.data(), file.size(), lbm)) {
    case gfx::StrictIlbmError::None:
        break;
    case gfx::StrictIlbmError::NotEightPlanes:
        error = "Only supports 8 bit planes";
        return false;
    case gfx::StrictIlbmError::UnsupportedCompression:
        error = "unsupported compression algorithm";
        return false;
    case gfx::StrictIlbmError::ReadError:
        error = "Stream read error";
        return false;
    case gfx::StrictIlbmError::InvalidFile:
    case gfx::StrictIlbmError::TooLarge:
        error = "Invalid file";
        return false;
    }
    // Colours past the map's end, and past 256, stay black.
    uint8_t bgr0[1024] = {};
    const size_t colours = std::min<size_t>(lbm.cmap.size() / 3, 256);
    for (size_t i = 0; i < colours; ++i) {
        bgr0[4 * i] = lbm.cmap[3 * i + 2];
        bgr0[4 * i + 1] = lbm.cmap[3 * i + 1];
        bgr0[4 * i + 2] = lbm.cmap[3 * i];
    }
    picture.bmp = gfx::BuildBmp8(lbm.width, lbm.height, lbm.pixels.data(), size_t(lbm.width), bgr0);
    return true;
}

} // namespace oobeditor
