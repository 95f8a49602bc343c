// Writes the sample game folder: sample_generator <folder>.
#include <cstdio>
#include <exception>

#include "sampledata/generator.h"

// Takes the target folder as its sole argument, runs the registered steps into it, and returns 2
// for wrong usage or 1 for a thrown standard exception.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <game folder>\n", argv[0]);
        return 2;
    }
    try {
        sample::RunAllSteps(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sample_generator: %s\n", e.what());
        return 1;
    }
    return 0;
}
