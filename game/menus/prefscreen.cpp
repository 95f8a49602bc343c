// The preferences screen. Every edit goes straight into gPref; the whole screen is rebuilt after
// each change, and the file is written once, on leaving.
#include "game/menus/prefscreen.h"

#include <cstdio>
#include <cstring>

#include "game/common/battlestate.h"
#include "game/common/nations.h"
#include "game/common/mapdata.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/files/pbem.h"
#include "game/files/prefs.h"
#include "game/map/overview.h"
#include "game/map/zoomterrain.h"
#include "game/menus/savelists.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/inputline.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/palcycle.h"
#include "game/shell/screenloop.h"
#include "game/shell/shapecache.h"
#include "game/shell/sound.h"
#include "game/shell/text.h"
#include "platform/gfx/gfx.h"
#include "platform/winsys/winsys.h"

// Runs a screen on which the player edits game settings, driven by one table that gives each
// setting's kind, position, label, two-player flag and entry prompt. Drawing turns the table rows
// into pictures, menu items and help texts, and gives each control an id built from the row's
// index. The polling loop hands a clicked id to ApplyPrefId, which decodes it back into a row and
// an action, checks whether the change is allowed, and stores the new value in gPref. A true
// result makes the loop draw everything again, so values, buttons and help texts are always
// rebuilt from gPref. The row index is thus shared by the table, the ids and the layout of gPref,
// and the three must stay in step.
const PrefItem kPrefItems[kPrefItemCount] = {
    {kPrefSwitch, 48, 123, "BATTLE FX", 1, nullptr},
    {kPrefSwitch, 151, 123, "OBJECTIVE FLAGS", 1, nullptr},
    {kPrefSwitch, 48, 177, "SOUND FX", 1, nullptr},
    {kPrefSwitch, 151, 177, "ID TAGS", 1, nullptr},
    {kPrefSwitch, 48, 228, "HEX-GRID", 1, nullptr},
    {kPrefSwitch, 151, 228, "AUTO RALLY", 1, nullptr},
    {kPrefSwitch, 48, 285, "ANIMATION", 1, nullptr},
    {kPrefSwitch, 151, 285, "MOVE RADIUS", 1, nullptr},
    {kPrefHidden, 190, 50, "USER PREF", 1, nullptr},
    {kPrefSwitch, 42, 370, "BREAKDOWNS", 0, nullptr},
    {kPrefSwitch, 42, 414, "AMMO LIMIT", 0, nullptr},
    {kPrefSwitch, 115, 370, "COMMAND", 0, nullptr},
    {kPrefSwitch, 115, 414, "MORALE", 0, nullptr},
    {kPrefSwitch, 188, 370, "SPOTTERS", 0, nullptr},
    {kPrefSwitch, 188, 414, "MOVE & SHOOT", 0, nullptr},
    {kPrefSwitch, 261, 370, "MINES", 0, nullptr},
    {kPrefSwitch, 261, 414, "TRAINING", 0, nullptr},
    {kPrefLevel, 54, 78, "SOUND VOLUME", 1, nullptr},
    {kPrefLevel, 156, 78, "ANIMATION LEVEL", 1, nullptr},
    {kPrefLevel, 260, 78, "MESSAGE DELAY", 1, nullptr},
    {kPrefPercent0, 335, 77, "SEARCHING", 0, "Search % "},
    {kPrefPercent1, 510, 77, "SEARCHING", 0, "Search % "},
    {kPrefPercent0, 335, 107, "HITTING", 0, "Hitting % "},
    {kPrefPercent1, 510, 107, "HITTING", 0, "Hitting % "},
    {kPrefPercent0, 335, 137, "ROUT/RALLY", 0, "Rout/Rally % "},
    {kPrefPercent1, 510, 137, "ROUT/RALLY", 0, "Rout/Rally % "},
    {kPrefQuality0, 335, 167, "TROOP QUALITY", 0, "Troop Quality "},
    {kPrefQuality1, 510, 167, "TROOP QUALITY", 0, "Troop Quality "},
    {kPrefPercent0, 335, 197, "TANK TOUGHNESS", 0, "Tank Toughness "},
    {kPrefPercent1, 510, 197, "TANK TOUGHNESS", 0, "Tank Toughness "},
    {kPrefPercent0, 335, 227, "INF TOUGHNESS", 0, "Infantry Toughness "},
    {kPrefPercent1, 510, 227, "INF TOUGHNESS", 0, "Infantry Toughness "},
    {kPrefArtillery, 418, 365, "ARTY EFFECTIVENESS", 0, "Artillery Effectiveness "},
    {kPrefMapWidth, 520, 327, "MAP WIDTH", 0, nullptr},
    {kPrefSwitch, 254, 177, "FAST ARTILLERY", 1, nullptr},
    {kPrefSwitch, 254, 228, "HIDDEN FIRE", 0, nullptr},
    {kPrefPoints0, 335, 257, "BATTLE POINTS", 0, "Battle Points "},
    {kPrefPoints1, 510, 257, "BATTLE POINTS", 0, "Battle Points "},
    {kPrefSorties0, 335, 287, "AIR SORTIES", 0, "Air Sorties "},
    {kPrefSorties1, 510, 287, "AIR SORTIES", 0, "Air Sorties "},
    {kPrefSwitch, 254, 123, "AI TANK HEAVY", 1, nullptr},
    {kPrefMapHeight, 345, 327, "MAP HEIGHT", 0, nullptr},
};

