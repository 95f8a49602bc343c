// The documents the editor opens for the user: its help page beside the program and the two web
// pages of the about box. Only these fixed targets are opened, each handed to the desktop's opener
// as one argument (no shell reads it): a local file that exists, or an https address.
#pragma once

#include <functional>
#include <string>

namespace oobeditor {

inline constexpr const char* kForumAddress = "https://vasktrv.example.org/forum/oobsmith";
inline constexpr const char* kInformationAddress = "https://vasktrv.example.org/oobsmith";
inline constexpr const char* kHelpFileName = "OSTRVHelp.htm";

// Whether a target may be opened: an https address of printable characters without blanks, or an
// absolute path of an existing regular file.
bool IsOpenableDocument(const std::string& target);
// Opens the target when it may be opened; false when it may not or the opener failed. Nothing is
// reported to the user (a link that cannot be opened gives no message).
bool OpenDocument(const std::string& target);
// The help page: programFolder + "OSTRVHelp.htm" (found in any letter case).
bool OpenHelp();

// The opener: by default "xdg-open" started with the target as its one argument. Tests install
// their own; the one replaced is returned.
using DocumentOpener = std::function<bool(const std::string& target)>;
DocumentOpener SetDocumentOpener(DocumentOpener opener);

} // namespace oobeditor
