// libFuzzer target of the control panel's inputs at start: the game's settings file and the OOB
// editor's settings file, the two parts of the input (split as testkit/fuzz/fuzzkit.h splits parts).
// Whatever they hold, the panel starts; every setting it writes back lies in its range (switches 0 or
// 1, the width one of the offered widths, the typed numbers inside their limits); the range code and
// the players are written back as stored; and every caption can be shown.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/forms/messages.h"
#include "platform/winsys/files.h"
#include "testkit/fuzz/fuzzkit.h"
#include "tools/controlpanel/settings.h"

using namespace controlpanel;

namespace {

// Keeps the captions from being optimised away.
size_t sink;

int32_t Stored(const std::string& ini, Setting s) {
    return winsys::GetPrivateProfileInt(kSettingKeys[size_t(s)].section, kSettingKeys[size_t(s)].key, -12345,
                                        ini);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    forms::SetMessageBoxHandler([](const forms::MessageBoxRequest&) { return forms::BoxAnswer::Ok; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string folder = fuzzkit::InWork("game");
    const auto parts = fuzzkit::SplitParts(data, size, 2);
    const std::string ini = folder + "/" + kSettingsFile;
    fuzzkit::WriteFile(ini, parts[0].data(), parts[0].size());
    const std::string names = folder + "/" + kOobEditorSettingsFile;
    if (parts.size() > 1)
        fuzzkit::WriteFile(names, parts[1].data(), parts[1].size());
    else
        std::remove(names.c_str());
    const int32_t rangeCode = winsys::GetPrivateProfileInt("game", "KFVRangeCode", 1, ini);
    const int32_t player0 = winsys::GetPrivateProfileInt("game", "KFVPlayer0", 12, ini);

    SystemFacts facts;
    facts.primaryScreenWidth = 1024 + int(size % 3) * 400;
    GameOptions options(folder, facts);
    options.Start();

    for (Setting s : {kShowIntro, kLaunchInFullScreen, kUseDXInWindows, kShowIDNos, kInterfaceClick})
        if (Stored(ini, s) != 0 && Stored(ini, s) != 1) __builtin_trap();
    if (ScreenWidthIndex(Stored(ini, kScreenWidth)) < 0) __builtin_trap();
    for (const EditRange& r : kEditRanges) {
        const int32_t v = Stored(ini, r.setting);
        if (v < r.min || v > r.max) __builtin_trap();
    }
    if (Stored(ini, kRangeCode) != rangeCode || Stored(ini, kPlayer0) != player0) __builtin_trap();
    for (int s = 0; s < kSettingCount; ++s)
        sink += options.Caption(Setting(s)).size();
    sink += options.BattleDateCaption().size();
    for (int n = -2; n <= 101; ++n) {
        NationDataStruct slot;
        sink += options.Nations().FindNation(n, slot) ? slot.name.size() : 0;
    }
    return 0;
}
