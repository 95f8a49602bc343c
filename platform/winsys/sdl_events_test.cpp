/*
 * Checks how SDL events become window messages, with no window or display opened. Small builders
 * fill in the event fields a case needs, and the events then pass in order through one state while
 * the messages collect in a list. Tables pair keys, text and window sizes with the exact result
 * expected. The mouse test keeps its own state between calls, since a button's release depends on
 * the press before it.
 */
#include "platform/winsys/sdl_events.h"
#include "platform/winsys/winsys.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace winsys;
using winsys::sdl::Message;

SDL_Event KeyEvent(SDL_Keycode sym, bool down = true, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event starts zeroed and the copy stops one byte short of the array, so the text stays
    // terminated; longer text is cut.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}

// Without a state, the events of one call share a fresh one that is then dropped. Pass a state
// when held buttons must carry over to a later call.
std::vector<Message> Translate(std::initializer_list<SDL_Event> events,
                               sdl::TranslateState* state = nullptr) {
    sdl::TranslateState local;
    std::vector<Message> out;
    for (const SDL_Event& e : events)
        sdl::TranslateEvent(e, state ? *state : local, out);
    return out;
}

// Where a Text event follows, the key-down must give no WM_CHAR of its own, or the character would
// come twice. Control C has no Text event here, so its key-down gives character 3. The bytes C3 A9
// are U+00E9, which fits a byte, while E2 82 AC are U+20AC, which does not. That literal is split
// because a "b" straight after \xAC would be read as part of the hex escape.
TEST(SdlEvents, KeysGiveVirtualKeysAndCharacters) {
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        std::vector<std::pair<uint32_t, uintptr_t>> expected;
    } cases[] = {
        {"A", {KeyEvent(SDLK_a), Text("a")}, {{WM_KEYDOWN, 0x41}, {WM_CHAR, 0x61}}},
        {"shift A", {KeyEvent(SDLK_a, true, KMOD_LSHIFT), Text("A")}, {{WM_KEYDOWN, 0x41}, {WM_CHAR, 0x41}}},
        {"F1", {KeyEvent(SDLK_F1)}, {{WM_KEYDOWN, 0x70}}},
        {"F12", {KeyEvent(SDLK_F12)}, {{WM_KEYDOWN, 0x7B}}},
        {"left", {KeyEvent(SDLK_LEFT)}, {{WM_KEYDOWN, 0x25}}},
        {"up", {KeyEvent(SDLK_UP)}, {{WM_KEYDOWN, 0x26}}},
        {"right", {KeyEvent(SDLK_RIGHT)}, {{WM_KEYDOWN, 0x27}}},
        {"down", {KeyEvent(SDLK_DOWN)}, {{WM_KEYDOWN, 0x28}}},
        {"enter", {KeyEvent(SDLK_RETURN)}, {{WM_KEYDOWN, 0x0D}, {WM_CHAR, 13}}},
        {"keypad enter", {KeyEvent(SDLK_KP_ENTER)}, {{WM_KEYDOWN, 0x0D}, {WM_CHAR, 13}}},
        {"escape", {KeyEvent(SDLK_ESCAPE)}, {{WM_KEYDOWN, 0x1B}, {WM_CHAR, 27}}},
        {"backspace", {KeyEvent(SDLK_BACKSPACE)}, {{WM_KEYDOWN, 0x08}, {WM_CHAR, 8}}},
        {"tab", {KeyEvent(SDLK_TAB)}, {{WM_KEYDOWN, 0x09}, {WM_CHAR, 9}}},
        {"digit", {KeyEvent(SDLK_7), Text("7")}, {{WM_KEYDOWN, 0x37}, {WM_CHAR, '7'}}},
        {"keypad 3", {KeyEvent(SDLK_KP_3), Text("3")}, {{WM_KEYDOWN, 0x63}, {WM_CHAR, '3'}}},
        {"page down, delete",
         {KeyEvent(SDLK_PAGEDOWN), KeyEvent(SDLK_DELETE)},
         {{WM_KEYDOWN, 0x22}, {WM_KEYDOWN, 0x2E}}},
        {"control C", {KeyEvent(SDLK_c, true, KMOD_LCTRL)}, {{WM_KEYDOWN, 0x43}, {WM_CHAR, 3}}},
        {"key up", {KeyEvent(SDLK_a, false)}, {{WM_KEYUP, 0x41}}},
        {"latin-1 text", {Text("\xC3\xA9")}, {{WM_CHAR, 0xE9}}},
        {"text beyond a byte is dropped",
         {Text("\xE2\x82\xAC"
               "b")},
         {{WM_CHAR, 'b'}}},
        {"unmapped key", {KeyEvent(SDLK_APPLICATION)}, {}},
    };
    for (const Case& c : cases) {
        sdl::TranslateState st;
        std::vector<Message> out;
        for (const SDL_Event& e : c.events)
            sdl::TranslateEvent(e, st, out);
        // The pairs leave lParam unchecked, but comparing whole lists also catches an extra,
        // missing or misplaced message.
        std::vector<std::pair<uint32_t, uintptr_t>> got;
        for (const Message& m : out)
            got.push_back({m.message, m.wParam});
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

TEST(SdlEvents, MouseIsMappedIntoTheGameScreen) {
    sdl::TranslateState st;
    st.screenWidth = 640, st.screenHeight = 480;
    st.view = sdl::FitViewport(640, 480, 1280, 1080); // twice, with bars above and below
    EXPECT_EQ(st.view.x, 0);
    EXPECT_EQ(st.view.y, 60);
    EXPECT_EQ(st.view.w, 1280);

    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    // In game pixels this is 201 / 2 = 100 across and (161 - 60) / 2 = 50 down, rounded down.
    move.motion.x = 201, move.motion.y = 60 + 101;
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_RIGHT;
    press.button.x = 5000, press.button.y = 5; // outside the picture: clamped to its edge
    std::vector<Message> out = Translate({move, press}, &st);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].message, WM_MOUSEMOVE);
    EXPECT_EQ(out[0].lParam, 100 | (50 << 16));
    EXPECT_EQ(out[1].message, WM_RBUTTONDOWN);
    EXPECT_EQ(out[1].wParam, MK_RBUTTON);
    // x stops at the last column, 639; y = 5 lies in the upper bar, above the picture's top at 60,
    // and becomes row 0.
    EXPECT_EQ(out[1].lParam, 639 | (0 << 16));

    SDL_Event release = press;
    release.type = SDL_MOUSEBUTTONUP;
    out = Translate({release}, &st);
    EXPECT_EQ(out[0].message, WM_RBUTTONUP);
    // The mask holds the buttons still down after the event, so the released one is already gone
    // from it.
    EXPECT_EQ(out[0].wParam, 0u);
}

