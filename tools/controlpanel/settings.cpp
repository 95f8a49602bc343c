/*
 * Holds the panel's settings as integers in value_ and keeps the game's settings file in step with
 * them. Start loads the nation names, stores the generation key and calls ReadAllSettings, which
 * passes most values through the same handlers that the clicks and pickers use. A handler corrects
 * its value where a rule asks for it and writes it, so a missing or unusable entry in the file is
 * replaced as soon as it has been read. Captions are worked out from value_ and the date indices
 * on request, so they mean something only after Start. Failed writes meet in TellWriteFailure,
 * where batch_, editing_ and typingFailed_ decide whether a box is shown.
 */
#include "tools/controlpanel/settings.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/forms/messages.h"
#include "platform/winsys/files.h"

namespace controlpanel {

// Indexed by Setting, so a row must stand at the position of its enumerator. The two numbers are
// the value for a missing key and the factory value, and they can differ: without a file
// ScreenWidth is 640, after a reset it is 800.
const std::array<SettingKey, kSettingCount> kSettingKeys = {{
    {"Screen", "ShowIntro", 1, 1},
    {"Screen", "LaunchInFullScreen", 1, 1},
    {"Screen", "ScreenWidth", 640, 800},
    {"Screen", "UseDXInWindows", 0, 1},
    {"Screen", "WindowsVistaOrHigher", 0, 0},
    {"game", "KFVPlayer0", 12, 12},
    {"game", "KFVPlayer1", 11, 11},
    {"game", "KFVScenarioMonth", 6, 6},
    {"game", "KFVScenarioYear", 67, 67},
    {"game", "ScrollSensitivity", 12, 12},
    {"game", "ScrollSpeed", 250, 250},
    {"game", "KFVShowIDNos", 0, 0},
    {"game", "KFVRangeCode", 1, 1},
    {"game", "KFVShotgunpercent", 50, 50},
    {"game", "KFVInterfaceClick", 1, 1},
    {"graphics", "Graphdelay", 40, 40},
    {"graphics", "UnitMoveDelay", 50, 50},
}};

// Indexed by EditBox, and each row names the setting its box edits. Both bounds are allowed
// values.
const std::array<EditRange, kEditCount> kEditRanges = {{
    {kScrollSensitivity, 0, 100},
    {kScrollSpeed, 0, 32000},
    {kShotgunPercent, 0, 100},
    {kGraphdelay, 0, 32000},
    {kUnitMoveDelay, 0, 32000},
}};

// The 640 row must stay first, because Caption falls back to row 0 for a width that is not listed.
const std::array<ScreenWidthChoice, 7> kScreenWidths = {{
    {640, "640 x 480"},
    {800, "800 x 600"},
    {1024, "1024 x 768"},
    {1152, "1152 x 864"},
    {1280, "1280 x 1024"},
    {1600, "1600 x 1280"},
    {9999, "Desktop"},
}};

const std::array<const char*, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                 "May",       "June",     "July",     "August",
                                                 "September", "October",  "November", "December"};

// Exact matches only: 1024 gives 2, while 1000 gives -1, which ActiongScreenWidthExecute turns
// into 640.
int ScreenWidthIndex(int32_t width) {
    for (size_t i = 0; i < kScreenWidths.size(); ++i)
        if (kScreenWidths[i].width == width) return int(i);
    return -1;
}

// --- Nation list -----------------------------------------------------------------------------

void NationList::Clear() {
    // Names, numbers and positions stay in the slots; FindNation hides them by its check of the
    // flag until AddNation fills the slot again.
    for (NationDataStruct& slot : slots_)
        slot.inUse = false;
}

int NationList::AddNation(int32_t number, bool inUse, const std::string& name, int32_t number2,
                          int32_t position) {
    if (number < 1) return -123;
    if (number > 99) return -321;
    // The whole slot is replaced, its position too, so a row set earlier by SetPosition is lost
    // when a nation is added again.
    slots_[size_t(number)] = {number, inUse, name, number2, position};
    return number;
}

bool NationList::FindNation(int32_t number, NationDataStruct& slot) const {
    // On failure the caller's slot is left as it was, so its contents count only after a true
    // result.
    if (number < 1 || number > 99 || !slots_[size_t(number)].inUse) return false;
    slot = slots_[size_t(number)];
    return true;
}

