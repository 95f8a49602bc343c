// JPEG pictures through libjpeg. Its default error handler ends the process; ours jumps back out
// of the call, and any warning (a truncated or damaged stream) counts as a failure too, so a bad
// picture is refused instead of shown half grey.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include "platform/media/media.h"

namespace media {
namespace {

// base must stay the first member: libjpeg hands back a pointer to it, which the handlers cast to
// the whole struct.
struct ErrorJump {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    int warnings;
};

// Must not return, as libjpeg cannot go on after a fatal error. The jump lands at the setjmp in
// DecodeInto or EncodeInto, which then sees 1.
[[noreturn]] void OnError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->jump, 1);
}

// libjpeg uses level -1 for warnings and 0 or more for trace messages. Warnings are only counted
// here; DecodeInto checks the count.
void OnMessage(j_common_ptr info, int level) {
    if (level < 0) ++reinterpret_cast<ErrorJump*>(info->err)->warnings;
}

// Keeps libjpeg from printing messages to stderr.
void OnOutput(j_common_ptr) {}

void InstallErrors(ErrorJump& err) {
    // Fills in the whole struct, so our handlers must be set after it.
    jpeg_std_error(&err.base);
    err.base.error_exit = OnError;
    err.base.emit_message = OnMessage;
    err.base.output_message = OnOutput;
    err.warnings = 0;
}

// No object with a destructor lives in these frames between setjmp and a possible longjmp: the
// output vector belongs to the caller.
bool DecodeInto(const uint8_t* data, size_t size, RgbImage& out) {
    jpeg_decompress_struct info;
    ErrorJump err;
    InstallErrors(err);
    info.err = &err.base;
    // Set before the first libjpeg call, so OnError has a place to jump to. out may be partly
    // filled by then; DecodeJpeg resets it.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Set after the header is read, which picks a default, and before decompression starts, which
    // fixes the choice.
    info.out_color_space = JCS_RGB;
    // Multiplied in 64 bits and checked before any pixel memory is allocated.
    int64_t pixels = static_cast<int64_t>(info.image_width) * info.image_height;
    if (info.image_width == 0 || info.image_height == 0 || pixels > kMaxImagePixels) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    // The buffer and stride below assume 3 bytes per pixel at the size in the header.
    if (info.output_components != 3 || info.output_width != info.image_width ||
        info.output_height != info.image_height) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    out.rgb.assign(static_cast<size_t>(pixels) * 3, 0);
    size_t stride = static_cast<size_t>(out.width) * 3;
    while (info.output_scanline < info.output_height) {
        // output_scanline advances with each line read, so the row pointer is worked out afresh.
        JSAMPROW row = out.rgb.data() + stride * info.output_scanline;
        if (jpeg_read_scanlines(&info, &row, 1) != 1) break;
        if (err.warnings) break;
    }
    bool whole = info.output_scanline == info.output_height && err.warnings == 0;
    // Finishing before all lines are read is an error in libjpeg. Finishing can itself raise a
    // warning, hence the second check of the count below.
    if (whole) jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return whole && err.warnings == 0;
}

// buffer and length live in the caller, so the memory libjpeg allocates can still be freed there
// after a jump.
bool EncodeInto(const RgbImage& image, int quality, unsigned char** buffer, unsigned long* length) {
    jpeg_compress_struct info;
    ErrorJump err;
    InstallErrors(err);
    info.err = &err.base;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, buffer, length);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that comes first; the quality comes after, or the
    // defaults would replace it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    size_t stride = static_cast<size_t>(image.width) * 3;
    while (info.next_scanline < info.image_height) {
        // The interface takes non-const rows, but compression only reads them.
        JSAMPROW row = const_cast<JSAMPLE*>(image.rgb.data() + stride * info.next_scanline);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, RgbImage& out) {
    out = RgbImage{};
    // A JPEG stream begins with the marker FF D8; anything else is turned away before libjpeg is
    // set up.
    if (!data || size < 4 || data[0] != 0xFF || data[1] != 0xD8) return false;
    if (DecodeInto(data, size, out)) return true;
    // Drops the size and rows of a picture that failed partway.
    out = RgbImage{};
    return false;
}

bool EncodeJpeg(const RgbImage& image, int quality, std::vector<uint8_t>& out) {
    out.clear();
    // The pixel data must be exactly width * height * 3 bytes, or the row pointers would run past
    // its end.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgb.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3)
        return false;
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    bool ok = EncodeInto(image, quality, &buffer, &length);
    if (ok && buffer) out.assign(buffer, buffer + length);
    // libjpeg allocates the buffer with malloc, so it is released with free whether encoding
    // worked or not; null is fine here.
    std::free(buffer);
    return ok && !out.empty();
}

} // namespace media
