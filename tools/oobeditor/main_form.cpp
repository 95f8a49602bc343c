// OobsmithTRV: the unit and OOB data editor. The splash picture first, then the main window and its
// dialogs; the program ends when the main window closes.
#include <QEventLoop>

#include "platform/forms/application_form.h"
#include "platform/forms/messages.h"
#include "platform/forms/userfolders.h"
#include "platform/winsys/files.h"
#include "tools/oobeditor/editor.h"
#include "tools/oobeditor/pagemodel.h"
#include "tools/oobeditor/sdimain_form.h"
#include "tools/oobeditor/splash_form.h"

int main(int argc, char** argv) {
    auto app = forms::StartFormsApplication(argc, argv, oobeditor::kApplicationTitle);
    // Every file the editor opens lies below the game folder: a path the system cannot open is
    // told as such, before any window.
    const std::string currentFolder = winsys::GetCurrentDirectory();
    if (forms::RefuseUnusableFolder(oobeditor::GameFolderOf(currentFolder), "OobsmithTRV",
                                    oobeditor::kApplicationTitle))
        return forms::kExitFolderPathRefused;
    auto* splash = new oobeditor::TSplash;
    splash->show();
    splash->repaint();
    if (splash->TimerEnabled()) {
        QEventLoop wait;
        QObject::connect(splash, &oobeditor::TSplash::finished, &wait, &QEventLoop::quit);
        wait.exec();
    }
    // The scratchpad's notes are the user's: the program's folder may not be written.
    oobeditor::userFolder = forms::UserDataFolder("oobsmith");
    forms::MakeFolders(oobeditor::userFolder);
    oobeditor::TSDIAppForm window(winsys::ProgramFolder(), currentFolder);
    splash->hide();
    delete splash;
    window.CreateDialogs();
    window.show();
    return app->exec();
}