namespace {

constexpr int kPointsStep = 250;
constexpr int32_t kPointsMax = 65000;
// Positions in kPrefItems counted from 0: the two TROOP QUALITY rows are 26 and 27, the two BATTLE
// POINTS rows 36 and 37, and TRAINING is 16. Moving or inserting a row means changing these too.
constexpr int kQualityItem0 = 26, kQualityItem1 = 27;
constexpr int kPointsItem0 = 36, kPointsItem1 = 37;
constexpr int kTrainingItem = 16;

struct KindRange {
    int32_t step, minimum, maximum;
};

// The step and the limits belong to the kind, so both sides of a pair share them. The limits also
// apply to typed numbers: 300 entered for a percentage becomes 250.
KindRange RangeOf(uint8_t kind) {
    switch (kind) {
    case kPrefLevel:
        return {1, 0, 4};
    case kPrefPercent0:
    case kPrefPercent1:
        return {10, 30, 250};
    case kPrefQuality0:
    case kPrefQuality1:
        return {5, 30, 120};
    case kPrefArtillery:
        return {10, 10, 1000};
    case kPrefPoints0:
    case kPrefPoints1:
        return {kPointsStep, 0, kPointsMax};
    case kPrefSorties0:
    // The minimum is -1 rather than 0 because a negative count stands for the default. Stepping
    // down from 0 therefore reaches the default, while 0 itself remains a real setting of no
    // sorties.
    case kPrefSorties1:
        return {1, -1, 50};
    case kPrefMapWidth:
        return {10, 20, 160};
    case kPrefMapHeight:
        return {10, 20, 200};
    default:
        return {1, 0, 1};
    }
}

// Kinds that exist once per player come in pairs, and these are the second halves. Anything else,
// including artillery and map size, counts as side 0.
bool IsSide1(uint8_t kind) {
    return kind == kPrefPercent1 || kind == kPrefQuality1 || kind == kPrefPoints1 || kind == kPrefSorties1;
}
bool IsPoints(int item) {
    return item == kPointsItem0 || item == kPointsItem1;
}
bool IsQuality(int item) {
    return item == kQualityItem0 || item == kQualityItem1;
}

// Reads gPref as a run of 16-bit words, with the row index as the word index: row 20 is the word
// at offset 40 bytes. The order of kPrefItems must therefore match the order of the fields in
// gPref. The points fields are reached by name instead, and their callers use them as unsigned
// values, since 65000 does not fit in an int16_t.
int16_t* FieldOf(int item) {
    auto* words = reinterpret_cast<int16_t*>(&gPref);
    if (item == kPointsItem0) return reinterpret_cast<int16_t*>(&gPref.PREF_POINT0);
    if (item == kPointsItem1) return reinterpret_cast<int16_t*>(&gPref.PREF_POINT1);
    return words + item;
}

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) {
    return v < lo ? lo : v > hi ? hi : v;
}

