// The menu kit: every screen's buttons as items of a menu drawn on one pane: text labels, image
// buttons from shape tables, labelled image buttons and invisible hot zones, each with an id, an
// optional hot key and a state. Menus that take clicks and keys sit in the active list.
#pragma once

#include <cstdint>

#include "game/shell/text.h"
#include "platform/gfx/gfx.h"

using MenuHook = void (*)();

inline constexpr int kMenuSlotCount = 20;
inline constexpr int kMaxMenuItems = 999; // the title included
inline constexpr int kMaxLabelLength = 79;
inline constexpr int16_t kEscapeId = 9999;

// Item states: bit 0 under the mouse, bit 1 pressed; 4 inert (never highlighted).
inline constexpr uint32_t kItemHover = 1;
inline constexpr uint32_t kItemPressed = 2;
inline constexpr uint32_t kItemInert = 4;

struct MenuItem {
    char label[80];
    const void* shapes;     // a shape table (own-heap block), or null
    int16_t frame[5];       // frame per state 0..4
    int16_t x0, y0, x1, y1; // box in pane coordinates, x1 and y1 exclusive
    int16_t hotKey;
    int16_t id; // > 0 selectable; -1 the title; other negative values inert labels
    uint32_t state;
    uint8_t selected; // toggle marker for screens; the kit never reads it
    uint8_t fixedPitch;
    uint8_t centred;
    uint8_t framed;
    MenuItem* next;
    const uint8_t* font;
    int16_t textDx, textDy;
    MenuHook drawHook;
};

struct Menu {
    int16_t pane; // pane number current when the menu was opened
    Menu* next;
    Menu* prev;
    int16_t itemCount;
    int16_t autoX, autoY;
    MenuItem* firstItem;
    int16_t slot; // -1 when closed
};

struct ItemStyle {
    uint8_t enabled;
    uint8_t fixedPitch;
    uint8_t centred;
    uint8_t framed;
    int16_t textDx, textDy;
    MenuHook drawHook;
};

struct MenuSlot {
    uint8_t inUse;
    MenuItem* firstItem;
};

extern Menu gScreenMenu;
extern ItemStyle gItemStyle;
extern MenuSlot gMenuSlots[kMenuSlotCount];
extern Menu* gActiveMenus;
extern const uint8_t* gStateColourMaps[5];
extern int16_t gLastItemId;
extern int16_t gItemEndX, gItemEndY;
extern int16_t gMinItemWidth;
extern MenuHook gItemAfterDrawHook;
extern MenuHook gMenuClickHook;

// Menus and the active list.
void MenuOpen(Menu* menu, int16_t x, int16_t y, int16_t id, const char* title);
void MenuClose(Menu* menu);
void MenuAddActive(Menu* menu);
void MenuSetActive(Menu* menu);
void MenuClearActive();
bool MenuIsActive(const Menu* menu);
int16_t MenuTakeSlot();
void MenuFreeSlot(int16_t slot);
MenuItem* MenuNewItem(Menu* menu);

// Adding items; each is false when refused (no menu, no slot, 999 items, no memory, no shapes).
bool MenuAddText(Menu* menu, int16_t dx, int16_t dy, int16_t id, const char* text);
bool MenuAddTextNext(Menu* menu, const char* format, ...) __attribute__((format(printf, 2, 3)));
bool MenuAddTextWithId(int16_t id, Menu* menu, const char* format, ...) __attribute__((format(printf, 3, 4)));
bool MenuAddTextAt(int16_t id, int16_t x, int16_t y, Menu* menu, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
bool MenuAddArea(Menu* menu, int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t id, const void* shapes,
                 int16_t frame0, int16_t frame1, int16_t frame2, int16_t frame3, int16_t frame4);
bool MenuAddHotZone(Menu* menu, int16_t id, int16_t x0, int16_t y0, int16_t x1, int16_t y1);
bool MenuAddImageButton(Menu* menu, int16_t id, int16_t x, int16_t y, const void* shapes, int16_t frame,
                        int16_t hotKey);
bool MenuAddButton(Menu* menu, int16_t id, int16_t x, int16_t y, const void* shapes, int16_t frame,
                   const char* format, ...) __attribute__((format(printf, 7, 8)));
bool MenuAddButtonWithKey(Menu* menu, int16_t id, int16_t x, int16_t y, const void* shapes, int16_t frame,
                          int16_t hotKey, const char* format, ...) __attribute__((format(printf, 8, 9)));

// Item access by id (the first item with it).
MenuItem* MenuFindItem(Menu* menu, int16_t id);
bool MenuSetItemState(Menu* menu, int16_t id, uint32_t state);
bool MenuSetItemSelected(Menu* menu, int16_t id, uint8_t flag);
bool MenuSetItemDrawHook(Menu* menu, int16_t id, MenuHook hook);
bool MenuRedrawItem(Menu* menu, int16_t id, int flag);

// Drawing and keys.
void DrawItem(Menu* menu, MenuItem* item, int flag = 0);
void DrawItemBevel(Menu* menu, MenuItem* item);
// Draws the frame when the table exists and has more than that many frames.
void DrawShapeFrame(gfx::Pane* pane, const void* shapes, int frame, int x, int y);
int16_t MenuFindHotKey(int16_t key);
void ItemSetText(MenuItem* item, int16_t x, int16_t y, int16_t id, const char* text);

// Text-colour schemes: rewrite the ink (entry 9) of the six text colour maps.
void ResetTextColours();
void UseSwappedTextColours();
void UseReversedTextColours();
void UseUpperPaletteTextColours();
void UseSharedInkTextColours();
void UseMidPaletteTextColours();
void UseMidPaletteInverseColours();
void UseMixedPaletteTextColours();
void UseUpperPaletteListColours();
// The selected row of a list: pressed-item ink whether or not the mouse is on it, so every list
// shows its selection in one ink.
void UseSelectedRowColours();

// The text and item settings that every screen writes freely (left margin, font, pitch, the inks of
// the colour maps, the item style override and the minimum item width). A screen keeps one for as
// long as it runs, so the screen it returns to finds its own settings again.
class KeptTextSettings {
  public:
    KeptTextSettings();
    ~KeptTextSettings();
    KeptTextSettings(const KeptTextSettings&) = delete;
    KeptTextSettings& operator=(const KeptTextSettings&) = delete;

  private:
    int16_t margin_;
    const uint8_t* font_;
    uint8_t fixedPitch_;
    uint8_t inks_[kTextColourMapCount];
    ItemStyle style_;
    int16_t minItemWidth_;
};
