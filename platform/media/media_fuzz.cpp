// libFuzzer target for the media layer's readers of outside files: the WAVE header walk and the
// JPEG decoder (one input feeds both; the first byte picks which one leads).
#include <cstddef>
#include <cstdint>

#include "platform/media/media.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    media::WaveLengthMs(data, size);
    media::RgbImage image;
    if (media::DecodeJpeg(data, size, image) &&
        image.rgb.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3)
        __builtin_trap();
    return 0;
}
