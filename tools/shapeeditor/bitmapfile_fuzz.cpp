// libFuzzer target of the shape editor's bitmap import: the input is a bitmap file, taken as the
// editor takes one, then converted into a shape image as the editor converts it. Whatever the file
// holds, a refused file leaves the bitmap buffer as it was; a taken one holds its width times its
// height of pixels, inside the canvas; and its conversion, written as a one-image shape file, reads
// back as the same pixels in the same places.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/messages.h"
#include "testkit/fuzz/fuzzkit.h"
#include "tools/shapeeditor/bitmapfile.h"
#include "tools/shapeeditor/shpfile.h"

using namespace shapeeditor;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    forms::SetMessageBoxHandler([](const forms::MessageBoxRequest&) { return forms::BoxAnswer::Ok; });
    workFolder = fuzzkit::InWork("editor");
    fuzzkit::WriteFile(workFolder + "/.keep", "", 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzzkit::InWork("picture.bmp");
    fuzzkit::WriteFile(path, data, size);
    BitmapBuffer b;
    b.width = 1;
    b.height = 1;
    b.pixels = {Rgb{1, 2, 3}};
    const BitmapRead r = ReadBitmapFile(path, b);
    if (r != BitmapRead::Loaded) {
        if (b.width != 1 || b.height != 1 || b.pixels.size() != 1 || !(b.pixels[0] == Rgb{1, 2, 3}))
            __builtin_trap();
        return 0;
    }
    if (b.width < 1 || b.width > kCanvasColumns || b.height < 1 || b.height > kCanvasRows ||
        b.pixels.size() != size_t(b.width) * size_t(b.height))
        __builtin_trap();
    gBitmap = b;
    kfNoFlash = size & 1;
    if (!ConvertBitmapToImage()) return 0;
    const std::vector<uint8_t> converted = gCanvas.pixels;
    const ImageHead head = gImageHead;

    const std::string written = workFolder + "/New_shp.shp";
    std::vector<uint8_t> shp;
    int maxRow = 0, maxColumn = 0;
    if (!fuzzkit::ReadFile(written, shp) ||
        ReadShapeIndex(written, maxRow, maxColumn) != IndexResult::Loaded || ShapeIndex.count != 1 ||
        !ReadImageHead(shp, 0))
        __builtin_trap();
    if (gImageHead.lastRow != head.lastRow || gImageHead.lastColumn != head.lastColumn ||
        gImageHead.left != head.left || gImageHead.top != head.top || gImageHead.right != head.right ||
        gImageHead.bottom != head.bottom)
        __builtin_trap();
    if (!DecodeImageRows(shp, 0) || gCanvas.pixels != converted) __builtin_trap();
    return 0;
}
