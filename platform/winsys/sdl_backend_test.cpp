#include "platform/winsys/winsys.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace winsys;

int gExit = 0;

TEST(SdlBackend, WindowOnTheDummyDriverPresentsAndPumps) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SelectBackend(Backend::Sdl);
    ASSERT_TRUE(StartLayer("smoke", [] { ++gExit; }));
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
    EXPECT_EQ(GetSystemMetrics(SM_CXFRAME), 4);
    WindowClass cls;
    cls.className = "smoke test";
    cls.iconPath = "missing.ico"; // the icon is optional
    SetDisplayMode(320, 200, false);
    Hwnd w = CreateMainWindow(cls);
    ASSERT_NE(w, nullptr);
    StartDisplay();
    std::vector<uint8_t> pixels(320 * 200, 5);
    uint8_t palette[768] = {};
    Present(pixels.data(), 320, 200, 320, palette);
    PostMessage(w, WM_CLOSE, 0, 0);
    PumpMessages();
    EXPECT_EQ(gExit, 1);
    uint32_t t0 = TimeGetTime();
    Sleep(2);
    EXPECT_GE(TimeGetTime() - t0, 2u);
    EXPECT_GT(QueryPerformanceFrequency(), 0);
    SetCursor(LoadSystemCursor(SystemCursor::Cross));
    ShutdownLayer();
    EXPECT_FALSE(LayerStarted());
}

} // namespace
