// The help line and the temporary panes.
#include "game/shell/helpline.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/common/resources.h"
#include "game/common/upcalls.h"
#include "game/shell/datapaths.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/screenloop.h"
#include "game/shell/shapecache.h"
#include "game/shell/text.h"

// Keeps a table of help texts by item id and shows the one under the mouse in pane 4, or details
// of the map hex or unit there, and also opens and closes temporary panes. Callers fill the table
// with SetHelpText and then call UpdateHelpLine repeatedly; it acts only when the mouse has moved
// since its last call. The gHelpShown and gHelpMouse globals remember what is on the line, so
// unchanged item texts and unit lines are not redrawn. Pane 4 has to be defined through
// SetHelpLineArea before anything can appear.
HelpTextEntry gHelpTexts[kHelpTextCount];
int16_t gHelpTextCount = 0;
int16_t gHelpShownId = -1, gHelpShownUnit = -1;
int16_t gHelpMouseX = -1, gHelpMouseY = -1;
uint8_t gMouseOverMap = 0;

uint8_t gMapHelpInfo = 0;
uint8_t gHoverPictureMode = 0;
uint8_t gHoverUnitPanel = 0;
uint8_t gUnitPanelLayout = 0;
uint8_t gHoverPanelInk = 0;
int16_t gUnitPanelX = 210, gUnitPanelY = 120;
// Indexed by item id, which ShowHoverExtras limits to 2 through 1000; a picture of 0 means the
// item has none.
int16_t gButtonPictures[1001];
int16_t gButtonUnitEntries[1001];

