// The stand-ins' own log and notice, shared by every stand-in until the last one is gone.
#pragma once

#include <string>

// Every stand-in call appends "Name(args) " here, so a test sees what a screen dispatched.
extern std::string gStandInCalls;
// The notice the game-mode stand-ins show; false keeps them silent (tests of the callers).
extern bool gStandInNotices;

// Called after each logged stand-in call when set: a test plays the part of the screen stood in for
// (ends the battle, cancels a purchase, ...).
extern void (*gStandInHook)(const char* name, int a);

// Appends "name " or "name(a) " to gStandInCalls.
void StandInLog(const char* name, int a = -32768);
// Logs the call, then, with notices on, shows one line saying the mode is not here yet until a
// key, a click or two seconds.
void StandInNotice(const char* name, int a = -32768);
