/*
 * Checks the WAVE timing, the volume curve, silent playback and the JPEG codec against inputs
 * built in memory. The sounds have a length known from their byte count; the timing test hands
 * them straight to the header walk, while the channel tests write them to a scratch folder and
 * play them on the scripted window layer. There the clock is run forward until the channel's timer
 * fires and the window procedure records the posted message. The media layer keeps channels and
 * play log in globals that outlive a test, so each channel test must clear them.
 */
#include "platform/media/media.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

#include "platform/winsys/scripted.h"
#include "platform/winsys/winsys.h"
#include "testkit/scratch.h"

namespace {

namespace fs = std::filesystem;

// A mono 8-bit WAVE of the given data bytes at 8000 Hz (so 8 bytes a millisecond).
std::vector<uint8_t> Wave(uint32_t dataBytes, uint32_t declaredData = 0xFFFFFFFF) {
    // WAVE fields are little-endian, so the low byte goes first whatever the host's byte order.
    auto u32 = [](std::vector<uint8_t>& v, uint32_t x) {
        for (int i = 0; i < 4; ++i)
            v.push_back(static_cast<uint8_t>(x >> (8 * i)));
    };
    auto u16 = [](std::vector<uint8_t>& v, uint16_t x) {
        v.push_back(static_cast<uint8_t>(x));
        v.push_back(static_cast<uint8_t>(x >> 8));
    };
    std::vector<uint8_t> v = {'R', 'I', 'F', 'F'};
    u32(v, 36 + dataBytes);
    v.insert(v.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(v, 16);
    u16(v, 1);    // PCM
    u16(v, 1);    // mono
    u32(v, 8000); // rate
    u32(v, 8000); // bytes a second
    u16(v, 1);    // block
    u16(v, 8);    // bits
    v.insert(v.end(), {'d', 'a', 't', 'a'});
    // The default 0xFFFFFFFF means "declare the true size"; another value makes the header
    // disagree with the bytes that follow.
    u32(v, declaredData == 0xFFFFFFFF ? dataBytes : declaredData);
    v.insert(v.end(), dataBytes, 128);
    return v;
}

TEST(WaveLength, ReadsTheDataChunkAndRefusesMalformedFiles) {
    std::vector<uint8_t> ok = Wave(800);
    // 800 bytes at 8000 bytes a second are 800 * 1000 / 8000 = 100 ms.
    EXPECT_EQ(media::WaveLengthMs(ok.data(), ok.size()), 100u);
    // A data chunk declared longer than the file plays what is there.
    std::vector<uint8_t> cut = Wave(400, 800);
    EXPECT_EQ(media::WaveLengthMs(cut.data(), cut.size()), 50u);
    // An odd-sized chunk before the format is padded to an even size.
    std::vector<uint8_t> padded = Wave(80);
    // The declared size 3 leaves out the pad byte. Inserted at offset 12, the chunk ends at 12 + 8
    // + 3 + 1 = 24, where the format chunk now starts; without the padding step the walk would
    // land one byte early.
    const uint8_t junk[] = {'J', 'U', 'N', 'K', 3, 0, 0, 0, 1, 2, 3, 0};
    padded.insert(padded.begin() + 12, std::begin(junk), std::end(junk));
    EXPECT_EQ(media::WaveLengthMs(padded.data(), padded.size()), 10u);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Offsets into the 44-byte header: format chunk at 12 with its body at 20, data chunk at 36,
    // samples from 44. Cutting at 28 thus leaves 8 of the 16 format bytes.
    std::vector<Case> bad = {
        {"empty", {}},
        {"header only", std::vector<uint8_t>(ok.begin(), ok.begin() + 12)},
        {"format cut short", std::vector<uint8_t>(ok.begin(), ok.begin() + 28)},
        {"not WAVE",
         [&] {
             auto b = ok;
             b[8] = 'X';
             return b;
         }()},
        {"zero byte rate and block",
         [&] {
             auto b = ok;
             // Bytes 28 to 31 are the byte rate and 32 to 33 the block size. Both are cleared
             // because a zero byte rate alone is rebuilt from rate times block size.
             std::fill(b.begin() + 28, b.begin() + 34, 0);
             return b;
         }()},
        {"format chunk size past the end",
         [&] {
             auto b = ok;
             // The size becomes 0x00FFFFFF. The 16 format bytes are still present and parse, so
             // the refusal comes from the step to the next chunk.
             b[16] = 0xFF;
             b[17] = 0xFF;
             b[18] = 0xFF;
             return b;
         }()},
        {"data before format",
         [&] {
             std::vector<uint8_t> b(ok.begin(), ok.begin() + 12);
             b.insert(b.end(), ok.begin() + 36, ok.end());
             b.insert(b.end(), ok.begin() + 12, ok.begin() + 36);
             return b;
         }()},
    };
    for (const Case& c : bad)
        EXPECT_EQ(media::WaveLengthMs(c.bytes.data(), c.bytes.size()), 0u) << c.what;
}

TEST(MixerVolume, HundredthsOfADecibelToLinear) {
    // For -900 the result is 128 * 10^(-900/2000) = 45.4, rounded to 45; -6000 gives 0.128 and
    // rounds to 0 before the cutoff at -10000 applies. Positive values clamp to full volume.
    const std::pair<int32_t, int> cases[] = {{0, 128},    {250, 128}, {-600, 64},  {-900, 45},
                                             {-2000, 13}, {-6000, 0}, {-10000, 0}, {-20000, 0}};
    for (auto [db, linear] : cases)
        EXPECT_EQ(media::MixerVolume(db), linear) << db;
}

// Runs channels on the scripted back end, which must be selected before media::Start because Start
// picks the silent path from it. The message list is static since the window procedure is a plain
// function with no fixture to reach.
class SilentChannels : public ::testing::Test {
  protected:
    static inline std::vector<std::pair<uint32_t, uintptr_t>> messages;
    static winsys::LResult Proc(winsys::Hwnd w, uint32_t m, uintptr_t wp, intptr_t lp) {
        if (m >= winsys::WM_USER) messages.push_back({m, wp});
        return winsys::DefWindowProc(w, m, wp, lp);
    }
    void SetUp() override {
        winsys::scripted::Reset();
        winsys::SelectBackend(winsys::Backend::Scripted);
        ASSERT_TRUE(winsys::StartLayer("media test", [] { std::abort(); }));
        winsys::WindowClass cls;
        cls.className = "media test";
        cls.windowProc = Proc;
        window = winsys::CreateMainWindow(cls);
        winsys::InstallWindowProc(Proc);
        messages.clear();
        ASSERT_TRUE(media::Start());
        ASSERT_TRUE(media::Silent());
        media::ClearPlayLog();
        dir = testkit::NewScratchFolder("media_test");
    }
    void TearDown() override {
        // Channels are stopped while the window layer still runs, because stopping one kills its
        // timer there; a channel left busy would refuse the next test's sound.
        for (int c = 0; c < media::kChannelCount; ++c)
            media::StopChannel(c);
        testkit::RemoveScratchFolder(dir);
        winsys::ShutdownLayer();
    }
    std::string File(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return (dir / name).string();
    }
    // Pumps the queue while the virtual clock runs for ms.
    void RunFor(uint32_t ms) {
        // Short steps let a due timer be served close to its time instead of only after the whole
        // wait.
        uint32_t end = winsys::scripted::Now() + ms;
        while (winsys::scripted::Now() < end) {
            winsys::Sleep(5);
            winsys::PumpMessages();
        }
    }
    winsys::Hwnd window = nullptr;
    fs::path dir;
};

TEST_F(SilentChannels, SoundEndsAfterItsLengthAsTheChannelsMessage) {
    std::string path = File("shot.wav", Wave(1600)); // 200 ms
    uint32_t start = winsys::scripted::Now();
    ASSERT_TRUE(media::PlayChannel(3, path, window, winsys::WM_USER + 13, -900));
    EXPECT_TRUE(media::ChannelBusy(3));
    EXPECT_FALSE(media::PlayChannel(3, path, window, winsys::WM_USER + 13, 0)) << "busy channel";

    RunFor(150);
    EXPECT_TRUE(messages.empty());
    int32_t code = 0;
    EXPECT_FALSE(media::TakeChannelEvent(3, code));
    // 150 + 100 ms passes the 200 ms length, so the timer has fired once and queued one event.
    RunFor(100);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].first, winsys::WM_USER + 13);
    EXPECT_GE(winsys::scripted::Now() - start, 200u);
    ASSERT_TRUE(media::TakeChannelEvent(3, code));
    EXPECT_EQ(code, media::kEventComplete);
    EXPECT_FALSE(media::TakeChannelEvent(3, code));
    EXPECT_TRUE(media::ChannelBusy(3)) << "the game frees the channel when it handles the message";
    media::StopChannel(3);
    EXPECT_FALSE(media::ChannelBusy(3));

