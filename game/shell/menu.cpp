// The menu kit: menus, items, drawing and hot keys.
#include "game/shell/menu.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"

Menu gScreenMenu = {0, nullptr, nullptr, 0, 0, 0, nullptr, -1};
// Zeroed, so enabled is off and new items take the defaults of the routine that adds them.
ItemStyle gItemStyle = {};
// Each slot holds the head of one menu's item list, and MenuFreeSlot frees the items through it;
// the menu keeps a copy of that head.
MenuSlot gMenuSlots[kMenuSlotCount] = {};
// Head of a doubly linked list, newest menu first.
Menu* gActiveMenus = nullptr;
// Indexed by item state, not by map number: states 0 to 4 use maps 1, 2, 4, 5 and 3.
const uint8_t* gStateColourMaps[5] = {gTextColourMaps[1], gTextColourMaps[2], gTextColourMaps[4],
                                      gTextColourMaps[5], gTextColourMaps[3]};
// MenuAddTextNext numbers its item one above this.
int16_t gLastItemId = 0;
// Where the label drawn last ended; DrawItem sets it and AutoPlace reads it.
int16_t gItemEndX = 0, gItemEndY = 0;
int16_t gMinItemWidth = 0;
// Runs at the end of DrawItem, but only for items that have a draw hook of their own.
MenuHook gItemAfterDrawHook = nullptr;
MenuHook gMenuClickHook = nullptr;

