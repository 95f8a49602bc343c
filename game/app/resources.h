// Game resources: what every screen takes for granted, loaded once at start-up (heap arena, shape
// cache runs, fonts and text colour maps, interface shapes, palette, remap tables, preferences,
// leader names and rank titles) and given back at teardown.
#pragma once

#include <cstdint>

#include "game/common/resources.h"

// Loads everything or ends the process with its exit code.
void LoadGameResources();
void ReleaseGameResources();
// The largest arena from 40,000,000 bytes down in steps of 100,000 to 4,000,000 that create
// accepts; its size, or 0 when none.
uint32_t CreateLargestArena(bool (*create)(uint32_t size));
// Switches the battle event recorder off, with its message, when the arena is below 7,500,000
// bytes or it is off already.
void DecideRecorder(uint32_t arenaBytes);
void ShowErrorBox(const char* title, const char* text);
// Ends the process, with the font code 3 (the first file it would miss) and a message naming the
// folder, when the current folder holds no "game data" folder; nothing is written before.
void CheckGameFolder();
#include "game/shell/process.h"
