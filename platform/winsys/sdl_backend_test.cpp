#include "platform/winsys/backend.h"
#include "platform/winsys/winsys.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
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

// A wait sleeps to its deadline, and ends early for input, for a message posted from another thread
// and for a due timer; what woke it is still there for the pump.
TEST(SdlBackend, AWaitForMessagesEndsAtItsDeadlineOrWhenThereIsSomethingToServe) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    UseSdlBackend();
    SelectBackend(Backend::Sdl);
    ASSERT_TRUE(StartLayer("wait", [] {}));
    WindowClass cls;
    cls.className = "wait";
    SetDisplayMode(320, 200, false);
    Hwnd w = CreateMainWindow(cls);
    ASSERT_NE(w, nullptr);
    StartDisplay();
    InstallWindowProc(Record);
    PumpMessages();
    gSeen.clear();

    uint32_t t0 = TimeGetTime();
    WaitForMessagesFor(60);
    EXPECT_GE(TimeGetTime() - t0, 60u);
    t0 = TimeGetTime();
    WaitForMessagesUntil(t0 - 5); // a deadline gone by returns at once
    EXPECT_LT(TimeGetTime() - t0, 30u);

    // Each of these would leave a wait of 20 s asleep to its end.
    t0 = TimeGetTime();
    std::thread poster([w] {
        SDL_Delay(40);
        PostMessage(w, WM_USER + 7, 0, 0);
    });
    WaitForMessagesFor(20000);
    poster.join();
    EXPECT_LT(TimeGetTime() - t0, 5000u);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F3;
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    t0 = TimeGetTime();
    WaitForMessagesFor(20000);
    EXPECT_LT(TimeGetTime() - t0, 5000u);
    PumpMessages();
    ASSERT_EQ(gSeen.size(), 2u);
    EXPECT_EQ(gSeen[0], std::make_pair(WM_KEYDOWN, uintptr_t(0x72)));
    EXPECT_EQ(gSeen[1].first, WM_USER + 7);

    gSeen.clear();
    SetTimer(w, 3, 50, nullptr);
    t0 = TimeGetTime();
    WaitForMessagesFor(20000);
    EXPECT_LT(TimeGetTime() - t0, 5000u);
    SDL_Delay(5);
    PumpMessages();
    KillTimer(w, 3);
    ASSERT_EQ(gSeen.size(), 1u);
    EXPECT_EQ(gSeen[0].first, WM_TIMER);
    InstallWindowProc(nullptr);
    ShutdownLayer();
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

constexpr int kFrameW = 64, kFrameH = 48;

