// The generator's step registry and its file helpers, shared by the generator program and the tests
// that paint the sample shapes.
#include "sampledata/generator.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace sample {
namespace {

// Collects named, ranked steps as Step objects are constructed, then runs one by name or the whole
// list by rank, passing each a Context for the target folder. The vector and text writers both end
// in the raw Write, which gets its location from Path, so folder creation and the failure check
// each sit in one place.
struct Registered {
    const char* name;
    int rank;
    StepFn fn;
};

// A function-local static is built on first use, so a Step constructed during another source
// file's static initialisation finds a ready vector.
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

bool RunStep(const std::string& root, const std::string& name) {
    // Runs the first match alone; steps of lower rank are not run before it.
    for (const auto& s : Steps())
        if (name == s.name) {
            s.fn(Context{root});
            return true;
        }
    return false;
}

void RunAllSteps(const std::string& root) {
    auto steps = Steps();
    // Stable, so steps of equal rank keep their registration order.
    std::stable_sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) { return a.rank < b.rank; });
    const Context ctx{root};
    std::filesystem::create_directories(ctx.root);
    for (const auto& s : steps) s.fn(ctx);
}

} // namespace sample
