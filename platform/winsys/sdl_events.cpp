/*
 * Turns SDL input events into Windows-style messages and works out where a picture sits inside a
 * window. TranslateEvent appends the messages to the caller's list, sending mouse positions
 * through WindowToScreen and keys through VirtualKeyOf. TranslateState carries the held buttons,
 * Shift and Control from one event to the next, so events must be passed in the order they
 * arrived, with the same state. An event with no counterpart adds nothing.
 */
#include "platform/winsys/sdl_events.h"
#include "platform/winsys/backend.h"

#include <algorithm>

namespace winsys::sdl {

// Centres a box of the source's proportions in the destination. With an empty size on either side
// there is no ratio to keep, so the whole destination is returned, negative sizes raised to 0.
Viewport FitViewport(int sw, int sh, int dw, int dh) {
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return {0, 0, std::max(dw, 0), std::max(dh, 0)};
    Viewport v;
    // Whole multiples when the window holds one in both directions, so pixels stay square and even.
    int k = std::min(dw / sw, dh / sh);
    // For 320x200 in 1000x600, k is 3 and 3 * 200 fills the height, giving 960x600 at x = 20. In
    // 1000x700 neither direction is filled exactly, so the branches below scale it to 1000x625.
    if (k >= 1 && (dw == k * sw || dh == k * sh)) {
        v.w = k * sw, v.h = k * sh;
    } else if (int64_t(dw) * sh <= int64_t(dh) * sw) {
        v.w = dw, v.h = int(int64_t(dw) * sh / sw);
    } else {
        v.h = dh, v.w = int(int64_t(dh) * sw / sh);
    }
    v.x = (dw - v.w) / 2, v.y = (dh - v.h) / 2;
    return v;
}

// Returns 0 for a key with no mapping, and TranslateEvent then sends no message for it. Letters
// give their upper-case code whatever the Shift state.
int VirtualKeyOf(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + (key - SDLK_F1);
    // SDL numbers keypad 1 to 9 in a row and puts 0 after 9, while the virtual keys start at 0, so
    // keypad 0 needs its own case below.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return VK_NUMPAD0 + 1 + (key - SDLK_KP_1);
    switch (key) {
    case SDLK_KP_0:
        return VK_NUMPAD0;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_HOME:
        return VK_HOME;
    case SDLK_END:
        return VK_END;
    case SDLK_PAGEUP:
        return VK_PRIOR;
    case SDLK_PAGEDOWN:
        return VK_NEXT;
    case SDLK_INSERT:
        return VK_INSERT;
    case SDLK_DELETE:
        return VK_DELETE;
    case SDLK_KP_MULTIPLY:
        return VK_MULTIPLY;
    case SDLK_KP_PLUS:
        return VK_ADD;
    case SDLK_KP_MINUS:
        return VK_SUBTRACT;
    case SDLK_KP_PERIOD:
        return VK_DECIMAL;
    case SDLK_KP_DIVIDE:
        return VK_DIVIDE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
        return VK_MENU;
    case SDLK_PAUSE:
        return VK_PAUSE;
    case SDLK_CAPSLOCK:
        return VK_CAPITAL;
    case SDLK_SEMICOLON:
        return 0xBA;
    case SDLK_EQUALS:
        return 0xBB;
    case SDLK_COMMA:
        return 0xBC;
    case SDLK_MINUS:
        return 0xBD;
    case SDLK_PERIOD:
        return 0xBE;
    case SDLK_SLASH:
        return 0xBF;
    case SDLK_BACKQUOTE:
        return 0xC0;
    case SDLK_LEFTBRACKET:
        return 0xDB;
    case SDLK_BACKSLASH:
        return 0xDC;
    case SDLK_RIGHTBRACKET:
        return 0xDD;
    case SDLK_QUOTE:
        return 0xDE;
    default:
        return 0;
    }
}

// Undoes the viewport's offset and scale. With a 960x600 view at x = 20 and a 320x200 screen, wx =
// 500 gives 480 * 320 / 960 = 160. Points on the bars around the view land on the nearest edge
// pixel.
void WindowToScreen(const TranslateState& s, int wx, int wy, int& x, int& y) {
    if (s.view.w <= 0 || s.view.h <= 0) {
        x = y = 0;
        return;
    }
    x = int(int64_t(wx - s.view.x) * s.screenWidth / s.view.w);
    y = int(int64_t(wy - s.view.y) * s.screenHeight / s.view.h);
    if (wx < s.view.x) x = 0; // integer division rounds toward zero, so clamp left of the box here
    if (wy < s.view.y) y = 0;
    // The inner max keeps the upper bound from falling below 0 when the screen size is 0, as
    // std::clamp requires.
    x = std::clamp(x, 0, std::max(s.screenWidth - 1, 0));
    y = std::clamp(y, 0, std::max(s.screenHeight - 1, 0));
}

namespace {

uintptr_t Modifiers(const TranslateState& s) {
    return s.buttons | (s.shift ? MK_SHIFT : 0) | (s.control ? MK_CONTROL : 0);
}

// Decodes one UTF-8 sequence; -1 on a malformed one.
int NextCodePoint(const char*& p) {
    unsigned char c = *p++;
    if (c < 0x80) return c;
    int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) return -1;
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three following
    // bytes. C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
    int cp = c & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        unsigned char d = *p;
        // The offending byte is not consumed, so a sequence cut short by the terminating zero does
        // not carry p past it.
        if ((d & 0xC0) != 0x80) return -1;
        ++p;
        cp = cp << 6 | (d & 0x3F);
    }
    return cp;
}

} // namespace

