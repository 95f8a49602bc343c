/*
 * Measures stretches of the run by difference: running totals only grow, a stretch copies them
 * when it begins, and its end subtracts that copy and prints the result. The scope objects add
 * their time to the totals when destroyed, so a scope still alive when a stretch ends is missing
 * from that line's times. The state is plain globals without a lock, so the calls belong on one
 * thread.
 */
#include "platform/winsys/timing.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace winsys::timing {
namespace {

int gEnabled = -1; // -1: not read from the environment yet
int gWaitDepth = 0;
Totals gTotals;

struct Open {
    std::string name;
    int64_t start;
    Totals at;
    double longestOver = 0; // the most one wait in the stretch ran over what it asked
};
std::vector<Open> gOpen;

// The steady clock never goes back, so a change of the system time cannot bend a stretch.
int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double Ms(int64_t ns) {
    return double(ns) / 1e6;
}

} // namespace

bool Enabled() {
    if (gEnabled < 0) {
        const char* v = std::getenv("VASK_TIMING_LOG");
        // Unset, empty and "0" all mean off; the answer is kept, so later changes to the
        // environment have no effect.
        gEnabled = v && *v && std::strcmp(v, "0") != 0 ? 1 : 0;
    }
    return gEnabled == 1;
}

void SetEnabled(bool on) {
    gEnabled = on ? 1 : 0;
    // Open stretches and the wait depth go, so a Wait that outlives the switch finds depth 0 and
    // adds nothing. The totals stay, as only their differences are printed.
    gOpen.clear();
    gWaitDepth = 0;
}

void Note(const std::string& text) {
    if (!Enabled()) return;
    std::fprintf(stderr, "timing: %s\n", text.c_str());
    std::fflush(stderr);
}

Totals Current() {
    return gTotals;
}

void Begin(const char* name) {
    if (!Enabled() || !name) return;
    // The same stretch begun again starts over: a stretch whose end was never reached is dropped.
    for (Open& o : gOpen)
        if (o.name == name) {
            o.start = NowNs(), o.at = gTotals;
            o.longestOver = 0;
            return;
        }
    gOpen.push_back({name, NowNs(), gTotals, 0});
}

void End(const char* name, const std::string& detail) {
    if (!Enabled() || !name) return;
    for (size_t i = 0; i < gOpen.size(); ++i) {
        if (gOpen[i].name != name) continue;
        // A copy, because the erase below destroys the entry.
        const Open o = gOpen[i];
        gOpen.erase(gOpen.begin() + ptrdiff_t(i));
        const double wall = Ms(NowNs() - o.start);
        const Totals& t = gTotals;
        const double asked = t.waitAskedMs - o.at.waitAskedMs, waited = t.waitMs - o.at.waitMs;
        const double present = t.presentMs - o.at.presentMs;
        // Shown but not taken off the work, since these presents already lie within the waited
        // time. With wall 100, waited 60, present 10 and input 5, work is 25 whatever this is.
        const double inside = t.presentInWaitsMs - o.at.presentInWaitsMs;
        const double input = t.inputMs - o.at.inputMs;
        const int64_t presented = t.presented - o.at.presented, shown = t.shown - o.at.shown;
        std::fprintf(stderr,
                     "timing: %s%s%s: wall %.1f ms, waits %.0f ms asked / %.1f ms waited in %lld (at most "
                     "%.1f ms over one), present %.1f ms (+%.1f ms inside waits), input %.1f ms, work %.1f "
                     "ms; frames %lld presented, %lld shown, %lld skipped as unchanged\n",
                     name, detail.empty() ? "" : " ", detail.c_str(), wall, asked, waited,
                     (long long)(t.waits - o.at.waits), o.longestOver, present, inside, input,
                     wall - waited - present - input, (long long)presented, (long long)shown,
                     (long long)(presented - shown));
        std::fflush(stderr);
        return;
    }
}

Wait::Wait(uint32_t ms) {
    if (!Enabled()) return;
    // Inner waits raise the depth too, so the destructors balance, but their start_ stays -1 and
    // they add no time.
    if (gWaitDepth++ == 0) {
        ++gTotals.waits;
        asked_ = ms;
        start_ = NowNs();
    }
}

void Wait::Asked(uint32_t ms) {
    asked_ = ms;
}

Wait::~Wait() {
    if (!Enabled() || gWaitDepth == 0) return;
    --gWaitDepth;
    if (start_ < 0) return;
    const double waited = Ms(NowNs() - start_);
    gTotals.waitAskedMs += asked_;
    gTotals.waitMs += waited;
    // Waiting 45 ms for 40 asked is 5 over; a wait that ends early gives a negative number and
    // leaves the maximum alone.
    for (Open& o : gOpen)
        o.longestOver = std::max(o.longestOver, waited - double(asked_));
}

PresentScope::PresentScope() {
    if (!Enabled()) return;
    ++gTotals.presented;
    start_ = NowNs();
}

PresentScope::~PresentScope() {
    // A present within a wait goes to its own total, or its time would be subtracted twice from
    // the work.
    if (start_ < 0) return;
    (gWaitDepth > 0 ? gTotals.presentInWaitsMs : gTotals.presentMs) += Ms(NowNs() - start_);
}

InputScope::InputScope() {
    // Input read during a wait is left untimed, as the wait already covers it.
    if (Enabled() && gWaitDepth == 0) start_ = NowNs();
}

InputScope::~InputScope() {
    if (start_ >= 0) gTotals.inputMs += Ms(NowNs() - start_);
}

void NoteFrameShown() {
    if (Enabled()) ++gTotals.shown;
}

} // namespace winsys::timing
