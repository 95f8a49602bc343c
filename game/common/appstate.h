// The program's own state that every layer reads: the game folder, the main window, the pointers
// and whether the media layer came up. The program sets them at start-up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/winsys/files.h"
#include "platform/winsys/winsys.h"

// Every settings, sound and preferences path is built on the game folder, so it is kept whole: room
// for the longest path the system opens, with its terminating zero.
inline constexpr size_t kGameFolderSize = winsys::kLongestFolderPath + 1;
extern char gGameFolder[kGameFolderSize];
// Takes the folder whole as gGameFolder. False, with gGameFolder left empty, when the folder is
// unknown (empty) or too long for the game's files: nothing is ever built on a cut path.
bool SetGameFolder(const std::string& folder);
// What a program tells when SetGameFolder refused its folder.
std::string GameFolderRefusal(const std::string& folder);
extern bool gComInitialised;
extern winsys::Hwnd gMainWindow;
extern winsys::Cursor gPointers[3]; // arrow, gun sight, hourglass
// The game's window procedure, for screens that install their own for a while and give it back.
extern winsys::WndProc gGameWindowProc;
