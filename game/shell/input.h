// Input state written by the window procedure and the mouse-button recorder.
#pragma once

#include <cstdint>

extern int32_t gMouseX, gMouseY;
extern int16_t gKeyCode;
extern int32_t gArrowRight, gArrowLeft, gArrowUp, gArrowDown;
extern uint8_t gLeftButton, gRightButton, gMiddleButton;
extern int32_t gAnyButtonPressed;
extern uint8_t gClickPending;
extern int32_t gClickX, gClickY;

void RecordMouseButtons(bool left, bool right, bool middle);
// A window procedure's mouse messages: the pointer position from lParam, and the button pressed.
// False for any other message.
bool StoreMouseMessage(uint32_t message, intptr_t lParam);
void ClearMouseButtons();
