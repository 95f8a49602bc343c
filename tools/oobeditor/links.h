// The documents the editor opens for the user: its help page and the two web pages of the about box.
// Only these fixed targets are opened, each handed to the desktop's opener as one argument (no shell
// reads it): a local file that exists, or an https address.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/forms/desktop.h"

namespace oobeditor {

inline constexpr const char* kForumAddress = "https://vasktrv.example.org/forum/oobsmith";
inline constexpr const char* kInformationAddress = "https://vasktrv.example.org/oobsmith";
inline constexpr const char* kHelpFileName = "OSTRVHelp.htm";
inline constexpr const char* kHelpCaption = "Oobsmith Help";

// Whether a target may be opened: an https address of printable characters without blanks, or an
// absolute path of an existing regular file.
bool IsOpenableDocument(const std::string& target);
// Opens the target when it may be opened; false when it may not or the opener failed. Nothing is
// reported to the user (a link that cannot be opened gives no message).
bool OpenDocument(const std::string& target);

// Where the help page is looked for, in this order: beside the program (its build folder, or a copy
// of the editor in the game folder), in the game folder's "oobsmith" folder, and in the share folder
// of the prefix the program is installed in (its "share/vasktrv"). Any letter case.
std::vector<std::string> HelpPagePlaces();
// The first of them that holds the page, empty when none does.
std::string FindHelpPage();
// Opens the help page. When none is installed, or the desktop cannot open it, a box says so.
bool OpenHelp();

// The opener: by default the desktop's (xdg-open), with the target as its one argument. Tests
// install their own; the one replaced is returned.
using DocumentOpener = std::function<forms::OpenResult(const std::string& target)>;
DocumentOpener SetDocumentOpener(DocumentOpener opener);

} // namespace oobeditor
