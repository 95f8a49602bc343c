// Feeds arbitrary bytes to the ILBM and PBM picture readers.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gfx/gfx.h"
#include "platform/gfx/ilbm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static gfx::Window* win = gfx::CreateWindow(64, 48);
    static gfx::Pane* pane = gfx::CreatePane(win, -5, 3, 60, 50);
    std::vector<uint8_t> file(data, data + size);
    uint8_t pal[768];
    gfx::IlbmPalette(file.data(), file.size(), pal);
    int w, h;
    gfx::IlbmSize(file.data(), file.size(), w, h);
    gfx::IlbmDecode(file.data(), file.size(), pane, -7, 4);
    // The picture browser's strict reader, and the shared unpacker by both rules.
    gfx::StrictIlbm strict;
    if (gfx::DecodeIlbmStrict(file.data(), file.size(), strict) == gfx::StrictIlbmError::None &&
        strict.pixels.size() != size_t(strict.width) * size_t(strict.height))
        __builtin_trap();
    std::vector<uint8_t> out(size % 300);
    gfx::UnpackByteRun1(file.data(), file.size(), out.data(), out.size(), size & 1);
    return 0;
}
