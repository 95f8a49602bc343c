// The unit data sheet of an OOB unit slot.
#include "game/unitinfo/datasheet.h"

#include <cstdarg>
#include <cstdio>
#include <initializer_list>

#include "game/common/records.h"
#include "game/common/resources.h"
#include "game/common/typerecords.h"
#include "game/forces/oobfile.h"
#include "game/forces/unitclass.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/pager.h"
#include "game/shell/palcycle.h"
#include "game/shell/screenloop.h"
#include "game/shell/sound.h"
#include "game/shell/text.h"
#include "platform/winsys/winsys.h"

namespace {

constexpr int16_t kLabelX = 50, kValueX = 180;

bool In(int c, std::initializer_list<int> set) {
    for (int v : set)
        if (v == c) return true;
    return false;
}
// These classes get a shorter sheet: the ammunition table has only HE and #Guns columns, and the
// Lift Capacity and Load Cost rows are left out.
bool StrikeAircraft(int c) {
    return In(c, {44, 62, 214, 215, 223, 253});
}
// EwLine asks this first, so for these classes a value such as 2 or 15 prints as a plain EW number
// and is not taken for an equipment code.
bool PlainEw(int c) {
    return IsAircraftClass(uint16_t(c)) || In(c, {8, 16, 22, 29, 30, 128, 181});
}

// Reads from whichever nation's file is loaded in gOobImage. count is how many values the column
// holds for each entry and i picks one of them, so (kOobWeapons, e, 4, 2) is the third weapon slot
// of unit e. For weapon columns e is a weapon number, not a unit.
int Byte(uint32_t column, int e, int count = 1, int i = 0) {
    return OobByte(gOobImage, column, e, count, i);
}
// The weapon of unit weapon slot s; 0 (empty) for a number past the weapon table, whose columns
// would be another table's bytes.
int WeaponOf(int e, int s) {
    const int w = Byte(kOobWeapons, e, 4, s);
    return w < kOobWeaponEntries ? w : 0;
}
const char* WeaponName(int w) {
    return OobName(gOobImage, kOobWeaponName, w);
}

// The ammunition note of a weapon class; empty for the classes without one.
const char* AmmunitionNote(int weaponClass) {
    switch (weaponClass) {
    case 4:
        return "AAA";
    case 12:
        return "SAM";
    case 13:
        return "ATGM";
    case 14:
        return "BOMBLETS";
    case 15:
        return "MINELETS";
    case 16:
        return "ARM";
    case 17:
        return "PGM";
    case 19:
        return "AUTOCANNON";
    case 20:
        return "TA-ATGM";
    case 21:
        return "DC-ATGM";
    case 22:
        return "DC-HEAT";
    case 23:
        return "TA-HEAT";
    case 24:
        return "MBT-LAW";
    case 25:
        return "EXPLOSIVES";
    default:
        return "";
    }
}

// At takes only an x and prints on this line, so several calls build one row side by side until a
// text with a newline moves the cursor down.
int16_t Line() {
    return gTextCursorY;
}
void At(int16_t x, uint8_t ink, const char* format, ...) __attribute__((format(printf, 3, 4)));
void At(int16_t x, uint8_t ink, const char* format, ...) {
    char text[kPrintBufferSize];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // A failed format prints as empty text, while one too long for the buffer is cut by vsnprintf.
    // The result is then printed through "%s", so a percent sign inside a name is not read as a
    // format again.
    if (n < 0) text[0] = 0;
    SetTextInk(ink);
    PrintAt(x, Line(), "%s", text);
}
void EndLine() {
    PrintAtCursor("\n");
}
// A label at x 50 and its value at x 180 on the current line, both in the ink.
void Row(const char* label, uint8_t ink, const char* format, int value) {
    // The format carries the newlines, so each caller decides whether a blank line follows its
    // row.
    At(kLabelX, ink, "%s", label);
    At(kValueX, ink, format, value);
}

void WeaponsTable(int e) {
    for (int s = 0; s < 4; ++s) {
        const int w = WeaponOf(e, s);
        // An empty slot still takes a row, which keeps the four slots in the same order here and
        // in the ammunition table.
        if (w == 0) {
            At(kLabelX, 10, "  -  \n");
            continue;
        }
        const int apPen = Byte(kOobPenetration, w, 2, 1);
        At(50, 10, "%.15s ", WeaponName(w));
        At(184, 10, "%3d ", Byte(kOobAccuracy, w));
        At(240, 10, "%3d:%-3d ", Byte(kOobKill, w, 2, 0), Byte(kOobKill, w, 2, 1));
        // An AP penetration of 222 or more is a marker and not a depth, and is shown as 0: a pair
        // of 30 and 222 prints as 30:0, while 30 and 221 prints in full.
        if (apPen >= 222)
            At(292, 10, "%3d:0 ", Byte(kOobPenetration, w, 2, 0));
        else
            At(292, 10, "%3d:%-3d ", Byte(kOobPenetration, w, 2, 0), apPen);
        At(368, 10, "%2d ", Byte(kOobHeatPenetration, w));
        At(428, 10, "%2d ", Byte(kOobSabotPenetration, w));
        At(468, 10, "%3d:%-3d ", Byte(kOobRange, w), Byte(kOobSabotRange, w));
        At(540, 10, "%3d ", Byte(kOobWarheadSize, w));
        EndLine();
    }
}

void AmmunitionTable(int e, int cls) {
    const bool strike = StrikeAircraft(cls);
    At(kLabelX, 14,
       strike ? "Weapon            HE  #Guns\n" : "Weapon            HE   AP  SABOT HEAT   NOTES\n");
    for (int s = 0; s < 4; ++s) {
        const int w = WeaponOf(e, s);
        if (w == 0) {
            At(kLabelX, 10, "  -  \n");
            continue;
        }
        const char* name = WeaponName(w);
        const char* note = AmmunitionNote(Byte(kOobWeaponClass, w));
        // The eight round counts are HE and AP pairs, one pair for each weapon slot: slot 2 reads
        // bytes 4 and 5. For strike aircraft the second of the pair stands under #Guns.
        const int he = Byte(kOobRounds, e, 8, 2 * s), ap = Byte(kOobRounds, e, 8, 2 * s + 1);
        // Sabot and HEAT rounds are stored once for the unit, not per slot, so only the first
        // weapon's row shows them. The strike heading has no columns for them.
        if (s == 0 && !strike) {
            const int sabot = Byte(kOobSabotRounds, e), heat = Byte(kOobHeatRounds, e);
            if (*note)
                At(kLabelX, 10, "%-15.15s  %3d  %3d  %3d   %3d    %s", name, he, ap, sabot, heat, note);
            else
                At(kLabelX, 10, "%-15.15s  %3d  %3d  %3d   %3d ", name, he, ap, sabot, heat);
        } else if (*note) {
            // The run of blanks fills the sabot and HEAT columns, so the note starts at character
            // 40, the same place as in the first weapon's row and under NOTES.
            At(kLabelX, 10, "%-15.15s  %3d  %3d               %s", name, he, ap, note);
        } else {
            At(kLabelX, 10, "%-15.15s  %3d  %3d", name, he, ap);
        }
        EndLine();
    }
}

// A reactive armour value above 10 means the advanced kind with 10 added: 14 prints as A4, while
// 10 prints as a plain 10. ReactiveValue takes the 10 off again.
char ReactiveMark(int v) {
    return v > 10 ? 'A' : ' ';
}
int ReactiveValue(int v) {
    return v > 10 ? v - 10 : v;
}

void ArmourBlock(int e, int cls, int moveClass) {
    // The 14 armour bytes are seven against steel followed by seven against HEAT. Each seven runs
    // hull front, side, rear, then turret front, side, rear, top; the hull has no top value. The
    // ERA column has the same order.
    auto steel = [&](int k) { return Byte(kOobArmour, e, 14, k); };
    auto heat = [&](int k) { return Byte(kOobArmour, e, 14, 7 + k); };
    auto era = [&](int k) { return Byte(kOobEra, e, 7, k); };
    // Aircraft use the first two steel bytes for durability and armour instead of hull facings, so
    // they must be handled before the facing table.
    if (moveClass == kMoveAir) {
        Row("Durability", 10, " %2d \n", steel(0));
        Row("Armour", 10, " %2d \n\n", steel(1));
        return;
    }
    // Move classes below the wheeled armoured one get no armour block at all, except
    // fortifications, which print the full table.
    if (moveClass < kMoveWheeledArmoured && cls != kClassFortifications) return;
    At(224, 14, "F   S   R   T \n\n");
    At(kLabelX, 10, "Armour Hull (Steel)");
    At(204, 10, " %3d %3d %3d \n", steel(0), steel(1), steel(2));
    At(kLabelX, 10, "Armour Turret (Steel)");
    At(204, 10, " %3d %3d %3d %3d \n\n", steel(3), steel(4), steel(5), steel(6));
    At(kLabelX, 10, "Armour Hull (HEAT)");
    At(204, 10, " %3d %3d %3d \n", heat(0), heat(1), heat(2));
    At(kLabelX, 10, "Armour Turret (HEAT)");
    At(204, 10, " %3d %3d %3d %3d \n\n", heat(3), heat(4), heat(5), heat(6));
    At(kLabelX, 10, "Armour Hull (ERA)");
    At(210, 10, " %c%-2d %c%-2d %c%-2d \n", ReactiveMark(era(0)), ReactiveValue(era(0)), ReactiveMark(era(1)),
       ReactiveValue(era(1)), ReactiveMark(era(2)), ReactiveValue(era(2)));
    At(kLabelX, 10, "Armour Turret (ERA)");
    At(210, 10, " %c%-2d %c%-2d %c%-2d %c%-2d \n", ReactiveMark(era(3)), ReactiveValue(era(3)),
       ReactiveMark(era(4)), ReactiveValue(era(4)), ReactiveMark(era(5)), ReactiveValue(era(5)),
       ReactiveMark(era(6)), ReactiveValue(era(6)));
    At(kLabelX, 10, " (A=ADVANCED ERA)\n\n");
}

void EwLine(int cls, int moveClass, int ew) {
    const bool observer = IsObserverClass(uint16_t(cls));
    if (PlainEw(cls)) return Row("EW", 10, "%3d\n", ew);
    // The value 15 is a code for GPS fire control. Only observer classes show it; for the others
    // the row is left out.
    if (ew == 15) {
        if (observer) Row("GPS Arty F/C", 14, "%3d\n", ew);
        return;
    }
    // Values 1 to 4 pack a system and its shots: 1 and 2 are CIWS with one or two shots, 3 and 4
    // are VIRSS with one or two. So 3 prints "VIRSS Shots" and 1. Foot units skip this and show
    // the plain number.
    if (moveClass != kMoveFoot && ew >= 1 && ew <= 4) {
        static const char* const kShots[4] = {"  1\n", "  2\n", "  1\n", "  2\n"};
        At(kLabelX, 14, "%s", ew <= 2 ? "CIWS Shots" : "VIRSS Shots");
        At(kValueX, 14, "%s", kShots[ew - 1]);
        return;
    }
    Row("EW", 10, "%3d\n", ew);
}

void SpeedLine(int e) {
    const int speed = Byte(kOobSpeed, e), swim = Byte(kOobSwimSpeed, e);
    if (swim == 0) return Row("Speed", 10, "%3d\n", speed);
    // Both halves of the label start at the same x in different inks, and the second steps over
    // the first with leading spaces. This relies on the fixed pitch and on the background of -1
    // set by DrawUnitDataSheet. The two values below are overlaid in the same way.
    At(kLabelX, 10, "Speed :         ");
    At(kLabelX, 118, "        Amphibious");
    At(kValueX, 10, "%3d:  ", speed);
    At(kValueX, 118, "    %d\n", swim);
}

void RangeFinderLine(int cls, int r) {
    // From 20 up the value means a laser, named for artillery when the unit is an observer or
    // class 204. Below 20 every class gets the plain row.
    if ((IsObserverClass(uint16_t(cls)) || cls == 204) && r >= 20)
        Row("Artillery Laser R/F", 14, "%3d\n", r);
    else if (r >= 20)
        Row("Laser Range Finder", 14, "%3d\n", r);
    else
        Row("Range Finder", 10, "%3d\n", r);
}

} // namespace

