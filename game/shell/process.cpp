/*
 * Flushes standard output, runs the shutdown hook if one is set, then exits.
 */
#include "game/shell/process.h"

#include <cstdio>
#include <cstdlib>

const char* gProgramName = kGameProgramName;
void (*gShutdownHook)() = nullptr;

[[noreturn]] void EndProcessWithCode(int code) {
    std::fflush(stdout);
    if (gShutdownHook) gShutdownHook();
    std::exit(code);
}
