// The whole program run as a player runs it: VaskMapEdit started on the scripted back end in a
// copy of the sample game folder of its own, and a list of steps that play the player's part. Each step runs
// on one of the program's own pumps; a step that finds the screen not ready yet (its button not added) is
// tried again a little later, and a few passes go by between steps so that input is taken whole.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "game/common/mapdata.h"
#include "game/common/mapviewvars.h"
#include "game/map/mapview.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/text.h"
#include "platform/winsys/scripted.h"
#include "platform/winsys/winsys.h"
#include "testkit/scratch.h"
#include "testkit/testkit.h"
#include "tools/mapeditor/shell.h"

namespace editorrun {

namespace fs = std::filesystem;
namespace sc = winsys::scripted;

inline std::vector<std::function<bool()>> gSteps;
inline size_t gNextStep = 0;
inline int gRetries = 0;
inline int gSession = 0; // a chain left queued by an earlier run stops at once
inline std::vector<std::string> gTexts;
inline std::vector<gfx::Pane*> gTextPanes; // the pane of each text

inline void RecordText(gfx::Pane* pane, int16_t, int16_t, const uint8_t*, const char* text) {
    gTexts.push_back(text ? text : "");
    gTextPanes.push_back(pane);
}

// True when a text containing the part was printed since the last ForgetTexts (on the pane given).
inline bool Shown(const std::string& part, const gfx::Pane* on = nullptr) {
    for (size_t i = 0; i < gTexts.size(); ++i)
        if (gTexts[i].find(part) != std::string::npos && (!on || gTextPanes[i] == on)) return true;
    return false;
}
inline void ForgetTexts() {
    gTexts.clear();
    gTextPanes.clear();
}

inline void RunNextStep();
inline void QueueNextStep() {
    const int session = gSession;
    sc::Call([session] {
        if (session == gSession) RunNextStep();
    });
}
inline void RunNextStep() {
    if (gNextStep >= gSteps.size()) return;
    if (gSteps[gNextStep]()) {
        ++gNextStep;
        gRetries = 0;
    } else if (++gRetries > 2000) {
        ADD_FAILURE() << "step " << gNextStep << " never became ready";
        gNextStep = gSteps.size();
        // Out of any prompt, the edit screen and the main menu: the program ends.
        for (int k = 0; k < 6; ++k) {
            sc::Wait(200);
            sc::Key(winsys::VK_ESCAPE);
        }
        return;
    }
    sc::Wait(40);
    QueueNextStep();
}

inline void Then(std::function<void()> step) {
    gSteps.push_back([step] {
        step();
        return true;
    });
}
// A step that waits until the condition holds, then runs.
inline void When(
    std::function<bool()> ready, std::function<void()> step = [] {}) {
    gSteps.push_back([ready, step] {
        if (!ready()) return false;
        step();
        return true;
    });
}

inline const MenuItem* ActiveItem(int16_t id) {
    if (gScreenMenu.slot < 0 || !MenuIsActive(&gScreenMenu)) return nullptr;
    return MenuFindItem(&gScreenMenu, id);
}
inline void ClickItem(const MenuItem* item, int button = 0) {
    const int16_t* r = gPaneRects[gScreenMenu.pane];
    sc::Click(r[0] + (item->x0 + item->x1) / 2, r[1] + (item->y0 + item->y1) / 2, button);
}
// A click on the middle of the screen menu's button, once it is there.
inline void ThenClick(int16_t id) {
    gSteps.push_back([id] {
        const MenuItem* item = ActiveItem(id);
        if (!item) return false;
        ClickItem(item);
        return true;
    });
}
// Clicks the button until the click has done what it should: a click that lands while the screen
// shows a message is taken by the rebuild that follows, as a player's would be.
inline void ThenClickUntil(int16_t id, std::function<bool()> done) {
    auto waited = std::make_shared<int>(-1);
    gSteps.push_back([id, done, waited] {
        if (*waited >= 0 && done()) return true;
        const MenuItem* item = ActiveItem(id);
        if (item && (*waited < 0 || *waited > 50)) {
            ClickItem(item);
            *waited = 0;
        } else if (*waited >= 0) {
            ++*waited;
        }
        return false;
    });
}
// A click on the middle of a hex of the map view.
inline void ClickHex(int16_t x, int16_t y, int button = 0) {
    int16_t px, py;
    HexToPixelCentre(int16_t(x - gViewX), int16_t(y - gViewY), px, py);
    const int sx = gPaneRects[0][0] + px, sy = gPaneRects[0][1] + py;
    int16_t hx = -1, hy = -1, pct = 0;
    ASSERT_TRUE(PixelToHex(0, sx, sy, hx, hy, pct))
        << x << "," << y << " is not in view from " << gViewX << "," << gViewY << " at zoom " << gZoom << ": "
        << sx << "," << sy;
    ASSERT_EQ(x, hx);
    ASSERT_EQ(y, hy);
    sc::Click(sx, sy, button);
}
// Typed at a player's pace: an input line reads one key a pass.
inline void Type(const std::string& text) {
    for (char c : text) {
        sc::Char(c);
        sc::Wait(20);
    }
}
inline void PressEnter() {
    sc::Wait(20);
    sc::Key(winsys::VK_RETURN);
}

// The frame as the program last presented it, as <frames>/<name>.png.
inline void Snapshot(const std::string& name) {
    Then([name] { EXPECT_FALSE(testkit::SaveLastFrame(name).empty()); });
}

class EditorRun : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder_ = testkit::NewScratchFolder("mapeditor_run");
        fs::copy(VASK_SAMPLE_FOLDER, folder_, fs::copy_options::recursive);
    }
    static void TearDownTestSuite() { testkit::RemoveScratchFolder(folder_); }

    void SetUp() override {
        previous_ = fs::current_path();
        fs::current_path(folder_);
        winsys::SelectBackend(winsys::Backend::Scripted);
        sc::Reset();
        sc::SetMetrics(1920, 1050, 4, 1920, 1080);
        sc::SetWatchdog(600'000);
        sc::KeepFrames(2);
        gSteps.clear();
        gNextStep = 0;
        gRetries = 0;
        gTexts.clear();
    }
    void TearDown() override {
        gTextDrawHook = nullptr;
        ++gSession;
        sc::Reset();
        fs::current_path(previous_);
    }
    static void WriteSettings(const std::string& text) {
        std::FILE* f = std::fopen((folder_ / "game data" / "VASKGAME.INI").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
    // Runs the program over the steps; they must end it.
    static int Run() {
        gSteps.insert(gSteps.begin(), [] {
            gTextDrawHook = RecordText;
            return true;
        });
        ++gSession;
        gNextStep = 0;
        sc::Wait(20);
        QueueNextStep();
        const int code = mapeditor::WinMain();
        EXPECT_EQ(gNextStep, gSteps.size()) << "the program ended before the steps did";
        return code;
    }
    static bool FileThere(const char* relative) { return fs::exists(folder_ / relative); }

    static inline fs::path folder_;
    fs::path previous_;
};

} // namespace editorrun
