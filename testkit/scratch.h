// Scratch folders for tests, kept under one folder per test program: <temp>/vask-tests/<program>/
// <name>.<pid>.<serial>. A death test's child runs the fixture's set-up again and then leaves through
// the game's exit() or _exit() without its tear-down, and a run killed at its time limit tears down
// nothing, so a folder goes away in three ways: when the test removes it, when the process that made
// it ends through exit(), and, for a process that ended otherwise, when the same program later makes
// or removes a folder and finds that process gone.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace testkit {

// The folder that holds this program's scratch folders (a whole path, no links).
std::filesystem::path ScratchRoot();

// A new empty folder named after name (letters, digits, '_' or '-'); the program's folders whose
// process is gone are removed first. Throws std::filesystem::filesystem_error when it cannot be made.
std::filesystem::path NewScratchFolder(const std::string& name);

// Removes the folder and everything in it (a folder already gone is no error), then the program's
// folders whose process is gone.
void RemoveScratchFolder(const std::filesystem::path& folder);

// Removes the program's folders whose process is gone; returns how many.
size_t RemoveAbandonedScratchFolders();

} // namespace testkit
