// libFuzzer target of the shape editor's scripted transfer: its script files and its copy of one image
// between two shape files. The first byte picks the part: 0 a script file (the rest is the file), 1 a
// transfer (then the source image, the destination image and whether the colours are re-mapped, then
// the source file and the destination file, split as testkit/fuzz/fuzzkit.h splits parts). Whatever
// the files hold: a script loads into at most 100 rows of cells of at most 127 characters, and saving
// and loading it again gives the same rows; a transfer that fails leaves the destination as it was,
// and one that is done leaves a destination whose table the editor loads, with as many images, and
// the source image's head in place of the destination image's.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/forms/messages.h"
#include "testkit/fuzz/fuzzkit.h"
#include "tools/shapeeditor/shpfile.h"
#include "tools/shapeeditor/transfer.h"

using namespace shapeeditor;

namespace {

uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void Script(const uint8_t* data, size_t size) {
    const std::string path = fuzzkit::InWork("script.csv"), again = fuzzkit::InWork("again.csv");
    fuzzkit::WriteFile(path, data, size);
    TransferScript script;
    if (!LoadScript(path, script)) return;
    if (!script[0][kDestFile].empty()) __builtin_trap();
    for (const ScriptRow& row : script)
        for (const std::string& cell : row)
            if (cell.size() > 127) __builtin_trap();
    if (!SaveScript(again, script)) __builtin_trap();
    TransferScript reread;
    if (!LoadScript(again, reread)) __builtin_trap();
    for (int r = 1; r <= kScriptRows && RowIsComplete(script[size_t(r)]); ++r)
        if (reread[size_t(r)] != script[size_t(r)]) __builtin_trap();
}

void Transfer(const uint8_t* data, size_t size) {
    if (size < 3) return;
    const int s = data[0] % 8, d = data[1] % 8;
    TransferSettings settings;
    settings.folder = fuzzkit::InWork("transfer");
    settings.twoPalettes = data[2] & 1;
    for (int i = 0; i < 256; ++i)
        settings.palette[size_t(i)] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)};
    const auto parts = fuzzkit::SplitParts(data + 3, size - 3, 2);
    const std::vector<uint8_t>& source = parts[0];
    const std::vector<uint8_t>& dest = parts.size() > 1 ? parts[1] : parts[0];
    const std::string destPath = settings.folder + "/dest/units.shp";
    fuzzkit::WriteFile(settings.folder + "/source/newtanks.shp", source.data(), source.size());
    fuzzkit::WriteFile(destPath, dest.data(), dest.size());
    const ScriptRow row = {"tank", "units", std::to_string(d), "newtanks", std::to_string(s)};
    TransferLabels labels;
    const TransferResult r = TransferImage(row, settings, labels);
    std::vector<uint8_t> after;
    if (!fuzzkit::ReadFile(destPath, after)) __builtin_trap();
    if (r != TransferResult::Done) {
        if (after != dest) __builtin_trap();
        return;
    }
    // The editor loads tables of at most 10000 images; a transfer takes any.
    if (U32(dest.data() + 4) > kMaxImages) return;
    int maxRow = 0, maxColumn = 0;
    if (ReadShapeIndex(destPath, maxRow, maxColumn) != IndexResult::Loaded ||
        ShapeIndex.count != U32(dest.data() + 4))
        __builtin_trap();
    const size_t at = ShapeIndex.imageOffsets[size_t(d)];
    const size_t from = U32(source.data() + 8 + 8 * size_t(s));
    if (at + 24 > after.size() || std::memcmp(after.data() + at, source.data() + from, 24) != 0)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    forms::SetMessageBoxHandler([](const forms::MessageBoxRequest&) { return forms::BoxAnswer::Ok; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    if (data[0] & 1)
        Transfer(data + 1, size - 1);
    else
        Script(data + 1, size - 1);
    return 0;
}
