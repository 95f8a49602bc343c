// Helpers of the libFuzzer targets: a private work folder per process, whole files written and read
// back, the sample game folder the seeds were taken from, and images built from byte patches.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fuzzkit {

// A folder of its own under /tmp, made on the first call (each target process works alone in it) and
// removed when the process ends normally; a crash leaves it for a look.
inline const std::string& WorkFolder() {
    static char made[] = "/tmp/vask-fuzz.XXXXXX";
    static const std::string folder = [] {
        if (!mkdtemp(made)) std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(made, ec);
        });
        return std::string(made);
    }();
    return folder;
}

inline std::string InWork(const std::string& relative) {
    return WorkFolder() + "/" + relative;
}

// Writes the bytes as the whole file (its folder made first); a failure ends the run, since every
// check after it would test nothing.
inline void WriteFile(const std::string& path, const void* data, size_t size) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    if (std::fclose(f) != 0) std::abort();
}

inline bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) {
    bytes.clear();
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
    return true;
}

// The sample game folder written by the fuzz build (its seeds come from there); targets that run the
// game's data start-up work in a copy of it. VASK_FUZZ_SAMPLE names another one.
inline std::string SampleFolder() {
    if (const char* other = std::getenv("VASK_FUZZ_SAMPLE")) return other;
#ifdef VASK_FUZZ_SAMPLE_FOLDER
    return VASK_FUZZ_SAMPLE_FOLDER;
#else
    return {};
#endif
}

// A copy of the sample folder in the work folder, made once; ends the run when there is none.
inline const std::string& SampleCopy() {
    static const std::string copy = [] {
        const std::string from = SampleFolder();
        std::error_code ec;
        if (from.empty() || !std::filesystem::is_directory(from, ec)) {
            std::fprintf(stderr,
                         "fuzz: no sample game folder at \"%s\" (build the fuzz targets with "
                         "scripts/fuzz, or set VASK_FUZZ_SAMPLE)\n",
                         from.c_str());
            std::abort();
        }
        const std::string to = InWork("game");
        std::filesystem::copy(from, to, std::filesystem::copy_options::recursive, ec);
        if (ec) std::abort();
        return to;
    }();
    return copy;
}

// Patches of four bytes each (a 24-bit little-endian offset, taken modulo the image's size, and the
// value) applied in order to the image. Short inputs then reach every part of a large fixed-size file.
inline void ApplyPatches(const uint8_t* data, size_t size, uint8_t* image, size_t imageSize) {
    for (size_t i = 0; i + 4 <= size; i += 4) {
        const uint32_t at = uint32_t(data[i]) | uint32_t(data[i + 1]) << 8 | uint32_t(data[i + 2]) << 16;
        image[at % imageSize] = data[i + 3];
    }
}

// Splits an input into parts at a separator that no seed holds by accident.
inline std::vector<std::vector<uint8_t>> SplitParts(const uint8_t* data, size_t size, size_t most) {
    static const uint8_t kMark[] = {'#', '~', 'P', 'A', 'R', 'T', '~', '#'};
    std::vector<std::vector<uint8_t>> parts(1);
    for (size_t i = 0; i < size; ++i) {
        if (parts.size() < most && i + sizeof kMark <= size &&
            std::equal(kMark, kMark + sizeof kMark, data + i)) {
            parts.emplace_back();
            i += sizeof kMark - 1;
            continue;
        }
        parts.back().push_back(data[i]);
    }
    return parts;
}

} // namespace fuzzkit
