// The sample game folder generator: every file of an original, small game folder, written from
// scratch. Each gen_*.cpp registers its steps; main runs them in order of their rank.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sample {

struct Context {
    std::string root; // the game folder being written, no trailing slash
    // root + "/" + relative path, creating the folders on the way.
    std::string Path(const std::string& relative) const;
    // Writes a whole file; throws std::runtime_error on failure.
    void Write(const std::string& relative, const void* data, size_t size) const;
    void Write(const std::string& relative, const std::vector<uint8_t>& bytes) const;
    void WriteText(const std::string& relative, const std::string& text) const;
};

using StepFn = void (*)(const Context&);

// Registers a step; lower ranks run first (the folder tree is rank 0).
struct Step {
    Step(const char* name, int rank, StepFn fn);
};

// Runs the named step into the folder; false when no step has that name.
bool RunStep(const std::string& root, const std::string& name);
// Runs every step in rank order into the folder; throws std::runtime_error on a failed write.
void RunAllSteps(const std::string& root);

} // namespace sample

#define SAMPLE_STEP(name, rank, fn) static ::sample::Step sample_step_##name(#name, rank, fn)
