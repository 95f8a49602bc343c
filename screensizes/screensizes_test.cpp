/*
 * Checks the size table by direct calls, then loads the built shared object and reaches the
 * function and the block through their exported names.
 */
#include "screensizes/screensizes.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

struct Case {
    int32_t in, width, height, extraX, extraY, result;
};

TEST(ScreenSizes, TableOfWidths) {
    // Input 641 equals the fallback's result yet still takes the fallback, as do 0 and -1.
    const Case cases[] = {
        {640, 640, 480, 0, 0, 640},          {800, 800, 600, 160, 120, 800},
        {1024, 1024, 768, 384, 288, 1024},   {1152, 1152, 864, 512, 384, 1152},
        {1280, 1280, 1024, 640, 544, 1280},  {1600, 1600, 1200, 960, 720, 1600},
        {641, 640, 480, 0, 0, 641},          {1366, 640, 480, 0, 0, 641},
        {0, 640, 480, 0, 0, 641},            {-1, 640, 480, 0, 0, 641},
    };
    for (const Case& c : cases) {
        // No expected value is -5, so an output the call leaves unwritten fails its check.
        int32_t w = c.in, h = -5, ex = -5, ey = -5;
        EXPECT_EQ(setScreenSizes(w, h, ex, ey), c.result) << c.in;
        EXPECT_EQ(w, c.width) << c.in;
        EXPECT_EQ(h, c.height) << c.in;
        EXPECT_EQ(ex, c.extraX) << c.in;
        EXPECT_EQ(ey, c.extraY) << c.in;
    }
}

// The game binds to the library by name, so check the exported symbols of the real shared object.
TEST(ScreenSizes, SharedLibraryExportsByName) {
    // RTLD_NOW binds every function at load, so an unresolved one fails here and not at the first
    // call.
    void* lib = dlopen(SCREENKIT_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    using Fn = int32_t (*)(int32_t&, int32_t&, int32_t&, int32_t&);
    auto fn = reinterpret_cast<Fn>(dlsym(lib, "setScreenSizes"));
    auto block = static_cast<int32_t*>(dlsym(lib, "VARUzad"));
    // These assertions end the test on a missing symbol, before the null pointer would be used.
    ASSERT_NE(fn, nullptr);
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(block[i], 0) << i;
    int32_t w = 1280, h = 0, ex = 0, ey = 0;
    EXPECT_EQ(fn(w, h, ex, ey), 1280);
    EXPECT_EQ(h, 1024);
    EXPECT_EQ(ey, 544);
    dlclose(lib);
}

} // namespace
