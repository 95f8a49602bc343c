// The window and system layer: main window, message queue, timers, clocks, message boxes, cursors,
// system metrics and the display of the 8-bit front buffer. Two back ends share this interface:
// SDL2 (a real window) and scripted (headless, virtual clock, input queued by a test).
// Profile (INI) functions, files and game-folder paths are in files.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace winsys {

using Hwnd = void*;
using LResult = intptr_t;
using WndProc = LResult (*)(Hwnd window, uint32_t message, uintptr_t wParam, intptr_t lParam);
using TimerProc = void (*)(Hwnd window, uint32_t message, uintptr_t timerId, uint32_t time);
using ExitCallback = void (*)();

// Window messages, with their Win32 numbers.
inline constexpr uint32_t WM_CLOSE = 0x0010;
inline constexpr uint32_t WM_KEYDOWN = 0x0100;
inline constexpr uint32_t WM_KEYUP = 0x0101;
inline constexpr uint32_t WM_CHAR = 0x0102;
inline constexpr uint32_t WM_TIMER = 0x0113;
inline constexpr uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
inline constexpr uint32_t WM_MBUTTONUP = 0x0208;
inline constexpr uint32_t WM_USER = 0x0400;

// Mouse-button bits of wParam in mouse messages.
inline constexpr uintptr_t MK_LBUTTON = 0x0001;
inline constexpr uintptr_t MK_RBUTTON = 0x0002;
inline constexpr uintptr_t MK_SHIFT = 0x0004;
inline constexpr uintptr_t MK_CONTROL = 0x0008;
inline constexpr uintptr_t MK_MBUTTON = 0x0010;

// Virtual-key codes, with their Win32 numbers. Letters and digits are their upper-case ASCII codes.
inline constexpr int VK_BACK = 0x08;
inline constexpr int VK_TAB = 0x09;
inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_MENU = 0x12;
inline constexpr int VK_PAUSE = 0x13;
inline constexpr int VK_CAPITAL = 0x14;
inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_SPACE = 0x20;
inline constexpr int VK_PRIOR = 0x21;
inline constexpr int VK_NEXT = 0x22;
inline constexpr int VK_END = 0x23;
inline constexpr int VK_HOME = 0x24;
inline constexpr int VK_LEFT = 0x25;
inline constexpr int VK_UP = 0x26;
inline constexpr int VK_RIGHT = 0x27;
inline constexpr int VK_DOWN = 0x28;
inline constexpr int VK_INSERT = 0x2D;
inline constexpr int VK_DELETE = 0x2E;
inline constexpr int VK_NUMPAD0 = 0x60;
inline constexpr int VK_MULTIPLY = 0x6A;
inline constexpr int VK_ADD = 0x6B;
inline constexpr int VK_SUBTRACT = 0x6D;
inline constexpr int VK_DECIMAL = 0x6E;
inline constexpr int VK_DIVIDE = 0x6F;
inline constexpr int VK_F1 = 0x70;
inline constexpr int VK_F12 = 0x7B;
inline constexpr int VK_LSHIFT = 0xA0;
inline constexpr int VK_RSHIFT = 0xA1;

// System metrics, with their Win32 numbers.
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXFRAME = 32;
inline constexpr int SM_CXFULLSCREEN = 16;
inline constexpr int SM_CYFULLSCREEN = 17;

// Message-box flags and answers, with their Win32 numbers.
inline constexpr uint32_t MB_OK = 0x0000;
inline constexpr uint32_t MB_OKCANCEL = 0x0001;
inline constexpr uint32_t MB_YESNOCANCEL = 0x0003;
inline constexpr uint32_t MB_YESNO = 0x0004;
inline constexpr uint32_t MB_ICONERROR = 0x0010;
inline constexpr uint32_t MB_ICONQUESTION = 0x0020;
inline constexpr uint32_t MB_ICONWARNING = 0x0030;
inline constexpr uint32_t MB_ICONINFORMATION = 0x0040;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// The 48-byte extended window-class record the game fills; only the fields the layer uses are read.
struct WindowClass {
    uint32_t size = 48;
    uint32_t style = 0;
    WndProc windowProc = nullptr;
    std::string iconPath;  // icon file, may be empty or missing
    std::string className; // also the window title
};

enum class Backend { Sdl, Scripted };

// Chooses the back end before StartLayer. The default is Sdl; the environment variable
// VASK_BACKEND=scripted selects the scripted one for a whole program run.
void SelectBackend(Backend backend);
// Registers the SDL back end (library winsys_sdl); a program without it runs only scripted.
void UseSdlBackend();
Backend CurrentBackend();

