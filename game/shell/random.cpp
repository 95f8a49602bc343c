// One seedable generator behind every roll of the game, the timed waits and small helpers.
#include "game/shell/random.h"

#include <algorithm>
#include <cstdlib>

#include "game/common/scenario.h"
#include "game/common/upcalls.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"
#include "platform/winsys/timing.h"
#include "platform/winsys/winsys.h"

uint8_t gDisplayDelays = 1;
RandomHook gRandomHook = nullptr;

namespace {

// 346 in the upper and 20021 in the lower half.
constexpr uint64_t kMultiplier = 0x0000015A00004E35ull;

// The state a program starts with is the one seed 1 gives.
uint64_t gRandomState = uint32_t(1u * 22695477u + 1u);

} // namespace

void SeedRandom(uint32_t seed) {
    gRandomState = uint32_t(seed * 22695477u + 1u);
}

uint64_t RandomState() {
    return gRandomState;
}
void SetRandomState(uint64_t state) {
    gRandomState = state;
}

int32_t RandomNext() {
    gRandomState = gRandomState * kMultiplier + 1;
    return int32_t((gRandomState >> 32) & 0x7FFFFFFFu);
}

namespace {

int32_t Modulo(int32_t n) {
    if (n == 0) return 0;
    return RandomNext() % n; // a non-negative value leaves a non-negative remainder, whatever n's sign
}

} // namespace

int32_t RandomModulo(int32_t n) {
    if (gRandomHook) return gRandomHook(RandomDraw::Modulo, n);
    return Modulo(n);
}

int16_t RandomBelow(int16_t n) {
    if (gRandomHook) return int16_t(gRandomHook(RandomDraw::Below, n));
    return int16_t(Modulo(n));
}

int16_t RandomOneTo(int16_t n) {
    if (gRandomHook) return int16_t(gRandomHook(RandomDraw::OneTo, n));
    if (n == 0) return 0;
    return int16_t(Modulo(n) + 1);
}

void Delay(uint32_t ms) {
    if (!gDisplayDelays) return;
    winsys::timing::Wait timed(ms);
    // Timed on the multimedia clock with the queue served on every pass; between passes the wait
    // sleeps until input comes or the pause is over, so a pause holds no core.
    uint32_t start = winsys::TimeGetTime();
    uint32_t elapsed;
    do {
        elapsed = winsys::TimeGetTime() - start;
        winsys::PumpMessages();
        MenuPoll(false);
        if (elapsed < ms) winsys::WaitForMessagesUntil(start + ms);
    } while (elapsed < ms);
    if (gFrameHook) RecordWaitEvent(ms);
}

void DelayUntilInput(uint32_t ms) {
    if (!gDisplayDelays) return;
    winsys::timing::Wait timed(ms);
    uint32_t start = winsys::TimeGetTime();
    ClearMouseButtons();
    gClickPending = 0;
    gKeyCode = 0;
    gLeftButton = 0;
    gRightButton = 0;
    uint32_t elapsed = 0;
    while (gKeyCode == 0 && elapsed < ms && !gLeftButton && !gRightButton) {
        elapsed = winsys::TimeGetTime() - start;
        MenuPoll(false);
        winsys::PumpMessages();
        PresentFrame();
        winsys::Sleep(5);
    }
    // The key that ended the wait is spent; a click stays for the caller to see.
    if (gKeyCode != 0) gKeyCode = 0;
}

bool IsDateInRange(int16_t month1, int16_t year1, int16_t month2, int16_t year2) {
    int16_t y = gScenario.year, m = gScenario.month;
    if (y > year2 || y < year1) return false;
    if (y == year1 && m < month1) return false;
    if (y == year2 && m > month2) return false;
    return true;
}

int16_t RoundedDistance(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    // 64-bit squares: extreme coordinates would overflow 32 bits and give a wrong root.
    int64_t a = std::abs(int32_t(x1) - int32_t(x2)), b = std::abs(int32_t(y1) - int32_t(y2));
    int64_t s = a * a + b * b;
    int64_t lo = std::max(a, b), hi = 2 * lo;
    while (lo < hi - 1) {
        int64_t mid = (lo + hi) / 2;
        if (mid * mid == s)
            lo = hi = mid;
        else if (s < mid * mid)
            hi = mid;
        else
            lo = mid;
    }
    int64_t r = lo == hi ? lo : (lo * lo + lo < s ? hi : lo);
    return int16_t(std::min<int64_t>(r, 32767));
}

void ReseedFromClock() {
    SeedRandom(winsys::GetTickCount());
}