namespace {

// The slot number alone proves nothing, since a closed menu's slot may since have gone to another
// menu. The list heads must match as well, and an empty list never counts as owned.
bool SlotOwnedBy(const Menu* menu) {
    return menu->slot >= 0 && menu->slot < kMenuSlotCount && gMenuSlots[menu->slot].inUse &&
           menu->firstItem != nullptr && gMenuSlots[menu->slot].firstItem == menu->firstItem;
}

// The head moves only when this menu is the head, so a menu that is not linked leaves the list as
// it is.
void UnlinkActive(Menu* menu) {
    if (menu->prev)
        menu->prev->next = menu->next;
    else if (gActiveMenus == menu)
        gActiveMenus = menu->next;
    if (menu->next) menu->next->prev = menu->prev;
    menu->next = menu->prev = nullptr;
}

// Style of a new item: the override block when enabled, else the adding routine's defaults.
void ApplyStyle(MenuItem* item, uint8_t fixedPitch, uint8_t centred, uint8_t framed) {
    if (gItemStyle.enabled) {
        item->fixedPitch = gItemStyle.fixedPitch;
        item->centred = gItemStyle.centred;
        item->framed = gItemStyle.framed;
        item->textDx = gItemStyle.textDx;
        item->textDy = gItemStyle.textDy;
        item->drawHook = gItemStyle.drawHook;
    } else {
        item->fixedPitch = fixedPitch;
        item->centred = centred;
        item->framed = framed;
        item->textDx = item->textDy = 0;
        item->drawHook = nullptr;
    }
}

// The title counts as an item, because MenuOpen starts itemCount at 1. A menu whose opening failed
// has slot -1 and is refused here.
bool CanAdd(const Menu* menu) {
    return menu && menu->slot >= 0 && menu->slot < kMenuSlotCount && gMenuSlots[menu->slot].inUse &&
           menu->itemCount < kMaxMenuItems;
}

// The next item starts behind the one just drawn, or at the start of the next row when its label
// ended with a newline; framed boxes then touch exactly.
void AutoPlace(Menu* menu, const MenuItem* item) {
    // The 3s undo the label's inset. A framed label 40 wide in a box at x 10 runs from 13 to 53,
    // and 53 + 3 = 56 is the box's right edge. After a newline the cursor is at the left margin,
    // so the 3 goes on y to clear the bottom edge instead.
    menu->autoX = gItemEndX;
    menu->autoY = gItemEndY;
    if (!item->framed) return;
    if (gItemEndX == gTextLeftMargin) {
        menu->autoY = int16_t(menu->autoY + 3);
    } else {
        menu->autoX = int16_t(menu->autoX + 3);
        // The label sat 3 below the box's top; the next box keeps this row.
        menu->autoY = int16_t(menu->autoY - 3);
    }
}

// Zeroing one byte more than the longest label guarantees the terminator; longer text is cut and
// null becomes an empty label.
void CopyLabel(char* label, const char* text) {
    if (!text) text = "";
    std::memset(label, 0, kMaxLabelLength + 1);
    std::memcpy(label, text, strnlen(text, kMaxLabelLength));
}

// Adds a label at the automatic position plus dx and dy. The order matters: font and style come
// before ItemSetText, which measures with them, and DrawItem comes before AutoPlace, which reads
// where the label ended.
bool AddTextItem(Menu* menu, int16_t dx, int16_t dy, int16_t id, const char* text) {
    if (!CanAdd(menu)) return false;
    MenuItem* item = MenuNewItem(menu);
    if (!item) return false;
    menu->itemCount++;
    // A negative id marks a heading: it is drawn like other text but is inert, and MenuFindHotKey
    // passes it over.
    if (id < 0) {
        item->state = kItemInert;
        item->selected = 1;
    }
    item->font = gCurrentFont;
    ApplyStyle(item, 1, 0, 1);
    ItemSetText(item, int16_t(menu->autoX + dx), int16_t(menu->autoY + dy), id, text);
    DrawItem(menu, item);
    AutoPlace(menu, item);
    return true;
}

// Links and counts an item but leaves its rectangle and frames at zero; the caller fills them in
// and then draws it.
MenuItem* AddBoxItem(Menu* menu, int16_t id, const void* shapes) {
    if (!CanAdd(menu)) return nullptr;
    MenuItem* item = MenuNewItem(menu);
    if (!item) return nullptr;
    menu->itemCount++;
    ApplyStyle(item, 0, 1, 1);
    item->font = gCurrentFont;
    item->shapes = shapes;
    item->id = id;
    return item;
}

bool AddImageItem(Menu* menu, int16_t id, int16_t x, int16_t y, const void* shapes, int16_t frame,
                  int16_t hotKey, const char* label) {
    if (!shapes) return false;
    MenuItem* item = AddBoxItem(menu, id, shapes);
    if (!item) return false;
    // The extent packs the width in the high 16 bits and the height in the low 16: 0x00640046 is
    // 100 by 70.
    uint32_t extent = gfx::ShapeFrameExtent(static_cast<const uint8_t*>(shapes), ImageSize(shapes), frame);
    item->x0 = x;
    item->y0 = y;
    item->x1 = int16_t(x + int(extent >> 16));
    item->y1 = int16_t(y + int(extent & 0xFFFF));
    item->hotKey = hotKey;
    // The pictures for the five states lie in consecutive frames: frame 10 gives 10 for state 0 up
    // to 14 for state 4.
    for (int s = 0; s < 5; ++s)
        item->frame[s] = int16_t(frame + s);
    CopyLabel(item->label, label);
    DrawItem(menu, item);
    return true;
}

// Changes only entry 9 of each map, the ink. The arguments go by map number, so the state table
// decides where they show: i1 is the ink of state 0, i4 of state 2 and i3 of state 4. There are
// six values, so kTextColourMapCount must not exceed 6.
void SetInk(uint8_t i0, uint8_t i1, uint8_t i2, uint8_t i3, uint8_t i4, uint8_t i5) {
    const uint8_t inks[6] = {i0, i1, i2, i3, i4, i5};
    for (int m = 0; m < kTextColourMapCount; ++m)
        gTextColourMaps[m][9] = inks[m];
}

} // namespace

