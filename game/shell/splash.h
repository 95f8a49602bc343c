// The splash player: one picture shown full screen until about ten seconds pass or the player
// presses Enter, Escape or Space.
#pragma once

#include <cstdint>

#include "platform/winsys/winsys.h"

inline constexpr uint32_t kCutsceneCapMs = 10000;

extern int32_t gCutscenePlaying; // 1 while the wait loop runs

// Shows the JPEG picture at path (relative to the game folder). 1 when it was shown, 0 when it
// could not be (no media, a missing or undecodable file); then nothing is drawn.
int PlayCutscene(const char* path);
winsys::LResult CutsceneWindowProc(winsys::Hwnd window, uint32_t message, uintptr_t wParam, intptr_t lParam);
void StopCutscene();
