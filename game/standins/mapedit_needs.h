// What the map editor screen and its tools need of subsystems not built yet: the fire code's blast
// on a hex, the battle setup's region names, and the map generator screen with its free-label
// search. Each stands in until its owner lands; the generator screen's two are weak, so the real
// ones take over as soon as they are linked.
#pragma once

#include <cstdint>

// Fire code: the full effect of an explosion on the hex (the stand-in does nothing).
void ApplyBlastToHex(int16_t x, int16_t y, int16_t blast, int16_t show);
// Battle setup: names by map region code 0..250; codes 251..349 have none.
inline constexpr int kRegionNameCount = 251;
extern const char* gRegionNames[kRegionNameCount];
// Map generator screen: the first free label 1..99 of gMapText, -1 when all are in use.
int16_t FindFreeMapLabel();
// Map generator screen: runs the MAP GENERATOR screen until it is left (the stand-in returns).
void MapGeneratorScreen();