// Starts the layer. exitCallback is called when the user closes the window; it must not return
// (the game ends the process in it). Returns false when the layer cannot start.
bool StartLayer(const char* title, ExitCallback exitCallback);
// Creates the main window (hidden until StartDisplay). Returns null on failure.
Hwnd CreateMainWindow(const WindowClass& cls);
void InstallWindowProc(WndProc proc);
void SetDisplayOption(int option, int value);
// Applies the options and shows the window at the display mode's size.
void StartDisplay();
// Serves the message queue once: turns waiting input into window messages, fires due timers and
// delivers posted messages, each through the installed window procedure. Returns when all that was
// waiting has been dispatched.
void PumpMessages();
// Sleeps until there is something for PumpMessages (input, a posted message, a due timer) or the
// clock (TimeGetTime) reaches deadline, whichever comes first; serves nothing itself. A wait loop
// calls it between its passes so that it keeps its length and its queue served without holding a
// core. On the scripted back end it returns at once: its clock moves only on reads and sleeps, so
// such a loop runs there as before.
void WaitForMessagesUntil(uint32_t deadline);
// The same for ms from now, by the clock as it stands (read without moving the scripted one).
void WaitForMessagesFor(uint32_t ms);
void ShutdownLayer();

// The key messages that input gives (WM_KEYDOWN, WM_CHAR, WM_KEYUP) keep their place in the message
// queue until the window procedure can take them. While a gate is set, PumpMessages hands them on
// in the order they came, one key press at a time (a key-down with the character it gives and the
// releases behind it), and only while the gate answers true; so a procedure that keeps one key at a
// time gets every key, however fast they are typed. Without a gate (null) every key message is
// handed on as it comes. The gate stays set across the scripted back end's Reset.
using KeyGate = bool (*)();
void SetKeyGate(KeyGate gate);
// Key messages waiting for the gate.
size_t KeyMessagesWaiting();
bool LayerStarted();

// Sends a message to the installed window procedure at once.
LResult SendMessage(Hwnd window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Queues a message for the next PumpMessages. Safe to call from any thread (the mixer's callback
// thread posts channel completions this way).
void PostMessage(Hwnd window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// What the system does with a message the game leaves alone. WM_CLOSE calls the exit callback.
LResult DefWindowProc(Hwnd window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Window timers fired from PumpMessages. Returns the timer id (non-zero) on success.
uintptr_t SetTimer(Hwnd window, uintptr_t id, uint32_t periodMs, TimerProc proc);
bool KillTimer(Hwnd window, uintptr_t id);

// Clocks. On the scripted back end they run on the virtual clock, which advances by the slept time
// in Sleep and by 1 ms on each read, so a busy wait for N ms ends after about N reads.
uint32_t TimeGetTime();  // milliseconds since the layer's epoch (the multimedia timer)
uint32_t GetTickCount(); // the same clock
int64_t QueryPerformanceCounter();
int64_t QueryPerformanceFrequency();
void Sleep(uint32_t ms);

// A modal message box. On the scripted back end it is logged and answered from the test's queue
// of answers (IDOK when the queue is empty).
int MessageBox(Hwnd window, const std::string& text, const std::string& caption, uint32_t flags);

int GetSystemMetrics(int index);
// True while the key is down (for VK_SHIFT: either Shift key).
bool IsKeyDown(int virtualKey);

// Pointers. A handle of 0 is no pointer (nothing is shown).
using Cursor = uintptr_t;
enum class SystemCursor { Arrow, Wait, Cross };
Cursor LoadCursorFromFile(const std::string& path); // a Windows .cur file; 0 on failure
Cursor LoadSystemCursor(SystemCursor which);
void SetCursor(Cursor cursor);
Cursor CurrentCursor();

// Display of the 8-bit front buffer. The graphics library calls Present when it ends drawing on the
// front buffer with show; the pixels are palette indices, the palette 256 entries of red, green,
// blue bytes.
void SetDisplayMode(int width, int height, bool fullScreen);
void Present(const uint8_t* pixels, int width, int height, int pitch, const uint8_t palette[768]);

// Turns 8-bit pixels into 0xAARRGGBB through a 256-entry table (one pass, row by row).
void ConvertIndexed(const uint8_t* src, int width, int height, int srcPitch, const uint32_t table[256],
                    uint32_t* dst, int dstPitch);
// Builds the conversion table of a palette of 256 red, green, blue bytes.
void BuildConversionTable(const uint8_t palette[768], uint32_t table[256]);

} // namespace winsys
