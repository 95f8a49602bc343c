// A whole game run as a player starts it: a game folder of the test's own, written from the sample
// folder and made the current directory, the scripted back end on a 1920 x 1080 screen keeping the
// last frame. Tests derive from it, give their folder's name and watchdog, and change the folder in
// Prepare before the program starts there.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

#include "game/shell/text.h"
#include "platform/winsys/scripted.h"
#include "platform/winsys/winsys.h"
#include "testkit/scratch.h"
#include "testkit/testkit.h"

namespace testkit {

class SampleFolderRun : public ::testing::Test {
  protected:
    SampleFolderRun(std::string name, uint32_t watchdogMs)
        : name_(std::move(name)), watchdogMs_(watchdogMs) {}
    // The folder as the test wants it, before the program starts in it.
    virtual void Prepare() {}
    void SetUp() override {
        namespace fs = std::filesystem;
        dir_ = NewScratchFolder(name_);
        ASSERT_TRUE(WriteSampleGameFolder(dir_));
        Prepare();
        if (HasFatalFailure()) return;
        old_ = fs::current_path();
        fs::current_path(dir_);
        winsys::SelectBackend(winsys::Backend::Scripted);
        winsys::scripted::Reset();
        winsys::scripted::SetMetrics(1920, 1050, 4, 1920, 1080);
        winsys::scripted::SetWatchdog(watchdogMs_);
        winsys::scripted::KeepFrames(1);
    }
    void TearDown() override {
        gTextDrawHook = nullptr;
        if (!old_.empty()) std::filesystem::current_path(old_);
        RemoveScratchFolder(dir_);
        winsys::scripted::Reset();
    }
    std::filesystem::path dir_, old_;

  private:
    std::string name_;
    uint32_t watchdogMs_;
};

} // namespace testkit
