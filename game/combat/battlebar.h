// The message bar as the hit and fire routines write it: cleared, text without background in the
// announcement ink, printed at pane positions, refreshed, and the ink put back for plain text.
#pragma once

#include <cstdint>

// Clears the bar (pane 3 current, no text background), sets ink 14 and prints the text at (x, y).
void BarText(int16_t x, int16_t y, const char* format, ...) __attribute__((format(printf, 3, 4)));
// Prints at (x, y) of the current pane in the current ink, without clearing.
void BarPrint(int16_t x, int16_t y, const char* format, ...) __attribute__((format(printf, 3, 4)));
// Prints where the last text ended.
void BarPrintOn(const char* format, ...) __attribute__((format(printf, 1, 2)));
void SetBarInk(uint8_t ink);
// Presents the bar.
void RefreshBar();
// Back to the plain-text ink 10.
void EndBarText();
// BarText, refresh, MessagePause and ink 10: the usual announcement.
void BarMessage(int16_t x, int16_t y, const char* format, ...) __attribute__((format(printf, 3, 4)));