TEST(SdlEvents, ViewportKeepsAspectAndWholeMultiples) {
    // At 1000x700 the height is the limit: 700 * 640 / 480 gives 933, and (1000 - 933) / 2 leaves
    // 33 at the left.
    struct Case {
        int dw, dh;
        sdl::Viewport expected;
    } cases[] = {
        {640, 480, {0, 0, 640, 480}},  {1280, 960, {0, 0, 1280, 960}}, {1920, 1080, {240, 0, 1440, 1080}},
        {800, 480, {80, 0, 640, 480}}, {1000, 700, {33, 0, 933, 700}}, {320, 240, {0, 0, 320, 240}},
    };
    for (const Case& c : cases) {
        sdl::Viewport v = sdl::FitViewport(640, 480, c.dw, c.dh);
        EXPECT_EQ(std::tie(v.x, v.y, v.w, v.h),
                  std::tie(c.expected.x, c.expected.y, c.expected.w, c.expected.h))
            << c.dw << "x" << c.dh;
    }
}

TEST(SdlEvents, QuitRequestIsOneClose) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL follows the closing of the last window with a quit event, so one click can bring both;
    // two WM_CLOSE messages would ask the game to close twice.
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    std::vector<Message> out = Translate({close, quit});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].message, WM_CLOSE);
}

} // namespace