void TranslateEvent(const SDL_Event& e, TranslateState& s, std::vector<Message>& out) {
    switch (e.type) {
    case SDL_MOUSEMOTION: {
        int x, y;
        WindowToScreen(s, e.motion.x, e.motion.y, x, y);
        out.push_back({WM_MOUSEMOVE, Modifiers(s), detail::PackPoint(x, y)});
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        uint32_t message;
        uintptr_t bit;
        switch (e.button.button) {
        case SDL_BUTTON_LEFT:
            message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP, bit = MK_LBUTTON;
            break;
        case SDL_BUTTON_RIGHT:
            message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP, bit = MK_RBUTTON;
            break;
        case SDL_BUTTON_MIDDLE:
            message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP, bit = MK_MBUTTON;
            break;
        default:
            return;
        }
        // The state changes before Modifiers reads it, so a press reports its own button as held
        // and a release does not.
        if (down)
            s.buttons |= bit;
        else
            s.buttons &= ~bit;
        int x, y;
        WindowToScreen(s, e.button.x, e.button.y, x, y);
        out.push_back({message, Modifiers(s), detail::PackPoint(x, y)});
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        bool down = e.type == SDL_KEYDOWN;
        SDL_Keycode sym = e.key.keysym.sym;
        if (sym == SDLK_LSHIFT || sym == SDLK_RSHIFT) s.shift = down;
        if (sym == SDLK_LCTRL || sym == SDLK_RCTRL) s.control = down;
        int vk = VirtualKeyOf(sym);
        if (!vk) break;
        // The low bits hold a repeat count of 1; bit 30 marks a key that was already down.
        intptr_t repeat = 1 | (e.key.repeat ? (intptr_t(1) << 30) : 0);
        out.push_back({down ? WM_KEYDOWN : WM_KEYUP, uintptr_t(vk), down ? repeat : intptr_t(0xC0000001u)});
        if (!down) break;
        // Control characters have no text event; these keys give their character as the system does.
        int ch = 0;
        if (vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_BACK || vk == VK_TAB)
            ch = detail::CharOfKey(vk, false);
        else if ((e.key.keysym.mod & KMOD_CTRL) && vk >= 'A' && vk <= 'Z')
            ch = vk - 'A' + 1;
        // The character follows its key-down at once and carries the same repeat flag. Ctrl+C, for
        // example, gives 'C' - 'A' + 1 = 3.
        if (ch) out.push_back({WM_CHAR, uintptr_t(ch), repeat});
        break;
    }
    case SDL_TEXTINPUT: {
        const char* p = e.text.text;
        const char* end = e.text.text + sizeof e.text.text;
        while (p < end && *p) {
            int cp = NextCodePoint(p);
            // A malformed sequence ends the event's text; characters already decoded stay in the
            // list.
            if (cp < 0) break;
            // The game keeps one byte per character: Latin-1 fits, the rest is dropped.
            if (cp >= 0x20 && cp <= 0xFF && cp != 0x7F) out.push_back({WM_CHAR, uintptr_t(cp), 1});
        }
        break;
    }
    // The close button of the one window arrives as a quit request (so does an interrupt signal);
    // its window event is not taken as well, or a close would be sent twice.
    case SDL_QUIT:
        out.push_back({WM_CLOSE, 0, 0});
        break;
    default:
        break;
    }
}

} // namespace winsys::sdl
