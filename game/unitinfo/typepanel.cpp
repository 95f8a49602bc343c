// The unit type panel in its two layouts and the short aircraft panel.
#include "game/unitinfo/typepanel.h"

#include <algorithm>
#include <initializer_list>

#include "game/common/resources.h"
#include "game/common/upcalls.h"
#include "game/forces/morale.h"
#include "game/forces/oobfile.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitcreate.h"
#include "game/shell/helpline.h"
#include "game/shell/text.h"
#include "game/unitinfo/typearmour.h"

namespace {

bool In(int c, std::initializer_list<int> set) {
    for (int v : set)
        if (v == c) return true;
    return false;
}
// These classes leave DrawUnitTypePanel for DrawAircraftTypePanel in the purchase layout. In the
// encyclopaedia they stay and get the full armour panel.
bool FixedWing(int c) {
    return In(c, {44, 47, 50, 60, 61, 214, 215, 223});
}
bool Bomber(int c) {
    return In(c, {62, 253});
}
// Classes whose weapon lines show a load ("x 4") in place of the HE and AP columns. The fixed-wing
// ones among them reach WeaponLines only in the encyclopaedia, since the purchase layout sends
// them elsewhere first.
bool WeaponLoads(int c) {
    return In(c, {44, 62, 214, 215, 223, 253});
}
// For these classes EquipmentField prints the EW byte as a plain number, whatever its value.
bool AirDefenceOrAir(int c) {
    return FixedWing(c) || Bomber(c) || IsHelicopterClass(uint16_t(c)) ||
           In(c, {8, 16, 22, 29, 30, 128, 181});
}

const uint8_t* Img() {
    return gOobImage;
}
// count is the number of bytes the column holds for each slot, and i picks one of them. A wrong
// count shifts the read into another slot's bytes.
int Byte(uint32_t column, int e, int count = 1, int i = 0) {
    return OobByte(Img(), column, e, count, i);
}
// The weapon of unit weapon slot s; 0 for an empty slot and for a number past the weapon table,
// whose name column would be another column's bytes.
int WeaponOf(int e, int s) {
    const int w = Byte(kOobWeapons, e, 4, s);
    return w < kOobWeaponEntries ? w : 0;
}
const char* WeaponName(int w) {
    return OobName(Img(), kOobWeaponName, w);
}
int HeRounds(int e, int s) {
    // The eight bytes are HE and AP pairs, one pair for each weapon: weapon 2 has its HE rounds at
    // byte 4 and its AP rounds at byte 5.
    return Byte(kOobRounds, e, 8, 2 * s);
}
int ApRounds(int e, int s) {
    return Byte(kOobRounds, e, 8, 2 * s + 1);
}

// The row is read from the cursor at each print, so a "\n" at the end of one text is what moves
// the next one down. Dropping or adding a line end shifts everything below it, the armour panel
// included.
int16_t Line() {
    return gTextCursorY;
}
void Ink(uint8_t ink) {
    SetTextInk(ink);
}

// The label at x + 10 and the value at x + 120 on the current line.
void LabelAndValue(int16_t x, const char* label, const char* format, int value) {
    PrintAt(int16_t(x + 10), Line(), "%s", label);
    // The label has no line end, so the value lands on the same row. The format has to bring the
    // "\n" that closes the line.
    PrintAt(int16_t(x + 120), Line(), format, value);
}

// The vision line; its end is the caller's.
void VisionLine(int16_t x, int vision) {
    const char* label = vision < 40 ? "Vision" : "TI/GSR";
    // Below 40 the ink is 10, from 40 to 49 it is 14, and from 50 up it is 13.
    Ink(vision < 40 ? 10 : vision < 50 ? 14 : 13);
    PrintAt(int16_t(x + 10), Line(), "%s", label);
    PrintAt(int16_t(x + 120), Line(), " %3d", vision);
    // Ink 10 is the panel's resting colour. Helpers that change it set it back, because the lines
    // that follow print without choosing an ink.
    Ink(10);
}

// The equipment at x + 150 that ends the vision line in the purchase layout.
void EquipmentField(int16_t x, int cls, int ew) {
    const int16_t ex = int16_t(x + 150);
    auto ewValue = [&] { PrintAt(ex, Line(), "EW%3d\n", ew); };
    // A class that is not an observer shows no text here, but the line end is still needed to
    // close the vision line.
    auto gps = [&] {
        if (IsObserverClass(uint16_t(cls))) {
            Ink(14);
            PrintAt(ex, Line(), "GPS Arty F/C\n");
            Ink(10);
        } else {
            PrintAtCursor("\n");
        }
    };
    auto shots = [&](const char* text) {
        Ink(14);
        PrintAt(ex, Line(), "%s", text);
        Ink(10);
    };
    if (AirDefenceOrAir(cls)) return ewValue();
    // On foot only the value 15 has a special meaning; 1 to 4 are printed as EW numbers and do not
    // reach the switch below.
    if (classMoveClass[cls] == kMoveFoot) return ew == 15 ? gps() : ewValue();
    switch (ew) {
    case 1:
        return shots("CIWS Shots 1\n");
    case 2:
        return shots("CIWS Shots 2\n");
    case 3:
        return shots("VIRSS Shots 1\n");
    case 4:
        return shots("VIRSS Shots 2\n");
    case 15:
        return gps();
    default:
        return ewValue();
    }
}

void AvailabilityLine(int16_t x, int e) {
    const int m0 = Byte(kOobFirstMonth, e), m1 = Byte(kOobLastMonth, e);
    // A month of 0 at either end means there is no period to show, so the line is left out.
    if (m0 == 0 || m1 == 0) return;
    int y0 = Byte(kOobFirstYear, e);
    const int y1 = Byte(kOobLastYear, e);
    // A first year of 0 is taken as 10 and prints as 1910.
    if (y0 == 0) y0 = 10;
    const char* a = TypePanelMonthName(m0);
    const char* b = TypePanelMonthName(m1);
    Ink(242);
    const int16_t px = int16_t(x + 10);
    // Years count from 1900, and each end picks its own century: 85 to 103 prints 1985 to 2003.
    // The %.2d keeps the leading zero, without which 2003 would come out as 203.
    if (y0 < 100 && y1 < 100)
        PrintAt(px, Line(), "Available %s 19%d to %s 19%d", a, y0, b, y1);
    else if (y0 < 100)
        PrintAt(px, Line(), "Available %s 19%d to %s 20%.2d", a, y0, b, y1 - 100);
    else if (y1 < 100)
        PrintAt(px, Line(), "Available %s 20%.2d to %s 19%d", a, y0 - 100, b, y1);
    else
        PrintAt(px, Line(), "Available %s 20%.2d to %s 20%.2d", a, y0 - 100, b, y1 - 100);
    Ink(10);
}

void WeaponLines(int16_t x, int e, int cls) {
    for (int s = 0; s < 4; ++s) {
        const int w = WeaponOf(e, s);
        const int he = HeRounds(e, s), ap = ApRounds(e, s);
        // A load shows the AP count if there is one, with the HE count in brackets: AP 4 and HE 6
        // give "x 4 (6)". With AP 0 the HE count takes the main place, "x 6".
        if (WeaponLoads(cls)) {
            if (w == 0) {
                PrintAt(int16_t(x + 20), Line(), "  -   \n");
                // An empty slot still uses up its line, so the weapons keep their rows and the
                // text below stays at the same height.
                continue;
            }
            PrintAt(int16_t(x + 10), Line(), "%.15s ", WeaponName(w));
            PrintAt(int16_t(x + 130), Line(), "x %d ", ap != 0 ? ap : he);
            if (ap != 0)
                PrintAt(int16_t(x + 150), Line(), "(%d) \n", he);
            else
                PrintAtCursor("\n ");
            continue;
        }
        if (w == 0) {
            PrintAt(int16_t(x + 10), Line(), "  -  \n");
            continue;
        }
        PrintAt(int16_t(x + 10), Line(), "%.15s ", WeaponName(w));
        PrintAt(int16_t(x + 105), Line(), " %d ", he);
        PrintAt(int16_t(x + 130), Line(), " %d", ap);
        // Sabot and HEAT rounds are stored once for each unit, not for each weapon, so only the
        // first weapon's line shows them. If that slot is empty they are not shown.
        if (s == 0) {
            PrintAt(int16_t(x + 162), Line(), " %d", Byte(kOobSabotRounds, e));
            PrintAt(int16_t(x + 192), Line(), " %d \n", Byte(kOobHeatRounds, e));
        } else {
            PrintAtCursor("\n");
        }
    }
}

void SpeedLine(int16_t x, int e) {
    const int speed = Byte(kOobSpeed, e), swim = Byte(kOobSwimSpeed, e);
    if (swim == 0) return LabelAndValue(x, "Speed", " %3d\n", speed);
    PrintAt(int16_t(x + 10), Line(), "Speed");
    // The label and the numbers are each printed in two parts from the same x. The leading spaces
    // push the second part past the first, and only the last print ends the line.
    PrintAt(int16_t(x + 10), Line(), "      : Amphibious");
    PrintAt(int16_t(x + 120), Line(), "  %d:  ", speed);
    PrintAt(int16_t(x + 120), Line(), "     %d\n", swim);
}

void FireControlLine(int16_t x, int fc) {
    // A value of 100 or more marks a radar: the number is printed unchanged, but the label and the
    // ink differ.
    if (fc < 100) return LabelAndValue(x, "Fire Control ", " %3d \n", fc);
    Ink(14);
    LabelAndValue(x, "AA Radar F/C", " %3d \n", fc);
    Ink(10);
}

void ArmourPanel(int16_t x, uint16_t e, int cls, bool encyclopaedia) {
    Ink(14);
    // Types that move on foot, or have a lower move class, get no armour panel, except the
    // fortifications class.
    if (classMoveClass[cls] > kMoveFoot || cls == kClassFortifications) {
        const bool helicopter = IsHelicopterClass(uint16_t(cls));
        // The row where the text ended. The compact panels and the purchase layout's helicopter
        // panel are placed from it, so ArmourPanel has to come after the text lines.
        const int16_t line = Line();
        if (encyclopaedia) {
            // The heights 180, 225 and 320 in this function are used as they stand, without
            // gUnitPanelY, so these panels do not follow a change of the panel's y.
            if (FixedWing(cls) || Bomber(cls))
                DrawTypeArmourPanel(int16_t(x + 40), 180, e);
            else if (helicopter)
                DrawTypeArmourPanel(int16_t(x + 40), 225, e);
            else
                DrawTypeArmourPanelCompact(int16_t(x + 7), int16_t(line + 20), e);
        } else if (Bomber(cls)) {
            DrawTypeArmourPanel(int16_t(x + 40), 320, e);
        } else if (helicopter) {
            DrawTypeArmourPanel(int16_t(x + 40), int16_t(line - 60), e);
        } else {
            DrawTypeArmourPanelCompact(x, int16_t(line + 5), e);
        }
    }
    Ink(10);
}

// What the panel changes of the shared text state, put back when it has drawn.
struct SavedText {
    // Copied when the object is made, so it has to be declared before the panel changes the font
    // or the background.
    const uint8_t* font = gCurrentFont;
    int16_t background = gTextBackground;
    // Runs on every way out of the drawing function. The ink is not saved but set to 10.
    ~SavedText() {
        gCurrentFont = font;
        gTextBackground = background;
        SetTextInk(10);
    }
};

} // namespace