// Opens or reopens a menu on the current pane, with its title as an inert first item. If no slot
// or memory is left, slot ends as -1 and later adds fail. The menu is not put on the active list
// here; hot keys reach it only after MenuAddActive or MenuSetActive.
void MenuOpen(Menu* menu, int16_t x, int16_t y, int16_t id, const char* title) {
    if (!menu) return;
    gClickPending = 0;
    // Only a slot whose item list is this menu's own is freed: a menu never opened holds none.
    if (SlotOwnedBy(menu)) MenuFreeSlot(menu->slot);
    // Must be cleared before MenuNewItem, which would otherwise walk the list just freed.
    menu->firstItem = nullptr;
    menu->slot = MenuTakeSlot();
    if (menu->slot < 0) return;
    menu->pane = gCurrentPane;
    menu->itemCount = 1;
    MenuItem* item = MenuNewItem(menu);
    if (!item) {
        MenuFreeSlot(menu->slot);
        menu->slot = -1;
        return;
    }
    item->state = kItemInert;
    item->selected = 1;
    item->font = gCurrentFont;
    ApplyStyle(item, 0, 0, 1);
    ItemSetText(item, x, y, id, title);
    DrawItem(menu, item);
    if (item->label[0]) {
        AutoPlace(menu, item);
    } else {
        // An empty title draws nothing: the next item starts where the title stands.
        menu->autoX = x;
        menu->autoY = y;
    }
    // A title id of -100 or 100 makes the next automatic id 101.
    gLastItemId = int16_t(id < 0 ? -id : id);
    // Drops the hover, key and mouse state from before, so that old input does not act on the new
    // menu.
    gHoverItemId = -1;
    gKeyCode = 0;
    ClearMouseButtons();
}

// Acts only on a menu found on the active list. Freeing the slot frees the items, so firstItem
// must be cleared too or it would dangle.
void MenuClose(Menu* menu) {
    if (!menu || !MenuIsActive(menu)) return;
    MenuFreeSlot(menu->slot);
    menu->slot = -1;
    UnlinkActive(menu);
    menu->firstItem = nullptr;
}

// A menu already listed is left alone, since linking it twice would make the list loop. New menus
// go to the front, so their hot keys are tried first.
void MenuAddActive(Menu* menu) {
    if (!menu || MenuIsActive(menu)) return;
    menu->prev = nullptr;
    menu->next = gActiveMenus;
    if (gActiveMenus) gActiveMenus->prev = menu;
    gActiveMenus = menu;
}

void MenuSetActive(Menu* menu) {
    MenuClearActive();
    MenuAddActive(menu);
}

// Only the head is dropped: the menus keep their slots, items and old links, and MenuAddActive
// overwrites both links when one is added again.
void MenuClearActive() {
    gActiveMenus = nullptr;
}

bool MenuIsActive(const Menu* menu) {
    int guard = 0;
    // The guard ends the walk after 1000 menus, so a looped list cannot hang it.
    for (const Menu* m = gActiveMenus; m && guard < 1000; m = m->next, ++guard)
        if (m == menu) return true;
    return false;
}

// Takes the lowest free slot, or returns -1 when all are in use. The list head is cleared so that
// the slot can be freed before it has any items.
int16_t MenuTakeSlot() {
    for (int16_t s = 0; s < kMenuSlotCount; ++s)
        if (!gMenuSlots[s].inUse) {
            gMenuSlots[s].inUse = 1;
            gMenuSlots[s].firstItem = nullptr;
            return s;
        }
    return -1;
}

// Safe to repeat, because a freed slot has an empty list. The menu's own firstItem is not touched,
// so the caller has to reset it.
void MenuFreeSlot(int16_t slot) {
    if (slot < 0 || slot >= kMenuSlotCount) return;
    for (MenuItem* item = gMenuSlots[slot].firstItem; item;) {
        // Read the link first; it is gone once the item is freed.
        MenuItem* next = item->next;
        std::free(item);
        item = next;
    }
    gMenuSlots[slot].firstItem = nullptr;
    gMenuSlots[slot].inUse = 0;
}

