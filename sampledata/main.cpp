// Writes the sample game folder: sample_generator <folder>.
#include "sampledata/generator.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace sample {
namespace {

struct Registered {
    const char* name;
    int rank;
    StepFn fn;
};

std::vector<Registered>& Steps() {
    static std::vector<Registered> steps;
    return steps;
}

} // namespace

Step::Step(const char* name, int rank, StepFn fn) { Steps().push_back({name, rank, fn}); }

std::string Context::Path(const std::string& relative) const {
    std::filesystem::path p = std::filesystem::path(root) / relative;
    std::filesystem::create_directories(p.parent_path());
    return p.string();
}

void Context::Write(const std::string& relative, const void* data, size_t size) const {
    const std::string path = Path(relative);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) throw std::runtime_error("cannot write " + path);
}

void Context::Write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
    Write(relative, bytes.data(), bytes.size());
}

void Context::WriteText(const std::string& relative, const std::string& text) const {
    Write(relative, text.data(), text.size());
}

} // namespace sample

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <game folder>\n", argv[0]);
        return 2;
    }
    auto steps = sample::Steps();
    std::stable_sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) { return a.rank < b.rank; });
    sample::Context ctx{argv[1]};
    try {
        std::filesystem::create_directories(ctx.root);
        for (const auto& s : steps) s.fn(ctx);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sample_generator: %s\n", e.what());
        return 1;
    }
    return 0;
}
