// The program winKFTRV: the game, run in its game folder (the current directory).
#include "game/shell/app.h"

int main() {
    WinMain();
    return GameExitCode();
}
