// The program winKFTRV: the game, run in its game folder (the current directory).
#include "game/app/app.h"
#include "platform/winsys/winsys.h"

int main() {
    winsys::UseSdlBackend();
    WinMain();
    return GameExitCode();
}
