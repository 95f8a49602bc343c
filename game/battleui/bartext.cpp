/*
 * Puts text in the message bar and turns the next key or click into an answer, with questions
 * ending in the same wait that other callers can use alone.
 */
#include "game/battleui/bartext.h"

#include "game/common/upcalls.h"
#include "game/shell/datapaths.h"
#include "game/shell/input.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"

void BarNotice(int16_t x, int16_t y, const char* text, uint32_t ms) {
    ClearMessageBar();
    PrintAt(x, y, "%s", text);
    RefreshScreen();
    Delay(ms);
}

int16_t WaitAnswer() {
    RefreshScreen();
    // Zeroed first, so a click reports 0, not an older key.
    gKeyCode = 0;
    WaitForKeyOrClick();
    int16_t key = gKeyCode;
    gKeyCode = 0;
    ClearMouseButtons();
    if (key >= 'A' && key <= 'Z') key = int16_t(key + 32);
    return key;
}

int16_t BarQuestion(int16_t x, int16_t y, const char* text, uint8_t ink) {
    ClearMessageBar();
    SetTextInk(ink);
    PrintAt(x, y, "%s", text);
    SetTextInk(10);
    return WaitAnswer();
}
