// The bottom bar of the orders map at 640 and 1024 pixels wide, driven as a player would: an own unit
// in hand, a seen enemy on the TARGET screen, and a hidden enemy; then the encyclopaedia key. The
// frames and the bar alone are saved to look at.
// The map fixture first: the shot fixture builds on its map view.
#include "game/map/mapfixture.h"

#include "game/battleui/mapshot_fixture.h"

#include <cstring>
#include <string>
#include <vector>

#include "game/app/app.h"
#include "game/battleui/ordersmap.h"
#include "game/battleui/phasemenu.h"
#include "game/common/appstate.h"
#include "game/common/battlestate.h"
#include "game/common/records.h"
#include "game/common/typerecords.h"
#include "game/files/pbem.h"
#include "game/files/recorder.h"
#include "game/map/mapview.h"
#include "game/shell/palcycle.h"
#include "game/unitinfo/statusline.h"
#include "platform/winsys/scripted.h"
#include "testkit/calllog.h"
#include "testkit/testkit.h"

namespace {

namespace sc = winsys::scripted;

// The bar of the last frame, twice its size, beside the whole frame.
void SaveBar(const std::string& name) {
    gDisplayDelays = 1; // the map drawing waits on the display pauses
    DrawMapView(false, 0);
    DrawOverviewMap(0, false);
    gDisplayDelays = 0;
    PresentFrame();
    const sc::Frame* f = sc::LastFrame();
    ASSERT_NE(f, nullptr);
    const int16_t* r = gPaneRects[3];
    sc::Frame bar;
    bar.width = 2 * (r[2] - r[0]);
    bar.height = 2 * (r[3] - r[1]);
    bar.palette = f->palette;
    for (int y = 0; y < bar.height; ++y)
        for (int x = 0; x < bar.width; ++x)
            bar.pixels.push_back(f->pixels[size_t((r[1] + y / 2) * f->width + r[0] + x / 2)]);
    EXPECT_TRUE(testkit::WritePng(bar, testkit::FramesDir() + "/" + name + "_bar.png"));
    EXPECT_FALSE(testkit::SaveLastFrame(name).empty());
}

// Palette indices drawn in the bar other than its background 0.
std::vector<int> BarInks() {
    std::vector<int> inks;
    const int16_t* r = gPaneRects[3];
    for (int y = r[1]; y < r[3]; ++y)
        for (int x = r[0]; x < r[2]; ++x) {
            const int c = gfx::GetPixel(gScreenPane, x, y);
            if (c > 0 && std::find(inks.begin(), inks.end(), c) == inks.end()) inks.push_back(c);
        }
    return inks;
}

class BottomBar : public maptest::MapScreen {
  protected:
    static void SetUpTestSuite() {
        MapScreen::SetUpTestSuite();
        for (const char* step :
             {"folders", "interface", "mapbuttons", "texts", "pager_shapes", "fonts", "zoomterrain"})
            maptest::RunSampleStep(folder_->Path(), step);
    }
    void SetUp() override {
        MapScreen::SetUp();
        winsys::InstallWindowProc(MainWindowProc);
        gMainWindow = window_;
        sc::KeepFrames(2);
        // The game's own bar font, as the start-up loads it.
        gKfFont4 = static_cast<uint8_t*>(LoadWholeFile("game data/fonts/kffont4.dat", nullptr));
        ASSERT_NE(gKfFont4, nullptr);
        gKfFont1 = gFont1 = gKfFont4;
        gMenuBut1Shapes = static_cast<uint8_t*>(LoadGraphicsFile("menubut1.shp"));
        ASSERT_NE(gMenuBut1Shapes, nullptr);
        ResetScreenKitState();
        ResetTextColours();
        gTexts.clear();
        gTextDrawHook = RecordText;
        gSteps.clear();
        gNextStep = 0;
        SetUpForces();
        SetMapZoom(1);
        gDisplayDelays = 1;
        DrawMapView(false, 0);
        gDisplayDelays = 0;
        std::memcpy(gGamePalette, gfx::Palette(), sizeof gGamePalette);
    }
    void TearDown() override {
        gTextDrawHook = nullptr;
        MenuClose(&gScreenMenu);
        MenuClearActive();
        for (int s = 0; s < kMenuSlotCount; ++s)
            MenuFreeSlot(int16_t(s));
        gScreenMenu = {0, nullptr, nullptr, 0, 0, 0, nullptr, -1};
        FreeScreenShapes();
        for (int16_t ch = 0; ch < 3; ++ch)
            CloseRecorderChannel(ch);
        MapScreen::TearDown();
    }
    static void Wide() {
        FreeGraphicsBuffers();
        gBaseWidth = gFullScreenClientWidth = 1024;
        gBaseHeight = gFullScreenClientHeight = 768;
        ApplyScreenSize();
        CreateGraphicsBuffers();
        ASSERT_NE(gScreenBuffer, nullptr);
        gDisplayDelays = 1;
        DrawMapView(false, 0);
        gDisplayDelays = 0;
    }

