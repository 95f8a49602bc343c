// A scenario fixed in the scenario utility's fixer grid and saved there is loaded by the game and
// plays a turn with the fix in effect: the grid's cells are typed as a user types them, Save writes the
// slot with its keep-edits marks, and the game's own slot loader, its rebuild after loading and its
// end-of-turn pass take the scenario from the file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/common/upcalls.h"
#include "game/forces/emptybattle.h"
#include "game/menus/savelists.h"
#include "game/setup/battleend.h"
#include "game/setup/rebuild.h"
#include "game/shell/random.h"
#include "game/turn/reinforcements.h"
#include "platform/forms/messages.h"
#include "tools/scenutil/fixer.h"
#include "tools/scenutil/scenutil_fixture.h"

namespace {

using namespace scenutil;
using namespace scenutil::test;

constexpr int kSlot = 10;

std::string UnitName(const UnitRecord& u) {
    return std::string(u.name, strnlen(u.name, 15));
}

TEST(FixedScenarioInTheGame, LoadsAndPlaysATurnWithTheEditedUnit) {
    // Two small forces of the fixture nations, written with the game's writer.
    WriteFixtureScenario(kSlot, "Fixer play test");
    forms::ScriptedMessageBoxes boxes;
    Fixer fixer;
    fixer.FillScenarioNames();
    fixer.ListClick(kSlot);
    fixer.Load();
    ASSERT_EQ(fixer.loadedSlot, kSlot);
    // The first unit of side 0 of more than one man, and another unit's icon.
    int unit = -1, other = -1;
    for (int u = 0; u < kUnits; ++u) {
        if (fixer.grid.Cell(kColName, u + 1) == kInactive) continue;
        if (unit < 0 && fixer.grid.Cell(kColPlayer, u + 1) == "0" &&
            std::stoi(fixer.grid.Cell(kColMen, u + 1)) > 1)
            unit = u;
        else if (unit >= 0 && other < 0 &&
                 fixer.grid.Cell(kColIcon, u + 1) != fixer.grid.Cell(kColIcon, unit + 1))
            other = u;
    }
    ASSERT_GE(unit, 0);
    ASSERT_GE(other, 0);
    const std::string icon = fixer.grid.Cell(kColIcon, other + 1);
    fixer.grid.SetCell(kColName, unit + 1, "Bridge Guard");
    fixer.grid.SetCell(kColMen, unit + 1, "1");
    fixer.grid.SetCell(kColIcon, unit + 1, icon); // an icon edit marks the unit changed
    boxes.Answer(forms::BoxAnswer::Ok);
    ASSERT_TRUE(fixer.Save());

    // Nothing of the scenario left in memory: the game takes it from the slot, as START does.
    ClearBattleTables();
    ASSERT_TRUE(LoadScenarioSlot(kSlot));
    EXPECT_EQ(+gScenario.keepCore, 1) << "the slot carries the keep-edits mark";
    gScenario.keepCore = 1;
    RebuildMapObjectsAfterLoad();
    WithdrawReinforcements();
    const UnitRecord& u = gUnit[unit];
    ASSERT_EQ(u.inUse, 1);
    EXPECT_EQ(u.side, 0);
    EXPECT_EQ(UnitName(u), "Bridge Guard");
    EXPECT_EQ(+u.men, 1);
    EXPECT_EQ(std::to_string(u.icon), icon)
        << "the changed unit keeps its icon through the rebuild from its type";

    // The first turn: each side's end-of-turn pass and the battle's end test.
    SeedRandom(11);
    gScenario.turn = 1;
    EndSideTurn(0);
    EndSideTurn(1);
    EXPECT_EQ(BattleContinues(), 1) << "one turn without fire ends no battle";
    EXPECT_EQ(u.inUse, 1);
    EXPECT_EQ(UnitName(u), "Bridge Guard");
    EXPECT_EQ(+u.men, 1) << "the unit plays its turn with the edited strength";
    EXPECT_EQ(std::to_string(u.icon), icon);
    EXPECT_EQ(boxes.Log(), std::vector<std::string>{"Save Scenario: Save these edits?"});
}

} // namespace
