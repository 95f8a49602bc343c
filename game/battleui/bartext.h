// The message bar of the battle map screens: notices kept one second, questions answered by one key.
#pragma once

#include <cstdint>

inline constexpr int kMapPaneNumber = 0;
inline constexpr int kRightPanel = 1;
inline constexpr int kMessageBarPane = 3;
inline constexpr int kHelpLinePane = 4;
inline constexpr int kWholeScreenPane = 5;

// Clears the bar, prints the notice at (x, y) and keeps it for ms.
void BarNotice(int16_t x, int16_t y, const char* text, uint32_t ms = 1000);
// Clears the bar, prints the question at (x, y) in the ink and waits for a key or a click: the key in
// lower case, 0 for a click.
int16_t BarQuestion(int16_t x, int16_t y, const char* text, uint8_t ink = 10);
// Waits for a key or a click: the key in lower case, 0 for a click.
int16_t WaitAnswer();
