// The program's spine: entry, game run, window procedure, heartbeat timer and the ways out.
#pragma once

#include <cstdint>

#include "game/common/appstate.h"
#include "platform/winsys/winsys.h"

extern int32_t gSystemLayerShutDown;
extern uintptr_t gHeartbeatTimer;

inline constexpr const char* kWindowTitle = "The Vask VaroZuvo's WinKFTRV";

int WinMain();
void RunGameSession();
winsys::LResult MainWindowProc(winsys::Hwnd window, uint32_t message, uintptr_t wParam, intptr_t lParam);
void StartHeartbeatTimer();
void StopTimers();
void TeardownGraphics();
void ShutdownSystemLayer();
void ExitFromSystemLayer();
void ShutdownApplication();
// Where MainWindowProc hands a channel's completion message; the sound channels' HandleSoundEvent
// unless a test puts its own recorder here.
extern int32_t (*gSoundEventHandler)(int32_t channel);
// The exit code of the process when the game run ended by an escaped exception, else 0.
int GameExitCode();
