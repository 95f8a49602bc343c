// The modal line editor and the number entries.
#include "game/shell/inputline.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"
#include "platform/winsys/winsys.h"

namespace {

// Takes typed text one key per pass and turns it into a line or a number. Each editor loops until
// Enter or Escape: draw, refresh, pump messages, sleep, then take the code the window procedure
// left in gKeyCode. EditLoop serves the plain and prompted lines and, through them, the number
// entries, which edit a 120-byte line of their own and hand it to ParseInt. InputMaskedLine keeps
// a separate loop because it draws asterisks in place of the text. Apart from the caller's buffer,
// the state they share is gKeyCode, gCurrentPane and the text cursor.
constexpr int kClearColour = 12;

void FillCurrentPane(int colour) {
    if (gfx::Pane* pane = PaneByNumber(gCurrentPane)) gfx::FillPane(pane, colour);
}

// The one editing loop; a null prompt draws the line alone. False when Escape ended it.
bool EditLoop(char* buffer, const char* prompt, bool startEmpty, int16_t maxLen, int16_t x, int16_t y) {
    // A maxLen of at least 1 makes maxLen - 1 a valid index for the terminator written below.
    if (!buffer || maxLen < 1) return false;
    if (startEmpty) buffer[0] = 0;
    buffer[maxLen - 1] = 0; // a caller's text never runs past the buffer
    uint16_t count = uint16_t(std::strlen(buffer));
    int code = 0;
    do {
        if (prompt)
            PrintAt(x, y, "%s %s", prompt, buffer);
        else
            DrawText(x, y, gTextColourMaps[0], buffer);
        RefreshScreen();
        winsys::PumpMessages();
        winsys::Sleep(5);
        // Reading marks the key as seen, and the store of 0 keeps the next pass from handling it
        // again.
        code = gKeyCode;
        gKeyCode = 0;
        // Accepts blank to 'z'; codes from 123 up are dropped.
        if (code >= 32 && code <= 122) {
            // Both limits leave room for the zero: with maxLen 10 the ninth character goes to
            // index 8 and a tenth is refused.
            if (count < kMaxInputLength && int(std::strlen(buffer)) < maxLen - 1) {
                buffer[count++] = char(code);
                buffer[count] = 0;
            }
        } else if (code == 8) {
            if (count > 0) {
                buffer[--count] = 0;
                // The next pass draws a shorter line, so the pane is wiped to remove the deleted
                // character.
                FillCurrentPane(kClearColour);
            }
        } else if (code == 27) {
            buffer[0] = 0;
            count = 0;
        }
        PresentFrame();
    } while (code != 13 && code != 27);
    return code != 27;
}

// Prepares the pane for a number entry: margin 1, the pane current and cleared.
void StartNumberEntry(int pane) {
    gTextLeftMargin = 1;
    // Must come before the fill, which paints whichever pane is current. The pane stays current
    // after the entry ends.
    gCurrentPane = int16_t(pane);
    FillCurrentPane(kClearColour);
}

} // namespace

// The pane number goes unused: Backspace clears gCurrentPane, so the caller sets that first. The
// returned buffer does not tell Escape from Enter on an empty line.
char* InputLine(int, char* buffer, bool startEmpty, int16_t maxLen, int16_t x, int16_t y, const char*) {
    EditLoop(buffer, nullptr, startEmpty, maxLen, x, y);
    return buffer;
}

bool InputLineWithPrompt(int, char* buffer, const char* prompt, bool startEmpty, int16_t maxLen, int16_t x,
                         int16_t y, const char*) {
    // An empty prompt instead of null keeps EditLoop on its prompt branch.
    return EditLoop(buffer, prompt ? prompt : "", startEmpty, maxLen, x, y);
}

char* InputLineAtCursor(int pane, char* buffer, bool startEmpty, int16_t maxLen) {
    return InputLine(pane, buffer, startEmpty, maxLen, gTextCursorX, gTextCursorY, nullptr);
}

