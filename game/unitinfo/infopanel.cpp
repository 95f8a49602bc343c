// The unit info panel over the map.
#include "game/unitinfo/infopanel.h"

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/common/typerecords.h"
#include "game/common/upcalls.h"
#include "game/forces/oobfile.h"
#include "game/forces/unitclass.h"
#include "game/map/mapview.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/pager.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"
#include "game/unitinfo/armourpanel.h"
#include "game/unitinfo/datasheet.h"
#include "game/unitinfo/unitdatascreen.h"
#include "platform/gfx/gfx.h"

namespace {

// Shows a framed summary of one unit on map pane 0 and blocks in its own wait loop until a key or
// mouse button closes it. The current pane and text background are shared with other drawing code,
// so DrawUnitInfoPanel switches them for Frame and WriteSummary and puts them back at the end. The
// key that ends the wait then decides whether the data sheet follows.
constexpr int16_t kLeft = 3, kTop = 3, kRight = 260, kBottom = 400;
constexpr int16_t kValueX = 90;

void Frame() {
    ClearPaneRect(0, kLeft, kTop, kRight, kBottom);
    gfx::Pane* map = PaneByNumber(0);
    if (!map) return;
    gfx::DrawLine(map, kLeft, kTop, kRight, kTop, 0, 14);
    gfx::DrawLine(map, kRight, kTop, kRight, kBottom, 0, 14);
    gfx::DrawLine(map, kLeft, kBottom, kRight, kBottom, 0, 14);
    gfx::DrawLine(map, kLeft, kTop, kLeft, kBottom, 0, 14);
}

// The y is taken before the label prints, so the value lands in column 90 of the same row wherever
// the label leaves the cursor.
void Row(const char* label, const char* format, int value) {
    const int16_t y = gTextCursorY;
    PrintAtCursor("%s", label);
    PrintAt(kValueX, y, format, value);
}

void WriteSummary(int16_t unit) {
    const UnitRecord& u = gUnit[unit];
    gTextLeftMargin = 8;
    PrintAt(8, 100, "%.15s \n", u.name);
    PrintAt(8, 108, "%s \n\n", UnitStatusDetailText(unit, 1));
    PrintAtCursor("WEAPON\n\n");
    for (int s = 0; s < 4; ++s) {
        // Four rows are printed whatever the slots hold, so the rows below keep their place. An
        // index such as -1 gets the dash and never reaches gWeaponTable.
        const int w = u.weapon[s];
        if (w >= 0 && w < kWeaponSlots)
            PrintAtCursor("%.15s \n", gWeaponTable[w].name);
        else
            PrintAtCursor("  -                  \n");
    }
    PrintAtCursor("\n\n");
    Row("Speed ", " %3d \n", u.speed);
    Row("Men ", " %3d \n", u.men);
    Row("Size ", " %3d \n", u.size);
    Row("Cost ", " %3d \n", u.cost);
    const int16_t y = gTextCursorY;
    PrintAtCursor("Class ");
    PrintAt(kValueX, y, " %s \n\n", MoveClassName(classMoveClass[u.unitClass]));
    // Fortifications are tested by class because their move class is foot as well, which alone
    // would cost them the armour diagram.
    if (classMoveClass[u.unitClass] != kMoveFoot || u.unitClass == kClassFortifications) {
        PrintAtCursor("\n");
        DrawUnitArmourPanel(8, gTextCursorY, unit, 0, kArmourSteel);
    }
    SetTextInk(14);
    PrintAt(12, gTextCursorY, "\nPress I for more info\n");
    SetTextInk(10);
    ShowPictureLarge(u.picture, 40, 30);
    PresentFrame();
}

} // namespace

void DrawUnitInfoPanel(int16_t unit) {
    if (unit < 0 || unit >= kUnitSlots) return;
    const KeptTextSettings keptText;
    const int16_t pane = gCurrentPane, background = gTextBackground;
    ClearHexMarks();
    KeepCursorInViewMargin();
    Frame();
    gTextBackground = -1;
    gCurrentPane = 0;
    // A button still down from opening the panel would end the wait below at once.
    ClearMouseButtons();
    if (gLoc[unit].hidden == 0 || gEditorMode == 1) WriteSummary(unit);
    while (gKeyCode == 0 && !gLeftButton && !gRightButton) {
        ServeMessageQueue();
        PresentFrame();
    }
    ClearMouseButtons();
    gClickPending = 0; // the click that closed the panel must not reach the map below
    // The key is copied and cleared before the sheet opens, because the sheet waits for input too
    // and should not find the old I.
    const int16_t key = gKeyCode;
    gKeyCode = 0;
    if (key == 'I' || key == 'i') ShowUnitDataSheetOfUnit(unit);
    KeepCursorInViewMargin();
    gCurrentPane = pane;
    gTextBackground = background;
}