const char* TypePanelMonthName(int month) {
    static const char* const kMonths[12] = {"Jan",  "Feb", "March", "April", "May", "June",
                                            "July", "Aug", "Sept",  "Oct",   "Nov", "Dec"};
    // A month outside 1 to 12 gives "?" and does not index the table.
    return month >= 1 && month <= 12 ? kMonths[month - 1] : "?";
}

void DrawUnitTypePanel(int16_t entryArg, int16_t side, int16_t plainAmmoHeader) {
    // A negative argument turns into 32768 or more here, so it is left to the upper limit in the
    // next check.
    const uint16_t e = uint16_t(entryArg);
    if (e < 1 || e >= kOobUnitEntries) return;
    const int cls = Byte(kOobUnitClass, e);
    const bool encyclopaedia = gUnitPanelLayout == 1;
    // Comes before SavedText because the aircraft panel saves and restores the text state itself.
    if (!encyclopaedia && FixedWing(cls)) return DrawAircraftTypePanel(e);
    SavedText saved;
    gTextBackground = -1;
    const int16_t x = gUnitPanelX, y = gUnitPanelY;

    UseFontIfLoaded(gKfFont1);
    Ink(118);
    PrintAt(int16_t(x + (encyclopaedia ? 10 : 2)), int16_t(y + (encyclopaedia ? 1 : 13)), "%.15s     \n",
            OobName(Img(), kOobUnitName, e));
    UseFontIfLoaded(gKfFont4);
    Ink(14);
    PrintAt(int16_t(x + (encyclopaedia ? 10 : 2)), int16_t(y + (encyclopaedia ? 13 : 25)), "%s     \n",
            kUnitClassNames[cls]);
    UseFontIfLoaded(gFont1);
    const int16_t wx = int16_t(x + (encyclopaedia ? 10 : 2)), wy = int16_t(y + (encyclopaedia ? 25 : 40));
    Ink(10);
    PrintAt(wx, wy, "WEAPONS\n\n");
    Ink(14);
    PrintAt(wx, wy, "WEAPONS                   AMMO\n\n");
    // plainAmmoHeader counts only in the encyclopaedia; the purchase layout uses ink 241 whatever
    // it is.
    Ink(encyclopaedia ? (plainAmmoHeader == 0 ? 13 : 10) : 241);
    // Each word of the ammunition heading stands over its number column: the heading's own run of
    // spaces would put them wherever this font's space width takes them. A font too wide for a
    // column moves the next word on, never over the one before.
    const int16_t hy = int16_t(y + (encyclopaedia ? 35 : 50));
    static constexpr struct {
        int16_t column;
        const char* word;
    } kAmmoHeadings[4] = {{105, " HE"}, {130, " AP"}, {162, " SABOT"}, {192, " HEAT"}};
    int16_t wordEnd = 0;
    for (const auto& h : kAmmoHeadings) {
        // With x at 0, AP belongs at 130. If HE ended at 135, AP would start at 135 and SABOT
        // would still take its own 162.
        PrintAt(std::max(int16_t(x + h.column), wordEnd), hy, "%s", h.word);
        wordEnd = gTextCursorX;
    }
    // Prints only line ends: it brings the cursor below the heading, where WeaponLines takes its
    // first row.
    PrintAt(int16_t(x + (encyclopaedia ? 10 : 8)), hy, "\n\n");
    Ink(10);

    WeaponLines(x, e, cls);
    PrintAtCursor("\n");
    SpeedLine(x, e);
    LabelAndValue(x, "Carry capacity", " %3d \n", Byte(kOobLiftCapacity, e));
    LabelAndValue(x, "Men ", " %3d \n", Byte(kOobCrew, e));
    FireControlLine(x, Byte(kOobFireControl, e));
    LabelAndValue(x, "Size ", " %3d \n", Byte(kOobUnitSize, e));
    VisionLine(x, Byte(kOobVision, e));
    // VisionLine leaves its row open, and one of these two branches closes it. Without that the
    // cost would be printed over the vision line.
    if (encyclopaedia)
        PrintAtCursor("\n");
    else
        EquipmentField(x, cls, Byte(kOobEwValue, e));

    const int cost = OobWord(Img(), kOobCost, e);
    // With a negative side the cost is shown as the OOB file has it. Otherwise it is worked out
    // for that side, and the encyclopaedia passes 0 for both the morale and the experience change,
    // so the current purchase settings do not affect it.
    int shown = cost;
    if (side >= 0)
        shown = encyclopaedia ? UnitPurchaseCost(cost, side, 0, 0)
                              : UnitPurchaseCost(cost, side, gBuyMoraleMod, gBuyExperienceMod);
    LabelAndValue(x, "Cost ", " %3d \n\n", shown);
    if (encyclopaedia) AvailabilityLine(x, e);
    ArmourPanel(x, e, cls, encyclopaedia);
}

