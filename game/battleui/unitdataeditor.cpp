/*
 * Runs a menu page that edits one unit's record in place. UnitDataEditor takes the unit's side,
 * formation and leaders once into a Visit, then loops: it draws the page, polls the menu and hands
 * the chosen id to a helper that prompts on the help line and writes into gUnit. The next pass
 * redraws from the record, so the page shows what the prompt stored. A weapon is typed as an entry
 * number of the nation's OOB file and must be registered to get the weapon table index the unit
 * holds. Cloning reads the edited record and copies it to units of the same side and type.
 */
#include "game/battleui/unitdataeditor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/battleui/bartext.h"
#include "game/battleui/leadereditor.h"
#include "game/common/mapobjects.h"
#include "game/common/mapviewvars.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/common/special.h"
#include "game/common/typerecords.h"
#include "game/common/upcalls.h"
#include "game/forces/oobfile.h"
#include "game/forces/typetables.h"
#include "game/forces/unitclass.h"
#include "game/map/viewstate.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/inputline.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/palcycle.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/text.h"

namespace {

// Menu ids, shared by the entries, their help texts and the switch in UnitDataEditor. The weapon
// and armour ids must stay consecutive, because the default case subtracts the first id to get an
// index: 13 - 11 = 2 picks the Rear Hull row of kArmour.
enum : int16_t {
    kName = 2,
    kWeapon1 = 3,
    kWeapon4 = 6,
    kSpeed = 7,
    kSize = 8,
    kRadio = 9,
    kMen = 10,
    kArmourFirst = 11,
    kArmourLast = 17,
    kExperience = 18,
    kMorale = 19,
    kCost = 20,
    kUnitLeader = 21,
    kFormationLeader = 22,
    kFireControl = 23,
    kExit = 24,
    kMisc = 27,
    kClone = 30,
};

// Hit locations in record order.
enum : int { kFrontHull, kSideHull, kSideHull2, kRearHull, kFrontTurret, kSideTurret, kSideTurret2, kRearTurret, kTop };
// The notice in EditWeapon spells this limit out as 249, so the two have to change together. The
// entry is also stored in a byte, which caps it at 255.
constexpr int kLastOobWeapon = kOobWeaponEntries - 1;

// One armour row of the menu with its three prompts. Seven rows reach nine hit locations because
// the two side rows write to a second location as well.
struct ArmourEntry {
    const char* label;
    const char* help;
    const char* steel;
    const char* heat;
    const char* era;
    int location;
    int twin; // the second side location, -1 none
};
// Indexed by menu id minus kArmourFirst, and the menu and help loops run over seven rows, so order
// and count must follow kArmourFirst to kArmourLast.
constexpr ArmourEntry kArmour[] = {
    {" Armour - Front Hull\n", "Change the Front Hull Armour\n", "Armour - Front Hull : ",
     "Armour - Front Hull (HEAT) :\t", "ERA blocks - Hull Front:", kFrontHull, -1},
    {" Armour - Side Hull\n", "Change the Side Hull Armour\n", "Armour - Side Hull : ", "Armour - Side Hull (HEAT) : ",
     "ERA blocks - Hull Side:", kSideHull, kSideHull2},
    {" Armour - Rear Hull\n", "Change the Rear Hull Armour\n", "Armour - Rear Hull : ", "Armour - Rear Hull (HEAT) : ",
     "ERA blocks - Hull Rear:", kRearHull, -1},
    {" Armour - Front Turret\n", "Change the Front Turret Armour\n", "Armour - Front Turret : ",
     "Armour - Front Turret (HEAT) :\t", "ERA blocks - Turret Front:", kFrontTurret, -1},
    {" Armour - Side Turret\n", "Change the Side Turret Armour\n", "Armour - Side Turret : ",
     "Armour - Side Turret (HEAT) : ", "ERA blocks - Turret Side:", kSideTurret, kSideTurret2},
    {" Armour - Rear Turret\n", "Change the Rear Turret Armour\n", "Armour - Rear Turret : ",
     "Armour - Rear Turret (HEAT) : ", "ERA blocks - Turret Rear:", kRearTurret, -1},
    {" Armour - Top\n\n", "Change the Top Armour\n", "Armour - Top : ", "Armour - Top (HEAT) : ",
     "ERA blocks - Top:", kTop, -1},
};

// What the page needs to know around the unit, taken once when it opens; the unit's own values are
// read afresh from gUnit at each redraw. A formation of -1 means the unit belongs to none in use.
struct Visit {
    int16_t unit;
    int16_t side;
    int16_t formation;
    // Borrowed from FormationDesignator, and the empty string while there is no formation.
    const char* designator;
    uint8_t place;
    uint16_t ownLeader;
    uint16_t formationLeader;
};

// The help-line strip as the prompt line.
void PromptStrip() {
    // The strip is placed relative to the centred layout, so the offset has to be fetched before
    // the area is set. The help line stays the current pane afterwards; DrawPage switches back to
    // the whole screen.
    int32_t ox = 0, oy = 0;
    GetCentringOffset(ox, oy);
    SetHelpLineArea(int(ox + 66), int(oy + 4), int(ox + 572), int(oy + 20));
    if (gfx::Pane* p = PaneByNumber(kHelpLinePane)) gfx::FillPane(p, 12);
    gCurrentPane = kHelpLinePane;
    gTextLeftMargin = 1;
}

// The refresh comes before the delay so that the text is on screen while the program waits.
void HelpLineNotice(const char* text) {
    PromptStrip();
    PrintAt(3, 3, "%s", text);
    RefreshScreen();
    Delay(1500);
}

// One value prompt at 3,3 of the help line, prefilled unless empty is set. False on Escape: the
// caller keeps the field as it was.
bool AskValue(const char* prompt, int32_t prefill, bool empty, int32_t& out) {
    PromptStrip();
    // Zeroed so that an unfilled prompt starts as an empty string; the extra byte holds the
    // terminator, and the same size is passed to the input line.
    char line[kMaxInputLength + 1] = {};
    if (!empty) std::snprintf(line, sizeof line, "%d", int(prefill));
    gKeyCode = 0;
    if (!InputLineWithPrompt(kHelpLinePane, line, prompt, false, kMaxInputLength + 1, 3, 3, nullptr)) return false;
    // Written only after a completed entry, so on Escape the caller's variable still holds what it
    // had before.
    out = ParseInt(line);
    return true;
}

// A byte prompt: the entry kept within 0..255.
void AskByte(const char* prompt, uint8_t& field) {
    int32_t n = 0;
    // Out-of-range entries stick to the nearest end: 300 stores 255 and -5 stores 0.
    if (AskValue(prompt, field, false, n)) field = uint8_t(std::clamp(n, 0, 255));
}

// A number prompt: the field keeps the entry's low eight bits.
void AskLowByte(const char* prompt, uint8_t& field) {
    int32_t n = 0;
    // Wraps instead of clamping: 300 stores 44 (300 - 256) and -1 stores 255.
    if (AskValue(prompt, field, false, n)) field = uint8_t(uint32_t(n) & 0xFF);
}

// Prints the unit's values down the left side and builds the menu on the right, both from the
// current record. The caller closes the previous menu first, because this opens gScreenMenu anew
// and adds all its entries again.
void DrawPage(const Visit& v) {
    UnitRecord& u = gUnit[v.unit];
    int32_t ox = 0, oy = 0;
    CentreLayoutPanes(ox, oy);
    SetSideColours();
    SetUnitIconShapes(v.side, v.unit);
    UpdateUnitIcon(v.unit);
    SetHelpLineArea(int(ox + 66), int(oy + 4), int(ox + 572), int(oy + 20));
    LoadShapeFile("BATTLE.SHP");
    DrawGraphicsFile("BIGLCD2.SHP");
    gFixedPitch = 1;
    gCurrentPane = kWholeScreenPane;
    SetTextInk(10);
    PrintAt(73, 145, "%s%d> ", v.designator ? v.designator : "", int(v.place));
    PrintAtCursor("%.15s \n", u.name);
    // Prints a label and returns the row it started on. The row is read before printing, since the
    // label may move the cursor down, and the caller needs it to put the value beside the label.
    auto line = [](const char* label) {
        const int16_t y = gTextCursorY;
        PrintAt(75, y, "%s", label);
        return y;
    };
    line("Weapon\n\n");
    for (int k = 0; k < 4; ++k) {
        const int16_t y = gTextCursorY;
        const int16_t w = u.weapon[k];
        // A negative or too large index must not reach gWeaponTable; such a slot shows as a dash.
        if (w < 0 || w >= kWeaponSlots) {
            PrintAt(170, y, "  -  \n");
        } else {
            PrintAt(75, y, "%.15s ", gWeaponTable[w].name);
            PrintAt(200, y, "he %d", int(u.ammo[k][kAmmoHE]));
            // The last print of a row carries the line break that takes the cursor to the next
            // slot's row.
            PrintAt(260, y, "ap %d\n", int(u.ammo[k][kAmmoAP]));
        }
    }
    PrintAt(75, gTextCursorY, "\n");
    int16_t y = line("Smoke Ammo");
    PrintAt(200, y, "SD ");
    PrintAt(210, y, "%3d ", int(u.smokeDischargers));
    PrintAtCursor("%3d\n", int(u.smokeAmmo));
    y = line("Sabot Ammo");
    PrintAt(170, y, "%3d\n", int(u.ammo[0][kAmmoSabot]));
    y = line("HEAT Ammo");
    PrintAt(170, y, "%3d\n\n", int(u.ammo[0][kAmmoHEAT]));
    y = line("Armour Hull   ");
    // Each pair is the steel value with the HEAT value in brackets. EditArmour gives steel indices
    // 0 to 2 the same number, so index 1 stands for all three after an edit; index 3 is HEAT. Of
    // the two side locations only the first is shown.
    PrintAt(170, y, "%2d[%d] %2d[%d] %2d[%d]\n", int(u.armour[kFrontHull][1]), int(u.armour[kFrontHull][3]),
            int(u.armour[kSideHull][1]), int(u.armour[kSideHull][3]), int(u.armour[kRearHull][1]),
            int(u.armour[kRearHull][3]));
    y = line("Armour Turret ");
    PrintAt(170, y, "%2d[%d] %2d[%d] %2d[%d] %d[%d]\n", int(u.armour[kFrontTurret][1]), int(u.armour[kFrontTurret][3]),
            int(u.armour[kSideTurret][1]), int(u.armour[kSideTurret][3]), int(u.armour[kRearTurret][1]),
            int(u.armour[kRearTurret][3]), int(u.armour[kTop][1]), int(u.armour[kTop][3]));
    // The format carries the spacing too: a second line break leaves a blank row after Radio and
    // Fire Control.
    const struct {
        const char* label;
        int value;
        const char* format;
    } rows[] = {{"Speed", u.speed, "%3d\n"},     {"Men ", u.men, "%3d\n"},           {"Radio ", u.radio, "%3d\n\n"},
                {"Fire Control ", u.fireControl, "%3d\n\n"}, {"Exp ", u.experience, "%3d\n"},
                {"Morale ", u.morale, "%3d\n"},  {"Size ", u.size, "%3d\n"},          {"Cost ", u.cost, "%3d\n"}};
    for (const auto& r : rows) {
        y = line(r.label);
        PrintAt(170, y, r.format, r.value);
    }
    y = line("Class ");
    // A class whose table entry is null prints as blank, as a null must not be passed to %s.
    PrintAt(170, y, "%s\n\n", kUnitClassNames[u.unitClass] ? kUnitClassNames[u.unitClass] : "");

    // Kept so that the margin can be put back once the text entries are in; the entries need their
    // own margin for each new line.
    const int16_t margin = gTextLeftMargin;
    gTextLeftMargin = 380; // the entries' rows start under the title
    MenuOpen(&gScreenMenu, 380, 40, -1, "       EDIT UNIT DATA\n");
    MenuAddTextWithId(kName, &gScreenMenu, " Name\n");
    for (int k = 0; k < 4; ++k)
        MenuAddTextWithId(int16_t(kWeapon1 + k), &gScreenMenu, " Weapon %d\n%s", k + 1, k == 3 ? "\n" : "");
    MenuAddTextWithId(kSpeed, &gScreenMenu, " Speed\n");
    MenuAddTextWithId(kSize, &gScreenMenu, " Size\n");
    MenuAddTextWithId(kRadio, &gScreenMenu, " Radio\n");
    MenuAddTextWithId(kFireControl, &gScreenMenu, " Fire Control\n");
    MenuAddTextWithId(kMen, &gScreenMenu, " Men\n\n");
    for (int a = 0; a < 7; ++a)
        MenuAddTextWithId(int16_t(kArmourFirst + a), &gScreenMenu, "%s", kArmour[a].label);
    MenuAddTextWithId(kExperience, &gScreenMenu, " Experience\n");
    MenuAddTextWithId(kMorale, &gScreenMenu, " Morale\n");
    MenuAddTextWithId(kCost, &gScreenMenu, " Cost\n\n");
    MenuAddTextWithId(kMisc, &gScreenMenu, "Miscellaneous");
    gTextLeftMargin = margin;
    ShowPicture(u.picture, int16_t(ox + 115), int16_t(oy + 55));
    MenuAddButton(&gScreenMenu, kClone, 58, 395, gScreenShapes, 8, "Clone");
    MenuAddButton(&gScreenMenu, kUnitLeader, 190, 395, gScreenShapes, 8, "Unit Leader");
    MenuAddButton(&gScreenMenu, kFormationLeader, 322, 395, gScreenShapes, 8, "Formation Leader");
    MenuAddButton(&gScreenMenu, kExit, 454, 395, gScreenShapes, 8, "Exit");
    // Made active only after every entry and button has been added.
    MenuSetActive(&gScreenMenu);
    RefreshScreen();
}

// Gives the ids of the menu their help texts. It runs on each pass of the editor loop before the
// menu is polled, so an id added to the menu needs its text here.
void SetHelpLines() {
    SetHelpText(kName, "Type in New Unit Name\n");
    for (int k = 0; k < 4; ++k)
        SetHelpText(int16_t(kWeapon1 + k), "Change Weapon #%d\n", k + 1);
    SetHelpText(kSpeed, "Change the Unit's Speed\n");
    SetHelpText(kSize, "Change the Unit's Size (1-6)\n");
    SetHelpText(kRadio, "Set to 1 if Unit has a Radio\n");
    SetHelpText(kFireControl, "Set the Fire Control Rating for the Main Gun");
    SetHelpText(kMen, "Change the Number of Men in the Unit\n");
    for (int a = 0; a < 7; ++a)
        SetHelpText(int16_t(kArmourFirst + a), "%s", kArmour[a].help);
    SetHelpText(kExperience, "Change the Unit Experience\n");
    SetHelpText(kMorale, "Change the Unit Morale\n");
    SetHelpText(kCost, "Change the Unit Value\n");
    SetHelpText(kMisc, "Edit Misc Data items");
    SetHelpText(kClone, "Update all examples of this unit to these values");
    SetHelpText(kUnitLeader, "Edit Unit Leader Data\n");
    SetHelpText(kFormationLeader, "Edit Formation Leader Data\n");
    SetHelpText(kExit, "Exit and Return to the Map\n");
}

// Clears only the weapon index and the active flag; ammunition, nation and entry number stay in
// the record.
void EmptySlot(UnitRecord& u, int k) {
    u.weapon[k] = -1;
    u.weaponActive[k] = 0;
}

// Asks for a weapon ID until it gets a usable one, a request to empty the slot, or Escape. Only
// then does it register the weapon, fill the slot and ask for the ammunition.
void EditWeapon(const Visit& v, int k) {
    UnitRecord& u = gUnit[v.unit];
    const int16_t nation = gScenario.nation[v.side];
    // Without a loaded OOB file the list is skipped, but the ID prompt still appears.
    const bool loaded = LoadOobFile(nation) != nullptr;
    int16_t listCode = 1;
    int32_t entry = 0;
    for (;;) {
        if (loaded) WeaponPicker(u.unitClass, listCode);
        char prompt[32];
        std::snprintf(prompt, sizeof prompt, "Weapon %d ID : ", k + 1);
        if (!AskValue(prompt, 0, true, entry)) return; // Escape keeps the slot as it was
        // -1 to -3 turn the list instead of choosing a weapon: -2 becomes list code 2, and the
        // next pass draws the weapons from slot 100.
        if (entry >= -3 && entry <= -1) {
            listCode = int16_t(-entry);
            continue;
        }
        // Reached by 0 and by -4 or lower, since -1 to -3 have been dealt with above; all of them
        // empty the slot.
        if (entry <= 0) {
            EmptySlot(u, k);
            u.keepLoadout = 1;
            return;
        }
        if (entry > kLastOobWeapon) {
            HelpLineNotice("Weapon ID must be 1 to 249");
            continue;
        }
        break;
    }
    // The typed number counts within the nation's file, while the unit's slot needs an index into
    // gWeaponTable. A negative result means no index was given, and the slot is emptied rather
    // than left on the old weapon.
    const int16_t w = RegisterWeapon(nation, int16_t(entry));
    if (w < 0) {
        EmptySlot(u, k);
        u.keepLoadout = 1;
        HelpLineNotice("The weapon table is full - the slot stays empty");
        return;
    }
    u.weapon[k] = w;
    // The nation and entry number keep the weapon's origin beside the table index.
    u.weaponNation[k] = uint8_t(nation);
    u.weaponEntry[k] = uint8_t(entry);
    u.weaponActive[k] = 1;
    char prompt[40];
    std::snprintf(prompt, sizeof prompt, "Weapon %d HE Ammo : ", k + 1);
    // The prefill is the count the slot held before the weapon changed. Escape here keeps that
    // count and goes on to the next prompt; the new weapon stays.
    AskByte(prompt, u.ammo[k][kAmmoHE]);
    std::snprintf(prompt, sizeof prompt, "Weapon %d AP Ammo : ", k + 1);
    AskByte(prompt, u.ammo[k][kAmmoAP]);
    // Smoke is held once for the unit, and sabot and HEAT rounds are edited only in slot 0, which
    // is also where DrawPage reads them.
    if (k == 0) {
        AskLowByte("Smoke Ammo : ", u.smokeAmmo);
        AskByte("Smoke Discharger Shots:", u.smokeDischargers);
        AskByte("Sabot Ammo : ", u.ammo[0][kAmmoSabot]);
        AskByte("HEAT Ammo : ", u.ammo[0][kAmmoHEAT]);
    }
    u.keepLoadout = 1;
}

// Three prompts in turn for steel, HEAT and ERA. Escape at one of them moves on to the next, and
// each entry goes to both locations of a side row.
void EditArmour(UnitRecord& u, const ArmourEntry& a) {
    int32_t n = 0;
    if (AskValue(a.steel, u.armour[a.location][2], false, n)) {
        const uint8_t low = uint8_t(uint32_t(n) & 0xFF);
        // A twin of -1 must be skipped, or it would index before the armour array. For Side Hull
        // an entry of 8 sets three steel values on each of the two sides, six in all.
        for (int loc : {a.location, a.twin})
            if (loc >= 0)
                for (int s = 0; s < 3; ++s)
                    u.armour[loc][s] = low;
    }
    // A side row is prefilled from its second location, the others from their only one; the entry
    // is then written to both.
    const int heatFrom = a.twin >= 0 ? a.twin : a.location;
    if (AskValue(a.heat, u.armour[heatFrom][3], false, n)) {
        const uint8_t low = uint8_t(uint32_t(n) & 0xFF);
        for (int loc : {a.location, a.twin})
            if (loc >= 0) u.armour[loc][3] = low;
    }
    // Edited in a copy so that the cap applies before the record is written: an entry of 30
    // becomes 20 at each location of the row.
    uint8_t era = u.reactive[a.location];
    AskByte(a.era, era);
    era = std::min<uint8_t>(era, 20);
    for (int loc : {a.location, a.twin})
        if (loc >= 0) u.reactive[loc] = era;
}

void EditMiscellaneous(UnitRecord& u) {
    AskByte("EW Rating: ", u.ewValue);
    AskByte("Cost to Carry: ", u.loadWeight);
    AskByte("Carry Capacity: ", u.capacity);
    // The record holds damage in sixteen bits but the prompt works in 0 to 255. A stored 300 is
    // offered as 255, and Escape leaves the 300 in place.
    uint8_t damage = uint8_t(std::min<uint16_t>(u.damage, 255));
    int32_t n = 0;
    if (AskValue("Damage Unit this amount: ", damage, false, n)) u.damage = uint16_t(std::clamp(n, 0, 255));
    AskByte("0=Passengers are riders, else APC: ", u.transport);
    AskByte("Survivability: ", u.survivability);
    // Goes through a copy so that every entry other than 0 is stored as 1; typing 7 gives 1.
    uint8_t radio = u.radio;
    AskByte("Radio (0 or 1): ", radio);
    u.radio = radio != 0 ? 1 : 0;
}

void EditName(UnitRecord& u) {
    PromptStrip();
    char line[kMaxInputLength + 1] = {};
    std::snprintf(line, sizeof line, "%.15s", u.name);
    if (!InputLineWithPrompt(kHelpLinePane, line, "New Name : ", false, kMaxInputLength + 1, 3, 3, nullptr)) return;
    // The whole field is zeroed before the copy, so nothing of a longer old name remains. The copy
    // stops one byte short of the field, which keeps a terminator at the end.
    std::memset(u.name, 0, sizeof u.name);
    std::memcpy(u.name, line, std::min(std::strlen(line), sizeof u.name - 1));
}

void AskClone(int16_t unit) {
    PromptStrip();
    PrintAt(16, 1, "Update all unit hardware to these values Y/N? ");
    PresentFrame();
    // The question is presented before the wait so that it can be read. Any answer other than 'y'
    // leaves the other units alone.
    if (WaitAnswer() == 'y') CopyUnitToSameType(unit);
}

// Collects the unit's surroundings, checking each index before following it: unit to formation,
// formation to headquarters unit, headquarters unit to its leader. A broken step leaves the
// defaults from there on.
Visit BeginVisit(int16_t unit) {
    const UnitRecord& u = gUnit[unit];
    Visit v{unit, int16_t(gLoc[unit].owner), -1, "", 0, kNoUnit, kNoUnit};
    // The side later indexes the scenario's nations, so an owner other than 0 or 1, such as 0xFFFF
    // read as -1, gives way to the side in the unit's record.
    if (v.side < 0 || v.side > 1) v.side = u.side;
    v.place = u.formationSlot;
    v.ownLeader = u.leader;
    if (u.formation < kFormationSlots && gForm[u.formation].inUse) {
        v.formation = int16_t(u.formation);
        v.designator = FormationDesignator(v.formation);
        const uint16_t hq = gForm[u.formation].hqUnit;
        if (hq < kUnitSlots) v.formationLeader = gUnit[hq].leader;
    }
    return v;
}

} // namespace

