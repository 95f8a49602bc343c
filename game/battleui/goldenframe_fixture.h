// Golden frames of the battle screens' tests: the hash of the last presented frame against the one
// kept in testdata beside this file; VASK_UPDATE_EXPECTED=1 rewrites it after the frame was looked at.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/winsys/scripted.h"

namespace battleui_test {

inline std::filesystem::path TestDataFolder() {
    // A compiler cache may give __FILE__ relative to the build folder, three above the test binary.
    std::filesystem::path source = std::filesystem::path(__FILE__).parent_path();
    if (source.is_relative())
        source = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path().parent_path() / source;
    return source / "testdata";
}

inline void ExpectGoldenFrame(const std::string& name) {
    const winsys::scripted::Frame* f = winsys::scripted::LastFrame();
    ASSERT_NE(f, nullptr);
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : f->pixels)
        h = (h ^ b) * 1099511628211ull;
    char hash[32];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(h));
    const std::filesystem::path file = TestDataFolder() / (name + ".hash");
    const char* update = std::getenv("VASK_UPDATE_EXPECTED");
    if (update && std::string(update) == "1") {
        std::ofstream(file) << hash << "\n";
        return;
    }
    std::ifstream in(file);
    std::string stored;
    in >> stored;
    EXPECT_EQ(stored, hash) << name << ": the frame changed; look at it and rerun with VASK_UPDATE_EXPECTED=1 if meant";
}

} // namespace battleui_test
