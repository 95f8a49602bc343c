// gamepanel, the control panel: the game's settings and the starting point of every program of the
// game. Its working folder must be the game folder; it finds the programs it starts beside itself.
#include <QGuiApplication>
#include <QScreen>
#include <cstdio>
#include <filesystem>

#include "platform/forms/application_form.h"
#include "platform/forms/messages.h"
#include "platform/winsys/files.h"
#include "tools/controlpanel/gamepanel_form.h"

int main(int argc, char** argv) {
    auto app = forms::StartFormsApplication(argc, argv, "gamepanel");
    const std::string gameFolder = winsys::GetCurrentDirectory();
    // Every settings path is built on the folder: a path the system cannot open is told as such.
    if (forms::RefuseUnusableFolder(gameFolder, "gamepanel", controlpanel::kPanelTitle))
        return forms::kExitFolderPathRefused;
    std::error_code ec;
    if (!std::filesystem::is_directory(winsys::PathIn(gameFolder, "game data"), ec)) {
        const std::string text = gameFolder +
                                 " is no game folder: it holds no \"game data\" folder. Start the "
                                 "control panel inside the game folder.";
        std::fprintf(stderr, "gamepanel: %s\n", text.c_str());
        forms::ErrorBox(text, controlpanel::kPanelTitle);
        return 1;
    }
    controlpanel::SystemFacts facts;
    facts.windowsGeneration = controlpanel::GetWindowsGeneration();
    facts.programFiles = controlpanel::ReadProgramFilesFolder();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        facts.primaryScreenWidth = screen->geometry().width();
    controlpanel::TFormGCP window(gameFolder, winsys::ProgramFolder(), facts);
    window.show();
    return app->exec();
}
