// What a scripted player looks for on the screen in front of him: the active screen menu's items
// by id and by label, and a click in the middle of one.
#pragma once

#include <cstring>

#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "platform/winsys/scripted.h"

namespace menuitems {

// The active screen menu's item of the id, or null.
inline const MenuItem* Item(int16_t id) {
    if (gScreenMenu.slot < 0 || !MenuIsActive(&gScreenMenu)) return nullptr;
    return MenuFindItem(&gScreenMenu, id);
}

// The active screen menu's item of the label, or null.
inline const MenuItem* Labelled(const char* label) {
    if (gScreenMenu.slot < 0 || !MenuIsActive(&gScreenMenu)) return nullptr;
    for (const MenuItem* i = gScreenMenu.firstItem; i; i = i->next)
        if (std::strcmp(i->label, label) == 0) return i;
    return nullptr;
}

inline void Click(const MenuItem* item) {
    if (!item) return;
    const int16_t* r = gPaneRects[gScreenMenu.pane];
    winsys::scripted::Click(r[0] + (item->x0 + item->x1) / 2, r[1] + (item->y0 + item->y1) / 2);
}

} // namespace menuitems
