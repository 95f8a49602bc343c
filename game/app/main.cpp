// The program winKFTRV: the game, run in its game folder (the current directory).
#include "game/app/app.h"
#include "platform/media/media.h"
#include "platform/winsys/timing.h"
#include "platform/winsys/winsys.h"

int main() {
    winsys::UseSdlBackend();
    media::UseSdlMixer();
    WinMain();
    winsys::timing::End("leaving the program");
    return GameExitCode();
}
