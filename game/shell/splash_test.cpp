/*
 * Checks the splash player from end to end on a scripted window layer. Pictures are encoded to
 * JPEG in a scratch folder, PlayCutscene shows them, and the frames it presented are read back
 * through their palette. Keys and delays are scripted before the call, because PlayCutscene
 * returns only when its wait is over. Its loop sleeps on the virtual clock, so even the ten-second
 * cap can be tested without real waiting.
 */
#include "game/shell/splash.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include <unistd.h>

#include "game/common/appstate.h"
#include "game/shell/layout.h"
#include "platform/media/media.h"
#include "platform/winsys/scripted.h"
#include "platform/winsys/winsys.h"
#include "testkit/scratch.h"
#include "testkit/testkit.h"

namespace {

namespace fs = std::filesystem;

// Left half red, right half blue.
media::RgbImage TwoColours(int width, int height) {
    media::RgbImage img;
    img.width = width;
    img.height = height;
    img.rgb.resize(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &img.rgb[(y * width + x) * 3];
            // Strong colours keep clear of the player's grey ramp, which takes pixels whose
            // channels differ by less than 8. After dithering, 220 becomes 204 or 255 and 10
            // becomes 0 or 51, hence the limits of 150 and 80 in the tests.
            p[0] = x < width / 2 ? 220 : 10;
            p[1] = 20;
            p[2] = x < width / 2 ? 10 : 220;
        }
    return img;
}

// The window class gets no procedure of its own, since PlayCutscene installs the one that reads
// the stop keys.
class Splash : public ::testing::Test {
  protected:
    void SetUp() override {
        old = fs::current_path();
        dir = testkit::NewScratchFolder("splash_test");
        fs::current_path(dir);
        fs::create_directories(dir / "game data" / "pictures" / "interface");
        winsys::scripted::Reset();
        winsys::SelectBackend(winsys::Backend::Scripted);
        ASSERT_TRUE(winsys::StartLayer("splash test", [] { std::abort(); }));
        winsys::WindowClass cls;
        cls.className = "splash test";
        gMainWindow = winsys::CreateMainWindow(cls);
        gComInitialised = true;
        // The size the player composes for; a test may change it before it calls Play.
        gScreenWidth = 640;
        gScreenHeight = 480;
    }
    void TearDown() override {
        winsys::ShutdownLayer();
        fs::current_path(old);
        testkit::RemoveScratchFolder(dir);
    }
    // Replaces the one file that kPath names, so the next Play sees the new bytes.
    void WriteFile(const std::vector<uint8_t>& bytes) {
        std::ofstream(dir / "game data" / "pictures" / "interface" / "splash.jpg", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<uint8_t> Jpeg(int width, int height) {
        std::vector<uint8_t> file;
        EXPECT_TRUE(media::EncodeJpeg(TwoColours(width, height), 90, file));
        return file;
    }
    // Plays and reports how long it took on the virtual clock.
    uint32_t Play(int& result) {
        uint32_t start = winsys::scripted::Now();
        result = PlayCutscene(kPath);
        return winsys::scripted::Now() - start;
    }
    // Looks the pixel's palette index up in the frame's own palette and returns three bytes, red,
    // green and blue. The pointer is good only while the frame lives.
    static const uint8_t* Rgb(const winsys::scripted::Frame& f, int x, int y) {
        return &f.palette[3 * f.pixels[static_cast<size_t>(y) * f.width + x]];
    }
    static constexpr const char* kPath = "game data\\pictures\\interface\\splash.jpg";
    fs::path dir, old;
};

TEST_F(Splash, MissingOrCorruptPictureShowsNothing) {
    // Starts at -1 so that a 0 can only come from PlayCutscene.
    int result = -1;
    Play(result);
    EXPECT_EQ(result, 0);

    std::vector<uint8_t> good = Jpeg(64, 48);
    // The empty file is refused for its size before decoding; the others are read and must fail in
    // the decoder.
    std::vector<std::vector<uint8_t>> bad = {
        {},
        std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2),
        [&] {
            auto b = good;
            // The first two bytes, the JPEG start marker, stay, so the file still opens like a
            // picture but has no usable headers.
            std::fill(b.begin() + 2, b.begin() + 120, 0x33);
            return b;
        }(),
        std::vector<uint8_t>(300, 0xFF),
    };
    for (const auto& b : bad) {
        WriteFile(b);
        Play(result);
        EXPECT_EQ(result, 0);
    }
    // Decoding comes before the display is touched, so a failure leaves no frame at all.
    EXPECT_TRUE(winsys::scripted::Frames().empty());

    // A picture that would decode, so that only the missing media layer can explain the 0.
    WriteFile(good);
    gComInitialised = false;
    Play(result);
    EXPECT_EQ(result, 0) << "no media layer";
    EXPECT_TRUE(winsys::scripted::Frames().empty());
}

TEST_F(Splash, PictureFillsTheScreenUntilAStopKey) {
    WriteFile(Jpeg(320, 240));
    for (int key : {winsys::VK_ESCAPE, winsys::VK_RETURN, winsys::VK_SPACE}) {
        // Drops the frames of the previous key, so the count below belongs to this round.
        winsys::scripted::TakeFrames();
        // The key falls due 300 ms into the wait. The upper limit of 400 leaves room for the
        // loop's 5 ms steps.
        winsys::scripted::Wait(300);
        winsys::scripted::Key(key);
        int result = 0;
        uint32_t took = Play(result);
        EXPECT_EQ(result, 1);
        EXPECT_GE(took, 300u) << key;
        EXPECT_LT(took, 400u) << key;
        EXPECT_EQ(gCutscenePlaying, 0);
        ASSERT_GE(winsys::scripted::Frames().size(), 1u);
    }
    EXPECT_EQ(winsys::scripted::DisplayWidth(), 640) << "the window is shown for the splash";
    const winsys::scripted::Frame& f = winsys::scripted::Frames().back();
    ASSERT_EQ(f.width, 640);
    ASSERT_EQ(f.height, 480);
    // The 320 by 240 picture is doubled, so its colours meet at column 320, with 100 and 540 well
    // inside either half.
    const uint8_t* left = Rgb(f, 100, 240);
    const uint8_t* right = Rgb(f, 540, 240);
    EXPECT_GT(left[0], 150);
    EXPECT_LT(left[2], 80);
    EXPECT_GT(right[2], 150);
    EXPECT_LT(right[0], 80);
}

TEST_F(Splash, OnALargerScreenThePictureFillsItAndIsShownAgainWhileTheWindowSettles) {
    gScreenWidth = 800;
    gScreenHeight = 600;
    WriteFile(Jpeg(640, 480));
    winsys::scripted::Wait(300);
    winsys::scripted::Key(winsys::VK_SPACE);
    int result = 0;
    Play(result);
    ASSERT_EQ(result, 1);
    EXPECT_FALSE(testkit::SaveLastFrame("splash_800x600").empty());
    const std::vector<winsys::scripted::Frame> frames = winsys::scripted::TakeFrames();
    // One frame at the start and about one for each 50 ms of the 300 ms wait; four leaves some
    // slack.
    ASSERT_GE(frames.size(), 4u) << "the picture again every 50 ms";
    for (const winsys::scripted::Frame& f : frames) {
        ASSERT_EQ(f.width, 800);
        ASSERT_EQ(f.height, 600);
        // The picture is composed once and the same pixels are presented each time.
        EXPECT_EQ(f.pixels, frames[0].pixels);
    }
    // The 4:3 picture scaled to the whole 800 by 600 screen: red left of the middle, blue right of
    // it, from the top row to the bottom row.
    const winsys::scripted::Frame& f = frames.back();
    // The colours meet at column 400, so 397 and 403 test the middle closely, and the outer rows
    // and columns show that there is no border.
    for (int y : {0, 300, 599}) {
        EXPECT_GT(Rgb(f, 2, y)[0], 150) << y;
        EXPECT_GT(Rgb(f, 397, y)[0], 150) << y;
        EXPECT_GT(Rgb(f, 403, y)[2], 150) << y;
        EXPECT_GT(Rgb(f, 797, y)[2], 150) << y;
    }

    // A wide picture keeps its shape: bands above and below, centred.
    WriteFile(Jpeg(800, 300));
    winsys::scripted::Wait(100);
    winsys::scripted::Key(winsys::VK_SPACE);
    Play(result);
    const winsys::scripted::Frame& w = *winsys::scripted::LastFrame();
    // 800 by 300 needs no scaling and starts at row (600 - 300) / 2 = 150, so row 100 lies in the
    // upper band and row 460 in the lower.
    const uint8_t* band = Rgb(w, 400, 100);
    EXPECT_EQ(band[0] + band[1] + band[2], 0);
    EXPECT_GT(Rgb(w, 10, 160)[0], 150) << "the picture's first rows, 150 down";
    EXPECT_GT(Rgb(w, 790, 449)[2], 150) << "and its last, 450 down";
    EXPECT_EQ(Rgb(w, 400, 460)[0] + Rgb(w, 400, 460)[2], 0);
    EXPECT_FALSE(testkit::SaveLastFrame("splash_800x600_wide").empty());
}

TEST_F(Splash, OtherKeysWaitForTheTimeCap) {
    WriteFile(Jpeg(320, 120)); // wide: shown with black bands above and below
    winsys::scripted::Wait(100);
    // Neither key is Enter, Escape or Space, so the window procedure passes them on and the wait
    // continues.
    winsys::scripted::Key('A');
    winsys::scripted::Key(winsys::VK_F1);
    int result = 0;
    uint32_t took = Play(result);
    EXPECT_EQ(result, 1);
    EXPECT_GE(took, kCutsceneCapMs);
    // The loop tests the cap on every 5 ms pass, so it may overrun only slightly.
    EXPECT_LT(took, kCutsceneCapMs + 50);
    ASSERT_FALSE(winsys::scripted::Frames().empty());
    const winsys::scripted::Frame& f = winsys::scripted::Frames().back();
    // Scaled to 640 by 240, the picture covers rows 120 to 359: row 10 is in the band, row 240 in
    // the picture.
    const uint8_t* top = Rgb(f, 320, 10);
    EXPECT_EQ(top[0] + top[1] + top[2], 0);
    EXPECT_GT(Rgb(f, 100, 240)[0], 150);
}

} // namespace
