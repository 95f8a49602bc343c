/*
 * Builds the text lines of each pick list from the loaded tables and the name functions, and turns
 * the line chosen into an entry number. Pick does the whole round: it checks the kind, builds the
 * lines, calls the installed handler and checks its answer. A line's position is also its entry
 * number, so unusable entries are kept in the list under another text instead of being dropped.
 * ScriptedPicks replaces the handler with prepared answers.
 */
#include "tools/oobeditor/picklist.h"

#include <cstdio>

#include "tools/oobeditor/editor.h"
#include "tools/oobeditor/names.h"
#include "tools/oobeditor/oobfile.h"

namespace oobeditor {

namespace {

// Empty until a form or script installs one; Pick then answers -2.
PickHandler gHandler;

struct KindInfo {
    const char* title;
    int last;   // entries 0..last
    int digits; // of the number at the start of a line
};

// Indexed by kind, so the rows must stay in the order of the kPick values.
constexpr KindInfo kKinds[] = {
    {"Pick List : Unit", 999, 3},         {"Pick List : Formation", 999, 3},
    {"Pick List : Movement Class", 9, 2}, {"Pick List : Formation Type", 4, 2},
    {"Pick List : Nationality", 99, 2},   {"Pick List : Unit Class", 255, 2},
    {"Pick List : Unit Weapon", 249, 3},  {"Pick List : Weapon Class", 24, 2},
    {"Pick List : Purchase Page", 10, 2},
};

bool KnownKind(int kind) {
    return kind >= 0 && kind < int(std::size(kKinds));
}

// The caller must have checked the kind: every value without a case of its own falls to the
// purchase page names. Entry 0 of units, formations and weapons means none and gets a fixed text.
std::string EntryName(int kind, int n) {
    switch (kind) {
    case kPickUnit:
        return n == 0 ? "NO UNIT" : gTables.units[size_t(n)].name;
    case kPickFormation:
        if (n == 0) return "NO UNIT";
        return PickLineInvalid(kind, n) ? kInvalidChoice : gTables.formations[size_t(n)].name;
    case kPickMoveClass:
        return MoveClassName(n);
    case kPickFormationType:
        return FormationTypeName(n);
    case kPickNationality:
        return NationName(n);
    case kPickUnitClass:
        return UnitClassName(n);
    case kPickUnitWeapon:
        return n == 0 ? "NO WEAPON IN SLOT" : gTables.weapons[size_t(n)].name;
    case kPickWeaponClass:
        return WeaponClassName(n);
    default:
        return BuyPageName(n);
    }
}

} // namespace

std::string PickListTitle(int kind) {
    return KnownKind(kind) ? kKinds[kind].title : "Pick List";
}

bool PickLineInvalid(int kind, int line) {
    if (kind != kPickFormation || line < 1 || line >= kOobFormationEntries) return false;
    // Only sections, and platoons outside a combat group, can be sub-formations.
    const int type = gTables.formations[size_t(line)].formationType;
    return type > 1 || (currentFormationType == 3 && type != 0);
}

std::vector<std::string> PickListLines(int kind) {
    std::vector<std::string> lines;
    if (!KnownKind(kind)) return lines;
    const KindInfo& k = kKinds[kind];
    for (int n = 0; n <= k.last; ++n) {
        char number[16];
        // The precision is a minimum: with 3 digits 7 becomes "007", and with 2 digits unit class
        // 255 still prints in full.
        std::snprintf(number, sizeof number, "%.*d", k.digits, n);
        lines.push_back(std::string(number) + " - " + EntryName(kind, n));
    }
    return lines;
}

// Returns -2 when nothing was chosen: unknown kind, no handler, a cancel or an index outside the
// list. An invalid formation gives 0, the same as choosing "NO UNIT", so callers must tell 0 from
// -2.
int Pick(int kind) {
    if (!KnownKind(kind) || !gHandler) return -2;
    const std::vector<std::string> lines = PickListLines(kind);
    const int line = gHandler(kind, PickListTitle(kind), lines);
    if (line < 0 || line >= int(lines.size())) return -2;
    return PickLineInvalid(kind, line) ? 0 : line;
}

// Hands back the old handler so that a temporary user can restore it afterwards.
PickHandler SetPickHandler(PickHandler handler) {
    PickHandler previous = std::move(gHandler);
    gHandler = std::move(handler);
    return previous;
}

// Records each kind asked for and the latest lines, then gives the answers in the order they were
// added. When they run out it gives -1, which Pick reports as -2.
ScriptedPicks::ScriptedPicks() {
    previous_ = SetPickHandler([this](int kind, const std::string&, const std::vector<std::string>& lines) {
        kinds_.push_back(kind);
        lastLines_ = lines;
        return next_ < answers_.size() ? answers_[next_++] : -1;
    });
}

// The handler refers to this object, so the previous one must be back before it is gone.
ScriptedPicks::~ScriptedPicks() {
    SetPickHandler(std::move(previous_));
}

void ScriptedPicks::Answer(int line) {
    answers_.push_back(line);
}

} // namespace oobeditor
