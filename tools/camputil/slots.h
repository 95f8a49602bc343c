// What the campaign utility's tabs share: its settings file, the campaign slot rows of a folder and
// the bounded read of a campaign header from a folder the user picked.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace camputil {

inline constexpr int kCampaignSlots = 1000;
inline constexpr char kUnusedMark[] = "- UNUSED -";
inline constexpr char kAppTitle[] = "Marchwright - WinKFTRV";
// The folder a missing or "Default" key stands for; folders end in a backslash.
inline constexpr char kDefaultFolder[] = "C:\\";
inline constexpr char kFormSection[] = "Form";
inline constexpr char kConvertFolderKey[] = "CampaignsConvertSourceDir";
inline constexpr char kRenumberFolderKey[] = "CampaignsRenumberSourceDir";

// One line of a tab's memo.
using LogLine = std::function<void(const std::string&)>;

// The running program's path, and the settings file that bears its name beside it (".INI").
std::string ProgramPath();
std::string ToolIniPath(const std::string& programPath);
// The settings file the utility reads and writes: the one of that name in the user's configuration
// folder, seeded on a first start from the one beside the program (whose folder may not be written).
std::string UserToolIniPath(const std::string& programPath);
// A folder key of section "Form": a missing key or the value "Default" gives "C:\", which is then
// written to the key.
std::string ReadFolderSetting(const std::string& iniPath, const std::string& key);
bool WriteFolderSetting(const std::string& iniPath, const std::string& key, const std::string& folder);

// "UCAMP%3.3d.DAT", the name a list looks for, and "ucamp%3.3d.dat", the name a file is read and
// written under (the same file: names are matched without regard to case).
std::string ListedCampaignName(int n);
std::string CampaignFileName(int n);
// Which of the campaign files 0..999 the folder holds, found by one look at the folder.
std::vector<bool> CampaignFilesIn(const std::string& folder);
// Row n of a slot list: "012 UCAMP012.DAT" when the folder holds that campaign file, else
// "012  - UNUSED -".
std::string SlotRow(int n, bool present);
std::vector<std::string> SlotRows(const std::string& folder);
bool IsUnusedRow(const std::string& row);

// Clears the campaign record and reads the file into it: at most the record's 140,905 bytes, a
// shorter file filling its front. False when the file is missing, empty or cannot be read; size
// receives the file's size (more than the record's when the file is longer).
bool LoadCampaignHeader(const std::string& path, int64_t& size);

} // namespace camputil
