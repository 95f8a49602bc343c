#include "platform/winsys/winsys.h"
#include "platform/winsys/backend.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <vector>

namespace {

using namespace winsys;

int gExit = 0;
std::vector<std::pair<uint32_t, uintptr_t>> gSeen;

LResult Record(Hwnd w, uint32_t m, uintptr_t wp, intptr_t lp) {
    gSeen.push_back({m, wp});
    return DefWindowProc(w, m, wp, lp);
}

TEST(SdlBackend, WindowOnTheDummyDriverPresentsAndPumps) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    UseSdlBackend();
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
    InstallWindowProc(Record);
    PumpMessages();
    gSeen.clear();
    // Events from SDL's queue reach the procedure as messages, then posted ones follow.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F2;
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    PostMessage(w, WM_CLOSE, 0, 0);
    PumpMessages();
    ASSERT_EQ(gSeen.size(), 2u);
    EXPECT_EQ(gSeen[0], std::make_pair(WM_KEYDOWN, uintptr_t(0x71)));
    EXPECT_EQ(gSeen[1].first, WM_CLOSE);
    EXPECT_EQ(gExit, 1);
    uint32_t t0 = TimeGetTime();
    Sleep(2);
    EXPECT_GE(TimeGetTime() - t0, 2u);
    EXPECT_GT(QueryPerformanceFrequency(), 0);
    SetCursor(LoadSystemCursor(SystemCursor::Cross));
    ShutdownLayer();
    EXPECT_FALSE(LayerStarted());
}

TEST(SdlBackend, AWindowMadeFullScreenKeepsItsHandleAndAnUnchangedFrameIsNotDrawnAgain) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    UseSdlBackend();
    SelectBackend(Backend::Sdl);
    ASSERT_TRUE(StartLayer("smoke", [] {}));
    WindowClass cls;
    cls.className = "full screen";
    Hwnd w = CreateMainWindow(cls);
    ASSERT_NE(w, nullptr);
    // Not shown yet: the window is made anew in full screen, and the game's handle stays good.
    SetDisplayMode(320, 200, true);
    StartDisplay();
    InstallWindowProc(Record);
    gSeen.clear();
    PostMessage(w, WM_USER + 1, 7, 0);
    PumpMessages();
    ASSERT_EQ(gSeen.size(), 1u);
    EXPECT_EQ(gSeen[0], std::make_pair(uint32_t(WM_USER + 1), uintptr_t(7)));

    std::vector<uint8_t> pixels(320 * 200, 5);
    uint8_t palette[768] = {};
    const int before = detail::SdlFramesShown();
    Present(pixels.data(), 320, 200, 320, palette);
    Present(pixels.data(), 320, 200, 320, palette);
    EXPECT_EQ(detail::SdlFramesShown(), before + 1) << "the same frame twice is drawn once";
    pixels[1234] = 6;
    Present(pixels.data(), 320, 200, 320, palette);
    palette[3 * 6] = 200;
    Present(pixels.data(), 320, 200, 320, palette);
    EXPECT_EQ(detail::SdlFramesShown(), before + 3) << "a changed pixel or colour is drawn";
    ShutdownLayer();
}

} // namespace