// Appends a zeroed item: state 0, no hot key, no hook. Items stay in the order added, with the
// title first. itemCount is left to the caller.
MenuItem* MenuNewItem(Menu* menu) {
    if (!menu || menu->slot < 0 || menu->slot >= kMenuSlotCount) return nullptr;
    auto* item = static_cast<MenuItem*>(std::calloc(1, sizeof(MenuItem)));
    if (!item) return nullptr;
    if (!menu->firstItem) {
        menu->firstItem = item;
    } else {
        MenuItem* last = menu->firstItem;
        while (last->next)
            last = last->next;
        last->next = item;
    }
    // Keeps the slot's head equal to the menu's; SlotOwnedBy compares them and MenuFreeSlot frees
    // through the slot's.
    gMenuSlots[menu->slot].firstItem = menu->firstItem;
    return item;
}

bool MenuAddText(Menu* menu, int16_t dx, int16_t dy, int16_t id, const char* text) {
    return AddTextItem(menu, dx, dy, id, text);
}

// The id advances only when the item was added, so a failed add leaves no gap. Text too long for
// gPrintBuffer is cut.
bool MenuAddTextNext(Menu* menu, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(gPrintBuffer, sizeof gPrintBuffer, format ? format : "", args);
    va_end(args);
    if (!AddTextItem(menu, 0, 0, int16_t(gLastItemId + 1), gPrintBuffer)) return false;
    gLastItemId = int16_t(gLastItemId + 1);
    return true;
}

// The id is recorded even if the add fails, so a following MenuAddTextNext counts on from it.
bool MenuAddTextWithId(int16_t id, Menu* menu, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(gPrintBuffer, sizeof gPrintBuffer, format ? format : "", args);
    va_end(args);
    gLastItemId = id;
    return AddTextItem(menu, 0, 0, id, gPrintBuffer);
}

bool MenuAddTextAt(int16_t id, int16_t x, int16_t y, Menu* menu, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(gPrintBuffer, sizeof gPrintBuffer, format ? format : "", args);
    va_end(args);
    gLastItemId = id;
    if (!menu) return false;
    // With the automatic position at zero, x and y act as pane coordinates instead of offsets.
    menu->autoX = menu->autoY = 0;
    return AddTextItem(menu, x, y, id, gPrintBuffer);
}

// The rectangle is taken as given, and frame0 to frame4 are the pictures for states 0 to 4.
bool MenuAddArea(Menu* menu, int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t id, const void* shapes,
                 int16_t frame0, int16_t frame1, int16_t frame2, int16_t frame3, int16_t frame4) {
    MenuItem* item = AddBoxItem(menu, id, shapes);
    if (!item) return false;
    item->x0 = x0;
    item->y0 = y0;
    item->x1 = x1;
    item->y1 = y1;
    const int16_t frames[5] = {frame0, frame1, frame2, frame3, frame4};
    std::memcpy(item->frame, frames, sizeof frames);
    DrawItem(menu, item);
    return true;
}

// With neither shapes nor a label, DrawItem paints no picture or text for it; the item is just a
// rectangle with an id.
bool MenuAddHotZone(Menu* menu, int16_t id, int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    return MenuAddArea(menu, x0, y0, x1, y1, id, nullptr, 0, 0, 0, 0, 0);
}

bool MenuAddImageButton(Menu* menu, int16_t id, int16_t x, int16_t y, const void* shapes, int16_t frame,
                        int16_t hotKey) {
    return AddImageItem(menu, id, x, y, shapes, frame, hotKey, "");
}

// Unless gItemStyle overrides it, the label is centred over the picture. The hot key 0 means none.
bool MenuAddButton(Menu* menu, int16_t id, int16_t x, int16_t y, const void* shapes, int16_t frame,
                   const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(gPrintBuffer, sizeof gPrintBuffer, format ? format : "", args);
    va_end(args);
    return AddImageItem(menu, id, x, y, shapes, frame, 0, gPrintBuffer);
}

