// The splash player. The picture is decoded to RGB by the media layer and shown through a fixed
// colour cube of its own with ordered dithering, so it needs neither the game's palette nor its
// buffers, which may not be loaded yet at start-up.
#include "game/shell/splash.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "game/common/appstate.h"
#include "game/shell/layout.h"
#include "game/shell/settings.h"
#include "platform/media/media.h"
#include "platform/winsys/files.h"

int32_t gCutscenePlaying = 0;

namespace {

constexpr long kMaxPictureFileBytes = 32L * 1024 * 1024;
constexpr int kCubeLevels = 6; // 6 x 6 x 6 colours at 0..215
constexpr int kGreyBase = 216; // 40 greys at 216..255
constexpr int kGreyLevels = 40;
constexpr uint32_t kSplashRepresentMs = 50;

bool ReadPictureFile(const char* path, std::vector<uint8_t>& bytes) {
    FILE* f = winsys::OpenFile(path, "rb");
    if (!f) return false;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    long size = ok ? std::ftell(f) : -1;
    ok = ok && size > 0 && size <= kMaxPictureFileBytes && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(static_cast<size_t>(size));
        ok = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    }
    std::fclose(f);
    return ok;
}

void BuildPalette(uint8_t palette[768]) {
    for (int r = 0; r < kCubeLevels; ++r)
        for (int g = 0; g < kCubeLevels; ++g)
            for (int b = 0; b < kCubeLevels; ++b) {
                uint8_t* p = palette + 3 * (r * 36 + g * 6 + b);
                p[0] = static_cast<uint8_t>(r * 51);
                p[1] = static_cast<uint8_t>(g * 51);
                p[2] = static_cast<uint8_t>(b * 51);
            }
    for (int i = 0; i < kGreyLevels; ++i) {
        uint8_t v = static_cast<uint8_t>(i * 255 / (kGreyLevels - 1));
        uint8_t* p = palette + 3 * (kGreyBase + i);
        p[0] = p[1] = p[2] = v;
    }
}

// One pixel to the palette: greys get the finer ramp, colours the cube, both dithered by threshold
// t (0..15 of a 4 by 4 ordered pattern).
uint8_t Quantise(const uint8_t* rgb, int t) {
    int r = rgb[0], g = rgb[1], b = rgb[2];
    if (std::max({r, g, b}) - std::min({r, g, b}) < 8) {
        int v = (r * 2 + g * 5 + b) / 8;
        int level = (v * (kGreyLevels - 1) * 16 + t * 255) / (255 * 16);
        return static_cast<uint8_t>(kGreyBase + std::min(level, kGreyLevels - 1));
    }
    auto q = [t](int c) { return std::min((c * 5 * 16 + t * 255) / (255 * 16), 5); };
    return static_cast<uint8_t>(q(r) * 36 + q(g) * 6 + q(b));
}

// The picture scaled to fit the screen, its shape kept, centred on black.
std::vector<uint8_t> Compose(const media::RgbImage& img, int width, int height) {
    static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height, 0);
    int64_t w = width, h = static_cast<int64_t>(img.height) * width / img.width;
    if (h > height) {
        h = height;
        w = static_cast<int64_t>(img.width) * height / img.height;
    }
    w = std::max<int64_t>(w, 1);
    h = std::max<int64_t>(h, 1);
    int64_t x0 = (width - w) / 2, y0 = (height - h) / 2;
    for (int64_t y = 0; y < h; ++y) {
        int64_t sy = y * img.height / h;
        for (int64_t x = 0; x < w; ++x) {
            int64_t sx = x * img.width / w;
            const uint8_t* src = &img.rgb[static_cast<size_t>((sy * img.width + sx) * 3)];
            pixels[static_cast<size_t>((y0 + y) * width + x0 + x)] = Quantise(src, kBayer[y & 3][x & 3]);
        }
    }
    return pixels;
}

// The splash's keys need a window procedure while it waits; start-up installs the game's own
// right after, so the splash leaves that one in place.
void ReleaseCutscene() {
    if (gGameWindowProc) winsys::InstallWindowProc(gGameWindowProc);
}

} // namespace

int PlayCutscene(const char* path) {
    if (!gComInitialised || !path) return 0;
    std::vector<uint8_t> file;
    media::RgbImage img;
    if (!ReadPictureFile(path, file) || !media::DecodeJpeg(file.data(), file.size(), img)) return 0;
    file.clear();

    int width = gScreenWidth > 0 ? gScreenWidth : 640;
    int height = gScreenHeight > 0 ? gScreenHeight : 480;
    uint8_t palette[768] = {};
    BuildPalette(palette);
    std::vector<uint8_t> pixels = Compose(img, width, height);

    // Start-up shows the splash before the game's display is started: show the window for it, in
    // the mode the game will use, so the picture is seen (the game's own start sets it again).
    winsys::SetDisplayMode(width, height, gLaunchInFullScreen != 0);
    winsys::StartDisplay();
    winsys::InstallWindowProc(CutsceneWindowProc);
    winsys::Present(pixels.data(), width, height, width, palette);
    gCutscenePlaying = 1;
    uint32_t start = winsys::TimeGetTime();
    uint32_t shown = start;
    while (gCutscenePlaying == 1) {
        const uint32_t now = winsys::TimeGetTime();
        if (now - start >= kCutsceneCapMs) {
            gCutscenePlaying = 0;
            break;
        }
        // The window takes its size or full-screen mode after the first frame; showing the picture
        // again puts it whole and centred into the window as it settles.
        if (now - shown >= kSplashRepresentMs) {
            winsys::Present(pixels.data(), width, height, width, palette);
            shown = now;
        }
        winsys::Sleep(5);
        winsys::PumpMessages();
    }
    ReleaseCutscene();
    return 1;
}

winsys::LResult CutsceneWindowProc(winsys::Hwnd window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == winsys::WM_KEYDOWN &&
        (wParam == winsys::VK_RETURN || wParam == winsys::VK_ESCAPE || wParam == winsys::VK_SPACE))
        StopCutscene();
    return winsys::DefWindowProc(window, message, wParam, lParam);
}

void StopCutscene() {
    gCutscenePlaying = 0;
}
