// The OOB editor's main window without the window: which nation is loaded, which page and which
// entry of each table is shown, the nation list of the OOB folder, loading and saving, navigation,
// commit and restore. Editing has two stages: a page shows one entry in its boxes, a commit stores
// the boxes into the table, a save writes the tables to the file. The window (sdimain_form) draws
// this state and hands its commands here, so tests drive the editor without one.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace oobeditor {

// Pages by number; the window's tabs are, in order, Units, Weapons, Formations, Info, Load/Save.
enum Page : uint8_t { kWeaponsPage = 1, kUnitsPage = 2, kFormationsPage = 3, kLoadPage = 4, kInfoPage = 5 };

extern uint8_t currentPage;    // 4 at start
extern uint16_t currentWeapon; // 1..249
extern uint16_t currentUnit;   // 1..999
extern uint16_t currentFormation;
extern int currentFormationType; // of the formation shown; the formation pick list reads it
extern std::array<bool, 100> nationFilePresent;
// The program's own folder (its settings file may lie there) and the game folder the OOB, pictures
// and graphics folders are found in.
extern std::string programFolder;
extern std::string gameFolder;
// The user's folder where the scratchpad's dialogs start, since the program's folder may not be
// written; the program folder while it is empty.
extern std::string userFolder;
// Committed entries not yet written to the loaded nation's file.
extern bool unsavedEdits;

// What the window shows besides the pages.
struct MainWindowState {
    std::string caption;
    std::string status;
    bool recordButtons = false; // the eight record buttons of the toolbar
    bool findEnabled = false;   // the find box and its two buttons
    bool fileCommands = false;  // the commands that need a loaded file
    bool databaseCheck = false; // the checking window's menu item
    bool recordTabs = false;    // the Units, Weapons, Formations and Info tabs
    std::vector<std::string> nationLines;
    int nationLine = -1; // the selected line, -1 none
    // The find box: its text and its history, newest first, kept for the run.
    std::string findText;
    std::vector<std::string> findHistory;
    // Set while the database checking window is shown; its menu item is off meanwhile.
    bool checkWindowOpen = false;
};
extern MainWindowState mainWindow;

// What the window must redo in its lists and focus after a command; it takes the requests.
struct WindowRequests {
    std::array<bool, 6> rebuildList{};         // by page: refill the page's list
    std::vector<std::pair<int, int>> listLine; // (page, slot): rewrite one line
    bool focusList = false;                    // the current record page's list takes the focus
    bool focusComment = false;
};
extern WindowRequests windowRequests;

// Every piece of editor state to its start value (also the pages, the tables and the image).
void ResetEditor();

// The start-up of the main window without the window: the settings file, the folders from the game
// folder, the nation list; the Load/Save page shown with the record commands off.
void StartEditor(const std::string& programFolderPath, const std::string& currentFolder);
// The game folder of an editor started in currentFolder: everything from the separator before the
// first "oobsmith" (in any letter case) on removed; currentFolder itself when there is none.
std::string GameFolderOf(const std::string& currentFolder);

// Rescans the OOB folder and rebuilds the nation list, selecting the first nation present.
void SetList();
// Loads the nation of the selected line (double click or Open). False when nothing was loaded:
// no line, no file, the question about unsaved edits answered No, or a load that failed (then the
// editor stays with the nation it had).
bool KobListBoxDblClick();
// The folder list chose another folder: it becomes the OOB folder and the nation list is rebuilt.
void DirectoryListChange(const std::string& folder);

// The page control changed to a page: the record pages rebuild their list, enable the record
// buttons and the find box and show their current entry.
void ViewerChange(int page);

// The current page's slot and its last slot (249 or 999); 0 on pages without records.
int CurrentSlot();
int LastSlot();
// Navigation: step 1 (the arrow buttons) or 10 (their right button), forward or back. Only the
// record pages move; back by 10 only from slots above 10.
void NextRecord(int step);
void PreviousRecord(int step);
// A click on line slot - 1 of the current page's list.
void SelectRecord(int slot);

void CommitButtonClick(); // F12
// The commit of the current page: true when the page's record was stored.
bool CommitPage();
// Shows the current record of the current page again from its table.
void ShowCurrentRecord();
// After a command that changed many records: the current record page's list is rebuilt and its
// record shown again, so no stale box is committed back over the tables.
void RefreshRecordPage();
void RestoreButtonClick(); // F9
void SaveBtnClick();       // also the menu's "&Save Current File"

// A line of a record page's list: the slot with three digits, two blanks and the name.
std::string RecordListLine(int page, int slot);
std::vector<std::string> RecordListLines(int page);
// After a commit: the line of the slot is rewritten.
void ListBoxUpdate(int page, int slot);

} // namespace oobeditor