// The image and slot are checked first because the class lookups read from them. Weapon class 10
// goes only to unit classes 10, 155 and 156, and those take nothing below class 6: a class 4
// weapon is refused to unit class 155 but may go to unit class 1. Class 15 is kept for unit class
// 210, and a warhead size of 0 rules a weapon out.
bool WeaponListable(const uint8_t* image, int slot, uint8_t unitClass) {
    if (!image || slot < 1 || slot > kLastOobWeapon) return false;
    const uint8_t weaponClass = OobByte(image, kOobWeaponClass, slot);
    if (weaponClass == 0) return false;
    const bool offMapArtillery = unitClass == 10 || unitClass == 155 || unitClass == 156;
    if (weaponClass == 10 && !offMapArtillery) return false;
    if (offMapArtillery && weaponClass < 6) return false;
    if (weaponClass == 15 && unitClass != 210) return false;
    return OobByte(image, kOobWarheadSize, slot) != 0;
}

int WeaponPicker(uint8_t unitClass, int16_t listCode) {
    gFixedPitch = 1;
    DrawGraphicsFile("BIGLCD2.SHP");
    gCurrentPane = kWholeScreenPane;
    const int start = listCode == 1 ? 1 : listCode == 2 ? 100 : 200;
    PrintAt(50, 40, "Showing up to 120 weapons starting at %d", start);
    PrintAt(50, 440, "Enter -1,-2 or -3 to change List Start, 0 for no weapon");
    int listed = 0;
    // Slots left out take no place on the screen, so the list can run on past the next start. From
    // slot 200 there are at most 50 to show.
    for (int slot = start; slot <= kLastOobWeapon && listed < 120; ++slot) {
        if (!WeaponListable(gOobImage, slot, unitClass)) continue;
        // Three columns of 40 rows, placed by the count listed so far and not by slot number. With
        // 85 already listed the next goes to x 410 and y 70 + 8 * 5 = 110.
        const int16_t x = int16_t(listed < 40 ? 70 : listed < 80 ? 240 : 410);
        const int16_t y = int16_t(70 + 8 * (listed % 40));
        PrintAt(x, y, "%3d. %.15s ", slot, OobName(gOobImage, kOobWeaponName, slot));
        ++listed;
    }
    RefreshScreen();
    return listed;
}

