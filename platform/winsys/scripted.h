// Control of the scripted (headless) back end, for tests: queued input, the virtual clock,
// captured frames, logged message boxes and the watchdog.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace winsys::scripted {

// One presented frame: 8-bit pixels and the palette they were shown with.
struct Frame {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // width x height palette indices, rows top to bottom
    std::vector<uint8_t> palette; // 768 bytes
    uint32_t time = 0;            // virtual clock at the present
};

// Thrown from the layer when a screen waits for input that will never come: the virtual clock ran
// past the watchdog limit while the input queue was empty.
struct WatchdogTimeout : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Resets the back end to its starting state: empty queues, clock at 0, no frames, no timers,
// no installed procedure, layer not started. Tests call it first.
void Reset();

// Input, delivered in order by PumpMessages. Each event is delivered on its own pump, so a
// screen sees them one poll at a time, as from a player.
void MouseMove(int x, int y);
void MouseDown(int button, int x, int y); // 0 left, 1 right, 2 middle; also moves the mouse
void MouseUp(int button, int x, int y);
void Click(int x, int y, int button = 0); // move, down, up
// A key press: WM_KEYDOWN with the virtual key, then WM_CHAR when the key gives a character
// (letters give lower case unless shift is held), then WM_KEYUP.
void Key(int virtualKey, bool shift = false);
void Char(int code);                    // a WM_CHAR alone
void TypeText(const std::string& text); // Key for each character
// Every key of the text reaches the window in one pump, as keys typed faster than the game serves
// its queue do.
void TypeTextWithoutPause(const std::string& text);
void SetKeyDown(int virtualKey, bool down); // state read by IsKeyDown
void CloseWindow();                         // the window's close button
// Runs a function on a later pump, in queue order (for steps between input events).
void Call(std::function<void()> fn);
// Waits this many virtual milliseconds before the next queued event is delivered.
void Wait(uint32_t ms);
bool InputPending();

// Virtual clock.
uint32_t Now();
void Advance(uint32_t ms);

// Frames presented since the last Reset or TakeFrames.
const std::vector<Frame>& Frames();
std::vector<Frame> TakeFrames();
const Frame* LastFrame();
// Keeps only the last frame (the default keeps all, capped at 64 to bound memory).
void KeepFrames(size_t count);
// Runs the real window's palette conversion on every present (off by default: the frames keep their
// 8-bit pixels and palette, so the conversion is only work for a benchmark of the present).
void ConvertOnPresent(bool on);

// Message boxes shown ("caption: text" per box) and answers to give, in order.
const std::vector<std::string>& MessageBoxLog();
void AnswerMessageBox(int answer);

// Every PumpMessages call, for tests of the queue service.
uint64_t PumpCount();

// The watchdog limit in virtual milliseconds of waiting with an empty input queue (default 600000).
void SetWatchdog(uint32_t ms);

// Desktop and metrics the back end reports.
void SetMetrics(int fullScreenWidth, int fullScreenHeight, int frameWidth, int screenWidth, int screenHeight);

// What the display was last set to.
int DisplayWidth();
int DisplayHeight();
bool DisplayFullScreen();

} // namespace winsys::scripted
