/*
 * Keeps the editor's state in namespace variables and carries out the window's commands on it.
 * Loading a nation fills the tables, puts the three slots back to 1 and shows the units page;
 * navigation then changes a slot and fills the page again from the tables. A commit goes the other
 * way, from the boxes into the tables, and a save writes the tables to the nation's file. Nothing
 * here draws: list refills, rewritten lines and focus are left in windowRequests, captions and
 * enabled commands in mainWindow. StartEditor sets the folders and builds the nation list that a
 * load picks from.
 */
#include "tools/oobeditor/editor.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/forms/messages.h"
#include "platform/winsys/files.h"
#include "tools/oobeditor/bulkedits.h"
#include "tools/oobeditor/formationpage.h"
#include "tools/oobeditor/icons.h"
#include "tools/oobeditor/names.h"
#include "tools/oobeditor/oobfile.h"
#include "tools/oobeditor/pagemodel.h"
#include "tools/oobeditor/paste.h"
#include "tools/oobeditor/unitpage.h"
#include "tools/oobeditor/weaponpage.h"

namespace oobeditor {

uint8_t currentPage = kLoadPage;
// Slots count from 1: SelectRecord refuses 0, and PreviousRecord does not step down to it.
uint16_t currentWeapon = 1;
uint16_t currentUnit = 1;
uint16_t currentFormation = 1;
int currentFormationType = 0;
// Indexed by nation number, so element 0 stays false and 1 to 99 are used.
std::array<bool, 100> nationFilePresent{};
std::string programFolder;
std::string userFolder;
std::string gameFolder;
bool unsavedEdits = false;
MainWindowState mainWindow;
WindowRequests windowRequests;

namespace {

constexpr const char* kNoFileCaption = "Oobsmith for winTRV : No File Loaded ";

bool IsRecordPage(int page) {
    return page == kWeaponsPage || page == kUnitsPage || page == kFormationsPage;
}

// The error_code overload makes a path that cannot be examined count as no folder instead of
// throwing.
bool IsFolder(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(std::filesystem::path(path), error);
}

// Returns a reference, so navigation writes straight into the page's own slot variable. Pages
// without records share a dummy that is set to 0 on each call, so CurrentSlot reads 0 there.
uint16_t& CurrentSlotOf(int page) {
    static uint16_t none = 0;
    switch (page) {
    case kWeaponsPage:
        return currentWeapon;
    case kUnitsPage:
        return currentUnit;
    case kFormationsPage:
        return currentFormation;
    default:
        none = 0;
        return none;
    }
}

// At least two digits, obat07 for 7 and obat12 for 12. The file itself is named by NationFileName
// with three, as in obat002.obf.
std::string NationLineName(int n) {
    char text[16];
    std::snprintf(text, sizeof text, n <= 9 ? "obat0%d" : "obat%d", n);
    return text;
}

} // namespace

void ShowCurrentRecord() {
    switch (currentPage) {
    case kWeaponsPage:
        return ShowWeapon();
    case kUnitsPage:
        return ShowUnit();
    case kFormationsPage:
        return ShowFormation();
    default:
        return;
    }
}

void RefreshRecordPage() {
    if (!fileLoaded || !IsRecordPage(currentPage)) return;
    windowRequests.rebuildList[currentPage] = true;
    ShowCurrentRecord();
}

void ResetEditor() {
    currentPage = kLoadPage;
    currentWeapon = currentUnit = currentFormation = 1;
    currentFormationType = 0;
    nationFilePresent.fill(false);
    programFolder.clear();
    userFolder.clear();
    gameFolder.clear();
    unsavedEdits = false;
    mainWindow = MainWindowState{};
    windowRequests = WindowRequests{};
    gTables = OobTables{};
    gImage = OobImage{};
    fileLoaded = false;
    loadedNation = 0;
    oobFolder.clear();
    picturesFolder.clear();
    graphicsFolder.clear();
    transparentColour = 240;
    IsCompanyType = IsCombatGroup = ShowingFormation = false;
    ResetUnitPage();
    ResetWeaponPage();
    ResetFormationPage();
    ResetInfoPage();
    InitPasteBuffers();
    pasteOptions = PasteOptions{};
    paster = PasterDialog{};
    // As before the program creates the delete dialog, whose creation sets it up.
    deleteAllDialog = DeleteAllDialog{};
}

// The search runs on an upper-case copy. Converting byte by byte keeps the length, so a position
// found there also fits currentFolder. For "/games/trv/OobSmith" the match is at 11, the separator
// before it at 10, and the first 10 characters "/games/trv" remain.
std::string GameFolderOf(const std::string& currentFolder) {
    std::string upper = currentFolder;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    const size_t at = upper.find("OOBSMITH");
    if (at == std::string::npos) return currentFolder;
    // The test for 0 keeps at - 1 from wrapping round; a match at 0 has no parent folder and is
    // returned unchanged below.
    const size_t separator = currentFolder.find_last_of("/\\", at == 0 ? 0 : at - 1);
    if (separator == std::string::npos || at == 0) return currentFolder;
    // For "/oobsmith" the separator is at 0 and the part before it would be empty, so the root is
    // named outright.
    return separator == 0 ? "/" : currentFolder.substr(0, separator);
}

void StartEditor(const std::string& programFolderPath, const std::string& currentFolder) {
    // The pages as the window first shows them: standard captions, the obsolete weapon size off.
    ResetUnitPage();
    ResetWeaponPage();
    ResetFormationPage();
    ResetInfoPage();
    mainWindow.databaseCheck = false;
    transparentColour = 240;
    mainWindow.findEnabled = false;
    showHints = true;
    hintPauseMs = 3000;
    mainWindow.caption = "Oobsmith for winTRV : Initialising";
    InitPasteBuffers();
    currentPage = kLoadPage;
    mainWindow.caption = "Oobsmith for winTRV : No File Loaded";
    mainWindow.recordButtons = false;
    mainWindow.fileCommands = false;
    mainWindow.recordTabs = false;
    fileLoaded = false;
    currentWeapon = currentUnit = currentFormation = 1;
    programFolder = programFolderPath;
    // The settings path is made from both folders, so they are set first. The settings in turn
    // must be read before SetList, whose lines show the nation names the file may replace.
    gameFolder = GameFolderOf(currentFolder);
    readinifile(OobEditorIniPath(programFolder, gameFolder));
    mainWindow.caption = kNoFileCaption;
    picturesFolder = winsys::PathIn(gameFolder, "game data/pictures");
    graphicsFolder = winsys::PathIn(gameFolder, "game data/graphics");
    oobFolder = winsys::PathIn(gameFolder, "game data/oobs");
    // A missing folder does not stop the start-up: SetList finds no files and leaves the list
    // empty until DirectoryListChange names a folder that exists.
    if (!IsFolder(oobFolder)) forms::ErrorBox("Unable to open the folder " + oobFolder, kApplicationTitle);
    SetList();
}

void SetList() {
    mainWindow.nationLines.clear();
    mainWindow.nationLine = -1;
    nationFilePresent.fill(false);
    int first = -1;
    for (int n = 1; n <= 99; ++n) {
        nationFilePresent[size_t(n)] = NationFileExists(n);
        if (nationFilePresent[size_t(n)] && first < 0) first = n;
    }
    // With no nation file at all the list stays empty instead of showing 99 marked lines, and
    // nationLine stays -1, which KobListBoxDblClick refuses.
    if (first < 0) return;
    // Missing nations get a line too, so that line index and nation number always differ by
    // exactly 1; KobListBoxDblClick relies on it.
    for (int n = 1; n <= 99; ++n)
        mainWindow.nationLines.push_back((nationFilePresent[size_t(n)] ? "" : " ? ") + NationLineName(n) +
                                         " - " + NationName(n));
    mainWindow.nationLine = first - 1;
}

bool KobListBoxDblClick() {
    const int line = mainWindow.nationLine;
    if (line < 0 || line >= int(mainWindow.nationLines.size())) return false;
    const int nation = line + 1;
    // Asks the disk again instead of nationFilePresent, since a file may have gone or come since
    // the list was built.
    if (!NationFileExists(nation)) {
        forms::ShowMessageBox("Try changing your current directory !", "File Not Found");
        return false;
    }
    // A reference into nationLines, used again for the caption and status below, so the list must
    // not be rebuilt in between.
    const std::string& text = mainWindow.nationLines[size_t(line)];
    if (fileLoaded && unsavedEdits &&
        !forms::ConfirmYesNo("The edits committed to " + NationFileName(loadedNation) +
                                 " have not been saved." + "\r\n\r\nLoad " + NationFileName(nation) +
                                 " and lose them?",
                             "Unsaved Edits"))
        return false;
    // The load decodes the file for the nation it names; a failed load leaves the editor with the
    // tables and the nation it had.
    const uint16_t previous = loadedNation;
    loadedNation = uint16_t(nation);
    if (LoadNation(nation) != 0) {
        loadedNation = previous;
        return false;
    }
    mainWindow.caption = "Oobsmith for WinTRV : - " + text;
    // The slots and fileLoaded must be set before ViewerChange: it shows the entry at currentUnit,
    // and without a loaded file it returns before it asks for the list or enables the record
    // buttons.
    currentWeapon = currentUnit = currentFormation = 1;
    mainWindow.status = "Loaded " + oobFolder + "/" + text;
    fileLoaded = true;
    unsavedEdits = false;
    mainWindow.fileCommands = true;
    mainWindow.databaseCheck = true;
    mainWindow.recordTabs = true;
    ViewerChange(kUnitsPage);
    return true;
}

void DirectoryListChange(const std::string& folder) {
    // Checked before anything changes, so a refused folder leaves the old one and its nation list
    // in place.
    if (!IsFolder(folder)) {
        forms::ErrorBox("Unable to open the folder " + folder, kApplicationTitle);
        return;
    }
    oobFolder = folder;
    SetList();
    mainWindow.status = "Searching in " + oobFolder;
}

// The Info page leaves recordButtons as it was, the Load/Save page turns it off and a record page
// turns it on once a file is loaded. An unknown page number changes nothing.
void ViewerChange(int page) {
    switch (page) {
    case kInfoPage:
        currentPage = kInfoPage;
        ShowInfo();
        return;
    case kLoadPage:
        currentPage = kLoadPage;
        mainWindow.recordButtons = false;
        return;
    case kUnitsPage:
    case kWeaponsPage:
    case kFormationsPage:
        // Set first because ShowCurrentRecord picks the page to fill by currentPage.
        currentPage = uint8_t(page);
        if (!fileLoaded) return;
        windowRequests.rebuildList[size_t(page)] = true;
        mainWindow.recordButtons = true;
        windowRequests.focusList = true;
        ShowCurrentRecord();
        mainWindow.findEnabled = true;
        return;
    default:
        return;
    }
}

int CurrentSlot() {
    return CurrentSlotOf(currentPage);
}

int LastSlot() {
    switch (currentPage) {
    case kWeaponsPage:
        return kOobWeaponEntries - 1;
    case kUnitsPage:
        return kOobUnitEntries - 1;
    case kFormationsPage:
        return kOobFormationEntries - 1;
    default:
        return 0;
    }
}

void NextRecord(int step) {
    if (!IsRecordPage(currentPage)) return;
    uint16_t& slot = CurrentSlotOf(currentPage);
    // The sum is an int and is cut to the last slot before it is narrowed: 995 + 10 gives 1005 and
    // becomes 999.
    slot = uint16_t(std::min(slot + step, LastSlot()));
    ShowCurrentRecord();
}

void PreviousRecord(int step) {
    if (!IsRecordPage(currentPage)) return;
    uint16_t& slot = CurrentSlotOf(currentPage);
    // Unlike the step forward, a step back that would reach 0 or less is dropped, not shortened:
    // 11 - 10 gives 1, but 7 stays 7.
    if (slot > step) slot = uint16_t(slot - step);
    ShowCurrentRecord();
}

void SelectRecord(int slot) {
    if (!IsRecordPage(currentPage) || slot < 1 || slot > LastSlot()) return;
    CurrentSlotOf(currentPage) = uint16_t(slot);
    ShowCurrentRecord();
}

void CommitButtonClick() {
    CommitPage();
}

// The table is written first and the list line requested afterwards, since the line takes its name
// from the table. Weapons and units are also shown again, so the boxes hold what was stored.
bool CommitPage() {
    switch (currentPage) {
    case kWeaponsPage:
        if (!SaveWeapon()) return false;
        ShowWeapon();
        ListBoxUpdate(kWeaponsPage, currentWeapon);
        return true;
    case kUnitsPage: {
        unitPage.labels[UnitNumLabel].ink = Ink::Navy;
        // A refused unit is shown again as stored; a box that is no number keeps the page as typed.
        const bool allowed = CheckWeaponRules();
        if (allowed && !SaveUnit()) return false;
        ShowUnit();
        ListBoxUpdate(kUnitsPage, currentUnit);
        // The page is shown again whether or not the rules allowed the unit, but only a stored
        // unit counts as committed.
        return allowed;
    }
    case kFormationsPage:
        // A refused formation is not shown again, so the boxes keep what was typed and can be
        // corrected.
        if (!CheckFormation()) {
            forms::WarningBox("Formation data was NOT saved!", "Warning");
            return false;
        }
        if (!SaveFormation()) return false;
        ListBoxUpdate(kFormationsPage, currentFormation);
        return true;
    case kInfoPage:
        SaveInfo();
        return true;
    default:
        mainWindow.status = "Unknown Page!";
        return false;
    }
}

// The tables still hold the last commit, so filling the page from them drops whatever was typed
// since.
void RestoreButtonClick() {
    if (IsRecordPage(currentPage))
        ShowCurrentRecord();
    else
        mainWindow.status = "Wrong Page";
}

void SaveBtnClick() {
    if (!fileLoaded) {
        forms::ShowMessageBox("Please load a file first!!", kApplicationTitle);
        return;
    }
    // A failed save leaves unsavedEdits as it was, so the next load still asks before it drops the
    // edits.
    if (SaveNation(loadedNation, oobFolder) != 0) return;
    unsavedEdits = false;
    mainWindow.status = "Saved " + oobFolder + "/" + NationFileName(loadedNation);
}

// A slot outside the page's table gives the number with an empty name instead of reading past the
// end.
std::string RecordListLine(int page, int slot) {
    std::string name;
    if (page == kUnitsPage && slot >= 1 && slot < kOobUnitEntries)
        name = gTables.units[size_t(slot)].name;
    else if (page == kWeaponsPage && slot >= 1 && slot < kOobWeaponEntries)
        name = gTables.weapons[size_t(slot)].name;
    else if (page == kFormationsPage && slot >= 1 && slot < kOobFormationEntries)
        name = TrimName(gTables.formations[size_t(slot)].name);
    char number[8];
    std::snprintf(number, sizeof number, "%3.3d", slot);
    return std::string(number) + "  " + name;
}

std::vector<std::string> RecordListLines(int page) {
    // Every page but the weapons page gets the unit table's length; RecordListLine checks
    // formation slots against their own table.
    const int last = page == kWeaponsPage ? kOobWeaponEntries - 1 : kOobUnitEntries - 1;
    std::vector<std::string> lines;
    for (int s = 1; s <= last; ++s)
        lines.push_back(RecordListLine(page, s));
    return lines;
}

void ListBoxUpdate(int page, int slot) {
    windowRequests.listLine.emplace_back(page, slot);
}

} // namespace oobeditor
