// The screen-size library: a screen width mapped to its height and the layout extras.
#pragma once
#include <cstdint>

#if defined(_WIN32)
#define SCREENKIT_API __declspec(dllexport)
#else
#define SCREENKIT_API __attribute__((visibility("default")))
#endif

extern "C" {
// 32 words, zero at load. The opening menu writes words 3 and 24; nothing else touches it.
SCREENKIT_API extern int32_t VARUzad[32];

// Fills height and the extras over 640 by 480 for a known width; any other width becomes 640 by 480
// and the result 641 tells the caller so.
SCREENKIT_API int32_t setScreenSizes(int32_t& width, int32_t& height, int32_t& extraX, int32_t& extraY);
}
