// Ending the process from deep inside a load: the program installs its window-layer shutdown as a
// hook, so code below it can end the run without calling up into it.
#pragma once

// The program's name in what it tells on standard error and in its start-up messages: the game's
// unless a program that runs on the game's code puts its own here.
inline constexpr const char* kGameProgramName = "winKFTRV";
extern const char* gProgramName;

// Called before the process ends; the program sets it to its system-layer shutdown.
extern void (*gShutdownHook)();

// Runs the shutdown hook and ends the process with the code.
[[noreturn]] void EndProcessWithCode(int code);
