/*
 * Keeps the program-wide start-up state and fills the game folder buffer, which holds either a
 * whole accepted path or an empty string.
 */
#include "game/common/appstate.h"

#include "platform/winsys/files.h"

char gGameFolder[kGameFolderSize] = {};
bool gComInitialised = false;
winsys::Hwnd gMainWindow = nullptr;
winsys::Cursor gPointers[3] = {};
winsys::WndProc gGameWindowProc = nullptr;

bool SetGameFolder(const std::string& folder) {
    // Emptied before the check, so a refused folder cannot leave an earlier one in use.
    gGameFolder[0] = 0;
    if (!winsys::IsUsableFolderPath(folder)) return false;
    // std::string::copy writes no terminating zero, so the next line adds it.
    folder.copy(gGameFolder, folder.size());
    gGameFolder[folder.size()] = 0;
    return true;
}

std::string GameFolderRefusal(const std::string& folder) {
    return winsys::FolderPathRefusal(folder);
}
