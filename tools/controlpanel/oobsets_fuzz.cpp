// libFuzzer target of the OOB set manager's inputs: the files of a custom set folder, their names and
// sizes, and the game's OOB folder they are installed into. The input lists files, three bytes and a
// name each: where the file lies (the set, the game's folder or both), its size (an OOB file's, one
// byte less or more, or a few bytes), a byte its contents are made of, the name's length, then the name
// in a lower-case alphabet of the characters OOB file names are made of (names that differ only in
// case name one file of the game's folder). Whatever the set holds: only files
// named obat, three digits and .obf of exactly an OOB file's size are copied, each arrives as it was,
// every game file a copy replaced with other bytes is kept in the backup set first, and no other file
// of the game's folder changes.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/forces/ooblayout.h"
#include "platform/forms/messages.h"
#include "testkit/fuzz/fuzzkit.h"
#include "tools/controlpanel/oobsets.h"

using namespace controlpanel;
namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> Contents(uint8_t sizeCode, uint8_t fill) {
    const size_t sizes[] = {kOobFileSize, kOobFileSize - 1, kOobFileSize + 1, size_t(fill % 7)};
    std::vector<uint8_t> bytes(sizes[sizeCode % 4], fill);
    if (!bytes.empty()) bytes[bytes.size() / 2] = uint8_t(fill ^ 0x5A);
    return bytes;
}

std::map<std::string, std::vector<uint8_t>> FilesOf(const std::string& folder) {
    std::map<std::string, std::vector<uint8_t>> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file())
            fuzzkit::ReadFile(it->path().string(), files[it->path().filename().string()]);
    return files;
}

bool IsOobName(const std::string& l) {
    return l.size() == 11 && l.compare(0, 4, "obat") == 0 && l.compare(7, 4, ".obf") == 0 &&
           std::isdigit(uint8_t(l[4])) && std::isdigit(uint8_t(l[5])) && std::isdigit(uint8_t(l[6]));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    forms::SetMessageBoxHandler([](const forms::MessageBoxRequest&) { return forms::BoxAnswer::Yes; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char kAlphabet[] = "obat0123456789.f_ x";
    const std::string root = fuzzkit::InWork("sets");
    std::error_code ec;
    fs::remove_all(root, ec);
    const std::string source = root + "/custom oobs/mine", game = root + "/oobs",
                      backups = root + "/custom oobs";
    fs::create_directories(source);
    fs::create_directories(game);
    for (size_t i = 0; i + 4 <= size && i < 4 * 64;) {
        const uint8_t place = data[i], sizeCode = data[i + 1], fill = data[i + 2];
        const size_t length = std::min<size_t>(data[i + 3] % 16, size - i - 4);
        std::string name;
        for (size_t k = 0; k < length; ++k)
            name += kAlphabet[data[i + 4 + k] % (sizeof kAlphabet - 1)];
        i += 4 + length;
        if (name.empty() || name == "." || name == "..") continue;
        if (place % 3 != 1) {
            const std::vector<uint8_t> bytes = Contents(sizeCode, fill);
            fuzzkit::WriteFile(source + "/" + name, bytes.data(), bytes.size());
        }
        if (place % 3 != 0) {
            const std::vector<uint8_t> bytes = Contents(sizeCode >> 2, uint8_t(fill ^ (place & 0xF0)));
            fuzzkit::WriteFile(game + "/" + name, bytes.data(), bytes.size());
        }
    }
    const auto set = FilesOf(source), before = FilesOf(game);
    const std::vector<std::string> listed = ListOobSetFiles(source);
    const SetCopyResult r = CopyOobSet(source, listed, game, backups, {}, {});
    const auto after = FilesOf(game);
    int copied = 0;
    for (const auto& [name, bytes] : after) {
        const auto was = before.find(name);
        const auto from = set.find(name);
        const bool copiable = from != set.end() && IsOobName(name) && from->second.size() == kOobFileSize;
        if (copiable) {
            ++copied;
            if (bytes != from->second) __builtin_trap();
            if (was != before.end() && was->second != bytes) {
                std::vector<uint8_t> kept;
                if (r.backupFolder.empty() || !fuzzkit::ReadFile(r.backupFolder + "/" + name, kept) ||
                    kept != was->second)
                    __builtin_trap();
            }
        } else if (was == before.end() || was->second != bytes) {
            __builtin_trap();
        }
    }
    for (const auto& kept : before)
        if (!after.count(kept.first)) __builtin_trap();
    if (copied != r.copied || !r.failed.empty()) __builtin_trap();
    return 0;
}
