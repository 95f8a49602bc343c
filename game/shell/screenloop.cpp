// The screen loop's pieces: menu polling, frame refresh, key waits and pointers.
#include "game/shell/screenloop.h"

#include "game/common/appstate.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/random.h"
#include "game/shell/sound.h"
#include "game/shell/text.h"
#include "platform/winsys/winsys.h"

// Turns the input globals written by the window procedure into menu choices and presented frames.
// A pass of a screen's loop pumps messages, polls the active menus and presents; the poll first
// resolves a pending click to an item id, then moves the hover highlight, and only then looks for
// a choice. The two ids here carry state from one poll to the next, so a click can wait for an
// accepting poll and a highlight can be removed when the mouse leaves. Everything runs on the
// caller's thread, and input arrives only when messages are pumped.
int16_t gClickedItemId = -1;
int16_t gHoverItemId = -1;

namespace {

constexpr int kMaxActiveWalk = 1000; // a broken list never hangs a poll

// Mouse positions are shifted by the pane's origin before the test, because item boxes are
// relative to their pane; a pane number out of range leaves them unshifted. The right and bottom
// edges are exclusive, so an item from x0 40 to x1 100 is hit at 40 and at 99 but not at 100.
bool Contains(const Menu* menu, const MenuItem* item, int32_t x, int32_t y) {
    int px = x, py = y;
    if (menu->pane >= 0 && menu->pane < kPaneCount) {
        px -= gPaneRects[menu->pane][0];
        py -= gPaneRects[menu->pane][1];
    }
    return px >= item->x0 && px < item->x1 && py >= item->y0 && py < item->y1;
}

} // namespace

int MenuPoll(bool accept) {
    if (gClickPending) {
        int guard = 0;
        // The break leaves one menu's items only, so when menus overlap the last hit in the list
        // sets the id, whereas the hover search below stops at the first. State is not looked at
        // here: an inert item with a positive id still takes the click.
        for (Menu* m = gActiveMenus; m && guard < kMaxActiveWalk; m = m->next, ++guard)
            for (MenuItem* item = m->firstItem; item; item = item->next)
                if (item->id > 0 && Contains(m, item, gClickX, gClickY)) {
                    gClickedItemId = item->id;
                    break;
                }
        gClickPending = 0;
    }

    int16_t hovered = -1;
    Menu* hoverMenu = nullptr;
    MenuItem* hoverItem = nullptr;
    int guard = 0;
    for (Menu* m = gActiveMenus; m && !hoverItem && guard < kMaxActiveWalk; m = m->next, ++guard)
        for (MenuItem* item = m->firstItem; item; item = item->next)
            if (item->state != kItemInert && Contains(m, item, gMouseX, gMouseY)) {
                hovered = item->id;
                hoverMenu = m;
                hoverItem = item;
                break;
            }
    // Items are redrawn only when the hovered id changes; a mouse resting on one item costs no
    // drawing.
    if (hovered != gHoverItemId) {
        if (hoverItem) {
            hoverItem->state |= kItemHover;
            DrawItem(hoverMenu, hoverItem);
        }
        if (gHoverItemId != -1) {
            guard = 0;
            for (Menu* m = gActiveMenus; m && guard < kMaxActiveWalk; m = m->next, ++guard)
                for (MenuItem* item = m->firstItem; item; item = item->next)
                    if (item->id == gHoverItemId && item->state != kItemInert) {
                        // Inert items are skipped by an exact state comparison, so hover bits must
                        // never be mixed into that value.
                        item->state &= ~kItemHover;
                        DrawItem(m, item);
                    }
        }
    }
    gHoverItemId = hovered;

    int chosen = -1;
    // The id is consumed only by an accepting poll; otherwise it stays set for the next one.
    if (accept && gClickedItemId > 0) {
        chosen = gClickedItemId;
        gClickedItemId = -1;
    }
    if (accept && chosen == -1) {
        bool arrowsCounting = gArrowRight > 0 || gArrowLeft > 0 || gArrowUp > 0 || gArrowDown > 0;
        if (arrowsCounting) {
            gKeyCode = 0;
        } else if (gKeyCode > 0) {
            // Hot keys are matched in lower case: 'L' is 76, plus 32 gives 108, 'l'. A key no item
            // takes stays in gKeyCode, already lowered, for the screen to read.
            if (gKeyCode >= 'A' && gKeyCode <= 'Z') gKeyCode = int16_t(gKeyCode + 32);
            chosen = MenuFindHotKey(gKeyCode);
            if (chosen != -1) gKeyCode = 0;
        }
    }
    if (chosen != -1) {
        guard = 0;
        for (Menu* m = gActiveMenus; m && guard < kMaxActiveWalk; m = m->next, ++guard)
            for (MenuItem* item = m->firstItem; item; item = item->next)
                if (item->id == chosen) {
                    item->state |= kItemPressed;
                    // The hook runs while the pressed bit is set but before the pressed look is
                    // drawn. An id that no item carries, such as 9999, gets past these loops and
                    // is returned without hook or drawing.
                    if (gMenuClickHook) gMenuClickHook();
                    DrawItem(m, item);
                    item->state &= ~kItemPressed;
                    DrawItem(m, item);
                    return chosen;
                }
    }
    return chosen;
}

void RefreshScreenForPane(int pane) {
    winsys::PumpMessages();
    if (gDisplayDelays && gFrameHook) gFrameHook(pane);
    PresentFrame();
}

void RefreshScreen() {
    RefreshScreenForPane(gCurrentPane);
}

void ServeWholeScreenFrame() {
    RefreshScreenForPane(5);
}

void WaitForKeyOrClick() {
    // Cleared first, so that input from before the call cannot end the wait at once.
    gKeyCode = 0;
    gRightButton = 0;
    gLeftButton = 0;
    do {
        winsys::PumpMessages();
        winsys::Sleep(10);
        PresentFrame();
    } while (gKeyCode == 0 && !gRightButton && !gLeftButton);
    ClearMouseButtons();
    PlayClickSound();
}

void SetPointer(int, int kind) {
    if (kind < 0 || kind > 2) return;
    winsys::SetCursor(gPointers[kind]);
}

void StartSystemLayer() {
    winsys::StartDisplay();
}

void ServeMessageQueue() {
    winsys::PumpMessages();
    winsys::Sleep(5);
}
