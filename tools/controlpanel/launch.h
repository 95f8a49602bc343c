// What the panel's launch buttons start or open. Programs come only from the fixed table of this
// installation's programs, found beside the panel (an installed prefix) or at their places in the
// build tree the panel was built in, and start in the game folder; folders and documents open only
// once they are found inside the game folder and are what the button expects; web pages are fixed
// https addresses. No text of any file or setting reaches a command.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/forms/desktop.h"

namespace controlpanel {

enum class ProgramId { Game, OobEditor, CostCalculator, MapEditor, ScenarioUtility, CampaignUtility };

struct ProgramEntry {
    ProgramId id;
    const char* file;        // the program's file name
    const char* buildFolder; // where the build tree makes it, from the tree's top
};
inline constexpr std::array<ProgramEntry, 6> kPrograms = {{
    {ProgramId::Game, "winKFTRV", "game/app"},
    {ProgramId::OobEditor, "OobsmithTRV", "tools/oobeditor"},
    {ProgramId::CostCalculator, "unitcoster", "tools/unitcost"},
    {ProgramId::MapEditor, "VaskMapEdit", "tools/mapeditor"},
    {ProgramId::ScenarioUtility, "MissionwrightTRV", "tools/scenutil"},
    {ProgramId::CampaignUtility, "MarchwrightTRV", "tools/camputil"},
}};
const ProgramEntry& Program(ProgramId id);

// The program's file: beside the panel, else in the panel's build tree; empty when neither holds
// it as an executable file. panelFolder is the folder of the panel's own program file.
std::string FindProgram(ProgramId id, const std::string& panelFolder);
// The top of the build tree that holds the panel's folder, empty when the panel is not in one.
std::string PanelBuildTree(const std::string& panelFolder);

enum class LaunchKind { Program, Folder, Document, WebLink };

consteval bool IsHttps(std::string_view address) {
    return address.starts_with("https://") && address.size() > 8;
}

struct LaunchAction {
    const char* action;  // the action's name
    const char* caption; // its button's caption, also the caption of its error boxes
    LaunchKind kind;
    ProgramId program;  // for LaunchKind::Program
    const char* target; // a folder or document in the game folder, or a web address
    bool closesPanel;
};

// The game is played through this command file of its installation, opened as a document, when the
// panel runs on the newer system generation with full screen on.
inline constexpr const char* kGameCommandFile = "Win7KFTRV.cmd";
// Whether Play opens the command file instead of starting the game program.
inline bool PlaysThroughCommandFile(bool windowsVista, bool fullScreen) {
    return windowsVista && fullScreen;
}

namespace launch {
inline constexpr const char* kMakersHome = "https://www.vaskvarozuvo.example/";
inline constexpr const char* kPublisherHome = "https://www.dravikgames.example/";
inline constexpr const char* kDiscussionGroup = "https://forum.dravikgames.example/";
static_assert(IsHttps(kMakersHome) && IsHttps(kPublisherHome) && IsHttps(kDiscussionGroup));
} // namespace launch

inline constexpr LaunchAction kPlayAGame = {
    "ActionPlayAGame", "Play WinKFTRV", LaunchKind::Program, ProgramId::Game, "", true};
inline constexpr LaunchAction kRunOobsmith = {
    "ActionrunOobsmith", "Oobsmith OOB Editor", LaunchKind::Program, ProgramId::OobEditor, "", false};
inline constexpr LaunchAction kRunCostCalculator = {"ActionRunMapViewer",
                                                    "OOB Cost Calculator Utility",
                                                    LaunchKind::Program,
                                                    ProgramId::CostCalculator,
                                                    "",
                                                    false};
inline constexpr LaunchAction kRunMapEditor = {
    "ActionRunMapEditor", "Extended Map Editor", LaunchKind::Program, ProgramId::MapEditor, "", false};
inline constexpr LaunchAction kRunMissionwright = {"Actionrunmissionwright",
                                                   "Missionwright Scenario Utility",
                                                   LaunchKind::Program,
                                                   ProgramId::ScenarioUtility,
                                                   "",
                                                   false};
inline constexpr LaunchAction kRunMarchwright = {"ActionRunMarchwright",
                                                 "Marchwright Campaign Utility",
                                                 LaunchKind::Program,
                                                 ProgramId::CampaignUtility,
                                                 "",
                                                 false};
inline constexpr LaunchAction kOpenPBEMDir = {"ActionOpenPBEMDir", "PBEM Games", LaunchKind::Folder,
                                              ProgramId::Game,     "PBEM Games", false};
inline constexpr LaunchAction kOpenTourneyGames = {
    "ActionOpenTourneyGames", "Tournament Games", LaunchKind::Folder, ProgramId::Game, "Tournaments", false};
inline constexpr LaunchAction kGameGuide = {"ActionGameGuide",           "Game Manual",
                                            LaunchKind::Document,        ProgramId::Game,
                                            "game notes/kftrvguide.htm", false};
inline constexpr LaunchAction kOobsmithHelp = {"ActionOobsmithHelp",     "Oobsmith Help",
                                               LaunchKind::Document,     ProgramId::Game,
                                               "oobsmith/ostrvhelp.htm", false};
inline constexpr LaunchAction kKFVASKHome = {"ActionKFVASKHome",  "Vask Varozuvo Home Page",
                                             LaunchKind::WebLink, ProgramId::Game,
                                             launch::kMakersHome, false};
inline constexpr LaunchAction kDravikHome = {"ActionDravikHome",     "Dravik Games Home Page",
                                             LaunchKind::WebLink,    ProgramId::Game,
                                             launch::kPublisherHome, false};
inline constexpr LaunchAction kDiscussionGroup = {"ActionDiscussionGroup",  "Discussion Group",
                                                  LaunchKind::WebLink,      ProgramId::Game,
                                                  launch::kDiscussionGroup, false};

// What a launch opens, or why it cannot.
struct LaunchPlan {
    LaunchKind kind = LaunchKind::Program;
    std::string target;        // the program file, the folder or document, or the address
    std::string workingFolder; // for programs: the game folder
    std::string error;         // empty when the target may be opened
};
// commandFile: Play opens the game's command file (PlaysThroughCommandFile).
LaunchPlan PlanLaunch(const LaunchAction& action, const std::string& gameFolder,
                      const std::string& panelFolder, bool commandFile = false);

// Carries plans out; the window's opener starts processes and hands folders, pages and addresses
// to the desktop, a test's records them.
class Opener {
  public:
    virtual ~Opener() = default;
    virtual bool StartProgram(const std::string& program, const std::string& workingFolder) = 0;
    virtual forms::OpenResult OpenLocal(const std::string& path) = 0;
    virtual forms::OpenResult OpenAddress(const std::string& address) = 0;
};

// Plans and carries out a launch; a target that cannot be opened, a start that fails and a desktop
// opener that is missing or fails are shown in an error box. True when it was started or opened.
bool Launch(const LaunchAction& action, const std::string& gameFolder, const std::string& panelFolder,
            Opener& opener, bool commandFile = false);

} // namespace controlpanel
