/*
 * Reads, shows, converts and rewrites shape files: a version and a count, a table of image and
 * palette offsets, then the images and palettes. The functions share global state: ReadShapeIndex
 * fills ShapeIndex, ReadImageHead fills gImageHead through it, and DecodeImageRows draws on
 * gCanvas using that head, so they must run in this order for the same image. ConvertBitmapToImage
 * goes the other way, from gBitmap through the canvas to the work file New_shp.sdf, which
 * ReplaceImage and AppendImage then splice into a copy of the current file, shifting the offsets
 * in its table.
 */
#include "tools/shapeeditor/shpfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/forms/messages.h"
#include "platform/gfx/palette.h"
#include "platform/gfx/shape.h"
#include "platform/winsys/files.h"

namespace shapeeditor {

// The table of the loaded file; image numbers passed to the functions below are checked against
// its count, and its path is the file that ReplaceImage and AppendImage read.
ShapeIndexTable ShapeIndex;
// Holds one image's head at a time: the last one read by ReadImageHead or made by
// ConvertBitmapToImage. Decoding and encoding both take their rows and columns from it.
ImageHead gImageHead;
ShapeCanvas gCanvas;
// BasePalette is what colours are matched against and what New_shp.shp stores; WorkingPalette is
// what an image is shown with and is overwritten for each one.
std::array<Rgb, 256> BasePalette = BuiltInPalette();
std::array<Rgb, 256> WorkingPalette = BuiltInPalette();
BitmapBuffer gBitmap;
bool useFullPalette = false, kfNoFlash = false, useOldHeader = false;
std::string workFolder;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr const char* kErrorCaption = "Sorry, an error!";
// Shape files are a few megabytes; anything past this is no file of the game.
constexpr size_t kMaxShapeFile = size_t(256) << 20;
// Two 16-bit values, one 32-bit value and the four 32-bit sides of the box: 2 + 2 + 4 + 16 bytes.
// The row codes follow directly.
constexpr size_t kHeadBytes = 24;

// Put together byte by byte, low byte first, so p needs no alignment and the host's byte order
// does not matter.
uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void PutU32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}
void PutU16(Bytes& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void CannotOpen(const std::string& path) {
    forms::ErrorBox("Could not open file " + path + ".", kErrorCaption);
}

bool WriteWorkFile(const std::string& path, const Bytes& bytes, const char* format) {
    if (winsys::WriteFileAtomic(path, bytes.data(), bytes.size())) return true;
    // Saved at once, because the calls that build the message may change errno. The format must
    // hold exactly one %s, for the path.
    const int error = errno;
    char text[1200];
    std::snprintf(text, sizeof text, format, path.c_str());
    forms::ErrorBox(forms::WithReason(text, error), kErrorCaption);
    return false;
}

std::string WorkFile(const char* name) {
    return winsys::PathIn(workFolder, name);
}

std::string BesideCurrentFile(const char* name) {
    return winsys::PathIn(std::filesystem::path(ShapeIndex.path).parent_path().string(), name);
}

// The table of the file as it stands on disk: count and pairs, checked against the file's length.
bool ReadTable(const Bytes& file, uint32_t& count, std::vector<uint32_t>& images,
               std::vector<uint32_t>& palettes) {
    if (file.size() < 8) return false;
    count = U32(file.data() + 4);
    // The size was found to be at least 8 above, so the subtraction cannot wrap. Two images, for
    // example, need 8 + 16 = 24 bytes.
    if (count > kMaxImages || size_t(count) * 8 > file.size() - 8) return false;
    images.resize(count);
    palettes.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        images[i] = U32(file.data() + 8 + 8 * size_t(i));
        palettes[i] = U32(file.data() + 12 + 8 * size_t(i));
    }
    return true;
}

// The first of the offsets after entry k that is larger than entry k's; 0 when none.
uint32_t NextLarger(const std::vector<uint32_t>& images, uint32_t k) {
    // Offsets need not rise with the image number, so entries at or below entry k's own offset are
    // passed over.
    for (uint32_t i = k + 1; i < images.size(); ++i)
        if (images[i] > images[k]) return images[i];
    return 0;
}