// Points below 100 mean "the battle's own value", so they snap to 0.
int32_t SnapPoints(int32_t v) {
    v = Clamp(v, 0, kPointsMax);
    return v < 100 ? 0 : v;
}

// Only the side encoded in the kind matters, so any kind of the right side gives the same name. A
// nation number of 100 or more falls back to entry 0 of the name table.
const char* SideNation(uint8_t kind) {
    const int n = gScenario.nation[IsSide1(kind) ? 1 : 0];
    return gNationName[n < 100 ? n : 0];
}

// The entry on the help line; false when the player cancelled with Escape.
bool EnterNumber(const char* prompt, int32_t& value) {
    // Typing takes place in pane 4, so the current pane is switched for the prompt and set back to
    // 5 before the result is checked. That way a cancelled entry also leaves pane 5 current for
    // the drawing that follows. On cancel, value is left untouched.
    gTextLeftMargin = 1;
    gCurrentPane = 4;
    if (gfx::Pane* pane = PaneByNumber(4)) gfx::FillPane(pane, 12);
    gKeyCode = 0;
    char line[120] = {};
    const bool ok = InputLineWithPrompt(4, line, prompt, true, 12, 3, 3, nullptr);
    gCurrentPane = 5;
    if (!ok) return false;
    value = ParseInt(line);
    return true;
}

void DrawPrefFrame(int frame, int x, int y) {
    DrawShapeFrame(PaneByNumber(5), gScreenShapes, frame, x, y);
}

// The value text of a numeric item: "XXX" where the value does not apply.
void PrintValue(int item, int x0, int y0, int x1, int y1) {
    const PrefItem& it = kPrefItems[item];
    const int32_t v = PrefItemValue(item);
    // Three cases show no number: troop quality while PREF_COUNTRY_EXP is 1, battle points of 0,
    // and negative air sorties. A sortie count of 0 does apply and is printed as 0.
    const bool unused = (IsQuality(item) && gPref.PREF_COUNTRY_EXP == 1) || (IsPoints(item) && v == 0) ||
                        ((it.kind == kPrefSorties0 || it.kind == kPrefSorties1) && v < 0);
    if (unused)
        PrintCentred(int16_t(x0), int16_t(y0), int16_t(x1), int16_t(y1), "XXX");
    else if (it.kind == kPrefPercent0 || it.kind == kPrefPercent1 || it.kind == kPrefArtillery)
        PrintCentred(int16_t(x0), int16_t(y0), int16_t(x1), int16_t(y1), "%d%%", int(v));
    else
        PrintCentred(int16_t(x0), int16_t(y0), int16_t(x1), int16_t(y1), "%d", int(v));
}

