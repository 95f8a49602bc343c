// The program's own state that every layer reads: the game folder, the main window, the pointers
// and whether the media layer came up. The program sets them at start-up.
#pragma once

#include <cstdint>

#include "platform/winsys/winsys.h"

extern char gGameFolder[260];
extern bool gComInitialised;
extern winsys::Hwnd gMainWindow;
extern winsys::Cursor gPointers[3]; // arrow, gun sight, hourglass
// The game's window procedure, for screens that install their own for a while and give it back.
extern winsys::WndProc gGameWindowProc;
