#include "platform/winsys/backend.h"
#include "platform/winsys/winsys.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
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

// A window procedure that keeps one key at a time, as the game's does: a key-down's code, replaced
// by the character it gives; the reader takes it once per pass of its loop.
int gStoredKey = 0;
bool gKeySeen = true;
LResult StoreOneKey(Hwnd w, uint32_t m, uintptr_t wp, intptr_t lp) {
    if (m == WM_KEYDOWN || m == WM_CHAR) {
        gStoredKey = int(wp & 0xFF);
        gKeySeen = false;
        return 0;
    }
    return DefWindowProc(w, m, wp, lp);
}

// A key press as SDL gives it: the key-down, its text, and (unless the key is held) its release.
void PushKey(SDL_Keycode sym, const char* text, bool repeat = false, bool release = true) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    if (text) {
        SDL_Event t{};
        t.type = SDL_TEXTINPUT;
        std::snprintf(t.text.text, sizeof t.text.text, "%s", text);
        ASSERT_EQ(SDL_PushEvent(&t), 1);
    }
    if (!release) return;
    e.type = SDL_KEYUP;
    e.key.repeat = 0;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

TEST(SdlBackend, KeysTypedFasterThanTheLoopReachAOneKeyProcedureEveryOneInOrder) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    UseSdlBackend();
    SelectBackend(Backend::Sdl);
    ASSERT_TRUE(StartLayer("keys", [] {}));
    WindowClass cls;
    cls.className = "keys";
    ASSERT_NE(CreateMainWindow(cls), nullptr);
    StartDisplay();
    InstallWindowProc(StoreOneKey);
    SetKeyGate([] { return gStoredKey == 0 || gKeySeen; });
    PumpMessages();
    gStoredKey = 0;

    // A whole line waits in SDL's queue before the first pump, as keys 12 ms apart do behind a
    // loop that is busy drawing.
    const std::string line = "password 7Kq";
    for (char c : line) {
        const char text[2] = {c, 0};
        PushKey(c == ' ' ? SDLK_SPACE : SDL_Keycode(std::tolower(c)), text);
    }
    PushKey(SDLK_RETURN, nullptr);
    std::string got;
    for (int pass = 0; pass < 100 && (got.empty() || got.back() != '\r'); ++pass) {
        PumpMessages();
        if (gStoredKey != 0) got += char(gStoredKey);
        gStoredKey = 0;
    }
    EXPECT_EQ(got, line + "\r") << "the character of each key replaces its key-down code";

    // A held arrow key's repeats are not kept behind a waiting key: let go, it stops at once.
    gStoredKey = 'x';
    gKeySeen = false;
    PushKey(SDLK_RIGHT, nullptr, false, false);
    for (int i = 0; i < 20; ++i)
        PushKey(SDLK_RIGHT, nullptr, true, i == 19);
    PumpMessages();
    EXPECT_EQ(gStoredKey, 'x') << "not seen yet: nothing replaces it";
    EXPECT_EQ(KeyMessagesWaiting(), 2u) << "the press and its release wait, its repeats are gone";
    gKeySeen = true;
    int arrows = 0;
    for (int pass = 0; pass < 40; ++pass) {
        PumpMessages();
        if (gStoredKey == VK_RIGHT) ++arrows;
        gStoredKey = 0;
    }
    EXPECT_EQ(arrows, 1);

    // Keys typed so fast that the system lost their releases come flagged as repeats: each is a
    // key of its own all the same, a repeated letter too.
    gStoredKey = 'x';
    gKeySeen = false;
    const std::string fast = "9889";
    for (size_t i = 0; i < fast.size(); ++i) {
        const char text[2] = {fast[i], 0};
        PushKey(SDL_Keycode(fast[i]), text, i > 0, false);
    }
    PumpMessages();
    gKeySeen = true;
    got.clear();
    for (int pass = 0; pass < 40; ++pass) {
        PumpMessages();
        if (gStoredKey != 0) got += char(gStoredKey);
        gStoredKey = 0;
    }
    EXPECT_EQ(got, fast);
    SetKeyGate(nullptr);
    ShutdownLayer();
}

} // namespace
