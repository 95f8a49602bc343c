/*
 * Shows one line of text in a framed box laid over the current screen and holds the program there
 * until a key or a click. The box is a temporary pane, so the current pane and the text background
 * it borrows are put back at the end.
 */
#include "game/menus/campaignerror.h"

#include <algorithm>
#include <cstdint>

#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"
#include "platform/gfx/gfx.h"

void ShowCampaignError(const char* text) {
    int32_t ox = 0, oy = 0;
    GetCentringOffset(ox, oy);
    const int16_t savedPane = gCurrentPane;
    // The usual box is 260 pixels wide; a longer text widens it about the middle of the layout.
    const int width = std::min(620, std::max(260, TextWidth(text) + 16));
    // A text 400 pixels wide gives width 416 and x0 112, so the box runs from 112 to 528.
    const int x0 = 320 - width / 2;
    const int pane = OpenTempPane(int(ox + x0), int(oy + 41), int(ox + x0 + width), int(oy + 41 + 14));
    if (pane < 0) return;
    gfx::Pane* p = gPanes[pane];
    gfx::FillPane(p, 15);
    gfx::DrawLine(p, 0, 0, width, 0, 0, 14);
    gfx::DrawLine(p, 0, 14, width, 14, 0, 14);
    gfx::DrawLine(p, 0, 0, 0, 14, 0, 14);
    gfx::DrawLine(p, width, 0, width, 14, 0, 14);
    const int16_t savedBackground = gTextBackground;
    gTextBackground = -1;
    gCurrentPane = int16_t(pane);
    PrintCentred(0, 1, int16_t(width), 14, "%s", text);
    RefreshScreen();
    WaitForKeyOrClick();
    // The key or click that closed the box is dropped, so the calling screen does not act on it
    // too.
    gKeyCode = 0;
    ClearMouseButtons();
    CloseTempPane(pane);
    gCurrentPane = savedPane;
    gTextBackground = savedBackground;
}