void NationList::SetPosition(int32_t number, int32_t position) {
    if (number >= 1 && number <= 99) slots_[size_t(number)].position = position;
}

void LoadNationNames(NationList& list, const std::string& oobEditorIni) {
    // Nation 7 is looked up under "obat7". Positions start at 0 and slots 93 to 99 are not
    // touched.
    for (int n = 1; n <= 92; ++n)
        list.AddNation(n, true,
                       winsys::GetPrivateProfileString("NationNames", "obat" + std::to_string(n), "Unused",
                                                       oobEditorIni),
                       n, 0);
}

// --- The system ---------------------------------------------------------------------------------

// This system has no Program Files folder rules and both drawing back ends run: the first generation.
int GetWindowsGeneration() {
    return 1;
}

std::string ReadProgramFilesFolder() {
    const char* v = std::getenv("programfiles");
    // Anything past 1023 characters is cut off. An unset variable must be caught first, since a
    // std::string cannot be built from a null pointer.
    return v ? std::string(v).substr(0, 1023) : std::string();
}

bool IsOutsideProgramFiles(const std::string& programFiles, const std::string& gameFolder) {
    // The empty case is tested first because find reports an empty string at position 0, which
    // would put every game folder inside. The match may lie anywhere in the path, not just at its
    // start.
    return programFiles.empty() || gameFolder.find(programFiles) == std::string::npos;
}

// --- Settings -----------------------------------------------------------------------------------

namespace {

// A decimal integer with an optional sign and nothing else; false for any other text and for a
// number beyond 32 bits.
bool ParseInteger(const std::string& text, int32_t& value) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Catches the empty text and a sign with no digits after it. On every false return value keeps
    // what it had, and EditChanged relies on that.
    if (i == text.size()) return false;
    int64_t n = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        n = n * 10 + (text[i] - '0');
        // Stopping here keeps n small enough that the next multiplication by ten cannot overflow
        // 64 bits, however many digits follow. One more than INT32_MAX is let through because
        // -2147483648 needs it; without the minus sign the range check below refuses it.
        if (n > int64_t(INT32_MAX) + 1) return false;
    }
    if (negative) n = -n;
    if (n < INT32_MIN || n > INT32_MAX) return false;
    value = int32_t(n);
    return true;
}

const char* SwitchCaption(Setting s, bool on) {
    switch (s) {
    case kShowIntro:
    case kShowIDNos:
        return on ? "Yes" : "No";
    case kLaunchInFullScreen:
        return on ? "Full Screen" : "Windowed";
    case kUseDXInWindows:
        return on ? "DirectX" : "GDI";
    case kInterfaceClick:
        return on ? "On" : "Off";
    default:
        return "";
    }
}

// Decides which settings Read reduces to 0 or 1, so a 5 in the file becomes 1 and is written back
// as 1. A new on/off setting must be added here, and to SwitchCaption if it has a caption.
bool IsSwitch(Setting s) {
    return s == kShowIntro || s == kLaunchInFullScreen || s == kUseDXInWindows ||
           s == kWindowsVistaOrHigher || s == kShowIDNos || s == kInterfaceClick;
}

} // namespace

GameOptions::GameOptions(std::string gameFolder, SystemFacts facts)
    : gameFolder_(std::move(gameFolder)), facts_(std::move(facts)) {
    // Built from the member, since the parameter has already been moved from.
    iniPath_ = winsys::PathIn(gameFolder_, kSettingsFile);
    windowsVista_ = facts_.windowsGeneration == 2;
}

int32_t GameOptions::Read(Setting s) const {
    const SettingKey& k = kSettingKeys[size_t(s)];
    const int32_t v = winsys::GetPrivateProfileInt(k.section, k.key, k.missing, iniPath_);
    return IsSwitch(s) ? int32_t(v != 0) : v;
}

void GameOptions::Write(Setting s) {
    Write({s});
}

void GameOptions::Write(std::initializer_list<Setting> settings) {
    std::vector<winsys::ProfileEntry> entries;
    for (const Setting s : settings) {
        const SettingKey& k = kSettingKeys[size_t(s)];
        entries.push_back({k.section, k.key, std::to_string(value_[size_t(s)])});
    }
    if (winsys::WritePrivateProfileEntries(entries, iniPath_)) {
        // A success ends the silence for the box being typed into, so a later failure there is
        // told again.
        typingFailed_ = -1;
        return;
    }
    // errno must be taken straight after the failed call, before another call can change it.
    // value_ is not rolled back, so it keeps the new value although the file has the old one.
    TellWriteFailure(errno, "The file keeps the settings it had.");
}

