// The modal line editor and the number entries built on it. Each runs its own message pump and
// presents every pass until Enter or Escape.
#pragma once

#include <cstdint>

inline constexpr int kMaxInputLength = 119;
#include "game/common/special.h" // kInputCancelled

// maxLen is the buffer's size with its terminating zero. Escape empties the buffer.
char* InputLine(int pane, char* buffer, bool startEmpty, int16_t maxLen, int16_t x, int16_t y,
                const char* defaultText);
// False when Escape ended the edit. Draws the prompt, a blank and the line every pass.
bool InputLineWithPrompt(int pane, char* buffer, const char* prompt, bool startEmpty, int16_t maxLen,
                         int16_t x, int16_t y, const char* defaultText);
char* InputLineAtCursor(int pane, char* buffer, bool startEmpty, int16_t maxLen);
// -9999 when Escape cancels.
int16_t InputNumber(int pane, const char* prompt);
// 0 when Escape cancels; clamped to 0..65535.
uint16_t InputUnsignedNumber(int pane, const char* prompt);
// Edits the value after the prompt; Escape keeps the value as it was.
int32_t EditNumber(int pane, const char* prompt, int16_t value);
// As EditNumber, clamped to 0..255.
uint8_t EditByteNumber(int pane, const char* prompt, uint8_t value);
// A line editor that shows one asterisk per character (passwords); Escape empties the buffer and
// gives false.
bool InputMaskedLine(int pane, char* buffer, int16_t maxLen, int16_t x, int16_t y, bool startEmpty);
// Leading blanks, optional sign, digits; 0 for an empty or non-numeric text.
int32_t ParseInt(const char* text);