// The window shows every frame as the whole frame converted through its palette would look, however
// little of it changed since the one before: a band of rows, one row at the top or the bottom, a
// single pixel, a colour of the palette, and nothing at all.
TEST(SdlBackend, EachPresentedFrameIsShownWholeWhateverPartOfItChanged) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    UseSdlBackend();
    SelectBackend(Backend::Sdl);
    ASSERT_TRUE(StartLayer("frames", [] {}));
    WindowClass cls;
    cls.className = "frames";
    SetDisplayMode(64, 48, false);
    ASSERT_NE(CreateMainWindow(cls), nullptr);
    StartDisplay();
    const int w = kFrameW, h = kFrameH, pitch = 70; // a pitch wider than the frame, as a pane's window has
    std::vector<uint8_t> pixels(size_t(pitch) * h, 0);
    uint8_t palette[768];
    for (int i = 0; i < 768; ++i)
        palette[i] = uint8_t(i * 7 + i / 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[size_t(y) * pitch + size_t(x)] = uint8_t(x + 3 * y);
    // The frame of fw x fh pixels, presented and read back from a window of sw x sh: each window
    // pixel shows the frame pixel under it.
    auto check = [&](const char* what, int fw = kFrameW, int fh = kFrameH, int sw = kFrameW,
                     int sh = kFrameH) {
        Present(pixels.data(), fw, fh, pitch, palette);
        uint32_t table[256];
        BuildConversionTable(palette, table);
        std::vector<uint32_t> want(size_t(fw) * fh);
        ConvertIndexed(pixels.data(), fw, fh, pitch, table, want.data(), fw);
        std::vector<uint32_t> shown;
        int rw = 0, rh = 0;
        ASSERT_TRUE(detail::SdlReadWindow(shown, rw, rh)) << what;
        ASSERT_EQ(rw, sw) << what;
        ASSERT_EQ(rh, sh) << what;
        for (int y = 0; y < sh; ++y)
            for (int x = 0; x < sw; ++x)
                ASSERT_EQ(shown[size_t(y) * size_t(sw) + size_t(x)] & 0xFFFFFF,
                          want[size_t(y * fh / sh) * size_t(fw) + size_t(x * fw / sw)] & 0xFFFFFF)
                    << what << ": pixel " << x << "," << y;
    };
    check("the first frame");
    const int before = detail::SdlFramesShown();
    check("the same frame again");
    EXPECT_EQ(detail::SdlFramesShown(), before) << "an unchanged frame is not drawn again";
    struct Band {
        int top, bottom;
        const char* what;
    };
    for (const Band& b : {Band{10, 20, "a band in the middle"}, Band{0, 1, "the top row"},
                          Band{h - 1, h, "the bottom row"}, Band{0, h, "every row"}, Band{5, 6, "one row"}}) {
        for (int y = b.top; y < b.bottom; ++y)
            for (int x = 0; x < w; ++x)
                pixels[size_t(y) * pitch + size_t(x)] = uint8_t(pixels[size_t(y) * pitch + size_t(x)] + 17);
        check(b.what);
    }
    pixels[size_t(30) * pitch + 63] ^= 0x5A;
    pixels[size_t(3) * pitch + 0] ^= 0xA5;
    check("two pixels far apart");
    // Bytes beyond the frame's width are no part of it.
    pixels[size_t(7) * pitch + 66] ^= 0xFF;
    const int shown = detail::SdlFramesShown();
    check("a change beside the frame");
    EXPECT_EQ(detail::SdlFramesShown(), shown);
    palette[3 * pixels[0] + 1] ^= 0x40;
    check("a changed colour");
    EXPECT_EQ(detail::SdlFramesShown(), shown + 1);
    // A frame of half the window's size fills it, each frame pixel two by two, changed rows and all.
    check("half the size", w / 2, h / 2, w, h);
    for (int x = 0; x < w / 2; ++x)
        pixels[size_t(11) * pitch + size_t(x)] ^= 0x33;
    check("a row of the frame of half the size", w / 2, h / 2, w, h);
    check("back to the first size");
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

// A held arrow key that the reader keeps up with scrolls on: each repeat that finds nothing waiting
// is a key of its own. And keys held back by the gate reach the procedure the moment the gate goes.
TEST(SdlBackend, AHeldKeyRepeatsWhileNothingWaitsAndTheGateLetsWaitingKeysGo) {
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

    int arrows = 0;
    PushKey(SDLK_RIGHT, nullptr, false, false);
    for (int pass = 0; pass < 12; ++pass) {
        PumpMessages();
        if (gStoredKey == VK_RIGHT) ++arrows;
        gStoredKey = 0;
        PushKey(SDLK_RIGHT, nullptr, true, pass == 11);
    }
    PumpMessages();
    if (gStoredKey == VK_RIGHT) ++arrows;
    EXPECT_EQ(arrows, 13) << "the press and each of its twelve repeats";

    gStoredKey = 'x';
    gKeySeen = false;
    PushKey(SDLK_a, "a");
    PushKey(SDLK_b, "b");
    PumpMessages();
    EXPECT_EQ(gStoredKey, 'x');
    EXPECT_GT(KeyMessagesWaiting(), 0u);
    gStoredKey = 0;
    SetKeyGate(nullptr);
    EXPECT_EQ(gStoredKey, 'b') << "both keys went at once, the last one stays";
    EXPECT_EQ(KeyMessagesWaiting(), 0u);
    ShutdownLayer();
}

} // namespace
