/*
 * Turns a button's fixed action into a checked plan and then carries that plan out. PlanLaunch
 * settles the target and looks at the file system but opens nothing; whatever rules the launch out
 * goes into the plan's error text. Launch shows that text and stops, or passes the target to the
 * Opener and reports a failure there. Programs are looked for beside the panel first and then in a
 * build tree, which counts only when the panel sits at its own place in it.
 */
#include "tools/controlpanel/launch.h"

#include <filesystem>
#include <strings.h>
#include <system_error>

#include "platform/forms/messages.h"
#include "platform/winsys/files.h"

namespace controlpanel {

namespace fs = std::filesystem;

namespace {

// Where the build tree makes the panel, from the tree's top.
constexpr const char* kPanelBuildFolder = "tools/controlpanel";

// Links are followed, so a link to an executable file counts. One execute bit of any class is
// enough; whether the current user may run the file shows only when it is started.
bool IsExecutableFile(const fs::path& p) {
    std::error_code ec;
    const fs::file_status st = fs::status(p, ec);
    if (ec || !fs::is_regular_file(st)) return false;
    return (st.permissions() & (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec)) !=
           fs::perms::none;
}

bool EndsWithBlind(const std::string& s, const char* tail) {
    // The length test comes first so that the pointer below never falls before the string: for
    // "a.HTM" and ".htm" it compares from offset 5 - 4 = 1.
    const size_t n = std::char_traits<char>::length(tail);
    return s.size() >= n && strcasecmp(s.c_str() + s.size() - n, tail) == 0;
}

} // namespace

const ProgramEntry& Program(ProgramId id) {
    for (const ProgramEntry& e : kPrograms)
        if (e.id == id) return e;
    // An id that is not in the table yields the first entry, the game.
    return kPrograms[0];
}

std::string PanelBuildTree(const std::string& panelFolder) {
    std::error_code ec;
    // Links and dot parts are resolved first, so that the two steps up follow real folders:
    // /b/tools/controlpanel gives /b.
    const fs::path panel = fs::weakly_canonical(fs::path(panelFolder), ec);
    if (ec) return {};
    const fs::path root = panel.parent_path().parent_path();
    if (!fs::is_regular_file(root / "CMakeCache.txt", ec)) return {};
    // A cache file two levels up is not enough: the panel's folder must be the very folder the
    // tree builds it in, compared as files and not as text.
    if (!fs::equivalent(root / kPanelBuildFolder, panel, ec) || ec) return {};
    return root.string();
}

std::string FindProgram(ProgramId id, const std::string& panelFolder) {
    const ProgramEntry& e = Program(id);
    const fs::path beside = fs::path(panelFolder) / e.file;
    if (IsExecutableFile(beside)) return beside.string();
    const std::string tree = PanelBuildTree(panelFolder);
    // Without this return an empty tree would leave a relative path such as game/app/winKFTRV,
    // looked up from the working folder.
    if (tree.empty()) return {};
    const fs::path built = fs::path(tree) / e.buildFolder / e.file;
    return IsExecutableFile(built) ? built.string() : std::string();
}

LaunchPlan PlanLaunch(const LaunchAction& action, const std::string& gameFolder,
                      const std::string& panelFolder, bool commandFile) {
    LaunchPlan plan;
    plan.kind = action.kind;
    std::error_code ec;
    // The action is recognised by its address, so a copy of kPlayAGame would take the ordinary
    // program path.
    if (&action == &kPlayAGame && commandFile) {
        // A file of the game's installation: handed to the desktop as a document, never run by a shell
        // of ours.
        plan.kind = LaunchKind::Document;
        plan.target = winsys::PathIn(gameFolder, kGameCommandFile);
        if (!winsys::PathIsInside(plan.target, gameFolder))
            plan.error = plan.target + " lies outside the game folder.";
        else if (!fs::is_regular_file(plan.target, ec))
            plan.error =
                "The command file " + plan.target + " that starts the game in full screen was not found.";
        return plan;
    }
    switch (action.kind) {
    case LaunchKind::Program:
        plan.target = FindProgram(action.program, panelFolder);
        plan.workingFolder = gameFolder;
        // A missing program is reported ahead of a missing game folder, since error holds one
        // message.
        if (plan.target.empty())
            plan.error = "The program " + std::string(Program(action.program).file) +
                         " was not found beside the control panel (" + panelFolder +
                         ") nor in its build tree.";
        else if (!fs::is_directory(gameFolder, ec))
            plan.error = "The game folder " + gameFolder + " does not exist.";
        break;
    case LaunchKind::Folder:
        plan.target = winsys::PathIn(gameFolder, action.target);
        if (!winsys::PathIsInside(plan.target, gameFolder))
            plan.error = plan.target + " lies outside the game folder.";
        else if (!fs::is_directory(plan.target, ec))
            plan.error = "The folder " + plan.target + " does not exist.";
        break;
    case LaunchKind::Document:
        plan.target = winsys::PathIn(gameFolder, action.target);
        if (!winsys::PathIsInside(plan.target, gameFolder))
            plan.error = plan.target + " lies outside the game folder.";
        else if (!fs::is_regular_file(plan.target, ec) || !EndsWithBlind(plan.target, ".htm"))
            plan.error = "The page " + plan.target + " was not found.";
        break;
    case LaunchKind::WebLink:
        plan.target = action.target;
        break;
    }
    return plan;
}

bool Launch(const LaunchAction& action, const std::string& gameFolder, const std::string& panelFolder,
            Opener& opener, bool commandFile) {
    const LaunchPlan plan = PlanLaunch(action, gameFolder, panelFolder, commandFile);
    if (!plan.error.empty()) {
        forms::ErrorBox(plan.error, action.caption);
        return false;
    }
    bool done = false;
    // The plan's kind decides, not the action's: Play is a Program action but becomes a Document
    // when it goes through the command file.
    switch (plan.kind) {
    case LaunchKind::Program:
        done = opener.StartProgram(plan.target, plan.workingFolder);
        if (!done) forms::ErrorBox("Unable to start " + plan.target, action.caption);
        break;
    case LaunchKind::Folder:
    case LaunchKind::Document:
    case LaunchKind::WebLink: {
        const forms::OpenResult r = plan.kind == LaunchKind::WebLink ? opener.OpenAddress(plan.target)
                                                                     : opener.OpenLocal(plan.target);
        done = r == forms::OpenResult::Opened;
        if (!done) forms::ErrorBox(forms::DesktopOpenError(r, plan.target), action.caption);
        break;
    }
    }
    return done;
}

} // namespace controlpanel