    // Side 0: a tank in contact with its HQ that has moved, an infantry squad in a carrier; side 1:
    // a tank that side 0 sees and a gun hidden from it.
    static void SetUpForces() {
        for (int16_t u = 0; u < 8; ++u) {
            PlaceObject(u, -1, -1);
            gUnit[u] = UnitRecord{};
        }
        gUnitCount = 0;
        std::memset(gLosList, 0, sizeof gLosList);
        WeaponRecord& gun = gWeaponTable[1];
        std::snprintf(gun.name, sizeof gun.name, "75mm gun");
        gun.weaponClass = 2;
        gun.warheadSize = 4;
        gun.accuracy = 90;
        gun.range = 20;
        gun.inUse = 1;
        auto unit = [](int16_t u, int16_t x, int16_t y, int side, uint16_t icon, uint8_t cls,
                       uint16_t formation, uint8_t slot, const char* name) {
            maptest::PutUnit(u, x, y, side, icon, side == 0 ? 0 : 180);
            UnitRecord& r = gUnit[u];
            r.unitClass = cls;
            r.formation = formation;
            r.formationSlot = slot;
            r.firstPassenger = -1;
            r.speed = 30;
            r.men = 4;
            r.vision = 10;
            r.rateOfFire = 8;
            r.engageRange = 12;
            r.fireOrder = kNoFireOrder;
            r.unitType = 65535;
            r.leader = r.crewLink = kNoUnit;
            for (int s = 0; s < 4; ++s)
                r.weapon[s] = -1;
            r.weapon[0] = 1;
            r.weaponActive[0] = 1;
            r.ammo[0][kAmmoHE] = 20;
            r.ammo[0][kAmmoAP] = 20;
            std::snprintf(r.name, sizeof r.name, "%s", name);
        };
        unit(0, 10, 10, 0, 13, 13, 0, 0, "Leader tank");
        gUnit[0].vehicle = 1;
        gUnit[0].hqLink = 2;
        gUnit[0].movesUsed = 8;
        gUnit[0].hexesMoved = 4;
        gUnit[0].suppression = 6;
        unit(1, 11, 12, 0, 48, 20, 1, 0, "Carrier");
        gUnit[1].capacity = 110;
        unit(2, 11, 12, 0, 19, 1, 1, 1, "Rifle squad");
        gUnit[1].firstPassenger = 2;
        gUnit[2].carriedBy = 1;
        unit(4, 16, 10, 1, 25, 13, 2, 0, "Enemy tank");
        gUnit[4].vehicle = 1;
        unit(5, 30, 13, 1, 35, 5, 2, 1, "Hidden gun"); // beyond the battle's visibility
        gLoc[5].hidden = 1;
        for (int16_t e : {4, 5})
            gUnit[e].engageRange = 0; // no reaction fire in the session
        for (int16_t f = 0; f < 3; ++f) {
            gForm[f].inUse = 1;
            gForm[f].side = f < 2 ? 0 : 1;
            gForm[f].designator = f;
        }
        gLosList[0][4] = 1;
        gScenario.turn = 3;
        gScenario.length = 15;
        gScenario.visibility = 10;
        gScenario.nation[0] = 1;
        gScenario.nation[1] = 2;
        gScenario.mapSide[0] = 0;
        gScenario.mapSide[1] = 1;
        gCompSide = 2;
        std::memset(&gEmail, 0, sizeof gEmail);
        gTurnEnded = 0;
        gNoBattleReport = 0;
        gPbemFinishLater = 0;
        gGameAbandoned = 0;
        FLAGCheatOn = 0;
        gEditorMode = 0;
        gRangeCode = 0;
    }