// The precision in the format pads each number to three digits: nation 7, entry 42 gives
// et007042.txt. The path lives in a static buffer that the next call overwrites, so use or copy it
// at once.
const char* UnitTextFile(int16_t nation, int16_t entry) {
    static char path[64];
    std::snprintf(path, sizeof path, "game data/text/et%-.3d%-.3d.txt", int(nation), int(entry));
    return path;
}

int16_t OobEntryOfUnitType(int16_t unit) {
    if (unit < 0 || unit >= kUnitSlots) return -1;
    const UnitRecord& u = gUnit[unit];
    if (u.unitType >= kUnitTypeSlots) return -1;
    // A type key is the nation times 1000 plus the entry: key 12045 for nation 12 gives entry 45.
    // A key that does not fit the unit's nation falls outside the range and gives -1, as does
    // entry 0.
    const int32_t entry = gUnitTypeTable[u.unitType].key - int32_t(u.nation) * 1000;
    return entry >= 1 && entry < kOobUnitEntries ? int16_t(entry) : int16_t(-1);
}

void ShowUnitDataSheetOfUnit(int16_t unit) {
    const int16_t entry = OobEntryOfUnitType(unit);
    if (entry < 0) return;
    const int16_t nation = gUnit[unit].nation;
    const int16_t loaded = gOobNation;
    // Another nation's file left in place would show that nation's slot.
    if (LoadOobFile(nation)) ShowUnitDataSheet(entry, nation);
    // The nation loaded at entry is put back even if the load above failed; a negative number
    // means there is none to put back.
    if (loaded >= 0) LoadOobFile(loaded);
}

