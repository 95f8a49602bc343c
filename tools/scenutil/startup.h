// The scenario utility's start: the game's own start-up of its data, run without a display, in the
// game folder the program was started in. The utility loads and saves scenarios through the game's
// tables and files, so it starts them exactly as the game does.
#pragma once

#include <string>

namespace scenutil {

// The application title; the boxes that have no caption of their own carry it.
inline constexpr const char* kAppTitle = "WinKFTRV Missionwright";

// The application's message box with the text alone, OK; and the one with OK and Cancel (true for OK).
void Tell(const std::string& text);
bool Ask(const std::string& text);

// The game folder: the current folder at start, where the game's data code finds every file.
extern std::string gameFolder;

// A path of the game folder, matched without regard to case.
std::string InGameFolder(const std::string& relative);

// Runs the game's data start-up (heap, shape cache, fonts, pictures, colour cycles, settings, the
// logs, the PBEM security store, preferences, leader names and ranks) on the window layer's
// headless back end, with the utility's older unit and building rules. A missing resource ends the
// process with the game's message and exit code, shown in a box before any window appears. Runs
// once in a process; later calls do nothing.
void StartGameData();

} // namespace scenutil
