// The scenario fixer grid.
#include "tools/scenutil/fixer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/common/nations.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/files/pbem.h"
#include "game/files/saveblock.h"
#include "game/forces/formations.h"
#include "game/menus/comments.h"
#include "game/setup/rebuild.h"
#include "platform/forms/messages.h"
#include "tools/scenutil/slots.h"
#include "tools/scenutil/startup.h"

namespace scenutil {

const std::array<const char*, kFixerColumns> kFixerTitles = {
    "Unit",          "Name*",       "Player",  "OOB*",         "Nation",       "Changed?*",
    "Auxiliary?",    "id tag*",     "Icon*",   "Desert Icon*", "Winter Icon*", "Formation",
    "Form Leader? ", "Experience*", "Morale*", "Men*",         "OOB Index*",   "Problem?"};
const std::array<int, kFixerColumns> kFixerWidths = {65, 142, 46, 43, 106, 64, 64, 40, 64,
                                                     64, 73,  79, 64, 64,  49, 43, 64, 64};

namespace {

std::string YesNo(bool yes) {
    return yes ? "Yes" : "No";
}

std::string Number(int64_t v) {
    return std::to_string(v);
}

// A typed value that a byte field cannot hold is held at the nearest end, never wrapped.
uint8_t ClampByte(int32_t v) {
    return uint8_t(std::clamp<int32_t>(v, 0, 255));
}

} // namespace

Fixer::Fixer() {
    FillScenarioNames();
    ClearReportGrid();
}

void Fixer::FillScenarioNames() {
    scenarioNames = AllSlotTexts();
    if (selectedItem >= int(scenarioNames.size())) selectedItem = -1;
}

void Fixer::ListClick(int item) {
    if (item < 0 || item >= int(scenarioNames.size())) {
        selectedItem = -1;
        labelSelected = "None Selected";
        loadEnabled = false;
        return;
    }
    selectedItem = item;
    labelSelected = scenarioNames[size_t(item)];
    loadEnabled = labelSelected.find(kUnusedMark) == std::string::npos;
}

void Fixer::ListDoubleClick(int item) {
    ListClick(item);
    Load();
}

bool Fixer::LoadFixerScenario(int slot) {
    if (!ReadSaveFile(kSaveScenario, int16_t(slot), 0, nullptr)) return false;
    RebuildMapObjectsAfterLoad();
    loadedSlot = slot;
    return true;
}

void Fixer::Load() {
    if (selectedItem < 0 || selectedItem >= int(scenarioNames.size())) return;
    ClearReportGrid();
    if (LoadFixerScenario(selectedItem)) {
        labelLoaded = scenarioNames[size_t(selectedItem)];
        FillReportGrid();
        buttonsEnabled = true;
        nation1Name = NationName(gScenario.nation[0]);
        nation2Name = NationName(gScenario.nation[1]);
        char date[16];
        if (gScenario.year < 100)
            std::snprintf(date, sizeof date, "%2.2d/19%2.2d", int(gScenario.month), int(gScenario.year));
        else
            std::snprintf(date, sizeof date, "%2.2d/20%2.2d", int(gScenario.month),
                          int(gScenario.year) - 100);
        battleDate = date;
        lengthText = "Length: " + Number(gScenario.length);
    } else {
        labelLoaded = "None Loaded";
        buttonsEnabled = false;
        loadedSlot = -1;
        nation1Name.clear();
        nation2Name.clear();
        battleDate.clear();
        lengthText = "Length: ";
    }
    scenarioName = labelLoaded.substr(0, 33);
}

void Fixer::ClearReportGrid() {
    grid.Clear();
    for (int c = 0; c < kFixerColumns; ++c)
        grid.SetCell(c, 0, kFixerTitles[size_t(c)]);
    problemFound = false;
}

void Fixer::FillReportGrid() {
    loadedIcon.fill(0);
    loadedDesertIcon.fill(0);
    loadedWinterIcon.fill(0);
    CheckUnitWeapons(checks);
    for (int n = 0; n < kUnits; ++n) {
        const int row = n + 1;
        grid.SetCell(kColUnit, row, Number(n));
        UnitRecord& u = gUnit[n];
        if (u.inUse != 1) {
            grid.SetCell(kColName, row, kInactive);
            continue;
        }
        char name[16];
        std::snprintf(name, sizeof name, "%.15s", u.name);
        grid.SetCell(kColName, row, name);
        grid.SetCell(kColPlayer, row, Number(u.side));
        grid.SetCell(kColNation, row, Number(u.nation));
        if (u.nation > 99) u.nation = 0;
        grid.SetCell(kColNationName, row, NationName(u.nation));
        grid.SetCell(kColChanged, row, YesNo(u.keepLoadout != 0));
        grid.SetCell(kColAuxiliary, row, YesNo(u.auxStatus != 0));
        grid.SetCell(kColIdTag, row, Number(u.tableNation));
        grid.SetCell(kColIcon, row, Number(u.icon));
        grid.SetCell(kColDesertIcon, row, Number(u.desertIcon));
        grid.SetCell(kColWinterIcon, row, Number(u.winterIcon));
        loadedIcon[size_t(n)] = u.icon;
        loadedDesertIcon[size_t(n)] = u.desertIcon;
        loadedWinterIcon[size_t(n)] = u.winterIcon;
        // A formation number outside the table has no designator and no HQ unit.
        const int f = u.formation;
        const std::string designator = FormationDesignator(int16_t(f < kFormationSlots ? f : -1));
        grid.SetCell(kColFormation, row,
                     Number(f) + " - " + designator + " [" + designator + Number(u.formationSlot) + "]");
        const bool leads = f < kFormationSlots && gForm[f].hqUnit == uint16_t(n);
        grid.SetCell(kColFormLeader, row, leads ? "Yes [" + Number(f) + " - " + designator + "]" : "No");
        grid.SetCell(kColExperience, row, Number(u.experience));
        grid.SetCell(kColMorale, row, Number(u.morale));
        grid.SetCell(kColMen, row, Number(u.men));
        grid.SetCell(kColOobIndex, row, Number(u.oobEntry));
        bool problem = false;
        grid.SetCell(kColProblem, row, ProblemText(n, checks, problem));
        if (problem) problemFound = true;
    }
}

void Fixer::RefreshRatingColumns() {
    for (int n = 0; n < kUnits; ++n) {
        if (gUnit[n].inUse != 1) continue;
        grid.SetCell(kColExperience, n + 1, Number(gUnit[n].experience));
        grid.SetCell(kColMorale, n + 1, Number(gUnit[n].morale));
    }
}

bool Fixer::ApplyReportAndSave(int slot) {
    gScenario.keepCore = 1;
    for (int n = 0; n < kUnits; ++n) {
        UnitRecord& u = gUnit[n];
        if (u.inUse != 1) continue;
        const int row = n + 1;
        int32_t v;
        std::memset(u.name, 0, sizeof u.name);
        std::memcpy(u.name, grid.Cell(kColName, row).data(),
                    std::min<size_t>(15, grid.Cell(kColName, row).size()));
        if (ParseWholeNumber(grid.Cell(kColNation, row), v)) {
            const uint8_t nation = uint8_t(v & 0xFF);
            u.nation = nation >= 100 ? 0 : nation;
        }
        if (ParseWholeNumber(grid.Cell(kColIdTag, row), v))
            u.tableNation = uint8_t(std::clamp<int32_t>(v, 0, 100));
        bool iconChanged = false;
        // Packed fields: no pointers into the record.
        auto setIcon = [&u](int k, uint16_t icon) {
            if (k == 0) u.icon = icon;
            if (k == 1) u.desertIcon = icon;
            if (k == 2) u.winterIcon = icon;
        };
        const uint16_t snapshots[3] = {loadedIcon[size_t(n)], loadedDesertIcon[size_t(n)],
                                       loadedWinterIcon[size_t(n)]};
        for (int k = 0; k < 3; ++k) {
            if (!ParseWholeNumber(grid.Cell(kColIcon + k, row), v)) continue;
            setIcon(k, uint16_t(v));
            if (uint16_t(v) != snapshots[k]) iconChanged = true;
        }
        if (iconChanged) u.keepLoadout = 1;
        if (ParseWholeNumber(grid.Cell(kColMorale, row), v)) u.morale = ClampByte(v);
        if (ParseWholeNumber(grid.Cell(kColExperience, row), v)) u.experience = ClampByte(v);
        if (ParseWholeNumber(grid.Cell(kColMen, row), v)) u.men = ClampByte(v);
        // An OOB file has entries 0..999 only; any other number leaves the entry as it is.
        if (ParseWholeNumber(grid.Cell(kColOobIndex, row), v) && v >= 0 && v < 1000) u.oobEntry = uint16_t(v);
        if (!iconChanged) {
            const std::string changed = Lower(grid.Cell(kColChanged, row));
            if (!changed.empty()) u.keepLoadout = changed.find('y') != std::string::npos ? 1 : 0;
        }
        grid.SetCell(kColOobIndex, row, Number(u.oobEntry));
    }
    return WriteSaveFile(kSaveScenario, int16_t(slot), 0, nullptr);
}

bool Fixer::Save() {
    if (forms::ShowMessageBox("Save these edits?", "Save Scenario", forms::BoxIcon::None,
                              forms::BoxButtons::OkCancel) != forms::BoxAnswer::Ok)
        return false;
    // The game's writer would refuse with a wait for a key on its own screen, which this program has
    // not: the refusal is told at once.
    if (AnyPbemPassword()) {
        Tell(kPbemSaveRefused);
        return false;
    }
    if (!ApplyReportAndSave(loadedSlot)) {
        Tell("Save FAILED!");
        return false;
    }
    std::memset(gScenarioComment, 0, sizeof gScenarioComment);
    std::snprintf(gScenarioComment, sizeof gScenarioComment, "%s", scenarioName.c_str());
    if (!WriteScenarioComment(int16_t(loadedSlot)))
        Tell(
            "The scenario is saved, but its comment file could not be written: the slot keeps its old name.");
    const int saved = loadedSlot;
    FillScenarioNames();
    ListClick(saved);
    Load();
    return true;
}

bool Fixer::NameSearch(const std::string& text) {
    const std::string wanted = Lower(Trim(text));
    if (wanted.empty()) return false;
    const int start = nameSearchRow < 0 ? 0 : (nameSearchRow + 1) % kUnits;
    for (int k = 0; k < kUnits; ++k) {
        const int n = (start + k) % kUnits;
        if (Lower(grid.Cell(kColName, n + 1)).find(wanted) == std::string::npos) continue;
        nameSearchRow = n;
        currentColumn = kColName;
        currentRow = n + 1;
        return true;
    }
    return false;
}

std::vector<std::string> Fixer::TestAllScenarios(const std::function<void()>& serve,
                                                 const std::function<void(const std::string&)>& add) {
    std::vector<std::string> lines;
    auto line = [&](const std::string& text) {
        lines.push_back(text);
        if (add) add(text);
    };
    for (const char* text : {"Start Run", "===", ""})
        line(text);
    for (int i = 0; i < kScenarioSlots; ++i) {
        ListDoubleClick(i);
        if (serve) serve();
        if (problemFound) line("Problem Found in scenario " + Number(i) + "  --- " + labelLoaded);
    }
    ListDoubleClick(0);
    for (const char* text : {"", "===", "Run Complete"})
        line(text);
    return lines;
}

} // namespace scenutil