void DrawAircraftTypePanel(uint16_t e) {
    // Checked here as well, because this function can be called directly and not only through
    // DrawUnitTypePanel.
    if (e < 1 || e >= kOobUnitEntries) return;
    SavedText saved;
    gTextBackground = -1;
    const int cls = Byte(kOobUnitClass, e);
    const int16_t x = gUnitPanelX, y = gUnitPanelY;
    UseFontIfLoaded(gKfFont1);
    Ink(118);
    PrintAt(int16_t(x + 10), int16_t(y + 18), "%.15s     \n", OobName(Img(), kOobUnitName, e));
    UseFontIfLoaded(gKfFont4);
    Ink(14);
    PrintAt(int16_t(x + 10), int16_t(y + 29), "%s     \n", kUnitClassNames[cls]);
    UseFontIfLoaded(gFont1);
    Ink(10);
    PrintAt(int16_t(x + 10), int16_t(y + 40), "WEAPONS\n\n");
    for (int s = 0; s < 4; ++s) {
        const int w = WeaponOf(e, s);
        if (w == 0) {
            PrintAt(int16_t(x + 20), Line(), "  -                  \n");
            continue;
        }
        const int he = HeRounds(e, s), ap = ApRounds(e, s);
        PrintAt(int16_t(x + 10), Line(), "%.15s ", WeaponName(w));
        // The same choice as for the loads in WeaponLines, made here without looking at the class:
        // AP 2 and HE 8 give "x 2" and "ammo 8", while AP 0 gives only "x 8".
        PrintAt(int16_t(x + 130), Line(), "x %d ", ap != 0 ? ap : he);
        if (ap != 0)
            PrintAt(int16_t(x + 164), Line(), "ammo %d \n", he);
        else
            PrintAtCursor("\n");
    }
    PrintAtCursor("\n");
    LabelAndValue(x, "Speed ", " %3d \n", Byte(kOobSpeed, e));
    LabelAndValue(x, "Fire Control ", " %3d \n", Byte(kOobFireControl, e));
    LabelAndValue(x, "Size ", " %3d \n", Byte(kOobUnitSize, e));
    // The cost comes straight from the OOB file; no side, morale or experience enters into it.
    LabelAndValue(x, "Cost ", " %3d \n", OobWord(Img(), kOobCost, e));
    LabelAndValue(x, "Carry capacity", " %3d \n", Byte(kOobLiftCapacity, e));
    VisionLine(x, Byte(kOobVision, e));
    // Ends the row that VisionLine left open. The EW value is a plain number here, with none of
    // EquipmentField's special texts.
    PrintAt(int16_t(x + 150), Line(), "EW%3d\n", Byte(kOobEwValue, e));
    DrawTypeArmourPanel(int16_t(x + 20), 330, e);
}
