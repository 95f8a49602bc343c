// The OOB set manager without its window: listing a set of OOB files, installing a custom set into
// the game's OOB folder and restoring the default set. Only whole OOB files are copied (named obat,
// three digits and .obf, of exactly the OOB file's size); every file a copy replaces is kept first
// in a numbered backup set beside the custom sets, from which the manager can install it again.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace controlpanel {

// Relative to the game folder.
inline constexpr const char* kOobFolder = "game data/oobs";
inline constexpr const char* kDefaultOobSet = "game data/oobs/default oobs";
inline constexpr const char* kCustomOobSets = "game data/oobs/custom oobs";
// A backup set is kCustomOobSets + "/backup " + a number, the first that is free.
inline constexpr int kMaxBackupSets = 9999;

// The names of the files of the folder that match obat*.obf (letter case aside), neither folders
// nor hidden, sorted. An empty or missing folder lists nothing.
std::vector<std::string> ListOobSetFiles(const std::string& folder);
// Why a listed file is not copied; empty for an OOB file. size is the file's size in bytes.
std::string OobFileRefusal(const std::string& name, unsigned long long size);

struct SetCopyResult {
    int copied = 0;
    std::vector<std::string> failed;  // source paths
    std::vector<std::string> skipped; // "name: why"
    std::string backupFolder;         // empty when nothing was replaced
};
// Copies each named file of the source folder into the destination in order, replacing a file of
// that name after keeping it in a new backup set under backupRoot (only when its bytes differ).
// progress is called with each name before its copy, failure with the source path of each copy
// that fails, errno holding the failing call's error or 0 (the copying goes on with the next file).
SetCopyResult CopyOobSet(const std::string& source, const std::vector<std::string>& names,
                         const std::string& destination, const std::string& backupRoot,
                         const std::function<void(const std::string&)>& progress,
                         const std::function<void(const std::string&)>& failure);

// The manager's state and actions; the window shows sourceText in its source line and files in its
// list, and enables its Install button by installEnabled.
class OobSetManager {
  public:
    explicit OobSetManager(std::string gameFolder);

    void FormShow();
    void ActionSelectFiles();
    // "Pick Custom OOB Set": the dialog opens at the custom sets, which become the source even when
    // it is cancelled; PickedFile takes the chosen file (an empty path is a cancel).
    void BeginPickFolder();
    void PickedFile(const std::string& path);
    // Each asks first; true when the copy ran (the manager then closes).
    bool BitBtnInstallClick();
    bool ActionRestoreDefaultOOBS();
    void ActionSetFactoryDefaults();
    void ActionCopyFiles();

    // Told each "Copying File : <name>" line before its copy; the window shows it and keeps its
    // messages flowing.
    std::function<void(const std::string&)> onProgress;

    std::string destination, source, lastListed, dialogFolder;
    std::string sourceText;
    std::vector<std::string> files;
    bool installEnabled = false;
    SetCopyResult lastCopy;

  private:
    std::string gameFolder_;
};

} // namespace controlpanel
