/*
 * Moves units, weapons and formations between the page boxes, a bank of paste slots for each kind
 * and the tables of the loaded file. A copy reads the current page's boxes into the kind's
 * transfer buffer, and the paster then stores that buffer in the chosen slot. A paste loads a slot
 * into the buffer and writes the buffer to the boxes. The whole-bank actions bypass the buffer and
 * run directly between bank and tables. Banks, buffers, options and the dialog are shared globals,
 * so Setup has to run before each showing to give the dialog its direction and kind.
 */
#include "tools/oobeditor/paste.h"

#include <algorithm>
#include <cstdio>

#include "platform/forms/messages.h"
#include "tools/oobeditor/editor.h"
#include "tools/oobeditor/formationpage.h"
#include "tools/oobeditor/names.h"
#include "tools/oobeditor/pagemodel.h"
#include "tools/oobeditor/unitpage.h"
#include "tools/oobeditor/weaponpage.h"

namespace oobeditor {

PasteBank<OobUnit> UnitPasteBuffer;
PasteBank<OobWeapon> WeaponPasteBuffer;
PasteBank<OobFormation> FormationPasteBuffer;
TransferBuffer<OobUnit> unitTransfer;
TransferBuffer<OobWeapon> weaponTransfer;
TransferBuffer<OobFormation> formationTransfer;
PasteOptions pasteOptions;
PasterDialog paster;

namespace {

// Shows the paster and reports how it was closed. While no handler is set, ShowPaster answers
// Cancel, so the buttons work without a window.
PasterHandler gPasterHandler;

// Clears only the marks and leaves the entries in place; the list and LoadSlot go by used, not by
// what the entry contains.
template <class Entry> void ClearBank(PasteBank<Entry>& bank) {
    for (PasteSlot<Entry>& slot : bank) {
        slot.used = false;
        slot.sourceNation = kNoSourceNation;
    }
}

// The -1 stands for a page without records to copy, and both button handlers return on it before
// touching a buffer.
int KindOfPage(int page) {
    switch (page) {
    case kWeaponsPage:
        return kWeaponKind;
    case kUnitsPage:
        return kUnitKind;
    case kFormationsPage:
        return kFormationKind;
    default:
        return -1;
    }
}

// The table's last slot for a kind: all of a bank but for weapons, whose tables end at 249.
int LastEntry(int kind) {
    return kind == kWeaponKind ? kOobWeaponEntries - 1 : kOobUnitEntries - 1;
}

const char* KindWord(int kind) {
    return kind == kWeaponKind ? "weapon" : kind == kUnitKind ? "unit" : "formation";
}

std::string Number(long v) {
    return std::to_string(v);
}

int UnitBoxValue(int box, int min, int max) {
    return ClampValue(min, max, unitPage.boxes[size_t(box)].text);
}

std::string SlotName(int kind, int slot) {
    switch (kind) {
    case kWeaponKind:
        return WeaponPasteBuffer[size_t(slot)].entry.name;
    case kUnitKind:
        return UnitPasteBuffer[size_t(slot)].entry.name;
    default:
        return FormationPasteBuffer[size_t(slot)].entry.name;
    }
}

template <class Entry> void SlotState(const PasteBank<Entry>& bank, int slot, bool& used, int32_t& nation) {
    used = bank[size_t(slot)].used;
    nation = bank[size_t(slot)].sourceNation;
}

template <class Entry> bool AnyUsed(const PasteBank<Entry>& bank, int last) {
    for (int i = 1; i <= last; ++i)
        if (bank[size_t(i)].used) return true;
    return false;
}

template <class Entry, size_t N>
void CopyTableToBank(PasteBank<Entry>& bank, const std::array<Entry, N>& table, int last) {
    for (int i = 1; i <= last; ++i)
        bank[size_t(i)].used = false;
    for (int i = 1; i <= last; ++i) {
        PasteSlot<Entry>& slot = bank[size_t(i)];
        slot.entry = table[size_t(i)];
        slot.sourceNation = loadedNation;
        // A record with an empty name is still copied but counts as unused. If record 12 is blank,
        // slot 12 is listed as unused, yet it keeps its place, so a later paste of the whole bank
        // puts every record back under its own number.
        slot.used = !slot.entry.name.empty();
    }
}

// Copies by position without looking at used, so blank slots overwrite their records too. Record 0
// is left alone, and last must lie inside both the bank and the table.
template <class Entry, size_t N>
void PasteBankToTable(const PasteBank<Entry>& bank, std::array<Entry, N>& table, int last) {
    for (int i = 1; i <= last; ++i)
        table[size_t(i)] = bank[size_t(i)].entry;
}

// Replaces whatever the slot held. Setting used is what makes the record show in the list and lets
// LoadSlot take it.
template <class Entry> void StoreSlot(PasteBank<Entry>& bank, int slot, const TransferBuffer<Entry>& buffer) {
    bank[size_t(slot)].entry = buffer.entry;
    bank[size_t(slot)].sourceNation = buffer.sourceNation;
    bank[size_t(slot)].used = true;
}

template <class Entry> void LoadSlot(const PasteBank<Entry>& bank, int slot, TransferBuffer<Entry>& buffer) {
    // An unused slot leaves the buffer as it was. The source nation is not taken along, since the
    // paste functions read only the entry.
    if (bank[size_t(slot)].used) buffer.entry = bank[size_t(slot)].entry;
}

std::string MemberName(int v) {
    // Values from 1000 up refer to formations and lower ones to units: 1012 is formation 12, while
    // 12 is unit 12. Zero, 1000 itself and numbers beyond the table give an empty name. The names
    // come from the loaded file, so a formation brought from another nation shows whichever
    // records have those numbers here.
    if (v >= 1000) {
        const int f = v - 1000;
        return f >= 1 && f < kOobFormationEntries ? gTables.formations[size_t(f)].name : std::string();
    }
    return v >= 1 && v < kOobUnitEntries ? gTables.units[size_t(v)].name : std::string();
}

} // namespace

// The order matters: the reset puts default values in every slot, and ClearBank then writes
// kNoSourceNation over them. The other way round, the reset would undo the marks.
void InitPasteBuffers() {
    UnitPasteBuffer = {};
    WeaponPasteBuffer = {};
    FormationPasteBuffer = {};
    ClearBank(UnitPasteBuffer);
    ClearBank(WeaponPasteBuffer);
    ClearBank(FormationPasteBuffer);
    unitTransfer = {};
    weaponTransfer = {};
    formationTransfer = {};
}

// Works on a copy of the transfer entry and stores it only after every box has been read, so a
// ConversionError halfway leaves the buffer as it was. Because the copy starts from the previous
// entry, a field that is not assigned below keeps its old value.
bool FillXferBufferUnit() {
    OobUnit u = unitTransfer.entry;
    // The value is limited twice, first to the box's range and then to what the field can hold. A
    // nation of 300 passes the bound of 999 and is then held at 255, where a bare cast would wrap
    // it to 44. In the same way word turns an icon of 70000 into 65535, not 4464.
    auto byte = [](int box, int max = 255) { return uint8_t(std::min(UnitBoxValue(box, 0, max), 255)); };
    auto word = [](int box, int max) { return uint16_t(std::min(UnitBoxValue(box, 0, max), 65535)); };
    try {
        u.name = TrimName(unitPage.boxes[UnitName].text);
        u.nation = byte(UnitNation, 999);
        u.cost = word(UnitCost, 999);
        u.firstYear = byte(UnitYrAvail, 120);
        u.lastYear = byte(UnitYrUnavail, 120);
        u.firstMonth = byte(UnitMonthAvail, 12);
        u.lastMonth = byte(UnitMonthUnAvail, 12);
        u.icon = word(UnitIcon, 99999);
        u.winterIcon = word(UnitWinterIcon, 99999);
        u.desertIcon = word(UnitDesertIcon, 99999);
        u.picture = word(UnitLBM, 99999);
        u.unitClass = byte(UnitClass);
        u.moveClass = byte(UnitMC);
        u.crew = byte(UnitCrew);
        u.size = byte(UnitSize);
        u.liftCapacity = byte(UnitCarry);
        u.loadCost = byte(UnitWeight);
        u.speed = byte(UnitSpeed);
        u.swimSpeed = byte(UnitSwim);
        u.ew = byte(UnitEW);
        u.radio = byte(UnitRadio);
        u.vision = byte(UnitVision);
        u.fireControl = byte(UnitFC);
        u.rateOfFire = byte(UnitROF);
        u.rangeFinder = byte(UnitRF);
        u.smokeDischargers = byte(UnitSD);
        u.stabiliser = byte(UnitStabiliser);
        u.survivability = byte(UnitSurvive);
        u.sabotRounds = byte(UnitSabotAmmo);
        u.heatRounds = byte(UnitHEATAmmo);
        // The loops reach each box by adding an offset to the first one, so the box numbers within
        // each group must stay consecutive and in the order of the entry's arrays.
        for (int k = 0; k < 4; ++k) {
            u.weapon[size_t(k)] = byte(UnitWpn1 + k, 249);
            u.heRounds[size_t(k)] = byte(UnitWpn1HE + k);
            u.apRounds[size_t(k)] = byte(UnitWpn1AP + k);
            u.weaponSound[size_t(k)] = byte(UnitWPNSound1 + k);
        }
        for (int f = 0; f < 7; ++f) {
            u.steelArmour[size_t(f)] = byte(UnitSteelHF + f);
            u.heatArmour[size_t(f)] = byte(UnitHEATHF + f);
            u.eraArmour[size_t(f)] = byte(UnitERAHF + f);
        }
        u.unitSound = byte(UnitSoundByte);
    } catch (const ConversionError& e) {
        forms::ErrorBox(e.what(), kApplicationTitle);
        return false;
    }
    unitTransfer.entry = u;
    unitTransfer.sourceNation = loadedNation;
    return true;
}

bool FillXferBufferWpn() {
    OobWeapon w = weaponTransfer.entry;
    // The boxes are read into the copy, so a failed read leaves weaponTransfer unchanged.
    if (!ReadWeaponBoxes(w)) return false;
    weaponTransfer.entry = w;
    weaponTransfer.sourceNation = loadedNation;
    return true;
}

// Follows the same copy-then-store pattern as the unit version. The ranges passed here already fit
// their fields, for instance -25 to 25 in an int8_t, so no second limit is needed before the
// casts. Months start at 1 here, while units accept 0.
bool FillXferBufferFormation() {
    OobFormation f = formationTransfer.entry;
    auto value = [](int box, int min, int max) {
        return ClampValue(min, max, formationPage.boxes[size_t(box)].text);
    };
    try {
        f.name = TrimName(formationPage.boxes[FormName].text);
        f.nation = uint8_t(value(FormNation, 0, 255));
        f.buyPage = uint8_t(value(FormPage, 0, 255));
        f.formationType = uint8_t(value(FormType, 0, 255));
        f.fromYear = uint8_t(value(FormAvail, 0, 120));
        f.untilYear = uint8_t(value(FormUntil, 0, 120));
        f.fromMonth = uint8_t(value(FormMonthAvail, 1, 12));
        f.untilMonth = uint8_t(value(FormMonthUnAvail, 1, 12));
        f.experienceModifier = int8_t(value(FormExpMod, -25, 25));
        f.moraleModifier = int8_t(value(FormMoraleMod, -25, 25));
        // The limit of 1999 leaves room for both kinds of member, plain unit numbers and formation
        // numbers raised by 1000, as MemberName reads them.
        for (int s = 0; s < 10; ++s)
            f.member[size_t(s)] = uint16_t(value(FormSlot1 + s, 0, 1999));
    } catch (const ConversionError& e) {
        forms::ErrorBox(e.what(), kApplicationTitle);
        return false;
    }
    formationTransfer.entry = f;
    formationTransfer.sourceNation = loadedNation;
    return true;
}

// Each keep option skips a group of boxes, which then go on showing what the page had. With
// armourOnly set the other options no longer matter, and just the three sets of seven armour boxes
// are written.
void PasteToUnit(const PasteOptions& o) {
    const OobUnit& u = unitTransfer.entry;
    auto put = [](int box, long v) { SetUnitBox(box, Number(v)); };
    if (!o.armourOnly) {
        // The caption shows the record being pasted over, not the slot the data came from.
        unitPage.labels[UnitNumLabel].text = NumberedCaption("Unit", currentUnit);
        SetUnitBox(UnitName, u.name);
        // With asTargetNation a unit copied from nation 5 becomes nation 12 when file 12 is
        // loaded; otherwise it keeps the 5.
        const int nation = o.asTargetNation ? int(loadedNation) : int(u.nation);
        put(UnitNation, nation);
        unitPage.labels[UnitNationLabel].text = NationName(nation);
        if (!o.keepDates) {
            put(UnitYrAvail, u.firstYear);
            put(UnitYrUnavail, u.lastYear);
            put(UnitMonthAvail, u.firstMonth);
            put(UnitMonthUnAvail, u.lastMonth);
        }
        if (!o.keepUnitClass) {
            put(UnitClass, u.unitClass);
            unitPage.labels[UnitClassLabel].text = UnitClassName(u.unitClass);
        }
        put(UnitMC, u.moveClass);
        unitPage.labels[UnitMCLabel].text = MoveClassName(u.moveClass);
        put(UnitCost, u.cost);
        put(UnitCrew, u.crew);
        put(UnitSize, u.size);
        put(UnitCarry, u.liftCapacity);
        put(UnitWeight, u.loadCost);
        put(UnitLBM, u.picture);
        put(UnitSpeed, u.speed);
        put(UnitSwim, u.swimSpeed);
        put(UnitEW, u.ew);
        put(UnitRadio, u.radio);
        put(UnitVision, u.vision);
        if (!o.keepIcons) {
            put(UnitIcon, u.icon);
            put(UnitWinterIcon, u.winterIcon);
            put(UnitDesertIcon, u.desertIcon);
        }
        put(UnitFC, u.fireControl);
        put(UnitROF, u.rateOfFire);
        put(UnitRF, u.rangeFinder);
        put(UnitSD, u.smokeDischargers);
        put(UnitStabiliser, u.stabiliser);
        put(UnitSurvive, u.survivability);
        if (!o.keepWeapons) {
            put(UnitSabotAmmo, u.sabotRounds);
            put(UnitHEATAmmo, u.heatRounds);
            for (int k = 0; k < 4; ++k) {
                put(UnitWpn1 + k, u.weapon[size_t(k)]);
                unitPage.labels[size_t(UnitWpn1NameLbl + k)].text = WeaponNameOf(u.weapon[size_t(k)]);
                put(UnitWpn1HE + k, u.heRounds[size_t(k)]);
                put(UnitWpn1AP + k, u.apRounds[size_t(k)]);
            }
        }
    }
    for (int f = 0; f < 7; ++f)
        put(UnitSteelHF + f, u.steelArmour[size_t(f)]);
    for (int f = 0; f < 7; ++f)
        put(UnitHEATHF + f, u.heatArmour[size_t(f)]);
    for (int f = 0; f < 7; ++f)
        put(UnitERAHF + f, u.eraArmour[size_t(f)]);
    // Sounds belong with the weapons: keepWeapons leaves the unit sound and the four weapon sounds
    // as they are, and so does armourOnly.
    if (!o.armourOnly && !o.keepWeapons) {
        put(UnitSoundByte, u.unitSound);
        for (int k = 0; k < 4; ++k)
            put(UnitWPNSound1 + k, u.weaponSound[size_t(k)]);
    }
}

// Takes no options, unlike the unit and formation versions, so the page's own nation or dates play
// no part here.
void PasteToWeapon() {
    const OobWeapon& w = weaponTransfer.entry;
    weaponPage.labels[WeaponNumberLabel].text = NumberedCaption("Weapon", currentWeapon);
    auto put = [](int box, int v) { SetWeaponBox(box, Number(v)); };
    SetWeaponBox(WeaponName, w.name);
    put(WeaponClass, w.weaponClass);
    // The obsolete size box takes no typing, but a paste fills it.
    weaponPage.boxes[WeaponSize].text = Number(w.weaponSize);
    put(WarheadSize, w.warheadSize);
    put(WeaponHEPen, w.hePenetration);
    put(WeaponHEKill, w.heKill);
    put(WeaponAPPen, w.apPenetration);
    put(WeaponAPKill, w.apKill);
    put(WeaponSabotPen, w.sabotPenetration);
    put(WeaponSabotRange, w.sabotRange);
    put(WeaponHEATPen, w.heatPenetration);
    put(WeaponRange, w.range);
    put(WeaponAccuracy, w.accuracy);
    weaponPage.labels[WeaponClassLabel].text = WeaponClassName(w.weaponClass);
}

// Of the options only asTargetNation has an effect on a formation, which matches the reset in
// PasterDialog::Setup.
void PasteToFormation(const PasteOptions& o) {
    const OobFormation& f = formationTransfer.entry;
    auto put = [](int box, int v) { SetFormationBox(box, Number(v)); };
    formationPage.labels[FormNamelabel].text = NumberedCaption("Formation", currentFormation);
    SetFormationBox(FormName, TrimName(f.name));
    const int nation = o.asTargetNation ? int(loadedNation) : int(f.nation);
    put(FormNation, nation);
    formationPage.labels[FormNationLabel].text = NationName(nation);
    put(FormAvail, f.fromYear);
    put(FormUntil, f.untilYear);
    put(FormPage, f.buyPage);
    formationPage.labels[FormCatLabel].text = BuyPageName(f.buyPage);
    put(FormType, f.formationType);
    formationPage.labels[FormTypeLabel].text = FormationTypeName(f.formationType);
    for (int s = 0; s < 10; ++s) {
        put(FormSlot1 + s, f.member[size_t(s)]);
        formationPage.labels[size_t(Formslot1Label + s)].text = MemberName(f.member[size_t(s)]);
    }
    put(FormMonthAvail, f.fromMonth);
    put(FormMonthUnAvail, f.untilMonth);
    put(FormExpMod, f.experienceModifier);
    put(FormMoraleMod, f.moraleModifier);
}

// Builds one list line from slot number, name, source nation and nation name. Slot 7 filled from
// nation 5 starts with 007: and shows [05] after the name; when unused it shows *Unused*, [..] and
// dots, whatever entry is still stored there.
std::string PasteListLine(int kind, int slot) {
    bool used = false;
    int32_t nation = kNoSourceNation;
    if (kind == kWeaponKind)
        SlotState(WeaponPasteBuffer, slot, used, nation);
    else if (kind == kUnitKind)
        SlotState(UnitPasteBuffer, slot, used, nation);
    else
        SlotState(FormationPasteBuffer, slot, used, nation);
    char number[16];
    std::snprintf(number, sizeof number, "%.3d", slot);
    std::string name = used ? SlotName(kind, slot) : std::string("*Unused*");
    // Short names are padded to 16 characters to line up the nation column; longer ones are kept
    // whole and push it to the right.
    if (name.size() < 16) name.resize(16, ' ');
    std::string line = std::string(number) + ": " + name;
    if (used) {
        char source[32];
        std::snprintf(source, sizeof source, " [%.2d] ", int(nation));
        line += source;
    } else {
        line += " [..] ";
    }
    return line + " " + (used ? NationName(nation) : std::string("..."));
}

// Sets the direction and kind that the dialog's buttons act on, then rebuilds the list, so slots
// changed since the last showing appear correctly.
void PasterDialog::Setup(int pasteMode, int pasteKind) {
    mode = pasteMode;
    kind = pasteKind;
    // Resets the options that apply only to units and carries asTargetNation over. This happens
    // for a copy as well as a paste, and since pasteOptions is shared, the reset values remain in
    // force after the dialog closes.
    if (kind == kFormationKind) {
        const bool asTarget = pasteOptions.asTargetNation;
        pasteOptions = PasteOptions{};
        pasteOptions.asTargetNation = asTarget;
    }
    RefreshList();
}

void PasterDialog::RefreshList() {
    lines.clear();
    for (int s = 1; s <= kPasteSlots; ++s)
        lines.push_back(PasteListLine(kind, s));
    selected = 0;
    status = std::string("Select ") +
             (kind == kWeaponKind ? "weapon buffer "
              : kind == kUnitKind ? "unit buffer"
                                  : "formation buffer ") +
             (mode == kPasteMode ? " to PASTE from" : " to COPY to");
}

void PasterDialog::OKBtnClick() {
    if (selected < 0 || selected >= kPasteSlots) return;
    const int s = selected + 1;
    if (mode == kCopyMode) {
        if (kind == kWeaponKind)
            StoreSlot(WeaponPasteBuffer, s, weaponTransfer);
        else if (kind == kUnitKind)
            StoreSlot(UnitPasteBuffer, s, unitTransfer);
        else
            StoreSlot(FormationPasteBuffer, s, formationTransfer);
    } else if (kind == kWeaponKind) {
        LoadSlot(WeaponPasteBuffer, s, weaponTransfer);
    } else if (kind == kUnitKind) {
        LoadSlot(UnitPasteBuffer, s, unitTransfer);
    } else {
        LoadSlot(FormationPasteBuffer, s, formationTransfer);
    }
}

// Returns true once the bank or the table has been written, and false when the bank is empty or
// the user declines, in which case nothing has changed.
bool PasterDialog::CopyAllBtnClick() {
    const int n = LastEntry(kind);
    if (mode == kCopyMode) {
        if (kind == kWeaponKind)
            CopyTableToBank(WeaponPasteBuffer, gTables.weapons, n);
        else if (kind == kUnitKind)
            CopyTableToBank(UnitPasteBuffer, gTables.units, n);
        else
            CopyTableToBank(FormationPasteBuffer, gTables.formations, n);
        return true;
    }
    // Pasting the bank overwrites the whole table of the kind: never from an empty bank, and only
    // when the user says so.
    const bool any = kind == kWeaponKind ? AnyUsed(WeaponPasteBuffer, n)
                     : kind == kUnitKind ? AnyUsed(UnitPasteBuffer, n)
                                         : AnyUsed(FormationPasteBuffer, n);
    const std::string word = KindWord(kind);
    if (!any) {
        forms::ErrorBox("The " + word + " paste buffer is empty: there is nothing to paste.", "Paste All");
        return false;
    }
    if (!forms::ConfirmYesNo("Paste all " + Number(n) + " " + word + " slots of the paste buffer over the " +
                                 word + "s of " + NationFileName(loadedNation) + "?\r\n\r\nEvery " + word +
                                 " of the file is overwritten.",
                             "Paste All?"))
        return false;
    if (kind == kWeaponKind)
        PasteBankToTable(WeaponPasteBuffer, gTables.weapons, n);
    else if (kind == kUnitKind)
        PasteBankToTable(UnitPasteBuffer, gTables.units, n);
    else
        PasteBankToTable(FormationPasteBuffer, gTables.formations, n);
    // Only this direction alters the loaded file's tables; copying them into the bank returns
    // earlier and leaves the flag alone.
    unsavedEdits = true;
    return true;
}

// Clears the banks of all three kinds, whichever one the dialog is showing. The transfer buffers
// keep their records.
void PasterDialog::BitBtnclrPasteClick() {
    if (!forms::ConfirmYesNo("Clear all Paste Buffers?", "Clear All?")) return;
    ClearBank(UnitPasteBuffer);
    ClearBank(WeaponPasteBuffer);
    ClearBank(FormationPasteBuffer);
}

// Hands back the handler it replaces, so a caller can install its own for a while and then restore
// the earlier one.
PasterHandler SetPasterHandler(PasterHandler handler) {
    PasterHandler previous = std::move(gPasterHandler);
    gPasterHandler = std::move(handler);
    return previous;
}

namespace {

PasterResult ShowPaster() {
    return gPasterHandler ? gPasterHandler(paster) : PasterResult::Cancel;
}

} // namespace

// The buffer has to be filled before the dialog opens, because OKBtnClick stores from it. A failed
// read stops here, before any slot can be overwritten. The dialog's result is not needed, as its
// own buttons do the storing.
void CopyButtonClick() {
    const int kind = KindOfPage(currentPage);
    if (kind < 0) return;
    const bool filled = kind == kWeaponKind ? FillXferBufferWpn()
                        : kind == kUnitKind ? FillXferBufferUnit()
                                            : FillXferBufferFormation();
    if (!filled) return;
    paster.Setup(kCopyMode, kind);
    ShowPaster();
}

void PasteButtonClick() {
    const int kind = KindOfPage(currentPage);
    if (kind < 0) return;
    paster.Setup(kPasteMode, kind);
    // On Ok the chosen slot has gone through the transfer buffer and only the boxes remain to be
    // written. On All the table itself was replaced, so the page is refreshed instead.
    switch (ShowPaster()) {
    case PasterResult::Ok:
        if (kind == kWeaponKind)
            PasteToWeapon();
        else if (kind == kUnitKind)
            PasteToUnit();
        else
            PasteToFormation();
        return;
    case PasterResult::All:
        RefreshRecordPage();
        return;
    default:
        return;
    }
}

} // namespace oobeditor