namespace {

int16_t HelpPaneHeight() {
    return int16_t(gPaneRects[4][3] - gPaneRects[4][1]);
}

// Draws at x, centred in the help line's height.
void PrintOnLine(int16_t x, const char* text) {
    // The text goes through "%s" so that a percent sign inside it is printed and not taken as a
    // format.
    PrintCentred(int16_t(-x), 0, 0, HelpPaneHeight(), "%s", text);
}

void FillHelpPane(int colour) {
    if (gPanes[4]) gfx::FillPane(gPanes[4], colour);
}

// Draws the picture and, when gHoverUnitPanel is 1, the unit type panel for a hovered item. The
// panel borrows the global font, text colour map, background and current pane. Background and pane
// are restored from saved copies, while the font and colour entry 9 are set to the fixed values
// gKfFont4 and 10, whatever they were before.
void ShowHoverExtras(int16_t id) {
    if (id < 2 || id > 1000) return;
    if (gButtonPictures[id] != 0) ShowUnitPicture(gButtonPictures[id]);
    if (gHoverUnitPanel == 1) {
        int32_t ox, oy;
        GetCentringOffset(ox, oy);
        int x = gUnitPanelX + ox, y = gUnitPanelY + oy;
        // With the default origin 210,120 and no centring offset, layout 0 covers 195,133 to
        // 430,356 and the others 210,120 to 430,440.
        if (gUnitPanelLayout == 0)
            DefinePane(6, x - 15, y + 13, x + 220, y + 236);
        else
            DefinePane(6, x, y, x + 220, y + 320);
        if (gPanes[6]) gfx::FillPane(gPanes[6], 0);
        if (gUnitPanelLayout != 0) SetFont(gFont1);
        if (gUnitPanelLayout != 0 || gHoverPanelInk) gTextColourMaps[0][9] = 11;
        int16_t savedBackground = gTextBackground, savedPane = gCurrentPane;
        gTextBackground = -1;
        gCurrentPane = 5;
        DrawUnitTypePanel(gButtonUnitEntries[id], -1, 0);
        gCurrentPane = savedPane;
        gTextBackground = savedBackground;
        SetFont(gKfFont4);
        gTextColourMaps[0][9] = 10;
    }
    RefreshScreenForPane(5);
}

// The limit itself still counts as in reach: with 99, a range of 99 passes and 100 is too far.
bool TooFar(int16_t hexX, int16_t hexY, int16_t limit) {
    int16_t range = gFireRangeMode ? MaxFireRangeToward(gOrdersUnit, int16_t(-hexX), hexY)
                                   : SightRange(gOrdersUnit, int16_t(-hexX), hexY);
    return range > limit;
}

void PointerForHex(int16_t hexX, int16_t hexY) {
    if (!gTargetPointer || (gTargetRangeCheck && TooFar(hexX, hexY, 99)))
        SetPointer(0, kPointerArrow);
    else
        SetPointer(0, kPointerGunSight);
}

// Picks the pointer over a unit in three steps. Fire range mode decides alone and returns.
// Otherwise a unit of another owner that can be seen and hit gets the gun sight, provided the
// ordered unit can fire. What remains follows the targeting flags, much as over a bare hex.
void PointerForUnit(int16_t unit, int16_t hexX, int16_t hexY) {
    int16_t o = gOrdersUnit;
    if (gFireRangeMode) {
        SetPointer(0, MaxFireRangeToward(o, unit, 999) < 99 ? kPointerGunSight : kPointerArrow);
        return;
    }
    if (gLoc[unit].owner != uint16_t(gCurrentPlayer) && SightRange(o, unit, VisionRange(o)) <= 998 &&
        gUnit[unit].status < 4 && BestHitChance(o, unit) >= 1 && gOrdersUnitCanFire) {
        SetPointer(0, kPointerGunSight);
        return;
    }
    // Fire range mode has already returned above, so only the sight range matters here.
    if (!gTargetPointer || (gTargetRangeCheck && SightRange(o, int16_t(-hexX), hexY) > 98))
        SetPointer(0, kPointerArrow);
    else
        SetPointer(0, kPointerGunSight);
}

// Units stacked in one hex share it in equal bands of percent, chosen by stackIndex. With three in
// the stack, index 0 takes 0 to 32, index 1 takes 33 to 65 and index 2 takes 66 to 99. A stack
// count of zero or less is treated as one unit filling the hex.
int16_t UnitUnderMouse(int16_t hexX, int16_t hexY, int16_t percent) {
    int16_t count = gUnitCount;
    if (count > kObjUnitCount) count = kObjUnitCount;
    for (int16_t u = 0; u < count; ++u) {
        const MapObjectRecord& o = gLoc[u];
        if (o.x != hexX || o.y != hexY || !IsUnitInUse(u)) continue;
        // Another player's hidden unit is passed over, so the help line does not give its position
        // away.
        if (o.hidden != 0 && o.owner != uint16_t(gCurrentPlayer)) continue;
        int n = o.stackCount > 0 ? o.stackCount : 1;
        int k = o.stackIndex;
        if (k * 100 / n <= percent && percent < (k + 1) * 100 / n) return u;
    }
    return -1;
}

int16_t HexElevation(int16_t x, int16_t y) {
    if (x < 0 || x >= 160 || y < 0 || y >= 200) return 0;
    // The map is stored column by column with 200 rows in each: hex 3,5 is entry 3 * 200 + 5 =
    // 605.
    return gBlock[x * 200 + y].elevation;
}

} // namespace

// Stores a formatted text under id, replacing an entry that already has that id or else taking the
// first one whose id is 0. When the table is full and the id is new, the text is dropped. A null
// format stores an empty text, which UpdateHelpLine treats as no help.
void SetHelpText(int16_t id, const char* format, ...) {
    char text[kPrintBufferSize];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(text, sizeof text, format ? format : "", args);
    va_end(args);
    if (n < 0) text[0] = 0;
    int found = -1, free = -1, last = -1;
    for (int i = 0; i < kHelpTextCount; ++i) {
        if (found < 0 && gHelpTexts[i].id == id) found = i;
        if (free < 0 && gHelpTexts[i].id == 0) free = i;
        if (gHelpTexts[i].id != 0) last = i;
    }
    int entry = found >= 0 ? found : free;
    if (entry >= 0) {
        // Cleared first, so a shorter text leaves no tail of the one it replaces.
        std::memset(gHelpTexts[entry].text, 0, sizeof gHelpTexts[entry].text);
        size_t length = std::strlen(text);
        std::memcpy(gHelpTexts[entry].text, text, length < kHelpTextLength ? length : kHelpTextLength);
        gHelpTexts[entry].id = id;
    }
    // One past the highest entry in use. With 0 to 4 taken, filling entry 5 gives 6, while
    // replacing entry 2 leaves 5.
    gHelpTextCount = int16_t(1 + (entry > last ? entry : last));
}

