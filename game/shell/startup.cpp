/*
 * Joins the graphics library, the game's settings and the window layer at start-up. Paths are
 * built from gGameFolder, so that must be set before the pointers are loaded or the window is
 * created. They use backslashes and pass through ResolvePath before the window layer gets them.
 */
#include "game/shell/startup.h"

#include <string>

#include "game/common/appstate.h"
#include "game/shell/layout.h"
#include "game/shell/settings.h"
#include "platform/gfx/gfx.h"
#include "platform/winsys/files.h"
#include "screensizes/screensizes.h"

void ConnectDisplay() {
    gfx::SetDisplaySink(
        [](const uint8_t* pixels, int width, int height, int pitch, const uint8_t palette[768]) {
            winsys::Present(pixels, width, height, pitch, palette);
        });
    gfx::SetDisplayModeSink(
        [](int width, int height, bool fullScreen) { winsys::SetDisplayMode(width, height, fullScreen); });
}

void LoadPointerFiles() {
    const std::string folder = std::string(gGameFolder) + "\\game data\\pictures\\interface\\";
    gPointers[1] = winsys::LoadCursorFromFile(winsys::ResolvePath(folder + "Gunsight.cur"));
    gPointers[0] = winsys::LoadCursorFromFile(winsys::ResolvePath(folder + "arrow.cur"));
    gPointers[2] = winsys::LoadCursorFromFile(winsys::ResolvePath(folder + "hourglass.cur"));
}

// The order matters: apply runs once setScreenSizes has worked from the width setting, and the
// buffers are made last, so a size that apply changes is settled before they exist.
void SizeScreen(void (*apply)()) {
    gBaseWidth = gScreenWidthSetting;
    gBaseHeight = 0;
    setScreenSizes(gBaseWidth, gBaseHeight, gScreenExtraX, gScreenExtraY);
    apply();
    CreateGraphicsBuffers();
}

winsys::Hwnd CreateProgramWindow(const char* title, winsys::WndProc windowProc) {
    winsys::WindowClass cls;
    cls.size = 48;
    cls.style = 0x203;
    cls.windowProc = windowProc;
    cls.iconPath =
        winsys::ResolvePath(std::string(gGameFolder) + "\\game data\\pictures\\interface\\small.ico");
    cls.className = title;
    return winsys::CreateMainWindow(cls);
}
