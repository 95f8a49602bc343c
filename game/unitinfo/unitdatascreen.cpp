// The unit data screens and the unit summary panel.
#include "game/unitinfo/unitdatascreen.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/common/special.h"
#include "game/common/typerecords.h"
#include "game/common/upcalls.h"
#include "game/forces/formations.h"
#include "game/forces/oobfile.h"
#include "game/forces/transport.h"
#include "game/forces/unitclass.h"
#include "game/forces/unitrules.h"
#include "game/map/mapview.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/inputline.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/palcycle.h"
#include "game/shell/screenloop.h"
#include "game/shell/settings.h"
#include "game/shell/text.h"
#include "game/unitinfo/armourpanel.h"
#include "game/unitinfo/datasheet.h"
#include "game/unitinfo/typearmour.h"
#include "platform/gfx/gfx.h"

// Indexed by the move class number that classMoveClass yields, so the order of the names is fixed
// by that numbering.
const char* const gMoveClassNames[kMoveClassNameCount] = {"Foot",  "Wheel", "AT-Wheel", "Track",
                                                          "Barge", "Boat",  "Amphib",   "Air"};

// Numbers outside the name table give "?" instead of reading past it, so the result can be passed
// straight to a %s.
const char* MoveClassName(int moveClass) {
    return moveClass >= 0 && moveClass < kMoveClassNameCount ? gMoveClassNames[moveClass] : "?";
}

