// The editor's status line: a line of text on the message bar (pane 3) filled with colour 12, shown
// at once.
#pragma once

#include <cstdint>

namespace mapeditor {

void StatusLine(int16_t x, int16_t y, const char* format, ...) __attribute__((format(printf, 3, 4)));

} // namespace mapeditor
