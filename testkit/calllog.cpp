/*
 * Appends each call to one shared string, then runs the hook, which therefore finds its own call
 * already logged.
 */
#include "testkit/calllog.h"

#include <cstdio>

std::string gStandInCalls;
void (*gStandInHook)(const char* name, int a) = nullptr;

void StandInLog(const char* name, int a) {
    // Text beyond 79 characters is cut, closing space included.
    char line[80];
    if (a == -32768)
        std::snprintf(line, sizeof line, "%s ", name);
    else
        std::snprintf(line, sizeof line, "%s(%d) ", name, a);
    gStandInCalls += line;
    if (gStandInHook) gStandInHook(name, a);
}
