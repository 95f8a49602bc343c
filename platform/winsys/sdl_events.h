// Turning SDL events into the window messages the game's procedure expects. Pure: no window or
// display is needed, so the translation is tested on its own. Part of the SDL back end.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace winsys::sdl {

struct Message {
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

// Where the game's screen lies in the window (letterboxed, aspect kept).
struct Viewport {
    int x = 0, y = 0, w = 0, h = 0;
};
Viewport FitViewport(int srcWidth, int srcHeight, int dstWidth, int dstHeight);

struct TranslateState {
    int screenWidth = 640, screenHeight = 480; // the game's screen
    Viewport view{0, 0, 640, 480};             // in window coordinates
    uintptr_t buttons = 0;                     // MK_ bits of buttons held
    bool shift = false, control = false;
};

// The virtual-key code of an SDL key, 0 when the game has none for it.
int VirtualKeyOf(SDL_Keycode key);
// Maps a window position into the game's screen pixels (clamped to it).
void WindowToScreen(const TranslateState& state, int wx, int wy, int& x, int& y);
// Appends the messages one event gives. Text input gives WM_CHAR for each character that fits a
// byte; Enter, Escape, Backspace and Tab give theirs from the key-down, which has no text event.
void TranslateEvent(const SDL_Event& event, TranslateState& state, std::vector<Message>& out);

} // namespace winsys::sdl