// Adds the pair of arrows for one row: id item + 201 raises the value and item + 101 lowers it,
// which is how ApplyPrefId tells them apart. The help texts carry the current value, so they are
// correct only until the next change and depend on the redraw that follows it.
void AddStepButtons(int item, int x, int yUp, int yDown, bool withNation) {
    const PrefItem& it = kPrefItems[item];
    const int32_t v = PrefItemValue(item);
    MenuAddImageButton(&gScreenMenu, int16_t(item + 201), int16_t(x), int16_t(yUp), gScreenShapes, 4, 0);
    MenuAddImageButton(&gScreenMenu, int16_t(item + 101), int16_t(x), int16_t(yDown), gScreenShapes, 9, 0);
    // At the default there is no useful number to show, so both arrows say so instead. They still
    // work: pressing up on battle points at 0 gives 250, and on sorties at -1 gives 0.
    const bool atDefault =
        (IsPoints(item) && v == 0) || ((it.kind == kPrefSorties0 || it.kind == kPrefSorties1) && v < 0);
    if (atDefault) {
        SetHelpText(int16_t(item + 201), "%s for %s is at default", it.label, SideNation(it.kind));
        SetHelpText(int16_t(item + 101), "%s for %s is at default", it.label, SideNation(it.kind));
    } else if (withNation) {
        SetHelpText(int16_t(item + 201), "%s, %s is %d, press to increase", SideNation(it.kind), it.label,
                    int(v));
        SetHelpText(int16_t(item + 101), "%s, %s is %d, press to decrease", SideNation(it.kind), it.label,
                    int(v));
    } else {
        SetHelpText(int16_t(item + 201), "%s is %d, press to increase", it.label, int(v));
        SetHelpText(int16_t(item + 101), "%s is %d, press to decrease", it.label, int(v));
    }
}

// The id is item + 999, above the range used by switches and arrows. Only rows with a prompt in
// the table get this button, since ApplyPrefId refuses a typed entry for a row without one.
void AddEntryButton(int item, int x, int y) {
    MenuAddImageButton(&gScreenMenu, int16_t(item + 999), int16_t(x), int16_t(y), gScreenShapes, 21, 0);
    SetHelpText(int16_t(item + 999), "Enter a number");
}

// Draws one row and registers its controls in the same pass, so the picture and its clickable area
// come from the same x and y. Hidden rows fall through to the default case and get neither.
void DrawItem(int item, uint8_t mapSizeEditable) {
    const PrefItem& it = kPrefItems[item];
    const int x = it.x, y = it.y;
    const int32_t v = PrefItemValue(item);
    switch (it.kind) {
    case kPrefSwitch:
        PrintCentred(int16_t(x + 15), int16_t(y - 12), int16_t(x + 55), int16_t(y - 2), "%s", it.label);
        DrawPrefFrame(v >= 1 ? 2 : 1, x, y);
        // The hot zone covers the whole switch picture, and the id item + 1 falls in the range
        // below 100 that ApplyPrefId reads as a toggle.
        MenuAddHotZone(&gScreenMenu, int16_t(item + 1), int16_t(x), int16_t(y), int16_t(x + 71),
                       int16_t(y + 29));
        break;
    case kPrefLevel:
        PrintCentred(int16_t(x - 16), int16_t(y - 12), int16_t(x + 74), int16_t(y - 2), "%s", it.label);
        // Frames 14 to 18 show levels 0 to 4. The clamp keeps a value from outside that range,
        // such as one read from the preferences file, from picking an unrelated frame.
        DrawPrefFrame(14 + Clamp(v, 0, 4), x, y);
        // The left part of the picture lowers the level and the right part raises it. The ids
        // follow the same + 101 and + 201 scheme as the arrow buttons, so ApplyPrefId needs no
        // special case for levels.
        MenuAddHotZone(&gScreenMenu, int16_t(item + 101), int16_t(x - 5), int16_t(y), int16_t(x + 25),
                       int16_t(y + 20));
        SetHelpText(int16_t(item + 101), "%s is %d, press to decrease", it.label, int(v));
        MenuAddHotZone(&gScreenMenu, int16_t(item + 201), int16_t(x + 26), int16_t(y), int16_t(x + 63),
                       int16_t(y + 20));
        SetHelpText(int16_t(item + 201), "%s is %d, press to increase", it.label, int(v));
        break;
    case kPrefPercent0:
    case kPrefQuality0:
    case kPrefPoints0:
    case kPrefSorties0:
        DrawPrefFrame(3, x + 15, y);
        AddStepButtons(item, x + 82, y + 1, y + 13, true);
        AddEntryButton(item, x + 65, y + 1);
        PrintValue(item, x + 30, y, x + 78, y + 24);
        // The row's label runs between the two sides' controls, in the screen's own small font,
        // narrow enough that the longest label keeps clear of the arrows on either side; drawn last,
        // it stays readable.
        PrintCentred(388, int16_t(y + 7), 548, int16_t(y + 17), "%s", it.label);
        break;
    case kPrefPercent1:
    case kPrefQuality1:
    case kPrefPoints1:
    case kPrefSorties1:
        // Side 1 uses the same layout as side 0, with every offset smaller by 15: the arrows are
        // at x + 67 instead of x + 82, the entry button at x + 50 instead of x + 65. The label is
        // left out because the side 0 row prints it for both.
        DrawPrefFrame(3, x, y);
        AddStepButtons(item, x + 67, y + 1, y + 13, true);
        AddEntryButton(item, x + 50, y + 1);
        PrintValue(item, x + 15, y, x + 63, y + 24);
        break;
    case kPrefArtillery:
        PrintAt(int16_t(x - 6), int16_t(y - 10), "%s", it.label);
        DrawPrefFrame(3, x + 15, y);
        AddStepButtons(item, x + 82, y + 1, y + 13, false);
        AddEntryButton(item, x + 65, y + 1);
        PrintValue(item, x + 30, y, x + 78, y + 24);
        break;
    case kPrefMapWidth:
        // Without permission to edit the map size the row gets no picture and no controls at all.
        // ApplyPrefId makes the same check again for ids that arrive anyway.
        if (!mapSizeEditable) break;
        PrintAt(int16_t(x + 12), int16_t(y - 10), "%s", it.label);
        DrawPrefFrame(3, x, y);
        AddStepButtons(item, x + 50, y + 1, y + 13, false);
        PrintValue(item, x + 15, y, x + 63, y + 24);
        break;
    case kPrefMapHeight:
        if (!mapSizeEditable) break;
        PrintAt(int16_t(x + 15), int16_t(y - 10), "%s", it.label);
        DrawPrefFrame(3, x + 15, y);
        AddStepButtons(item, x + 65, y + 1, y + 13, false);
        PrintValue(item, x + 34, y, x + 82, y + 24);
        break;
    default:
        break;
    }
}