// The bytes of image k in the file: the stated rule (up to its palette, the next image or the next
// larger image offset), and where that gives no length or would take in another image or palette,
// up to the nearest later image or palette or the end of the file, so every other one stays whole.
size_t OldExtent(const Bytes& file, const std::vector<uint32_t>& images,
                 const std::vector<uint32_t>& palettes, uint32_t k) {
    // Signed and wide, since the differences below can be negative, for instance when a palette
    // lies before its image or its offset is 0.
    const long long at = images[k];
    long long extent;
    if (k + 1 == images.size())
        extent = (long long)palettes[k] - at;
    else if (palettes[k] > 0 && palettes[k] < images[k + 1])
        extent = (long long)palettes[k] - at;
    else
        extent = (long long)NextLarger(images, k) - at;
    // The closest start of another image or palette after this one, or the end of the file: the
    // furthest the extent may reach.
    long long nearest = (long long)file.size();
    for (uint32_t i = 0; i < images.size(); ++i) {
        if (images[i] > at) nearest = std::min<long long>(nearest, images[i]);
        if (palettes[i] > at) nearest = std::min<long long>(nearest, palettes[i]);
    }
    // With the last image at 500, no palette and a file of 800 bytes, the rule gives 0 - 500, so
    // the extent becomes 800 - 500 = 300.
    if (extent <= 0 || at + extent > nearest) extent = nearest - at;
    return size_t(std::max<long long>(extent, 0));
}

} // namespace

std::array<Rgb, 256> BuiltInPalette() {
    std::array<Rgb, 256> p;
    const auto game = gfx::GamePalette();
    for (size_t i = 0; i < 256; ++i)
        p[i] = {game[i][0], game[i][1], game[i][2]};
    // Entries 0 to 15 are replaced by fixed colours: black, eleven greys from dark to white, then
    // four single colours. The other entries stay the game's.
    p[0] = {0, 0, 0};
    const uint8_t grey[11] = {23, 43, 67, 91, 115, 139, 159, 183, 207, 231, 255};
    for (size_t i = 0; i < 11; ++i)
        p[1 + i] = {grey[i], grey[i], grey[i]};
    p[12] = {75, 75, 151};
    p[13] = {43, 207, 51};
    p[14] = {255, 200, 0};
    p[15] = {227, 0, 0};
    return p;
}