void GameOptions::TellWriteFailure(int error, const char* consequence) {
    // Every failed change is told, so that no button shows a setting the file does not hold; but
    // the writes of one action (the start, the reset's reading back) tell their first failure
    // alone, and so do the keys typed into one box one after another.
    if (batch_) {
        if (toldInBatch_) return;
        toldInBatch_ = true;
    } else if (editing_ >= 0) {
        // If typing 3, 30, 300 into the scroll speed fails each time, the first failure stores 1,
        // the index of that box, and the next two return here.
        if (typingFailed_ == editing_) return;
        typingFailed_ = editing_;
    } else {
        typingFailed_ = -1;
    }
    forms::ErrorBox(forms::WithReason("Unable to write the settings file " + iniPath_, error) + "\n" +
                        consequence,
                    kPanelTitle);
}

void GameOptions::Start() {
    nations_.Clear();
    LoadNationNames(nations_, winsys::PathIn(gameFolder_, kOobEditorSettingsFile));
    // Nearly every read below is followed by a write, so a read-only file would otherwise bring up
    // one box after another.
    batch_ = true;
    toldInBatch_ = false;
    // This key is not read from the file: it comes from the system facts, and ReadAllSettings
    // leaves it alone.
    value_[kWindowsVistaOrHigher] = windowsVista_ ? 1 : 0;
    Write(kWindowsVistaOrHigher);
    ReadAllSettings();
    batch_ = false;
}

void GameOptions::ReadAllSettings() {
    value_[kShowIntro] = Read(kShowIntro);
    ActionCheckForVideoExecute();
    value_[kLaunchInFullScreen] = Read(kLaunchInFullScreen);
    ActionCheckFullscreenExecute();
    // Raises zero, negative and small widths to 640; the handler on the next line then turns other
    // unlisted widths, such as 1000, into 640 as well.
    value_[kScreenWidth] = std::max(Read(kScreenWidth), 640);
    ActiongScreenWidthExecute();
    value_[kUseDXInWindows] = Read(kUseDXInWindows);
    // Must come before the handler, so that the forced 0 is what gets written, whatever the file
    // said.
    if (windowsVista_) {
        value_[kUseDXInWindows] = 0;
        useGdiEnabled_ = false;
    }
    ActiongUseDXInWindowsExecute();
    value_[kPlayer0] = Read(kPlayer0);
    ActiongKFVPlayer0Execute();
    value_[kPlayer1] = Read(kPlayer1);
    ActiongKFVPlayer1Execute();
    // The game takes a date outside its lists as the nearest month and year, so the lists show that.
    value_[kScenarioMonth] = Read(kScenarioMonth);
    // The clamp applies to the list index alone: value_ keeps the number from the file and nothing
    // is written back. Year 67 gives index 21, and year 130 is shown as 120, index 74.
    monthIndex_ = std::clamp(value_[kScenarioMonth], 1, 12) - 1;
    value_[kScenarioYear] = Read(kScenarioYear);
    yearIndex_ = std::clamp(value_[kScenarioYear], kFirstYear, kLastYear) - kFirstYear;
    for (EditBox b : {kEditScrollSensitivity, kEditScrollSpeed}) {
        const Setting s = kEditRanges[size_t(b)].setting;
        value_[size_t(s)] = Read(s);
        // Passing the number as text lets the typing path do the rest: 40000 for the scroll speed
        // is clamped to 32000, shown in the box and written.
        EditChanged(b, std::to_string(value_[size_t(s)]));
    }
    value_[kShowIDNos] = Read(kShowIDNos);
    ActionKFVShowIDNosExecute();
    value_[kRangeCode] = Read(kRangeCode);
    ActionKFVRangeCodeExecute();
    value_[kShotgunPercent] = Read(kShotgunPercent);
    EditChanged(kEditShotgun, std::to_string(value_[kShotgunPercent]));
    value_[kInterfaceClick] = Read(kInterfaceClick);
    ActiongKFVInterfaceClickExecute();
    for (EditBox b : {kEditGraphdelay, kEditUnitMoveDelay}) {
        const Setting s = kEditRanges[size_t(b)].setting;
        value_[size_t(s)] = Read(s);
        EditChanged(b, std::to_string(value_[size_t(s)]));
    }
}

