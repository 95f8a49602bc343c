// The scenario slots of the game folder: a slot's file set (scenario file, comment and briefing
// text), the slot text the lists show, and the Renumber tab's delete, move and copy of whole sets.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace scenutil {

inline constexpr int kScenarioSlots = 1000;
inline constexpr const char* kUnusedMark = " - UNUSED - ";

struct SlotFiles {
    std::string scenario, comment, briefing; // paths in the game folder, as found on disk
};

bool IsScenarioSlot(int slot);
// The set's paths: the scenario file's name with ".cmt" and ".txt" for the comment and the briefing,
// each matched without regard to case, so a file of either case is found (new files take the case
// the game writes).
SlotFiles SlotFileNames(int slot);
// The comment up to its first line break after the first character, or "<slot> - UNUSED - " when the
// slot has no comment (a slot is used only through its comment).
std::string SlotText(int slot);
std::vector<std::string> AllSlotTexts();

// The file operations of the sets, replaceable by a test that needs one to fail.
struct SlotFileOps {
    std::function<bool(const std::string& from, const std::string& to)> rename;
    std::function<bool(const std::string& from, const std::string& to)> copy;
    std::function<bool(const std::string& path)> remove;
};
SlotFileOps& FileOps();
void RestoreFileOps();

// Deletes the scenario file, then the comment and the briefing (their absence is no error); false
// when the scenario file cannot be deleted.
bool DeleteScenarioFiles(int slot);
// A move or copy of a set onto another slot. Refused (false, nothing changed) for the same slot, a
// source without a scenario file, a name of either set that is not a plain file, and, for a copy
// without overwrite, a target that holds a scenario. Comment and briefing go along when the source
// has them. Any failure puts back every file as it was before.
// A move replaces the target's whole set. A copy replaces the target's scenario and comment (a
// target comment goes when the source has none) and its briefing only when the source has one.
bool MoveScenarioFiles(int source, int target);
bool CopyScenarioFiles(int source, int target, bool overwrite);

// The Renumber tab without its window: the two slot lists, the chosen slots and their panels, and
// the three buttons with their questions and messages.
class RenumberTab {
  public:
    RenumberTab() { FillSlotLists(); }
    // Rebuilds both lists from the comment files and forgets both choices.
    void FillSlotLists();
    void ClickSource(int item);
    void ClickTarget(int item);
    // Each true when the slot files changed (the fixer's slot list is then refilled too).
    bool DeleteClick();
    bool MoveClick();
    bool CopyClick();

    std::vector<std::string> items; // slot texts, item n is slot n
    int sourceSlot = -1, targetSlot = -1;
    std::string sourcePanel, targetPanel;
};

} // namespace scenutil
