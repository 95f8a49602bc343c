// spritewright, the shape file editor. One optional argument: a shape file to open at start.
#include <QApplication>

#include "platform/forms/application_form.h"
#include "platform/winsys/files.h"
#include "tools/shapeeditor/editor.h"
#include "tools/shapeeditor/mainform_form.h"
#include "tools/shapeeditor/settings.h"

int main(int argc, char** argv) {
    auto app = forms::StartFormsApplication(argc, argv, shapeeditor::kProgramName);
    // The settings and work files are the user's: the program's folder may not be written.
    shapeeditor::TMainForm window(shapeeditor::UserEditorFolders(winsys::ProgramFolder()),
                                  argc > 1 ? argv[1] : "");
    window.show();
    return app->exec();
}
