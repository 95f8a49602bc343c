// The start-up steps the game and the map editor share: the display's sinks, the pointers from their
// files, the screen's size and buffers, and the program's main window.
#pragma once

#include "platform/winsys/winsys.h"

// The graphics library hands finished frames and mode changes to the window layer.
void ConnectDisplay();
// The arrow, gun sight and hourglass from the interface folder's files; a missing file leaves its
// pointer empty.
void LoadPointerFiles();
// The base size from the width setting, the screen sizes from it, the program's own fitting of the
// window (apply), then the graphics buffers.
void SizeScreen(void (*apply)());
// The main window of the started window layer, with the game folder's icon; null when it cannot be
// created.
winsys::Hwnd CreateProgramWindow(const char* title, winsys::WndProc windowProc);
