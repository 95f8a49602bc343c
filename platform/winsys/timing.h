// An opt-in timing log of where a stretch of the run goes: the game's own timed waits, presenting
// frames, reading input, and the work between. Off unless the environment variable VASK_TIMING_LOG
// is set to a value other than "0"; then each stretch that ends writes one line to standard error:
//
//   timing: NAME DETAIL: wall W ms, waits A ms asked / B ms waited in N (at most O ms over one),
//   present P ms (+Q ms inside waits), input I ms, work K ms; frames F presented, S shown, D skipped
//   as unchanged
//
// Work is the wall time less the waits, the present and the input outside the waits. While the log
// is off every call here is a test of one flag.
#pragma once

#include <cstdint>
#include <string>

namespace winsys::timing {

bool Enabled();
// Writes a line to the log (when it is on).
void Note(const std::string& text);
// Turns the log on or off for this process (tests; the environment sets it at the first use).
void SetEnabled(bool on);

// A stretch of the run, from Begin to the End of the same name; stretches may nest or overlap. An End
// without its Begin writes nothing.
void Begin(const char* name);
void End(const char* name, const std::string& detail = {});

// What the log counts, for tests and for the dispatch of the window layer.
struct Totals {
    double waitAskedMs = 0, waitMs = 0;
    int64_t waits = 0; // outermost waits
    double presentMs = 0, presentInWaitsMs = 0;
    double inputMs = 0;
    int64_t presented = 0, shown = 0;
};
Totals Current();

// A timed wait of the game (a pause, a sleep): ms asked; the time to its end is waited time. Waits
// inside a wait count once, as the outer one.
class Wait {
  public:
    explicit Wait(uint32_t ms);
    ~Wait();
    // A wait whose length is known only at its end (an animation paced by its clock: its frames
    // times their period); what the wait took beyond that is time lost to its drawing.
    void Asked(uint32_t ms);
    Wait(const Wait&) = delete;
    Wait& operator=(const Wait&) = delete;

  private:
    int64_t start_ = -1;
    uint32_t asked_ = 0;
};

// The window layer's present path and input reading, and a frame a back end drew to its window.
class PresentScope {
  public:
    PresentScope();
    ~PresentScope();
    PresentScope(const PresentScope&) = delete;
    PresentScope& operator=(const PresentScope&) = delete;

  private:
    int64_t start_ = -1;
};
class InputScope {
  public:
    InputScope();
    ~InputScope();
    InputScope(const InputScope&) = delete;
    InputScope& operator=(const InputScope&) = delete;

  private:
    int64_t start_ = -1;
};
void NoteFrameShown();

} // namespace winsys::timing
