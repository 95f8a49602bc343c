// For tests that start the game: a sample game folder written by the sample generator, so the
// start-up finds every file it needs. The test target gets the generator's path as
// VASK_SAMPLE_GENERATOR (see this folder's CMakeLists.txt).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testkit {

// Writes the sample game folder into dir (made when missing); false when the generator fails.
inline bool WriteSampleGameFolder(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    const std::string command =
        std::string("\"") + VASK_SAMPLE_GENERATOR + "\" \"" + dir.string() + "\" >/dev/null";
    return std::system(command.c_str()) == 0;
}

} // namespace testkit
