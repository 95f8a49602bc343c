#include "tools/oobeditor/links.h"

#include <filesystem>
#include <system_error>

#include "platform/winsys/files.h"
#include "tools/oobeditor/editor.h"

namespace oobeditor {

namespace {

bool DesktopOpen(const std::string& target) {
    return winsys::StartProgram("xdg-open", {target});
}

DocumentOpener gOpener = DesktopOpen;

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
    return std::filesystem::is_regular_file(std::filesystem::path(target), error);
}

bool OpenDocument(const std::string& target) {
    return IsOpenableDocument(target) && gOpener && gOpener(target);
}

bool OpenHelp() {
    if (programFolder.empty()) return false;
    return OpenDocument(winsys::PathIn(programFolder, kHelpFileName));
}

DocumentOpener SetDocumentOpener(DocumentOpener opener) {
    DocumentOpener previous = std::move(gOpener);
    gOpener = std::move(opener);
    return previous;
}

} // namespace oobeditor
