// libFuzzer target of the shape editor's shape file reading: the input is a shape file, loaded as the
// editor loads one (its table, every image's head), then each of its first images shown (palette,
// decode), measured and given a new head by the header fixer, replaced by a small converted image
// and appended to. The last byte picks the image replaced. Whatever the file holds, nothing reads
// outside it or writes outside the canvas; a refused file leaves the loaded table as it was; a
// replace or an append writes a file whose table the editor loads again, one image longer after an
// append; and the header fixer changes only the 24 bytes of the head it writes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/forms/messages.h"
#include "testkit/fuzz/fuzzkit.h"
#include "tools/shapeeditor/headfix.h"
#include "tools/shapeeditor/shpfile.h"

using namespace shapeeditor;

namespace {

// Keeps the reads from being optimised away.
unsigned sink;

// A small picture converted once, so that "New_shp.sdf" is what a replace or an append takes.
void PrepareWorkFiles() {
    workFolder = fuzzkit::InWork("editor");
    fuzzkit::WriteFile(workFolder + "/.keep", "", 0);
    gBitmap.width = 5;
    gBitmap.height = 4;
    gBitmap.pixels.assign(20, TransparentColour);
    gBitmap.pixels[6] = {200, 10, 10};
    gBitmap.pixels[7] = {200, 10, 10};
    gBitmap.pixels[13] = {10, 10, 200};
    if (!ConvertBitmapToImage()) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    forms::SetMessageBoxHandler([](const forms::MessageBoxRequest&) { return forms::BoxAnswer::Ok; });
    PrepareWorkFiles();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzzkit::InWork("shapes/current.shp");
    fuzzkit::WriteFile(path, data, size);
    // Something loaded before, which a refused file must leave in place.
    ShapeIndex = ShapeIndexTable{};
    ShapeIndex.path = "before";
    int maxRow = 0, maxColumn = 0;
    const IndexResult r = ReadShapeIndex(path, maxRow, maxColumn);
    if (r != IndexResult::Loaded) {
        if (ShapeIndex.path != "before" || ShapeIndex.count != 0) __builtin_trap();
        return 0;
    }
    if (ShapeIndex.count > kMaxImages || ShapeIndex.imageOffsets.size() != ShapeIndex.count ||
        ShapeIndex.paletteOffsets.size() != ShapeIndex.count)
        __builtin_trap();
    const std::vector<uint8_t> file(data, data + size);
    const uint32_t shown = std::min<uint32_t>(ShapeIndex.count, 6);
    for (uint32_t i = 0; i < shown; ++i) {
        useFullPalette = (i & 1) != 0;
        ChooseDisplayPalette(file, int(i));
        if (ReadImageHead(file, int(i)) && HeadIsDecodable(gImageHead)) {
            DecodeImageRows(file, int(i));
            if (gCanvas.columnsUsed > kCanvasColumns || gCanvas.rowsUsed > kCanvasRows) __builtin_trap();
            sink += gCanvas.pixels[size_t(gCanvas.rowsUsed) * 7 % gCanvas.pixels.size()];
        }
        const RawRows raw = RawDecodeRows(file, int(i));
        if (raw.width < 0 || raw.height < 0) __builtin_trap();
        if (ReadImageHead(file, int(i)))
            sink += uint32_t(ProposedHead(HeadValuesOf(gImageHead), raw)[kRight]);
        sink += NextLargerImageOffset(int(i));
    }

    // The header fixer writes image 1's head back, moved by one row.
    if (ShapeIndex.count > 0 && ReadImageHead(file, 0)) {
        HeadValues v = HeadValuesOf(gImageHead);
        ShiftBoxVertically(v[kTop], v[kBottom], size & 1);
        if (WriteImageHead(path, 1, v)) {
            std::vector<uint8_t> after;
            if (!fuzzkit::ReadFile(path, after) || after.size() != file.size()) __builtin_trap();
            const size_t at = ShapeIndex.imageOffsets[0];
            for (size_t b = 0; b < after.size(); ++b)
                if ((b < at || b >= at + 24) && after[b] != file[b]) __builtin_trap();
        }
        fuzzkit::WriteFile(path, data, size);
    }

    const uint32_t count = ShapeIndex.count;
    const int replaced = count ? int(data[size - 1] % count) : 0;
    const std::string bignew = fuzzkit::InWork("shapes/Bignew.shp");
    std::remove(bignew.c_str());
    if (ReplaceImage(replaced)) {
        const ShapeIndexTable loaded = ShapeIndex;
        if (ReadShapeIndex(bignew, maxRow, maxColumn) != IndexResult::Loaded || ShapeIndex.count != count)
            __builtin_trap();
        ShapeIndex = loaded;
    }
    std::remove(bignew.c_str());
    if (AppendImage()) {
        if (ReadShapeIndex(bignew, maxRow, maxColumn) != IndexResult::Loaded || ShapeIndex.count != count + 1)
            __builtin_trap();
    }
    return 0;
}
