// The campaign utility's start of the game's data code: the own heap that the save-file code packs
// in and the preferences that a loaded campaign battle keeps, taken from the game folder that is the
// working folder. The utility draws nothing of the game, so fonts, shapes and the palette stay unloaded.
#pragma once

#include <string>

namespace camputil {

struct StartUpResult {
    int exitCode = 0; // 0 when the data code is ready, else the game's start-up exit code
    std::string text; // why it failed
};

// Checks the working folder for "game data", creates the heap (40,000,000 bytes, 100,000 smaller
// after each failure, down to 4,000,000) and reads the preferences file and writes it back.
StartUpResult StartGameData();
// Gives the heap back; nothing of the data code may be used afterwards.
void StopGameData();

} // namespace camputil
