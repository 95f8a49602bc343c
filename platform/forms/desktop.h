// Opening a file, a folder or a web address for the user with the desktop's opener, xdg-open
// (package xdg-utils): the target is its one argument, no shell reads it.
#pragma once

#include <string>

namespace forms {

enum class OpenResult {
    Opened,   // the opener was started with it
    NoOpener, // no xdg-open on the program search path
    Failed,   // the opener could not be started
};

inline constexpr const char* kDesktopOpener = "xdg-open";

// The opener's file on the search path ($PATH), empty when there is none.
std::string FindDesktopOpener();
// Starts the opener with the target and returns at once: it runs on by itself (and is reaped when
// it ends), so a window that opens a document is never held while a viewer is found.
OpenResult OpenWithDesktop(const std::string& target);
// What a box says when the result is not Opened.
std::string DesktopOpenError(OpenResult result, const std::string& target);

} // namespace forms
