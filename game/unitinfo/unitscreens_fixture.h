// The unit display screens on the scripted screen with the sample game folder's art: its palette,
// fonts, buttons, backgrounds, icons, pictures, description texts and orders of battle. Every text
// drawn is recorded with its place and ink; frames can be saved to look at.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "game/app/app.h"
#include "game/battleui/goldenframe_fixture.h"
#include "game/common/appstate.h"
#include "game/common/resources.h"
#include "game/common/scenario.h"
#include "game/forces/oobfile.h"
#include "game/shell/datapaths.h"
#include "game/shell/heap.h"
#include "game/shell/helpline.h"
#include "game/shell/input.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/palcycle.h"
#include "game/shell/random.h"
#include "game/shell/screenloop.h"
#include "game/shell/settings.h"
#include "game/shell/shapecache.h"
#include "game/shell/text.h"
#include "game/unitinfo/encyclopaedia.h"
#include "platform/gfx/gfx.h"
#include "platform/gfx/ilbm.h"
#include "platform/winsys/scripted.h"
#include "platform/winsys/winsys.h"
#include "sampledata/generator.h"
#include "testkit/testkit.h"

namespace unitinfo_test {

namespace sc = winsys::scripted;

struct Printed {
    int x, y;
    int ink; // entry 9 of the colour map it was drawn with
    const uint8_t* map;
    const uint8_t* font;
    std::string text;
};
inline std::vector<Printed> gPrinted;
inline void Record(gfx::Pane*, int16_t x, int16_t y, const uint8_t* map, const char* text) {
    gPrinted.push_back({x, y, map ? map[9] : -1, map, gCurrentFont, text ? text : ""});
}
// The first text drawn that starts with the prefix, or null.
inline const Printed* Find(const std::string& prefix) {
    for (const Printed& p : gPrinted)
        if (p.text.compare(0, prefix.size(), prefix) == 0) return &p;
    return nullptr;
}
inline bool Drawn(const std::string& part) {
    for (const Printed& p : gPrinted)
        if (p.text.find(part) != std::string::npos) return true;
    return false;
}
// The texts drawn on one row, left to right in drawing order.
inline std::vector<std::string> TextsAt(int y) {
    std::vector<std::string> out;
    for (const Printed& p : gPrinted)
        if (p.y == y) out.push_back(p.text);
    return out;
}

inline std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Steps a test plays on a running screen, one per pause of the screen's loop: each runs when the
// input queued by the step before it has been delivered, so a step may queue clicks of its own.
inline std::vector<std::function<void()>> gSteps;
inline size_t gNextStep = 0;
inline int gStepSession = 0; // steps left in the queue by an earlier run do nothing
inline void QueueNextStep() {
    const int session = gStepSession;
    sc::Wait(40);
    sc::Call([session] {
        if (session != gStepSession || gNextStep >= gSteps.size()) return;
        const std::function<void()> step = gSteps[gNextStep++];
        step();
        QueueNextStep();
    });
}
// Starts the steps; the screen is called after this.
inline void PlaySteps(std::vector<std::function<void()>> steps) {
    gSteps = std::move(steps);
    gNextStep = 0;
    ++gStepSession;
    QueueNextStep();
}
// A click on the middle of a button of the screen menu.
inline void ClickMenuButton(int16_t id) {
    MenuItem* item = MenuFindItem(&gScreenMenu, id);
    ASSERT_NE(item, nullptr) << "no button " << id;
    const int16_t* r = gPaneRects[gScreenMenu.pane];
    sc::Click(r[0] + (item->x0 + item->x1) / 2, r[1] + (item->y0 + item->y1) / 2);
}
inline std::function<void()> Click(int16_t id) {
    return [id] { ClickMenuButton(id); };
}
inline std::function<void()> KeyPress(int key) {
    return [key] { sc::Key(key); };
}
// The mouse onto a button, so that the help line shows what hovering it shows.
inline std::function<void()> Hover(int16_t id) {
    return [id] {
        MenuItem* item = MenuFindItem(&gScreenMenu, id);
        ASSERT_NE(item, nullptr) << "no button " << id;
        const int16_t* r = gPaneRects[gScreenMenu.pane];
        sc::MouseMove(r[0] + (item->x0 + item->x1) / 2, r[1] + (item->y0 + item->y1) / 2);
    };
}
// Saves the frame to look at, and holds it to its golden hash (game/unitinfo/testdata).
inline std::function<void()> SaveFrame(const std::string& name) {
    return [name] {
        EXPECT_FALSE(testkit::SaveLastFrame(name).empty()) << name;
        const sc::Frame* f = sc::LastFrame();
        ASSERT_NE(f, nullptr) << name;
        battleui_test::ExpectGoldenPixelsIn("game/unitinfo/testdata", name, f->pixels);
    };
}

class UnitScreens : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        MakeFolder({"folders", "palette", "fonts", "interface", "battle_graphics", "icons", "oobs",
                    "unitpics", "unitinfo"});
    }
    // The suite's game folder with the sample steps it needs.
    static void MakeFolder(std::vector<const char*> steps) {
        folder_ = new testkit::TempGameFolder();
        for (const char* step : steps)
            ASSERT_TRUE(sample::RunStep(folder_->Path(), step)) << step;
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }

    void SetUp() override {
        std::filesystem::current_path(folder_->Path());
        window_ = testkit::StartScriptedWindow(MainWindowProc);
        testkit::ConnectGraphicsToDisplay();
        gMainWindow = window_;
        sc::KeepFrames(2);
        sc::SetWatchdog(20000);
        ASSERT_TRUE(CreateBlockHeap(24'000'000));
        gHeapOutOfMemoryHook = EvictForMemory;
        Size(640, 480);
        const std::vector<uint8_t> lbm = ReadFile("game data/pictures/interface/palette.lbm");
        ASSERT_TRUE(gfx::IlbmPalette(lbm.data(), lbm.size(), gGamePalette));
        for (int i = 0; i < 256; ++i)
            gfx::SetPaletteEntry(i, &gGamePalette[i * 3]);
        ASSERT_EQ(AdhInit(kShapeCacheSlots, AllocBlock, FreeBlock, GetDataFileSize, ShapeCacheFileName,
                          LoadWholeFile),
                  kShapeCacheSlots);
        ReserveShapeCacheRuns();
        gFont1 = Font("font1.dat");
        gKfFont1 = Font("kffont1.dat");
        gKfFont4 = Font("kffont4.dat");
        ASSERT_TRUE(gFont1 && gKfFont1 && gKfFont4);
        int32_t key;
        std::memcpy(&key, gFont1 + 12, sizeof key);
        for (auto& map : gTextColourMaps) {
            std::memset(map, 0, 256);
            if (key >= 0 && key <= 255) map[key] = 255;
        }
        ResetTextColours();
        gStateColourMaps[0] = gTextColourMaps[1];
        gStateColourMaps[1] = gTextColourMaps[2];
        gStateColourMaps[2] = gTextColourMaps[4];
        gStateColourMaps[3] = gTextColourMaps[5];
        gStateColourMaps[4] = gTextColourMaps[3];
        gItemAfterDrawHook = ResetTextColours;
        gMenuClickHook = nullptr;
        SetFont(gKfFont4);
        gMenuBut1Shapes = static_cast<uint8_t*>(LoadGraphicsFile("menubut1.shp")); // null without the buttons
        gScreenMenu = {0, nullptr, nullptr, 0, 0, 0, nullptr, -1};
        gItemStyle = {};
        gMinItemWidth = 0;
        gCurrentPane = 5;
        gTextLeftMargin = 0;
        gTextBackground = -1;
        gFixedPitch = 0;
        gClickPending = 0;
        gClickedItemId = gHoverItemId = -1;
        gKeyCode = 0;
        gAnyButtonPressed = 0;
        gDisplayDelays = 0;
        gShowIdNumbers = 0;
        gHoverPictureMode = gHoverUnitPanel = gUnitPanelLayout = gHoverPanelInk = 0;
        gUnitPanelX = 210;
        gUnitPanelY = 120;
        gUnitPicturePos = {240, 40};
        gEncyclopaediaSort = kSortDefault;
        gEncyclopaediaDateFilter = 0;
        gScenario = ScenarioRecord{};
        gScenario.nation[0] = 12;
        gScenario.nation[1] = 11;
        gScenario.month = 5;
        gScenario.year = 85;
        gScenario.season = kSeasonSummer;
        gScenario.region = 2;
        ForgetOobCache();
        ClearHelpTexts();
        gPrinted.clear();
        gTextDrawHook = Record;
    }
    void TearDown() override {
        gTextDrawHook = nullptr;
        MenuClose(&gScreenMenu);
        MenuClearActive();
        for (int s = 0; s < kMenuSlotCount; ++s)
            MenuFreeSlot(int16_t(s));
        gScreenMenu = {0, nullptr, nullptr, 0, 0, 0, nullptr, -1};
        FreeScreenShapes();
        AdhShutdown();
        std::memset(gIconRunTable, 0, sizeof gIconRunTable);
        std::memset(gTerrainRunTable, 0, sizeof gTerrainRunTable);
        FreeGraphicsBuffers();
        DestroyBlockHeap();
        gFont1 = gKfFont1 = gKfFont4 = gMenuBut1Shapes = nullptr;
        gCurrentFont = nullptr;
        ForgetOobCache();
        gfx::SetDisplaySink(nullptr);
        winsys::ShutdownLayer();
    }

    static uint8_t* Font(const char* name) {
        return static_cast<uint8_t*>(
            LoadWholeFile((std::string("game data/fonts/") + name).c_str(), nullptr));
    }
    // The screen size the layout is centred in (640 by 480, 1024 by 768, ...).
    static void Size(int width, int height) {
        FreeGraphicsBuffers();
        gFullScreen = true;
        gBaseWidth = gFullScreenClientWidth = width;
        gBaseHeight = gFullScreenClientHeight = height;
        ApplyScreenSize();
        CreateGraphicsBuffers();
        ASSERT_NE(gScreenBuffer, nullptr);
    }
    static int32_t OffsetX() {
        int32_t ox, oy;
        GetCentringOffset(ox, oy);
        return ox;
    }
    static int32_t OffsetY() {
        int32_t ox, oy;
        GetCentringOffset(ox, oy);
        return oy;
    }
    // A click at a place of the 640 by 480 layout, after a short wait.
    static void ClickLayout(int x, int y) {
        sc::Wait(40);
        sc::Click(int(OffsetX()) + x, int(OffsetY()) + y);
    }
    static void Then(std::function<void()> fn) {
        sc::Wait(40);
        sc::Call(std::move(fn));
    }
    // Delivers what is left of the queued input (a key's character after its key down) and forgets
    // the key, so the next screen starts without it.
    static void Drain() {
        for (int i = 0; i < 100 && sc::InputPending(); ++i)
            winsys::PumpMessages();
        gKeyCode = 0;
    }
    static void Press(int key) {
        sc::Wait(40);
        sc::Key(key);
    }
    // The ids of the screen menu's buttons, in the order they were added.
    static std::vector<int> MenuIds() {
        std::vector<int> ids;
        for (MenuItem* item = gScreenMenu.firstItem; item; item = item->next)
            if (item->id > 0) ids.push_back(item->id);
        return ids;
    }
    static bool HasButton(int16_t id) { return MenuFindItem(&gScreenMenu, id) != nullptr; }
    static std::string Label(int16_t id) {
        MenuItem* item = MenuFindItem(&gScreenMenu, id);
        return item ? item->label : "<none>";
    }
    // Saves the last presented frame under the frames folder.
    static void Save(const std::string& name) { EXPECT_FALSE(testkit::SaveLastFrame(name).empty()) << name; }

    static inline testkit::TempGameFolder* folder_ = nullptr;
    winsys::Hwnd window_ = nullptr;
};

} // namespace unitinfo_test