    static void RunTurn(int width) {
        const std::string w = std::to_string(width);
        ThenClickButton(2);
        ThenWaitFor(26);
        Then([w] {
            EXPECT_EQ(0, gOrdersUnit);
            SaveBar("bottombar_own_" + w);
            EXPECT_TRUE(Shown("Leader tank "));
            EXPECT_TRUE(Shown("  In Contact\n"));
            EXPECT_TRUE(Shown("Ready, moving at 7 mph  "));
            EXPECT_TRUE(Shown("RANGE: 600 yards"));
            EXPECT_TRUE(Shown("MOVES: 22 :"));
            EXPECT_TRUE(Shown("SUPPRESSION: 6 "));
            EXPECT_TRUE(Shown(" Turn 3 "));
            EXPECT_TRUE(Shown(" Visibility 10 "));
            EXPECT_TRUE(Shown(" Length 15 "));
            // The bar's ink and the contact word's are on its background.
            const std::vector<int> inks = BarInks();
            EXPECT_NE(std::find(inks.begin(), inks.end(), 13), inks.end());
            EXPECT_NE(std::find(inks.begin(), inks.end(), 11), inks.end());
            gTexts.clear();
        });
        // The carried squad: its carrier and nothing more.
        Then([] { ClickHex(11, 12); });
        Then([w] {
            SaveBar("bottombar_carried_" + w);
            EXPECT_TRUE(Shown("CARRIED BY: Carrier "));
            gTexts.clear();
            ClickHex(10, 10);
        });
        // The TARGET screen shows the seen enemy: its name and status alone.
        Then([] {
            EXPECT_EQ(0, gOrdersUnit);
            gTexts.clear();
            sc::Char('t');
        });
        ThenWaitFor(8);
        Then([w] {
            SaveBar("bottombar_seen_enemy_" + w);
            EXPECT_TRUE(Shown("Enemy tank\n"));
            EXPECT_TRUE(Shown("Ready\n"));
            EXPECT_FALSE(Shown("SHOTS: ")) << "nothing more of the enemy";
            sc::Char('q');
        });
        ThenWaitFor(26);
        // The hidden enemy leaves the bar blank but for the header.
        Then([w] {
            gTexts.clear();
            DrawUnitStatusLine(5, 0);
            DrawMapHeader();
            EXPECT_EQ(gTexts, (std::vector<std::string>{" Turn 3 ", " Visibility 10 ", " Length 15 "}));
            RefreshScreen();
            SaveBar("bottombar_hidden_enemy_" + w);
        });
        // The encyclopaedia key opens the encyclopaedia; its EXIT comes back to the map.
        Then([] {
            gTexts.clear();
            sc::Char('e');
        });
        gSteps.push_back([] { return Shown("ENCYCLOPAEDIA"); });
        ThenClickButton(199);
        ThenWaitFor(26);
        ThenClickButton(26);
        Then([] { sc::Char('y'); });
        sc::MouseMove(300, 200);
        ++gSession;
        gNextStep = 0;
        QueueNextStep();
        EXPECT_TRUE(OrdersPhaseMenu(0));
        EXPECT_EQ(gNextStep, gSteps.size()) << "the screen left before the session ended";
    }
};

TEST_F(BottomBar, OwnUnitSeenAndHiddenEnemyAt640) {
    RunTurn(640);
}

TEST_F(BottomBar, OwnUnitSeenAndHiddenEnemyAt1024) {
    Wide();
    RunTurn(1024);
}

} // namespace
