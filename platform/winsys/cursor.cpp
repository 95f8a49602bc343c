// Cursor and icon files: an ICONDIR of 16-byte entries, each pointing at a DIB (header, colour
// table, XOR pixels bottom-up, then a 1-bit AND mask). Every size and offset is checked before use.
#include "platform/winsys/cursor.h"
#include "platform/winsys/files.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace winsys {
namespace {

// Built from single bytes, so the little-endian order holds on any machine and p needs no
// alignment. The caller must already know that the bytes exist.
uint16_t U16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}
uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

bool Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

} // namespace

// Works inward from the directory to the chosen entry, its header and the computed layout, each
// proved to fit before the next is read. A bad palette index can still refuse the file halfway
// through the pixels, so out counts only when the result is true.
bool DecodeCursorFile(const uint8_t* data, size_t size, int wantSize, CursorImage& out, std::string* error) {
    if (!data || size < 6) return Fail(error, "file shorter than its header");
    uint16_t type = U16(data + 2), count = U16(data + 4);
    if (U16(data) != 0 || (type != 1 && type != 2)) return Fail(error, "not a cursor or icon file");
    if (count == 0) return Fail(error, "no images in the file");
    if (size < 6 + size_t(count) * 16) return Fail(error, "image directory past the end of the file");

    // The entry whose width is nearest the wanted size.
    int best = 0, bestDiff = 1 << 30;
    // Only the width byte is compared, 0 standing for 256. A tie keeps the earlier entry: for a
    // wanted 32, widths 16 and 48 both differ by 16 and the first wins.
    for (int i = 0; i < count; ++i) {
        int w = data[6 + i * 16] ? data[6 + i * 16] : 256;
        int diff = std::abs(w - wantSize);
        if (diff < bestDiff) best = i, bestDiff = diff;
    }
    const uint8_t* e = data + 6 + best * 16;
    uint32_t resSize = U32(e + 8), offset = U32(e + 12);
    // Testing offset first keeps size - offset from wrapping; a 32-bit sum of the two fields could
    // overflow and pass.
    if (offset > size || resSize > size - offset) return Fail(error, "image data past the end of the file");
    const uint8_t* dib = data + offset;
    // Comes before the header checks so that a PNG entry is refused with its own reason.
    if (resSize >= 8 && U32(dib) == 0x474E5089u)
        return Fail(error, "PNG-compressed images are not supported");
    if (resSize < 40) return Fail(error, "image header truncated");

    uint32_t headerSize = U32(dib);
    int32_t width = int32_t(U32(dib + 4)), height2 = int32_t(U32(dib + 8));
    uint16_t bits = U16(dib + 14);
    uint32_t compression = U32(dib + 16), colours = U32(dib + 32);
    if (headerSize < 40 || headerSize > resSize) return Fail(error, "bad image header size");
    // The stored height counts colour rows and mask rows together, hence the even number and the
    // limit of twice 256.
    if (width <= 0 || width > 256 || height2 <= 0 || height2 > 512 || height2 % 2)
        return Fail(error, "bad image dimensions");
    if (compression != 0) return Fail(error, "compressed images are not supported");
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return Fail(error, "bad bit depth");
    int height = height2 / 2;

    size_t paletteCount = 0;
    // A count of 0 means the full table, 16 entries at 4 bits. Above 8 bits the field is ignored
    // and the pixels follow the header directly.
    if (bits <= 8) {
        paletteCount = colours ? colours : (1u << bits);
        if (paletteCount > (1u << bits)) return Fail(error, "colour table larger than the bit depth allows");
    }
    size_t xorStride = ((size_t(width) * bits + 31) / 32) * 4;
    size_t andStride = ((size_t(width) + 31) / 32) * 4;
    size_t paletteAt = headerSize, xorAt = paletteAt + paletteCount * 4, andAt = xorAt + xorStride * height;
    size_t end = andAt + andStride * height;
    // The mask comes last, so this one test bounds the later reads of palette, pixels and mask
    // alike.
    if (end > resSize) return Fail(error, "image pixels past the end of the image data");

    const uint8_t* pal = dib + paletteAt;
    // A 32-bit image whose fourth bytes are all zero is taken to have no alpha, or it would vanish
    // entirely; the mask then decides. One non-zero byte makes the whole image use its alpha and
    // ignore the mask.
    bool hasAlpha = false;
    if (bits == 32)
        for (int y = 0; y < height && !hasAlpha; ++y)
            for (int x = 0; x < width; ++x)
                if (dib[xorAt + y * xorStride + x * 4 + 3]) {
                    hasAlpha = true;
                    break;
                }

    out.width = width, out.height = height;
    out.hotX = type == 2 ? std::min<int>(U16(e + 4), width - 1) : 0;
    out.hotY = type == 2 ? std::min<int>(U16(e + 6), height - 1) : 0;
    out.pixels.assign(size_t(width) * height, 0);
    for (int row = 0; row < height; ++row) {
        const uint8_t* xr = dib + xorAt + row * xorStride;
        const uint8_t* ar = dib + andAt + row * andStride;
        uint32_t* dst = out.pixels.data() + size_t(height - 1 - row) * width; // stored bottom-up
        for (int x = 0; x < width; ++x) {
            uint32_t rgb = 0, alpha = 0xFF;
            if (bits <= 8) {
                // The leftmost pixel sits in the highest bits: at 4 bits the byte 0x12 gives index
                // 1, then 2.
                size_t index;
                if (bits == 8)
                    index = xr[x];
                else if (bits == 4)
                    index = (xr[x / 2] >> ((x & 1) ? 0 : 4)) & 0xF;
                else
                    index = (xr[x / 8] >> (7 - x % 8)) & 1;
                // The table may be shorter than the depth allows, so the index can point beyond it
                // into the pixel data.
                if (index >= paletteCount) return Fail(error, "pixel outside the colour table");
                const uint8_t* c = pal + index * 4;
                rgb = uint32_t(c[2]) << 16 | uint32_t(c[1]) << 8 | c[0];
            } else {
                const uint8_t* c = xr + x * (bits / 8);
                rgb = uint32_t(c[2]) << 16 | uint32_t(c[1]) << 8 | c[0];
                if (hasAlpha) alpha = c[3];
            }
            bool masked = (ar[x / 8] >> (7 - x % 8)) & 1;
            // Masked pixels are transparent; a masked non-black pixel would invert the screen,
            // which a colour pointer cannot do, so it is drawn opaque instead.
            if (!hasAlpha && masked && rgb == 0) alpha = 0;
            dst[x] = alpha << 24 | rgb;
        }
    }
    return true;
}