bool ReadFileBytes(const std::string& path, Bytes& bytes) {
    FILE* f = winsys::OpenFile(path, "rb");
    if (!f) return false;
    Bytes out;
    uint8_t buf[65536];
    size_t n;
    bool ok = true;
    while (ok && (n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        // The limit is tested before the block is added, so the buffer never grows past
        // kMaxShapeFile.
        ok = out.size() + n <= kMaxShapeFile;
        if (ok) out.insert(out.end(), buf, buf + n);
    }
    ok = ok && !std::ferror(f);
    std::fclose(f);
    // Handed over only on success; after a failure the caller's bytes are as they were.
    if (ok) bytes.swap(out);
    return ok;
}

bool ReadShapeFileBytes(const std::string& path, Bytes& bytes) {
    if (ReadFileBytes(path, bytes)) return true;
    CannotOpen(path);
    return false;
}

IndexResult ReadShapeIndex(const std::string& path, int& maxLastRow, int& maxLastColumn) {
    Bytes file;
    if (!ReadShapeFileBytes(path, file)) return IndexResult::CannotOpen;
    // Tested before ReadTable, which refuses such a count as well but could not tell it from a
    // table that runs past the file.
    if (file.size() >= 8 && U32(file.data() + 4) > kMaxImages) return IndexResult::TooManyImages;
    ShapeIndexTable t;
    if (!ReadTable(file, t.count, t.imageOffsets, t.paletteOffsets)) return IndexResult::TableBeyondFile;
    t.path = path;
    // Must come before the loop, since ReadImageHead looks its offsets up in ShapeIndex. The
    // returns above leave the former index in place.
    ShapeIndex = std::move(t);
    maxLastRow = maxLastColumn = 0;
    // An image whose head does not fit in the file is left out of the maxima and does not fail the
    // load. Afterwards gImageHead holds the last head that could be read, so callers must read the
    // one they want again.
    for (uint32_t i = 0; i < ShapeIndex.count; ++i)
        if (ReadImageHead(file, int(i))) {
            maxLastRow = std::max<int>(maxLastRow, gImageHead.lastRow);
            maxLastColumn = std::max<int>(maxLastColumn, gImageHead.lastColumn);
        }
    return IndexResult::Loaded;
}

bool ReadImageHead(const Bytes& file, int image) {
    if (image < 0 || uint32_t(image) >= ShapeIndex.count) return false;
    const size_t at = ShapeIndex.imageOffsets[size_t(image)];
    // The first test keeps the subtraction in the second from wrapping. On false, gImageHead keeps
    // its former values.
    if (at > file.size() || file.size() - at < kHeadBytes) return false;
    const uint8_t* p = file.data() + at;
    gImageHead.lastRow = uint16_t(p[0] | p[1] << 8);
    gImageHead.lastColumn = uint16_t(p[2] | p[3] << 8);
    gImageHead.offsets = U32(p + 4);
    gImageHead.left = int32_t(U32(p + 8));
    gImageHead.top = int32_t(U32(p + 12));
    gImageHead.right = int32_t(U32(p + 16));
    gImageHead.bottom = int32_t(U32(p + 20));
    return true;
}

// Returns 1 only for an image number outside the table, with WorkingPalette untouched. An image
// without a usable palette block returns 0 and leaves the palette cleared.
int ReadImagePalette(const Bytes& file, int image) {
    if (image < 0 || uint32_t(image) >= ShapeIndex.count) return 1;
    WorkingPalette.fill(Rgb{});
    const uint8_t* entries = nullptr;
    uint32_t count = 0, present = 0;
    if (!gfx::ShapePaletteBlock(file.data(), file.size(), ShapeIndex.paletteOffsets[size_t(image)], entries,
                                count, present))
        return 0;
    // The files hold components 0..63, multiplied by 4 into 8 bits: a larger one keeps the low bits.
    auto scale = [](uint8_t c) { return uint8_t(c * 4); };
    for (uint32_t i = 0; i < present; ++i) {
        // Four bytes per entry: the index, then red, green and blue. The index is a byte, so it
        // cannot leave the 256 entries, and entries the block does not name stay cleared.
        const uint8_t* e = entries + size_t(i) * 4;
        WorkingPalette[e[0]] = {scale(e[1]), scale(e[2]), scale(e[3])};
    }
    return 0;
}

void ChooseDisplayPalette(const Bytes& file, int image) {
    // A palette offset of 0 means that the image has no palette of its own; BasePalette then
    // stands in.
    const bool own =
        image >= 0 && uint32_t(image) < ShapeIndex.count && ShapeIndex.paletteOffsets[size_t(image)] >= 1;
    if (!own || useFullPalette)
        WorkingPalette = BasePalette;
    else
        ReadImagePalette(file, image);
}

// Tests only the upper left corner. DecodeImageRows does not call this itself, so the test is up
// to its callers.
bool HeadIsDecodable(const ImageHead& h) {
    return h.left >= -100 && h.left <= 641 && h.top >= -100 && h.top <= 481;
}

void ClearCanvas() {
    // 255 is the transparent index, so whatever is not drawn later counts as transparent.
    std::fill(gCanvas.pixels.begin(), gCanvas.pixels.end(), 255);
    gCanvas.currentColumn = 0;
    gCanvas.columnsUsed = gCanvas.rowsUsed = 0;
}

void PutCanvasPixel(int row, uint8_t value) {
    // The column moves on even when the pixel falls outside the canvas, so a run that is partly
    // outside keeps its later pixels in the right columns.
    const int column = gCanvas.currentColumn++;
    if (row < 0 || row >= kCanvasRows || column < 0 || column >= kCanvasColumns) return;
    gCanvas.At(column, row) = value;
    gCanvas.columnsUsed = std::max(gCanvas.columnsUsed, column + 1);
    gCanvas.rowsUsed = std::max(gCanvas.rowsUsed, row + 1);
}

// Needs gImageHead to hold this same image's head. False means only a bad image number; an image
// with no bytes after its head gives true and an empty canvas.
bool DecodeImageRows(const Bytes& file, int image) {
    if (image < 0 || uint32_t(image) >= ShapeIndex.count) return false;
    ClearCanvas();
    const size_t at = size_t(ShapeIndex.imageOffsets[size_t(image)]) + kHeadBytes;
    if (at >= file.size()) return true;
    const ImageHead& h = gImageHead;
    // A box that starts above or left of the canvas is moved to its edge, not cut: top -5 and
    // bottom 20 become rows 0 to 25. The wide type keeps bottom - top from overflowing.
    const long long first = h.top < 0 ? 0 : h.top;
    const long long last = h.top < 0 ? (long long)h.bottom - h.top : h.bottom;
    const long long column = h.left < 0 ? 0 : h.left;
    gfx::DecodeShapeCodes(file.data() + at, file.size() - at, first,
                          std::min<long long>(last, kCanvasRows - 1), column, column, kCanvasColumns, true,
                          [](long long row, long long col, uint8_t v, bool) {
                              // Each pixel comes with its own column, so the column is set anew
                              // and the advance in PutCanvasPixel does not matter here.
                              gCanvas.currentColumn = int(col);
                              PutCanvasPixel(int(row), v);
                          });
    return true;
}

uint8_t NearestColourIndex(uint8_t red, uint8_t green, uint8_t blue) {
    if (Rgb{red, green, blue} == TransparentColour) return 255;
    int best = 0, bestDistance = 1 << 30;
    // Index 255 is left out because it means transparent. The comparison below is strict, so of
    // equally near colours the lowest index wins.
    for (int i = 0; i < 255; ++i) {
        const Rgb& e = BasePalette[size_t(i)];
        int d = std::abs(red - e.r) + std::abs(green - e.g) + std::abs(blue - e.b);
        // The largest real distance is 3 * 255 = 765, so 100000 makes these entries lose to every
        // other one without taking them out of the loop.
        if (kfNoFlash && ((i >= 112 && i <= 127) || (i >= 224 && i <= 254))) d = 100000;
        if (d < bestDistance) best = i, bestDistance = d;
    }
    return uint8_t(best);
}

// Encodes the box in gImageHead from gCanvas, one row after another. The box must lie within the
// canvas, as the one ConvertBitmapToImage sets does.
std::vector<uint8_t> EncodeImageRows() {
    Bytes out;
    const ImageHead& h = gImageHead;
    for (int row = h.top; row <= h.bottom; ++row)
        gfx::EncodeShapeRow(&gCanvas.At(0, row), h.left, h.right, out);
    return out;
}

bool ConvertBitmapToImage(const std::function<void()>& shown) {
    const BitmapBuffer& bm = gBitmap;
    // A bitmap larger than the canvas is cut at the right and bottom. Pixel lookups still step by
    // bm.width, the full row length.
    const int w = std::min(bm.width, kCanvasColumns), h = std::min(bm.height, kCanvasRows);
    // Starting values that the first coloured pixel replaces. Coloured pixels at (2,3) and (5,6)
    // give left 2, top 3, right 5, bottom 6; in a 10 by 8 bitmap lastRow is 7 and lastColumn 9.
    int left = kCanvasColumns, right = 0, top = -1, bottom = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!(bm.pixels[size_t(y) * size_t(bm.width) + size_t(x)] == TransparentColour)) {
                left = std::min(left, x);
                right = std::max(right, x);
                if (top < 0) top = y;
                bottom = y;
            }
    // Returns before any shared state changes, so the former head, canvas and palette survive a
    // bitmap without an image.
    if (top < 0) {
        forms::ErrorBox("The bitmap holds no colour but the transparent one: there is no image to convert.",
                        kErrorCaption);
        return false;
    }
    gImageHead = ImageHead{};
    gImageHead.lastRow = uint16_t(h - 1);
    gImageHead.lastColumn = uint16_t(w - 1);
    gImageHead.left = left;
    gImageHead.top = top;
    gImageHead.right = right;
    gImageHead.bottom = bottom;
    ClearCanvas();
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            const Rgb& c = bm.pixels[size_t(y) * size_t(bm.width) + size_t(x)];
            gCanvas.At(x, y) = c == TransparentColour ? 255 : NearestColourIndex(c.r, c.g, c.b);
        }
    WorkingPalette = BasePalette;
    WorkingPalette[255] = TransparentColour;
    // Called once head, canvas and palette agree but before any file is written, so the picture
    // can be shown even if the writing fails.
    if (shown) shown();

    Bytes sdf;
    PutU16(sdf, gImageHead.lastRow);
    PutU16(sdf, gImageHead.lastColumn);
    PutU32(sdf, 0);
    // Each side is a 32-bit value in the file, written as its low half and a zero high half; no
    // side is negative here. 300 becomes the bytes 2C 01 00 00.
    for (int32_t v : {left, top, right, bottom}) {
        PutU16(sdf, uint32_t(v) & 0xFFFF);
        PutU16(sdf, 0);
    }
    const Bytes rows = EncodeImageRows();
    sdf.insert(sdf.end(), rows.begin(), rows.end());
    if (!WriteWorkFile(WorkFile("New_shp.sdf"), sdf, "Could not open %s.")) return false;

    Bytes shp = {'1', '.', '1', '0'};
    PutU32(shp, 1);
    // One image makes the table end at 8 + 8 = 16, where the image starts; the palette follows it,
    // so an image of 100 bytes puts the palette at 116.
    PutU32(shp, 16);
    PutU32(shp, uint32_t(16 + sdf.size()));
    shp.insert(shp.end(), sdf.begin(), sdf.end());
    // The palette block in the files' own scale: components 0..63.
    PutU32(shp, 240);
    for (int i = 0; i < 240; ++i) {
        const Rgb& c = BasePalette[size_t(i)];
        // Division drops the two low bits: 255 is stored as 63, which ReadImagePalette turns into
        // 252.
        shp.insert(shp.end(), {uint8_t(i), uint8_t(c.r / 4), uint8_t(c.g / 4), uint8_t(c.b / 4)});
    }
    return WriteWorkFile(WorkFile("New_shp.shp"), shp, "Could not open file %s.");
}

