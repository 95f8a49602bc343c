/*
 * Holds the edits that go beyond one field: blanking a record page, moving a record to another
 * slot, and changing or deleting all records of a nation or class. Clearing and moving work on the
 * pages and reach the tables through CommitPage, while the bulk edits write to gTables directly.
 * The three dialogs keep their state in global objects, and the windows that show them are
 * handlers set by SetBulkEditDialogs. A bulk edit sets unsavedEdits only when a record really
 * changed, and the menu commands refresh the record page afterwards, since it may show one of
 * those records.
 */
#include "tools/oobeditor/bulkedits.h"

#include <cstdio>

#include "platform/forms/messages.h"
#include "tools/oobeditor/editor.h"
#include "tools/oobeditor/formationpage.h"
#include "tools/oobeditor/names.h"
#include "tools/oobeditor/oobfile.h"
#include "tools/oobeditor/paste.h"
#include "tools/oobeditor/picklist.h"
#include "tools/oobeditor/unitpage.h"
#include "tools/oobeditor/weaponpage.h"

namespace oobeditor {

RenatDialog renatDialog;
ReclassifyDialog reclassifyDialog;
DeleteAllDialog deleteAllDialog;

namespace {

DialogHandler gRenationalise, gReclassify, gDeleteAll;

std::string Number(long v) {
    return std::to_string(v);
}

// The box's number as the dialogs read it; false, after the conversion error, when it is none.
bool ReadNumber(const EditBox& box, int min, int max, int& value) {
    try {
        value = ClampValue(min, max, box.text);
        return true;
    } catch (const ConversionError& e) {
        forms::ErrorBox(e.what(), kApplicationTitle);
        return false;
    }
}

// A name beside a number box: the name of the number the box holds as it would be read.
std::string NameOfBox(const std::string& text, int max, std::string (*name)(int)) {
    // Text that is no number gives an empty name without a message, since this runs whenever the
    // box is set. The error box is left to ReadNumber, when the user confirms.
    try {
        return name(ClampValue(0, max, text));
    } catch (const ConversionError&) {
        return std::string();
    }
}

// Gives the lookup the exact signature that NameOfBox takes as a function pointer, as does
// ClassName below.
std::string Nation(int n) {
    return NationName(n);
}
std::string ClassName(int c) {
    return UnitClassName(c);
}

// A dialog without a handler counts as cancelled, so a command that depends on the answer does
// nothing.
bool Show(const DialogHandler& handler) {
    return handler ? handler() : false;
}

void Clear(int page) {
    if (page == kWeaponsPage) ClearWeaponPage();
    if (page == kUnitsPage) ClearUnitPage();
    if (page == kFormationsPage) ClearFormationPage();
}

// Any page other than weapons and units is taken as formations, so the caller has to rule out the
// remaining pages first, as SpeedButton_MoveClick does.
bool Fill(int page) {
    if (page == kWeaponsPage) return FillXferBufferWpn();
    if (page == kUnitsPage) return FillXferBufferUnit();
    return FillXferBufferFormation();
}

void Paste(int page, const PasteOptions& options) {
    if (page == kWeaponsPage) PasteToWeapon();
    if (page == kUnitsPage) PasteToUnit(options);
    if (page == kFormationsPage) PasteToFormation(options);
}

} // namespace

void ClearUnitPage() {
    unitPage.labels[UnitNumLabel].text = NumberedCaption("Unit", currentUnit);
    // Zero is the general blank value. The name and the two icon boxes are text and are emptied
    // further down, and the class and date boxes get their own start values after this loop.
    for (int b = 0; b < kUnitBoxes; ++b)
        if (b != UnitName && b != UnitWinterIcon && b != UnitDesertIcon) SetUnitBox(b, "0");
    SetUnitBox(UnitName, "");
    SetUnitBox(UnitClass, "216");
    unitPage.labels[UnitClassLabel].text = UnitClassName(216);
    unitPage.labels[UnitMCLabel].text = MoveClassName(0);
    SetUnitBox(UnitYrAvail, "01");
    SetUnitBox(UnitYrUnavail, "01");
    SetUnitBox(UnitMonthAvail, "1");
    SetUnitBox(UnitMonthUnAvail, "12");
    // Relies on the four weapon name labels having consecutive numbers from UnitWpn1NameLbl on.
    for (int k = 0; k < 4; ++k)
        unitPage.labels[size_t(UnitWpn1NameLbl + k)].text.clear();
    SetUnitBox(UnitWinterIcon, "");
    SetUnitBox(UnitDesertIcon, "");
    // The nation's colours read the name and class boxes, which are filled after it.
    SetUnitBox(UnitNation, "0");
    unitPage.labels[UnitNationLabel].text = NationName(0);
}

void ClearWeaponPage() {
    for (EditBox& box : weaponPage.boxes)
        box.text.clear();
}

void ClearFormationPage() {
    formationPage.labels[FormNamelabel].text = NumberedCaption("Formation", currentFormation);
    for (EditBox& box : formationPage.boxes)
        box.text.clear();
    // Three runs of ten labels, one per formation slot. Each run must be numbered consecutively,
    // because the slot is added to the run's first label.
    for (int s = 0; s < 10; ++s)
        for (int l : {Formslot1Label, Form01TypeLabel, Form01DateLabel})
            formationPage.labels[size_t(l + s)].text.clear();
    formationPage.labels[TotalCount].text = "0";
}

void EraseButtonClick() {
    Clear(currentPage);
}

// Copies the record to the chosen slot and blanks the source only after the target has been
// committed, so a target that refuses the record costs nothing. It ends on the target, or back on
// the source if the move failed.
void SpeedButton_MoveClick() {
    const int page = currentPage;
    if (page != kWeaponsPage && page != kUnitsPage && page != kFormationsPage) return;
    const int s = CurrentSlot();
    const int d = Pick(page == kWeaponsPage ? kPickUnitWeapon
                       : page == kUnitsPage ? kPickUnit
                                            : kPickFormation);
    // Drops out when nothing usable was picked: slot 0 or below, the record's own slot, or one
    // past the last.
    if (d < 1 || d == s || d > LastSlot()) return;
    // The transfer buffer must be filled while the source is still the selected record;
    // SelectRecord(d) below changes the page it is read from.
    if (!Fill(page)) return;
    const char* word = page == kWeaponsPage ? "Weapon " : page == kUnitsPage ? "Unit " : "Formation ";
    SelectRecord(d);
    Paste(page, pasteOptions);
    if (!CommitPage()) {
        // The source keeps its record, and its page what was on it.
        SelectRecord(s);
        // Uses default paste options and not the user's, which could withhold fields that were on
        // the page.
        Paste(page, PasteOptions{});
        forms::ErrorBox(word + Number(s) + " was not moved: slot " + Number(d) +
                            " did not take it, and slot " + Number(s) + " keeps it.",
                        "Move");
        return;
    }
    // With fields withheld, the target has only part of the unit. Blanking the source would lose
    // the rest, so both slots stay filled.
    if (page == kUnitsPage && pasteOptions.WithholdsUnitFields()) {
        forms::ShowMessageBox("The paste options left part of unit " + Number(s) + " out of slot " +
                                  Number(d) + ", so slot " + Number(s) + " keeps the whole unit.",
                              "Move", forms::BoxIcon::Information);
    } else {
        // Going back to the source, blanking its page and committing is what deletes the old
        // record.
        SelectRecord(s);
        Clear(page);
        CommitPage();
    }
    SelectRecord(d);
}

// Starts both boxes at the given nation, so nothing changes until the user picks another. The
// caption pads the number to two digits, 7 as 07, while the boxes hold it plain.
void RenatDialog::init(int nation) {
    char number[16];
    std::snprintf(number, sizeof number, "%.2d", nation);
    currentKob = "Current Kob : " + std::string(number) + " - " + NationName(nation);
    SetFromBox(Number(nation));
    SetToBox(Number(nation));
    progress.clear();
}

void RenatDialog::SetFromBox(const std::string& text) {
    // Cut to two characters, enough for nations 0 to 99. The name is looked up from the cut text,
    // so it matches what the box holds.
    fromBox.text = text.substr(0, 2);
    fromName = NameOfBox(fromBox.text, 99, Nation);
}

void RenatDialog::SetToBox(const std::string& text) {
    toBox.text = text.substr(0, 2);
    toName = NameOfBox(toBox.text, 99, Nation);
}

void RenatDialog::PickFrom() {
    const int n = Pick(kPickNationality);
    // A negative pick leaves the box as it was; 0 is a valid nation and is accepted.
    if (n >= 0) SetFromBox(Number(n));
}

void RenatDialog::PickTo() {
    const int n = Pick(kPickNationality);
    if (n >= 0) SetToBox(Number(n));
}

void RenatDialog::BitBtn1Click() {
    progress = "Processed : 0";
    int from = 0, to = 0;
    // Both numbers are read before any record is touched, so a bad second box can't leave the job
    // half done.
    if (!ReadNumber(fromBox, 0, 99, from) || !ReadNumber(toBox, 0, 99, to)) return;
    int units = 0, formations = 0;
    // Starts at 1, so entry 0 of the table is left alone, as in the other bulk loops here.
    for (int u = 1; u < kOobUnitEntries; ++u) {
        OobUnit& unit = gTables.units[size_t(u)];
        if (unit.nation != from) continue;
        unit.nation = uint8_t(to);
        progress = "Processed : " + Number(++units) + " Units";
    }
    // Written once between the loops, so that the line names both counts even if no formation
    // matches.
    progress = "Processed : " + Number(units) + " Units, 0 Formations";
    for (int f = 1; f < kOobFormationEntries; ++f) {
        OobFormation& formation = gTables.formations[size_t(f)];
        if (formation.nation != from) continue;
        formation.nation = uint8_t(to);
        progress = "Processed : " + Number(units) + " Units, " + Number(++formations) + " Formations";
    }
    // With equal numbers the matches are still counted and reported, but no record has changed, so
    // the file is not marked as edited.
    if (from != to && units + formations > 0) unsavedEdits = true;
    mainWindow.status = progress;
}

// Runs before each showing, so choices from an earlier use don't carry over.
void ReclassifyDialog::FormShow() {
    fromBox.text = toBox.text = "0";
    fromName = toName = "Fort";
    status.clear();
}

void ReclassifyDialog::SetFromBox(const std::string& text) {
    // Three characters are enough for classes 0 to 255.
    fromBox.text = text.substr(0, 3);
    fromName = NameOfBox(fromBox.text, 255, ClassName);
}

void ReclassifyDialog::SetToBox(const std::string& text) {
    toBox.text = text.substr(0, 3);
    toName = NameOfBox(toBox.text, 255, ClassName);
}

void ReclassifyDialog::PickFrom() {
    const int n = Pick(kPickUnitClass);
    if (n >= 0) SetFromBox(Number(n));
}

void ReclassifyDialog::PickTo() {
    const int n = Pick(kPickUnitClass);
    if (n >= 0) SetToBox(Number(n));
}

// Works like the change of nation, but on units alone and with the count shown in the dialog only.
// A unit matches on its class, whatever its nation.
void ReclassifyDialog::BitBtn1Click() {
    status = "Reclassified : 0";
    int from = 0, to = 0;
    if (!ReadNumber(fromBox, 0, 255, from) || !ReadNumber(toBox, 0, 255, to)) return;
    int n = 0;
    for (int u = 1; u < kOobUnitEntries; ++u) {
        OobUnit& unit = gTables.units[size_t(u)];
        if (unit.unitClass != from) continue;
        unit.unitClass = uint8_t(to);
        status = "Reclassified : " + Number(++n) + " Units";
    }
    if (from != to && n > 0) unsavedEdits = true;
}

void DeleteAllDialog::FormCreate() {
    SetNationBox("0");
    deleteUnits = deleteFormations = true;
    nation = 0;
}

void DeleteAllDialog::SetNationBox(const std::string& text) {
    nationBox.text = text.substr(0, 2);
    nationName = NameOfBox(nationBox.text, 99, Nation);
}

void DeleteAllDialog::PickNation() {
    const int n = Pick(kPickNationality);
    if (n >= 0) SetNationBox(Number(n));
}

// The nation field is set only after the number has been read and the user has confirmed. On false
// it keeps its former value, and the text in the box has no effect.
bool DeleteAllDialog::BitBtn1Click() {
    int n = 0;
    if (!ReadNumber(nationBox, 0, 99, n)) return false;
    if (!forms::ConfirmYesNo("Really delete these items?", "Confirm Delete")) return false;
    nation = n;
    return true;
}

void SetBulkEditDialogs(DialogHandler renationalise, DialogHandler reclassify, DialogHandler deleteAll) {
    gRenationalise = std::move(renationalise);
    gReclassify = std::move(reclassify);
    gDeleteAll = std::move(deleteAll);
}

void Renationalise1Click() {
    if (!fileLoaded) {
        forms::ShowMessageBox("Please load a file first!!", kApplicationTitle);
        return;
    }
    // The dialog's state is set up before the handler shows it, starting from the nation of the
    // loaded file.
    renatDialog.init(loadedNation);
    Show(gRenationalise);
    // Runs however the dialog was closed, because its button changes the tables while the dialog
    // is open.
    RefreshRecordPage();
}

void Reclassify1Click() {
    if (!fileLoaded) return;
    reclassifyDialog.FormShow();
    Show(gReclassify);
    RefreshRecordPage();
}

// Replaces each unit of the nation with a blank one but keeps its two carried bytes.
void DeleteUnitsOfNation(int nation) {
    for (int u = 1; u < kOobUnitEntries; ++u) {
        OobUnit& unit = gTables.units[size_t(u)];
        if (unit.nation != nation) continue;
        OobUnit blank;
        blank.carriedByte1 = unit.carriedByte1;
        blank.carriedByte2 = unit.carriedByte2;
        // The comparison comes before the overwrite, so a unit that is already blank doesn't mark
        // the file as edited.
        if (!(unit == blank)) unsavedEdits = true;
        unit = blank;
    }
}

// The whole record goes back to its default values; unlike a unit, a formation keeps nothing.
void DeleteFormationsOfNation(int nation) {
    for (int f = 1; f < kOobFormationEntries; ++f) {
        OobFormation& formation = gTables.formations[size_t(f)];
        if (formation.nation != nation) continue;
        if (!(formation == OobFormation{})) unsavedEdits = true;
        formation = OobFormation{};
    }
}

// Deletes only when the handler returns true, then reads the choices from deleteAllDialog. Units
// and formations are separate choices, and either may be left out.
void DeleteAllMarked1Click() {
    if (!Show(gDeleteAll)) return;
    if (deleteAllDialog.deleteUnits) DeleteUnitsOfNation(deleteAllDialog.nation);
    if (deleteAllDialog.deleteFormations) DeleteFormationsOfNation(deleteAllDialog.nation);
    RefreshRecordPage();
}

} // namespace oobeditor
