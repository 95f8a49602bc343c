// libFuzzer target of the campaign utility's readers of campaign files: the input is a file in the
// convert folder, converted as a DOS campaign and then read as a campaign header as the renumber and
// extract steps read one. Whatever the file holds: only a file of exactly a DOS record's 136,909
// bytes is converted; the written record is 140,905 bytes laid out as the conversion table says (the
// fields in front copied, the names copied up to their end and never beyond their 32 bytes, both
// point counts widened with their sign, the field the DOS layout lacks and the trailing area zero);
// a refused file is left as it was; and a header read never holds more than its record.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/forms/messages.h"
#include "testkit/fuzz/fuzzkit.h"
#include "tools/camputil/convert.h"
#include "tools/camputil/slots.h"

using namespace camputil;

namespace {

int32_t I16(const std::vector<uint8_t>& f, size_t at) {
    return int16_t(uint16_t(f[at] | f[at + 1] << 8));
}
int32_t I32(const std::vector<uint8_t>& f, size_t at) {
    return int32_t(uint32_t(f[at]) | uint32_t(f[at + 1]) << 8 | uint32_t(f[at + 2]) << 16 |
                   uint32_t(f[at + 3]) << 24);
}

// A name field as converted: its bytes up to the first zero, zeros after.
bool NameCopied(const std::vector<uint8_t>& dos, const std::vector<uint8_t>& out, size_t at) {
    bool ended = false;
    for (size_t i = 0; i < 32; ++i) {
        ended = ended || dos[at + i] == 0;
        if (out[at + i] != (ended ? 0 : dos[at + i])) return false;
    }
    return true;
}

void CheckConverted(const std::vector<uint8_t>& dos, const std::vector<uint8_t>& out) {
    if (out.size() != 140905) __builtin_trap();
    if (out[0] != dos[0] || !NameCopied(dos, out, 1)) __builtin_trap();
    if (std::memcmp(out.data() + 33, dos.data() + 33, 63982 - 33) != 0) __builtin_trap();
    if (std::memcmp(out.data() + 95950, dos.data() + 95950, 108937 - 95950) != 0) __builtin_trap();
    for (size_t j = 0; j < 999; ++j) {
        if (!NameCopied(dos, out, 63982 + 32 * j)) __builtin_trap();
        if (I32(out, 108937 + 4 * j) != I16(dos, 108937 + 2 * j)) __builtin_trap();
        if (I32(out, 112933 + 4 * j) != I16(dos, 110935 + 2 * j)) __builtin_trap();
        if (I16(out, 120925 + 2 * j) != I16(dos, 116929 + 2 * j)) __builtin_trap();
    }
    if (out[122923] != dos[118927] || out[122924] != dos[118928]) __builtin_trap();
    for (size_t i = 116929; i < 120925; ++i)
        if (out[i] != 0) __builtin_trap();
    for (size_t i = 122925; i < out.size(); ++i)
        if (out[i] != 0) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    forms::SetMessageBoxHandler([](const forms::MessageBoxRequest&) { return forms::BoxAnswer::Ok; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string folder = fuzzkit::InWork("dos");
    const std::string path = folder + "/" + CampaignFileName(3);
    fuzzkit::WriteFile(path, data, size);
    const std::vector<uint8_t> dos(data, data + size);
    int64_t seen = 0;
    const ConvertResult r = ConvertCampaignFile(folder, 3, seen);
    std::vector<uint8_t> after;
    if (!fuzzkit::ReadFile(path, after)) __builtin_trap();
    if (r == ConvertResult::Converted) {
        if (size != kDosCampaignSize) __builtin_trap();
        CheckConverted(dos, after);
    } else if (r != ConvertResult::WrongSize || size == kDosCampaignSize || after != dos ||
               seen != int64_t(size)) {
        __builtin_trap();
    }
    int64_t headerSize = 0;
    const bool read = LoadCampaignHeader(path, headerSize);
    if (read != !after.empty() || headerSize != int64_t(after.size())) __builtin_trap();
    if (read &&
        std::memcmp(gUserCampaignImage, after.data(), std::min(after.size(), sizeof gUserCampaignImage)))
        __builtin_trap();
    // The steps after it walk the nodes: which are linked, and their names.
    int linked = 0;
    for (int j = 0; j < kCampaignNodes; ++j)
        linked += UcGet(kUcLinked, j) != 0;
    if (linked < 0 || linked > kCampaignNodes) __builtin_trap();
    return 0;
}