namespace {

// Menu item ids that the draw functions hand out and Handle switches on. Weapon items use
// kWeaponFirst plus the slot, so 10 to 13 are taken and no other item may use them.
enum : int16_t {
    kUnitName = 1,
    kLeaderName = 2,
    kWeaponFirst = 10,
    kInformation = 25,
    kDischargers = 50,
    kArmourView = 51,
    kClimb = 100,
    kDescend = 200,
};

constexpr int16_t kValueX = 152;
constexpr int16_t kLeaderLabelX = 393, kLeaderValueX = 495;
constexpr int16_t kKillsX = 372;
// Kill icons stop above the buttons' row, so a leader with thousands of kills never draws past the
// screen or over Continue.
constexpr int16_t kKillsBottom = 398;
constexpr int16_t kHelpLineColour = 12;

// Indexed by the unit's hqLink, which DrawDetails caps at 2.
constexpr const char* kCommandLink[3] = {"  Out of Contact", "  Radio Contact", "  In Contact"};
// Indexed by the altitude, where 0 is landed and 2 is the highest a helicopter reaches here.
constexpr const char* kAltitudeNames[3] = {"Landed", "Low altitude", "High altitude"};
// Indexed by Visit::view, as is kArmourHelp. Handle steps the view modulo 3, so both tables must
// keep three entries in the same order.
constexpr const char* kArmourLabels[3] = {"Steel Armour", "Anti-HEAT Armour", "Reactive Armour"};
constexpr const char* kArmourHelp[3] = {"Showing Steel Armour - press to show HEAT",
                                        "Showing HEAT Armour - press to show Reactive",
                                        "Showing Reactive Armour - press to show Steel"};

// The state of one visit to the screen, passed from RunScreen to the draw and input functions. A
// handler never draws the screen itself: it sets redraw and the next pass of the loop rebuilds
// everything. The changed flag is the result of the visit, and only Climb and Descend set it.
struct Visit {
    int16_t unit = 0;
    bool core = false;
    bool redraw = true;
    uint8_t changed = 0;
    int16_t view = kArmourSteel;
    int16_t badge = 6;
    // Origin of the centred layout, refreshed at the start of each Draw. The help line area and
    // the picture frame are offset by it.
    int32_t ox = 0, oy = 0;
};

bool In(int v, std::initializer_list<int> set) {
    return std::find(set.begin(), set.end(), v) != set.end();
}
bool IsUnitIndex(int v) {
    return v >= 0 && v < kUnitSlots;
}

// The slot's weapon, or null for an empty slot or an index outside the weapon table.
const WeaponRecord* SlotWeapon(const UnitRecord& u, int s) {
    const int w = u.weapon[s];
    return w >= 0 && w < kWeaponSlots ? &gWeaponTable[w] : nullptr;
}
// The unit's leader, or null when its link lies outside the leader table.
LeaderRecord* LeaderOf(const UnitRecord& u) {
    return u.leader < kLeaderSlots ? &gLeader[u.leader] : nullptr;
}
// The nation of the unit's side in the battle, -1 for a side byte that is neither.
int16_t SideNation(const UnitRecord& u) {
    return u.side <= 1 ? int16_t(gScenario.nation[u.side]) : int16_t(-1);
}

// Frame in gActMenuShapes for the experience badge. Each threshold belongs to the higher badge: 79
// gives frame 7, 80 gives frame 8.
int16_t BadgeFrame(int experience) {
    return int16_t(experience >= 100 ? 9 : experience >= 80 ? 8 : experience >= 50 ? 7 : 6);
}

// CoreUnitDataScreen shows units of these classes in the summary panel instead of the full data
// screen.
bool IsArmedFixedWing(int unitClass) {
    return In(unitClass, {44, 62, 214, 215, 223, 253});
}
// True when ewValue is shown as a plain number. For the other units, all of them vehicles,
// DrawEquipment reads values 1 to 4 as a system and its shots.
bool ShowsPlainEw(const UnitRecord& u) {
    return IsAircraftClass(u.unitClass) || In(u.unitClass, {8, 16, 22, 29, 30, 128, 181}) || !u.vehicle;
}

// A label at the text cursor and its value at x on the same row.
template <class... Args> void Row(const char* label, int16_t x, const char* format, Args... values) {
    // The row is kept before the label is printed, because printing moves the cursor. The value's
    // format supplies the newline that leads to the next row.
    const int16_t y = gTextCursorY;
    PrintAtCursor("%s", label);
    PrintAt(x, y, format, values...);
}

// The icons of one kind of kills, perRow to a row; y moves past them when any was drawn. False once
// a row would pass the bottom, which ends the icons.
bool DrawKillIcons(int count, int frame, uint32_t extent, int perRow, int gap, int16_t& y) {
    // The extent packs the width in the high 16 bits and the height in the low 16.
    const int w = int(extent >> 16), h = int(extent & 0xFFFF);
    for (int i = 0; i < count; ++i) {
        const int column = i % perRow;
        if (i > 0 && column == 0) y = int16_t(y + h + 1);
        // Tested before each icon, so a row that would cross the bottom is not begun. With icons
        // 20 high, the last row can start at 378.
        if (y + h > kKillsBottom) return false;
        DrawShapeFrame(gPanes[5], gActMenuShapes, frame, kKillsX + column * (w + gap), y);
    }
    // An empty group leaves y alone, so the next group takes its place without a gap.
    if (count > 0) y = int16_t(y + h + 2);
    return true;
}

// Splits the kills into hundreds, tens and units, each group below the one before. For example,
// 347 gives three icons of frame 10, four of frame 4 and seven of frame 5. The tens are spaced by
// the size of frame 10. A group that hits the bottom returns false, and the smaller groups are
// then skipped.
void DrawKills(int kills, int16_t y) {
    if (!gActMenuShapes) return;
    const uint32_t size = ImageSize(gActMenuShapes);
    const uint32_t big = gfx::ShapeFrameExtent(gActMenuShapes, size, 10);
    const uint32_t small = gfx::ShapeFrameExtent(gActMenuShapes, size, 5);
    if (DrawKillIcons(kills / 100, 10, big, 3, 2, y) && DrawKillIcons(kills % 100 / 10, 4, big, 3, 2, y))
        DrawKillIcons(kills % 10, 5, small, 5, 1, y);
}

// The text goes through "%s", so a percent sign in it is printed and not taken as a format.
void AddTextItem(int16_t id, int16_t x, int16_t y, const char* text) {
    MenuAddTextAt(id, x, y, &gScreenMenu, "%s", text);
}
// The pressed look for a switch that is off (a weapon that may not fire, held dischargers).
void ShowPressed(int16_t id) {
    MenuSetItemState(&gScreenMenu, id, kItemPressed);
    MenuSetItemSelected(&gScreenMenu, id, 1);
    MenuRedrawItem(&gScreenMenu, id, 0);
}

// Prints the four weapon slots as rows from the text cursor down. Each usable weapon's name is
// also a menu item that switches the weapon on or off.
void DrawWeapons(const UnitRecord& u) {
    const int16_t y = gTextCursorY;
    PrintAt(50, y, "WEAPON");
    PrintAt(180, y, "HE");
    PrintAt(210, y, "AP");
    PrintAt(240, y, "SABOT");
    PrintAt(270, y, "HEAT");
    PrintAt(300, y, "Range\n\n");
    // This hook stays in force for the items added after the weapons too, until DrawLeader sets
    // the reversed colours again.
    gItemStyle.drawHook = UseUpperPaletteTextColours;
    for (int s = 0; s < 4; ++s) {
        const WeaponRecord* w = SlotWeapon(u, s);
        // An empty or knocked-out slot gets a dash and no menu item, so it cannot be switched.
        if (!w || u.slotHit[s]) {
            PrintAtCursor("  -\n");
            continue;
        }
        const int16_t row = gTextCursorY;
        // Handle gets the slot back by subtracting kWeaponFirst, so the id must follow the slot
        // number and not the count of rows drawn.
        const int16_t id = int16_t(kWeaponFirst + s);
        MenuAddTextAt(id, 50, row, &gScreenMenu, "%.15s", w->name);
        if (u.weaponActive[s] == 0) {
            ShowPressed(id);
            SetHelpText(id, "%.15s inactive, press to activate.", w->name);
        } else {
            SetHelpText(id, "%.15s active, press to make inactive.", w->name);
        }
        PrintAt(180, row, "%d", u.ammo[s][kAmmoHE]);
        PrintAt(210, row, "%d", u.ammo[s][kAmmoAP]);
        // Sabot and HEAT rounds are shown for the first slot only.
        if (s == 0) {
            PrintAt(245, row, "%d", u.ammo[s][kAmmoSabot]);
            PrintAt(275, row, "%d", u.ammo[s][kAmmoHEAT]);
        }
        // The range is stored in steps of 50. A range of 40 reads "2000 yd" with code 0, "2000 m"
        // with code 1 and plain "40" with any other code.
        const unsigned range = w->range;
        if (gRangeCode == 0)
            PrintAt(305, row, "%u yd\n", range * 50);
        else if (gRangeCode == 1)
            PrintAt(305, row, "%u m\n", range * 50);
        else
            PrintAt(305, row, "%u\n", range);
    }
    PrintAtCursor("\n");
}

void DrawSmoke(const UnitRecord& u) {
    // A unit with neither a first weapon nor dischargers has no smoke row at all. One with a
    // weapon but no dischargers gets the ammunition count without the switch.
    if (!SlotWeapon(u, 0) && u.smokeDischargers == 0) return;
    const int16_t row = gTextCursorY;
    PrintAtCursor("Smoke Ammo");
    PrintAt(kValueX, row, " %3d", u.smokeAmmo);
    if (u.smokeDischargers == 0) {
        PrintAtCursor(" \n");
        return;
    }
    MenuAddTextAt(kDischargers, 175, row, &gScreenMenu, ":sd %d\n", u.smokeDischargers);
    // The flag works in reverse: 0 means the dischargers are free to fire, and any other value
    // holds them and shows the item pressed.
    if (u.dischargersHeld == 0) {
        SetHelpText(kDischargers, "Smoke dischargers free - unit may fire in reaction to enemy");
    } else {
        SetHelpText(kDischargers, "Smoke dischargers off - unit will not fire in reaction to enemy action");
        ShowPressed(kDischargers);
    }
    PrintAtCursor("\n");
}

void DrawEquipment(int16_t unit, const UnitRecord& u, bool core) {
    Row("Damage ", kValueX, " %3d\n\n", int(u.damage));
    Row("Speed ", kValueX, " %d:%d\n", int(u.speed), int(u.swimSpeed));
    Row("Men ", kValueX, " %3d \n", int(u.men));
    Row("Radio ", kValueX, " %3d \n", int(u.radio));
    Row("Fire Control", kValueX, " %3d \n", int(u.fireControl));
    Row("Size ", kValueX, " %3d\n", int(u.size));
    Row("Cost ", kValueX, " %3d\n", int(u.cost));
    Row("Vision", kValueX, " %3d\n", int(u.vision));
    Row("Range Finder", kValueX, " %3d\n", int(u.rangeFinder));
    Row("Carry cost ", kValueX, " %3d\n", int(UnitLoadWeight(unit)));
    Row("Carry capacity ", kValueX, " %3d\n", int(CarryCapacity(unit)));
    // The core screen ends its list here, without the EW, VIRSS or CIWS row.
    if (core) return;
    if (ShowsPlainEw(u)) {
        Row("EW ", kValueX, " %3d\n", int(u.ewValue));
        return;
    }
    // Values 3 and 4 stand for one and two VIRSS shots, 1 and 2 for one and two CIWS shots.
    // Anything else is printed as a number.
    switch (u.ewValue) {
    case 3:
        Row("VIRSS Shots", kValueX, "  1\n");
        break;
    case 4:
        Row("VIRSS Shots", kValueX, "  2 \n");
        break;
    case 1:
        Row("CIWS Shots ", kValueX, "  1\n");
        break;
    case 2:
        Row("CIWS Shots", kValueX, "  2\n");
        break;
    default:
        Row("EW ", kValueX, " %3d\n", int(u.ewValue));
        break;
    }
}

// Passengers follow each other's link; at most 20 are listed, so a looped chain ends too.
void DrawPassengers(const UnitRecord& u) {
    if (u.firstPassenger >= 0) {
        PrintAtCursor("Passenger: ");
        int listed = 0;
        // The unit's firstPassenger starts the list, and the same field in each passenger leads to
        // the next. An index outside the unit table ends it.
        for (int p = u.firstPassenger; IsUnitIndex(p) && listed < 20; p = gUnit[p].firstPassenger) {
            const UnitRecord& q = gUnit[p];
            PrintAtCursor("%s%d> %.15s", FormationDesignator(int16_t(q.formation)), int(q.formationSlot),
                          q.name);
            // A separator is printed only when another link follows. The line breaks after the
            // third name and then after every second one, so the first line holds three names and
            // later lines two.
            if (q.firstPassenger >= 0) PrintAtCursor(listed % 2 == 0 && listed > 0 ? "\n" : ", ");
            ++listed;
        }
        PrintAtCursor("\n");
        return;
    }
    // Reached only without passengers, so a carried raft or barge is never listed beside them.
    const uint8_t category = classCategory[u.unitClass];
    if ((category == kCategoryInfantry || category == kCategoryTeam) && u.carriesBoat != 0)
        PrintAtCursor("Carrys Inflatable Raft");
    else if (u.unitClass == kClassBargeCarrier && u.carriesBoat != 0)
        PrintAtCursor("Carrys a Barge");
}

void DrawArmour(const Visit& v, const UnitRecord& u) {
    // Foot units have no armour panel, except fortifications, which share the foot move class.
    if (classMoveClass[u.unitClass] == kMoveFoot && u.unitClass != kClassFortifications) return;
    PrintAtCursor("\n");
    int16_t y = int16_t(gTextCursorY + 4);
    // The core screen shows steel armour only and adds no item for changing the view.
    if (v.core) {
        DrawUnitArmourPanel(50, y, v.unit, 0, kArmourSteel);
        return;
    }
    // The label is the switch itself: it names the view on show, while its help text also names
    // the next one. The panel starts 12 rows lower to leave room for it.
    AddTextItem(kArmourView, 120, y, kArmourLabels[v.view]);
    SetHelpText(kArmourView, "%s", kArmourHelp[v.view]);
    y = int16_t(y + 12);
    DrawUnitArmourPanel(50, y, v.unit, 0, v.view);
}

void DrawLeader(const UnitRecord& u) {
    static const LeaderRecord kNoLeader{};
    const LeaderRecord* leader = LeaderOf(u);
    // A unit without a leader is drawn from an all-zero record, so its rally, command and kill
    // figures read 0. Experience and morale still come from the unit. It gets no name item and so
    // cannot be asked for a new leader name.
    const LeaderRecord& l = leader ? *leader : kNoLeader;
    gItemStyle.drawHook = UseReversedTextColours;
    UseFontIfLoaded(gKfFont6);
    if (leader) {
        MenuAddTextAt(kLeaderName, 393, 180, &gScreenMenu, "%s %.15s", RankTitle(l.nation, l.rank), l.name);
        SetHelpText(kLeaderName, "Change the leader name.");
    }
    UseFontIfLoaded(gFont1);
    gTextLeftMargin = kLeaderLabelX;
    SetTextCursor(kLeaderLabelX, 200);
    // The strain is taken off the rally rating: a rating of 10 with a strain of 3 shows 7. The sum
    // is done in int, so it can go below zero.
    Row("Rally", kLeaderValueX, " %d\n", int(l.rally) - int(l.rallyStrain));
    Row("Experience ", kLeaderValueX, "%3d  \n", int(u.experience));
    Row("Morale ", kLeaderValueX, "%3d  \n", int(u.morale));
    Row("Inf Command", kLeaderValueX, " %d\n", int(l.command[0]));
    Row("Art Command", kLeaderValueX, " %d\n", int(l.command[1]));
    Row("Arm Command", kLeaderValueX, " %d\n\n", int(l.command[2]));
    PrintAt(373, gTextCursorY, "Kills:\n");
    DrawKills(l.kills, int16_t(gTextCursorY + 2));
}

// Draws the left column from the top down. From the weapons on, each block starts where the text
// cursor was left, so their order is also their place on the screen. The leader column comes last
// because it moves both the cursor and the left margin to the right-hand side.
void DrawDetails(Visit& v) {
    const UnitRecord& u = gUnit[v.unit];
    UseFontIfLoaded(gKfFont6);
    SetTextInk(10);
    MenuAddTextAt(kUnitName, 50, 56, &gScreenMenu, "%s%d> %.15s\n", FormationDesignator(int16_t(u.formation)),
                  int(u.formationSlot), u.name);
    SetHelpText(kUnitName, "Change the unit name.");
    gTextLeftMargin = 50;
    UseFontIfLoaded(gFont1);
    SetTextInk(14);
    PrintAt(50, 72, "Unit Class: %s\n\n", kUnitClassNames[u.unitClass] ? kUnitClassNames[u.unitClass] : "");
    SetTextInk(10);
    DrawShapeFrame(gPanes[5], gActMenuShapes, v.badge, 284, 58);
    PrintAt(50, 82, "%s \n\n", UnitStatusDetailText(v.unit, 1));
    // Any link value of 2 or more reads "In Contact", which keeps the index inside the three
    // texts.
    PrintAtCursor("CHQ Link     %s\n", kCommandLink[std::min<int>(u.hqLink, 2)]);
    PrintAtCursor("Suppression  %3d\n\n\n", int(u.suppression));
    DrawWeapons(u);
    DrawSmoke(u);
    DrawEquipment(v.unit, u, v.core);
    DrawPassengers(u);
    DrawArmour(v, u);
    ShowPictureFramed(u.picture, int16_t(v.ox + 372), int16_t(v.oy + 90), int16_t(v.ox + 532),
                      int16_t(v.oy + 170));
    DrawLeader(u);
}

void AddButton(int16_t id, int16_t x, const char* label, const char* help) {
    MenuAddButton(&gScreenMenu, id, x, 400, gScreenShapes, 8, "%s", label);
    MenuSetItemDrawHook(&gScreenMenu, id, UseSharedInkTextColours);
    SetHelpText(id, "%s", help);
}

void DrawAltitudeBox(const UnitRecord& u) {
    DrawShapeFrame(gPanes[5], gScreenShapes, 291, 373, 55);
    MenuAddImageButton(&gScreenMenu, kClimb, 525, 58, gScreenShapes, 275, 0);
    SetHelpText(kClimb, "Increase altitude");
    MenuAddImageButton(&gScreenMenu, kDescend, 525, 70, gScreenShapes, 280, 0);
    SetHelpText(kDescend, "Decrease altitude");
    UseFontIfLoaded(gKfFont4);
    SetTextInk(13);
    PrintCentred(378, 55, 521, 81, "%s",
                 u.altitude >= 0 && u.altitude <= 2 ? kAltitudeNames[u.altitude] : "?");
    SetTextInk(10);
}

// Rebuilds the whole screen, including the menu, its help texts and the help line area, so that
// every item matches the unit's current state. It changes shared text, pane and help line settings
// that RunScreen puts back at the end of the visit.
void Draw(Visit& v) {
    CentreLayoutPanes(v.ox, v.oy);
    MenuClearActive();
    StopPaletteCycle();
    ClearMouseButtons();
    MenuSetActive(&gScreenMenu);
    gTextBackground = -1;
    gCurrentPane = 5;
    // The old help texts must go before the items are added, because each item sets its own as it
    // is drawn.
    ClearHelpTexts();
    gMapHelpInfo = 0;
    DrawGraphicsFile("BIGLCD2.Shp");
    LoadShapeFile("battle.shp");
    SetHelpLineArea(int(v.ox + 66), int(v.oy + 4), int(v.ox + 572), int(v.oy + 20));
    MenuOpen(&gScreenMenu, 110, 330, -1, "");
    gItemStyle = {1, 0, 0, 0, 0, 0, UseReversedTextColours};

    const UnitRecord& u = gUnit[v.unit];
    // Outside the core screen, the details are drawn only for the player who owns the unit or in
    // the editor. Otherwise the items for names, weapons, dischargers and armour do not exist.
    if (v.core || gLoc[v.unit].owner == uint16_t(gCurrentPlayer) || gEditorMode == 1) DrawDetails(v);

    gItemStyle.enabled = 0;
    gFixedPitch = 0;
    UseFontIfLoaded(gKfFont1);
    AddButton(kEscapeId, 298, "Continue", "Exit this screen.");
    if (!v.core) AddButton(kInformation, 464, "Information", "Show full Encyclopaedia data for the unit");
    if (u.flying && IsHelicopterClass(u.unitClass)) DrawAltitudeBox(u);
    RefreshScreen();
    UseFontIfLoaded(gKfFont4);
}

// Asks for a new name on the help line; Escape keeps the old one.
void Rename(char (&name)[16], const char* prompt) {
    if (gfx::Pane* line = PaneByNumber(4)) gfx::FillPane(line, kHelpLineColour);
    gTextBackground = -1;
    gCurrentPane = 4;
    char typed[16] = {};
    // The input goes to a separate buffer, so giving up leaves the old name untouched.
    if (!InputLineWithPrompt(4, typed, prompt, true, int16_t(sizeof typed), 8, 2, nullptr)) return;
    // All 16 bytes are cleared first so that no tail of a longer old name remains. At most 15 are
    // then copied, which keeps the closing zero.
    std::memset(name, 0, sizeof name);
    std::memcpy(name, typed, std::min(std::strlen(typed), sizeof name - 1));
}

// Movement counters are bytes: 250 plus 10 must stay at 255 and not wrap round to 4.
uint8_t Saturated(int v) {
    return uint8_t(std::clamp(v, 0, 255));
}

void Climb(Visit& v) {
    UnitRecord& u = gUnit[v.unit];
    if (!IsHelicopterClass(u.unitClass)) return;
    // In the editor and on turn 0, altitude changes cost no movement.
    const bool battle = gEditorMode != 1 && gScenario.turn != 0;
    if (!battle) {
        if (u.altitude < 2) ++u.altitude;
    } else {
        // In battle, a climb of either kind needs at least 10 movement points left.
        if (u.altitude < 2 && int(u.speed) - int(u.movesUsed) >= 10) {
            ++u.altitude;
            u.hexesMoved = Saturated(u.hexesMoved + 1);
            // The altitude has already been raised here, so 1 means the helicopter has just taken
            // off, which costs half its speed. Going on to high altitude costs 10. With speed 30
            // and nothing used, take-off leaves 15 points, and the second climb leaves 5.
            u.movesUsed = Saturated(u.movesUsed + (u.altitude == 1 ? u.speed / 2 : 10));
        }
        if (v.core) gUndoMove.unit = kNoUnit;
    }
    UpdateHelicopterAltitude(v.unit, false);
    v.redraw = true;
    v.changed = 1;
}

bool CannotLandOn(int16_t unit) {
    const HexRecord* h = HexAt(gLoc[unit].x, gLoc[unit].y);
    // A position without a hex record does not forbid landing.
    if (!h) return false;
    const uint32_t flags = h->flags;
    return (flags & (kHexTrees | kHexStream | kHexBuilding | kHexWoodenBuilding | kHexWater)) != 0;
}

// Goes down one level at a time. Unlike a climb, it asks for no movement points in advance, and an
// already landed helicopter is left as it is.
void Descend(Visit& v) {
    UnitRecord& u = gUnit[v.unit];
    const bool battle = gEditorMode != 1 && gScenario.turn != 0;
    if (u.altitude == 2) {
        u.altitude = 1;
        if (battle) {
            u.movesUsed = Saturated(u.movesUsed + 1);
            u.hexesMoved = Saturated(u.hexesMoved + 1);
        }
    } else if (u.altitude == 1) {
        // The ground is tested before anything is changed, so a refused landing costs nothing.
        if (CannotLandOn(v.unit)) {
            // The visit's result stands: an earlier climb still needs the map redrawn.
            ShowUnitMessage(v.unit, "<<<YOU CANNOT LAND HERE>>>");
            // The pane and font this screen works with are set again after the message, because
            // this path asks for no redraw that would do so.
            gCurrentPane = 5;
            UseFontIfLoaded(gKfFont4);
            return;
        }
        u.altitude = 0;
        if (battle) {
            // Landing uses up all the movement. Climb then finds no points left, so in battle the
            // helicopter cannot take off again until movesUsed is reset.
            u.movesUsed = u.speed;
            u.hexesMoved = Saturated(u.hexesMoved + 1);
        }
    } else {
        return;
    }
    UpdateHelicopterAltitude(v.unit, false);
    v.redraw = true;
    v.changed = 1;
}

void Handle(Visit& v, int id) {
    UnitRecord& u = gUnit[v.unit];
    switch (id) {
    case kUnitName:
        // Units made from the crew entry keep their name.
        if (u.oobEntry == kCrewEntry) break;
        Rename(u.name, "New Unit Name :");
        v.redraw = true;
        break;
    case kLeaderName:
        if (LeaderRecord* l = LeaderOf(u)) Rename(l->name, "New Leader Name :");
        // Set even when the name was kept, because the prompt has painted over the help line.
        v.redraw = true;
        break;
    case kInformation:
        ShowUnitDataSheetOfUnit(v.unit);
        v.redraw = true;
        break;
    case kDischargers:
        u.dischargersHeld = u.dischargersHeld == 0 ? 1 : 0;
        v.redraw = true;
        break;
    case kArmourView:
        // Steps 0, 1, 2 and back to 0.
        v.view = int16_t((v.view + 1) % 3);
        v.redraw = true;
        break;
    case kClimb:
        Climb(v);
        break;
    case kDescend:
        Descend(v);
        break;
    default:
        // Ids 10 to 13 are weapon slots 0 to 3. Other unknown ids, such as when nothing was
        // chosen, fall through without effect.
        if (id >= kWeaponFirst && id < kWeaponFirst + 4) {
            uint8_t& active = u.weaponActive[id - kWeaponFirst];
            active = active == 0 ? 1 : 0;
            v.redraw = true;
        }
        break;
    }
}

// Runs the screen until Escape or Continue, which share an id. Returns 1 if Climb or Descend
// marked a change, else 0.
uint8_t RunScreen(int16_t unit, bool core) {
    if (!IsUnitIndex(unit)) return 0;
    const KeptTextSettings keptText;
    const int16_t background = gTextBackground, pane = gCurrentPane;
    const uint8_t mapInfo = gMapHelpInfo;
    int16_t helpLine[4];
    // Draw moves the help line area, so its rectangle is copied now and set again when the visit
    // ends.
    std::memcpy(helpLine, gPaneRects[4], sizeof helpLine);

    Visit v;
    v.unit = unit;
    v.core = core;
    LoadOobFile(SideNation(gUnit[unit]));
    // Worked out once, since nothing on this screen alters the experience.
    v.badge = BadgeFrame(gUnit[unit].experience);
    for (;;) {
        ServeMessageQueue();
        if (v.redraw) {
            Draw(v);
            v.redraw = false;
        }
        const int id = MenuPoll(true);
        UpdateHelpLine(0, false);
        if (id == kEscapeId) break;
        Handle(v, id);
        PresentFrame();
    }
    MenuClose(&gScreenMenu);
    MenuClearActive();
    SetHelpLineArea(helpLine[0], helpLine[1], helpLine[2], helpLine[3]);
    gMapHelpInfo = mapInfo;
    gTextBackground = background;
    gCurrentPane = pane;
    return v.changed;
}

} // namespace