void GameOptions::ActionCheckForVideoExecute() {
    Write(kShowIntro);
}

void GameOptions::ActionCheckFullscreenExecute() {
    Write(kLaunchInFullScreen);
    CheckDesktop640();
}

void GameOptions::ActiongScreenWidthExecute() {
    // Corrected before the write, so an unlisted width does not reach the file from here.
    if (ScreenWidthIndex(value_[kScreenWidth]) < 0) value_[kScreenWidth] = 640;
    Write(kScreenWidth);
    CheckDesktop640();
}

void GameOptions::ActiongUseDXInWindowsExecute() {
    Write(kUseDXInWindows);
}

void GameOptions::ActiongKFVPlayer0Execute() {
    Write(kPlayer0);
}

void GameOptions::ActiongKFVPlayer1Execute() {
    Write(kPlayer1);
}

void GameOptions::ActionKFVShowIDNosExecute() {
    Write(kShowIDNos);
}

void GameOptions::ActionKFVRangeCodeExecute() {
    Write(kRangeCode);
}

void GameOptions::ActiongKFVInterfaceClickExecute() {
    Write(kInterfaceClick);
}

void GameOptions::EditChanged(EditBox box, const std::string& text) {
    const EditRange& r = kEditRanges[size_t(box)];
    int32_t& value = value_[size_t(r.setting)];
    int32_t typed;
    // Text that is no number leaves the last value, and editText_ then puts it back in the box:
    // with 250 stored, "25x" or an empty box gives 250 again.
    if (ParseInteger(text, typed)) value = typed;
    value = std::clamp(value, r.min, r.max);
    editText_[size_t(box)] = std::to_string(value);
    // Marks the write as typing, for TellWriteFailure. It must go back to -1 afterwards, or the
    // failure of a later button click could be taken for another keystroke and kept quiet.
    editing_ = int(box);
    Write(r.setting);
    editing_ = -1;
}

void GameOptions::Toggle(Setting s) {
    // Changes the value in memory alone; the caller must run the setting's handler to get it into
    // the file.
    value_[size_t(s)] = value_[size_t(s)] ? 0 : 1;
}

void GameOptions::SpeedButtonVideoOnOffClick() {
    Toggle(kShowIntro);
    ActionCheckForVideoExecute();
}

void GameOptions::SpeedButtonLaunchModeClick() {
    Toggle(kLaunchInFullScreen);
    ActionCheckFullscreenExecute();
}

void GameOptions::SpeedButtonUseGDIClick() {
    Toggle(kUseDXInWindows);
    ActiongUseDXInWindowsExecute();
}

void GameOptions::SpeedButtonKFVShowIDNosClick() {
    Toggle(kShowIDNos);
    ActionKFVShowIDNosExecute();
}

void GameOptions::SpeedButtonInterfaceClickClick() {
    Toggle(kInterfaceClick);
    ActiongKFVInterfaceClickExecute();
}

void GameOptions::SpeedButtonKFVRangeCodeClick() {
    // Added in 64 bits because the code is read from the file unchecked and may be INT32_MAX. The
    // click runs 0, 1, 2, 0, and any larger code goes to 0 as well.
    const int64_t next = int64_t(value_[kRangeCode]) + 1;
    value_[kRangeCode] = next > 2 ? 0 : int32_t(next);
    ActionKFVRangeCodeExecute();
}

void GameOptions::WidthChosen(int32_t width) {
    value_[kScreenWidth] = width;
    ActiongScreenWidthExecute();
}

void GameOptions::PlayerChosen(int side, int32_t nation) {
    if (nation <= 0) return;
    // Side 1 is stored as kPlayer0; any other number is taken as the second side.
    if (side == 1) {
        value_[kPlayer0] = nation;
        ActiongKFVPlayer0Execute();
    } else {
        value_[kPlayer1] = nation;
        ActiongKFVPlayer1Execute();
    }
}

