// libFuzzer target of the scenario utility's readers: a scenario slot's file set as the fixer loads
// it. The input is the scenario file, then its briefing text and its comment (parts split as
// testkit/fuzz/fuzzkit.h splits them). The run works in a copy of the sample game folder, with the
// game's data started there once. Whatever the files hold: the slot's text is a single line; a file
// the game's reader refuses loads nothing; a loaded one fills the fixer grid with a row per unit, its
// problem checks, the formations editor's lists, the change-unit lists of both sides and the scenario
// data; and the scenario the fixer saves from it loads again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/forms/messages.h"
#include "testkit/fuzz/fuzzkit.h"
#include "tools/scenutil/changeunit.h"
#include "tools/scenutil/fixer.h"
#include "tools/scenutil/formeditor.h"
#include "tools/scenutil/problems.h"
#include "tools/scenutil/scenariodata.h"
#include "tools/scenutil/slots.h"
#include "tools/scenutil/startup.h"

using namespace scenutil;

namespace {

// Keeps the texts from being optimised away.
size_t sink;

constexpr int kSlot = 5, kSavedSlot = 6;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    forms::SetMessageBoxHandler([](const forms::MessageBoxRequest&) { return forms::BoxAnswer::Ok; });
    if (chdir(fuzzkit::SampleCopy().c_str()) != 0) std::abort();
    StartGameData();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto parts = fuzzkit::SplitParts(data, size, 3);
    const SlotFiles files = SlotFileNames(kSlot);
    fuzzkit::WriteFile(files.scenario, parts[0].data(), parts[0].size());
    for (size_t p = 1; p < 3; ++p) {
        const std::string& path = p == 1 ? files.briefing : files.comment;
        if (p < parts.size())
            fuzzkit::WriteFile(path, parts[p].data(), parts[p].size());
        else
            std::remove(path.c_str());
    }
    const std::string text = SlotText(kSlot);
    if (text.find_first_of("\r\n") != std::string::npos) __builtin_trap();

    Fixer fixer;
    if (!fixer.LoadFixerScenario(kSlot)) return 0;
    fixer.FillReportGrid();
    for (int row = 1; row < kFixerRows; row += 37)
        sink += fixer.grid.Cell(kColProblem, row).size() + fixer.grid.Cell(kColName, row).size();
    sink += ProblemListLines(text, fixer.grid, fixer.checks).size();
    FormationEditor formations(fixer);
    formations.Show();
    for (int f = 0; f < int(formations.formationLines.size()) && f < 8; ++f)
        formations.ShowFormationDetails(f);
    for (int side = 0; side < 2; ++side) {
        ChangeUnitWindow change(fixer);
        change.side = side;
        change.FillUnitLists();
        if (!change.unitLines.empty()) change.UnitClick(int(change.unitLines.size()) - 1);
        if (!change.typeLines.empty()) change.TypeClick(int(change.typeLines.size()) - 1);
    }
    const ScenarioData d = ReadScenarioData(kSlot);
    sink += d.locationName.size() + d.briefing.size();
    if (d.locationName.size() > 30) __builtin_trap();

    if (fixer.ApplyReportAndSave(kSavedSlot)) {
        Fixer again;
        if (!again.LoadFixerScenario(kSavedSlot)) __builtin_trap();
    }
    return 0;
}
