#include "game/common/appstate.h"

char gGameFolder[260] = {};
bool gComInitialised = false;
winsys::Hwnd gMainWindow = nullptr;
winsys::Cursor gPointers[3] = {};
winsys::WndProc gGameWindowProc = nullptr;
