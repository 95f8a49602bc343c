// Drawing shape frames into panes: plain, through a colour table, transformed (scale, mirror,
// rotation, shadow), and packing a pane area back into a one-frame shape file.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/gfx/gfx.h"
#include "platform/gfx/shape.h"
#include "platform/gfx/surface.h"

namespace gfx {

namespace {

// A borrowed pointer: SelectColourTable sets it and DrawShapeFrameMapped reads it. Null means
// pixel values are drawn as they are.
const uint8_t* gColourTable = nullptr;
constexpr uint8_t kShadowColour = 83;

// Plain or mapped: runs go straight to the window, cut to the pane's clip.
void DrawRuns(Pane* pane, int x, int y, const ShapeFrame& f, const uint8_t* table) {
    // Summed in 64 bits, so an extreme x or y cannot overflow before the clip is applied.
    const long long ox = (long long)pane->ox + x, oy = (long long)pane->oy + y;
    ForEachShapeRun(f, [&](int row, long long col, int n, const uint8_t* px, bool repeat) {
        if (row >= f.height) return;
        const long long wy = oy + row;
        if (wy < pane->cy0 || wy >= pane->cy1) return;
        // from and to index pixels within the run, not columns. With pane origin and clip both at
        // 2 and x = -2, ox is 0; a run of 4 at column 0 then gets from = 2 and to = 4, so its last
        // two pixels land in window columns 2 and 3.
        long long from = std::max<long long>(0, pane->cx0 - (ox + col));
        long long to = std::min<long long>({(long long)n, f.width - col, pane->cx1 - (ox + col)});
        if (from >= to) return;
        uint8_t* rowPixels = pane->Row(int(wy));
        for (long long i = from; i < to; ++i) {
            // A repeat run carries a single value, so px[0] serves the whole run; px[i] would read
            // past it.
            const uint8_t v = repeat ? px[0] : px[i];
            // Transparency is judged on the source value, before the table. A table therefore
            // cannot open or fill holes.
            if (v != kShapeTransparent) rowPixels[ox + col + i] = table ? table[v] : v;
        }
    });
}

// Null and 256 zeros both count as "no table". Only the transformed draw asks this; the mapped
// draw uses the selected table as it is.
bool TableIsEmpty(const uint8_t* table) {
    if (!table) return true;
    for (int i = 0; i < 256; ++i)
        if (table[i]) return false;
    return true;
}

// Exact values at the quarter turns, so that 90 degree rotations move whole pixels.
void SinCos(int tenths, double& s, double& c) {
    // The remainder keeps the sign of tenths: -900 stays -900 and becomes 2700 on the next line,
    // so negative turns reach the exact cases too.
    int t = tenths % 3600;
    if (t < 0) t += 3600;
    switch (t) {
    case 0:
        s = 0, c = 1;
        return;
    case 900:
        s = 1, c = 0;
        return;
    case 1800:
        s = 0, c = -1;
        return;
    case 2700:
        s = -1, c = 0;
        return;
    }
    const double a = t * (3.14159265358979323846 / 1800.0);
    s = std::sin(a);
    c = std::cos(a);
}

} // namespace

// A file for which ShapeFileForm leaves the count alone reports 0 frames.
int ShapeFrameCount(const uint8_t* shapes, size_t size) {
    uint32_t count = 0;
    ShapeFileForm(shapes, size, &count);
    return int(count);
}

// Width goes in the upper 16 bits, height in the lower: 10 x 10 gives 0x000A000A. A frame that
// cannot be located gives 0, and so does one of size 0 x 0.
uint32_t ShapeFrameExtent(const uint8_t* shapes, size_t size, int frame) {
    ShapeFrame f;
    if (!LocateShapeFrame(shapes, size, frame, f)) return 0;
    return (uint32_t(f.width) << 16) | uint32_t(f.height & 0xffff);
}

void DrawShapeFrame(Pane* pane, int x, int y, const uint8_t* shapes, size_t size, int frame) {
    ShapeFrame f;
    if (pane && LocateShapeFrame(shapes, size, frame, f)) DrawRuns(pane, x, y, f, nullptr);
}

// Keeps only the pointer, so the table must have 256 entries and outlive its use. Passing null
// turns mapped drawing back into plain drawing.
void SelectColourTable(const uint8_t* table) {
    gColourTable = table;
}

void DrawShapeFrameMapped(Pane* pane, int x, int y, const uint8_t* shapes, size_t size, int frame) {
    ShapeFrame f;
    if (pane && LocateShapeFrame(shapes, size, frame, f)) DrawRuns(pane, x, y, f, gColourTable);
}

void DrawShapeFrameTransformed(Pane* pane, int x, int y, const uint8_t* shapes, size_t size, int frame,
                               const uint8_t* colourTable, int rotationTenths, int32_t scaleX, int32_t scaleY,
                               int shadow) {
    ShapeFrame f;
    // Scales are 16.16 fixed point: 65536 is 1.0 and a negative value mirrors. Zero is refused
    // because the pixel loop divides by the scale.
    if (!pane || scaleX == 0 || scaleY == 0 || !LocateShapeFrame(shapes, size, frame, f)) return;
    if (f.width <= 0 || f.height <= 0) return; // an empty frame
    // Only the stored rows are decoded; rows above and below them are transparent anyway.
    const int w = f.width, h = f.height;
    // The stored rows are cut to the frame height; when firstRow lies at or below the bottom edge,
    // no rows remain and nothing is drawn.
    const int regionTop = f.firstRow, regionRows = std::max(0, std::min(f.rows, h - f.firstRow));
    if (size_t(w) * size_t(regionRows) > kShapeMaxDecodedPixels) return;
    // Kept between calls to reuse its memory, so calls must not overlap on different threads. The
    // assign below clears what the previous frame left.
    static std::vector<uint8_t> scratch;
    scratch.assign(size_t(w) * size_t(regionRows), kShapeTransparent);
    // scratch holds only the stored rows, so the copy starts them at row 0. The lookup in the
    // pixel loop subtracts regionTop to match.
    ShapeFrame shifted = f;
    shifted.firstRow = 0;
    shifted.height = regionRows;
    DecodeShapeFrame(shifted, scratch.data(), size_t(w));
    const uint8_t* table = TableIsEmpty(colourTable) ? nullptr : colourTable;

    const double kx = scaleX / 65536.0, ky = scaleY / 65536.0;
    double s, c;
    SinCos(rotationTenths, s, c);
    // Unscaled and unrotated, the frame's top-left lands at (x - w/2, y - h/2); its geometric
    // centre is the point every transform turns about. Window coordinates from here on.
    const double cx = double(pane->ox) + x - w / 2 + w / 2.0;
    const double cy = double(pane->oy) + y - h / 2 + h / 2.0;

    // Bounding box of the transformed frame, cut to the clip.
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    // Bit 0 of corner picks left or right, bit 1 top or bottom. Each corner is scaled, then
    // rotated; the pixel loop undoes this in reverse order.
    for (int corner = 0; corner < 4; ++corner) {
        const double a = ((corner & 1) ? w / 2.0 : -w / 2.0) * kx;
        const double b = ((corner & 2) ? h / 2.0 : -h / 2.0) * ky;
        const double px = cx + c * a - s * b, py = cy + s * a + c * b;
        minX = std::min(minX, px), maxX = std::max(maxX, px);
        minY = std::min(minY, py), maxY = std::max(maxY, py);
    }
    // The box gets one spare pixel per side against rounding, since the test in the loop decides
    // what is drawn.
    const long long bx0 = std::max<long long>(pane->cx0, (long long)std::floor(std::max(minX, -1e12)) - 1);
    const long long bx1 = std::min<long long>(pane->cx1, (long long)std::ceil(std::min(maxX, 1e12)) + 1);
    const long long by0 = std::max<long long>(pane->cy0, (long long)std::floor(std::max(minY, -1e12)) - 1);
    const long long by1 = std::min<long long>(pane->cy1, (long long)std::ceil(std::min(maxY, 1e12)) + 1);

    for (long long py = by0; py < by1; ++py) {
        uint8_t* row = pane->Row(int(py));
        // Samples are taken at pixel centres. At double size with w = 4 and cx = 8, window columns
        // 4 and 5 give 0.25 and 0.75, both source column 0.
        const double v = py + 0.5 - cy;
        for (long long px = bx0; px < bx1; ++px) {
            const double u = px + 0.5 - cx;
            // Back through the rotation (clockwise on screen, y down), then the scales.
            const double sxf = (c * u + s * v) / kx + w / 2.0;
            // At 90 degrees (s = 1, c = 0) a 4 x 2 frame has sxf = v + 2 and syf = -u + 1, so u =
            // 0.5, v = -1.5 reads source pixel (0, 0): the top-left pixel ends up at the top
            // right.
            const double syf = (-s * u + c * v) / ky + h / 2.0;
            // Checked while still floating point, because a negative value must not be converted
            // to size_t.
            if (!(sxf >= 0 && sxf < w && syf >= regionTop && syf < regionTop + regionRows)) continue;
            const uint8_t p = scratch[(size_t(syf) - size_t(regionTop)) * size_t(w) + size_t(sxf)];
            if (p == kShapeTransparent) continue;
            // A shadow overrides the table: each opaque pixel becomes kShadowColour.
            row[px] = shadow ? kShadowColour : table ? table[p] : p;
        }
    }
}

// ---- packing ----

namespace {

// Copies the half-open area, given in pane coordinates, and encodes it as a one-frame file. A null
// pane, an empty area or one over the limits returns false and leaves file alone.
bool AreaFile(const Pane* pane, int x0, int y0, int x1, int y1, std::vector<uint8_t>& file) {
    if (!pane || x1 <= x0 || y1 <= y0) return false;
    const long long w = (long long)x1 - x0, h = (long long)y1 - y0;
    // The sides are limited first, so w * h is at most 2^32 and cannot overflow.
    if (w > 65536 || h > 65536 || w * h > (1ll << 26)) return false;
    std::vector<uint8_t> area(size_t(w * h), kShapeTransparent);
    for (long long r = 0; r < h; ++r) {
        const long long wy = (long long)pane->oy + y0 + r;
        // Rows and columns outside the clip keep the transparent value area was filled with.
        if (wy < pane->cy0 || wy >= pane->cy1) continue;
        const uint8_t* src = pane->Row(int(wy));
        for (long long i = 0; i < w; ++i) {
            const long long wx = (long long)pane->ox + x0 + i;
            if (wx >= pane->cx0 && wx < pane->cx1) area[size_t(r * w + i)] = src[wx];
        }
    }
    ShapeFileImage image;
    image.record = EncodeShapeImage(area.data(), int(w), int(h), size_t(w));
    file = WriteShapeFile({image});
    return true;
}

} // namespace

// Packs the area just to measure it, so PackArea over unchanged pixels needs exactly this many
// bytes. 0 means it could not be packed.
uint32_t PackedAreaSize(const Pane* pane, int x0, int y0, int x1, int y1) {
    std::vector<uint8_t> file;
    return AreaFile(pane, x0, y0, x1, y1, file) ? uint32_t(file.size()) : 0;
}

// The size is compared before copying, so on failure out is untouched.
bool PackArea(const Pane* pane, int x0, int y0, int x1, int y1, uint8_t* out, size_t outSize) {
    std::vector<uint8_t> file;
    if (!out || !AreaFile(pane, x0, y0, x1, y1, file) || file.size() > outSize) return false;
    std::memcpy(out, file.data(), file.size());
    return true;
}

} // namespace gfx
