// Input state written by the window procedure and the mouse-button recorder.
#pragma once

#include <cstdint>

extern int32_t gMouseX, gMouseY;
// The last key or character code the window procedure stored, 0 = none. It reads and is assigned
// as the 16-bit value it is, and it knows whether the game has looked at the key since the window
// procedure stored it: the next key press waits in the message queue until this one was seen, so
// keys typed faster than a screen's loop runs are all taken, in order.
class KeyCodeStore {
  public:
    operator int16_t() const {
        if (value_ != 0) seen_ = true;
        return value_;
    }
    // The game's own value: a key it read, changed or cleared.
    KeyCodeStore& operator=(int16_t value) {
        value_ = value;
        seen_ = true;
        return *this;
    }
    // The window procedure's store: a key the game has not seen yet.
    void Store(int16_t value) {
        value_ = value;
        seen_ = value == 0;
    }
    // True when no stored key waits to be seen: the store may take the next key.
    bool Free() const { return value_ == 0 || seen_; }

  private:
    int16_t value_ = 0;
    mutable bool seen_ = true;
};
extern KeyCodeStore gKeyCode;
// The message queue's key gate for the game's key store (winsys::SetKeyGate).
bool KeyStoreFree();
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