uint32_t NextLargerImageOffset(int image) {
    if (image < 0 || uint32_t(image) >= ShapeIndex.count) return 0;
    return NextLarger(ShapeIndex.imageOffsets, uint32_t(image));
}

bool ReplaceImage(int k) {
    if (k < 0 || uint32_t(k) >= ShapeIndex.count) {
        forms::ErrorBox("There is no image #" + std::to_string((long long)k + 1) + " in " + ShapeIndex.path +
                            ".",
                        kErrorCaption);
        return false;
    }
    Bytes sdf, file;
    // The file is read again and its own table used below, since it may have changed on disk since
    // ReadShapeIndex.
    if (!ReadShapeFileBytes(WorkFile("New_shp.sdf"), sdf) || !ReadShapeFileBytes(ShapeIndex.path, file))
        return false;
    uint32_t count = 0;
    std::vector<uint32_t> images, palettes;
    // The image must start after the table and within the file, or the copying below would take
    // wrong or negative ranges.
    if (!ReadTable(file, count, images, palettes) || k < 0 || uint32_t(k) >= count ||
        images[size_t(k)] < 8 + 8 * size_t(count) || images[size_t(k)] > file.size()) {
        forms::ErrorBox("The table of " + ShapeIndex.path + " does not fit the file.", kErrorCaption);
        return false;
    }
    const uint32_t at = images[size_t(k)];
    const size_t oldExtent = OldExtent(file, images, palettes, uint32_t(k));
    const long long delta = (long long)sdf.size() - (long long)oldExtent;
    // Only what lies behind the image moves. With the image at 1000, 300 bytes old and 340 new, a
    // palette at 1300 goes to 1340 and one at 900 stays. A palette offset of 0 stays 0, and
    // entries sharing the offset 1000 all get the new image.
    auto moved = [&](uint32_t offset) { return offset > at ? uint32_t((long long)offset + delta) : offset; };
    const size_t tableEnd = 8 + 8 * size_t(count);
    // A copy of the current file is put in the work folder first; if that fails, nothing else is
    // written.
    if (!WriteWorkFile(WorkFile("~temp.shp"), file, "Could not open file %s.")) return false;

    Bytes out(file.begin(), file.begin() + 8);
    for (uint32_t i = 0; i < count; ++i) {
        PutU32(out, moved(images[i]));
        PutU32(out, moved(palettes[i]));
    }
    // Everything between the table and the image keeps its place, so offsets before it stay true.
    out.insert(out.end(), file.begin() + long(tableEnd), file.begin() + at);
    // Keeps the old 24 bytes of head and takes only the row codes from the new image. The length
    // is still that of sdf, so delta holds in both branches.
    if (useOldHeader && at + kHeadBytes <= file.size() && sdf.size() >= kHeadBytes) {
        out.insert(out.end(), file.begin() + at, file.begin() + at + kHeadBytes);
        out.insert(out.end(), sdf.begin() + kHeadBytes, sdf.end());
    } else {
        out.insert(out.end(), sdf.begin(), sdf.end());
    }
    // The extent is 0 only when the image offset is the very end of the file, and then nothing
    // follows it.
    if (oldExtent > 0) out.insert(out.end(), file.begin() + long(at + oldExtent), file.end());
    const std::string target = BesideCurrentFile("Bignew.shp");
    if (!WriteWorkFile(target, out, "Could not open file %s.")) return false;
    // The loaded file may be Bignew.shp itself, which has just been overwritten; the index in
    // memory then takes the same shifts as the table on disk.
    if (ShapeIndex.path == target)
        for (uint32_t i = 0; i < count; ++i) {
            ShapeIndex.imageOffsets[i] = moved(images[i]);
            ShapeIndex.paletteOffsets[i] = moved(palettes[i]);
        }
    return true;
}