// Builds the screen from nothing: panes, shapes, an empty menu and cleared help texts first, then
// the titles, the rows and the exit button. The menu must be opened before the rows are drawn,
// because DrawItem adds their controls to it.
void DrawScreen(uint8_t setupContext, uint8_t mapSizeEditable) {
    ApplyMusicVolume();
    MarkOverviewStale();
    int32_t ox = 0, oy = 0;
    // The offsets returned here place the help line, which is given in screen coordinates, while
    // the rest of the layout uses positions within pane 5.
    CentreLayoutPanes(ox, oy);
    StopPaletteCycle();
    SetPointer(0, kPointerArrow);
    const bool shapes = LoadShapeFile("pref.shp");
    gCurrentPane = 5;
    MenuSetActive(&gScreenMenu);
    MenuOpen(&gScreenMenu, 0, 0, -1, "");
    ClearHelpTexts();
    SetHelpLineArea(ox + 66, oy + 4, ox + 572, oy + 20);
    // If the shape file did not load there is no background picture to cover the previous
    // contents, so the pane is cleared instead. The player is told about it further down, once the
    // controls exist.
    if (!shapes && PaneByNumber(5)) gfx::FillPane(PaneByNumber(5), 0);
    DrawPrefFrame(0, 0, 0);

    gTextBackground = -1;
    UseFontIfLoaded(gKfFont1);
    SetTextInk(14);
    PrintAt(109, 42, "GENERAL PREFERENCES");
    SetTextInk(13);
    PrintAt(391, 42, "PLAYER PREFERENCES");
    SetTextInk(118);
    PrintAt(108, 339, "REALISM PREFERENCES");
    SetTextInk(14);
    PrintCentred(384, 58, 394, 68, "%s", SideNation(kPrefPercent0));
    PrintCentred(543, 58, 553, 68, "%s", SideNation(kPrefPercent1));

    UseFontIfLoaded(gKfFont4);
    SetTextInk(13);
    for (int item = 0; item < kPrefItemCount; ++item)
        DrawItem(item, mapSizeEditable);

    // Runs after the rows are drawn, so that these texts take the place of the ones DrawItem set.
    // For row 20 the loop covers ids 21, 121, 221 and so on up to 821, and the entry button's 1019
    // is set separately.
    for (int item = 0; item < kPrefItemCount; ++item) {
        if (!PrefItemLocked(item, setupContext)) continue;
        for (int id = item + 1; id <= item + 801; id += 100)
            SetHelpText(int16_t(id), "%s can not be changed in two player games", kPrefItems[item].label);
        SetHelpText(int16_t(item + 999), "%s can not be changed in two player games", kPrefItems[item].label);
    }
    if (gPref.PREF_COUNTRY_EXP == 1)
        for (int16_t id : {127, 227, 128, 228})
            SetHelpText(id, "Disabled, turn off %s to enable", kPrefItems[kTrainingItem].label);

    UseFontIfLoaded(gKfFont1);
    if (MenuAddButton(&gScreenMenu, kPrefExit, 475, 413, gMenuBut1Shapes, 6, "EXIT"))
        MenuSetItemDrawHook(&gScreenMenu, kPrefExit, UseSharedInkTextColours);
    SetHelpText(kPrefExit, "Return to last screen");
    if (!shapes) TellMissingScreenShapes("pref.shp");
    UseFontIfLoaded(gKfFont4);
    RefreshScreenForPane(5);
}

} // namespace

