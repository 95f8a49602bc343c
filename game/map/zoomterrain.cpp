#include "game/map/zoomterrain.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "game/common/resources.h"
#include "game/map/mapview.h"
#include "game/map/viewstate.h"
#include "game/shell/datapaths.h"
#include "game/shell/heap.h"
#include "game/shell/layout.h"
#include "game/shell/process.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/settings.h"
#include "game/shell/shapecache.h"
#include "game/shell/text.h"
#include "game/shell/writefail.h"
#include "platform/gfx/gfx.h"
#include "platform/gfx/shape.h"
#include "platform/winsys/files.h"
#include "platform/winsys/winsys.h"

namespace {

// A set that the cache holds is drawn from without further checks, so each one is checked once
// here; a malformed one is dropped.
bool KeepIfValid(void*& cell) {
    if (!cell) return false;
    if (IsValidShapeImage(cell, ImageSize(cell))) return true;
    FreeBlock(cell);
    cell = nullptr;
    return false;
}

void ShowBuildProgress(int frame, const char* mark) {
    if (frame % 16 == 0) {
        PrintAtCursor("%s", mark);
        RefreshScreenForPane(3);
    }
    // The pause keeps the screen alive while a set is built; it is feel, not work, so it is
    // skipped with the display delays.
    if (gDisplayDelays) {
        PresentFrame();
        Delay(50);
    }
}

// Scales frame `frame` of a full-size set to the zoom's factor (nearest pixel, from the top-left
// corner, so a scaled tile lands where the drawing puts it) and codes it as an image record.
// The scratch block holds the decoded full-size frame.
std::vector<uint8_t> ScaleFrame(const uint8_t* set, size_t setSize, int frame, int32_t factor, int16_t area,
                                std::vector<uint8_t>& pixels, int& outWidth, int& outHeight) {
    gfx::ShapeFrame f;
    int w = 0, h = 0;
    bool located = gfx::LocateShapeFrame(set, setSize, frame, f);
    if (located) {
        w = f.width;
        h = f.height;
    }
    int sw = std::clamp(int((int64_t(w) * factor) >> 16), 0, int(area));
    int sh = std::clamp(int((int64_t(h) * factor) >> 16), 0, int(area));
    outWidth = std::max(sw, 1);
    outHeight = std::max(sh, 1);
    pixels.assign(size_t(outWidth) * size_t(outHeight), gfx::kShapeTransparent);
    if (located && w > 0 && h > 0 && sw > 0 && sh > 0) {
        void* scratch = AllocBlock(uint32_t(w) * uint32_t(h));
        if (!scratch) {
            std::printf("\nCan't create shape tranbuf\n");
            std::fflush(stdout);
            EndProcessWithCode(kExitNoScalingBuffer);
        }
        auto* src = static_cast<uint8_t*>(scratch);
        std::memset(src, gfx::kShapeTransparent, size_t(w) * size_t(h));
        gfx::DecodeShapeFrame(f, src, size_t(w));
        std::vector<int> column(static_cast<size_t>(sw));
        for (int x = 0; x < sw; ++x)
            column[size_t(x)] = std::min(w - 1, int((int64_t(x) << 16) / factor));
        for (int y = 0; y < sh; ++y) {
            const uint8_t* row = src + size_t(std::min(h - 1, int((int64_t(y) << 16) / factor))) * size_t(w);
            uint8_t* out = pixels.data() + size_t(y) * size_t(sw);
            for (int x = 0; x < sw; ++x)
                out[x] = row[column[size_t(x)]];
        }
        FreeBlock(scratch);
    }
    return gfx::EncodeShapeImage(pixels.data(), outWidth, outHeight, size_t(outWidth));
}

// Shows the scaled tile in the top-left corner of the screen while a set is built.
void ShowScaledTile(const std::vector<uint8_t>& pixels, int width, int height, int16_t area, bool clear) {
    if (!gScreenBuffer) return;
    uint8_t* screen = gfx::WindowPixels(gScreenBuffer);
    const int sw = gfx::WindowWidth(gScreenBuffer), sh = gfx::WindowHeight(gScreenBuffer);
    const int side = std::min<int>(area, std::min(sw, sh));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            uint8_t v = clear ? 0 : 255;
            if (!clear && x < width && y < height) v = pixels[size_t(y) * size_t(width) + size_t(x)];
            screen[size_t(y) * size_t(sw) + size_t(x)] = v;
        }
}

} // namespace

