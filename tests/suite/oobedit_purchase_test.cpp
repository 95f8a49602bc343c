// A unit edited in the OOB editor and saved there is bought in the game with that change: the editor's
// own load, edit boxes, commit and save write the nation's file, and the game's purchase screens,
// driven through the scripted back end, read it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/setup/purchasefixture.h"
#include "platform/forms/messages.h"
#include "tools/oobeditor/editor.h"
#include "tools/oobeditor/unitpage.h"

namespace {

using namespace setuptest;

class EditedUnitInThePurchaseScreen : public PurchaseFlow {
  protected:
    void SetUp() override {
        PurchaseFlow::SetUp();
        UseSampleArt();
        gAllowed = 5000;
    }
    // The editor started in the game folder, the nation opened from its list, the unit's name and
    // cost typed into their boxes, committed (F12) and saved (Ctrl+S).
    void EditInTheOobEditor(int16_t unit, const std::string& name, const std::string& cost) {
        forms::ScriptedMessageBoxes boxes;
        oobeditor::ResetEditor();
        oobeditor::StartEditor(folder.Path(), folder.Path());
        oobeditor::SetList();
        oobeditor::mainWindow.nationLine = kNation - 1;
        ASSERT_TRUE(oobeditor::KobListBoxDblClick());
        oobeditor::SelectRecord(unit);
        oobeditor::SetUnitBox(oobeditor::UnitName, name);
        oobeditor::SetUnitBox(oobeditor::UnitCost, cost);
        oobeditor::CommitButtonClick();
        oobeditor::SaveBtnClick();
        EXPECT_FALSE(oobeditor::unsavedEdits);
        EXPECT_TRUE(boxes.Shown().empty()) << boxes.Log().front();
        oobeditor::ResetEditor();
    }
};

TEST_F(EditedUnitInThePurchaseScreen, TheTankPlatoonIsOfferedAndBoughtWithTheEditedTank) {
    // The platoon's three tanks of 100 points become "Leopard A4" tanks of 150.
    EditInTheOobEditor(kTank, "Leopard A4", "150");
    ForgetOobCache();
    BuyForceHeadquarters(0);
    const uint16_t hqCost = gSpent;
    ClickAt(52, 55 + 14 * 1); // the Tank Platoon's row on ARMOUR
    Look([hqCost] {
        EXPECT_TRUE(Drawn("Tank Platoon\n"));
        EXPECT_TRUE(Drawn("Cost: 450   Points Remaining: " + std::to_string(5000 - hqCost) + "\n"));
        EXPECT_EQ(Label(101), "  Leopard A4\n");
        EXPECT_EQ(Label(102), "  Leopard 2\n") << "the unedited alternative stays";
        EXPECT_FALSE(testkit::SaveLastFrame("suite_edited_unit_formation_purchase").empty());
    });
    ClickAt(33, 36);  // BUY
    ClickAt(130, 36); // EXIT
    Look([hqCost] {
        EXPECT_EQ(gSpent, hqCost + 450);
        int bought = 0;
        for (int u = 0; u < kUnitSlots; ++u)
            if (gUnit[u].inUse == 1 && gUnit[u].oobEntry == kTank) {
                ++bought;
                EXPECT_EQ(std::string(gUnit[u].name, strnlen(gUnit[u].name, 15)), "Leopard A4");
            }
        EXPECT_EQ(bought, 3);
        EXPECT_FALSE(testkit::SaveLastFrame("suite_edited_unit_purchase").empty());
    });
    ClickAt(336, 245); // DONE
    EXPECT_TRUE(PurchaseScreen(0));
}

} // namespace
