// Commands that change many fields or records of the loaded nation at once: clearing the page,
// moving a record to another slot, renumbering a nation ("renationalise"), changing one unit class
// into another ("reclassify") and deleting every unit and formation of a nation. They change the
// tables only; a save writes them. Their dialogs are held here without a window, as the pages are.
#pragma once

#include <functional>
#include <string>

#include "tools/oobeditor/pagemodel.h"

namespace oobeditor {

// The blank records Erase puts on a page; a commit stores them.
void ClearUnitPage();
void ClearWeaponPage();
void ClearFormationPage();
void EraseButtonClick();

// Moves the record of the current page to a slot picked from the kind's pick list. The destination
// is committed first; the source is cleared only when the destination took the whole record (its
// checks passed and no paste option left a part of it out), so nothing moved is ever lost.
void SpeedButton_MoveClick();

// The renationalise dialog: every unit and formation of one nation given another.
struct RenatDialog {
    std::string currentKob; // "Current Kob : 04 - Israel"
    EditBox fromBox, toBox; // "Change any", "To": two characters each
    std::string fromName, toName;
    std::string progress; // "Processed : ..."

    void init(int nation);
    void SetFromBox(const std::string& text);
    void SetToBox(const std::string& text);
    void PickFrom(); // the "..." buttons
    void PickTo();
    void BitBtn1Click(); // "Renumber"; the dialog stays open
};
extern RenatDialog renatDialog;

// The reclassify dialog: every unit of one class given another.
struct ReclassifyDialog {
    EditBox fromBox, toBox;
    std::string fromName, toName;
    std::string status; // "Reclassified : ..."

    void FormShow();
    void SetFromBox(const std::string& text);
    void SetToBox(const std::string& text);
    void PickFrom();
    void PickTo();
    void BitBtn1Click(); // "Reclassify"; the dialog stays open
};
extern ReclassifyDialog reclassifyDialog;

// The delete dialog: every unit and/or formation of the nation in its box. It keeps its nation and
// check boxes between uses.
struct DeleteAllDialog {
    EditBox nationBox; // "Delete any": two characters
    std::string nationName;
    bool deleteUnits = true, deleteFormations = true;
    int nation = 0; // the nation Delete took from the box

    void FormCreate();
    void SetNationBox(const std::string& text);
    void PickNation(); // the "..." button
    // "Delete": asks, then takes the nation shown in the box; true when the dialog closes with OK.
    bool BitBtn1Click();
};
extern DeleteAllDialog deleteAllDialog;

// The menu commands. Each shows its dialog through the handler the window installs (without one
// the dialog is cancelled at once); afterwards the current page's list and record are shown again
// from the tables.
using DialogHandler = std::function<bool()>; // true: closed with OK
void SetBulkEditDialogs(DialogHandler renationalise, DialogHandler reclassify, DialogHandler deleteAll);
void Renationalise1Click();
void Reclassify1Click();
void DeleteAllMarked1Click();

// The deletions of the delete dialog: every unit of the nation loses every field the unit page edits
// (the bytes no page shows stay), every formation of it is emptied.
void DeleteUnitsOfNation(int nation);
void DeleteFormationsOfNation(int nation);

} // namespace oobeditor
