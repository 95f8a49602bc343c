// What each back end of the window layer provides; the dispatch in winsys.cpp owns everything the
// two share (window procedure, timers, posted messages, cursor table) and calls these for the rest.
#pragma once

#include "platform/winsys/cursor.h"
#include "platform/winsys/winsys.h"

#include <cstdint>
#include <string>
#include <vector>

namespace winsys::detail {

class BackendImpl {
  public:
    virtual ~BackendImpl() = default;
    virtual bool Start(const char* title) = 0;
    virtual Hwnd CreateWindow(const WindowClass& cls) = 0;
    virtual void StartDisplay() = 0;
    // Turns waiting input into messages, each sent through SendMessage.
    virtual void PollInput() = 0;
    virtual void Shutdown() = 0;

    // Milliseconds for the game's clock reads (the scripted clock advances on each).
    virtual uint32_t ReadClock() = 0;
    // Milliseconds for the layer's own bookkeeping (timers, frame stamps): never advances.
    virtual uint32_t PeekClock() = 0;
    virtual int64_t PerformanceCounter() = 0;
    virtual int64_t PerformanceFrequency() = 0;
    virtual void Sleep(uint32_t ms) = 0;
    // Blocks until input is waiting or ms pass, taking nothing from the queue; Wake, from any
    // thread, ends it early. A back end without a real clock returns at once.
    virtual void WaitInput(uint32_t) {}
    virtual void Wake() {}

    virtual int MessageBox(const std::string& text, const std::string& caption, uint32_t flags) = 0;
    virtual int SystemMetric(int index) = 0;
    virtual bool KeyDown(int virtualKey) = 0;
    // Shows the pointer of a cursor-table entry (null: no pointer).
    virtual void ShowCursor(const CursorImage* image, SystemCursor system, bool isSystem) = 0;
    virtual void SetDisplayMode(int width, int height, bool fullScreen) = 0;
    virtual void Present(const uint8_t* pixels, int width, int height, int pitch,
                         const uint8_t palette[768]) = 0;
};

BackendImpl& ScriptedBackend();
BackendImpl& SdlBackend();
// Makes the SDL back end the one CurrentBackend() == Backend::Sdl answers with.
void RegisterSdlBackend(BackendImpl& (*backend)());
// Frames the SDL back end has drawn to its window (an unchanged present draws none).
int SdlFramesShown();
// What the SDL back end's window shows, as 0xAARRGGBB rows of the renderer's output (tests).
bool SdlReadWindow(std::vector<uint32_t>& pixels, int& width, int& height);

// The main window's handle (null before it is created), for messages from input.
Hwnd MainWindowHandle();
// Hands a message that input gives to the window procedure: at once, or, for a key message while a
// key gate is set, into the key queue that PumpMessages serves.
void DispatchInput(Hwnd window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Shared state the scripted Reset clears.
void ResetShared();

// The character a key gives on a US layout, 0 when none (function keys, arrows, modifiers).
int CharOfKey(int virtualKey, bool shift);
// The key and shift state that type a character, false when no key types it.
bool KeyOfChar(int ch, int& virtualKey, bool& shift);

inline intptr_t PackPoint(int x, int y) {
    return intptr_t((uint32_t(uint16_t(x)) | (uint32_t(uint16_t(y)) << 16)));
}

} // namespace winsys::detail