bool AppendImage() {
    Bytes sdf, file;
    if (!ReadShapeFileBytes(WorkFile("New_shp.sdf"), sdf) || !ReadShapeFileBytes(ShapeIndex.path, file))
        return false;
    uint32_t count = 0;
    std::vector<uint32_t> images, palettes;
    if (!ReadTable(file, count, images, palettes)) {
        forms::ErrorBox("The table of " + ShapeIndex.path + " does not fit the file.", kErrorCaption);
        return false;
    }
    // ReadTable lets a count of exactly kMaxImages through, so a full file is caught here before
    // one more is added.
    if (count >= kMaxImages) {
        forms::ErrorBox(ShapeIndex.path + " holds 10000 images already.", kErrorCaption);
        return false;
    }
    if (!WriteWorkFile(WorkFile("~temp.shp"), file, "Could not open file %s.")) return false;
    // The table grows by one pair of 8 bytes, so everything after it moves by 8, except 0, which
    // means no palette and must stay so.
    auto moved = [](uint32_t offset) { return offset == 0 ? 0u : offset + 8; };
    Bytes out(file.begin(), file.begin() + 4);
    PutU32(out, count + 1);
    for (uint32_t i = 0; i < count; ++i) {
        PutU32(out, moved(images[i]));
        PutU32(out, moved(palettes[i]));
    }
    // The new image goes to the end: in a file of 1000 bytes it starts at 1008.
    PutU32(out, uint32_t(file.size() + 8));
    // The new image shares the palette of the image that was last until now; no palette is added
    // for it.
    PutU32(out, count > 0 ? moved(palettes[count - 1]) : 0);
    out.insert(out.end(), file.begin() + long(8 + 8 * size_t(count)), file.end());
    out.insert(out.end(), sdf.begin(), sdf.end());
    return WriteWorkFile(BesideCurrentFile("Bignew.shp"), out, "Could not open file %s.");
}

} // namespace shapeeditor
