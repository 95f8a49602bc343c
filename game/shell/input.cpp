// Input state: positions and keys stored by the window procedure, button flags and the pending
// click recorded on every button press.
#include "game/shell/input.h"

#include "platform/winsys/winsys.h"

int32_t gMouseX = 0, gMouseY = 0;
KeyCodeStore gKeyCode;
int32_t gArrowRight = 0, gArrowLeft = 0, gArrowUp = 0, gArrowDown = 0;
uint8_t gLeftButton = 0, gRightButton = 0, gMiddleButton = 0;
int32_t gAnyButtonPressed = 0;
uint8_t gClickPending = 0;
int32_t gClickX = 0, gClickY = 0;

bool KeyStoreFree() {
    return gKeyCode.Free();
}

namespace {
// Every program that keeps its keys here takes them through the gate, from its first message on.
[[maybe_unused]] const bool gKeyGateInstalled = (winsys::SetKeyGate(KeyStoreFree), true);
} // namespace

void RecordMouseButtons(bool left, bool right, bool middle) {
    gLeftButton = 0;
    if (left) {
        gLeftButton = 1;
        gAnyButtonPressed = 1;
        // A second left press before the first is resolved keeps the first position.
        if (!gClickPending) {
            gClickX = gMouseX;
            gClickY = gMouseY;
            gClickPending = 1;
        }
    }
    gRightButton = right ? 1 : 0;
    gMiddleButton = middle ? 1 : 0;
    if (left || right || middle) gAnyButtonPressed = 1;
}

void ClearMouseButtons() {
    gLeftButton = 0;
    gRightButton = 0;
    gMiddleButton = 0;
}

bool StoreMouseMessage(uint32_t message, intptr_t lParam) {
    if (message != winsys::WM_MOUSEMOVE && message != winsys::WM_LBUTTONDOWN &&
        message != winsys::WM_RBUTTONDOWN && message != winsys::WM_MBUTTONDOWN)
        return false;
    gMouseX = int32_t(uintptr_t(lParam) & 0xFFFF);
    gMouseY = int32_t((uintptr_t(lParam) >> 16) & 0xFFFF);
    if (message != winsys::WM_MOUSEMOVE)
        RecordMouseButtons(message == winsys::WM_LBUTTONDOWN, message == winsys::WM_RBUTTONDOWN,
                           message == winsys::WM_MBUTTONDOWN);
    return true;
}