uint8_t UnitDataScreen(int16_t unit) {
    return RunScreen(unit, false);
}

uint8_t CoreUnitDataScreen(int16_t unit) {
    // The index is checked here as well as in RunScreen, because the unit's class is read first.
    if (!IsUnitIndex(unit)) return 0;
    if (IsArmedFixedWing(gUnit[unit].unitClass)) {
        LoadOobFile(SideNation(gUnit[unit]));
        ShowUnitSummaryPanel(unit);
        return 0;
    }
    return RunScreen(unit, true);
}

// Shows a framed summary over the map pane and waits for a key or click. A unit of the other side
// gets only the empty frame, outside the editor, but the wait is the same.
void ShowUnitSummaryPanel(int16_t unit) {
    if (!IsUnitIndex(unit)) return;
    const KeptTextSettings keptText;
    const int16_t pane = gCurrentPane, background = gTextBackground;
    ClearHexMarks();
    KeepCursorInViewMargin();
    ClearPaneRect(0, 3, 3, 260, 300);
    if (gfx::Pane* map = PaneByNumber(0)) {
        gfx::DrawLine(map, 3, 3, 260, 3, 0, 14);
        gfx::DrawLine(map, 260, 3, 260, 300, 0, 14);
        gfx::DrawLine(map, 3, 300, 260, 300, 0, 14);
        gfx::DrawLine(map, 3, 3, 3, 300, 0, 14);
    }
    gTextBackground = -1;
    gCurrentPane = 0;
    ClearMouseButtons();
    const UnitRecord& u = gUnit[unit];
    // Must come before the type armour panel at the end, which looks up the unit's OOB entry in
    // the loaded image.
    LoadOobFile(SideNation(u));
    if (u.side == gCurrentPlayer || gEditorMode == 1) {
        PrintAt(8, 8, "%s%d>  ", FormationDesignator(int16_t(u.formation)), int(u.formationSlot));
        gTextLeftMargin = 8;
        PrintAtCursor("%.15s\n\n", u.name);
        PrintAt(8, gTextCursorY, "WEAPON\n\n");
        for (int s = 0; s < 4; ++s) {
            const WeaponRecord* w = SlotWeapon(u, s);
            if (!w) {
                PrintAtCursor("  -                  \n");
                continue;
            }
            const int16_t row = gTextCursorY;
            // With an AP count, that count is the multiplier and HE is the ammunition: HE 4 and AP
            // 2 print "x 2" and "ammo 4". Without one, HE 4 prints just "x 4".
            const int he = u.ammo[s][kAmmoHE], ap = u.ammo[s][kAmmoAP];
            PrintAtCursor("%.15s ", w->name);
            PrintAt(130, row, "x %d ", ap > 0 ? ap : he);
            if (ap > 0)
                PrintAt(190, row, "ammo %d \n", he);
            else
                PrintAtCursor("\n");
        }
        PrintAtCursor("\n");
        const LeaderRecord* leader = LeaderOf(u);
        Row("Experience ", 90, " %3d  \n", int(u.experience));
        Row("Morale ", 90, " %3d \n\n", int(u.morale));
        // A unit without a leader shows 0 kills.
        Row("Kills ", 90, " %3d\n", leader ? int(leader->kills) : 0);
        Row("Damage ", 90, " %3d\n", int(u.damage));
        Row("Suppression ", 90, " %3d\n\n", int(u.suppression));
        Row("Durability ", 90, " %2d \n", int(u.armour[0][0]));
        Row("Armour ", 90, " %2d \n\n", int(u.armour[1][0]));
        Row("Size ", 90, " %3d \n", int(u.size));
        Row("Cost ", 90, " %3d \n", int(u.cost));
        Row("Class ", 90, "%s ( %s )\n\n", MoveClassName(classMoveClass[u.unitClass]),
            kUnitClassNames[u.unitClass] ? kUnitClassNames[u.unitClass] : "");
        HighlightPaneRect(5, 290, 150, 470, 250);
        ShowPictureFramed(u.picture, -1, -1, -1, -1);
        DrawTypeArmourPanel(120, 55, u.oobEntry);
        RefreshScreen();
    }
    WaitForKeyOrClick();
    gClickPending = 0; // the click that closed the panel must not reach the screen below
    gCurrentPane = pane;
    gTextBackground = background;
}
