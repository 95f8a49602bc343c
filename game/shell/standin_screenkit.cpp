// Stand-in until the screen kit lands: the least the start-up spine and the waits call.
#include "game/shell/layout.h"
#include "game/shell/standins.h"
#include "platform/winsys/winsys.h"

void (*gFrameHook)(int pane) = nullptr;

int MenuPoll(bool) { return -1; }

void RefreshScreen() {
    winsys::PumpMessages();
    PresentFrame();
}

void AdhShutdown() {}
void SetHelpLineArea(int, int, int, int) {}
void StopPaletteCycleTimer() {}