// Equal indices must return early, since memcpy may not be given overlapping memory; the range
// checks keep both records inside gUnit.
void CopyUnitArmour(int16_t destination, int16_t source) {
    if (destination == source || destination < 0 || source < 0 || destination >= kUnitSlots || source >= kUnitSlots)
        return;
    std::memcpy(gUnit[destination].armour, gUnit[source].armour, sizeof gUnit[destination].armour);
    std::memcpy(gUnit[destination].reactive, gUnit[source].reactive, sizeof gUnit[destination].reactive);
}

// Copies hardware, cost and name but not experience, morale, damage, leader or formation, so each
// unit keeps its own history and place. A new hardware field in the record has to be added here to
// be cloned.
void CopyUnitToSameType(int16_t source) {
    if (source < 0 || source >= kUnitSlots) return;
    const UnitRecord& s = gUnit[source];
    for (int16_t n = 0; n < gUnitCount && n < kUnitSlots; ++n) {
        UnitRecord& d = gUnit[n];
        // The source is passed over, as are free records. Side and unit type must both match; the
        // unit class need not, since it is among the values copied.
        if (n == source || !d.inUse || d.side != s.side || d.unitType != s.unitType) continue;
        d.keepLoadout = 1;
        d.swimSpeed = s.swimSpeed;
        std::memcpy(d.ammo, s.ammo, sizeof d.ammo);
        CopyUnitArmour(n, source);
        d.capacity = s.capacity;
        d.cost = s.cost;
        d.ewValue = s.ewValue;
        d.fireControl = s.fireControl;
        d.loadWeight = s.loadWeight;
        d.men = s.men;
        d.moveClass = s.moveClass;
        d.radio = s.radio;
        d.carriesBoat = s.carriesBoat;
        d.rangeFinder = s.rangeFinder;
        d.rateOfFire = s.rateOfFire;
        d.transport = s.transport;
        d.size = s.size;
        d.smokeAmmo = s.smokeAmmo;
        d.smokeDischargers = s.smokeDischargers;
        d.speed = s.speed;
        d.stabiliser = s.stabiliser;
        d.survivability = s.survivability;
        d.unitClass = s.unitClass;
        d.reserved11 = s.reserved11;
        d.vision = s.vision;
        for (int k = 0; k < 4; ++k) {
            // Only a slot that holds a usable weapon is copied as one; the others come across empty.
            const bool active = s.weaponActive[k] != 0 && s.weapon[k] >= 0;
            d.weaponActive[k] = active ? 1 : 0;
            // Copied even for a slot that comes across empty, so the origin stays on record while
            // the index is -1.
            d.weaponNation[k] = s.weaponNation[k];
            d.weaponEntry[k] = s.weaponEntry[k];
            d.reservedA7[k] = s.reservedA7[k];
            d.weapon[k] = active ? s.weapon[k] : int16_t(-1);
        }
        std::memcpy(d.name, s.name, sizeof d.name);
        // The icon is set up again after the fields have been copied, in the same order DrawPage
        // uses.
        SetUnitIconShapes(int16_t(s.side), n);
        UpdateUnitIcon(n);
    }
}