void ClearHelpTexts() {
    std::memset(gHelpTexts, 0, sizeof gHelpTexts);
    gHelpShownUnit = -1;
    // No longer matches the stored position, so the next UpdateHelpLine runs even if the mouse has
    // not moved.
    gHelpMouseX = -1;
    // Zero and not -1: with no item under the mouse, the next update then sees a change and wipes
    // the old text from the line.
    gHelpShownId = 0;
}

// Shows the hovered item's text first and then, with mapInfo, the hex or unit under the mouse.
// Background and current pane are changed while drawing and restored at the end, so a return added
// in between would have to restore them too.
void UpdateHelpLine(int colour, bool mapInfo) {
    int16_t savedBackground = gTextBackground, savedPane = gCurrentPane;
    gCurrentPane = 4;
    bool clearLine = false;
    bool drewPicture = false;
    if (gMouseX != gHelpMouseX || gMouseY != gHelpMouseY) {
        gHelpMouseX = int16_t(gMouseX);
        gHelpMouseY = int16_t(gMouseY);
        const HelpTextEntry* entry = nullptr;
        if (gHoverItemId != -1)
            for (int i = 0; i < gHelpTextCount && i < kHelpTextCount; ++i)
                if (gHelpTexts[i].id == gHoverItemId && gHelpTexts[i].text[0]) {
                    entry = &gHelpTexts[i];
                    break;
                }
        if (!entry) {
            if (gHelpShownId != -1) {
                gHelpShownId = -1;
                clearLine = true;
            }
        } else if (gHelpShownId != gHoverItemId) {
            FillHelpPane(colour);
            gTextBackground = int16_t(colour);
            PrintOnLine(4, entry->text);
            RefreshScreen();
            gHelpShownId = gHoverItemId;
            if (gHoverPictureMode == 1) {
                ShowHoverExtras(gHelpShownId);
                // Keeps the hex details below from overwriting the item's text in the same call.
                drewPicture = true;
            }
        }
        int16_t hexX, hexY, percent;
        if (!mapInfo) {
        } else if (!PixelToHex(0, gMouseX, gMouseY, hexX, hexY, percent)) {
            // Only the first move off the map clears the line; later moves outside it leave the
            // line alone.
            if (gMouseOverMap) {
                gMouseOverMap = 0;
                gHelpShownUnit = -1;
                clearLine = true;
            }
            SetPointer(0, kPointerArrow);
        } else {
            gMouseOverMap = 1;
            int16_t u = UnitUnderMouse(hexX, hexY, percent);
            char text[kPrintBufferSize];
            if (u < 0) {
                if (gMapHelpInfo == 1 && !drewPicture) {
                    FillHelpPane(colour);
                    gTextBackground = -1;
                    std::snprintf(text, sizeof text, "Hex %d,%d  ", hexX, hexY);
                    PrintOnLine(220, text);
                    std::snprintf(text, sizeof text, "Height %d  ", HexElevation(hexX, hexY));
                    PrintOnLine(280, text);
                    DrawHexTerrainInfo(hexX, hexY);
                    RefreshScreen();
                }
                PointerForHex(hexX, hexY);
                // A unit's line is drawn once on reaching the unit, and the pointer is chosen at
                // the same moment, not on further moves over it.
                gHelpShownUnit = -1;
            } else if (u != gHelpShownUnit && gMapHelpInfo == 1) {
                gHelpShownUnit = u;
                FillHelpPane(colour);
                gTextBackground = int16_t(colour);
                // Formation and slot are shown only for the current player's own units, or for any
                // unit in the editor.
                if (gLoc[u].owner == uint16_t(gCurrentPlayer) || gEditorMode) {
                    std::snprintf(text, sizeof text, "%s%d>  ",
                                  FormationDesignator(int16_t(gUnit[u].formation)), gUnit[u].formationSlot);
                    PrintOnLine(4, text);
                }
                // The name is padded or cut to exactly 15 characters, so the status always starts
                // after the same number of characters.
                std::snprintf(text, sizeof text, "%-15.15s  %s", gUnit[u].name, UnitStatusDetailText(u, 1));
                PrintOnLine(35, text);
                std::snprintf(text, sizeof text, "Height %d  ", HexElevation(hexX, hexY));
                PrintOnLine(280, text);
                DrawHexTerrainInfo(hexX, hexY);
                RefreshScreen();
                gAirApproachFire = 0;
                PointerForUnit(u, hexX, hexY);
            }
        }
    }
    if (clearLine) {
        FillHelpPane(colour);
        RefreshScreen();
    }
    gCurrentPane = savedPane;
    gTextBackground = savedBackground;
}

