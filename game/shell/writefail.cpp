// The failure box of a write: the writer's own first line, then the file and the reason.
#include "game/shell/writefail.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/process.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"
#include "platform/gfx/gfx.h"
#include "platform/winsys/winsys.h"

namespace {

// The file as the player reads paths: with slashes, whatever separators the data path was built with.
std::string Shown(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

WriteFailureCatcher* gCatcher = nullptr;

} // namespace

WriteFailureCatcher::WriteFailureCatcher() : outer_(gCatcher) {
    gCatcher = this;
}
WriteFailureCatcher::~WriteFailureCatcher() {
    gCatcher = outer_;
}

WriteFailureTeller gWriteFailureTeller = nullptr;

void LogWriteFailure(const std::string& file, int error) {
    const char* reason = error ? std::strerror(error) : "the file could not be written";
    std::fprintf(stderr, "%s: cannot write \"%s\": %s\n", gProgramName, Shown(file).c_str(), reason);
}

void ReportWriteFailure(const std::string& file, int error, const char* consequence) {
    const char* reason = error ? std::strerror(error) : "the file could not be written";
    if (gCatcher) {
        if (!gCatcher->failed) {
            gCatcher->failed = true;
            gCatcher->path = file;
            gCatcher->error = error;
        }
        return;
    }
    LogWriteFailure(file, error);
    if (gWriteFailureTeller) {
        gWriteFailureTeller(file, error, consequence);
        return;
    }
    const std::string path = Shown(file);
    if (!gScreenBuffer) return; // no screen: standard error is all there is
    int32_t ox = 0, oy = 0;
    GetCentringOffset(ox, oy);
    const bool told = consequence && consequence[0];
    const int x0 = ox + 60, y0 = oy + 196, w = 520, h = told ? 70 : 54;
    // What the box covers comes back when it closes, so the screen below needs no redraw.
    uint8_t* screen = gfx::WindowPixels(gScreenBuffer);
    const int sw = gfx::WindowWidth(gScreenBuffer), sh = gfx::WindowHeight(gScreenBuffer);
    const int cw = std::max(0, std::min(w, sw - x0)), ch = std::max(0, std::min(h, sh - y0));
    std::vector<uint8_t> under(size_t(cw) * size_t(ch));
    for (int y = 0; y < ch && x0 >= 0 && y0 >= 0; ++y)
        std::memcpy(under.data() + size_t(y) * size_t(cw), screen + size_t(y0 + y) * size_t(sw) + size_t(x0),
                    size_t(cw));
    const int pane = OpenTempPane(x0, y0, x0 + w, y0 + h);
    if (pane < 0) return;
    // The dark ground of prompts, which every light ink reads on.
    FramePane(pane, 12, 14);
    const int16_t savedPane = gCurrentPane, savedBackground = gTextBackground;
    const uint8_t savedInk = gTextColourMaps[0][9];
    gCurrentPane = int16_t(pane);
    gTextBackground = -1;
    SetTextInk(13);
    PrintCentred(1, 4, 519, 18, "File save failed!.  Press any key to continue ...");
    PrintCentred(1, 20, 519, 34, "%.80s", path.c_str());
    PrintCentred(1, 36, 519, 50, "%.80s", reason);
    if (told) {
        SetTextInk(10);
        PrintCentred(1, 52, 519, 66, "%.80s", consequence);
    }
    gCurrentPane = savedPane;
    gTextBackground = savedBackground;
    SetTextInk(savedInk);
    PresentFrame();
    WaitForKeyOrClick();
    gKeyCode = 0;
    CloseTempPane(pane);
    for (int y = 0; y < ch && x0 >= 0 && y0 >= 0; ++y)
        std::memcpy(screen + size_t(y0 + y) * size_t(sw) + size_t(x0), under.data() + size_t(y) * size_t(cw),
                    size_t(cw));
    PresentFrame();
}
