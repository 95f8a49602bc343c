// For tests that start the game: a copy of the sample game folder the build wrote (or, without it,
// one written afresh by the sample generator), so the start-up finds every file it needs. The test
// target gets the folder as VASK_SAMPLE_FOLDER and the generator as VASK_SAMPLE_GENERATOR (see this
// folder's CMakeLists.txt).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace testkit {

// Writes the sample game folder into dir (made when missing); false when neither the copy nor the
// generator succeeds.
inline bool WriteSampleGameFolder(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(dir, ec);
    // The build writes the folder once, behind its stamp; copying it is what running the generator
    // again would give, at a fraction of the time.
    const fs::path built = VASK_SAMPLE_FOLDER;
    if (fs::exists(built.string() + ".stamp", ec) && fs::is_directory(built, ec)) {
        fs::copy(built, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
        if (!ec) return true;
    }
    const std::string command =
        std::string("\"") + VASK_SAMPLE_GENERATOR + "\" \"" + dir.string() + "\" >/dev/null";
    return std::system(command.c_str()) == 0;
}

} // namespace testkit