void SetHelpLineArea(int x0, int y0, int x1, int y1) {
    DefinePane(4, x0, y0, x1, y1);
}

// Lines are drawn in the pane's own coordinates, so a 160 by 80 pane is framed at columns 0 and
// 159 and rows 0 and 79.
gfx::Pane* FramePane(int pane, int fill, int frame) {
    gfx::Pane* p = gPanes[pane];
    const int w = gPaneRects[pane][2] - gPaneRects[pane][0], h = gPaneRects[pane][3] - gPaneRects[pane][1];
    gfx::FillPane(p, uint8_t(fill));
    gfx::DrawLine(p, 0, 0, w - 1, 0, 0, uint8_t(frame));
    gfx::DrawLine(p, 0, h - 1, w - 1, h - 1, 0, uint8_t(frame));
    gfx::DrawLine(p, 0, 0, 0, h - 1, 0, uint8_t(frame));
    gfx::DrawLine(p, w - 1, 0, w - 1, h - 1, 0, uint8_t(frame));
    return p;
}

// Takes the first empty slot of the temporary range and returns its number, which the caller hands
// to CloseTempPane. Returns -1 when the slots are all taken, there is no screen buffer or the pane
// cannot be created.
int OpenTempPane(int x0, int y0, int x1, int y1) {
    for (int p = kFirstTempPane; p <= kLastTempPane; ++p) {
        if (gPanes[p]) continue;
        if (!gScreenBuffer) return -1;
        gfx::Pane* pane = gfx::CreatePane(gScreenBuffer, x0, y0, x1, y1);
        if (!pane) return -1;
        gPanes[p] = pane;
        gPaneRects[p][0] = int16_t(x0);
        gPaneRects[p][1] = int16_t(y0);
        gPaneRects[p][2] = int16_t(x1);
        gPaneRects[p][3] = int16_t(y1);
        // The rectangle's right and bottom edges lie outside the pane, while the clip holds the
        // last pixel inside: an x1 of 100 clips at 99.
        gPaneClips[p] = {gScreenBuffer, x0, y0, x1 - 1, y1 - 1};
        return p;
    }
    return -1;
}

// Ignores numbers outside the temporary range and empty slots, so the -1 of a failed open or a
// second close does nothing.
void CloseTempPane(int pane) {
    if (pane < kFirstTempPane || pane > kLastTempPane || !gPanes[pane]) return;
    gfx::DestroyPane(gPanes[pane]);
    // A null entry is what marks the slot as free for OpenTempPane.
    gPanes[pane] = nullptr;
}

int FindPaneSlot(const gfx::Pane* pane) {
    // Without this, a null pane would match the first empty slot.
    if (!pane) return -1;
    for (int p = 0; p < 10; ++p)
        if (gPanes[p] == pane) return p;
    return -1;
}
