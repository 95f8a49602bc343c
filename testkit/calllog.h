// The log of the test doubles that tests put in place of screens and drivers (the game's hooks):
// each double appends its call, so a test sees what a screen dispatched.
#pragma once

#include <string>

// Every logged call appends "Name(args) " here.
extern std::string gStandInCalls;

// Called after each logged call when set: a test plays the part of the screen it replaced (ends
// the battle, cancels a purchase, ...).
extern void (*gStandInHook)(const char* name, int a);

// Appends "name " or "name(a) " to gStandInCalls.
void StandInLog(const char* name, int a = -32768);
