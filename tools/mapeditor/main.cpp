// The program VaskMapEdit: the stand-alone map editor, run in its game folder (the current
// directory).
#include "platform/media/media.h"
#include "platform/winsys/winsys.h"
#include "tools/mapeditor/shell.h"

int main() {
    winsys::UseSdlBackend();
    media::UseSdlMixer();
    return mapeditor::WinMain();
}