void UnitDataEditor(int16_t unit) {
    const KeptTextSettings keptText;
    // Checked before the reference into gUnit is taken and before any screen state changes.
    if (unit < 0 || unit >= kUnitSlots) return;
    UnitRecord& u = gUnit[unit];
    int32_t ox = 0, oy = 0;
    CentreLayoutPanes(ox, oy);
    StopPaletteCycle();
    // Set on opening, so it holds even if the user leaves without an edit.
    u.keepLoadout = 1;
    MenuClearActive();
    gFixedPitch = 1;
    gMapHelpInfo = 0;
    ClearHelpTexts();
    ClearMouseButtons();
    const Visit v = BeginVisit(unit);
    bool redraw = true;
    for (;;) {
        ServeMessageQueue();
        if (redraw) {
            MenuClose(&gScreenMenu);
            DrawPage(v);
            redraw = false;
        }
        SetHelpLines();
        const int id = MenuPoll(true);
        UpdateHelpLine(15, true);
        if (id == kExit || id == kEscapeId) break;
        // A chosen entry may have drawn a prompt, the weapon list or another editor over the page,
        // so the next pass rebuilds it. Passes without a choice leave the page standing.
        if (id > 0) redraw = true;
        int32_t n = 0;
        switch (id) {
        case kName:
            EditName(u);
            break;
        case kSpeed:
            AskByte("New Speed : ", u.speed);
            AskByte("New Water Speed: ", u.swimSpeed);
            break;
        case kSize:
            AskByte("New Size : ", u.size);
            break;
        case kRadio:
            AskByte("Radio 0=NO 1=YES : ", u.radio);
            break;
        case kFireControl:
            AskByte("Fire Control Rating : ", u.fireControl);
            AskByte("Range Finder Rating: ", u.rangeFinder);
            AskByte("Stabiliser Rating: ", u.stabiliser);
            AskByte("Rate of Fire: ", u.rateOfFire);
            AskByte("Vision : ", u.vision);
            break;
        case kMen:
            AskByte("Number of Men : ", u.men);
            break;
        case kExperience:
            AskByte("Unit Experience :", u.experience);
            break;
        case kMorale:
            AskByte("Unit Morale : ", u.morale);
            break;
        case kCost:
            // The low sixteen bits are taken first and then capped: 1200 gives 999, -1 becomes
            // 65535 and also gives 999, while 65540 gives 4.
            if (AskValue("Unit Cost : ", u.cost, false, n)) u.cost = std::min<uint16_t>(uint16_t(uint32_t(n)), 999);
            break;
        case kMisc:
            EditMiscellaneous(u);
            break;
        case kClone:
            AskClone(unit);
            break;
        case kUnitLeader:
            // A unit without a usable leader index opens nothing; the page is just redrawn.
            if (v.ownLeader < kLeaderSlots) LeaderEditor(int16_t(v.ownLeader));
            break;
        case kFormationLeader:
            if (v.formation >= 0 && v.formationLeader < kLeaderSlots) LeaderEditor(int16_t(v.formationLeader));
            break;
        default:
            // The two ranges do not overlap, so at most one editor runs. Id 5 edits slot 2, the
            // third weapon.
            if (id >= kWeapon1 && id <= kWeapon4) EditWeapon(v, id - kWeapon1);
            if (id >= kArmourFirst && id <= kArmourLast) EditArmour(u, kArmour[id - kArmourFirst]);
            break;
        }
        PresentFrame();
    }
    ClearMouseButtons();
    // Help info and pitch go to fixed values here, not to those found on entry.
    gMapHelpInfo = 1;
    gFixedPitch = 0;
    MenuClose(&gScreenMenu);
    MenuClearActive();
}
