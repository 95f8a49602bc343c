// Feeds arbitrary bytes to the font reader and the glyph calls.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gfx/font.h"
#include "platform/gfx/gfx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Window and pane are made on the first input and kept, so drawings pile up across runs.
    static gfx::Window* win = gfx::CreateWindow(64, 48);
    static gfx::Pane* pane = gfx::CreatePane(win, -5, 3, 60, 50);
    static uint8_t map[256];
    for (int i = 0; i < 256; ++i)
        map[i] = uint8_t(i);
    // An exact-size heap copy lets a sanitizer catch reads past the end.
    std::vector<uint8_t> file(data, data + size);
    gfx::FontValid(file.data(), file.size());
    gfx::FontLineHeight(file.data(), file.size());
    for (int ch = 0; ch < 256; ch += 7) {
        gfx::GlyphWidth(file.data(), file.size(), ch);
        // Positions run from -3 to 46 and -2 to 37, so some are negative.
        gfx::DrawGlyph(pane, ch % 50 - 3, ch % 40 - 2, file.data(), file.size(), ch, map);
    }
    return 0;
}