// Battle points are read through their unsigned fields, so 65000 comes back as 65000 and not as a
// negative number. An index outside the table gives 0.
int32_t PrefItemValue(int item) {
    if (item < 0 || item >= kPrefItemCount) return 0;
    if (item == kPointsItem0) return gPref.PREF_POINT0;
    if (item == kPointsItem1) return gPref.PREF_POINT1;
    return *FieldOf(item);
}

// Stores the value without checking its range, so the caller must limit it first, as ApplyPrefId
// does. An index outside the table is ignored.
void SetPrefItemValue(int item, int32_t value) {
    if (item < 0 || item >= kPrefItemCount) return;
    if (item == kPointsItem0)
        gPref.PREF_POINT0 = uint16_t(value);
    else if (item == kPointsItem1)
        gPref.PREF_POINT1 = uint16_t(value);
    else
        *FieldOf(item) = int16_t(value);
}

// A row is locked only when all four conditions hold: setupContext is 0, both sides are human, the
// row's twoPlayer flag is 0, and the editor is not running. Display and sound rows carry a flag of
// 1 and stay open in a two-player game, while rows such as MINES do not.
bool PrefItemLocked(int item, uint8_t setupContext) {
    if (item < 0 || item >= kPrefItemCount) return false;
    const bool bothHuman = gComputerPlayer[0] == 0 && gComputerPlayer[1] == 0;
    return setupContext == 0 && bothHuman && kPrefItems[item].twoPlayer == 0 && gEditorMode == 0;
}