void GameOptions::StoreBattleDate(int monthIndex, int yearIndex) {
    // Also turns away -1, the index for no selection, before anything changes. Indices 5 and 21
    // are stored as month 6 and year 67.
    if (monthIndex < 0 || monthIndex > 11 || yearIndex < 0 || yearIndex > kLastYear - kFirstYear) return;
    monthIndex_ = monthIndex;
    yearIndex_ = yearIndex;
    value_[kScenarioMonth] = monthIndex + 1;
    value_[kScenarioYear] = yearIndex + kFirstYear;
    // One write for the pair, so the file cannot end up with the new month beside the old year.
    Write({kScenarioMonth, kScenarioYear});
}

bool GameOptions::ActionSetDefaultsExecute() {
    if (!forms::ConfirmOkCancel("Do you want to apply the Factory Default Settings?", "Reset")) return false;
    // One write for every default, in table order: a reset reaches the file whole or not at all.
    std::vector<winsys::ProfileEntry> entries;
    for (int s = 0; s < kSettingCount; ++s) {
        // This key describes the system and is no preference, so the reset leaves the value from
        // Start.
        if (s == kWindowsVistaOrHigher) continue;
        value_[size_t(s)] = kSettingKeys[size_t(s)].factory;
        const SettingKey& k = kSettingKeys[size_t(s)];
        entries.push_back({k.section, k.key, std::to_string(value_[size_t(s)])});
    }
    // The reset and the reading back are one action: a failure is told once.
    batch_ = true;
    toldInBatch_ = false;
    if (!winsys::WritePrivateProfileEntries(entries, iniPath_))
        TellWriteFailure(errno, "The factory defaults are not applied.");
    // Runs after a failed write too: value_ already holds the factory numbers, and reading the
    // file again brings back the settings still in force. The result is true in that case as well,
    // as it says that the reset was confirmed.
    ReadAllSettings();
    batch_ = false;
    return true;
}

void GameOptions::CheckDesktop640() {
    if (facts_.primaryScreenWidth != 640) return;
    // Full screen at 640 is the one accepted pair. Choosing 1024 on such a screen is first written
    // by the width handler, then replaced here after the message.
    if (value_[kScreenWidth] == 640 && value_[kLaunchInFullScreen]) return;
    forms::ShowMessageBox("640 screen can only be set to \n 640 wide full-screen mode", "Information",
                          forms::BoxIcon::Information, forms::BoxButtons::Ok);
    value_[kLaunchInFullScreen] = 1;
    value_[kScreenWidth] = 640;
    // Written directly, and not through the two handlers, because those call this method again.
    Write({kLaunchInFullScreen, kScreenWidth});
}

std::string GameOptions::PlayerCaption(int32_t nation) const {
    NationDataStruct slot;
    // Nation 0 shows the name of nation 1, and 200 is looked up as 93, a slot LoadNationNames does
    // not fill, so its caption is empty unless something else has filled it. The stored value
    // stays as it is.
    return nations_.FindNation(std::clamp(nation, 1, 93), slot) ? slot.name : std::string();
}

std::string GameOptions::Caption(Setting s) const {
    const int32_t v = value_[size_t(s)];
    switch (s) {
    case kScreenWidth: {
        const int i = ScreenWidthIndex(v);
        return kScreenWidths[size_t(i < 0 ? 0 : i)].caption;
    }
    case kRangeCode:
        // Codes outside 0 to 2 are not corrected on reading and show as "Hexes".
        return v == 0 ? "Yards" : v == 1 ? "Metres" : "Hexes";
    case kPlayer0:
    case kPlayer1:
        return PlayerCaption(v);
    case kScenarioMonth:
    case kScenarioYear:
        return BattleDateCaption();
    default:
        return IsSwitch(s) ? SwitchCaption(s, v != 0) : std::to_string(v);
    }
}

std::string GameOptions::BattleDateCaption() const {
    // Both indices are -1 until the settings have been read, and the date is then empty.
    // Afterwards index 21 gives 21 + 46 + 1900 = 1967.
    if (monthIndex_ < 0 || yearIndex_ < 0) return {};
    return std::string(kMonthNames[size_t(monthIndex_)]) + " " +
           std::to_string(yearIndex_ + kFirstYear + 1900);
}

bool GameOptions::ShowsFolderWarning() const {
    // Both conditions are needed: with a generation other than 2 the folder does not matter.
    return windowsVista_ && !IsOutsideProgramFiles(facts_.programFiles, gameFolder_);
}

} // namespace controlpanel
