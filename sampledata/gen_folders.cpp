// The folder tree of the game folder.
#include "sampledata/generator.h"

#include <filesystem>

namespace {

// Creates each folder below the root of the context; a new folder for another step's output
// belongs in this list.
void WriteFolders(const sample::Context& ctx) {
    static const char* const kFolders[] = {
        "game data",          "game data/graphics", "game data/pictures", "game data/pictures/interface",
        "game data/fonts",    "game data/sounds",   "game data/text",     "game data/names",
        "game data/ranks",    "game data/picklists", "game data/oobs",    "saved games",
        "scenarios",          "maps",               "campaigns",          "PBEM Games",
        "Tournaments",
    };
    // Missing parents are created too and existing folders are left alone, so repeating the step
    // is harmless; a failure throws.
    for (const char* f : kFolders) std::filesystem::create_directories(std::filesystem::path(ctx.root) / f);
}

} // namespace

SAMPLE_STEP(folders, 0, WriteFolders);