// The figures come from the loaded OOB image and nation only chooses the text file, so the caller
// must have loaded that nation first. Rows follow the text cursor, so the order of the calls is
// the layout. Pitch, font, background and pane are left changed for ShowUnitDataSheet to reset.
void DrawUnitDataSheet(int16_t entry, int16_t nation) {
    if (entry < 1 || entry >= kOobUnitEntries) return;
    const int e = entry;
    int32_t ox = 0, oy = 0;
    CentreLayoutPanes(ox, oy);
    MenuClearActive();
    gFixedPitch = 1;
    ClearMouseButtons();
    ClearHelpTexts();
    DrawGraphicsFile("biglcd.shp");
    UseFontIfLoaded(gFont1);
    gTextBackground = -1;
    gCurrentPane = 5;

    const int cls = Byte(kOobUnitClass, e);
    const int moveClass = classMoveClass[cls];
    SetTextInk(243);
    PrintAt(35, 445, "(Click on this screen or press any key to exit)\n");
    UseFontIfLoaded(gKfFont1);
    SetTextInk(118);
    // This print at a fixed y also brings the cursor back up from the exit hint at the bottom; the
    // rows after it flow down from here.
    PrintAt(kLabelX, 50, "%.15s \n", OobName(gOobImage, kOobUnitName, e));
    UseFontIfLoaded(gFont1);
    At(kLabelX, 14, "%s\n\n", kUnitClassNames[cls]);
    At(kLabelX, 10, "Weapon\n");
    At(kValueX, 14, " ACC      KILL    PEN     HEAT    APCR    RANGE   WARHEAD \n");
    WeaponsTable(e);
    EndLine();
    At(kLabelX, 10, "Ammo loadout:\n\n");
    AmmunitionTable(e, cls);
    EndLine();
    ArmourBlock(e, cls, moveClass);
    const int smoke = Byte(kOobSmokeDischargers, e);
    if (smoke > 0) At(kLabelX, 10, "Smoke Discharger shots %d \n\n", smoke);
    if (moveClass != kMoveAir) Row("Survivability ", 10, "%3d\n\n", Byte(kOobSurvivability, e));
    SpeedLine(e);
    Row("Men ", 10, "%3d\n\n", Byte(kOobCrew, e));
    Row("Rate of Fire ", 10, "%3d\n", Byte(kOobRateOfFire, e));
    EwLine(cls, moveClass, Byte(kOobEwValue, e));
    const int vision = Byte(kOobVision, e);
    // Vision has three bands: below 40 is plain sight in ink 10, 40 to 49 is TI/GSR in ink 14, and
    // 50 or more is TI/GSR in ink 13.
    Row(vision < 40 ? "Vision" : "TI/GSR", vision < 40 ? 10 : vision < 50 ? 14 : 13, "%3d\n", vision);
    if (moveClass > kMoveFoot && cls != 44 && cls != 223)
        Row("Stabiliser ", 10, "%3d\n", Byte(kOobStabiliser, e));
    const int fireControl = Byte(kOobFireControl, e);
    // A fire control value of 100 or more stands for anti-aircraft radar and changes both label
    // and ink.
    if (fireControl < 100)
        Row("Fire Control ", 10, "%3d\n", fireControl);
    else
        Row("AA Radar F/C", 14, "%3d\n", fireControl);
    RangeFinderLine(cls, Byte(kOobRangeFinder, e));
    if (!StrikeAircraft(cls)) {
        Row("Lift Capacity ", 10, "%3d\n", Byte(kOobLiftCapacity, e));
        Row("Load Cost ", 10, "%3d\n", Byte(kOobLoadCost, e));
    }
    Row("Size ", 10, "%3d\n", Byte(kOobUnitSize, e));
    Row("Cost (at exp=70)", 10, "%3d\n", OobWord(gOobImage, kOobCost, e));
    EndLine();

    SetTextInk(13);
    // The picture and the text page need the centring offset added by hand, unlike the PrintAt
    // rows, which are given without it.
    ShowPicture(OobWord(gOobImage, kOobPictureId, e), int16_t(ox + 430), int16_t(oy + 140));
    ShowTextFilePage(UnitTextFile(nation, entry), int16_t(ox + 220), int16_t(oy + 250), int16_t(ox + 590),
                     int16_t(oy + 450), false, 0);
    gCurrentPane = 5;
    RefreshScreenForPane(5);
}

