// Scenario slot file sets and the Renumber tab.
#include "tools/scenutil/slots.h"

#include <cstring>
#include <sys/stat.h>

#include "game/files/saveblock.h"
#include "game/menus/comments.h"
#include "platform/winsys/files.h"
#include "tools/scenutil/startup.h"

namespace scenutil {

namespace {

SlotFileOps DefaultOps() {
    return {[](const std::string& from, const std::string& to) { return winsys::RenameFile(from, to); },
            [](const std::string& from, const std::string& to) { return winsys::CopyFile(from, to, false); },
            [](const std::string& path) { return winsys::RemoveFile(path); }};
}

// Shared by the whole process: renames, copies and removals of the slot sets go through it, so a
// replaced member takes effect in SetChange and in DeleteScenarioFiles alike.
SlotFileOps gOps = DefaultOps();

// lstat looks at the name itself and does not follow links, so even a link whose target is gone
// counts as present.
bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

bool IsPlainFile(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A name that is there but no plain file (a folder, a link) is never touched.
bool UsableName(const std::string& path) {
    // A free name is usable too, so an absent comment or briefing does not block a change.
    return !Exists(path) || IsPlainFile(path);
}

// One set change as a list of undoable steps: each done step is remembered, and Undo walks them
// back in reverse order, so a failure leaves every file as it was.
class SetChange {
  public:
    // Moves an existing file out of the way to a free name beside it.
    bool Backup(const std::string& path) {
        std::string aside = path + ".mwbak";
        // Looks for a name not yet taken, so a leftover is not overwritten: for "a.dat" it tries
        // "a.dat.mwbak", then "a.dat.mwbak1", then "a.dat.mwbak2".
        for (int n = 1; Exists(aside); ++n)
            aside = path + ".mwbak" + std::to_string(n);
        if (!gOps.rename(path, aside)) return false;
        // Recorded only after the rename has worked, so Undo does not try to reverse a step that
        // did not happen.
        done_.push_back({Kind::Moved, aside, path});
        backups_.push_back(aside);
        return true;
    }
    bool Move(const std::string& from, const std::string& to) {
        if (!gOps.rename(from, to)) return false;
        done_.push_back({Kind::Moved, to, from});
        return true;
    }
    bool Copy(const std::string& from, const std::string& to) {
        if (!gOps.copy(from, to)) return false;
        done_.push_back({Kind::Made, to, ""});
        return true;
    }
    void Undo() {
        // The order matters because names are reused. In a move from 3 to 7, the old file of 7
        // goes aside and the file of 3 takes its name; going back, the name of 7 must be freed
        // first, or the old file could not return to it.
        for (auto it = done_.rbegin(); it != done_.rend(); ++it) {
            if (it->kind == Kind::Moved)
                gOps.rename(it->now, it->was);
            else
                gOps.remove(it->now);
        }
        done_.clear();
        backups_.clear();
    }
    // The change stands: the files moved aside go.
    void Commit() {
        // Until this point the old target files still exist under their aside names; after it the
        // change can no longer be undone.
        for (const std::string& b : backups_)
            gOps.remove(b);
        done_.clear();
        backups_.clear();
    }

  private:
    enum class Kind { Moved, Made };
    struct Done {
        Kind kind;
        std::string now, was; // Moved: back from now to was; Made: remove now
    };
    std::vector<Done> done_;
    // The aside names once more, kept apart from the steps because Commit removes just these and
    // must not touch the moved or copied files.
    std::vector<std::string> backups_;
};

bool SetIsUsable(const SlotFiles& f) {
    return UsableName(f.scenario) && UsableName(f.comment) && UsableName(f.briefing);
}

// Source, target and their files pass every check before anything is touched.
bool CanChange(int source, int target, SlotFiles& s, SlotFiles& t) {
    // The range is checked first because SlotFileNames gives empty paths for a bad slot. Equal
    // slots are refused because setting the target aside would take the source's own files away.
    if (!IsScenarioSlot(source) || !IsScenarioSlot(target) || source == target) return false;
    s = SlotFileNames(source);
    t = SlotFileNames(target);
    return IsPlainFile(s.scenario) && SetIsUsable(s) && SetIsUsable(t);
}

} // namespace

// Hands out the live object, not a copy: assigning to a member changes the operations at once,
// until RestoreFileOps is called.
SlotFileOps& FileOps() {
    return gOps;
}

void RestoreFileOps() {
    gOps = DefaultOps();
}

bool IsScenarioSlot(int slot) {
    return slot >= 0 && slot < kScenarioSlots;
}

SlotFiles SlotFileNames(int slot) {
    char name[64] = {};
    if (!IsScenarioSlot(slot) || !BuildSaveFileName(name, sizeof name, kSaveScenario, int16_t(slot), 0))
        return {};
    std::string base = name;
    // Cuts exactly four characters, so the built name must end in a three-letter extension:
    // "scenarios/kfscn007.dat" becomes "scenarios/kfscn007", from which the three paths are made.
    base.resize(base.size() - 4); // ".dat"
    return {InGameFolder(base + ".dat"), InGameFolder(base + ".cmt"), InGameFolder(base + ".txt")};
}

std::string SlotText(int slot) {
    ReadScenarioComment(int16_t(slot));
    char text[260] = {};
    // The read leaves its result in the global gScenarioComment. The copy lets the text be cut
    // without changing the global, and goes by the global's size, so that must not exceed this
    // buffer.
    std::memcpy(text, gScenarioComment, sizeof gScenarioComment);
    if (text[0] == 0) return std::to_string(slot) + kUnusedMark;
    // Every later break becomes a terminator, and the returned string ends at the first one:
    // "Bridge at dawn\r\nsecond line" gives "Bridge at dawn". Starting at 1 keeps a leading break
    // from leaving an empty text.
    for (size_t i = 1; i < sizeof text; ++i)
        if (text[i] == '\r' || text[i] == '\n') text[i] = 0;
    return text;
}

std::vector<std::string> AllSlotTexts() {
    std::vector<std::string> texts;
    texts.reserve(kScenarioSlots);
    for (int slot = 0; slot < kScenarioSlots; ++slot)
        texts.push_back(SlotText(slot));
    return texts;
}

bool DeleteScenarioFiles(int slot) {
    if (!IsScenarioSlot(slot)) return false;
    const SlotFiles f = SlotFileNames(slot);
    // The scenario file goes first, so when it cannot be removed the comment and the briefing are
    // still there.
    if (!gOps.remove(f.scenario)) return false;
    if (IsPlainFile(f.comment)) gOps.remove(f.comment);
    if (IsPlainFile(f.briefing)) gOps.remove(f.briefing);
    return true;
}

bool MoveScenarioFiles(int source, int target) {
    SlotFiles s, t;
    if (!CanChange(source, target, s, t)) return false;
    SetChange change;
    const std::string* targets[] = {&t.scenario, &t.comment, &t.briefing};
    // All three target files go aside, even those the source has no counterpart for; that is how
    // an old briefing disappears with its set. The comma expression runs Undo first and then
    // returns false.
    for (const std::string* name : targets)
        if (IsPlainFile(*name) && !change.Backup(*name)) return change.Undo(), false;
    const std::pair<const std::string*, const std::string*> moves[] = {
        {&s.scenario, &t.scenario}, {&s.comment, &t.comment}, {&s.briefing, &t.briefing}};
    for (const auto& [from, to] : moves)
        if (IsPlainFile(*from) && !change.Move(*from, *to)) return change.Undo(), false;
    // Reached only when every existing source file has its new name.
    change.Commit();
    return true;
}

bool CopyScenarioFiles(int source, int target, bool overwrite) {
    SlotFiles s, t;
    if (!CanChange(source, target, s, t)) return false;
    if (IsPlainFile(t.scenario) && !overwrite) return false;
    const bool withComment = IsPlainFile(s.comment), withBriefing = IsPlainFile(s.briefing);
    SetChange change;
    // The old target files that the new set replaces (or, for a comment, drops) go aside first.
    if (IsPlainFile(t.scenario) && !change.Backup(t.scenario)) return change.Undo(), false;
    if (IsPlainFile(t.comment) && !change.Backup(t.comment)) return change.Undo(), false;
    // Unlike the comment, an old briefing goes aside only when a new one will take its place;
    // otherwise it stays with the new scenario.
    if (withBriefing && IsPlainFile(t.briefing) && !change.Backup(t.briefing)) return change.Undo(), false;
    if (!change.Copy(s.scenario, t.scenario)) return change.Undo(), false;
    if (withComment && !change.Copy(s.comment, t.comment)) return change.Undo(), false;
    if (withBriefing && !change.Copy(s.briefing, t.briefing)) return change.Undo(), false;
    change.Commit();
    return true;
}

void RenumberTab::FillSlotLists() {
    // The choices are dropped together with the old texts, because after a change a chosen slot
    // may hold another scenario or none.
    sourceSlot = targetSlot = -1;
    sourcePanel = "No source";
    targetPanel = "No target";
    items = AllSlotTexts();
}

void RenumberTab::ClickSource(int item) {
    // An item outside the list is ignored and the earlier choice stays, so a slot chosen by a
    // click is a valid index into items.
    if (!IsScenarioSlot(item) || size_t(item) >= items.size()) return;
    sourceSlot = item;
    sourcePanel = items[size_t(item)];
}

void RenumberTab::ClickTarget(int item) {
    if (!IsScenarioSlot(item) || size_t(item) >= items.size()) return;
    targetSlot = item;
    targetPanel = items[size_t(item)];
}

bool RenumberTab::DeleteClick() {
    if (sourceSlot < 0) {
        Tell("Please select a scenario to delete in the source scenario column!");
        return false;
    }
    if (!Ask("Delete Scenario " + std::to_string(sourceSlot) + " => " + items[size_t(sourceSlot)] + "?"))
        return false;
    if (!DeleteScenarioFiles(sourceSlot)) {
        Tell("error deleting file!");
        return false;
    }
    FillSlotLists();
    return true;
}

namespace {

// The shared road of Move and Copy: both choices made, the overwrite question, the operation.
bool MoveOrCopy(RenumberTab& tab, const char* noSource, const char* noTarget, const char* failed,
                const std::function<bool(int, int)>& operation) {
    if (tab.sourceSlot < 0) {
        Tell(noSource);
        return false;
    }
    if (tab.targetSlot < 0) {
        Tell(noTarget);
        return false;
    }
    if (tab.sourceSlot == tab.targetSlot) {
        Tell("The source and the target are the same slot!");
        return false;
    }
    // Asked only when the target holds a scenario file. Cancel returns before any file is touched
    // and keeps both choices.
    if (IsPlainFile(SlotFileNames(tab.targetSlot).scenario) &&
        !Ask("Overwrite Existing target Scenario " + std::to_string(tab.targetSlot) + " => " +
             tab.items[size_t(tab.targetSlot)] + "?"))
        return false;
    if (!operation(tab.sourceSlot, tab.targetSlot)) {
        Tell(failed);
        return false;
    }
    tab.FillSlotLists();
    return true;
}

} // namespace

bool RenumberTab::MoveClick() {
    return MoveOrCopy(*this, "Please select a scenario to move in the source scenario column!",
                      "Please select a scenario slot to move to in the target slots column!",
                      "Error Moving Scenario!!", MoveScenarioFiles);
}

bool RenumberTab::CopyClick() {
    // Overwrite is passed as true because MoveOrCopy has already put that question to the user;
    // the lambda also fits the three-argument copy to the two slots the shared code passes.
    return MoveOrCopy(*this, "Please select a scenario to copy in the source scenario column!",
                      "Please select a scenario slot to copy to in the target slots column!",
                      "Error Copying Scenario!!", [](int s, int t) { return CopyScenarioFiles(s, t, true); });
}

} // namespace scenutil
