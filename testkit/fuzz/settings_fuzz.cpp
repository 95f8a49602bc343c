// libFuzzer target of the game's settings files as the game reads them at start and in play. The
// first byte picks the file (0 the game's settings, 1 the preferences, 2 the op-fire filters, 3 the
// sound list), the rest is the file. Whatever it holds: the game's settings give a screen the layout
// code sizes and buffers; the preferences come out as their rules allow and write and read back the
// same; each op-fire filter writes and reads back the same; and no sound the list names leads out of
// the game folder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "game/common/appstate.h"
#include "game/common/prefs.h"
#include "game/files/opfire.h"
#include "game/files/prefs.h"
#include "game/shell/layout.h"
#include "game/shell/settings.h"
#include "game/shell/sound.h"
#include "platform/winsys/files.h"
#include "platform/winsys/scripted.h"
#include "platform/winsys/winsys.h"
#include "screensizes/screensizes.h"
#include "testkit/fuzz/fuzzkit.h"

namespace {

void GameSettings() {
    ReadDisplaySettings();
    ReadScreenMetrics();
    gBaseWidth = gScreenWidthSetting;
    gBaseHeight = 0;
    setScreenSizes(gBaseWidth, gBaseHeight, gScreenExtraX, gScreenExtraY);
    ApplyScreenSize();
    if (gScreenWidth < 640 || gScreenHeight < 480 || gScreenWidth > 4096 || gScreenHeight > 4096)
        __builtin_trap();
    CreateGraphicsBuffers();
    FreeGraphicsBuffers();
}

void Preferences() {
    gPref = PreferencesRecord{};
    ReadPreferencesFile();
    PreferencesRecord ruled = gPref;
    NormalisePreferences(ruled);
    if (std::memcmp(&ruled, &gPref, sizeof ruled) != 0) __builtin_trap();
    const PreferencesRecord read = gPref;
    WritePreferencesFile();
    gPref = PreferencesRecord{};
    ReadPreferencesFile();
    if (std::memcmp(&read, &gPref, sizeof read) != 0) __builtin_trap();
}

void OpFireFilters() {
    for (int16_t n = 1; n <= 3; ++n) {
        OpFireFilterRecord first{}, again{};
        LoadOpFireFilter(n, first);
        SaveOpFireFilter(n, first);
        LoadOpFireFilter(n, again);
        if (std::memcmp(&first, &again, sizeof first) != 0) __builtin_trap();
    }
}

void SoundList() {
    const std::string folder = winsys::GetCurrentDirectory();
    for (int n = 0; n < 256; n += 5) {
        char key[16];
        std::snprintf(key, sizeof key, "sound%3.3d", n);
        const std::string name = winsys::GetPrivateProfileString("soundeffects", key, "", SoundTableIni());
        const std::string path = "game data\\sounds\\" + name;
        if (!winsys::PathIsInside(path, folder)) continue;
        std::error_code ec;
        const std::string real = std::filesystem::weakly_canonical(winsys::ResolvePath(path), ec).string();
        if (!ec && real.compare(0, folder.size() + 1, folder + "/") != 0) __builtin_trap();
        HasSoundEffect(n);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string folder = fuzzkit::InWork("game");
    std::filesystem::create_directories(folder + "/game data/sounds");
    if (chdir(folder.c_str()) != 0) std::abort();
    std::snprintf(gGameFolder, sizeof gGameFolder, "%s", folder.c_str());
    winsys::scripted::Reset();
    winsys::SelectBackend(winsys::Backend::Scripted);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const char* const kFiles[4] = {"game data/VASKGAME.INI", "game data/Game Preferences.ini",
                                          "game data/opfire.INI", "game data/sounds/SOUNDS.INI"};
    const int file = data[0] % 4;
    fuzzkit::WriteFile(fuzzkit::InWork("game/") + kFiles[file], data + 1, size - 1);
    switch (file) {
    case 0:
        GameSettings();
        break;
    case 1:
        Preferences();
        break;
    case 2:
        OpFireFilters();
        break;
    default:
        SoundList();
        break;
    }
    return 0;
}