bool MenuAddButtonWithKey(Menu* menu, int16_t id, int16_t x, int16_t y, const void* shapes, int16_t frame,
                          int16_t hotKey, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(gPrintBuffer, sizeof gPrintBuffer, format ? format : "", args);
    va_end(args);
    return AddImageItem(menu, id, x, y, shapes, frame, hotKey, gPrintBuffer);
}

// With duplicate ids the item added first is found.
MenuItem* MenuFindItem(Menu* menu, int16_t id) {
    if (!menu) return nullptr;
    for (MenuItem* item = menu->firstItem; item; item = item->next)
        if (item->id == id) return item;
    return nullptr;
}

// Changes the state without drawing; MenuRedrawItem makes it visible.
bool MenuSetItemState(Menu* menu, int16_t id, uint32_t state) {
    MenuItem* item = MenuFindItem(menu, id);
    if (!item) return false;
    item->state = state;
    return true;
}

bool MenuSetItemSelected(Menu* menu, int16_t id, uint8_t flag) {
    MenuItem* item = MenuFindItem(menu, id);
    if (!item) return false;
    item->selected = flag;
    return true;
}

bool MenuSetItemDrawHook(Menu* menu, int16_t id, MenuHook hook) {
    MenuItem* item = MenuFindItem(menu, id);
    if (!item) return false;
    item->drawHook = hook;
    DrawItem(menu, item);
    return true;
}

bool MenuRedrawItem(Menu* menu, int16_t id, int flag) {
    MenuItem* item = MenuFindItem(menu, id);
    if (!item) return false;
    DrawItem(menu, item, flag);
    return true;
}

void DrawShapeFrame(gfx::Pane* pane, const void* shapes, int frame, int x, int y) {
    if (!pane || !shapes) return;
    auto* image = static_cast<const uint8_t*>(shapes);
    uint32_t size = ImageSize(shapes);
    if (frame < 0 || frame >= gfx::ShapeFrameCount(image, size)) return;
    gfx::DrawShapeFrame(pane, x, y, image, size, frame);
}

