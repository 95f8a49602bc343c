#include "game/common/appstate.h"

char gGameFolder[kGameFolderSize] = {};
bool gComInitialised = false;
winsys::Hwnd gMainWindow = nullptr;
winsys::Cursor gPointers[3] = {};
winsys::WndProc gGameWindowProc = nullptr;

bool SetGameFolder(const std::string& folder) {
    gGameFolder[0] = 0;
    if (folder.empty() || folder.size() > kLongestGameFolder || folder.find('\0') != std::string::npos)
        return false;
    folder.copy(gGameFolder, folder.size());
    gGameFolder[folder.size()] = 0;
    return true;
}

std::string GameFolderRefusal(const std::string& folder) {
    if (folder.empty()) return "The current folder cannot be read, so it cannot be the game folder.";
    return "The game folder's path is " + std::to_string(folder.size()) +
           " characters long; a game folder's path may have at most " + std::to_string(kLongestGameFolder) +
           ". Move the game folder higher up and start again from inside it:\n" + folder.substr(0, 200) +
           "...";
}
