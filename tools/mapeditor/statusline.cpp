/*
 * Formats the text into a local buffer, cutting what does not fit, then fills the bar, prints over
 * it and refreshes the screen.
 */
#include "tools/mapeditor/statusline.h"

#include <cstdarg>
#include <cstdio>

#include "game/mapedit/editpanel.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"

namespace mapeditor {

void StatusLine(int16_t x, int16_t y, const char* format, ...) {
    char text[kPrintBufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    EditBarFill(12);
    // Printed through "%s" so that a percent sign in the finished text is not taken as a format
    // again.
    PrintAt(x, y, "%s", text);
    RefreshScreen();
}

} // namespace mapeditor