// Draws an item as a picture with an optional label, or as text with an optional bevel. The text
// globals are borrowed and put back at the end, so the caller's font and cursor survive; only the
// label's end is passed on, through gItemEndX and gItemEndY.
void DrawItem(Menu* menu, MenuItem* item, int) {
    if (!menu || !item) return;
    const uint8_t* savedFont = gCurrentFont;
    uint8_t savedPitch = gFixedPitch;
    int16_t savedX = gTextCursorX, savedY = gTextCursorY;
    int16_t savedBackground = gTextBackground;
    gCurrentFont = item->font;
    gFixedPitch = item->fixedPitch;
    gTextBackground = -1;
    // A state above 4 falls back to the first map here, and its picture is not drawn.
    const uint8_t* map = gStateColourMaps[item->state <= 4 ? item->state : 0];
    // Runs after the item's text settings are in place and before any drawing, so what it changes
    // in the saved globals lasts for this item only.
    if (item->drawHook) item->drawHook();
    gfx::Pane* pane = PaneByNumber(menu->pane);
    int16_t lineHeight = FontLineHeight(item->font);
    auto drawCentred = [&] {
        // A box from 100 to 200 with text 40 wide starts it at (100 + 200 - 40) / 2 = 130.
        int x = (item->x0 + item->x1 - TextWidth(item->label)) / 2;
        int y = (item->y0 + item->y1 - lineHeight) / 2;
        DrawTextOnPane(pane, int16_t(x), int16_t(y), map, item->label);
    };
    if (item->shapes || item->label[0] == 0) {
        if (item->shapes && gScreenBuffer && menu->pane >= 0 && menu->pane < kPaneCount && item->state <= 4) {
            auto* image = static_cast<const uint8_t*>(item->shapes);
            uint32_t size = ImageSize(image);
            int frame = item->frame[item->state];
            if (frame >= 0 && frame < gfx::ShapeFrameCount(image, size)) {
                // Item coordinates are relative to the menu's pane but the clipping pane lies on
                // the screen buffer, so the origin is added: x 10 in a pane at 80 becomes 90.
                int ox = gPaneRects[menu->pane][0], oy = gPaneRects[menu->pane][1];
                // A pane over the box clips the frame to it.
                gfx::Pane* box = gfx::CreatePane(gScreenBuffer, item->x0 + ox, item->y0 + oy, item->x1 + ox,
                                                 item->y1 + oy);
                if (box) {
                    gfx::DrawShapeFrame(box, 0, 0, image, size, frame);
                    gfx::DestroyPane(box);
                }
            }
        }
        if (item->label[0]) {
            if (item->centred)
                drawCentred();
            else
                DrawTextOnPane(pane, int16_t(item->x0 + item->textDx), int16_t(item->y0 + item->textDy), map,
                               item->label);
            gItemEndX = gTextCursorX;
            gItemEndY = gTextCursorY;
        }
    } else {
        int16_t inset = 0;
        if (item->framed) {
            DrawItemBevel(menu, item);
            // Half of the 6 that ItemSetText adds for a frame, so the label has 3 on each side.
            inset = 3;
        }
        if (item->centred)
            drawCentred();
        else
            DrawTextOnPane(pane, int16_t(item->x0 + inset), int16_t(item->y0 + inset), map, item->label);
        gItemEndX = gTextCursorX;
        gItemEndY = gTextCursorY;
    }
    if (item->drawHook && gItemAfterDrawHook) gItemAfterDrawHook();
    gTextBackground = savedBackground;
    gFixedPitch = savedPitch;
    gTextCursorX = savedX;
    gTextCursorY = savedY;
    gCurrentFont = savedFont;
}

// Fills the box, then draws its edges: two lines thick when raised, one when pressed, as the loops
// run to 1 - p. x1 and y1 lie just outside the box. With y1 = 30 a raised bottom edge covers rows
// 28 and 29, a pressed one row 28 only.
void DrawItemBevel(Menu* menu, MenuItem* item) {
    if (!menu || !item || item->shapes || item->label[0] == 0) return;
    gfx::Pane* pane = PaneByNumber(menu->pane);
    if (!pane) return;
    int p = (item->state & kItemPressed) ? 1 : 0;
    int x0 = item->x0, y0 = item->y0, x1 = item->x1, y1 = item->y1;
    for (int y = y0; y < y1; ++y)
        gfx::DrawLine(pane, x0, y, x1 - 1, y, 0, p ? 4 : 6);
    for (int r = 0; r <= 1 - p; ++r)
        gfx::DrawLine(pane, x0, y0 + r, x1 - 1, y0 + r, 0, p ? 6 : 8);
    for (int r = 0; r <= 1 - p; ++r)
        gfx::DrawLine(pane, x0, y1 - 2 + r, x1 - 1, y1 - 2 + r, 0, p ? 1 : 3);
    for (int r = 0; r <= 1 - p; ++r)
        gfx::DrawLine(pane, x0 + r, y0 + r + 1, x0 + r, y1 - r - 1, 0, p ? 7 : 9);
    for (int r = 0; r <= 1 - p; ++r)
        gfx::DrawLine(pane, x1 - 1 - r, y0 + r, x1 - 1 - r, y1 - r - 1, 0, p ? 2 : 4);
}

