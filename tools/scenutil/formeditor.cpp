// The formations and leaders editor.
#include "tools/scenutil/formeditor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/common/nations.h"
#include "game/common/records.h"
#include "game/forces/formations.h"
#include "tools/scenutil/bulkedits.h"
#include "tools/scenutil/fixer.h"

namespace scenutil {

// Builds the editor's list lines, panel texts and leader grid from the game's formation, unit and
// leader tables, and writes edits back to them. Formation names and levels go straight into the
// records, after which the list and the selected formation's panel are rebuilt. Leader edits stay
// in the grid until SaveLeaderData copies them, so a refill before that discards them. List lines
// and grid rows are tied to record numbers by position, which is why unused records keep their
// place.
const std::array<const char*, 11> kRankTitleTable = {"Pvt.", "L/Cpl.", "Cpl.",     "Sgt.", "2nd Lt.", "Lt.",
                                                     "Cpt.", "Maj.",   "Lt. Col.", "Col.", "Brigader"};
const std::array<const char*, 4> kLevelItems = {"0 = Platoon", "1 = Company", "2 = UNUSED!", "3 = Force HQ"};
// In the order of the kLeaderCol values. The starred titles are the columns SaveLeaderData reads
// back; edits in the others are not stored.
const std::array<const char*, kLeaderColumns> kLeaderTitles = {
    "Leader ID", "Active?",  "*Name",  "Nat ID",  "Nation",          "*Rank",       "*Rally",   "*Inf Cmd",
    "*Arm Cmd",  "*Art Cmd", "*Kills", "Unit ID", "Associated Unit", "Unit Morale", "Unit Exp."};

namespace {

// The precision stops the read after 15 characters, so a name field without a terminator is not
// overrun.
std::string Name15(const char* name) {
    char text[16];
    std::snprintf(text, sizeof text, "%.15s", name);
    return text;
}

// Clearing all 16 bytes first leaves nothing of a longer old name behind and keeps the last byte
// as the terminator.
void SetName15(char (&name)[16], const std::string& text) {
    std::memset(name, 0, sizeof name);
    std::memcpy(name, text.data(), std::min<size_t>(15, text.size()));
}

bool IsFormation(int f) {
    return f >= 0 && f < kEditorFormations;
}

bool IsLeader(int l) {
    return l >= 0 && l < kLeaderSlots;
}

// Level box item 2 ("UNUSED!") stores level 1.
uint8_t LevelOfItem(int item) {
    return uint8_t(item == 2 ? 1 : item);
}

// The range is tested before the narrowing, since a number such as 65536 would otherwise turn into
// formation 0. Numbers outside the table are passed on as -1.
std::string Designator(int f) {
    return FormationDesignator(int16_t(IsFormation(f) ? f : -1));
}

} // namespace

// Takes the stored level, not the box's item, so a stored 2 comes out as unknown.
const char* LevelText(int level) {
    switch (level) {
    case 0:
        return "Platoon";
    case 1:
        return "Company";
    case 3:
        return "Force HQ";
    default:
        return "UNKNOWN!";
    }
}

std::string RankTitle(int rank) {
    return rank >= 0 && rank < int(kRankTitleTable.size()) ? kRankTitleTable[size_t(rank)] : "";
}

void FormationEditor::Show() {
    FillFormationList();
    FillLeaderGrid();
}

// Empties the unit list and panel too, but leaves selectedFormation alone. A caller that wants the
// selected formation to stay visible must call ShowFormationDetails afterwards.
void FormationEditor::FillFormationList() {
    formationLines.clear();
    subUnitLines.clear();
    subUnitLeaders.clear();
    panelFormname.clear();
    for (int f = 0; f < kEditorFormations; ++f) {
        const FormationRecord& r = gForm[f];
        if (r.inUse != 1) {
            // An unused formation still gets a line, so that a line's index is its formation
            // number.
            formationLines.push_back(std::to_string(f) + " - INACTIVE - ");
            continue;
        }
        formationLines.push_back(std::to_string(f) + " - " + Designator(f) + " -> " + Name15(r.name) +
                                 " level = " + std::to_string(r.hqLevel) + " " + LevelText(r.hqLevel));
    }
}

// Counts k only over matching units, so with designator A the third unit found is labelled A2,
// whatever its unit number. The leader numbers are kept line for line beside the texts, because
// SubUnitDoubleClick looks them up by line.
int FormationEditor::FillSubUnitList(int f) {
    subUnitLines.clear();
    subUnitLeaders.clear();
    panelFormname.clear();
    const std::string designator = Designator(f);
    int k = 0;
    for (int n = 0; n < kUnits; ++n) {
        const UnitRecord& u = gUnit[n];
        if (u.inUse != 1 || u.formation != f) continue;
        const int l = u.leader;
        char line[160];
        std::snprintf(line, sizeof line, "%d - %s%d> %.15s : %s (Leader %d %s)", n, designator.c_str(), k,
                      u.name, NationName(u.nation), l, IsLeader(l) ? Name15(gLeader[l].name).c_str() : "");
        subUnitLines.push_back(line);
        subUnitLeaders.push_back(l);
        ++k;
    }
    return k;
}

void FormationEditor::ShowFormationDetails(int f) {
    if (!IsFormation(f)) return;
    selectedFormation = f;
    const int units = FillSubUnitList(f);
    const FormationRecord& r = gForm[f];
    panelFormname = std::to_string(f) + " - " + Designator(f) + " -> " + Name15(r.name) +
                    " Units= " + std::to_string(units);
    // The formation's first unit names its leader record; a number outside the table names none.
    const int l = r.commandUnit;
    leaderId = std::to_string(l);
    leaderName = IsLeader(l) ? Name15(gLeader[l].name) : "";
    leaderRank = IsLeader(l) ? std::to_string(gLeader[l].rank) : "";
    leaderRankText = IsLeader(l) ? RankTitle(gLeader[l].rank) : "";
    formName = Name15(r.name);
    const int hq = r.hqUnit;
    // A number of kUnits or more names no unit and leaves both texts empty.
    commandUnitId = hq < kUnits ? std::to_string(hq) : "";
    commandUnitName = hq < kUnits ? Name15(gUnit[hq].name) : "";
    // A level above 3 has no item in the box, so none is selected. SetFormationNameAndLevel
    // ignores item -1, so renaming such a formation keeps its level.
    levelItem = r.hqLevel <= 3 ? r.hqLevel : -1;
}

void FormationEditor::SetFormationNameAndLevel(const std::string& name, int item) {
    const int f = selectedFormation;
    if (!IsFormation(f)) return;
    SetName15(gForm[f].name, name);
    // Choosing item 2 stores level 1, so the panel shown again below moves the box to item 1.
    if (item >= 0 && item < int(kLevelItems.size())) gForm[f].hqLevel = LevelOfItem(item);
    FillFormationList();
    ShowFormationDetails(f);
}

void FormationEditor::UpdateCheckedToLevel(int item) {
    if (item < 0 || item >= int(kLevelItems.size())) return;
    // Indexed by formation number, so checked must keep kEditorFormations entries.
    for (int f = 0; f < kEditorFormations; ++f)
        if (checked[size_t(f)]) gForm[f].hqLevel = LevelOfItem(item);
    const int f = selectedFormation;
    FillFormationList();
    // The refill has just emptied the panel, so a selected formation has to be shown again.
    if (IsFormation(f)) ShowFormationDetails(f);
}

void FormationEditor::SubUnitDoubleClick(int line) {
    if (line < 0 || line >= int(subUnitLeaders.size())) return;
    const int l = subUnitLeaders[size_t(line)];
    // The list may hold leader numbers outside the table; a double click on such a line changes
    // nothing.
    if (!IsLeader(l)) return;
    currentTab = 1;
    // Row 0 holds the titles, so leader l is in row l + 1.
    leaderTopRow = leaderCurrentRow = l + 1;
    leaderCurrentColumn = 1;
}

void FormationEditor::FillLeaderGrid() {
    leaders.Clear();
    for (int c = 0; c < kLeaderColumns; ++c)
        leaders.SetCell(c, 0, kLeaderTitles[size_t(c)]);
    for (int l = 0; l < kLeaderSlots; ++l) {
        const int row = l + 1;
        leaders.SetCell(kLeaderColId, row, std::to_string(l));
        LeaderRecord& r = gLeader[l];
        if (r.inUse != 1) {
            leaders.SetCell(kLeaderColActive, row, "No");
            continue;
        }
        leaders.SetCell(kLeaderColActive, row, "Yes");
        std::string name = Name15(r.name);
        // Keeps the cell to one line. Without a line break, find gives npos and the whole name is
        // taken; with one, a later SaveLeaderData stores the shortened name.
        name = name.substr(0, name.find('\n'));
        leaders.SetCell(kLeaderColName, row, name);
        leaders.SetCell(kLeaderColNation, row, std::to_string(r.nation));
        // Filling also corrects the record: nation 120 is shown as 120 this time, but is set to 0
        // before its name is looked up, so the next fill shows 0.
        if (r.nation > 99) r.nation = 0;
        leaders.SetCell(kLeaderColNationName, row, NationName(r.nation));
        leaders.SetCell(kLeaderColRank, row, std::to_string(r.rank));
        leaders.SetCell(kLeaderColRally, row, std::to_string(r.rally));
        leaders.SetCell(kLeaderColInfantry, row, std::to_string(r.command[0]));
        // Armour is command[2] and artillery command[1], the reverse of their column order.
        // SaveLeaderData has to use the same pairing or the two ratings would be swapped.
        leaders.SetCell(kLeaderColArmour, row, std::to_string(r.command[2]));
        leaders.SetCell(kLeaderColArtillery, row, std::to_string(r.command[1]));
        leaders.SetCell(kLeaderColKills, row, std::to_string(r.kills));
        // Searches from the top down and stops at the first match, so if units 3 and 7 share a
        // leader, unit 7 is shown.
        for (int n = kUnits - 1; n >= 0; --n) {
            const UnitRecord& u = gUnit[n];
            if (u.inUse != 1 || u.leader != l) continue;
            leaders.SetCell(kLeaderColUnit, row, std::to_string(n));
            leaders.SetCell(kLeaderColUnitName, row, Name15(u.name));
            leaders.SetCell(kLeaderColUnitMorale, row, std::to_string(u.morale));
            leaders.SetCell(kLeaderColUnitExperience, row, std::to_string(u.experience));
            break;
        }
    }
}

// Takes the cells of leaders in use and holds the numbers in range; a cell that does not parse
// leaves its field unchanged. The grid is not refilled, so a rally typed as 200 is stored as 127
// but still reads 200 until the next fill.
void FormationEditor::SaveLeaderData() {
    // The game reads rally and command as signed bytes: above 127 they would turn negative.
    constexpr int32_t kRatingTop = 127;
    for (int l = 0; l < kLeaderSlots; ++l) {
        LeaderRecord& r = gLeader[l];
        if (r.inUse != 1) continue;
        const int row = l + 1;
        // Written without a check, so an emptied cell clears the name.
        SetName15(r.name, leaders.Cell(kLeaderColName, row));
        int32_t v;
        if (ParseWholeNumber(leaders.Cell(kLeaderColRank, row), v))
            r.rank = uint8_t(std::clamp<int32_t>(v, 0, 10));
        if (ParseWholeNumber(leaders.Cell(kLeaderColRally, row), v))
            r.rally = int8_t(std::clamp<int32_t>(v, 0, kRatingTop));
        if (ParseWholeNumber(leaders.Cell(kLeaderColInfantry, row), v))
            r.command[0] = int8_t(std::clamp<int32_t>(v, 0, kRatingTop));
        if (ParseWholeNumber(leaders.Cell(kLeaderColArmour, row), v))
            r.command[2] = int8_t(std::clamp<int32_t>(v, 0, kRatingTop));
        if (ParseWholeNumber(leaders.Cell(kLeaderColArtillery, row), v))
            r.command[1] = int8_t(std::clamp<int32_t>(v, 0, kRatingTop));
        if (ParseWholeNumber(leaders.Cell(kLeaderColKills, row), v))
            r.kills = uint16_t(std::clamp<int32_t>(v, 0, 255));
    }
}

void FormationEditor::RenationaliseLeaders(const RenationaliseChoice& choice) {
    // The qualifier is needed: the bare name would find this method and call it again without end.
    scenutil::RenationaliseLeaders(choice);
    FillLeaderGrid();
}

// Both grids show unit morale and experience, so both are brought up to date from the records.
void FormationEditor::AfterRatings() {
    FillLeaderGrid();
    fixer_.RefreshRatingColumns();
}

// Looks in the grid's cells, so names typed but not yet saved are found as well. It starts one
// past the last hit and wraps, trying that hit again last; a single match is therefore found each
// time, and a miss leaves the position unchanged.
bool FormationEditor::LeaderSearch(const std::string& text) {
    const std::string wanted = Lower(Trim(text));
    if (wanted.empty()) return false;
    const int start = leaderSearchRow < 0 ? 0 : (leaderSearchRow + 1) % kLeaderSlots;
    for (int k = 0; k < kLeaderSlots; ++k) {
        const int l = (start + k) % kLeaderSlots;
        if (Lower(leaders.Cell(kLeaderColName, l + 1)).find(wanted) == std::string::npos) continue;
        leaderSearchRow = l;
        leaderCurrentRow = l + 1;
        leaderCurrentColumn = kLeaderColName;
        return true;
    }
    return false;
}

} // namespace scenutil
