// Opening a file, a folder or a web address for the user with the desktop's opener, xdg-open
// (package xdg-utils): the target is its one argument, no shell reads it.
#pragma once

#include <string>

namespace forms {

enum class OpenResult {
    Opened,   // the opener took it (it ended well, or is still busy starting the viewer)
    NoOpener, // no xdg-open on the program search path
    Failed,   // the opener could not be started or ended with a failure
};

inline constexpr const char* kDesktopOpener = "xdg-open";

// The opener's file on the search path ($PATH), empty when there is none.
std::string FindDesktopOpener();
// Hands the target to the opener and waits a moment for its verdict: an opener that fails ends
// at once, one that has found a viewer returns or stays busy with it.
OpenResult OpenWithDesktop(const std::string& target);
// What a box says when the result is not Opened.
std::string DesktopOpenError(OpenResult result, const std::string& target);

} // namespace forms