// Decodes a menu id and carries out the change. Id 221 gives item 221 % 100 - 1 = 20 and action 2,
// so SEARCHING for side 0 goes from 100 to 110; id 1019 gives the same item with action 3, a typed
// entry. The result tells the caller to redraw, and is false when the id is unknown or the change
// is refused.
bool ApplyPrefId(int16_t id, uint8_t setupContext, uint8_t mapSizeEditable) {
    if (id <= 0 || id == kPrefExit) return false;
    int item;
    int action; // 0 switch, 1 decrease, 2 increase, 3 entry
    if (id >= 999) {
        item = id - 999;
        action = 3;
    } else if (id <= 900) {
        item = id % 100 - 1;
        // Hundreds from 3 upwards have no action, and multiples of 100 give item -1; the check
        // below rejects both.
        action = id / 100 == 0 ? 0 : id / 100 == 1 ? 1 : id / 100 == 2 ? 2 : -1;
    } else {
        return false;
    }
    if (item < 0 || item >= kPrefItemCount || action < 0) return false;
    if (PrefItemLocked(item, setupContext)) return false;
    const PrefItem& it = kPrefItems[item];
    if ((it.kind == kPrefMapWidth || it.kind == kPrefMapHeight) && !mapSizeEditable) return false;
    // Troop quality cannot be changed while PREF_COUNTRY_EXP is 1. This matches the "XXX" shown
    // for the value and the help text on its arrows.
    if (IsQuality(item) && gPref.PREF_COUNTRY_EXP == 1) return false;

    const int32_t v = PrefItemValue(item);
    const KindRange r = RangeOf(it.kind);
    int32_t nv = v;
    switch (action) {
    case 0:
        if (it.kind != kPrefSwitch) return false;
        nv = 1 - v;
        break;
    case 1:
        if (it.kind == kPrefSwitch || it.kind == kPrefHidden) return false;
        if (IsPoints(item))
            nv = SnapPoints(v < kPointsStep ? 0 : v - kPointsStep);
        else
            nv = v - r.step < r.minimum ? r.minimum : v - r.step;
        break;
    case 2:
        if (it.kind == kPrefSwitch || it.kind == kPrefHidden) return false;
        if (IsPoints(item))
            nv = Clamp(v + kPointsStep, 0, kPointsMax);
        else
            nv = v + r.step > r.maximum ? r.maximum : v + r.step;
        break;
    default: {
        if (!it.prompt) return false;
        int32_t entered = 0;
        // Escape keeps the value the player had: a cancelled entry changes nothing.
        if (!EnterNumber(it.prompt, entered)) return true;
        nv = IsPoints(item) ? SnapPoints(entered) : Clamp(entered, r.minimum, r.maximum);
        break;
    }
    }
    SetPrefItemValue(item, nv);
    return true;
}

void PreferencesScreen(uint8_t setupContext, uint8_t mapSizeEditable) {
    const KeptTextSettings keptText;
    // Taken before the file is read, so the comparison at the end also notices a music setting
    // that differs between memory and the file, not just one edited here.
    const int16_t musicAtEntry = gPref.PREF_MUSIC;
    const uint8_t* savedFont = gCurrentFont;
    // The screen centres the layout panes; a battle screen that opened it gets its own panes back.
    int16_t savedPanes[8][4];
    std::memcpy(savedPanes, gPaneRects, sizeof savedPanes);
    // Replaces gPref with the file's contents before the first draw, so the screen starts from the
    // saved settings.
    ReadPreferencesFile();
    // Starts out true because the first pass has to build the menu before MenuPoll can work on it.
    bool redraw = true;
    for (;;) {
        winsys::PumpMessages();
        winsys::Sleep(5);
        if (redraw) {
            DrawScreen(setupContext, mapSizeEditable);
            redraw = false;
        }
        const int id = MenuPoll(true);
        UpdateHelpLine(0, false);
        if (id == kPrefExit) break;
        // The id is decoded only if positive. The redraw waits for the top of the next pass, so
        // the menu is not rebuilt until the handling of the current click has finished.
        if (id > 0 && ApplyPrefId(int16_t(id), setupContext, mapSizeEditable)) redraw = true;
        PresentFrame();
    }
    WritePreferencesFile();
    ResetTextColours();
    SetFont(savedFont);
    MenuClose(&gScreenMenu);
    MenuClearActive();
    // The map size is passed on to the game only when the player was allowed to edit it here.
    // Otherwise gMaxX and gMaxY keep the dimensions already in use, whatever the file says.
    if (mapSizeEditable) {
        gMaxX = gPref.PREF_MAP_WIDTH;
        gMaxY = gPref.PREF_MAP_HEIGHT;
    }
    for (int p = 0; p < 8; ++p)
        DefinePane(p, savedPanes[p][0], savedPanes[p][1], savedPanes[p][2], savedPanes[p][3]);
    if (gPref.PREF_MUSIC != musicAtEntry) UpdateMusic();
}