// Blocks until a key or mouse button ends it, serving messages meanwhile. The font, background and
// pane are saved here because drawing the sheet changes them.
void ShowUnitDataSheet(int16_t entry, int16_t nation) {
    if (entry < 1 || entry >= kOobUnitEntries) return;
    const uint8_t* font = gCurrentFont;
    const int16_t background = gTextBackground, pane = gCurrentPane;
    // A button press left over from the screen before would otherwise close the sheet on its first
    // pass.
    gAnyButtonPressed = 0;
    StopPaletteCycle();
    for (bool first = true;; first = false) {
        ServeMessageQueue();
        // The sheet is drawn once, after the first round of messages; later passes only present
        // the frame and wait 50 ms between checks.
        if (first) DrawUnitDataSheet(entry, nation);
        if (gKeyCode != 0 || gAnyButtonPressed) break;
        PresentFrame();
        winsys::Sleep(50);
    }
    ClearMouseButtons();
    gClickPending = 0; // the click that closed the sheet must not reach the screen below
    PlayClickSound();
    // Pitch and ink are set to fixed values, 0 here and 10 below, not to what they were at entry,
    // unlike the font, background and pane.
    gFixedPitch = 0;
    MenuClearActive();
    gCurrentFont = font;
    gTextBackground = background;
    gCurrentPane = pane;
    SetTextInk(10);
}
