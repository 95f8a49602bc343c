// Golden frames of the battle screens' tests: the hash of a frame against the one kept in
// game/battleui/testdata; VASK_UPDATE_EXPECTED=1 rewrites it after the frame was looked at.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/winsys/scripted.h"
#include "testkit/testkit.h"

namespace battleui_test {

// folder: where the hashes are kept, from the source root.
inline void ExpectGoldenPixelsIn(const std::string& folder, const std::string& name,
                                 const std::vector<uint8_t>& pixels) {
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : pixels)
        h = (h ^ b) * 1099511628211ull;
    char hash[32];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(h));
    const std::filesystem::path file = testkit::SourcePath(folder + "/" + name + ".hash");
    const char* update = std::getenv("VASK_UPDATE_EXPECTED");
    if (update && std::string(update) == "1") {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << hash << "\n";
        return;
    }
    std::ifstream in(file);
    std::string stored;
    in >> stored;
    EXPECT_EQ(stored, hash) << name << ": the frame changed; look at it and rerun with VASK_UPDATE_EXPECTED=1 "
                            << "if the change is meant";
}

inline void ExpectGoldenPixels(const std::string& name, const std::vector<uint8_t>& pixels) {
    ExpectGoldenPixelsIn("game/battleui/testdata", name, pixels);
}

// The last presented frame.
inline void ExpectGoldenFrame(const std::string& name) {
    const winsys::scripted::Frame* f = winsys::scripted::LastFrame();
    ASSERT_NE(f, nullptr);
    ExpectGoldenPixels(name, f->pixels);
}

} // namespace battleui_test
