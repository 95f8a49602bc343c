// The shared pick list of the editor's numbered fields: every allowed number of a kind with its
// name, shown modally; the number chosen comes back. The window installs the list it shows; a test
// answers from a queue (ScriptedPicks), as with the message boxes.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace oobeditor {

enum PickKind : int {
    kPickUnit = 0,
    kPickFormation = 1,
    kPickMoveClass = 2,
    kPickFormationType = 3,
    kPickNationality = 4,
    kPickUnitClass = 5,
    kPickUnitWeapon = 6,
    kPickWeaponClass = 7,
    kPickPurchasePage = 8,
};

inline constexpr const char* kInvalidChoice = "XX INVALID CHOICE XX";

// "Pick List : Unit" ... "Pick List : Purchase Page".
std::string PickListTitle(int kind);
// One line per entry, entry 0 first, from the loaded tables and the name tables.
std::vector<std::string> PickListLines(int kind);
// Whether line `line` of the list is shown as kInvalidChoice (formations that may not be chosen).
bool PickLineInvalid(int kind, int line);

// The chosen entry's number, 0 for a line shown as kInvalidChoice, -2 when the list was cancelled.
int Pick(int kind);

// Shows the list and gives the index of the line chosen, or a negative number for a cancel.
using PickHandler =
    std::function<int(int kind, const std::string& title, const std::vector<std::string>& lines)>;
// Installs a handler and returns the one it replaces; with none, every pick is cancelled.
PickHandler SetPickHandler(PickHandler handler);

// For tests: answers every pick while it lives with the queued line indexes (-1: cancel; past the
// queue every pick is cancelled) and keeps the kinds asked.
class ScriptedPicks {
  public:
    ScriptedPicks();
    ~ScriptedPicks();
    ScriptedPicks(const ScriptedPicks&) = delete;
    ScriptedPicks& operator=(const ScriptedPicks&) = delete;

    void Answer(int line);
    const std::vector<int>& Kinds() const { return kinds_; }
    // The lines of the last list shown.
    const std::vector<std::string>& LastLines() const { return lastLines_; }

  private:
    std::vector<int> answers_, kinds_;
    std::vector<std::string> lastLines_;
    size_t next_ = 0;
    PickHandler previous_;
};

} // namespace oobeditor