int16_t BuildZoomTerrainShapes(int16_t set) {
    if (set < 0 || set >= kTerrainRunSlots) return 0;
    const int z = (gZoom >= 0 && gZoom < kTerrainZoomLevels) ? gZoom : kFullSizeZoom;
    void*& cell = gTerrainRunTable[z][set];
    if (cell) return 1;
    if (gTerrainRun[z] >= 0 && AdhLoad(uint32_t(gTerrainRun[z]), uint32_t(set)) && KeepIfValid(cell))
        return 1;

    void*& source = gTerrainRunTable[kFullSizeZoom][set];
    if (gTerrainRun[kFullSizeZoom] < 0 || !AdhLoad(uint32_t(gTerrainRun[kFullSizeZoom]), uint32_t(set)) ||
        !KeepIfValid(source))
        return 0;
    gCurrentTerrainSet = source;
    const uint8_t* full = static_cast<const uint8_t*>(source);
    const size_t fullSize = ImageSize(full);

    const uint32_t zBase = uint32_t(gTerrainRun[z]), fBase = uint32_t(gTerrainRun[kFullSizeZoom]);
    AdhLock(zBase, uint32_t(set));
    AdhLock(fBase, uint32_t(set));
    const int16_t area = kZoomTileSize[z];
    gCurrentPane = 3;
    if (gPanes[3]) gfx::FillPane(gPanes[3], 0);
    RefreshScreenForPane(3);
    SetTextCursor(0, 0);

    // Sizing: each frame is scaled and coded once, and kept for the packing below.
    const int frames = gfx::ShapeFrameCount(full, fullSize);
    std::vector<std::vector<uint8_t>> records(size_t(std::max(frames, 0)));
    std::vector<uint8_t> pixels;
    uint64_t total = 0;
    for (int f = 0; f < frames; ++f) {
        int sw = 0, sh = 0;
        records[size_t(f)] = ScaleFrame(full, fullSize, f, gZoomScale, area, pixels, sw, sh);
        total += records[size_t(f)].size();
        ShowScaledTile(pixels, sw, sh, area, false);
        ShowBuildProgress(f, ">");
    }

    const uint64_t headerSize = 8 + 8 * uint64_t(frames);
    void* header = headerSize + total <= 0x7FFFFFFF ? AllocBlock(uint32_t(headerSize)) : nullptr;
    void* block = header ? AllocBlock(uint32_t(headerSize + total)) : nullptr;
    if (!block) {
        if (header) FreeBlock(header);
        SetMapZoom(-1);
        AdhUnlock(zBase, uint32_t(set));
        AdhUnlock(fBase, uint32_t(set));
        return 1;
    }
    auto* h = static_cast<uint8_t*>(header);
    std::memcpy(h, "01.1", 4);
    const uint32_t count = uint32_t(frames);
    std::memcpy(h + 4, &count, 4);

    auto* out = static_cast<uint8_t*>(block);
    std::memcpy(out, h, 8);
    uint32_t offset = uint32_t(headerSize);
    for (int f = 0; f < frames; ++f) {
        const uint32_t zero = 0;
        std::memcpy(out + 8 + 8 * size_t(f), &zero, 4);
        std::memcpy(out + 12 + 8 * size_t(f), &offset, 4);
        const std::vector<uint8_t>& r = records[size_t(f)];
        std::memcpy(out + offset, r.data(), r.size());
        offset += uint32_t(r.size());
        ShowBuildProgress(f, ".");
    }
    FreeBlock(header);
    cell = block;

    char path[64];
    std::snprintf(path, sizeof path, "Game Data\\Graphics\\TER%2.2dz%d.shp", int(set), z);
    if (!winsys::WriteFileAtomic(winsys::ResolvePath(path), out, offset)) {
        // The set just built is drawn all the same: its file only spares building it again. The
        // first failure of a run is told, the others only on standard error.
        static bool told = false;
        const int error = errno;
        if (told) {
            LogWriteFailure(path, error);
        } else {
            told = true;
            ReportWriteFailure(path, error);
        }
    }

    AdhUnlock(zBase, uint32_t(set));
    AdhUnlock(fBase, uint32_t(set));
    ShowScaledTile(pixels, 0, 0, area, true);
    return 1;
}

void PrebuildAllZoomTerrain() {
    if (!gBuildAllTerrain) return;
    static constexpr int16_t kLevels[] = {0, 1, 2, 3, 5};
    for (int16_t level : kLevels) {
        SetMapZoom(level);
        for (int16_t set = 0; set < kTerrainRunSlots; ++set)
            BuildZoomTerrainShapes(set);
    }
    SetMapZoom(5);
}
