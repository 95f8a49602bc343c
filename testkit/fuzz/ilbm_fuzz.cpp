// Feeds arbitrary bytes to the ILBM and PBM picture readers.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gfx/gfx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static gfx::Window* win = gfx::CreateWindow(64, 48);
    static gfx::Pane* pane = gfx::CreatePane(win, -5, 3, 60, 50);
    std::vector<uint8_t> file(data, data + size);
    uint8_t pal[768];
    gfx::IlbmPalette(file.data(), file.size(), pal);
    int w, h;
    gfx::IlbmSize(file.data(), file.size(), w, h);
    gfx::IlbmDecode(file.data(), file.size(), pane, -7, 4);
    return 0;
}