int16_t InputNumber(int pane, const char* prompt) {
    StartNumberEntry(pane);
    // Drops a key left over from before the entry, which would otherwise become its first
    // character.
    gKeyCode = 0;
    char line[120] = {};
    if (!InputLineWithPrompt(pane, line, prompt, true, 120, 3, 3, nullptr)) return kInputCancelled;
    return int16_t(ParseInt(line));
}

uint16_t InputUnsignedNumber(int pane, const char* prompt) {
    StartNumberEntry(pane);
    gKeyCode = 0;
    char line[120] = {};
    if (!InputLineWithPrompt(pane, line, prompt, true, 120, 3, 3, nullptr)) return 0;
    int32_t n = ParseInt(line);
    // Clamped while still 32 bits wide; a bare cast would turn 70000 into 4464.
    return uint16_t(n < 0 ? 0 : n > 65535 ? 65535 : n);
}

int32_t EditNumber(int pane, const char* prompt, int16_t value) {
    StartNumberEntry(pane);
    PrintAt(3, 3, "%s", prompt ? prompt : "");
    RefreshScreen();
    char line[120];
    std::snprintf(line, sizeof line, "%d", int(value));
    // Escape keeps the value the player had instead of zeroing it.
    if (!EditLoop(line, nullptr, false, 120, gTextCursorX, gTextCursorY)) return value;
    return ParseInt(line);
}

uint8_t EditByteNumber(int pane, const char* prompt, uint8_t value) {
    int32_t n = int16_t(EditNumber(pane, prompt, value));
    // With 30 on the line, typing 0 makes 300, which comes back as 255.
    return uint8_t(n < 0 ? 0 : n > 255 ? 255 : n);
}

int32_t ParseInt(const char* text) {
    if (!text) return 0;
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\f' || *text == '\v')
        ++text;
    bool negative = false;
    // Takes one sign at most, so "--5" stops at the second minus and gives 0.
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    int64_t n = 0;
    // Saturates instead of overflowing, as a long run of digits would.
    for (; *text >= '0' && *text <= '9'; ++text)
        if (n < 0x80000000LL) n = n * 10 + (*text - '0');
    // The sign goes on before the clamps, so the lowest 32-bit value can be reached.
    if (negative) n = -n;
    if (n > 0x7FFFFFFFLL) n = 0x7FFFFFFFLL;
    if (n < -0x80000000LL) n = -0x80000000LL;
    return int32_t(n);
}

bool InputMaskedLine(int pane, char* buffer, int16_t maxLen, int16_t x, int16_t y, bool startEmpty) {
    if (!buffer || maxLen < 1) return false;
    if (startEmpty) buffer[0] = 0;
    buffer[maxLen - 1] = 0;
    size_t count = std::strlen(buffer);
    char shown[size_t(kMaxInputLength) + 1];
    int code = 0;
    do {
        std::memset(shown, 0, sizeof shown);
        // The row of asterisks is capped at 119 because the text here is limited by maxLen alone.
        std::memset(shown, '*', count < size_t(kMaxInputLength) ? count : size_t(kMaxInputLength));
        if (gfx::Pane* p = PaneByNumber(pane)) gfx::FillPane(p, 12);
        // The pane is made current for the drawing only, then the caller's pane is put back before
        // messages are pumped.
        const int16_t saved = gCurrentPane;
        gCurrentPane = int16_t(pane);
        DrawText(x, y, gTextColourMaps[0], shown);
        gCurrentPane = saved;
        RefreshScreen();
        winsys::PumpMessages();
        winsys::Sleep(5);
        code = gKeyCode;
        gKeyCode = 0;
        if (code >= 32 && code <= 122) {
            if (count + 1 < size_t(maxLen)) {
                buffer[count++] = char(code);
                buffer[count] = 0;
            }
        } else if (code == 8) {
            if (count > 0) buffer[--count] = 0;
        } else if (code == 27) {
            buffer[0] = 0;
            count = 0;
        }
    } while (code != 13 && code != 27);
    return code != 27;
}
