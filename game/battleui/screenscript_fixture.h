// The scripted steps the battle map's screen tests share: texts drawn, steps run one per pass of
// the screen loop until each is ready, and clicks on the screen menu's buttons.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/text.h"
#include "platform/winsys/scripted.h"

namespace {

namespace sc = winsys::scripted;

std::vector<std::string> gTexts;

void RecordText(gfx::Pane*, int16_t, int16_t, const uint8_t*, const char* text) {
    gTexts.push_back(text ? text : "");
}

bool Shown(const std::string& part) {
    for (const std::string& t : gTexts)
        if (t.find(part) != std::string::npos) return true;
    return false;
}

std::vector<std::function<bool()>> gSteps;
size_t gNextStep = 0;
int gRetries = 0;
int gSession = 0;

void RunNextStep();
void QueueNextStep() {
    const int session = gSession;
    sc::Call([session] {
        if (session == gSession) RunNextStep();
    });
}

void RunNextStep() {
    if (gNextStep >= gSteps.size()) return;
    if (gSteps[gNextStep]()) {
        ++gNextStep;
        gRetries = 0;
    } else {
        ASSERT_LT(++gRetries, 10000) << "step " << gNextStep << " never became ready";
    }
    sc::Wait(30);
    QueueNextStep();
}

void Then(std::function<void()> step) {
    gSteps.push_back([step] {
        // Fire resolution sets the recorder's text hook and takes it off again.
        gTextDrawHook = RecordText;
        step();
        return true;
    });
}

// Waits until the screen menu holds the button, then goes on.
void ThenWaitFor(int16_t id) {
    gSteps.push_back([id] { return gScreenMenu.slot >= 0 && MenuFindItem(&gScreenMenu, id) != nullptr; });
}

void ClickButton(int16_t id) {
    MenuItem* item = MenuFindItem(&gScreenMenu, id);
    ASSERT_NE(item, nullptr) << id;
    const int16_t* r = gPaneRects[gScreenMenu.pane];
    sc::Click(r[0] + (item->x0 + item->x1) / 2, r[1] + (item->y0 + item->y1) / 2);
}

void ThenClickButton(int16_t id) {
    ThenWaitFor(id);
    Then([id] { ClickButton(id); });
}

// The names of the units whose data screen opened, each followed by a blank; every visit is left
// through Continue.
std::string gUnitDataShown;
inline void ThenLeaveUnitData() {
    gSteps.push_back([] {
        const MenuItem* info = gScreenMenu.slot >= 0 ? MenuFindItem(&gScreenMenu, 25) : nullptr;
        return info && std::string(info->label) == "Information";
    });
    Then([] {
        const MenuItem* item = MenuFindItem(&gScreenMenu, 1);
        const std::string label = item ? item->label : "";
        const size_t at = label.find("> ");
        gUnitDataShown += (at == std::string::npos ? "?" : label.substr(at + 2, label.find('\n') - at - 2)) + " ";
        ClickButton(9999);
    });
}

} // namespace
