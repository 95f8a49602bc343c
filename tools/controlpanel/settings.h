// The control panel's game settings: every key it owns in the game's settings file, the values it
// takes when a key is missing, the factory defaults, the rules between settings and the nation list
// of the player buttons. Each change is written at once through the game's profile functions, so a
// game started from the panel reads what the window shows.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace controlpanel {

inline constexpr const char* kPanelTitle = "WinKFTRV Game Options";
// Relative to the game folder.
inline constexpr const char* kSettingsFile = "game data/Vaskgame.ini";
inline constexpr const char* kOobEditorSettingsFile = "oobsmith/ostrv.ini";

// The keys in the order of the settings table, which the factory reset writes.
enum Setting : int {
    kShowIntro,
    kLaunchInFullScreen,
    kScreenWidth,
    kUseDXInWindows,
    kWindowsVistaOrHigher,
    kPlayer0,
    kPlayer1,
    kScenarioMonth,
    kScenarioYear,
    kScrollSensitivity,
    kScrollSpeed,
    kShowIDNos,
    kRangeCode,
    kShotgunPercent,
    kInterfaceClick,
    kGraphdelay,
    kUnitMoveDelay,
    kSettingCount
};

struct SettingKey {
    const char* section; // written with this case: "Screen", "game", "graphics"
    const char* key;
    int32_t missing; // taken when the file, the section or the key is missing
    int32_t factory;
};
extern const std::array<SettingKey, kSettingCount> kSettingKeys;

// The five settings typed into edit boxes, with their ranges.
enum EditBox : int {
    kEditScrollSensitivity,
    kEditScrollSpeed,
    kEditShotgun,
    kEditGraphdelay,
    kEditUnitMoveDelay,
    kEditCount
};
struct EditRange {
    Setting setting;
    int32_t min, max;
};
extern const std::array<EditRange, kEditCount> kEditRanges;

// The screen widths the panel offers; any other width is taken as 640.
struct ScreenWidthChoice {
    int32_t width;
    const char* caption;
};
extern const std::array<ScreenWidthChoice, 7> kScreenWidths;
// The index of the width in kScreenWidths, -1 when it is none of them.
int ScreenWidthIndex(int32_t width);

extern const std::array<const char*, 12> kMonthNames;
inline constexpr int kFirstYear = 46, kLastYear = 120; // years from 1900: 1946..2020

// One slot of the nation picker.
struct NationDataStruct {
    int32_t number = 0;
    bool inUse = false;
    std::string name;
    int32_t number2 = 0;
    int32_t position = 0; // the item's row in the picker's list
};

// The nation picker's slots 1..99 (slot 0 unused).
class NationList {
  public:
    // Every in-use flag cleared.
    void Clear();
    // Fills the slot of the number and returns the number; -123 below 1 and -321 above 99, and
    // nothing changes then.
    int AddNation(int32_t number, bool inUse, const std::string& name, int32_t number2, int32_t position);
    // False outside 1..99 or for a slot not in use; else a copy of the slot.
    bool FindNation(int32_t number, NationDataStruct& slot) const;
    void SetPosition(int32_t number, int32_t position);
    const std::array<NationDataStruct, 100>& Slots() const { return slots_; }

  private:
    std::array<NationDataStruct, 100> slots_;
};

// Nations 1..92 with their names from the OOB editor's settings file ("Unused" when the file or a
// key is missing), all in use.
void LoadNationNames(NationList& list, const std::string& oobEditorIni);

// What the panel asks of the system it runs on.
struct SystemFacts {
    int windowsGeneration = 1;  // 2: the generation with the folder rules and no DirectX in windows
    int primaryScreenWidth = 0; // pixels
    std::string programFiles;   // the system's program folder, empty when it has none
};
// 1 here: this system keeps no Program Files rules and draws windows with either back end.
int GetWindowsGeneration();
// The environment's "programfiles", empty when it is not set.
std::string ReadProgramFilesFolder();
// True when the program folder does not occur in the game folder (case-sensitive; an empty program
// folder never occurs).
bool IsOutsideProgramFiles(const std::string& programFiles, const std::string& gameFolder);

// The settings held by the main window, their captions and their handlers, without the window.
class GameOptions {
  public:
    GameOptions(std::string gameFolder, SystemFacts facts);

    // The start-up: the nation names, the generation key, every setting read and written back.
    void Start();
    void ReadAllSettings();

    // The handlers of the settings: each shows its value (the captions below) and writes its key.
    void ActionCheckForVideoExecute();
    void ActionCheckFullscreenExecute();
    void ActiongScreenWidthExecute();
    void ActiongUseDXInWindowsExecute();
    void ActiongKFVPlayer0Execute();
    void ActiongKFVPlayer1Execute();
    void ActionKFVShowIDNosExecute();
    void ActionKFVRangeCodeExecute();
    void ActiongKFVInterfaceClickExecute();
    // The five edit boxes: the text typed, read, clamped and written; EditText gives the text the
    // box must show afterwards.
    void EditChanged(EditBox box, const std::string& text);

    // The clicks of the switch and code buttons.
    void SpeedButtonVideoOnOffClick();
    void SpeedButtonLaunchModeClick();
    void SpeedButtonUseGDIClick();
    void SpeedButtonKFVShowIDNosClick();
    void SpeedButtonInterfaceClickClick();
    void SpeedButtonKFVRangeCodeClick();
    // What the pickers hand back.
    void WidthChosen(int32_t width);
    void PlayerChosen(int side, int32_t nation); // side 1 or 2; nations of 0 or less are ignored
    void StoreBattleDate(int monthIndex, int yearIndex);

    // Asks "Reset"; on OK writes every factory default in table order, then reads everything again.
    // False when cancelled.
    bool ActionSetDefaultsExecute();
    // On a primary screen exactly 640 wide, only 640 wide full screen is allowed.
    void CheckDesktop640();

    std::string Caption(Setting setting) const;
    const std::string& EditText(EditBox box) const { return editText_[size_t(box)]; }
    // The selections of the date lists: -1 for none.
    int MonthIndex() const { return monthIndex_; }
    int YearIndex() const { return yearIndex_; }
    std::string BattleDateCaption() const;
    bool WindowsVista() const { return windowsVista_; }
    bool UseGdiEnabled() const { return useGdiEnabled_; }
    // Whether showing the window shows the folder warning.
    bool ShowsFolderWarning() const;
    int32_t Value(Setting setting) const { return value_[size_t(setting)]; }
    const std::string& GameFolder() const { return gameFolder_; }
    const std::string& IniPath() const { return iniPath_; }
    NationList& Nations() { return nations_; }
    const NationList& Nations() const { return nations_; }

  private:
    int32_t Read(Setting setting) const;
    void Write(Setting setting);
    // Several settings in one write of the file: all of them reach it, or none.
    void Write(std::initializer_list<Setting> settings);
    void Toggle(Setting setting);
    std::string PlayerCaption(int32_t nation) const;

    std::string gameFolder_, iniPath_;
    SystemFacts facts_;
    bool windowsVista_ = false;
    bool useGdiEnabled_ = true;
    // A failed write in a box with the system's reason and what it means (Write).
    void TellWriteFailure(int error, const char* consequence);
    bool batch_ = false, toldInBatch_ = false; // the writes of one action, and whether one failed
    int editing_ = -1;                         // the edit box whose text is being written
    int typingFailed_ = -1;                    // the edit box whose last write failed and was told
    std::array<int32_t, kSettingCount> value_{};
    std::array<std::string, kEditCount> editText_;
    int monthIndex_ = -1, yearIndex_ = -1;
    NationList nations_;
};

} // namespace controlpanel
