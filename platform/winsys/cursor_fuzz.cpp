// libFuzzer target for the pointer and icon file reader: any bytes must decode or be refused
// without reading outside the buffer.
#include "platform/winsys/cursor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    winsys::CursorImage image;
    if (winsys::DecodeCursorFile(data, size, 32, image)) {
        if (image.pixels.size() != size_t(image.width) * image.height) __builtin_trap();
        winsys::ScaleCursorImage(image, 32, 32);
    }
    return 0;
}
