/*
 * Formats and shows battle messages, times the pauses after them from the player's delay setting,
 * and passes combat sounds to the recorder and the player.
 */
#include "game/combat/messages.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "game/common/mapobjects.h"
#include "game/common/prefs.h"
#include "game/files/recorder.h"
#include "game/shell/datapaths.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/settings.h"
#include "game/shell/sound.h"
#include "game/shell/text.h"

void MessagePause() {
    static constexpr int32_t kPause[5] = {250, 500, 750, 1000, 1250};
    const int16_t p = gPref.PREF_DELAY;
    int32_t t = p >= 0 && p <= 4 ? kPause[p] : 500;
    // The adjustment comes before the floor: delay 1 with an adjustment of -1000 gives -500,
    // raised to 20 ms.
    t += gDelayAdjust;
    Delay(uint32_t(std::max<int32_t>(t, 20)));
}

void ShortMessagePause() {
    const int32_t p = std::max<int32_t>(gPref.PREF_DELAY, 0);
    Delay(uint32_t((p + 1) * 1000 / 6));
}

void WaitMessageDelaySteps(int16_t n) {
    // The product is a 16-bit value; a wrapped negative wait is no wait rather than an endless one.
    const int16_t t = int16_t(n * gPref.PREF_DELAY + 1);
    DelayUntilInput(uint32_t(std::max<int16_t>(t, 0)));
}

bool IsUnitSpotted(int16_t unit) {
    return unit >= 0 && unit < kObjUnitCount && gLoc[unit].hidden == 0;
}

bool ShowBattleMessage(int16_t unit, int16_t x, int16_t y, const char* format, ...) {
    // A negative unit skips the spotting test, so general messages always pass.
    if (unit >= 0 && !IsUnitSpotted(unit)) return false;
    char text[kPrintBufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    ClearMessageBar();
    SetTextInk(kMessageInk);
    // The finished text goes through "%s" so that a percent sign in it is not read as a new
    // format.
    PrintAt(x, y, "%s", text);
    RefreshScreenForPane(kMessageBarPane);
    MessagePause();
    SetTextInk(kPlainInk);
    return true;
}

bool PlayCombatSound(int16_t n) {
    // Recorded before the sign test, so the event is written whether or not a sound is played.
    RecordEvent(kEventSound, int32_t(n));
    return n >= 0 && PlaySoundEffect(uint16_t(n));
}
