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
    testkit::ExpectGoldenHash(folder, name, pixels);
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
