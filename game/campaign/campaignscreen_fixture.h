// The campaign screens on the scripted screen: a temporary game folder with the sample's palette,
// backgrounds, button sets and "battle.shp", the kit's test font, the texts drawn, and scripted
// steps run one per pass of the screen loop.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "game/battleui/screenscript_fixture.h"
#include "game/common/gamestate.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/shell/datapaths.h"
#include "game/shell/helpline.h"
#include "game/shell/random.h"
#include "game/shell/screenkit_fixture.h"
#include "platform/winsys/files.h"
#include "sampledata/generator.h"
#include "testkit/calllog.h"
#include "testkit/testkit.h"

namespace {

class CampaignScreen : public screenkit_test::ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        for (const char* step : {"folders", "palette", "interface", "battle_graphics"})
            ASSERT_TRUE(sample::RunStep(folder.Path(), step)) << step;
        gKfFont1 = gKfFont4 = gFont1 = font_;
        gMenuBut1Shapes = static_cast<uint8_t*>(LoadGraphicsFile("menubut1.shp"));
        ASSERT_NE(gMenuBut1Shapes, nullptr);
        gDisplayDelays = 0;
        gStandInCalls.clear();
        gTexts.clear();
        gTextDrawHook = RecordText;
        gSteps.clear();
        gNextStep = 0;
        ClearScenario();
        GetCentringOffset(ox, oy);
    }
    void TearDown() override {
        gTextDrawHook = nullptr;
        FreeScreenShapes();
        gKfFont1 = gKfFont4 = gFont1 = nullptr;
        gMenuBut1Shapes = nullptr;
        gDisplayDelays = 1;
        ScreenFixture::TearDown();
    }
    // Runs the screen with the steps queued so far, one step a pass of its loop.
    // The first step waits for the screen to be drawn: the menu holds its first button.
    static void RunSession(const std::function<void()>& screen, int16_t firstId) {
        gSteps.insert(gSteps.begin(), [firstId] {
            return gScreenMenu.slot >= 0 && MenuFindItem(&gScreenMenu, firstId) != nullptr;
        });
        ++gSession;
        gNextStep = 0;
        QueueNextStep();
        screen();
        EXPECT_EQ(gNextStep, gSteps.size()) << "the screen left before its steps ended";
        gSteps.clear();
    }
    // Clicks the button when it is there, else fails the step.
    static void ThenClick(int16_t id, int times = 1) {
        for (int i = 0; i < times; ++i)
            ThenClickButton(id);
    }
    static std::string HelpOf(int16_t id) {
        for (const HelpTextEntry& e : gHelpTexts)
            if (e.id == id) return e.text;
        return "(none)";
    }
    static std::string LabelOf(int16_t id) {
        const MenuItem* item = MenuFindItem(&gScreenMenu, id);
        return item ? item->label : "(none)";
    }
    static bool Offered(int16_t id) { return MenuFindItem(&gScreenMenu, id) != nullptr; }
    // A text drawn whole, or one that holds the part.
    static bool Drew(const std::string& text) {
        for (const std::string& t : gTexts)
            if (t == text) return true;
        return false;
    }
    static bool DrewPart(const std::string& part) { return Shown(part); }

    testkit::TempGameFolder folder;
    int32_t ox = 0, oy = 0;
};

} // namespace