// Returns the id of the first match, newest active menu first, or -1. Escape (27) answers even
// with no menu active. Letters match in either case: 'q' (113) is also tried as 81.
int16_t MenuFindHotKey(int16_t key) {
    if (key == 27) return kEscapeId;
    int16_t lower = key, upper = key;
    if (key >= 'A' && key <= 'Z') lower = int16_t(key + 32);
    if (key >= 'a' && key <= 'z') upper = int16_t(key - 32);
    int guard = 0;
    for (Menu* m = gActiveMenus; m && guard < 1000; m = m->next, ++guard)
        for (MenuItem* item = m->firstItem; item; item = item->next)
            if (item->id > 0 && item->hotKey != 0 && (item->hotKey == lower || item->hotKey == upper))
                return item->id;
    return -1;
}

// Sets the label and sizes the box from it, using the item's font, pitch and frame, which must be
// set beforehand. Four characters in fixed pitch with a 'W' 8 wide, framed, give 4 * 8 + 6 = 38,
// so x 10 gives x1 = 48.
void ItemSetText(MenuItem* item, int16_t x, int16_t y, int16_t id, const char* text) {
    if (!item) return;
    const uint8_t* savedFont = gCurrentFont;
    gCurrentFont = item->font;
    item->x0 = x;
    item->y0 = y;
    item->id = id;
    CopyLabel(item->label, text);
    int width = 0;
    size_t length = std::strlen(item->label);
    if (item->fixedPitch)
        width = GlyphWidthInFont(item->font, 'W') * int(length);
    else
        for (size_t i = 0; i < length; ++i)
            width += GlyphWidthInFont(item->font, uint8_t(item->label[i]));
    // The frame is added before the minimum is applied, so gMinItemWidth refers to the whole box.
    if (item->framed) width += 6;
    if (width < gMinItemWidth) width = gMinItemWidth;
    int height = FontLineHeight(item->font) + (item->framed ? 6 : 0);
    item->x1 = int16_t(x + width);
    item->y1 = int16_t(y + height);
    gCurrentFont = savedFont;
}

// Through the state table, states 0 to 4 get inks 11, 14, 13, 118 and 15.
void ResetTextColours() {
    SetInk(10, 11, 14, 15, 13, 118);
}
void UseSwappedTextColours() {
    SetInk(11, 10, 14, 15, 13, 118);
}
void UseReversedTextColours() {
    SetInk(13, 13, 14, 15, 11, 118);
}
void UseUpperPaletteTextColours() {
    SetInk(243, 242, 241, 0, 118, 15);
}
void UseSharedInkTextColours() {
    SetInk(11, 11, 14, 15, 13, 118);
}
void UseMidPaletteTextColours() {
    SetInk(99, 99, 40, 118, 241, 14);
}
void UseMidPaletteInverseColours() {
    SetInk(40, 40, 99, 118, 241, 14);
}
void UseMixedPaletteTextColours() {
    SetInk(118, 118, 240, 125, 241, 14);
}
void UseUpperPaletteListColours() {
    SetInk(240, 240, 241, 243, 118, 15);
}
// Differs from ResetTextColours only in map 5, the one used for state 3.
void UseSelectedRowColours() {
    SetInk(10, 11, 14, 15, 13, 13);
}

// Keeps the text settings for the life of the object, so they return on whichever path leaves the
// scope. Of each colour map only entry 9 is kept, as SetInk changes nothing else.
KeptTextSettings::KeptTextSettings()
    : margin_(gTextLeftMargin), font_(gCurrentFont), fixedPitch_(gFixedPitch), style_(gItemStyle),
      minItemWidth_(gMinItemWidth) {
    for (int m = 0; m < kTextColourMapCount; ++m)
        inks_[m] = gTextColourMaps[m][9];
}

KeptTextSettings::~KeptTextSettings() {
    gTextLeftMargin = margin_;
    gCurrentFont = font_;
    gFixedPitch = fixedPitch_;
    for (int m = 0; m < kTextColourMapCount; ++m)
        gTextColourMaps[m][9] = inks_[m];
    gItemStyle = style_;
    gMinItemWidth = minItemWidth_;
}
