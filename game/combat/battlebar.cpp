/*
 * Formats bar text into a fixed buffer and passes it to the pane printing routines, with ink and
 * text background kept in global state between calls. BarText opens an announcement, BarPrint and
 * BarPrintOn extend it, and RefreshBar and EndBarText finish it, while BarMessage runs the whole
 * sequence in one call.
 */
#include "game/combat/battlebar.h"

#include <cstdarg>
#include <cstdio>

#include "game/combat/messages.h"
#include "game/shell/datapaths.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"

namespace {

void PrintFormatted(int16_t x, int16_t y, const char* format, va_list args) {
    char text[kPrintBufferSize];
    // Text too long for the buffer is cut off at its end. The result is printed through %s, so a
    // percent sign in a name is not read as a format.
    std::vsnprintf(text, sizeof text, format, args);
    PrintAt(x, y, "%s", text);
}

} // namespace

void BarText(int16_t x, int16_t y, const char* format, ...) {
    ClearMessageBar();
    gTextBackground = -1;
    SetTextInk(kMessageInk);
    va_list args;
    va_start(args, format);
    PrintFormatted(x, y, format, args);
    va_end(args);
}

void BarPrint(int16_t x, int16_t y, const char* format, ...) {
    va_list args;
    va_start(args, format);
    PrintFormatted(x, y, format, args);
    va_end(args);
}

void BarPrintOn(const char* format, ...) {
    char text[kPrintBufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    PrintAtCursor("%s", text);
}

void SetBarInk(uint8_t ink) {
    SetTextInk(ink);
}

void RefreshBar() {
    RefreshScreenForPane(kMessageBarPane);
}

void EndBarText() {
    SetTextInk(kPlainInk);
}

void BarMessage(int16_t x, int16_t y, const char* format, ...) {
    ClearMessageBar();
    gTextBackground = -1;
    SetTextInk(kMessageInk);
    va_list args;
    // A variadic function cannot hand its arguments to BarText, only a va_list can travel, so the
    // opening steps are repeated here.
    va_start(args, format);
    PrintFormatted(x, y, format, args);
    va_end(args);
    RefreshBar();
    MessagePause();
    EndBarText();
}
