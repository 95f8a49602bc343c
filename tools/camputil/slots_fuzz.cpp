// libFuzzer target of the campaign utility's settings file: the input is the file, whose two folders
// are read as the main window reads them when it is shown. Whatever it holds, a missing folder or the
// word "Default" gives "C:\" and is written to the file, any other value is taken as it stands, and
// reading again gives the same folders.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/winsys/files.h"
#include "testkit/fuzz/fuzzkit.h"
#include "tools/camputil/slots.h"

using namespace camputil;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string ini = fuzzkit::InWork("MarchwrightTRV.INI");
    fuzzkit::WriteFile(ini, data, size);
    for (const char* key : {kConvertFolderKey, kRenumberFolderKey}) {
        const std::string stored = winsys::GetPrivateProfileString(kFormSection, key, "Default", ini);
        const std::string folder = ReadFolderSetting(ini, key);
        if (folder != (stored == "Default" ? std::string(kDefaultFolder) : stored)) __builtin_trap();
        if (ReadFolderSetting(ini, key) != folder) __builtin_trap();
    }
    return 0;
}
