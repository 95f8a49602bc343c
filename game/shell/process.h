// Ending the process from deep inside a load: the program installs its window-layer shutdown as a
// hook, so code below it can end the run without calling up into it.
#pragma once

// Called before the process ends; the program sets it to its system-layer shutdown.
extern void (*gShutdownHook)();

// Runs the shutdown hook and ends the process with the code.
[[noreturn]] void EndProcessWithCode(int code);