    ASSERT_EQ(media::PlayLog().size(), 1u);
    EXPECT_EQ(media::PlayLog()[0].channel, 3);
    EXPECT_EQ(media::PlayLog()[0].volume, -900);
    EXPECT_EQ(media::PlayLog()[0].lengthMs, 200u);
    EXPECT_EQ(media::PlayLog()[0].path, path);
}

TEST_F(SilentChannels, StoppedSoundNeverReportsAndVolumeChangesAreLogged) {
    std::string path = File("engine.wav", Wave(800));
    ASSERT_TRUE(media::PlayChannel(0, path, window, winsys::WM_USER + 10, -1500));
    // With no mixer in use, the change shows only in the channel's log record, which the channel
    // finds by its stored index.
    media::SetChannelVolume(0, -450);
    EXPECT_EQ(media::PlayLog().back().volume, -450);
    media::StopChannel(0);
    // Three times the 100 ms length, so a timer that survived the stop would have fired by now.
    RunFor(300);
    EXPECT_TRUE(messages.empty());
    int32_t code = 0;
    EXPECT_FALSE(media::TakeChannelEvent(0, code));
}

TEST_F(SilentChannels, UnplayableRequestsLeaveTheChannelFree) {
    std::vector<uint8_t> broken = Wave(800);
    // 30 bytes keep the RIFF tag but cut the format short. The tag matters: a file without it
    // would be given a default length and accepted.
    broken.resize(30);
    std::string good = File("good.wav", Wave(80));
    std::string bad = File("bad.wav", broken);
    std::string empty = File("empty.wav", {});
    EXPECT_FALSE(media::PlayChannel(1, bad, window, winsys::WM_USER + 11, 0));
    EXPECT_FALSE(media::PlayChannel(1, empty, window, winsys::WM_USER + 11, 0));
    EXPECT_FALSE(media::PlayChannel(1, (dir / "missing.wav").string(), window, winsys::WM_USER + 11, 0));
    EXPECT_FALSE(media::PlayChannel(-1, good, window, winsys::WM_USER + 9, 0));
    EXPECT_FALSE(media::PlayChannel(media::kChannelCount, good, window, winsys::WM_USER + 31, 0));
    EXPECT_FALSE(media::ChannelBusy(1));
    // A record is written only once a sound has started, so refused requests leave none.
    EXPECT_TRUE(media::PlayLog().empty());
}

