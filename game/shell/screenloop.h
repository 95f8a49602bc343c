// The pieces of every screen's loop: the menu poll that turns clicks and hot keys into ids, the
// frame refresh, the wait for a key or click, pointers and the system layer's start. The input
// globals the window procedure writes are in input.h.
#pragma once

#include <cstdint>

extern int16_t gClickedItemId; // id the pending click hit, consumed by an accepting poll
extern int16_t gHoverItemId;   // id under the mouse at the last poll, -1 none

// The chosen id (a click or a hot key; 9999 for Escape), or -1. With accept false only the hover
// highlight is updated and a pending click is kept for the next accepting poll.
int MenuPoll(bool accept);
// Serves the message queue once, lets the recorder see the frame, presents it.
void RefreshScreen();
void RefreshScreenForPane(int pane);
void ServeWholeScreenFrame();
// Waits for any key or a left or right click; the key stays in gKeyCode.
void WaitForKeyOrClick();
inline constexpr int kPointerArrow = 0;
inline constexpr int kPointerGunSight = 1;
inline constexpr int kPointerHourglass = 2;
void SetPointer(int unused, int kind);
void StartSystemLayer();

// One turn of a waiting screen's loop: the message pump, then 5 ms of sleep.
void ServeMessageQueue();
