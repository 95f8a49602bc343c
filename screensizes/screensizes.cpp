/*
 * Looks the caller's width up in a fixed table and writes all four values back through the
 * references, so an unlisted width is itself overwritten.
 */
#include "screensizes/screensizes.h"

static_assert(sizeof(int32_t[32]) == 128);

extern "C" {

SCREENKIT_API int32_t VARUzad[32] = {};

SCREENKIT_API int32_t setScreenSizes(int32_t& width, int32_t& height, int32_t& extraX, int32_t& extraY) {
    struct Row {
        int32_t width, height;
    };
    // Heights are listed, not derived: 1280 pairs with 1024.
    static constexpr Row kRows[] = {{640, 480}, {800, 600}, {1024, 768}, {1152, 864}, {1280, 1024}, {1600, 1200}};
    for (const Row& r : kRows) {
        if (width == r.width) {
            width = r.width;
            height = r.height;
            extraX = r.width - 640;
            extraY = r.height - 480;
            return r.width;
        }
    }
    width = 640;
    height = 480;
    extraX = 0;
    extraY = 0;
    // No row has width 641, so this can't pass for a match; a real 640 gives the same four values
    // but returns 640.
    return 641;
}
}
