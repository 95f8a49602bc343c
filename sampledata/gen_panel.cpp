// What the control panel opens besides the settings: its four tab pictures (pale map paper with a
// hex grid, one tint per tab, so the controls stay readable on them), the game guide page, and the
// default OOB set it restores, a copy of the sample nations' OOB files.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/media/media.h"
#include "sampledata/generator.h"

namespace {

constexpr int kWidth = 556, kHeight = 370;

struct Tint {
    const char* file;
    int r, g, b;
};

void WritePicture(const sample::Context& ctx, const Tint& t) {
    media::RgbImage img;
    img.width = kWidth;
    img.height = kHeight;
    img.rgb.resize(size_t(kWidth) * kHeight * 3);
    // Hexes 24 pixels across, odd rows shifted by half a hex, drawn as faint edges.
    constexpr double kSize = 14.0;
    const double rowStep = kSize * 1.5, colStep = kSize * std::sqrt(3.0);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            double best = 1e9, second = 1e9;
            const int row0 = int(y / rowStep);
            for (int row = row0 - 1; row <= row0 + 1; ++row) {
                const double shift = (row & 1) ? colStep / 2 : 0;
                const int col0 = int((x - shift) / colStep);
                for (int col = col0 - 1; col <= col0 + 1; ++col) {
                    const double cx = col * colStep + shift, cy = row * rowStep;
                    const double d = std::hypot(x - cx, y - cy);
                    if (d < best) {
                        second = best;
                        best = d;
                    } else if (d < second) {
                        second = d;
                    }
                }
            }
            const bool edge = second - best < 1.2;
            // Lighter towards the top left, as paper under a lamp.
            const double light = 1.0 - 0.10 * (double(x) / kWidth + double(y) / kHeight);
            const double k = (edge ? 0.86 : 1.0) * light;
            uint8_t* p = &img.rgb[(size_t(y) * kWidth + size_t(x)) * 3];
            p[0] = uint8_t(std::lround(t.r * k));
            p[1] = uint8_t(std::lround(t.g * k));
            p[2] = uint8_t(std::lround(t.b * k));
        }
    }
    std::vector<uint8_t> jpeg;
    if (!media::EncodeJpeg(img, 85, jpeg)) throw std::runtime_error(std::string("cannot encode ") + t.file);
    ctx.Write(std::string("game data/pictures/interface/") + t.file, jpeg);
}

void WritePanelFiles(const sample::Context& ctx) {
    for (const Tint& t : {Tint{"MCPPic.jpg", 236, 228, 204}, Tint{"MCPPic1.jpg", 224, 230, 210},
                          Tint{"MCPPic3.jpg", 230, 224, 214}, Tint{"MCPPic2.jpg", 220, 226, 230}})
        WritePicture(ctx, t);
    ctx.WriteText("game notes/kftrvguide.htm",
                  "<html><head><title>WinKFTRV Game Guide</title></head><body>\r\n"
                  "<h1>WinKFTRV Game Guide</h1>\r\n"
                  "<p>Start a battle from the opening menu with BATTLE: choose the nations, the date and the "
                  "map, buy your forces, deploy them and give your orders turn by turn.</p>\r\n"
                  "<p>The control panel sets the screen size, the window mode and the default battle "
                  "pairing and date before the game starts.</p>\r\n"
                  "</body></html>\r\n");
    // The default set: every OOB file the sample nations have.
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path oobs = ctx.Path("game data/oobs");
    const fs::path set = ctx.Path("game data/oobs/default oobs");
    fs::create_directories(set, ec);
    for (fs::directory_iterator it(oobs, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!it->is_regular_file() || name.rfind("obat", 0) != 0) continue;
        fs::copy_file(it->path(), set / name, fs::copy_options::overwrite_existing, ec);
        if (ec) throw std::runtime_error("cannot copy " + name + " into the default OOB set");
    }
}

} // namespace

// After the OOB files.
SAMPLE_STEP(panel, 45, WritePanelFiles);
