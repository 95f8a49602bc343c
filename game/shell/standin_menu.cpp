// Stand-in until the opening menu lands: the cleared screen, shown until Escape or the close button.
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/standins.h"
#include "platform/winsys/winsys.h"

void OpeningMenu() {
    ClearScreen(0);
    gKeyCode = 0;
    for (;;) {
        winsys::PumpMessages();
        winsys::Sleep(5);
        if (gKeyCode == winsys::VK_ESCAPE) break;
        PresentFrame();
    }
    gKeyCode = 0;
}
