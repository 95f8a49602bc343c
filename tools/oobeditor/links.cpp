/*
 * Opens the help page and web links through one replaceable opener. Requests pass through Open,
 * which checks the target before the opener sees it. OpenHelp takes the first existing file from
 * HelpPagePlaces and tells the user when there is none or opening fails, while OpenDocument only
 * returns false.
 */
#include "tools/oobeditor/links.h"

#include <filesystem>
#include <system_error>

#include "platform/forms/messages.h"
#include "platform/winsys/files.h"
#include "tools/oobeditor/editor.h"

namespace oobeditor {

namespace {

#ifndef VASK_SHARE_FROM_PROGRAM
// Relative to the program's folder, and can be set by the build: a program in /usr/bin looks in
// /usr/share/vasktrv.
#define VASK_SHARE_FROM_PROGRAM "../share/vasktrv"
#endif

DocumentOpener gOpener = forms::OpenWithDesktop;

forms::OpenResult Open(const std::string& target) {
    // Calling an empty std::function would throw, so a missing opener counts as a failure.
    if (!IsOpenableDocument(target) || !gOpener) return forms::OpenResult::Failed;
    return gOpener(target);
}

} // namespace

bool IsOpenableDocument(const std::string& target) {
    static const std::string kHttps = "https://";
    if (target.compare(0, kHttps.size(), kHttps) == 0) {
        if (target.size() == kHttps.size() || target[kHttps.size()] == '/') return false;
        for (char c : target)
            if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7f) return false;
        return true;
    }
    if (target.empty() || target[0] != '/') return false;
    std::error_code error;
    // With the error code an unreadable path gives false instead of an exception.
    return std::filesystem::is_regular_file(std::filesystem::path(target), error);
}

bool OpenDocument(const std::string& target) {
    return Open(target) == forms::OpenResult::Opened;
}

std::vector<std::string> HelpPagePlaces() {
    std::vector<std::string> places;
    if (!programFolder.empty()) places.push_back(winsys::PathIn(programFolder, kHelpFileName));
    if (!gameFolder.empty())
        places.push_back(winsys::PathIn(gameFolder, std::string("oobsmith/") + kHelpFileName));
    if (!programFolder.empty())
        places.push_back(
            winsys::PathIn(programFolder, std::string(VASK_SHARE_FROM_PROGRAM) + "/" + kHelpFileName));
    return places;
}

// The path returned has its links and dots resolved.
std::string FindHelpPage() {
    for (const std::string& place : HelpPagePlaces()) {
        std::error_code error;
        if (std::filesystem::is_regular_file(place, error))
            return std::filesystem::weakly_canonical(place, error).string();
    }
    return {};
}

bool OpenHelp() {
    const std::string page = FindHelpPage();
    if (page.empty()) {
        std::string text = "No help page is installed: " + std::string(kHelpFileName) + " was looked for in";
        // Normalising folds the dots for the reader: /usr/bin/../share/vasktrv is listed as
        // /usr/share/vasktrv.
        for (const std::string& place : HelpPagePlaces())
            text += "\n" + std::filesystem::path(place).parent_path().lexically_normal().string();
        forms::ShowMessageBox(text, kHelpCaption, forms::BoxIcon::Information);
        return false;
    }
    const forms::OpenResult result = Open(page);
    if (result == forms::OpenResult::Opened) return true;
    forms::ErrorBox(forms::DesktopOpenError(result, page), kHelpCaption);
    return false;
}

DocumentOpener SetDocumentOpener(DocumentOpener opener) {
    DocumentOpener previous = std::move(gOpener);
    gOpener = std::move(opener);
    return previous;
}

} // namespace oobeditor