// Each target pixel takes the source pixel at its proportional position, rounded down: from width
// 3 to 32, column 31 reads 31 * 3 / 32 = 2. The result stays below the source size because x is
// below width.
void ScaleCursorImage(CursorImage& image, int width, int height) {
    if (width <= 0 || height <= 0 || image.width <= 0 || image.height <= 0) return;
    if (image.width == width && image.height == height) return;
    std::vector<uint32_t> out(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out[size_t(y) * width + x] = image.pixels[size_t(y * image.height / height) * image.width +
                                                      size_t(x * image.width / width)];
    // Must run before the sizes are overwritten, since it divides by the old ones.
    image.hotX = image.hotX * width / image.width;
    image.hotY = image.hotY * height / image.height;
    image.width = width, image.height = height;
    image.pixels.swap(out);
}

bool LoadCursorImage(const std::string& path, int wantSize, CursorImage& out, std::string* error) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(OpenFile(path, "rb"), std::fclose);
    if (!f) return Fail(error, "cannot open the file");
    std::vector<uint8_t> bytes;
    uint8_t buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) {
        bytes.insert(bytes.end(), buf, buf + n);
        if (bytes.size() > (4u << 20)) return Fail(error, "file too large for a cursor");
    }
    // An empty file arrives here with size 0 and is refused by the decoder's first check.
    return DecodeCursorFile(bytes.data(), bytes.size(), wantSize, out, error);
}

} // namespace winsys