// A picture with a gradient and a block of solid colour, to check that decoding keeps the layout.
media::RgbImage TestPicture() {
    media::RgbImage img;
    img.width = 64;
    img.height = 40;
    img.rgb.resize(64 * 40 * 3);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = &img.rgb[(y * 64 + x) * 3];
            bool block = x >= 32 && y >= 20;
            // The gradients peak at 63 * 4 = 252 and 39 * 6 = 234, so neither wraps in a byte.
            p[0] = block ? 200 : static_cast<uint8_t>(x * 4);
            p[1] = block ? 30 : static_cast<uint8_t>(y * 6);
            p[2] = block ? 40 : 100;
        }
    return img;
}

TEST(Jpeg, RoundTripKeepsSizeAndColours) {
    std::vector<uint8_t> file;
    ASSERT_TRUE(media::EncodeJpeg(TestPicture(), 90, file));
    media::RgbImage back;
    ASSERT_TRUE(media::DecodeJpeg(file.data(), file.size(), back));
    ASSERT_EQ(back.width, 64);
    ASSERT_EQ(back.height, 40);
    // Pixel (48, 30) is the middle of the solid block, away from its edges, where lossy coding
    // disturbs colours least.
    const uint8_t* p = &back.rgb[(30 * 64 + 48) * 3];
    EXPECT_NEAR(p[0], 200, 12);
    EXPECT_NEAR(p[1], 30, 12);
    EXPECT_NEAR(p[2], 40, 12);
}

TEST(Jpeg, CorruptFilesAreRefusedWithoutEndingTheProcess) {
    std::vector<uint8_t> file;
    ASSERT_TRUE(media::EncodeJpeg(TestPicture(), 90, file));
    std::vector<std::vector<uint8_t>> bad = {
        {},
        {0xFF, 0xD8},
        std::vector<uint8_t>(file.begin(), file.begin() + file.size() / 2), // truncated stream
        std::vector<uint8_t>(file.begin(), file.begin() + 20),              // inside the headers
        [&] {
            auto b = file;
            // Keeps the two-byte start marker, so the data still opens like a JPEG and fails only
            // further in.
            std::fill(b.begin() + 2, b.begin() + 200, 0x5A);
            return b;
        }(),
        {'G', 'I', 'F', '8', '9', 'a', 0, 0},
    };
    for (size_t i = 0; i < bad.size(); ++i) {
        media::RgbImage img;
        EXPECT_FALSE(media::DecodeJpeg(bad[i].data(), bad[i].size(), img)) << i;
        // A refused file must also leave no partly decoded pixels behind.
        EXPECT_TRUE(img.rgb.empty()) << i;
    }
    media::RgbImage none;
    EXPECT_FALSE(media::EncodeJpeg(none, 90, file));
}

} // namespace
